#pragma once

// The pure parts of the keyless "web" service: the JSON API that YouTube's own web page calls
// (POST <apiWeb>/{search,player,next,browse,navigation/resolve_url}?prettyPrint=false). Requests
// are built and answers read here as functions of their values and bytes; nothing here touches the
// network. The readers follow the shapes of recorded answers and skip what they do not use; an
// answer that holds nothing they know throws ErroPaginaMudou, never an empty success.

#include "base/textoJson.h"
#include "youtube/registros.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvane {

struct DadosVideo;

// The client version sent in every request (build setting MIRVANE_WEB_CLIENT_VERSION).
QString versaoClienteWeb();

// The search "params": base64 of a small protobuf message. Field 1 (varint) the order: 0 relevance,
// 1 rating, 2 upload date, 3 view count; field 2 (message) the filters: field 1 the upload date
// (2 today, 3 this week, 4 this month; left out for any date), field 2 the type (1 video). The
// positions are those of the results window's lists: date 0..3 any/today/week/month, order 0..3
// date/viewCount/relevance/rating; an order out of range is relevance, a date out of range any.
QString parametrosPesquisaWeb(int posicaoData, int posicaoOrdem);

// What a request asks for; the members left empty are left out of the body.
struct PedidoWeb {
    QString query;       // search words, as typed
    QString params;      // see parametrosPesquisaWeb
    QString videoId;     // player, next
    QString browseId;    // browse
    QString continuacao; // the next page of a search or a browse
    QString url;         // navigation/resolve_url: a channel address
    QString gl = QStringLiteral("US");
};

// {"context":{"client":{"clientName":"WEB","clientVersion":...,"hl":"en","gl":...}}, ...}, compact.
// The language stays English: the readers understand English relative dates and view texts.
QByteArray corpoPedidoWeb(const PedidoWeb& pedido);
// "<apiWeb>/<recurso>?prettyPrint=false"
QString enderecoWeb(const QString& recurso);

// The uploads list of a channel as a browse id: "VL" + "UU" + the id after "UC"; empty for an id that
// does not start with "UC".
QString browseIdUploadsWeb(const QString& idCanal);

// A text of the answers: "simpleText", the "text" of every run joined, or a view model's "content".
QString textoWeb(const QJsonValue& valor);
// Whether a body is a page of HTML (a consent page, a block page, a web front end), not JSON.
bool respostaHtml(const QByteArray& corpo);
// The words of a text that may hold HTML markup (links in a service's reason): tags removed, the
// character references decoded, white space joined.
QString textoSemMarcacao(const QString& html);
// An answer of the web service as JSON. Throws ErroResposta for a 429, a consent page and a body that
// is not the JSON it should be (damaged, cut short, empty); Erro on another status of 400 or more (with
// the service's own error message when it gives one); ErroPaginaMudou for any other page or a JSON
// that is no object.
QJsonObject lerRespostaWeb(const RespostaHttp& resposta, const QString& endereco);
// publishDate and uploadDate to the user's short date: a time with an offset on the user's day, a
// bare date as it is; empty for a date that does not exist.
QString dataPublicacaoWeb(const QString& texto);
// "3 days ago", "Streamed 2 weeks ago", "Premiered 1 year ago", "Dec 20, 2014" (English, as hl=en
// gives them) to a date counted back from agora (months and years as calendar steps); none for
// anything else.
std::optional<QDate> dataRelativaWeb(const QString& texto, const QDateTime& agora);
// "1,234,567 views" -> 1234567, "1 view" -> 1, "No views" -> 0; none where the text is rounded
// ("1.2M views") or counts something else ("12K watching", "1,234 watching").
std::optional<qint64> visualizacoesExatasWeb(const QString& texto);
// The views of a result as the page shows them: an exact count grouped with " visualizações", or
// the text as the site gave it ("1.2M views"); "0" when there is none.
QString visualizacoesPesquisaWeb(const QString& texto);
// "3:35" -> 215, "1:02:05" -> 3725; none for anything else.
std::optional<qint64> segundosTextoWeb(const QString& texto);

// A search or continuation answer (appended or reloaded items): videoRenderer items and lockupViewModel
// items of videos, at most limite of them, and the token of continuationItemRenderer. Shelves, ads, channels,
// playlists, shorts and other lockups are skipped. Throws ErroPaginaMudou when the answer holds neither a
// known list nor a known item.
PaginaPesquisa lerPesquisaWeb(const QJsonObject& resposta, const QDateTime& agora, int limite = 50);

// How the player answer describes the video.
enum class EstadoVideoWeb { gravado, aoVivo, agendado };

// A player answer as the play record: videoDetails and microformat.playerMicroformatRenderer.
// Views grouped by thousands; likes and dislikes stay "X" (likes come from the next answer); a live
// broadcast (isLive, isLiveNow, live content without a length) has the duration duracaoAoVivo, an
// upcoming one (isUpcoming, LIVE_STREAM_OFFLINE) duracaoAgendada; optional fields that cannot be
// read stay unknown. Throws ErroVideoBloqueado with the site's reason when playabilityStatus refuses
// the video (anything but OK and LIVE_STREAM_OFFLINE), after filling destino when videoDetails still
// describe it, so that a lookup may keep the title; ErroResposta (outroVideo) when the answer is about
// another video; ErroPaginaMudou when it holds neither a refusal nor details with a title.
EstadoVideoWeb lerPlayerWeb(const QJsonObject& resposta, const QString& idVideo, DadosVideo& destino);
// The like count of a next answer, where the like button says it; none when it does not.
std::optional<qint64> lerGosteiWeb(const QJsonObject& respostaNext);
// The details list (likes, dislikes, title, duration, id, views, date, author, description, channel
// id) from the two answers; what they do not give is "X" (views "0", as the other services). A video
// refused for playing still has its details where the answer describes it.
QStringList lerDetalhesWeb(const QJsonObject& respostaPlayer, const QJsonObject& respostaNext,
                           const QString& idVideo);

// A browse answer of an uploads list (first page or continuation): playlistVideoRenderer items (a
// live one with the duration "-1", an upcoming one "-2") and the continuation token. An answer with only a
// notice (a channel without uploads) gives it in alerta. Throws ErroPaginaMudou when it holds no known list,
// item or notice.
PaginaCanalWeb lerPaginaCanalWeb(const QJsonObject& resposta, const QDateTime& agora);

// The browse id (the "UC..." channel id) a navigation/resolve_url answer points to. Throws Erro when
// the address is not a channel's, ErroPaginaMudou when the answer has no endpoint at all.
QString lerResolverWeb(const QJsonObject& resposta);

} // namespace mirvane
