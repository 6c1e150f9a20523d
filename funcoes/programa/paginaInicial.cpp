#include "programa/paginaInicial.h"

#include "base/enderecos.h"
#include "base/textoJson.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mirvane {

namespace {

bool branco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The first character that is not blank, past a UTF-8 byte order mark; 0 when there is none.
char primeiroSinal(const QByteArray& corpo) {
    qsizetype i = corpo.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < corpo.size() && branco(corpo[i]))
        ++i;
    return i < corpo.size() ? corpo[i] : '\0';
}

} // namespace

QUrl enderecoPaginaFabricante() {
    return QUrl(enderecos().fabricante + QStringLiteral("/update/mirvane/index.php"));
}

std::optional<QByteArray> tipoPaginaFabricante(int status, const QByteArray& tipo, const QByteArray& corpo) {
    if (status < 200 || status > 299 || corpo.size() > tamanhoMaximoPaginaFabricante)
        return std::nullopt;
    const char primeiro = primeiroSinal(corpo);
    if (primeiro == '\0')
        return std::nullopt;
    const QByteArray essencia = tipo.split(';').constFirst().trimmed().toLower();
    if (essencia.isEmpty())
        return primeiro == '<' ? std::optional(QByteArray("text/html")) : std::nullopt;
    if (essencia != "text/html" && essencia != "application/xhtml+xml")
        return std::nullopt;
    return tipo.trimmed();
}

void pedirPaginaFabricante(QNetworkAccessManager& cliente, const QObject* contexto,
                           std::function<void(std::optional<PaginaFabricante>)> aoTerminar) {
    QNetworkRequest pedido(enderecoPaginaFabricante());
    pedido.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5");
    QNetworkReply* resposta = cliente.get(pedido);
    // One deadline for the whole answer: a server that trickles bytes cannot hold the page back for long.
    QTimer::singleShot(qMin(tempoLimiteTransferencia(), tempoLimitePaginaFabricanteMs), resposta,
                       &QNetworkReply::abort);
    // A page this long is not shown: stop reading at once.
    limitarTamanhoResposta(resposta, tamanhoMaximoPaginaFabricante);
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(
        resposta, &QNetworkReply::finished, contexto, [resposta, aoTerminar = std::move(aoTerminar)] {
            std::optional<PaginaFabricante> pagina;
            if (resposta->error() == QNetworkReply::NoError && !respostaGrandeDemais(resposta)) {
                const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const QByteArray corpo = resposta->readAll();
                if (std::optional<QByteArray> tipo =
                        tipoPaginaFabricante(status, resposta->rawHeader("Content-Type"), corpo))
                    pagina = PaginaFabricante{corpo, *tipo, resposta->url()};
            }
            aoTerminar(std::move(pagina));
        });
}

} // namespace mirvane
