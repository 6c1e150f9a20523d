#include "youtube/pedidoPost.h"

#include "base/erro.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSet>

#include <limits>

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
                                 int posicaoOrdem, const QDateTime& agora, int limite, QString* continuacao) {
    // The token of a page of ours: how many videos of the site's page it starts in were shown already,
    // a line break, and the site's token of that page (empty: the search's first page).
    PedidoWeb primeiro;
    primeiro.query = palavras;
    primeiro.params = parametrosPesquisaWeb(posicaoData, posicaoOrdem);
    PedidoWeb pedido = primeiro;
    int pular = 0;
    if (continuacao && !continuacao->isEmpty()) {
        const qsizetype quebra = continuacao->indexOf(u'\n');
        pular = qMax(0, continuacao->left(quebra).toInt());
        if (quebra >= 0 && quebra + 1 < continuacao->size()) {
            pedido = PedidoWeb{};
            pedido.continuacao = continuacao->mid(quebra + 1);
        }
    }
    QList<ItemPesquisa> itens;
    QSet<QString> vistos;
    QSet<QString> tokens;
    QString proxima;
    // Pages that bring nothing new must not go on for ever: ten pages are far more than 50 videos need.
    for (int paginas = 0; paginas < 10; ++paginas) {
        // All of the site's page is read: what does not fit stays for the next page of ours.
        const PaginaPesquisa pagina = lerPesquisaWeb(pedirWeb(cliente, QStringLiteral("search"), pedido),
                                                     agora, std::numeric_limits<int>::max());
        int lidos = 0;
        for (const ItemPesquisa& i : pagina.itens) {
            if (itens.size() >= limite)
                break;
            ++lidos;
            if (lidos <= pular || vistos.contains(i.entrada.id))
                continue;
            vistos.insert(i.entrada.id);
            itens.append(i);
        }
        if (lidos < pagina.itens.size()) {
            proxima = QString::number(lidos) + u'\n' + pedido.continuacao;
            break;
        }
        pular = 0;
        // A token seen before would go round for ever.
        if (pagina.continuacao.isEmpty() || tokens.contains(pagina.continuacao))
            break;
        tokens.insert(pagina.continuacao);
        pedido = PedidoWeb{};
        pedido.continuacao = pagina.continuacao;
        if (itens.size() >= limite) {
            proxima = QStringLiteral("0\n") + pagina.continuacao;
            break;
        }
    }
    if (continuacao)
        *continuacao = proxima;
    return itens;
}

} // namespace mirvane
