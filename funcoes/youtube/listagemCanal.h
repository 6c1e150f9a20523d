#pragma once

#include "youtube/registros.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace mirvane {

// Uploads are asked for 25 a page, and the 2015 service listed 1,000 at most.
inline constexpr int videosPorPaginaCanal = 25;
inline constexpr int limiteUploadsCanal = 1000;

// The catalogue message of a channel id refused before any request.
inline constexpr int mensagemIdCanalInvalido = 247;

// Whether a channel can be put into a request: an id or a 2015 user name (ASCII letters, digits, "_"
// and "-"), or a handle ("@" and letters or digits of any script, "_", "-" and "."). Anything else
// ("..", "/", blanks, nothing) is refused by every service before it asks.
bool idCanalValido(const QString& canal);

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
    // A listing of every upload (QuantidadeCanal::todos) ends once it holds this many videos (at the end
    // of the page that brought them), at most limiteUploadsCanal; set before iniciar.
    void limitarVideos(int videos) { limiteVideos_ = std::clamp(videos, 1, limiteUploadsCanal); }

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
    // limitarVideos; 0: the listing's own end.
    int limiteVideos_ = 0;
    qsizetype limiteVideos(qsizetype proprio) const { return limiteVideos_ > 0 ? limiteVideos_ : proprio; }
    QPointer<QNetworkReply> resposta_;
};

} // namespace mirvane
