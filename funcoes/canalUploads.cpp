#include "canalUploads.h"

#include "canalV3.h"
#include "enderecos.h"
#include "erro.h"
#include "textoJson.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace mirvane {

// The arg call belongs to the last literal alone. Called on the joined text, it could take a
// percent code of the encoded channel for a place marker. The encoded channel is plain ASCII, so
// fromLatin1 loses nothing.
QString enderecoUploads(const QString& canal, int inicio) {
    return enderecos().api + QStringLiteral("/feeds/api/users/") +
           QString::fromLatin1(QUrl::toPercentEncoding(canal)) +
           QStringLiteral("/uploads?max-query=25&start-index=%1&alt=json&prettyprint=true").arg(inicio);
}

// Ends a line at CR, LF or the pair CR LF, which counts once: "a\r\nb" gives "a" and "b". Empty
// lines are kept, but a break at the very end adds no empty line after it.
QStringList linhasPagina(const QString& corpo) {
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = corpo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = corpo.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linhas.append(corpo.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < n && corpo.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(corpo.mid(inicio));
    return linhas;
}

bool paginaComVideos(const QString& corpo) {
    return corpo.contains(QLatin1String("\"media$title\""));
}

// Tells from the start index alone whether the quantity asked for is complete. With 25 videos a
// page, a request for 50 goes on after start 1 and stops after start 26; a request for everything
// never stops here and is left to the other ends in paginaChegou.
bool ultimaPaginaPedida(QuantidadeCanal quantidade, int inicio) {
    switch (quantidade) {
    case QuantidadeCanal::ultimos25:
        return true;
    case QuantidadeCanal::ultimos50:
        return inicio > videosPorPaginaCanal;
    case QuantidadeCanal::todos:
        break;
    }
    return false;
}

QList<VideoCanal> lerVideosCanal(const QStringList& linhas) {
    enum Campo { nenhum, id, publicado, titulo, conteudo, duracao };
    const auto campoDa = [](const QString& linha) {
        if (linha == QLatin1String("\"id\": {"))
            return id;
        if (linha == QLatin1String("\"published\": {"))
            return publicado;
        if (linha == QLatin1String("\"title\": {"))
            return titulo;
        if (linha == QLatin1String("\"content\": {"))
            return conteudo;
        if (linha == QLatin1String("\"yt$duration\": {"))
            return duracao;
        return nenhum;
    };

    QList<VideoCanal> videos;
    VideoCanal atual;
    int contagem = 0;
    bool nasEntradas = false; // between a page's "entry": [ and the next page's header
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas.at(i).trimmed();
        if (linha == QLatin1String("\"version\": \"1.0\",")) {
            nasEntradas = false;
            continue;
        }
        if (linha == QLatin1String("\"entry\": [")) {
            nasEntradas = true;
            continue;
        }
        const Campo campo = nasEntradas ? campoDa(linha) : nenhum;
        if (campo == nenhum)
            continue;
        if (i + 1 >= linhas.size())
            throw Erro(QStringLiteral("The feed ends after: ") + linha);
        const QString valor = valorLinhaJson(linhas.at(i + 1));
        switch (campo) {
        case id:
            atual.id = textoDireita(valor, 11);
            break;
        case publicado:
            atual.data = dataEnvioLocal(valor);
            break;
        case titulo:
            atual.titulo = valor;
            break;
        case conteudo:
            atual.descricao = valor;
            break;
        case duracao:
            atual.tempo = valor;
            break;
        case nenhum:
            break;
        }
        if (++contagem == 5) {
            contagem = 0;
            videos.append(atual);
            atual = VideoCanal();
        }
    }
    return videos;
}

std::unique_ptr<ListagemCanal> novaListagemCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                 QuantidadeCanal quantidade, const AcessoYouTube& acesso) {
    if (acesso.v3())
        return std::make_unique<ListagemCanalV3>(cliente, acesso.chave, canal, quantidade);
    return std::make_unique<ListagemCanalFeed>(cliente, canal, quantidade);
}

// The two limits differ: the transfer timeout starts anew whenever data moves, while the single
// shot bounds the whole request, so a server that trickles bytes is still cut off. The reply is
// the timer's context, so nothing fires once it has been deleted.
QNetworkReply* ListagemCanal::enviarPedido(QNetworkAccessManager& cliente, QNetworkRequest pedido) {
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    resposta_ = cliente.get(pedido);
    limitarTamanhoResposta(resposta_);
    QTimer::singleShot(tempoLimiteTransferencia(), resposta_.data(), &QNetworkReply::abort);
    return resposta_;
}

// The order matters: abort emits finished at once, so the listing is disconnected first, or its
// handler would run for a reply it has given up. deleteLater keeps this usable from a slot of the
// reply itself.
void ListagemCanal::largarResposta() {
    if (!resposta_)
        return;
    QNetworkReply* r = resposta_;
    resposta_.clear();
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

ListagemCanalFeed::ListagemCanalFeed(QNetworkAccessManager& cliente, QString canal,
                                     QuantidadeCanal quantidade)
    : cliente_(cliente), canal_(std::move(canal)), quantidade_(quantidade) {}

ListagemCanalFeed::~ListagemCanalFeed() {
    cancelar();
}

void ListagemCanalFeed::iniciar() {
    ativa_ = true;
    inicio_ = 1;
    linhas_.clear();
    pedirPagina();
}

void ListagemCanalFeed::cancelar() {
    ativa_ = false;
    linhas_.clear();
    largarResposta();
}

void ListagemCanalFeed::pedirPagina() {
    QNetworkReply* r = enviarPedido(cliente_, QNetworkRequest{QUrl(enderecoUploads(canal_, inicio_))});
    connect(r, &QNetworkReply::finished, this, &ListagemCanalFeed::paginaChegou);
}

void ListagemCanalFeed::paginaChegou() {
    QNetworkReply* r = resposta_;
    resposta_.clear();
    if (!r)
        return;
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400 || r->error() != QNetworkReply::NoError) {
        ativa_ = false;
        linhas_.clear();
    }
    if (status >= 400) {
        Q_EMIT falhou(QStringLiteral("HTTP %1 (%2)").arg(status).arg(r->url().toString()));
        return;
    }
    if (r->error() != QNetworkReply::NoError) {
        Q_EMIT falhou(r->errorString());
        return;
    }
    const QString corpo = QString::fromUtf8(r->readAll());
    // A page without videos is past the end: its lines are never read.
    const bool comVideos = paginaComVideos(corpo);
    if (comVideos)
        linhas_ += linhasPagina(corpo);
    const int inicio = inicio_;
    Q_EMIT paginaLida(inicio);
    if (!ativa_)
        return; // cancelled meanwhile
    if (comVideos && !ultimaPaginaPedida(quantidade_, inicio)) {
        inicio_ += videosPorPaginaCanal;
        pedirPagina();
        return;
    }
    QList<VideoCanal> videos;
    try {
        videos = lerVideosCanal(linhas_);
    } catch (const Erro& e) {
        linhas_.clear();
        ativa_ = false;
        Q_EMIT falhou(e.texto());
        return;
    }
    linhas_.clear();
    ativa_ = false;
    Q_EMIT concluida(videos);
}

} // namespace mirvane
