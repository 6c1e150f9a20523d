#include "youtube/canalUploads.h"

#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace mirvane {

QString enderecoUploads(const QString& canal, int inicio) {
    return enderecos().api + QStringLiteral("/feeds/api/users/") +
           QString::fromLatin1(QUrl::toPercentEncoding(canal)) +
           QStringLiteral("/uploads?max-query=25&start-index=%1&alt=json&prettyprint=true").arg(inicio);
}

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

bool ultimaPaginaPedida(QuantidadeCanal quantidade, int inicio) {
    switch (quantidade) {
    case QuantidadeCanal::ultimos25:
    case QuantidadeCanal::primeiraPagina:
        return true;
    case QuantidadeCanal::ultimos50:
        return inicio > videosPorPaginaCanal;
    case QuantidadeCanal::todos:
        break;
    }
    return false;
}

PaginaCanal lerPaginaCanal(const QStringList& linhas) {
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
    const auto recuo = [](const QString& linha) {
        qsizetype n = 0;
        while (n < linha.size() && linha.at(n) == u' ')
            ++n;
        return n;
    };

    PaginaCanal pagina;
    VideoCanal atual;
    bool lidos[duracao + 1] = {};
    // The entries of a page are the objects one level inside its "entry": [ (one space a level): a
    // field is taken only between its entry's { and }, so one an entry lacks stays empty.
    qsizetype nivelEntradas = -1;
    bool naEntrada = false;
    const auto fecharEntrada = [&] {
        if (atual.tempo.isEmpty())
            atual.tempo = QStringLiteral("0");
        pagina.videos.append(atual);
        atual = VideoCanal();
        std::fill(std::begin(lidos), std::end(lidos), false);
        naEntrada = false;
    };
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& bruta = linhas.at(i);
        const QString linha = bruta.trimmed();
        if (linha == QLatin1String("\"version\": \"1.0\",")) {
            // The next page's header: an entry still open there was cut short.
            nivelEntradas = -1;
            naEntrada = false;
            atual = VideoCanal();
            std::fill(std::begin(lidos), std::end(lidos), false);
            continue;
        }
        if (nivelEntradas < 0) {
            if (linha == QLatin1String("\"entry\": [")) {
                nivelEntradas = recuo(bruta);
            } else if (linha == QLatin1String("\"openSearch$totalResults\": {") && pagina.total < 0 &&
                       i + 1 < linhas.size()) {
                // A total that cannot be read only leaves the other ends of the listing.
                try {
                    bool numero = false;
                    const qint64 total = valorLinhaJson(linhas.at(i + 1)).toLongLong(&numero);
                    if (numero && total >= 0)
                        pagina.total = total;
                } catch (const Erro&) {
                }
            }
            continue;
        }
        const qsizetype nivel = recuo(bruta);
        if (nivel <= nivelEntradas) {
            // The list of entries has closed.
            nivelEntradas = -1;
            naEntrada = false;
            continue;
        }
        if (nivel == nivelEntradas + 1) {
            if (linha == u'{') {
                atual = VideoCanal();
                std::fill(std::begin(lidos), std::end(lidos), false);
                naEntrada = true;
            } else if (naEntrada && (linha == u'}' || linha == QLatin1String("},"))) {
                fecharEntrada();
            }
            continue;
        }
        if (!naEntrada)
            continue;
        const Campo campo = campoDa(linha);
        if (campo == nenhum || lidos[campo])
            continue;
        if (i + 1 >= linhas.size())
            throw Erro(QStringLiteral("The feed ends after: ") + linha);
        const QString valor = valorLinhaJson(linhas.at(i + 1));
        lidos[campo] = true;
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
    }
    return pagina;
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
    videos_.clear();
    mensagemFalha_ = 117;
    if (!idCanalValido(canal_)) {
        // Refused before any request, and said from the event loop as every other end of a listing.
        QTimer::singleShot(0, this, [this] {
            if (!ativa_)
                return;
            ativa_ = false;
            mensagemFalha_ = mensagemIdCanalInvalido;
            Q_EMIT falhou(QStringLiteral("Not a channel id: ") + canal_);
        });
        return;
    }
    pedirPagina();
}

void ListagemCanalFeed::cancelar() {
    ativa_ = false;
    videos_ = {};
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
        videos_ = {};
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
    PaginaCanal pagina;
    if (comVideos) {
        try {
            pagina = lerPaginaCanal(linhasPagina(corpo));
        } catch (const Erro& e) {
            ativa_ = false;
            videos_ = {};
            Q_EMIT falhou(e.texto());
            return;
        }
        videos_ += pagina.videos.mid(0, limiteVideos(limiteUploadsCanal) - videos_.size());
    }
    const int inicio = inicio_;
    Q_EMIT paginaLida(inicio);
    if (!ativa_)
        return; // cancelled meanwhile
    // The feed ends at its own total, at a page shorter than asked, and the old service never
    // listed more than 1,000 uploads: a server that answers a full page for every start index
    // cannot keep the listing going.
    const int proximo = inicio + videosPorPaginaCanal;
    const bool fim = !comVideos || ultimaPaginaPedida(quantidade_, inicio) ||
                     pagina.videos.size() < videosPorPaginaCanal ||
                     (pagina.total >= 0 && proximo > pagina.total) || proximo > limiteUploadsCanal ||
                     videos_.size() >= limiteVideos(limiteUploadsCanal);
    if (!fim) {
        inicio_ = proximo;
        pedirPagina();
        return;
    }
    ativa_ = false;
    const QList<VideoCanal> videos = std::move(videos_);
    videos_ = {};
    Q_EMIT concluida(videos);
}

} // namespace mirvane
