#!/usr/bin/env bash
# Builds the Debian package from the install rules, installs it into a throw-away root and checks
# what it holds: the file list, the dependencies worked out from the binary, what lintian says of it,
# the changelog, the metainfo and its pictures, the desktop entry as a desktop runs it, and that the
# installed program answers --version.
#   teste_pacote.sh BUILD_FOLDER VERSION
set -euo pipefail
construcao=$1
versao=$2
fonte=$(cd "$(dirname "$0")/../.." && pwd)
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
  /usr/share/doc/mirvane/copyright
  /usr/share/doc/mirvane/changelog.gz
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
for biblioteca in libqt6core6 libqt6webenginecore6 libqt6sql6 libqt6sql6-sqlite qt6-translations-l10n libc6; do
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

exigirPrograma() { # program, Debian package
  command -v "$1" >/dev/null && return 0
  echo "FAIL: $1 is missing (Debian package $2)"
  falhas=$((falhas + 1))
  return 1
}

# lintian: no error and no warning (informational and pedantic tags are shown, not counted).
if exigirPrograma lintian lintian; then
  lintian --display-info --pedantic "${pacote}" >"${raiz}/lintian" 2>&1 || true
  grep -v 'running with root privileges' "${raiz}/lintian" || true
  verificar "lintian reports no error and no warning" bash -c "! grep -Eq '^[EW]: ' '${raiz}/lintian'"
fi

# The changelog's newest entry is this version, of the day the metainfo gives for its release.
metainfo="${raiz}/raiz/usr/share/metainfo/io.github.mirvane.Mirvane.metainfo.xml"
zcat "${raiz}/raiz/usr/share/doc/mirvane/changelog.gz" >"${raiz}/changelog"
versaoChangelog=$(dpkg-parsechangelog -l "${raiz}/changelog" -S Version)
verificar "the changelog's newest entry is ${versao} (${versaoChangelog})" test "${versaoChangelog}" = "${versao}"
diaChangelog=$(date -u -d "$(dpkg-parsechangelog -l "${raiz}/changelog" -S Date)" +%F)
diaMetainfo=$(sed -n "s/.*<release version=\"${versao}\" date=\"\([0-9-]*\)\".*/\1/p" "${metainfo}")
verificar "the changelog and the metainfo give one release day (${diaChangelog}, ${diaMetainfo})" \
  test "${diaChangelog}" = "${diaMetainfo}"

if exigirPrograma appstreamcli appstream; then
  verificar "appstreamcli validates the metainfo (pedantic advice shown)" \
    appstreamcli validate --pedantic --explain --no-net "${metainfo}"
fi
pagina=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "${metainfo}")
verificar "the home page is https (${pagina})" grep -q '^https://' <<<"${pagina}"
# Each picture the metainfo names is one kept in dados/capturas, published under the same name.
mapfile -t imagens < <(sed -n 's|.*<image type="source"[^>]*>\(.*\)</image>.*|\1|p' "${metainfo}")
verificar "the metainfo shows pictures (${#imagens[@]})" test "${#imagens[@]}" -ge 3
for imagem in "${imagens[@]}"; do
  verificar "the picture ${imagem} is https and a PNG of dados/capturas" bash -c \
    "grep -q '^https://' <<<'${imagem}' && head -c 8 '${fonte}/dados/capturas/${imagem##*/}' | grep -q PNG"
done

entrada="${raiz}/raiz/usr/share/applications/io.github.mirvane.Mirvane.desktop"
if exigirPrograma desktop-file-validate desktop-file-utils; then
  verificar "desktop-file-validate accepts the desktop entry" desktop-file-validate "${entrada}"
fi
# The entry as a desktop runs it: the Exec line with an address in place of %u, on an X server. The
# program opens its window, and the window's class is the entry's StartupWMClass, by which docks and
# task bars tie the window to the entry. Nothing leaves the machine: the run has a network of its own
# with nothing in it where the system allows one, and the engine's proxy is a closed port in any case.
linhaExec=$(sed -n 's/^Exec=//p' "${entrada}")
classeEntrada=$(sed -n 's/^StartupWMClass=//p' "${entrada}")
verificar "the desktop entry hands the address to the program (Exec=${linhaExec})" grep -q ' %u$' <<<"${linhaExec}"
verificar "the desktop entry names the window's class" test -n "${classeEntrada}"
verificar "the desktop entry has search keywords" grep -q '^Keywords=..*;' "${entrada}"
if exigirPrograma xvfb-run xvfb && exigirPrograma xprop x11-utils; then
  read -ra comando <<<"${linhaExec//%u/https://www.youtube.com/watch?v=mvNormal001}"
  mkdir -p "${raiz}/casa"
  # The shipped build speaks to the real sites: it runs without a network, or not at all.
  semRede=()
  if unshare -n true 2>/dev/null; then
    semRede=(unshare -n)
  elif unshare -rn true 2>/dev/null; then
    semRede=(unshare -rn)
  fi
  if [ "${#semRede[@]}" -eq 0 ]; then
    echo "FAIL: no network namespace for the run of the desktop entry (unshare -n, unshare -rn)"
    falhas=$((falhas + 1))
  else
    classe=$("${semRede[@]}" env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY PATH="${raiz}/raiz/usr/bin:${PATH}" HOME="${raiz}/casa" \
      XDG_DATA_HOME="${raiz}/casa/dados" XDG_CONFIG_HOME="${raiz}/casa/config" XDG_CACHE_HOME="${raiz}/casa/cache" \
      QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu \
--disable-background-networking --disable-component-update --proxy-server=127.0.0.1:9" \
      timeout 120 xvfb-run -a -s "-screen 0 1366x768x24" \
      bash "${fonte}/tests/pacote/classeJanela.sh" 60 "${comando[@]}") || true
    verificar "the window of '${comando[*]}' has the class ${classeEntrada} (WM_CLASS ${classe:-none})" \
      grep -q ", \"${classeEntrada}\"$" <<<"${classe}"
  fi
fi

total=$(grep -c . <<<"$(printf '%s\n' "${esperados[@]}")")
echo "checked the package ${pacote##*/} (${total} files listed)"
[ "${falhas}" -eq 0 ]
