#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when any is missing. Needs root (or sudo).
set -euo pipefail

pacotes=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libgl-dev
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin qt6-webchannel-dev qt6-declarative-dev
  dbus
  qt6-svg-dev qt6-translations-l10n
  libsqlite3-dev libzip-dev libbenchmark-dev
  # Tahoma's metrics; the Chinese and Japanese (WenQuanYi) and Arabic (DejaVu Sans) letters
  fonts-wine fonts-wqy-microhei fonts-dejavu-core
  clang libfuzzer-14-dev libclang-rt-14-dev
  dpkg-dev appstream desktop-file-utils lintian xvfb xauth x11-utils
)

faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done

if [ ${#faltando[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${faltando[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${faltando[@]}"
