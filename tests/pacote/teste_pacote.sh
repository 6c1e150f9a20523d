#!/usr/bin/env bash
# Builds the Debian package from the install rules, installs it into a throw-away root and checks
# what it holds: the file list, the dependencies worked out from the binary, the metainfo, and that
# the installed program answers --version.
#   teste_pacote.sh BUILD_FOLDER VERSION
set -euo pipefail
construcao=$1
versao=$2
raiz=$(mktemp -d)
trap 'rm -rf "${raiz}"' EXIT

falhas=0
verificar() { # description, command...
  local descricao=$1
  shift
  if "$@"; then
    echo "PASS: ${descricao}"
  else
    echo "FAIL: ${descricao}"
    falhas=$((falhas + 1))
  fi
}

cpack --config "${construcao}/CPackConfig.cmake" -G DEB -B "${raiz}/saida" >"${raiz}/cpack.log" 2>&1 ||
  { cat "${raiz}/cpack.log"; exit 1; }
pacote=$(ls "${raiz}"/saida/mirvane_*.deb)

dpkg-deb -c "${pacote}" | awk '{print $6}' | sed 's|^\./|/|' | sort >"${raiz}/lista"
esperados=(
  /usr/bin/mirvane
  /usr/lib/mirvane/mirvane
  /usr/lib/mirvane/config.ini
  /usr/lib/mirvane/estilo.qss
  /usr/share/applications/io.github.mirvane.Mirvane.desktop
  /usr/share/metainfo/io.github.mirvane.Mirvane.metainfo.xml
  /usr/share/man/man1/mirvane.1.gz
  /usr/share/icons/hicolor/scalable/apps/mirvane.svg
)
for idioma in ar de en es fr it ja pt ru zh; do
  esperados+=("/usr/lib/mirvane/lang/${idioma}.ini")
done
for lado in 16 22 24 32 48 64 128 256; do
  esperados+=("/usr/share/icons/hicolor/${lado}x${lado}/apps/mirvane.png")
done
for arquivo in "${esperados[@]}"; do
  verificar "the package holds ${arquivo}" grep -qxF "${arquivo}" "${raiz}/lista"
done
verificar "at least one search template" grep -q '^/usr/lib/mirvane/templates_search/.*\.html$' "${raiz}/lista"
verificar "nothing outside /usr" bash -c "! grep -v '^/usr' '${raiz}/lista' | grep -v '^/$' | grep -q ."

depende=$(dpkg-deb -f "${pacote}" Depends)
echo "Depends: ${depende}"
for biblioteca in libqt6core6 libqt6webenginecore6 libqt6sql6 libqt6sql6-sqlite libc6; do
  verificar "depends on ${biblioteca}" grep -Eq "(^|, )${biblioteca}( |,|$)" <<<"${depende}"
done

dpkg -x "${pacote}" "${raiz}/raiz"
verificar "the link in bin points into the package" test "$(readlink "${raiz}/raiz/usr/bin/mirvane")" = "../lib/mirvane/mirvane"
saida=$(QT_QPA_PLATFORM=offscreen timeout 60 "${raiz}/raiz/usr/bin/mirvane" --version 2>&1) || true
verificar "the installed program answers --version (${saida})" test "${saida}" = "mirvane ${versao}"
ajuda=$(QT_QPA_PLATFORM=offscreen timeout 60 "${raiz}/raiz/usr/bin/mirvane" --help 2>&1) || true
verificar "the installed program answers --help" grep -q -- "--version" <<<"${ajuda}"
# A regression would open the window: the time limit ends it, and the status then is not 2.
codigo=0
QT_QPA_PLATFORM=offscreen timeout 60 "${raiz}/raiz/usr/bin/mirvane" --no-such-option-here >/dev/null 2>&1 || codigo=$?
verificar "an unknown option is refused (status ${codigo})" test "${codigo}" -eq 2
verificar "the manual page reads" bash -c "zcat '${raiz}/raiz/usr/share/man/man1/mirvane.1.gz' | grep -q '^.SH NAME'"
verificar "the 48 px icon is a PNG" bash -c "head -c 8 '${raiz}/raiz/usr/share/icons/hicolor/48x48/apps/mirvane.png' | grep -q PNG"

if command -v appstreamcli >/dev/null; then
  verificar "appstreamcli validates the metainfo" \
    appstreamcli validate --no-net "${raiz}/raiz/usr/share/metainfo/io.github.mirvane.Mirvane.metainfo.xml"
else
  echo "FAIL: appstreamcli is missing (Debian package appstream)"
  falhas=$((falhas + 1))
fi
if command -v desktop-file-validate >/dev/null; then
  verificar "desktop-file-validate accepts the desktop entry" \
    desktop-file-validate "${raiz}/raiz/usr/share/applications/io.github.mirvane.Mirvane.desktop"
fi

total=$(grep -c . <<<"$(printf '%s\n' "${esperados[@]}")")
echo "checked the package ${pacote##*/} (${total} files listed)"
[ "${falhas}" -eq 0 ]
