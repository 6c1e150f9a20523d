#!/usr/bin/env bash
# Makes the pictures that the AppStream file shows (dados/capturas/*.png) from the program's own
# windows, offscreen against the fake YouTube server, at the density of a high-density screen.
# Look at each picture before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
export QTWEBENGINE_DISABLE_SANDBOX=1
cmake -S . -B build/teste -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/teste --target teste_capturas
mkdir -p dados/capturas
# A screen large enough at scale 2 for every window at its designed size (the default offscreen screen is
# 800x600, into which the windows would shrink to fit), so the test runs outside ctest, with its settings.
tela=$(mktemp --suffix=.json)
trap 'rm -f "$tela"' EXIT
echo '{"screens":[{"name":"tela","x":0,"y":0,"width":3840,"height":2160,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' >"$tela"
QT_QPA_PLATFORM="offscreen:configfile=$tela" QT_SCALE_FACTOR=2 MIRVANE_CAPTURAS="$PWD/dados/capturas" \
  MIRVANE_DADOS_FONTE="$PWD/dados" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 TZ=UTC \
  QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu --disable-background-networking --disable-component-update" \
  build/teste/tests/teste_capturas
ls -1 "$PWD"/dados/capturas/*.png
