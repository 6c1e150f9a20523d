#include "youtube/webServico.h"

#include "youtube/erros.h"
#include "youtube/metadados.h"
#include "youtube/pedidoPost.h"
#include "youtube/pesquisa.h"
#include "youtube/videoEndereco.h"
#include "youtube/web.h"

namespace mirvane {

namespace {

PedidoWeb pedidoVideo(const QString& id) {
    PedidoWeb p;
    p.videoId = id;
    return p;
}

// The next answer only adds the likes: a failure there costs them, not the play.
QJsonObject respostaNext(QNetworkAccessManager& cliente, const QString& id) {
    try {
        return pedirWeb(cliente, QStringLiteral("next"), pedidoVideo(id));
    } catch (const Erro&) {
        // An empty object has no like button, so lerGosteiWeb finds no count in it and the caller
        // carries on.
        return {};
    }
}

} // namespace

std::optional<ErroYouTube::Motivo> ServicoWeb::carregarVideo(QNetworkAccessManager& cliente,
                                                             const QString& id, DadosVideo& destino) {
    destino.redefinir();
    exigirIdVideo(id);
    lerPlayerWeb(pedirWeb(cliente, QStringLiteral("player"), pedidoVideo(id)), id, destino);
    if (const auto gostei = lerGosteiWeb(respostaNext(cliente, id)))
        destino.gostei = formatarMilhares(QString::number(*gostei));
    return std::nullopt;
}

void ServicoWeb::carregarVideoLote(QNetworkAccessManager& cliente, const QString& id, DadosVideo& destino) {
    destino.redefinir();
    try {
        lerPlayerWeb(pedirWeb(cliente, QStringLiteral("player"), pedidoVideo(id)), id, destino);
    } catch (const ErroVideoBloqueado&) {
        // A video that will not play here is still the video the list names: its title is kept.
        if (destino.titulo.isEmpty())
            throw;
    }
}

QStringList ServicoWeb::consultarDetalhes(QNetworkAccessManager& cliente, const QString& id) {
    exigirIdVideo(id);
    const QJsonObject player = pedirWeb(cliente, QStringLiteral("player"), pedidoVideo(id));
    return lerDetalhesWeb(player, respostaNext(cliente, id), id);
}

QList<EntradaPesquisa> ServicoWeb::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                             int posicaoData, int posicaoOrdem, const QDateTime& agora,
                                             const TextosPesquisa& textos, QString* continuacao) {
    QList<EntradaPesquisa> entradas;
    for (ItemPesquisa& i : pesquisarWeb(cliente, palavras, posicaoData, posicaoOrdem, agora,
                                        maximoResultadosPesquisa, continuacao)) {
        localizarEntrada(i, textos);
        entradas.append(i.entrada);
    }
    return entradas;
}

std::unique_ptr<ListagemCanal> ServicoWeb::listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                       QuantidadeCanal quantidade) {
    return std::make_unique<ListagemCanalWeb>(cliente, canal, quantidade);
}

CanalResolvido ServicoWeb::resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) {
    if (pedido.tipo == PedidoCanal::Tipo::id)
        return ServicoYouTube::resolverCanal(cliente, pedido);
    PedidoWeb p;
    p.url = enderecoPedidoCanal(pedido);
    const QString endereco = enderecoWeb(QStringLiteral("navigation/resolve_url"));
    const RespostaHttp resposta = postarJsonUrl(cliente, endereco, corpoPedidoWeb(p));
    const auto naoHa = [&pedido] {
        return ErroCanal(560, QStringLiteral("No channel is called ") + pedido.valor, pedido.valor);
    };
    if (resposta.status == 404)
        throw naoHa();
    const QJsonObject lido = lerRespostaWeb(resposta, endereco);
    CanalResolvido r;
    try {
        r.id = lerResolverWeb(lido);
    } catch (const ErroPaginaMudou&) {
        throw;
    } catch (const Erro&) {
        throw naoHa(); // an address of something else than a channel
    }
    if (pedido.tipo == PedidoCanal::Tipo::handle)
        r.handle = pedido.valor;
    return r;
}

bool ehIdCanal(const QString& canal) {
    return canal.startsWith(QLatin1String("UC")) && canal.size() >= 12 && !canal.startsWith(u'@');
}

QString enderecoCanalWeb(const QString& canal) {
    // The address is only data for the site; it is never opened.
    const QString site = QStringLiteral("https://www.youtube.com/");
    if (canal.startsWith(u'@'))
        return site + canal;
    if (ehIdCanal(canal))
        return site + QStringLiteral("channel/") + canal;
    return site + QStringLiteral("user/") + canal;
}

void localizarEntrada(ItemPesquisa& item, const TextosPesquisa& textos) {
    EntradaPesquisa& e = item.entrada;
    // The entry carries what the page shows and what the library keeps of it.
    e.data = item.data;
    e.idCanal = item.idCanal;
    static const QString marca = QStringLiteral(" visualizações");
    if (e.visualizacoes.endsWith(marca))
        e.visualizacoes = textoVisualizacoes(e.visualizacoes.chopped(marca.size()), textos);
    if (item.aoVivo && e.tempo.isEmpty())
        e.tempo = textos.aoVivo;
    if (item.agendado && e.tempo.isEmpty())
        e.tempo = textos.agendado;
}

void ListagemCanalWeb::comecar() {
    if (ehIdCanal(canal())) {
        pedirUploads(canal());
        return;
    }
    // Set before the request goes out, since lerResposta has no other way to know that the answer
    // is an address lookup.
    resolvendo_ = true;
    PedidoWeb p;
    p.url = enderecoCanalWeb(canal());
    pedirPost(enderecoWeb(QStringLiteral("navigation/resolve_url")), corpoPedidoWeb(p));
}

void ListagemCanalWeb::pedirUploads(const QString& idCanal) {
    PedidoWeb p;
    p.browseId = browseIdUploadsWeb(idCanal);
    // Empty members are left out of the body, so without this check the request would name no list
    // at all.
    if (p.browseId.isEmpty())
        throw Erro(QStringLiteral("Not a channel id: ") + idCanal);
    pedirPost(enderecoWeb(QStringLiteral("browse")), corpoPedidoWeb(p));
}

void ListagemCanalWeb::lerResposta(const QJsonDocument& resposta) {
    if (!resposta.isObject())
        throw ErroPaginaMudou(resolvendo_ ? QStringLiteral("resolve_url") : QStringLiteral("browse"));
    if (resolvendo_) {
        // Cleared before the uploads are asked for; otherwise their answer would be read as
        // another lookup.
        resolvendo_ = false;
        pedirUploads(lerResolverWeb(resposta.object()));
        return;
    }
    acrescentar(lerPaginaCanalWeb(resposta.object(), QDateTime::currentDateTimeUtc()));
}

void ListagemCanalWeb::pedirContinuacao(const QString& token) {
    PedidoWeb p;
    // Only the token is sent, without a browse id; the answer comes back through lerResposta like
    // the first page.
    p.continuacao = token;
    pedirPost(enderecoWeb(QStringLiteral("browse")), corpoPedidoWeb(p));
}

} // namespace mirvane
