#include "youtube/listagemCanal.h"

#include "base/textoJson.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mirvane {

bool idCanalValido(const QString& canal) {
    if (canal.isEmpty())
        return false;
    const bool identificador = canal.startsWith(u'@');
    if (identificador && canal.size() == 1)
        return false;
    for (qsizetype i = identificador ? 1 : 0; i < canal.size(); ++i) {
        const QChar c = canal.at(i);
        const bool ascii = c.unicode() < 0x80 && c.isLetterOrNumber();
        // Handles may be written in any script; channel ids and user names are ASCII.
        const bool letra = ascii || (identificador && c.isLetterOrNumber());
        if (!letra && c != u'_' && c != u'-' && !(identificador && c == u'.'))
            return false;
    }
    return true;
}

QNetworkReply* ListagemCanal::enviarPedido(QNetworkAccessManager& cliente, QNetworkRequest pedido) {
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    resposta_ = cliente.get(pedido);
    limitarTamanhoResposta(resposta_);
    QTimer::singleShot(tempoLimiteTransferencia(), resposta_.data(), &QNetworkReply::abort);
    return resposta_;
}

QNetworkReply* ListagemCanal::enviarPost(QNetworkAccessManager& cliente, QNetworkRequest pedido,
                                         const QByteArray& corpo) {
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    resposta_ = cliente.post(pedido, corpo);
    limitarTamanhoResposta(resposta_);
    QTimer::singleShot(tempoLimiteTransferencia(), resposta_.data(), &QNetworkReply::abort);
    return resposta_;
}

void ListagemCanal::largarResposta() {
    if (!resposta_)
        return;
    QNetworkReply* r = resposta_;
    resposta_.clear();
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

} // namespace mirvane
