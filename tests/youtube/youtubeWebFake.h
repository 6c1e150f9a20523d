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
// POST /youtubei/v1/player            {videoId}: videoDetails and microformat (publishDate with its offset,
//                                     -08:00); idEntrarWeb() LOGIN_REQUIRED; idRecusadoWeb() UNPLAYABLE with
//                                     videoDetails; a live video isLive, an upcoming one isUpcoming and
//                                     LIVE_STREAM_OFFLINE; an unknown id status ERROR "This video is unavailable";
//                                     idPaginaMudou() an answer of shapes no reader knows
// POST /youtubei/v1/next              {videoId}: the like button (a count where the catalogue has one)
// POST /youtubei/v1/browse            {browseId: VLUU...} or {continuation}: 20 uploads a page, newest first;
//                                     the empty channel answers with a notice; canalSegundaFalha's later pages 500;
//                                     canalSemFim() a full page with a token for every start
// POST /youtubei/v1/navigation/resolve_url  {url}: /@handle (handleDoCanal), /user/NAME, /c/NAME, /channel/UC...;
//                                     404 else
// GET  /invidious/api/v1/search?q=&type=video&sort=&date=&page=   20 a page (a channel item on page 1); sort
//                                     relevance or views, as today's instances (any other: relevance)
// GET  /invidious/api/v1/videos/ID    500 {"error"} for idEntrarWeb(), 404 {"error"} for an unknown id;
//                                     liveNow, isUpcoming and premiereTimestamp for the broadcasts
// GET  /invidious/api/v1/channels/UC.../videos[?continuation=]        30 a page; canalSemFim() never ends
// GET  /invidious/api/v1/resolveurl?url=
// GET  /invidious/api/v1/stats        the software's name and version
// With definirInvidiousSemYouTube(true) every search, video and channel answers 500 {"error"} as an instance
// whose companion is gone, the stats still answering.
// clang-format on

#include "servidorYouTube.h"

namespace mirvane::teste {

// Known only to the keyless services: a video that asks to sign in (age check).
inline QString idEntrarWeb() {
    return QStringLiteral("mvEntrar001");
}

// Known only to the web service: a video the site describes but will not play (UNPLAYABLE), with this
// title and reason.
inline QString idRecusadoWeb() {
    return QStringLiteral("mvRecusa001");
}
inline QString tituloRecusadoWeb() {
    return QStringLiteral("Show gravado em outro país");
}
inline QString motivoRecusadoWeb() {
    return QStringLiteral("The uploader has not made this video available in your country");
}

// What an instance whose companion is gone answers to every video and search.
inline QString motivoInvidiousSemYouTube() {
    return QStringLiteral("Invidious companion is not available");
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
