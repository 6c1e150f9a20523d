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
    -DMIRVANE_SITE_URL="${base}/youtube.com" -DMIRVANE_FEEDS_URL="${base}/youtube.com" \
    -DMIRVANE_API_URL="${base}/api" \
    -DMIRVANE_THUMBS_URL="${base}/thumbs" -DMIRVANE_MAKER_URL="${base}/maker" \
    -DMIRVANE_PRODUCT_URL="${base}/product" -DMIRVANE_API_V3_URL="${base}/youtube/v3" \
    -DMIRVANE_OEMBED_URL="${base}/youtube.com" -DMIRVANE_EMBED_URL="${base}/youtube.com" \
    -DMIRVANE_WEB_API_URL="${base}/youtubei/v1" \
    -DMIRVANE_IFRAME_API_URL="${base}/youtube.com/iframe_api"
  cmake --build build/demo --target mirvane mirvane_youtube_fake
  build/demo/tests/youtube/mirvane_youtube_fake --port "${porta}" &
  servidor=$!
  trap 'kill "${servidor}" 2>/dev/null || true' EXIT
  sleep 1
  # A few followed channels, so that the feed can be tried at once (following again changes nothing).
  build/demo/programa/mirvane follow UCnightOwlSessions UCestudioAurora UCaoVivoHoje UCvinteCincoTV \
    UCfeedQueNaoE >/dev/null || true
  config="${XDG_DATA_HOME:-$HOME/.local/share}/Holvantek/Mirvane/config.ini"
  cat <<FIM

Mirvane demo: the fake server at ${base} speaks every YouTube service. A fresh install uses "web"
(YouTube's own JSON API, no key); choose another in Options (the YouTube box), or in ${config}:
    [youtube]
    servico=web | invidious | v3 | v2
    instancia=${base}/invidious        (for invidious; the try button in Options tests it)
    chave=any-key                      (for v3; a key with no servico also means v3)
    A servico=v3 with no key anywhere and no instancia line (the settings of older versions) is read as web.
  Play: https://youtu.be/mvNormal001?t=30, youtube.com/shorts/mvRtl000001, mvAoVivo001 (live, no length).
    mvEntrar001 asks to sign in (message 128 with the site's reason); mvMudou0001 and the search words
    "pagina mudou" answer in shapes nobody knows ("YouTube changed its page"). The library's video
    details say the same for those two on web and invidious (add them to a category first).
  Search: words such as "rock" (continuation pages, shelves, ads and lockups mixed in); on invidious the
    order "rating" is greyed out in the results window and relevance stands in.
  Channels (import from the library): UCsessentaAulas (60 videos), UCpaginasSemFim (endless on v2, web
    and invidious: all stops at 1,000), UCsegundaFalha (later pages fail), UCcanalVazio (no uploads),
    a handle such as @sessentaaulas.
  Feed (the command menu, "Feed of Followed Channels"): five channels are followed, among them one with
    shorts (UCestudioAurora), a premiere and a live video (UCaoVivoHoje), one whose feed answers 404 and
    is refreshed from the service's list (UCvinteCincoTV) and one whose feed is a web page (UCfeedQueNaoE).
    Follow more by @handle (@sessentaaulas), address or id; UCfeedQueTrava never answers. "Older Videos"
    on @sessentaaulas in the channels list brings 25 more of its 60 at each press.
  The start page: the maker's page of the demo loads; without the server (or offline) our own page
    shows the service and the last ten videos played from the library.
  v3 keys the fake server refuses: chave-invalida, chave-sem-cota, chave-sem-acesso
    (MIRVANE_YOUTUBE_KEY=chave-sem-cota ./run.sh --demo starts on v3 with that key).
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
