#!/usr/bin/env bash
# Installs what is missing, builds and starts Mirvane.
#   ./run.sh          the program, talking to the real services
#   ./run.sh --demo   the program built against the local fake YouTube server, started alongside
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/dependencias.sh

# The web engine refuses to start its sandbox as root.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ "${1:-}" = "--demo" ]; then
  porta=8765
  base="http://127.0.0.1:${porta}"
  cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BENCH=OFF \
    -DMIRVANE_SITE_URL="${base}/youtube.com" -DMIRVANE_API_URL="${base}/api" \
    -DMIRVANE_THUMBS_URL="${base}/thumbs" -DMIRVANE_MAKER_URL="${base}/maker" \
    -DMIRVANE_PRODUCT_URL="${base}/product"
  cmake --build build/demo --target mirvane mirvane_youtube_fake
  build/demo/tests/youtube/mirvane_youtube_fake --port "${porta}" &
  servidor=$!
  trap 'kill "${servidor}" 2>/dev/null || true' EXIT
  sleep 1
  build/demo/programa/mirvane
else
  cmake -S . -B build/programa -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BENCH=OFF
  cmake --build build/programa --target mirvane
  exec build/programa/programa/mirvane
fi
