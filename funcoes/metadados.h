#pragma once

#include <QString>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

// What the program knows about a video looked up by the play command.
struct DadosVideo {
    QString id;
    QString titulo;
    QString duracao;       // whole seconds, "0" when the feed gives none
    QString visualizacoes; // grouped by thousands
    QString dataEnvio;     // user's short date
    QString gostei{QStringLiteral("X")};
    QString naoGostei{QStringLiteral("X")};
    QString autor;
    QString idCanal;
    QString descricao;
    // Looked up without the API (oEmbed): what it does not give is unknown, not empty.
    bool parcial = false;

    // The values every lookup starts from.
    void redefinir();
};

// The video last looked up by the play command.
extern DadosVideo VideoAtual;

// The single-video feed (version 2, JSON) of the video whose address is given.
QString enderecoFeedVideo(const QString& endereco);

// Fills destino from the single-video feed; throws Erro on the first failure, keeping what was read.
void carregarVideoAtual(QNetworkAccessManager& cliente, const QString& endereco,
                        DadosVideo& destino = VideoAtual);

// The same lookup as a list of ten texts: likes, dislikes, title, duration, id, views, date,
// author, description, uploader id.
QStringList consultarDetalhesVideo(QNetworkAccessManager& cliente, const QString& endereco);

// 59 -> "00:59", 3600 -> "01:00:00".
QString formatarDuracao(qint64 segundos);
// Counts from 1000 on grouped by thousands with the user's separator; throws Erro for non-numbers.
QString formatarMilhares(const QString& contagem);

} // namespace mirvane
