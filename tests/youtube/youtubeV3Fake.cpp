// Today's services of the fake server: the Data API v3 lists (videos, search, channels,
// playlistItems) with their error answers, oEmbed, and the embedded player of today.
#include "jsonOrdenado.h"
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QUrl>

#include <algorithm>

namespace mirvane::teste {

namespace {

// Serves the Data API v3 lists, oEmbed and the embedded player from one catalogue of sample
// videos. A v3 request passes the key checks first, then the rest of its path picks the list, and
// helpers turn a sample's fields into the API's durations, dates, thumbnails and page tokens.
// Nothing is remembered between requests: a page token carries the offset of the next page, and a
// channel's uploads list is found again from the channel id alone. oEmbed and the player each look
// up a single video and need no key.
const QByteArray tipoJson = "application/json; charset=UTF-8";
const QByteArray tipoHtml = "text/html; charset=UTF-8";
// Used for the two oEmbed refusals, whose bodies are bare words and not JSON, so a client has to
// look at the status before it parses anything.
const QByteArray tipoTexto = "text/plain; charset=UTF-8";

// Reads the sample's date with its milliseconds, moves it to UTC and writes it in whole seconds,
// so 2024-03-01T10:00:00.500Z comes out as 2024-03-01T10:00:00Z. A date that does not parse gives
// an empty string.
QString data3339(const VideoAmostra& v) {
    return QDateTime::fromString(v.publicado, Qt::ISODateWithMs).toUTC().toString(Qt::ISODate);
}

// A 32-bit FNV-1a hash, taken over UTF-16 units instead of bytes and written in base 36. The same
// seed gives the same tag on every run, so answers can be compared as text; the unsigned product
// is meant to wrap around.
QString etag(const QString& semente) {
    quint32 h = 2166136261u;
    for (const QChar c : semente) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return QStringLiteral("mv") + QString::number(h, 36) + QStringLiteral("Etg");
}

// Whole seconds as the API writes them: PT#H#M#S, days apart (P1DT1H), P0D for a live broadcast.
QString duracaoIso(const VideoAmostra& v) {
    // This test has to come before the one for zero seconds: a live or scheduled sample with no
    // length must give P0D, while an ordinary video of zero seconds gives PT0S.
    if (v.aoVivo || v.agendado)
        return QStringLiteral("P0D");
    if (v.segundos == 0)
        return QStringLiteral("PT0S");
    // Takes the days off first and then writes only the units that are not zero. For 90061
    // seconds, one day leaves 3661, which gives P1DT1H1M1S; 3659 seconds give PT1H59S, with no
    // minutes.
    qint64 s = v.segundos;
    const qint64 dias = s / 86400;
    s %= 86400;
    QString r = QStringLiteral("P");
    if (dias > 0)
        r += QString::number(dias) + u'D';
    // The T belongs to the time part and is left out when nothing remains after the days, so
    // exactly 86400 seconds give P1D.
    if (s > 0) {
        r += u'T';
        if (s >= 3600)
            r += QString::number(s / 3600) + u'H';
        if (s % 3600 >= 60)
            r += QString::number(s % 3600 / 60) + u'M';
        if (s % 60 > 0)
            r += QString::number(s % 60) + u'S';
    }
    return r;
}

// Live wins over scheduled when a sample has both flags set.
QString transmissao(const VideoAmostra& v) {
    return v.aoVivo     ? QStringLiteral("live")
           : v.agendado ? QStringLiteral("upcoming")
                        : QStringLiteral("none");
}

// search.list writes its titles with HTML character references, as the real service does.
QString escapadoHtml(const QString& t) {
    // Works one character at a time into a new string, so the ampersand of a reference just
    // written is not escaped again: A & "B" becomes A &amp; &quot;B&quot;. Apostrophes are
    // replaced as well, which QString::toHtmlEscaped would not do.
    QString r;
    for (const QChar c : t) {
        switch (c.unicode()) {
        case u'&':
            r += QStringLiteral("&amp;");
            break;
        case u'<':
            r += QStringLiteral("&lt;");
            break;
        case u'>':
            r += QStringLiteral("&gt;");
            break;
        case u'"':
            r += QStringLiteral("&quot;");
            break;
        case u'\'':
            r += QStringLiteral("&#39;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

JsonOrdenado miniaturasV3(const VideoAmostra& v, const Enderecos& e) {
    const auto uma = [&](const char* nome, qint64 largura, qint64 altura) {
        return JsonOrdenado::objeto()
            .com(QStringLiteral("url"), e.miniaturas + QStringLiteral("/vi/") + v.id + u'/' +
                                            QLatin1String(nome) + QStringLiteral(".jpg"))
            .com(QStringLiteral("width"), JsonOrdenado::numero(largura))
            .com(QStringLiteral("height"), JsonOrdenado::numero(altura));
    };
    return JsonOrdenado::objeto()
        .com(QStringLiteral("default"), uma("default", 120, 90))
        .com(QStringLiteral("medium"), uma("mqdefault", 320, 180))
        .com(QStringLiteral("high"), uma("hqdefault", 480, 360));
}

// Swaps the first two characters of the channel id for UU, so UCabc gives UUabc. The first two are
// dropped without a look at what they are; playlistItems relies on this same function to find the
// channel again.
QString uploadsDe(const QString& canalId) {
    return QStringLiteral("UU") + canalId.mid(2);
}

// Both counts are JSON numbers here, unlike the counts in a video's statistics, which are strings.
JsonOrdenado infoPagina(qsizetype total, qsizetype porPagina) {
    return JsonOrdenado::objeto()
        .com(QStringLiteral("totalResults"), JsonOrdenado::numero(qint64(total)))
        .com(QStringLiteral("resultsPerPage"), JsonOrdenado::numero(qint64(porPagina)));
}

// Page tokens are opaque to the client; here they carry the offset.
QString tokenDe(qsizetype deslocamento) {
    // An offset of 50 gives CDI50QAA. The two fixed ends let deslocamentoDe recognise its own
    // tokens, so both functions must change together.
    return QStringLiteral("CDI") + QString::number(deslocamento) + QStringLiteral("QAA");
}

// Gives back the offset in a token, or -1 when an end is wrong or the middle is not a number;
// CDIQAA, with nothing between, is also -1. The two ends cannot overlap, so a token that has both
// is at least six characters long and the length passed to mid is not negative.
qsizetype deslocamentoDe(const QString& token) {
    if (!token.startsWith(QLatin1String("CDI")) || !token.endsWith(QLatin1String("QAA")))
        return -1;
    bool ok = false;
    const qsizetype n = token.mid(3, token.size() - 6).toLongLong(&ok);
    return ok ? n : -1;
}

// The default stands in only for a missing or unreadable value. A written 0 is kept, so the limits
// are up to the caller.
int inteiro(const QUrlQuery& q, const QString& chave, int padrao) {
    bool ok = false;
    const int n = q.queryItemValue(chave).toInt(&ok);
    return ok ? n : padrao;
}

// Full decoding comes before the split, so a list whose commas were sent as %2C is cut as well.
// Empty entries are dropped: "a,,b" gives two items and a missing parameter gives none.
QStringList listaParametro(const QUrlQuery& q, const QString& chave) {
    return q.queryItemValue(chave, QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts);
}

} // namespace

// The cost depends on the path alone, so a request that ends in an error counts the same as one
// that succeeds. A search costs 100 units, any other v3 path 1, and the services outside v3 cost
// nothing.
int ServidorYouTube::unidadesCota(const Requisicao& r) {
    if (!r.caminho.startsWith(QLatin1String("/youtube/v3/")))
        return 0;
    return r.caminho == QLatin1String("/youtube/v3/search") ? 100 : 1;
}

ServidorYouTube::Resposta ServidorYouTube::responderV3(const Requisicao& r) const {
    const QUrlQuery q = r.parametros();
    const Enderecos e = enderecos();

    // Error answers in the API's format.
    const auto erro = [](int status, const QString& mensagem, const QString& dominio, const QString& motivo,
                         const QString& estado, const QString& motivoDetalhe) {
        JsonOrdenado corpo = JsonOrdenado::objeto();
        corpo.com(QStringLiteral("code"), JsonOrdenado::numero(qint64(status)))
            .com(QStringLiteral("message"), mensagem)
            .com(QStringLiteral("errors"),
                 JsonOrdenado::lista().com(JsonOrdenado::objeto()
                                               .com(QStringLiteral("message"), mensagem)
                                               .com(QStringLiteral("domain"), dominio)
                                               .com(QStringLiteral("reason"), motivo)))
            .com(QStringLiteral("status"), estado);
        if (!motivoDetalhe.isEmpty())
            corpo.com(QStringLiteral("details"),
                      JsonOrdenado::lista().com(
                          JsonOrdenado::objeto()
                              .com(QStringLiteral("@type"),
                                   QStringLiteral("type.googleapis.com/google.rpc.ErrorInfo"))
                              .com(QStringLiteral("reason"), motivoDetalhe)
                              .com(QStringLiteral("domain"), QStringLiteral("googleapis.com"))
                              .com(QStringLiteral("metadata"),
                                   JsonOrdenado::objeto().com(QStringLiteral("service"),
                                                              QStringLiteral("youtube.googleapis.com")))));
        return Resposta{status, tipoJson,
                        JsonOrdenado::objeto().com(QStringLiteral("error"), std::move(corpo)).bonito()};
    };

    QString chave = QString::fromUtf8(r.cabecalhos.value("x-goog-api-key"));
    if (chave.isEmpty())
        chave = q.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
    if (chave.isEmpty())
        return erro(
            403,
            QStringLiteral("Method doesn't allow unregistered callers (callers without established "
                           "identity). Please use API Key or other form of API consumer identity to call "
                           "this API."),
            QStringLiteral("global"), QStringLiteral("forbidden"), QStringLiteral("PERMISSION_DENIED"),
            QStringLiteral("API_KEY_MISSING"));
    if (chave == chaveInvalida())
        return erro(400, QStringLiteral("API key not valid. Please pass a valid API key."),
                    QStringLiteral("usageLimits"), QStringLiteral("keyInvalid"),
                    QStringLiteral("INVALID_ARGUMENT"), QStringLiteral("API_KEY_INVALID"));
    if (chave == chaveSemCota())
        return erro(403,
                    QStringLiteral("The request cannot be completed because you have exceeded your "
                                   "<a href=\"/youtube/v3/getting-started#quota\">quota</a>."),
                    QStringLiteral("youtube.quota"), QStringLiteral("quotaExceeded"),
                    QStringLiteral("PERMISSION_DENIED"), QString());
    if (chave == chaveSemAcesso())
        return erro(
            403,
            QStringLiteral("YouTube Data API v3 has not been used in project 123456789012 before or it "
                           "is disabled. Enable it by visiting https://console.developers.google.com/apis/"
                           "api/youtube.googleapis.com/overview?project=123456789012 then retry."),
            QStringLiteral("usageLimits"), QStringLiteral("accessNotConfigured"),
            QStringLiteral("PERMISSION_DENIED"), QStringLiteral("SERVICE_DISABLED"));

    const QString recurso = r.caminho.mid(int(qstrlen("/youtube/v3/")));
    const auto resposta = [](const char* tipo, const QString& semente, JsonOrdenado itens, qsizetype total,
                             qsizetype porPagina, const QString& proximo, bool semItensQuandoVazio) {
        JsonOrdenado doc = JsonOrdenado::objeto();
        doc.com(QStringLiteral("kind"), QLatin1String(tipo)).com(QStringLiteral("etag"), etag(semente));
        if (!proximo.isEmpty())
            doc.com(QStringLiteral("nextPageToken"), proximo);
        doc.com(QStringLiteral("pageInfo"), infoPagina(total, porPagina));
        if (!(semItensQuandoVazio && total == 0))
            doc.com(QStringLiteral("items"), std::move(itens));
        return Resposta{200, tipoJson, doc.bonito()};
    };

    if (recurso == QLatin1String("videos")) {
        const QStringList partes = listaParametro(q, QStringLiteral("part"));
        if (partes.isEmpty())
            return erro(400, QStringLiteral("Required parameter: part"), QStringLiteral("global"),
                        QStringLiteral("required"), QStringLiteral("INVALID_ARGUMENT"), QString());
        JsonOrdenado itens = JsonOrdenado::lista();
        qsizetype total = 0;
        for (const QString& id : listaParametro(q, QStringLiteral("id"))) {
            const VideoAmostra* v = video(id);
            if (v == nullptr)
                continue;
            ++total;
            JsonOrdenado item = JsonOrdenado::objeto();
            item.com(QStringLiteral("kind"), QStringLiteral("youtube#video"))
                .com(QStringLiteral("etag"), etag(v->id))
                .com(QStringLiteral("id"), v->id);
            if (partes.contains(QLatin1String("snippet")))
                item.com(QStringLiteral("snippet"),
                         JsonOrdenado::objeto()
                             .com(QStringLiteral("publishedAt"), data3339(*v))
                             .com(QStringLiteral("channelId"), v->canalId)
                             .com(QStringLiteral("title"), v->titulo)
                             .com(QStringLiteral("description"), v->descricao)
                             .com(QStringLiteral("thumbnails"), miniaturasV3(*v, e))
                             .com(QStringLiteral("channelTitle"), v->autor)
                             .com(QStringLiteral("categoryId"), QStringLiteral("10"))
                             .com(QStringLiteral("liveBroadcastContent"), transmissao(*v))
                             .com(QStringLiteral("localized"),
                                  JsonOrdenado::objeto()
                                      .com(QStringLiteral("title"), v->titulo)
                                      .com(QStringLiteral("description"), v->descricao)));
            if (partes.contains(QLatin1String("contentDetails")))
                item.com(QStringLiteral("contentDetails"),
                         JsonOrdenado::objeto()
                             .com(QStringLiteral("duration"), duracaoIso(*v))
                             .com(QStringLiteral("dimension"), QStringLiteral("2d"))
                             .com(QStringLiteral("definition"), QStringLiteral("hd"))
                             .com(QStringLiteral("caption"), QStringLiteral("false"))
                             .com(QStringLiteral("licensedContent"), JsonOrdenado::logico(true))
                             .com(QStringLiteral("contentRating"), JsonOrdenado::objeto())
                             .com(QStringLiteral("projection"), QStringLiteral("rectangular")));
            if (partes.contains(QLatin1String("statistics"))) {
                // Dislikes are no longer published; an owner may hide the likes.
                JsonOrdenado estatisticas = JsonOrdenado::objeto();
                if (!v->visualizacoes.isEmpty())
                    estatisticas.com(QStringLiteral("viewCount"), v->visualizacoes);
                if (!v->gostei.isEmpty())
                    estatisticas.com(QStringLiteral("likeCount"), v->gostei);
                estatisticas.com(QStringLiteral("favoriteCount"), QStringLiteral("0"))
                    .com(QStringLiteral("commentCount"), QString::number(v->segundos % 97));
                item.com(QStringLiteral("statistics"), std::move(estatisticas));
            }
            itens.com(std::move(item));
        }
        return resposta("youtube#videoListResponse", r.parametrosBrutos, std::move(itens), total, total,
                        QString(), false);
    }

    if (recurso == QLatin1String("search")) {
        static const QHash<QString, QString> ordens{
            {QStringLiteral("date"), QStringLiteral("published")},
            {QStringLiteral("viewCount"), QStringLiteral("viewCount")},
            {QStringLiteral("rating"), QStringLiteral("rating")},
            {QStringLiteral("relevance"), QStringLiteral("relevance")}};
        const QDateTime desde = QDateTime::fromString(
            q.queryItemValue(QStringLiteral("publishedAfter"), QUrl::FullyDecoded), Qt::ISODate);
        const QList<VideoAmostra> achados = pesquisarCatalogo(
            q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
            ordens.value(q.queryItemValue(QStringLiteral("order")), QStringLiteral("relevance")), desde);
        const qsizetype porPagina = std::clamp(inteiro(q, QStringLiteral("maxResults"), 5), 0, 50);
        const qsizetype inicio =
            std::max<qsizetype>(0, deslocamentoDe(q.queryItemValue(QStringLiteral("pageToken"))));
        JsonOrdenado itens = JsonOrdenado::lista();
        for (qsizetype i = inicio; i < achados.size() && i < inicio + porPagina; ++i) {
            const VideoAmostra& v = achados[i];
            itens.com(JsonOrdenado::objeto()
                          .com(QStringLiteral("kind"), QStringLiteral("youtube#searchResult"))
                          .com(QStringLiteral("etag"), etag(v.id + QStringLiteral("busca")))
                          .com(QStringLiteral("id"),
                               JsonOrdenado::objeto()
                                   .com(QStringLiteral("kind"), QStringLiteral("youtube#video"))
                                   .com(QStringLiteral("videoId"), v.id))
                          .com(QStringLiteral("snippet"),
                               JsonOrdenado::objeto()
                                   .com(QStringLiteral("publishedAt"), data3339(v))
                                   .com(QStringLiteral("channelId"), v.canalId)
                                   .com(QStringLiteral("title"), escapadoHtml(v.titulo))
                                   .com(QStringLiteral("description"), escapadoHtml(v.descricao.left(160)))
                                   .com(QStringLiteral("thumbnails"), miniaturasV3(v, e))
                                   .com(QStringLiteral("channelTitle"), escapadoHtml(v.autor))
                                   .com(QStringLiteral("liveBroadcastContent"), transmissao(v))
                                   .com(QStringLiteral("publishTime"), data3339(v))));
        }
        const qsizetype fim = std::min(achados.size(), inicio + porPagina);
        JsonOrdenado doc = JsonOrdenado::objeto();
        doc.com(QStringLiteral("kind"), QStringLiteral("youtube#searchListResponse"))
            .com(QStringLiteral("etag"), etag(r.parametrosBrutos));
        if (fim < achados.size())
            doc.com(QStringLiteral("nextPageToken"), tokenDe(fim));
        doc.com(QStringLiteral("regionCode"), QStringLiteral("BR"))
            .com(QStringLiteral("pageInfo"), infoPagina(achados.size(), porPagina))
            .com(QStringLiteral("items"), std::move(itens));
        return Resposta{200, tipoJson, doc.bonito()};
    }

    if (recurso == QLatin1String("channels")) {
        QStringList achados;
        const QStringList canaisConhecidos = canais();
        if (q.hasQueryItem(QStringLiteral("id"))) {
            for (const QString& id : listaParametro(q, QStringLiteral("id")))
                if (canaisConhecidos.contains(id))
                    achados.append(id);
        } else {
            const bool porHandle = q.hasQueryItem(QStringLiteral("forHandle"));
            QString nome =
                q.queryItemValue(porHandle ? QStringLiteral("forHandle") : QStringLiteral("forUsername"),
                                 QUrl::FullyDecoded)
                    .toLower();
            if (porHandle && nome.startsWith(u'@'))
                nome = nome.mid(1);
            for (const QString& c : canaisConhecidos)
                if (usuarioDoCanal(c) == nome)
                    achados.append(c);
        }
        const QStringList partes = q.queryItemValue(QStringLiteral("part")).split(u',');
        JsonOrdenado itens = JsonOrdenado::lista();
        for (const QString& c : achados) {
            JsonOrdenado item = JsonOrdenado::objeto()
                                    .com(QStringLiteral("kind"), QStringLiteral("youtube#channel"))
                                    .com(QStringLiteral("etag"), etag(c))
                                    .com(QStringLiteral("id"), c);
            if (partes.contains(QStringLiteral("snippet"))) {
                const QList<VideoAmostra> videos = videosDoCanal(c);
                item.com(QStringLiteral("snippet"),
                         JsonOrdenado::objeto()
                             .com(QStringLiteral("title"),
                                  videos.isEmpty() ? QStringLiteral("Canal Vazio") : videos.first().autor)
                             .com(QStringLiteral("customUrl"), handleDoCanal(c)));
            }
            if (partes.contains(QStringLiteral("contentDetails")) ||
                !partes.contains(QStringLiteral("snippet")))
                item.com(QStringLiteral("contentDetails"),
                         JsonOrdenado::objeto().com(QStringLiteral("relatedPlaylists"),
                                                    JsonOrdenado::objeto()
                                                        .com(QStringLiteral("likes"), QString())
                                                        .com(QStringLiteral("uploads"), uploadsDe(c))));
            itens.com(std::move(item));
        }
        // Nothing found: the real service leaves "items" out.
        return resposta("youtube#channelListResponse", r.parametrosBrutos, std::move(itens), achados.size(),
                        std::max<qsizetype>(achados.size(), 5), QString(), true);
    }

    if (recurso == QLatin1String("playlistItems")) {
        const QString lista = q.queryItemValue(QStringLiteral("playlistId"), QUrl::FullyDecoded);
        QString canal;
        for (const QString& c : canais())
            if (uploadsDe(c) == lista)
                canal = c;
        if (canal.isEmpty())
            return erro(404,
                        QStringLiteral("The playlist identified with the request's <code>playlistId</code> "
                                       "parameter cannot be found."),
                        QStringLiteral("youtube.playlistItem"), QStringLiteral("playlistNotFound"),
                        QStringLiteral("NOT_FOUND"), QString());
        const QList<VideoAmostra> todos = videosDoCanal(canal);
        const qsizetype porPagina = std::clamp(inteiro(q, QStringLiteral("maxResults"), 5), 0, 50);
        const QString token = q.queryItemValue(QStringLiteral("pageToken"));
        const qsizetype inicio = token.isEmpty() ? 0 : deslocamentoDe(token);
        if (inicio < 0)
            return erro(400, QStringLiteral("The request specifies an invalid page token."),
                        QStringLiteral("youtube.parameter"), QStringLiteral("invalidPageToken"),
                        QStringLiteral("INVALID_ARGUMENT"), QString());
        JsonOrdenado itens = JsonOrdenado::lista();
        for (qsizetype i = inicio; i < todos.size() && i < inicio + porPagina; ++i) {
            const VideoAmostra& v = todos[i];
            itens.com(JsonOrdenado::objeto()
                          .com(QStringLiteral("kind"), QStringLiteral("youtube#playlistItem"))
                          .com(QStringLiteral("etag"), etag(v.id + lista))
                          .com(QStringLiteral("id"), QStringLiteral("VVV") + v.id + QStringLiteral("Lm5"))
                          .com(QStringLiteral("snippet"),
                               JsonOrdenado::objeto()
                                   .com(QStringLiteral("publishedAt"), data3339(v))
                                   .com(QStringLiteral("channelId"), v.canalId)
                                   .com(QStringLiteral("title"), v.titulo)
                                   .com(QStringLiteral("description"), v.descricao)
                                   .com(QStringLiteral("thumbnails"), miniaturasV3(v, e))
                                   .com(QStringLiteral("channelTitle"), v.autor)
                                   .com(QStringLiteral("playlistId"), lista)
                                   .com(QStringLiteral("position"), JsonOrdenado::numero(qint64(i)))
                                   .com(QStringLiteral("resourceId"),
                                        JsonOrdenado::objeto()
                                            .com(QStringLiteral("kind"), QStringLiteral("youtube#video"))
                                            .com(QStringLiteral("videoId"), v.id))
                                   .com(QStringLiteral("videoOwnerChannelTitle"), v.autor)
                                   .com(QStringLiteral("videoOwnerChannelId"), v.canalId))
                          .com(QStringLiteral("contentDetails"),
                               JsonOrdenado::objeto()
                                   .com(QStringLiteral("videoId"), v.id)
                                   .com(QStringLiteral("videoPublishedAt"), data3339(v))));
        }
        const qsizetype fim = std::min(todos.size(), inicio + porPagina);
        return resposta("youtube#playlistItemListResponse", r.parametrosBrutos, std::move(itens),
                        todos.size(), porPagina, fim < todos.size() ? tokenDe(fim) : QString(), false);
    }

    return erro(404, QStringLiteral("Not Found"), QStringLiteral("global"), QStringLiteral("notFound"),
                QStringLiteral("NOT_FOUND"), QString());
}

// Takes the watch address from the "url" parameter and finds the video by the "v" inside it. An
// unknown video is 404 and one that may not be embedded is 401, so a client can tell a missing
// video from one that merely refuses embedding.
ServidorYouTube::Resposta ServidorYouTube::responderOembed(const Requisicao& r) const {
    const QUrlQuery q = r.parametros();
    // The address has a query of its own, so there are two layers: the outer value is fully
    // decoded here, and only then can its "v" be read as a parameter.
    const QUrl assistir(q.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    const VideoAmostra* v = video(QUrlQuery(assistir).queryItemValue(QStringLiteral("v")));
    if (v == nullptr)
        return Resposta{404, tipoTexto, "Not Found"};
    if (v->embedBloqueado)
        return Resposta{401, tipoTexto, "Unauthorized"};
    const Enderecos e = enderecos();
    // The title goes into the JSON as it is, but is escaped inside "html", where it sits in a
    // quoted attribute and a quotation mark would end it early.
    const JsonOrdenado doc =
        JsonOrdenado::objeto()
            .com(QStringLiteral("title"), v->titulo)
            .com(QStringLiteral("author_name"), v->autor)
            .com(QStringLiteral("author_url"), e.site + QStringLiteral("/@") + usuarioDoCanal(v->canalId))
            .com(QStringLiteral("type"), QStringLiteral("video"))
            .com(QStringLiteral("height"), JsonOrdenado::numero(qint64(113)))
            .com(QStringLiteral("width"), JsonOrdenado::numero(qint64(200)))
            .com(QStringLiteral("version"), QStringLiteral("1.0"))
            .com(QStringLiteral("provider_name"), QStringLiteral("YouTube"))
            .com(QStringLiteral("provider_url"), e.site + u'/')
            .com(QStringLiteral("thumbnail_height"), JsonOrdenado::numero(qint64(360)))
            .com(QStringLiteral("thumbnail_width"), JsonOrdenado::numero(qint64(480)))
            .com(QStringLiteral("thumbnail_url"),
                 e.miniaturas + QStringLiteral("/vi/") + v->id + QStringLiteral("/hqdefault.jpg"))
            .com(QStringLiteral("html"),
                 QStringLiteral("<iframe width=\"200\" height=\"113\" src=\"") + e.embed +
                     QStringLiteral("/embed/") + v->id +
                     QStringLiteral("?feature=oembed\" frameborder=\"0\" allowfullscreen "
                                    "title=\"") +
                     v->titulo.toHtmlEscaped() + QStringLiteral("\"></iframe>"));
    return Resposta{200, tipoJson, doc.compacto()};
}

// Answers 200 for an unknown video too, with a page that says so in its text, so the status alone
// does not show whether the video exists.
ServidorYouTube::Resposta ServidorYouTube::responderEmbed(const Requisicao& r) const {
    // Exactly 11 characters are taken after the prefix, the length of a video id; anything that
    // follows in the path is ignored.
    const VideoAmostra* v = video(r.caminho.mid(int(qstrlen("/youtube.com/embed/")), 11));
    // Kept unescaped until the page is put together, while the body text below is already HTML and
    // must be added as it stands. Escaping either twice would show the references themselves to
    // the reader.
    const QString titulo = v == nullptr ? QStringLiteral("YouTube") : v->titulo;
    const QString texto = v == nullptr ? QStringLiteral("<p>Este vídeo não está disponível.</p>")
                                       : QStringLiteral("<h1>") + v->titulo.toHtmlEscaped() +
                                             QStringLiteral("</h1><p>") + v->autor.toHtmlEscaped() +
                                             QStringLiteral(" · ") + v->id + QStringLiteral("</p>");
    const QString pagina =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
        titulo.toHtmlEscaped() +
        QStringLiteral(
            "</title><style>html,body{margin:0;height:100%;overflow:hidden;background:#000;color:#ddd;"
            "font-family:Tahoma,sans-serif}body{display:flex;flex-direction:column;align-items:center;"
            "justify-content:center;text-align:center}h1{font-weight:normal;margin:0 0 8px}"
            "p{color:#888;margin:4px}</style></head><body>") +
        texto + QStringLiteral("</body></html>\n");
    // The bytes have to be UTF-8 because both the content type and the page's own meta tag say so,
    // and the texts hold accented letters.
    return Resposta{200, tipoHtml, pagina.toUtf8()};
}

} // namespace mirvane::teste
