#include "youtube/miniatura.h"

#include "base/erro.h"
#include "base/espera.h"
#include "base/textoJson.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace mirvane {

QImage baixarMiniatura(const QString& endereco, int tempoLimiteMs, const std::function<bool()>& abandonar) {
    QNetworkAccessManager cliente;
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteMiniaturas));
    pedido.setRawHeader("Accept", QByteArray(aceitaMiniaturas));
    pedido.setTransferTimeout(tempoLimiteMs);
    // The reply goes before its client, here on this thread: worker threads run no event loop of
    // their own afterwards that would delete it later.
    const std::unique_ptr<QNetworkReply> resposta(cliente.get(pedido));
    limitarTamanhoResposta(resposta.get());

    bool abandonado = false;
    if (!resposta->isFinished()) {
        Espera espera;
        espera.ate(resposta.get(), &QNetworkReply::finished);
        if (abandonar)
            espera.desistirSe(abandonar);
        abandonado = espera.esperar() == FimEspera::desistiu;
    }
    if (abandonado) {
        resposta->abort();
        throw Erro(QStringLiteral("The thumbnail download was abandoned (%1).").arg(endereco));
    }

    if (respostaGrandeDemais(resposta.get()))
        throw Erro(QStringLiteral("The thumbnail is larger than %1 bytes (%2).")
                       .arg(tamanhoMaximoResposta)
                       .arg(endereco));
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        throw Erro(
            QStringLiteral("HTTP %1 %2 (%3)")
                .arg(status)
                .arg(resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), endereco));
    // The transfer time-out ends the request as if cancelled.
    if (resposta->error() == QNetworkReply::OperationCanceledError)
        throw Erro(QStringLiteral("The thumbnail host did not answer within %1 seconds (%2).")
                       .arg(tempoLimiteMs / 1000.0)
                       .arg(endereco));
    if (resposta->error() != QNetworkReply::NoError)
        throw Erro(resposta->errorString() + QStringLiteral(" (") + endereco + u')');
    const QByteArray corpo = resposta->readAll();
    // A connection closed early can look like a finished answer, and a cut picture still decodes. The
    // announced length counts the bytes sent, which only match the body when it came uncompressed.
    const QByteArray codificacao = resposta->rawHeader("Content-Encoding").trimmed().toLower();
    bool comTamanho = false;
    const qint64 anunciado = resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong(&comTamanho);
    if (comTamanho && (codificacao.isEmpty() || codificacao == "identity") && anunciado != corpo.size())
        throw Erro(QStringLiteral("The thumbnail arrived incomplete: %1 of %2 bytes (%3).")
                       .arg(corpo.size())
                       .arg(anunciado)
                       .arg(endereco));
    QImage imagem;
    if (!imagem.loadFromData(corpo, "JPEG"))
        throw Erro(QStringLiteral("The thumbnail is not a JPEG picture (%1).").arg(endereco));
    return imagem;
}

} // namespace mirvane
