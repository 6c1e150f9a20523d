#pragma once

// The pure parts of the "invidious" service: an instance of the user's choice, asked through its
// JSON API (/api/v1/search, /api/v1/videos/ID, /api/v1/channels/ID/videos, /api/v1/resolveurl).
// Addresses are built and answers read here; nothing here touches the network.

#include "youtube/registros.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace mirvane {

struct DadosVideo;

// sort_by for the positions of the window's order list (date, viewCount, relevance, rating):
// upload_date, view_count, relevance, rating. An out-of-range position is relevance.
QString ordemInvidious(int posicaoOrdem);
// Whether the instance only comes near the order asked for: the rating order is passed on, but
// YouTube no longer sorts by rating and answers in an order close to relevance.
bool ordemAproximadaInvidious(int posicaoOrdem);
// date for the positions of the date list (any, today, week, month): "", today, week, month. The
// instance also has "hour", which the window does not offer.
QString dataInvidious(int posicaoData);

// <instancia>/api/v1/search?q=WORDS&type=video&sort_by=...[&date=...]&page=N (pages from 1; the
// date is left out for any date). The words go percent-encoded in UTF-8.
QString enderecoPesquisaInvidious(const QString& instancia, const QString& palavras, int posicaoData,
                                  int posicaoOrdem, int pagina);
// <instancia>/api/v1/videos/ID
QString enderecoVideoInvidious(const QString& instancia, const QString& idVideo);
// <instancia>/api/v1/channels/ID/videos[?continuation=TOKEN]
QString enderecoCanalInvidious(const QString& instancia, const QString& idCanal, const QString& continuacao);
// <instancia>/api/v1/resolveurl?url=ADDRESS (a handle or a user address to the channel id)
QString enderecoResolverInvidious(const QString& instancia, const QString& endereco);

// A search answer (an array): its "video" items, at most limite of them; channels and playlists are
// skipped. An empty array is the end of the results. Throws Erro with the instance's text for an
// error object, ErroPaginaMudou for anything else that holds no item it knows.
QList<ItemPesquisa> lerPesquisaInvidious(const QJsonDocument& resposta, int limite = 50);

// A video answer as the play record and as the details list (likes from likeCount, dislikes unknown:
// the count the instance gives is no longer published by YouTube). Throws ErroVideoBloqueado for
// an error object, Erro when the answer is about another video, ErroPaginaMudou when it is neither.
void lerVideoInvidious(const QJsonObject& resposta, const QString& idVideo, DadosVideo& destino);
QStringList lerDetalhesInvidious(const QJsonObject& resposta, const QString& idVideo);

// A channel's videos answer: {"videos": [...], "continuation": "..."} (or, from older instances, a
// bare array). Throws as lerPesquisaInvidious.
PaginaCanalWeb lerCanalInvidious(const QJsonDocument& resposta);

// The channel id ("ucid") of a resolveurl answer; Erro when there is none.
QString lerResolverInvidious(const QJsonObject& resposta);

} // namespace mirvane
