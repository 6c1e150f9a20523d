#pragma once

#include <QString>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

class Catalogo;

// Durations kept for a broadcast, which has no length yet: numbers, so that every duration stays a
// number in the library and in exchange files; they show as the words of the user's language.
inline constexpr qint64 duracaoAoVivo = -1;
inline constexpr qint64 duracaoAgendada = -2;

// What the program knows about a video looked up by the play command.
struct DadosVideo {
    QString id;
    QString titulo;
    QString duracao;       // whole seconds, "0" when the feed gives none; duracaoAoVivo, duracaoAgendada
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
