#pragma once

// The keyless services of the fake server: the JSON API of YouTube's own page (POST /youtubei/v1/...)
// and an Invidious instance (/invidious/api/v1/...), both from the same catalogue, so that every id
// they give plays on every service.
//
// clang-format off
// POST /youtubei/v1/search            {query, params} or {continuation}: 20 results a page, in the shapes of
//                                     recorded answers: an ad, a shelf, a shorts shelf, a channel, a playlist and
//                                     a playlist lockup mixed in on the first page; every third video of a page
//                                     as a lockupViewModel; relative dates counted back from agora(); live videos
//                                     without length and with "N watching"; views over a billion rounded ("3.5B
//                                     views"); continuationItemRenderer while more remain
// POST /youtubei/v1/player            {videoId}: videoDetails and microformat; idEntrarWeb() LOGIN_REQUIRED;
//                                     an unknown id status ERROR "This video is unavailable"
//                                     idPaginaMudou() an answer of shapes no reader knows
// POST /youtubei/v1/next              {videoId}: the like button (a count where the catalogue has one)
// POST /youtubei/v1/browse            {browseId: VLUU...} or {continuation}: 20 uploads a page, newest first;
//                                     the empty channel answers with a notice; canalSegundaFalha's later pages 500;
//                                     canalSemFim() a full page with a token for every start
// POST /youtubei/v1/navigation/resolve_url  {url}: /@handle (handleDoCanal), /user/NAME, /channel/UC...; 404 else
// GET  /invidious/api/v1/search?q=&type=video&sort_by=&date=&page=   20 a page (a channel item on page 1)
// GET  /invidious/api/v1/videos/ID    500 {"error"} for idEntrarWeb(), 404 for an unknown id
// GET  /invidious/api/v1/channels/UC.../videos[?continuation=]        30 a page; canalSemFim() never ends
// GET  /invidious/api/v1/resolveurl?url=
// clang-format on

#include "servidorYouTube.h"

namespace mirvane::teste {

// Known only to the keyless services: a video that asks to sign in (age check).
inline QString idEntrarWeb() {
    return QStringLiteral("mvEntrar001");
}

// The answers of a site that changed its shapes: the player answer of this id and the search answer of
// these words hold nothing the readers know, on both keyless services.
inline QString idPaginaMudou() {
    return QStringLiteral("mvMudou0001");
}
inline QString palavrasPaginaMudou() {
    return QStringLiteral("pagina mudou");
}

// The handle of a catalogue channel: "@" and its legacy user name.
inline QString handleDoCanal(const QString& canalId) {
    return u'@' + ServidorYouTube::usuarioDoCanal(canalId);
}

// The instance address of the fake server's Invidious.
inline QString instanciaInvidious(const QString& base) {
    return base + QStringLiteral("/invidious");
}

inline constexpr int videosPorPaginaWeb = 20;
inline constexpr int videosPorPaginaCanalInvidious = 30;

} // namespace mirvane::teste
