#pragma once

#include "youtube/registros.h"

#include <QString>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

class Catalogo;

// The video last looked up by the play command.
extern DadosVideo VideoAtual;

// The single-video feed (version 2, JSON) of the video whose address is given.
QString enderecoFeedVideo(const QString& endereco);

// Fills destino from the single-video feed; throws Erro on the first failure, keeping what was read,
// and when the feed is about another video than the address names.
void carregarVideoAtual(QNetworkAccessManager& cliente, const QString& endereco,
                        DadosVideo& destino = VideoAtual);

// The same lookup as a list of ten texts: likes, dislikes, title, duration, id, views, date,
// author, description, uploader id.
QStringList consultarDetalhesVideo(QNetworkAccessManager& cliente, const QString& endereco);

// 59 -> "00:59", 3600 -> "01:00:00".
QString formatarDuracao(qint64 segundos);
// The same, and for a live or upcoming broadcast the word of the user's language.
QString textoDuracao(qint64 segundos, const Catalogo& catalogo);
// Counts from 1000 on grouped by thousands with the user's separator; throws Erro for non-numbers.
QString formatarMilhares(const QString& contagem);

} // namespace mirvane
