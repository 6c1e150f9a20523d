#pragma once

#include "youtube/registros.h"

#include <QString>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

class Catalogo;

// The single-video feed (version 2, JSON) of the video idVideo.
QString enderecoFeedVideo(const QString& idVideo);

// Fills destino from the single-video feed of the video idVideo; throws Erro on the first failure,
// keeping what was read, and when the feed is about another video (ErroVideoIndisponivel for what is
// no identifier, before anything is asked).
void carregarVideoFeed(QNetworkAccessManager& cliente, const QString& idVideo, DadosVideo& destino);

// The same lookup as a list of ten texts: likes, dislikes, title, duration, id, views, date,
// author, description, uploader id.
QStringList consultarDetalhesVideo(QNetworkAccessManager& cliente, const QString& idVideo);

// 59 -> "00:59", 3600 -> "01:00:00".
QString formatarDuracao(qint64 segundos);
// The same, and for a live or upcoming broadcast the word of the user's language.
QString textoDuracao(qint64 segundos, const Catalogo& catalogo);
// Counts from 1000 on grouped by thousands with the user's separator; throws Erro for non-numbers.
QString formatarMilhares(const QString& contagem);

} // namespace mirvane
