#!/usr/bin/env bash
# Builds the Debian package of the program (Release) into build/pacote/: mirvane_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
cmake -S . -B build/pacote -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BENCH=OFF
cmake --build build/pacote --target mirvane mirvane_icones_png mirvane_manual
cd build/pacote
cpack -G DEB
ls -1 "$PWD"/mirvane_*.deb
