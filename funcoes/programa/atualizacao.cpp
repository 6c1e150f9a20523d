#include "programa/atualizacao.h"

#include "base/enderecos.h"
#include "base/textoJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

namespace mirvane {

QString paginaSite(const QString& caminho, const QString& idIdioma) {
    const bool semParte = idIdioma == QLatin1String("PT") || idIdioma == QLatin1String("ES");
    return enderecos().produto + (semParte ? QString() : QStringLiteral("/en")) + caminho;
}

QString enderecoDocumentoAtualizacao() {
    return enderecos().fabricante + QStringLiteral("/update/mirvane/mirvane.json");
}

QString enderecoPaginaProduto() {
    return enderecos().fabricante + QStringLiteral("/produtos/mirvane");
}

int lerBuildAtualizacao(const QByteArray& corpo) {
    QJsonParseError falha{};
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &falha);
    if (falha.error != QJsonParseError::NoError || !documento.isObject())
        return -1;
    const QJsonValue build = documento.object().value(QLatin1String("build"));
    if (!build.isDouble())
        return -1;
    const double valor = build.toDouble();
    if (!(valor >= 0) || valor > std::numeric_limits<int>::max() || valor != std::floor(valor))
        return -1;
    return static_cast<int>(valor);
}

void verificarAtualizacao(QNetworkAccessManager& cliente, const QObject* contexto,
                          std::function<void(int)> aoTerminar) {
    QNetworkRequest pedido{QUrl(enderecoDocumentoAtualizacao())};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    QNetworkReply* resposta = cliente.get(pedido);
    // One deadline for the whole answer: a server that trickles bytes cannot keep the check going.
    auto* prazo = new QTimer(resposta);
    prazo->setSingleShot(true);
    QObject::connect(prazo, &QTimer::timeout, resposta, &QNetworkReply::abort);
    prazo->start(tempoLimiteTransferencia());
    // A document this long is not ours: stop reading at once.
    const auto limitar = [resposta](qint64 recebidos, qint64 total) {
        if (recebidos > tamanhoMaximoDocumentoAtualizacao || total > tamanhoMaximoDocumentoAtualizacao)
            resposta->abort();
    };
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta, limitar);
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(
        resposta, &QNetworkReply::finished, contexto, [resposta, aoTerminar = std::move(aoTerminar)] {
            int build = -1;
            const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (resposta->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
                resposta->bytesAvailable() <= tamanhoMaximoDocumentoAtualizacao)
                build = lerBuildAtualizacao(resposta->readAll());
            aoTerminar(build);
        });
}

} // namespace mirvane
