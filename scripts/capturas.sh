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
MIRVANE_CAPTURAS="$PWD/dados/capturas" QT_SCALE_FACTOR=2 \
  ctest --test-dir build/teste -R '^teste_capturas$' --output-on-failure
ls -1 "$PWD"/dados/capturas/*.png
