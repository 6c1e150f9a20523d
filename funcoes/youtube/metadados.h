#pragma once

#include "youtube/registros.h"

#include <QLocale>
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
// Counts from 1000 on grouped by thousands with the separator of the program's locale (the language's),
// or of local; throws Erro for non-numbers.
QString formatarMilhares(const QString& contagem, const QLocale& local = QLocale());

// The counts and the date of a video as shown under the conventions of one locale, in those of another
// (the language changed while it plays); what is no such count or date ("X", a word) stays as it is.
void mudarConvencoes(DadosVideo& video, const QLocale& de, const QLocale& para);

} // namespace mirvane
