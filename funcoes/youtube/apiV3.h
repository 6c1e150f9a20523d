#pragma once

#include "youtube/canalUploads.h"
#include "youtube/erros.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace mirvane {

struct DadosVideo;
struct EntradaPesquisa;
struct TextosPesquisa;

// Whole seconds of a duration as videos.list gives it: "PT1H2M5S", "P1DT2H", "PT0S", "P0D" (a live
// video). Throws Erro for anything else.
qint64 segundosDuracaoIso(const QString& duracao);

// Whether an error answer of the Data API refuses the key (invalid, out of quota, API not enabled).
std::optional<ErroYouTube::Motivo> motivoRecusa(const QByteArray& corpo);

// What YouTube says of a key, tried with one request of one quota unit.
enum class ResultadoChave { funciona, invalida, semCota, acessoNaoConfigurado, semChave, semResposta };
// Tries the key without waiting: fim gets the result from the event loop, unless contexto goes
// first (the request is then given up and fim is not called). An empty key asks nothing. The whole
// answer must come within the transfer time-out.
void testarChave(QNetworkAccessManager& cliente, const QString& chave, QObject* contexto,
                 std::function<void(ResultadoChave)> fim);
// Number of the catalogue message that says it in plain words.
int mensagemResultadoChave(ResultadoChave resultado);

// One GET of <apiV3>/<recurso>?<parametros>. The key goes in the X-Goog-Api-Key header, never in the
// address, so that it cannot end up in an error text. Throws ErroYouTube without a key and when the
// key is refused, Erro for any other failure.
QJsonObject pedirApiV3(QNetworkAccessManager& cliente, const QString& chave, const QString& recurso,
                       const QString& parametros);

// Play lookup with videos.list, mapped onto the record of the 2015 feed: dislikes are no longer
// published and stay "X"; likes hidden by the owner stay "X" too; a live or upcoming broadcast has the
// duration duracaoAoVivo or duracaoAgendada. No item is a video that does not exist or is private
// (ErroVideoIndisponivel); an item about another video is an Erro.
void carregarVideoV3(QNetworkAccessManager& cliente, const QString& chave, const QString& idVideo,
                     DadosVideo& destino);
QStringList consultarDetalhesV3(QNetworkAccessManager& cliente, const QString& chave, const QString& idVideo);

// The channel an oEmbed author_url names, in a form the channel listing takes: "@handle" (today's
// addresses), the id of /channel/UC..., the user name of /user/NAME; empty for anything else.
QString canalAutorOembed(const QString& enderecoAutor);

// Play lookup without a key: title and channel from oEmbed (the channel as "@handle", or the id or
// user name of an older author address); views, likes and dislikes "X" (unknown), duration "0", no
// date or description, and the record marked parcial (the strip shows the date as unknown). The
// details list has "X" for the duration and the date too. A video oEmbed does not know (404, or 401
// when its owner forbids embedding) is an ErroVideoIndisponivel.
void carregarVideoOembed(QNetworkAccessManager& cliente, const QString& idVideo, DadosVideo& destino);
QStringList consultarDetalhesOembed(QNetworkAccessManager& cliente, const QString& idVideo);

// Query of search.list: type=video, 50 results, the order of the position (date, viewCount,
// relevance, rating) and, for the date filter, publishedAfter one, seven or thirty days before agora.
// The words go percent-encoded in UTF-8, as typed.
QString parametrosPesquisaV3(const QString& palavras, int posicaoData, int posicaoOrdem,
                             const QDateTime& agora);

// search.list, then one videos.list for the durations and view counts; the entries in the order of
// the search answer (50 at most), with the values the results page shows in the user's words.
// continuacao: the pageToken asked for (empty: the first page), given back the answer's nextPageToken.
QList<EntradaPesquisa> pesquisarV3(QNetworkAccessManager& cliente, const QString& chave,
                                   const QString& palavras, int posicaoData, int posicaoOrdem,
                                   const QDateTime& agora, const TextosPesquisa& textos,
                                   QString* continuacao = nullptr);

// Readers of the answers, apart from the requests, each throwing Erro on a value it cannot read:
// one item of videos.list as the play record and as the details list; the entries of a search.list
// answer, then their durations and views from the videos.list answer; the rows of a playlistItems.list
// page, then their durations.
void lerVideoV3(const QJsonObject& item, DadosVideo& destino);
QStringList lerDetalhesV3(const QJsonObject& item);
QList<EntradaPesquisa> lerPesquisaV3(const QJsonObject& pesquisa, const TextosPesquisa& textos);
void completarPesquisaV3(QList<EntradaPesquisa>& entradas, const QJsonObject& videos,
                         const TextosPesquisa& textos);
QList<VideoCanal> lerPaginaCanalV3(const QJsonObject& pagina);
void completarDuracoesV3(QList<VideoCanal>& videos, const QJsonObject& respostaVideos);

} // namespace mirvane
