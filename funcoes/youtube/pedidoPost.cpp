#include "youtube/pedidoPost.h"

#include "base/erro.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSet>

namespace mirvane {

RespostaHttp postarJsonUrl(QNetworkAccessManager& cliente, const QString& endereco, const QByteArray& corpo) {
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    return aguardarResposta(cliente.post(pedido, corpo), endereco);
}

QJsonObject pedirWeb(QNetworkAccessManager& cliente, const QString& recurso, const PedidoWeb& pedido) {
    const QString endereco = enderecoWeb(recurso);
    return lerRespostaWeb(postarJsonUrl(cliente, endereco, corpoPedidoWeb(pedido)), endereco);
}

QList<ItemPesquisa> pesquisarWeb(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                 int posicaoOrdem, const QDateTime& agora, int limite) {
    PedidoWeb pedido;
    pedido.query = palavras;
    pedido.params = parametrosPesquisaWeb(posicaoData, posicaoOrdem);
    QList<ItemPesquisa> itens;
    QSet<QString> vistos;
    QSet<QString> tokens;
    // Pages that bring nothing new must not go on for ever: ten pages are far more than 50 videos need.
    for (int paginas = 0; paginas < 10; ++paginas) {
        const PaginaPesquisa pagina =
            lerPesquisaWeb(pedirWeb(cliente, QStringLiteral("search"), pedido), agora, limite);
        for (const ItemPesquisa& i : pagina.itens) {
            if (itens.size() < limite && !vistos.contains(i.entrada.id)) {
                vistos.insert(i.entrada.id);
                itens.append(i);
            }
        }
        // A token seen before would go round for ever.
        if (itens.size() >= limite || pagina.continuacao.isEmpty() || tokens.contains(pagina.continuacao))
            return itens;
        tokens.insert(pagina.continuacao);
        pedido = PedidoWeb{};
        pedido.continuacao = pagina.continuacao;
    }
    return itens;
}

} // namespace mirvane
