#pragma once

#include "base/enderecos.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>

class QTcpServer;
class QTcpSocket;

namespace mirvane::teste {

// clang-format off
// Ids of the catalogue videos that tests name on purpose.
inline QString idNormal() { return QStringLiteral("mvNormal001"); }           // plain title, views and rating
inline QString idAcentos() { return QStringLiteral("mvAcentos01"); }          // accents, quotes, & < > ' and line breaks
inline QString idEmoji() { return QStringLiteral("mvEmoji_-01"); }            // emoji in title and description
inline QString idSemAvaliacao() { return QStringLiteral("mvSemNota01"); }     // no likes nor dislikes
inline QString idSemVisualizacoes() { return QStringLiteral("mvSemViews1"); } // no statistics at all
inline QString idBilhoes() { return QStringLiteral("mvBilhoes01"); }          // 3500000000 views, beyond 32 bits
inline QString idSemMiniatura() { return QStringLiteral("mvSemMinia1"); }     // thumbnail answers 404
inline QString idMiniaturaPng() { return QStringLiteral("mvMiniPng01"); }     // thumbnail is a PNG
inline QString idZeroSegundos() { return QStringLiteral("mvZero00001"); }     // duration 0
inline QString idLongo() { return QStringLiteral("mvLongo0001"); }            // duration 3725 s (01:02:05)
inline QString idDescricaoVazia() { return QStringLiteral("mvVazia0001"); }   // empty description
inline QString idMil() { return QStringLiteral("mvMil000001"); }              // 999 views, 1000 likes, 0 dislikes
inline QString idHoje() { return QStringLiteral("mvHoje00001"); }             // published "today" (see agora())
inline QString idSemana() { return QStringLiteral("mvSemana001"); }           // published this week, not today
inline QString idMes() { return QStringLiteral("mvMes000001"); }              // published this month, not this week
inline QString idAoVivo() { return QStringLiteral("mvAoVivo001"); }           // a live video: duration P0D in v3
inline QString idAgendado() { return QStringLiteral("mvAgendado1"); }         // an upcoming broadcast: duration P0D in v3
inline QString idDiaInteiro() { return QStringLiteral("mvDia25h001"); }       // 25 hours (P1DT1H in v3)
inline QString idRtl() { return QStringLiteral("mvRtl000001"); }              // right-to-left text and an emoji in the title
inline QString idSemEmbed() { return QStringLiteral("mvSemEmbed1"); }         // its owner forbids embedding: oEmbed answers 401
inline QString idMiniaturaTravada() { return QStringLiteral("mvMiniTrav1"); } // thumbnail request never answered
inline QString idMiniaturaCortada() { return QStringLiteral("mvMiniCort1"); } // thumbnail body cut in half
inline QString idDesconhecido() { return QStringLiteral("zzDesconhe1"); }     // well formed, in no catalogue

// Channels: the yt$uploaderId of their videos and the name in the uploads path.
inline QString canalNightOwl() { return QStringLiteral("UCnightOwlSessions"); } // 8: Normal, SemAvaliacao, SemVisualizacoes, Bilhoes, Mil, Hoje, Semana, Mes
inline QString canalAurora() { return QStringLiteral("UCestudioAurora"); }      // 7: Acentos, Emoji, SemMiniatura, MiniaturaPng, ZeroSegundos, Longo, DescricaoVazia
inline QString canalVazio() { return QStringLiteral("UCcanalVazio"); }          // exists, no uploads
inline QString canal25() { return QStringLiteral("UCvinteCincoTV"); }           // exactly 25 uploads
inline QString canal26() { return QStringLiteral("UCvinteSeisTV"); }            // exactly 26 uploads
inline QString canal60() { return QStringLiteral("UCsessentaAulas"); }          // exactly 60 uploads, all titled "Lição de Rock NN"
inline QString canal1() { return QStringLiteral("UCumVideoSo"); }               // exactly 1 upload
inline QString canalSegundaFalha() { return QStringLiteral("UCsegundaFalha"); } // 30 uploads; every page after the first answers 500
inline QString canalTrava() { return QStringLiteral("UCpaginaTrava"); }         // 30 uploads; every page after the first never answers
inline QString canalSemFim() { return QStringLiteral("UCpaginasSemFim"); }      // a full page of 25 for every start index, and a total of 10,000,000
inline QString canalAoVivo() { return QStringLiteral("UCaoVivoHoje"); }         // 5: AoVivo, Agendado, DiaInteiro, Rtl, SemEmbed

// Channels' Atom feeds (/youtube.com/feeds/videos.xml?channel_id=): every catalogue channel has its newest 15
// (Emoji is a short there). Besides: canal25()'s feed answers 404 while its uploads list answers on every
// service (the fallback), these two exist only as feeds that go wrong, and canalGerado(n) are made up.
inline QString canalFeedTrava() { return QStringLiteral("UCfeedQueTrava"); }    // the feed is never answered
inline QString canalFeedNaoFeed() { return QStringLiteral("UCfeedQueNaoE"); }   // the feed is a web page (200)
inline constexpr int canaisGerados = 1000;                                       // canalGerado(1..1000)

// Data API v3 keys: any other key that is not empty is accepted.
inline QString chaveInvalida() { return QStringLiteral("chave-invalida"); }     // 400 keyInvalid
inline QString chaveSemCota() { return QStringLiteral("chave-sem-cota"); }      // 403 quotaExceeded
inline QString chaveSemAcesso() { return QStringLiteral("chave-sem-acesso"); }  // 403 accessNotConfigured
inline QString canalMiniaturas() { return QStringLiteral("UCminiaturasFalhas"); } // 2: MiniaturaTravada, MiniaturaCortada
// clang-format on

struct Requisicao {
    QString metodo;
    QString caminho;                          // percent-decoded path
    QString parametrosBrutos;                 // raw query without '?'
    QString alvo;                             // the request target as sent: path and query, not decoded
    QHash<QByteArray, QByteArray> cabecalhos; // names in lower case
    QByteArray corpo;                         // the body of a POST
    QUrlQuery parametros() const { return QUrlQuery(parametrosBrutos); }
};

// How to answer one path (exact match of the decoded path, query ignored).
struct Falha {
    int status = 0;            // non-zero: answer with this status and a short text body (or corpo)
    int atrasoMs = 0;          // wait before answering
    bool travar = false;       // accept and never answer
    qsizetype cortarEm = -1;   // announce the full Content-Length but send only this many bytes, then close
    bool naoJson = false;      // answer "<html>not json</html>" with status 200
    QByteArray charset;        // declare this charset in Content-Type while sending UTF-8 bytes
    QByteArray corpo;          // non-empty: answer with this body instead of the real one (status, else 200)
    int gotejarMs = 0;         // send the headers, then the body one byte every gotejarMs
    bool soCabecalhos = false; // send the headers (full Content-Length), then nothing, never closing
    bool vazio = false;        // answer 200 with an empty body
    QByteArray redirecionar{}; // non-empty: answer 301 with this Location
    qint64 corpoSemFim = 0;    // > 0: answer 200 with no Content-Length and send this many bytes as fast
                               // as the client takes them (see bytesCorpoEnviados)
    QByteArray tipo{};         // the Content-Type of corpo (JSON unless given)
    QByteArray espera{};       // non-empty: send a Retry-After header with this value (with status 429)
    int vezes = 0;             // > 0: only the next so many requests of the path, then the real answers
};

struct VideoAmostra {
    QString id;
    QString titulo;
    QString descricao;
    QString canalId;
    QString autor;
    qint64 segundos = 0;
    QString publicado;     // like 2014-12-20T18:30:00.000Z
    QString visualizacoes; // decimal text; empty = no statistics
    QString gostei;        // empty (with naoGostei) = no rating
    QString naoGostei;
    bool semMiniatura = false;
    bool miniaturaNaoJpeg = false;
    bool aoVivo = false;           // a live broadcast (v3: duration P0D)
    bool agendado = false;         // an upcoming broadcast (v3: duration P0D)
    bool embedBloqueado = false;   // oEmbed answers 401
    bool miniaturaTravada = false; // the thumbnail request is accepted and never answered
    bool miniaturaCortada = false; // the thumbnail announces its whole length and sends half of it
    bool curto = false;            // a short: its Atom feed entry links a shorts address
};

// A small HTTP/1.1 server on 127.0.0.1 standing in for YouTube and the maker's sites. It lives in
// the thread that creates it and works purely from that thread's event loop, so it answers while a
// test waits in a nested loop. Every answer closes its connection.
//
// clang-format off
// Paths under base():
//   /api/feeds/api/videos/ID          single video (v=2: version-2 entry); 404 for an unknown id
//   /api/feeds/api/videos             search: q (words joined by '+', matched ignoring case, accents
//                                     and apostrophes), max-results (25, at most 50), start-index,
//                                     orderby (relevance, published, viewCount, rating), time
//                                     (today, this_week, this_month, counted back from agora())
//   /api/feeds/api/users/CH/uploads   a channel's uploads, 25 a page, newest first; 404 for an unknown channel;
//                                     pages after the first fail or stall for two channels, and one
//                                     answers a full page for every start index (falhaEmbutida)
//   /thumbs/vi/ID/NAME.jpg            generated picture (mqdefault is 320x180); see VideoAmostra for
//                                     the videos whose picture fails on purpose
//   /youtube.com/v/ID...              player stand-in: a small dark page with the title
//   /youtube.com/watch?v=ID           a tiny page with the title
//   /youtube.com/feeds/videos.xml?channel_id=UC...   a channel's Atom feed (see canalFeedTrava() above)
//   /maker/update/mirvane/index.php   dark start page;  /maker/update/mirvane/mirvane.json  {"build": N}
//   /maker/produtos/mirvane, /product/ajuda, /product/en/ajuda   small pages
// Feeds are compact unless prettyprint=true.
// Today's services, in the JSON shapes of the API's reference pages:
//   /youtube/v3/videos, /search, /channels, /playlistItems   Data API v3. Every request must carry a
//                                     key (X-Goog-Api-Key header or key=), else 403; see chaveInvalida()
//   /youtube.com/oembed?url=WATCH&format=json   title and channel; 404 unknown, 401 embedding forbidden
//   /youtube.com/embed/ID             player stand-in of today
//   /youtube.com/iframe_api           the player API script (playerApiFake.cpp): YT.Player on a clock;
//                                     velocidade= video seconds per second (its playback rate), erro=
//                                     the code every video fails with; an id outside the catalogue
//                                     fails with 100. Length 0 until it plays, buffering after a jump,
//                                     getVolume/setVolume/isMuted/mute/unMute
//   /youtubei/v1/..., /invidious/api/v1/...   the keyless services (see youtubeWebFake.h)
// Anything else is 404.
// clang-format on
// An address where nothing answers: a port bound but never listened on, so that every connection is
// refused, and kept by this process while it lives (a server closed instead frees its port, which a test
// running beside may take).
class PortaFechada {
public:
    PortaFechada();
    QString base() const; // "http://127.0.0.1:PORT"

private:
    QTcpSocket reserva_;
};

class ServidorYouTube : public QObject {
    Q_OBJECT
public:
    explicit ServidorYouTube(QObject* pai = nullptr);
    ~ServidorYouTube() override;

