#pragma once

// The channels the user follows, the feed of their videos and the marks of videos played, in the library
// file (layout version 10): tb_canais_seguidos, tb_feed (with tb_feed_palavras, the words of its titles)
// and tb_assistidos. They stand apart from the library's own tables: unfollowing a channel removes it and
// its feed entries, never a video of the library, and a watched mark belongs to the video wherever it was
// played from. Times are kept as ISO 8601 UTC texts ("2026-11-30T18:00:06Z"), so that text order is time
// order.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvane {

inline constexpr int entradasPorPaginaFeed = 50;

enum class TipoVideoFeed { normal = 0, curto = 1, aoVivo = 2, agendado = 3 };

// A channel to follow: its id ("UC..."), and what is known of it so far.
struct CanalParaSeguir {
    QString id;
    QString nome;   // empty until its feed names it
    QString handle; // "@name", when the user gave one
};

// The result of a channel's last refresh: a catalogue message and the value of its %s (a status, the
// service's reason), so that it is said in the language shown at the time.
struct ResultadoCanal {
    int mensagem = 0; // 0: never refreshed
    QString texto;
    bool falhou = false;
};

struct CanalSeguido {
    QString id, nome, handle;
    QDateTime desde;      // when it was followed
    QDateTime atualizado; // the last refresh; invalid: never
    ResultadoCanal resultado;
    qint64 videos = 0; // entries in the feed
    qint64 novos = 0;  // of them, never played
};

enum class EstadoSeguir { novo, existente, recusado };

// Follows a channel (the id checked by the caller); following it again changes nothing, but a name or a
// handle it lacked is filled in. recusado: the file refused the write.
EstadoSeguir seguirCanal(QSqlDatabase bd, const CanalParaSeguir& canal, const QDateTime& agora);

// seguirCanal for a list (an import), in one transaction: how many were followed now and how many were
// followed already; the rest the file refused (the whole list, when it refused the transaction).
struct ResumoSeguir {
    int novos = 0;
    int existentes = 0;
    int recusados = 0;
};
ResumoSeguir seguirCanais(QSqlDatabase bd, const QList<CanalParaSeguir>& canais, const QDateTime& agora);

// Unfollows the channel: the channel and its feed entries go in one transaction; the library and the
// watched marks stay. False when it was not followed or the file refused.
bool deixarDeSeguir(QSqlDatabase bd, const QString& idCanal);

bool segueCanal(QSqlDatabase bd, const QString& idCanal);                        // throws Erro
std::optional<CanalSeguido> lerCanalSeguido(QSqlDatabase bd, const QString& id); // throws Erro
// Every followed channel by name (letter case ignored), with its counts. Throws Erro.
QList<CanalSeguido> listarCanaisSeguidos(QSqlDatabase bd);
QStringList idsCanaisSeguidos(QSqlDatabase bd); // throws Erro

// One video of a channel's feed as a refresh brings it.
struct EntradaFeed {
    QString id, titulo;
    QDateTime publicado;
    std::optional<qint64> duracao; // seconds; none when unknown (and for a broadcast)
    std::optional<qint64> visualizacoes;
    TipoVideoFeed tipo = TipoVideoFeed::normal;
};

// What storing a channel's refresh came to.
struct GravacaoFeed {
    bool seguido = true;   // false: the channel was unfollowed meanwhile and nothing was stored
    bool primeira = false; // the channel had never been refreshed before
    QStringList novos;     // the videos that came in now, as the feed lists them
    int conhecidos = 0;    // the videos that were there already (their titles and views brought up to date)
};

// Stores a channel's refresh in one short transaction: its entries (new ones with their first-seen time,
// known ones with the title and the views brought up to date; a watched mark stays), its name when nome
// is not empty, the time and the result. Throws Erro when the file refuses (nothing of it stored then).
GravacaoFeed gravarFeedCanal(QSqlDatabase bd, const QString& idCanal, const QString& nome,
                             const QList<EntradaFeed>& entradas, const ResultadoCanal& resultado,
                             const QDateTime& agora);
// A channel's older videos (its uploads listed past what its feed holds): those not in the feed come in as
// new entries, each no later than the video listed before it (the lists' dates are days, or the web's
// "3 years ago"); known ones keep what they have (the feed's exact times), only a duration they lacked is
// filled in; the channel's last refresh and its result stay. One short transaction; throws Erro when the
// file refuses.
GravacaoFeed gravarVideosAntigos(QSqlDatabase bd, const QString& idCanal, const QList<EntradaFeed>& entradas,
                                 const QDateTime& agora);
// A refresh that failed: the time and the result, the entries as they were. False when the file refuses.
bool gravarFalhaCanal(QSqlDatabase bd, const QString& idCanal, const ResultadoCanal& resultado,
                      const QDateTime& agora);

// The durations a refresh looks up: videos of the feed whose duration is unknown, newest first, those the
// service did not give three times left out, broadcasts always asked again (their kind changes). Throws Erro.
QStringList idsSemDuracao(QSqlDatabase bd, int limite);
// What a lookup found (duracao none: not given, or a broadcast); ids not in resultado were asked and not
// found. One transaction; false when the file refuses.
struct DuracaoFeed {
    QString id;
    std::optional<qint64> duracao;
    TipoVideoFeed tipo = TipoVideoFeed::normal;
};
bool gravarDuracoesFeed(QSqlDatabase bd, const QStringList& perguntados, const QList<DuracaoFeed>& achados);

// What the feed list shows: one channel (empty: all), only videos never played, the words of a title (each
// a whole word, letter case and accents ignored; empty: any), shorts left out.
struct FiltroFeed {
    QString canal;
    bool soNovos = false;
    QString palavras;
    bool semCurtos = false;
};

struct LinhaFeed {
    QString id, canalId, canalNome, titulo;
    QDateTime publicado, vistoEm;
    std::optional<qint64> duracao;
    std::optional<qint64> visualizacoes;
    TipoVideoFeed tipo = TipoVideoFeed::normal;
    bool novo = true;
};

// Page pagina (from 1) of the filtered feed, newest first (ties by arrival), 50 a page. Throws Erro.
QList<LinhaFeed> listarPaginaFeed(QSqlDatabase bd, const FiltroFeed& filtro, int pagina);
qint64 contarFeed(QSqlDatabase bd, const FiltroFeed& filtro); // throws Erro
// The video before (passo -1) or after (+1) idVideo in the filtered feed as listed: next and previous of
// a video played from the feed. Nothing at the ends or when it is not there. Throws Erro.
std::optional<QString> vizinhoNoFeed(QSqlDatabase bd, const FiltroFeed& filtro, const QString& idVideo,
                                     int passo);
// The words of a title as the filter compares them: letters and digits, lower case, accents dropped.
QStringList palavrasTitulo(const QString& titulo);

// Marks the video played (from anywhere: the feed, the library, an address); false when the file refuses.
bool marcarAssistido(QSqlDatabase bd, const QString& idVideo, const QDateTime& agora);
// Marks every video of the filtered feed played, in one transaction; the number marked now, -1 when the
// file refused.
qint64 marcarFeedAssistido(QSqlDatabase bd, const FiltroFeed& filtro, const QDateTime& agora);
bool assistido(QSqlDatabase bd, const QString& idVideo); // throws Erro

// The time as the tables keep it, and back.
QString textoHoraFeed(const QDateTime& quando);
QDateTime horaFeed(const QString& texto);

} // namespace mirvane
