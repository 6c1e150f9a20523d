#pragma once

// The pure parts of the "invidious" service: an instance of the user's choice, asked through its
// JSON API (/api/v1/search, /api/v1/videos/ID, /api/v1/channels/ID/videos, /api/v1/resolveurl).
// Addresses are built and answers read here; nothing here touches the network.

#include "base/textoJson.h"
#include "youtube/registros.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace mirvane {

struct DadosVideo;

// sort for the positions of the window's order list (date, viewCount, relevance, rating). Today's
// instances sort by relevance and by views only: viewCount is "views", every other position (the
// dates and the rating they lack, an out-of-range one) "relevance", the nearest they have.
QString ordemInvidious(int posicaoOrdem);
// Whether the instance only comes near the order asked for (upload date, rating).
bool ordemAproximadaInvidious(int posicaoOrdem);
// Whether an instance address is one the program asks: http or https with a host. Any other scheme
// (file:, data:, javascript:) is never requested.
bool enderecoInstanciaValido(const QString& instancia);
// date for the positions of the date list (any, today, week, month): "", today, week, month. The
// instance also has "hour", which the window does not offer.
QString dataInvidious(int posicaoData);

// <instancia>/api/v1/search?q=WORDS&type=video&sort=...[&date=...]&page=N (pages from 1; the
// date is left out for any date). The words go percent-encoded in UTF-8.
QString enderecoPesquisaInvidious(const QString& instancia, const QString& palavras, int posicaoData,
                                  int posicaoOrdem, int pagina);
// <instancia>/api/v1/videos/ID
QString enderecoVideoInvidious(const QString& instancia, const QString& idVideo);
// <instancia>/api/v1/channels/ID/videos[?continuation=TOKEN]
QString enderecoCanalInvidious(const QString& instancia, const QString& idCanal, const QString& continuacao);
// <instancia>/api/v1/resolveurl?url=ADDRESS (a handle or a user address to the channel id)
QString enderecoResolverInvidious(const QString& instancia, const QString& endereco);
// <instancia>/api/v1/stats (the software's name and version, which only an instance gives)
QString enderecoEstatisticasInvidious(const QString& instancia);
// Whether a stats answer says the software is Invidious.
bool ehEstatisticasInvidious(const QJsonDocument& resposta);

// What was asked, which decides what an error answer means.
enum class PedidoInvidious { video, pesquisa, canal, resolver };
// An answer of the instance as JSON. Throws ErroResposta for a 429, a page of HTML (a front end, a
// block page) and a damaged body; for {"error": ...}: ErroResposta (instanciaSemYouTube) when the
// reason is the instance's own (its companion gone, YouTube refusing the instance), else for a video
// ErroVideoIndisponivel on 404 (it does not exist) and ErroVideoBloqueado on any other status, for a
// search ErroResposta (recusaInstancia), for the rest Erro, each with the reason as plain text; Erro
// on any other status of 400 or more.
QJsonDocument lerRespostaInvidious(const RespostaHttp& resposta, const QString& endereco,
                                   PedidoInvidious pedido);

// A search answer (an array): its video items ("video", "shortVideo", "livestream", "scheduled"; live
// and upcoming ones marked), at most limite of them; channels and playlists are skipped. An empty
// array is the end of the results. An error object throws as lerRespostaInvidious does for a search,
// anything else that holds no item it knows ErroPaginaMudou.
QList<ItemPesquisa> lerPesquisaInvidious(const QJsonDocument& resposta, int limite = 50);

// A video answer as the play record and as the details list (likes from likeCount, dislikes unknown:
// the count the instance gives is no longer published by YouTube; a live broadcast the duration
// duracaoAoVivo, an upcoming one or a premiere not begun duracaoAgendada). An error object throws as
// lerRespostaInvidious does for a video; ErroResposta (outroVideo) when the answer is about another
// video, ErroPaginaMudou when it is neither.
void lerVideoInvidious(const QJsonObject& resposta, const QString& idVideo, DadosVideo& destino);
QStringList lerDetalhesInvidious(const QJsonObject& resposta, const QString& idVideo);

// A channel's videos answer: {"videos": [...], "continuation": "..."} (or, from older instances, a
// bare array); live and upcoming videos with the durations "-1" and "-2". Throws Erro with the
// instance's reason for an error object, ErroPaginaMudou for anything else it does not know.
PaginaCanalWeb lerCanalInvidious(const QJsonDocument& resposta);

// The channel id ("ucid") of a resolveurl answer; Erro when there is none.
QString lerResolverInvidious(const QJsonObject& resposta);

} // namespace mirvane