    bool iniciar(quint16 porta = 0); // 0 = any free port
    quint16 porta() const;
    QString base() const; // "http://127.0.0.1:PORT"
    Enderecos enderecos() const;
    // The addresses of a server at base, for a program that runs apart from it.
    static Enderecos enderecosEm(const QString& base);
    // The player API script of this server.
    QString enderecoApiPlayer() const;

    QList<Requisicao> requisicoes() const;
    void limparRequisicoes();
    // Spins the event loop until a request whose path starts with caminhoComeca has been recorded
    // (true at once when one already is: clear the record first to wait for a new one).
    bool esperarRequisicao(const QString& caminhoComeca, int ms = 5000);

    void definirFalha(const QString& caminho, const Falha& falha);
    // Body bytes handed to the system so far by the answers of Falha::corpoSemFim.
    qint64 bytesCorpoEnviados() const { return bytesCorpoEnviados_; }
    // Serves any body at a path (media files and pages made by a test); it goes with limparFalhas().
    void definirConteudo(const QString& caminho, const QByteArray& tipo, const QByteArray& corpo);
    void limparFalhas();
    // The fake Invidious refuses every search, video and channel as an instance that cannot reach YouTube
    // (youtubeWebFake.h); limparFalhas() ends it too.
    void definirInvidiousSemYouTube(bool sem) { invidiousSemYouTube_ = sem; }
    // The "build" of the update document (12 unless changed); -1 leaves the member out.
    void definirBuild(int build);

