#include "youtube/v3.h"

#include "base/catalogo.h"
#include "base/textoJson.h"
#include "youtube/apiV3.h"
#include "youtube/canalV3.h"
#include "youtube/videoEndereco.h"

#include <QJsonArray>
#include <QUrl>

namespace mirvane {

std::optional<ErroYouTube::Motivo> ServicoV3::carregarVideo(QNetworkAccessManager& cliente, const QString& id,
                                                            DadosVideo& destino) {
    destino.redefinir();
    exigirIdVideo(id);
    if (chave_.isEmpty()) {
        carregarVideoOembed(cliente, id, destino);
        return std::nullopt;
    }
    try {
        carregarVideoV3(cliente, chave_, id, destino);
        return std::nullopt;
    } catch (const ErroYouTube& e) {
        carregarVideoOembed(cliente, id, destino);
        return e.motivo();
    }
}

QStringList ServicoV3::consultarDetalhes(QNetworkAccessManager& cliente, const QString& id) {
    exigirIdVideo(id);
    return !chave_.isEmpty() ? consultarDetalhesV3(cliente, chave_, id)
                             : consultarDetalhesOembed(cliente, id);
}

std::optional<QList<DadosVideo>> ServicoV3::consultarLote(QNetworkAccessManager& cliente,
                                                          const QStringList& ids,
                                                          const std::function<void(int)>& consultados) {
    if (chave_.isEmpty())
        return ServicoYouTube::consultarLote(cliente, ids, consultados);
    const QStringList pedidos = ids.mid(0, 50);
    QJsonObject resposta;
    try {
        // One request of one quota unit for the whole batch.
        resposta = pedirApiV3(cliente, chave_, QStringLiteral("videos"),
                              QStringLiteral("part=snippet,contentDetails,statistics&id=") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(pedidos.join(u','), ",")));
    } catch (const ErroYouTube&) {
        // A refused key: this batch and the rest go through oEmbed, as play does.
        chave_.clear();
        return ServicoYouTube::consultarLote(cliente, ids, consultados);
    } catch (const ErroTempoEsgotado&) {
        throw;
    } catch (const ErroCancelado&) {
        throw;
    } catch (const Erro&) {
        return std::nullopt;
    }
    QHash<QString, DadosVideo> lidos;
    for (const QJsonValue& item : resposta.value(QLatin1String("items")).toArray()) {
        DadosVideo v;
        try {
            lerVideoV3(item.toObject(), v);
        } catch (const Erro&) {
            continue;
        }
        lidos.insert(v.id, v);
    }
    if (consultados)
        consultados(static_cast<int>(pedidos.size()));
    QList<DadosVideo> videos;
    for (const QString& id : pedidos)
        if (lidos.contains(id))
            videos.append(lidos.value(id));
    return videos;
}

QList<EntradaPesquisa> ServicoV3::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                            int posicaoData, int posicaoOrdem, const QDateTime& agora,
                                            const TextosPesquisa& textos, QString* continuacao) {
    return pesquisarV3(cliente, chave_, palavras, posicaoData, posicaoOrdem, agora, textos, continuacao);
}

std::unique_ptr<ListagemCanal> ServicoV3::listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                      QuantidadeCanal quantidade) {
    return std::make_unique<ListagemCanalV3>(cliente, chave_, canal, quantidade);
}

QString ServicoV3::explicarRecusa(ErroYouTube::Motivo motivo, bool tocaSemChave,
                                  const Catalogo& catalogo) const {
    const ErroYouTube recusa(motivo, QString());
    if (motivo == ErroYouTube::Motivo::semChave || (!chaveDoAmbiente_ && !tocaSemChave))
        return catalogo.texto(recusa.mensagem());
    // The reason alone, then what the play did, then where the key is mended.
    const int razao = motivo == ErroYouTube::Motivo::chaveInvalida  ? 253
                      : motivo == ErroYouTube::Motivo::cotaEsgotada ? 254
                                                                    : 255;
    QString texto = catalogo.texto(razao);
    if (tocaSemChave)
        texto += u' ' + catalogo.texto(252);
    return texto + u' ' + catalogo.texto(chaveDoAmbiente_ ? 257 : 256);
}

CanalResolvido ServicoV3::resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) {
    const QString valor = QString::fromLatin1(QUrl::toPercentEncoding(
        pedido.tipo == PedidoCanal::Tipo::personalizado ? u'@' + pedido.valor : pedido.valor));
    const QString consulta = pedido.tipo == PedidoCanal::Tipo::id        ? QStringLiteral("id=")
                             : pedido.tipo == PedidoCanal::Tipo::usuario ? QStringLiteral("forUsername=")
                                                                         : QStringLiteral("forHandle=");
    const QJsonObject resposta = pedirApiV3(cliente, chave_, QStringLiteral("channels"),
                                            QStringLiteral("part=snippet&") + consulta + valor);
    const QJsonObject item = resposta.value(QStringLiteral("items")).toArray().at(0).toObject();
    CanalResolvido r;
    r.id = item.value(QStringLiteral("id")).toString();
    if (r.id.isEmpty())
        throw ErroCanal(560, QStringLiteral("No channel is called ") + pedido.valor, pedido.valor);
    r.nome = item.value(QStringLiteral("snippet")).toObject().value(QStringLiteral("title")).toString();
    if (pedido.tipo == PedidoCanal::Tipo::handle)
        r.handle = pedido.valor;
    return r;
}

void ServicoV3::testar(QNetworkAccessManager& cliente, QObject* contexto,
                       std::function<void(ResultadoTeste)> fim) {
    testarChave(cliente, chave_, contexto, [fim = std::move(fim)](ResultadoChave r) {
        fim(ResultadoTeste{mensagemResultadoChave(r), r == ResultadoChave::funciona});
    });
}

} // namespace mirvane
