#pragma once

#include "importacaoBiblioteca.h"
#include "servicoYouTube.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

// Titles, channels and durations of videos a file names only by their ids, looked up through the
// service the settings choose, loteBuscaDetalhes ids at a time. With today's service and a key one
// videos.list answers a whole batch; otherwise each id is looked up as play does (the 2015 feed, or
// oEmbed: title and channel only). A video the service does not know is left out of the answer. After
// the service fails for two batches running, or for ten single videos running (no network, a stall),
// the rest is not asked and keeps its ids as titles, so that a long list does not wait out every
// time-out. cliente must outlive the function.
BuscaDetalhes novaBuscaDetalhes(QNetworkAccessManager& cliente, const AcessoYouTube& acesso);

// One videos.list for at most 50 ids (snippet and contentDetails). Throws ErroYouTube when the key is
// refused, Erro for any other failure.
QList<DetalhesVideo> consultarVideosV3(QNetworkAccessManager& cliente, const QString& chave,
                                       const QStringList& ids);
// The videos of a videos.list answer; an item without an id or a title is left out.
QList<DetalhesVideo> lerVideosV3(const QJsonObject& resposta);

} // namespace mirvane