    static const QList<VideoAmostra>& catalogo();
    // nullptr when unknown; the uploads of canalSemFim() ("sf" and 9 digits) are known too.
    static const VideoAmostra* video(const QString& id);
    static QStringList canais(); // every known channel, the empty one included
    static QList<VideoAmostra> videosDoCanal(const QString& canalId); // newest first
    // The fixed "now" of the time filters of the search feed: 2015-03-10 12:00 UTC.
    static QDateTime agora();
    // How the server answers a request when no test set a failure for its path: the failures built
    // into the catalogue's channels, so that the offline demo reaches them too.
    static Falha falhaEmbutida(const Requisicao& requisicao);
    // The 25 uploads canalSemFim() answers from the start index on (made up; not in the catalogue).
    static QList<VideoAmostra> paginaSemFim(int inicio);
    // Made-up channels for the feed's benchmark: "UCgerado0001".."UCgerado1000", 15 videos each in their
    // feeds ("g0001v00001"...), which the keyless services' video lookups know too.
    static QString canalGerado(int n);
    static QList<VideoAmostra> videosGerados(const QString& canalId);
    // nullptr when the id is none of the generated channels' videos.
    static const VideoAmostra* videoGeradoPorId(const QString& id);
    // The Atom feed of a channel as the server sends it, empty for one it has none of.
    QByteArray corpoFeedCanal(const QString& canalId) const;
    // Quota units a request costs at the Data API v3 (search.list 100, the other lists 1); 0 for any
    // other request.
    static int unidadesCota(const Requisicao& requisicao);
    // The legacy user name of a channel (its id without "UC", in lower case), as v2 uploader ids were.
    static QString usuarioDoCanal(const QString& canalId);
    // The compact version-2 single-video feed of a catalogue video, as the server sends it (a base for
    // bodies that tests alter and serve through Falha::corpo).
    QByteArray corpoFeedVideo(const QString& id) const;

Q_SIGNALS:
    void requisicaoRecebida(const mirvane::teste::Requisicao& requisicao);

private:
    struct Resposta {
        int status = 200;
        QByteArray tipo;
        QByteArray corpo;
    };

