#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace mirvane {

// One upload of a channel, as the channel import window lists it.
struct VideoCanal {
    QString id; // the 11-character video identifier
    QString titulo;
    QString data;  // upload date, the user's short date
    QString tempo; // duration in whole seconds, decimal digits; "-1" live, "-2" upcoming (metadados.h)
    QString descricao;
};

// How much of a channel to list (the items of the window's list size chooser).
enum class QuantidadeCanal { todos = 0, ultimos25 = 1, ultimos50 = 2 };

// Uploads are asked for 25 a page, and the 2015 service listed 1,000 at most.
inline constexpr int videosPorPaginaCanal = 25;
inline constexpr int limiteUploadsCanal = 1000;

// The catalogue message of a channel id refused before any request.
inline constexpr int mensagemIdCanalInvalido = 247;

// Whether a channel can be put into a request: an id or a 2015 user name (ASCII letters, digits, "_"
// and "-"), or a handle ("@" and letters or digits of any script, "_", "-" and "."). Anything else
// ("..", "/", blanks, nothing) is refused by every service before it asks.
bool idCanalValido(const QString& canal);

// The uploads feed page that begins at inicio (1, 26, 51, ...). The channel is percent-encoded as
// one path segment, so no identifier can reach another path or add to the query.
QString enderecoUploads(const QString& canal, int inicio);

// The lines of a page: a line ends at CR, LF or CR LF.
QStringList linhasPagina(const QString& corpo);
// A page that holds no "media$title" is past the last upload.
bool paginaComVideos(const QString& corpo);
// Whether the listing ends after the page that began at inicio (the last page aside).
bool ultimaPaginaPedida(QuantidadeCanal quantidade, int inicio);

// One page of the uploads feed as read: its videos and the feed's own total (openSearch$totalResults;
// -1 when the page does not say).
struct PaginaCanal {
    QList<VideoCanal> videos;
    qint64 total = -1;
};

// The videos in the lines of the pretty-printed uploads feed, read line by line: it relies on the
// layout Google prints (one member per line, one space of indent a level, "key": { closing its line,
// the value on the next one). An entry is the object one level inside "entry": [, and each video's
// fields come from its own entry only: a field an entry lacks stays empty (the duration "0"). Header
// lines of every page are skipped. Throws Erro for a value line it cannot read.
PaginaCanal lerPaginaCanal(const QStringList& linhas);
// The videos of lerPaginaCanal, of one page or several collected.
QList<VideoCanal> lerVideosCanal(const QStringList& linhas);

// A listing of a channel's uploads in progress. It never blocks: it asks for one page after the
// other from the event loop and reports through its signals, exactly one of concluida or falhou at
// the end unless it was cancelled. The window holds it and deletes it later.
class ListagemCanal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void iniciar() = 0;
    // Gives up the page awaited at once; no signal follows.
    virtual void cancelar() = 0;

    // After falhou: the catalogue message that says why (117 unless the service said more).
    int mensagemFalha() const { return mensagemFalha_; }

Q_SIGNALS:
    // A page arrived; inicio is the number of its first video (progress).
    void paginaLida(int inicio);
    void concluida(const QList<mirvane::VideoCanal>& videos);
    void falhou(const QString& motivo);

protected:
    // Sends a GET and keeps its reply as the one awaited. The whole answer gets the transfer
    // time-out counted from here, so a body that trickles in ends too.
    QNetworkReply* enviarPedido(QNetworkAccessManager& cliente, QNetworkRequest pedido);
    // The same for a POST of corpo.
    QNetworkReply* enviarPost(QNetworkAccessManager& cliente, QNetworkRequest pedido,
                              const QByteArray& corpo);
    // Gives up the reply awaited, if any: it is aborted and no signal of it reaches the listing.
    void largarResposta();

    int mensagemFalha_ = 117;
    QPointer<QNetworkReply> resposta_;
};

// The Data API's uploads feed, 25 videos a page, pretty-printed, read line by line as each page
// comes. It ends at the feed's total, at a page shorter than 25 and at 1,000 uploads; a channel that
// idCanalValido refuses fails with mensagemIdCanalInvalido before any request.
class ListagemCanalFeed : public ListagemCanal {
    Q_OBJECT
public:
    ListagemCanalFeed(QNetworkAccessManager& cliente, QString canal, QuantidadeCanal quantidade);
    ~ListagemCanalFeed() override;
    void iniciar() override;
    void cancelar() override;

private:
    void pedirPagina();
    void paginaChegou();

    QNetworkAccessManager& cliente_;
    QString canal_;
    QuantidadeCanal quantidade_;
    int inicio_ = 1;
    bool ativa_ = false;
    QList<VideoCanal> videos_; // every video of the pages read so far
};

} // namespace mirvane
