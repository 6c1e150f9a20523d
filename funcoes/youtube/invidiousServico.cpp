/*
 * Asks an Invidious instance for searches, single videos and channel lists: the requests take
 * their addresses from the pure functions of invidious.h, and most answers go back to them to be
 * read. Search and video calls wait for the answer and report failure by exception, whereas a
 * channel listing and the instance test return at once and report from the event loop. The
 * instance address is held by the service and copied into each listing. Without one, searches,
 * videos and listings end in ErroSemInstancia, and the test gives a failed result.
 */
#include "youtube/invidiousServico.h"

#include "catalogo.h"
#include "metadados.h"
#include "textoJson.h"
#include "videoEndereco.h"
#include "youtube/erros.h"
#include "youtube/invidious.h"
#include "youtube/webServico.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>

namespace mirvane {

namespace {

// An instance answers its errors as {"error": "..."} with a status of 400 or more: the text is the
// reader's to tell. A body that is no JSON at all, with such a status, is the instance failing.
QJsonDocument pedirInvidious(QNetworkAccessManager& cliente, const QString& endereco) {
    const RespostaHttp r = obterRespostaUrl(cliente, endereco);
    const QJsonDocument doc = QJsonDocument::fromJson(r.corpo);
    if (r.status >= 400 && !doc.isObject())
        throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(r.status).arg(r.frase, endereco));
    // Reached without JSON only when the status is below 400: an HTML page sent with 200 parses to
    // a null document and counts as a changed page, while the same body with 502 has already left
    // above as an HTTP error.
    if (doc.isNull())
        throw ErroPaginaMudou(endereco);
    return doc;
}

} // namespace

const QString& ServicoInvidious::instancia() const {
    // Checked before an address is built, since an empty instance would leave just a path such as
    // /api/v1/videos/ID, with no host to ask.
    if (instancia_.isEmpty())
        throw ErroSemInstancia();
    return instancia_;
}

QJsonObject ServicoInvidious::video(QNetworkAccessManager& cliente, const QString& endereco,
                                    QString& id) const {
    const auto v = reconhecerEnderecoVideo(endereco);
    if (!v)
        throw Erro(QStringLiteral("Not a video address: ") + endereco);
    // Given back to the caller as well, because the readers need it to tell whether the answer is
    // about the video asked for.
    id = v->id;
    const QJsonDocument doc = pedirInvidious(cliente, enderecoVideoInvidious(instancia(), id));
    if (!doc.isObject())
        throw ErroPaginaMudou(QStringLiteral("videos"));
    return doc.object();
}

std::optional<ErroYouTube::Motivo> ServicoInvidious::carregarVideo(QNetworkAccessManager& cliente,
                                                                   const QString& endereco,
                                                                   DadosVideo& destino) {
    // Comes before anything that can throw, so a failed load does not leave the previous video's
    // data in destino.
    destino.redefinir();
    QString id;
    const QJsonObject o = video(cliente, endereco, id);
    lerVideoInvidious(o, id, destino);
    // Refusals leave as exceptions from the lines above, so a normal return has no motive to give.
    return std::nullopt;
}

QStringList ServicoInvidious::consultarDetalhes(QNetworkAccessManager& cliente, const QString& endereco) {
    QString id;
    const QJsonObject o = video(cliente, endereco, id);
    return lerDetalhesInvidious(o, id);
}

QList<EntradaPesquisa> ServicoInvidious::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                                   int posicaoData, int posicaoOrdem, const QDateTime&,
                                                   const TextosPesquisa& textos) {
    // The order the instance lacks goes as the nearest it has.
    const int ordemPedida = ordemAproximadaInvidious(posicaoOrdem) ? 2 : posicaoOrdem;
    QList<EntradaPesquisa> entradas;
    QSet<QString> vistos;
    // Twenty a page: three pages give the 50, and a few more cover the channels and repeats skipped.
    for (int pagina = 1; pagina <= 5 && entradas.size() < maximoResultadosPesquisa; ++pagina) {
        // Each page is read with the full limit, not with what is still missing; the loop below
        // does the trimming. An exception on a later page also discards the entries gathered from
        // earlier ones.
        const QList<ItemPesquisa> itens = lerPesquisaInvidious(
            pedirInvidious(
                cliente, enderecoPesquisaInvidious(instancia(), palavras, posicaoData, ordemPedida, pagina)),
            maximoResultadosPesquisa);
        if (itens.isEmpty())
            break;
        for (ItemPesquisa i : itens) {
            // Covers both the limit and repeats: with 40 entries held and a limit of 50, a page of
            // 20 new videos adds ten and passes over the rest. The outer loop then stops on the
            // size.
            if (entradas.size() >= maximoResultadosPesquisa || vistos.contains(i.entrada.id))
                continue;
            vistos.insert(i.entrada.id);
            localizarEntrada(i, textos);
            entradas.append(i.entrada);
        }
    }
    return entradas;
}

// Tells the order list what pesquisar will really ask for. Rating, position 3, comes back as
// position 2 (relevance), marked inexact and with a hint; the 2 here and the one in pesquisar must
// stay the same, or the list would show another order than the one used.
OrdemOferecida ServicoInvidious::ordem(int posicaoOrdem, const Catalogo& catalogo) const {
    OrdemOferecida o;
    o.posicao = posicaoOrdem;
    if (ordemAproximadaInvidious(posicaoOrdem)) {
        o.exata = false;
        o.posicao = 2;
        o.dica = catalogo.texto(340);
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
    if (instancia_.isEmpty()) {
        // Put off to the event loop, so fim does not run before testar has returned, and dropped
        // if contexto is destroyed first.
        QTimer::singleShot(0, contexto, [fim = std::move(fim)] { fim(ResultadoTeste{336, false}); });
        return;
    }
    // One search page: an instance answers it with a list, anything else is not an instance.
    QNetworkRequest pedido{QUrl(enderecoPesquisaInvidious(instancia_, QStringLiteral("test"), 0, 2, 1))};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    QNetworkReply* resposta = cliente.get(pedido);
    limitarTamanhoResposta(resposta);
    // The transfer time-out starts again whenever bytes arrive; this timer limits the whole
    // exchange. It belongs to the reply and goes away with it.
    QTimer::singleShot(tempoLimiteTransferencia(), resposta, &QNetworkReply::abort);
    QObject::connect(contexto, &QObject::destroyed, resposta, [resposta, contexto] {
        // The order matters: abort emits finished at once, and without the disconnect fim would be
        // called for a contexto already being destroyed. The deleteLater connection has the reply
        // as its receiver, so it survives and still frees it.
        resposta->disconnect(contexto);
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(resposta, &QNetworkReply::finished, contexto, [resposta, fim = std::move(fim)] {
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP answer (host not found, time-out) the attribute is missing and reads as
        // 0.
        if (status <= 0) {
            fim(ResultadoTeste{337, false});
            return;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(resposta->readAll());
        if (status < 400 && doc.isArray())
            fim(ResultadoTeste{335, true});
        else
            fim(ResultadoTeste{338, false});
    });
}

ListagemCanalInvidious::ListagemCanalInvidious(QNetworkAccessManager& cliente, QString instancia,
                                               QString canal, QuantidadeCanal quantidade)
    : ListagemCanalJson(cliente, std::move(canal), quantidade), instancia_(std::move(instancia)) {}

// Makes the first request of the listing. A channel id goes straight to its videos; any other name
// costs one more request, whose answer lerResposta turns into the id. What is thrown here is
// caught by iniciar.
void ListagemCanalInvidious::comecar() {
    if (instancia_.isEmpty())
        throw ErroSemInstancia();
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