    void aceitar();
    void lerDados(QTcpSocket* socket);
    void atender(QTcpSocket* socket, const Requisicao& requisicao);
    void enviar(QTcpSocket* socket, const Requisicao& requisicao, Resposta resposta, const Falha& falha);
    void gotejar(QTcpSocket* socket, QByteArray resto, int intervaloMs);
    void despejar(QTcpSocket* socket, qint64 resto);
    Resposta responder(const Requisicao& requisicao) const;
    Resposta responderApi(const Requisicao& requisicao) const;
    Resposta responderMiniatura(const QString& caminho) const;
    // The failure the catalogue itself asks for at that path (the thumbnails that fail on purpose).
    static Falha falhaDoCatalogo(const QString& caminho);
    Resposta responderSite(const Requisicao& requisicao) const;
    // A channel's Atom feed (feedsAtomFake.cpp).
    Resposta responderFeedCanal(const Requisicao& requisicao) const;
    Resposta responderFabricante(const QString& caminho) const;
    // Today's services (youtubeV3Fake.cpp).
    Resposta responderV3(const Requisicao& requisicao) const;
    Resposta responderOembed(const Requisicao& requisicao) const;
    Resposta responderEmbed(const Requisicao& requisicao) const;
    Resposta responderApiPlayer(const Requisicao& requisicao) const;
    // The keyless services (youtubeWebFake.cpp): youtubei/v1 and an Invidious instance.
    Resposta responderWeb(const Requisicao& requisicao) const;
    Resposta responderInvidious(const Requisicao& requisicao) const;
    // The catalogue videos a search finds: every word (ignoring case, accents and apostrophes) in the
    // title, author or description, in the order asked for (relevance, published, viewCount, rating),
    // none published before desde when it is valid.
    static QList<VideoAmostra> pesquisarCatalogo(const QString& palavras, const QString& ordem,
                                                 const QDateTime& desde);

    QTcpServer* servidor_;
    QList<Requisicao> requisicoes_;
    QHash<QString, Falha> falhas_;
    QHash<QString, Resposta> conteudos_;
    QHash<QTcpSocket*, QByteArray> pendentes_;
    mutable QHash<QString, QByteArray> miniaturas_;
    int build_ = 12;
    bool invidiousSemYouTube_ = false;
    qint64 bytesCorpoEnviados_ = 0;
};

} // namespace mirvane::teste
