#include "youtube/invidiousServico.h"

#include "base/catalogo.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/invidious.h"
#include "youtube/pesquisa.h"
#include "youtube/registros.h"
#include "youtube/videoEndereco.h"
#include "youtube/webServico.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>

#include <limits>

namespace mirvane {

namespace {

QJsonDocument pedirInvidious(QNetworkAccessManager& cliente, const QString& endereco,
                             PedidoInvidious pedido) {
    return lerRespostaInvidious(obterRespostaUrl(cliente, endereco), endereco, pedido);
}

// One GET of the try button, without waiting: fim gets the status (0: no answer) and the body from the
// event loop, unless contexto goes first.
void pedirTeste(QNetworkAccessManager& cliente, QObject* contexto, const QString& endereco,
                std::function<void(int, QByteArray)> fim) {
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    QNetworkReply* resposta = cliente.get(pedido);
    limitarTamanhoResposta(resposta);
    QTimer::singleShot(tempoLimiteTransferencia(), resposta, &QNetworkReply::abort);
    QObject::connect(contexto, &QObject::destroyed, resposta, [resposta, contexto] {
        resposta->disconnect(contexto);
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(resposta, &QNetworkReply::finished, contexto, [resposta, fim = std::move(fim)] {
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fim(std::max(0, status), resposta->readAll());
    });
}

void responderTeste(QObject* contexto, std::function<void(ResultadoTeste)> fim, ResultadoTeste resultado) {
    QTimer::singleShot(0, contexto, [fim = std::move(fim), resultado] { fim(resultado); });
}

} // namespace

const QString& ServicoInvidious::instancia() const {
    if (instancia_.isEmpty())
        throw ErroSemInstancia();
    if (!enderecoInstanciaValido(instancia_))
        throw ErroSemInstancia(instancia_);
    return instancia_;
}

CanalResolvido ServicoInvidious::resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) {
    if (pedido.tipo == PedidoCanal::Tipo::id)
        return ServicoYouTube::resolverCanal(cliente, pedido);
    const QString endereco = enderecoResolverInvidious(instancia(), enderecoPedidoCanal(pedido));
    const RespostaHttp resposta = obterRespostaUrl(cliente, endereco);
    // The instance answers an address of no channel with 400.
    if (resposta.status == 400 || resposta.status == 404)
        throw ErroCanal(560, QStringLiteral("No channel is called ") + pedido.valor, pedido.valor);
    CanalResolvido r;
    r.id = lerResolverInvidious(lerRespostaInvidious(resposta, endereco, PedidoInvidious::resolver).object());
    if (pedido.tipo == PedidoCanal::Tipo::handle)
        r.handle = pedido.valor;
    return r;
}

QJsonObject ServicoInvidious::video(QNetworkAccessManager& cliente, const QString& id) const {
    exigirIdVideo(id);
    const QJsonDocument doc =
        pedirInvidious(cliente, enderecoVideoInvidious(instancia(), id), PedidoInvidious::video);
    if (!doc.isObject())
        throw ErroPaginaMudou(QStringLiteral("videos"));
    return doc.object();
}

std::optional<ErroYouTube::Motivo> ServicoInvidious::carregarVideo(QNetworkAccessManager& cliente,
                                                                   const QString& id, DadosVideo& destino) {
    destino.redefinir();
    const QJsonObject o = video(cliente, id);
    lerVideoInvidious(o, id, destino);
    return std::nullopt;
}

QStringList ServicoInvidious::consultarDetalhes(QNetworkAccessManager& cliente, const QString& id) {
    const QJsonObject o = video(cliente, id);
    return lerDetalhesInvidious(o, id);
}

QList<EntradaPesquisa> ServicoInvidious::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                                   int posicaoData, int posicaoOrdem, const QDateTime&,
                                                   const TextosPesquisa& textos, QString* continuacao) {
    // The order the instance lacks goes as the nearest it has.
    const int ordemPedida = ordemAproximadaInvidious(posicaoOrdem) ? 2 : posicaoOrdem;
    // The token of a page of ours: the instance's page it starts in, a comma, and how many items of that
    // page were shown already (empty: the first page).
    int primeira = 1;
    qsizetype pular = 0;
    if (continuacao && !continuacao->isEmpty()) {
        const QStringList partes = continuacao->split(u',');
        primeira = qMax(1, partes.value(0).toInt());
        pular = qMax(0, partes.value(1).toInt());
    }
    QList<EntradaPesquisa> entradas;
    QSet<QString> vistos;
    QString proxima;
    // Twenty a page: three pages give the 50, and a few more cover the channels and repeats skipped.
    for (int pagina = primeira; pagina < primeira + 5; ++pagina) {
        const QList<ItemPesquisa> itens = lerPesquisaInvidious(
            pedirInvidious(cliente,
                           enderecoPesquisaInvidious(instancia(), palavras, posicaoData, ordemPedida, pagina),
                           PedidoInvidious::pesquisa),
            std::numeric_limits<int>::max());
        if (itens.isEmpty()) {
            proxima.clear(); // the results end here
            break;
        }
        qsizetype lidos = 0;
        for (ItemPesquisa i : itens) {
            if (entradas.size() >= maximoResultadosPesquisa)
                break;
            ++lidos;
            if (lidos <= pular || vistos.contains(i.entrada.id))
                continue;
            vistos.insert(i.entrada.id);
            localizarEntrada(i, textos);
            entradas.append(i.entrada);
        }
        pular = 0;
        if (entradas.size() >= maximoResultadosPesquisa) {
            proxima = lidos < itens.size() ? QString::number(pagina) + u',' + QString::number(lidos)
                                           : QString::number(pagina + 1);
            break;
        }
        proxima = QString::number(pagina + 1);
    }
    if (continuacao)
        *continuacao = proxima;
    return entradas;
}

OrdemOferecida ServicoInvidious::ordem(int posicaoOrdem, const Catalogo& catalogo) const {
    OrdemOferecida o;
    o.posicao = posicaoOrdem;
    if (ordemAproximadaInvidious(posicaoOrdem)) {
        o.exata = false;
        o.posicao = 2;
        o.dica = catalogo.texto(posicaoOrdem == 0 ? 443 : 340);
    }
    return o;
}

std::unique_ptr<ListagemCanal> ServicoInvidious::listarCanal(QNetworkAccessManager& cliente,
                                                             const QString& canal,
                                                             QuantidadeCanal quantidade) {
    // Takes the member and not instancia(), so nothing is thrown here: an empty instance is found
    // by comecar, and the listing reports it through its failure signal.
    return std::make_unique<ListagemCanalInvidious>(cliente, instancia_, canal, quantidade);
}

void ServicoInvidious::testar(QNetworkAccessManager& cliente, QObject* contexto,
                              std::function<void(ResultadoTeste)> fim) {
    if (instancia_.isEmpty())
        return responderTeste(contexto, std::move(fim), ResultadoTeste{336, false});
    // Nothing but http and https is ever asked: not a file, nor data, nor script of the user's box.
    if (!enderecoInstanciaValido(instancia_))
        return responderTeste(contexto, std::move(fim), ResultadoTeste{441, false});
    // One search page: an instance that can reach YouTube answers it with a list. Otherwise its stats
    // tell an instance that cannot reach YouTube now from an address that is no instance at all.
    const QString instancia = instancia_;
    auto depois = [&cliente, contexto, instancia, fim = std::move(fim)](int status, const QByteArray& corpo) {
        if (status == 0)
            return fim(ResultadoTeste{337, false});
        if (status == 429)
            return fim(ResultadoTeste{444, false});
        if (status < 400 && QJsonDocument::fromJson(corpo).isArray())
            return fim(ResultadoTeste{335, true});
        pedirTeste(cliente, contexto, enderecoEstatisticasInvidious(instancia),
                   [fim](int statusStats, const QByteArray& stats) {
                       if (statusStats == 429)
                           return fim(ResultadoTeste{444, false});
                       const bool invidious = statusStats > 0 && statusStats < 400 &&
                                              ehEstatisticasInvidious(QJsonDocument::fromJson(stats));
                       fim(ResultadoTeste{invidious ? 440 : 338, false});
                   });
    };
    pedirTeste(cliente, contexto, enderecoPesquisaInvidious(instancia_, QStringLiteral("test"), 0, 2, 1),
               std::move(depois));
}

ListagemCanalInvidious::ListagemCanalInvidious(QNetworkAccessManager& cliente, QString instancia,
                                               QString canal, QuantidadeCanal quantidade)
    : ListagemCanalJson(cliente, std::move(canal), quantidade), instancia_(std::move(instancia)) {}

void ListagemCanalInvidious::comecar() {
    if (instancia_.isEmpty())
        throw ErroSemInstancia();
    if (!enderecoInstanciaValido(instancia_))
        throw ErroSemInstancia(instancia_);
    if (ehIdCanal(canal())) {
        idCanal_ = canal();
        pedirGet(enderecoCanalInvidious(instancia_, idCanal_, QString()));
        return;
    }
    resolvendo_ = true;
    pedirGet(enderecoResolverInvidious(instancia_, enderecoCanalWeb(canal())));
}

void ListagemCanalInvidious::lerResposta(const QJsonDocument& resposta) {
    if (resolvendo_) {
        // Cleared before the reading, so that the next answer, asked for below, is taken as a page
        // of videos.
        resolvendo_ = false;
        idCanal_ = lerResolverInvidious(resposta.object());
        // The id comes from the instance and is about to become part of an address, so it is
        // checked as the user's own text was.
        if (!idCanalValido(idCanal_))
            throw Erro(QStringLiteral("Not a channel id: ") + idCanal_);
        pedirGet(enderecoCanalInvidious(instancia_, idCanal_, QString()));
        return;
    }
    acrescentar(lerCanalInvidious(resposta));
}

void ListagemCanalInvidious::pedirContinuacao(const QString& token) {
    // Uses idCanal_ and not canal(), which may still be a handle; a continuation comes only after
    // a page of videos, so the id is known by then.
    pedirGet(enderecoCanalInvidious(instancia_, idCanal_, token));
}

} // namespace mirvane
