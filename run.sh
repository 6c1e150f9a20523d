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
    -DMIRVANE_PRODUCT_URL="${base}/product" -DMIRVANE_API_V3_URL="${base}/youtube/v3" \
    -DMIRVANE_OEMBED_URL="${base}/youtube.com" -DMIRVANE_EMBED_URL="${base}/youtube.com"
  cmake --build build/demo --target mirvane mirvane_youtube_fake
  build/demo/tests/youtube/mirvane_youtube_fake --port "${porta}" &
  servidor=$!
  trap 'kill "${servidor}" 2>/dev/null || true' EXIT
  sleep 1
  # The demo searches today's service with a key the fake server accepts, unless one is given
  # (an empty MIRVANE_YOUTUBE_KEY= leaves the key of config.ini, none by default).
  export MIRVANE_YOUTUBE_KEY="${MIRVANE_YOUTUBE_KEY-demo}"
  config="${XDG_DATA_HOME:-$HOME/.local/share}/Holvantek/Mirvane/config.ini"
  cat <<FIM

Mirvane demo: the fake server at ${base} speaks both YouTube services.
  Today's YouTube (v3, the default): Data API v3 with the key "${MIRVANE_YOUTUBE_KEY}" (from MIRVANE_YOUTUBE_KEY),
    oEmbed for playing without a key. Try the keys chave-invalida, chave-sem-cota and chave-sem-acesso:
      MIRVANE_YOUTUBE_KEY=chave-sem-cota ./run.sh --demo
    and no key at all (play still works, search says it needs a key):  MIRVANE_YOUTUBE_KEY= ./run.sh --demo
  The 2015 layout (v2): choose it in Options (the YouTube box), or put these lines in ${config}
      [youtube]
      servico=v2
    and start the demo again; servico=v3 switches back. A key of your own goes in the same section: chave=...
  Try: https://youtu.be/mvNormal001?t=30, youtube.com/shorts/mvRtl000001, words such as "rock",
    and the channel UCsessentaAulas (60 videos) from the library.
  Thumbnails that fail on purpose (video details in the library, F3 while one plays): mvSemMinia1 (404),
    mvMiniPng01 (a PNG), mvMiniTrav1 (never answers: the window comes after the 60-second time-out) and
    mvMiniCort1 (cut short); import the channels UCestudioAurora and UCminiaturasFalhas to have them all.

FIM
  build/demo/programa/mirvane
else
  cmake -S . -B build/programa -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVANE_BENCH=OFF
  cmake --build build/programa --target mirvane
  exec build/programa/programa/mirvane
fi
