/*
 * Turns video samples into the JSON documents of the old YouTube data API, in which text sits
 * under a "$t" key. Small helpers build the repeated pieces, and entradaPadrao and entradaVersao2
 * join them into one bare entry in the two layouts of the API. documentoFeed wraps a page of
 * standard entries with its paging numbers, while documentoEntrada wraps a single entry of either
 * layout. The functions keep no state between calls: the sample, the page data and the base
 * addresses all arrive as arguments. Keys are added in a set order, because some readers go by
 * position.
 */
#include "feedsYouTube.h"

#include <utility>

namespace mirvane::teste {

namespace {

// These two strings are built during static initialisation, so a static initialiser in another
// source file must not build documents: it could run before they exist.
const QString esquemaKind = QStringLiteral("http://schemas.google.com/g/2005#kind");
// Used for ids, author addresses and comment links, which therefore name the public service even
// in a test. Addresses meant to be followed come from Enderecos instead.
const QString apiReal = QStringLiteral("http://gdata.youtube.com/feeds/api");

// An empty text still produces the key, so a video without description has "$t" with an empty
// string rather than no field.
JsonOrdenado t(const QString& valor) {
    return JsonOrdenado::objeto().com(QStringLiteral("$t"), valor);
}

// The type is "plain" inside the media group and "text" for the title and content of the entry
// itself; callers must pass the right one for the place.
JsonOrdenado tTipo(const QString& valor, const QString& tipo) {
    return JsonOrdenado::objeto().com(QStringLiteral("$t"), valor).com(QStringLiteral("type"), tipo);
}

JsonOrdenado link(const QString& rel, const QString& tipo, const QString& href) {
    return JsonOrdenado::objeto()
        .com(QStringLiteral("rel"), rel)
        .com(QStringLiteral("type"), tipo)
        .com(QStringLiteral("href"), href);
}

// The first category marks the entry as a video, and its scheme is what tells it from the second,
// the subject. The subject is Music for every sample, so the catalogue cannot be told apart by
// category.
JsonOrdenado categorias() {
    return JsonOrdenado::lista()
        .com(JsonOrdenado::objeto()
                 .com(QStringLiteral("scheme"), esquemaKind)
                 .com(QStringLiteral("term"), QStringLiteral("http://gdata.youtube.com/schemas/2007#video")))
        .com(JsonOrdenado::objeto()
                 .com(QStringLiteral("scheme"),
                      QStringLiteral("http://gdata.youtube.com/schemas/2007/categories.cat"))
                 .com(QStringLiteral("term"), QStringLiteral("Music"))
                 .com(QStringLiteral("label"), QStringLiteral("Music")));
}

// Already contains the "?", so callers that add parameters must begin them with "&", as both entry
// layouts do.
QString assistir(const VideoAmostra& v, const Enderecos& e) {
    return e.site + QStringLiteral("/watch?v=") + v.id;
}

// A list even though it holds one author, since readers index into it. The address uses the
// channel id, not the short user name.
JsonOrdenado autor(const VideoAmostra& v) {
    return JsonOrdenado::lista().com(
        JsonOrdenado::objeto()
            .com(QStringLiteral("name"), t(v.autor))
            .com(QStringLiteral("uri"), t(apiReal + QStringLiteral("/users/") + v.canalId)));
}

// The sample has no comment count, so one is derived from the length to stay the same between
// runs: 215 seconds give 215 % 97 = 21.
JsonOrdenado comentarios(const VideoAmostra& v) {
    return JsonOrdenado::objeto().com(
        QStringLiteral("gd$feedLink"),
        JsonOrdenado::objeto()
            .com(QStringLiteral("rel"), QStringLiteral("http://gdata.youtube.com/schemas/2007#comments"))
            .com(QStringLiteral("href"),
                 apiReal + QStringLiteral("/videos/") + v.id + QStringLiteral("/comments"))
            .com(QStringLiteral("countHint"), JsonOrdenado::numero(qint64(v.segundos % 97))));
}

// The same subject as in categorias(), but in the shape of the media group: the value sits under
// "$t" where the other uses "term".
JsonOrdenado categoriaMedia() {
    return JsonOrdenado::lista().com(
        JsonOrdenado::objeto()
            .com(QStringLiteral("$t"), QStringLiteral("Music"))
            .com(QStringLiteral("label"), QStringLiteral("Music"))
            .com(QStringLiteral("scheme"),
                 QStringLiteral("http://gdata.youtube.com/schemas/2007/categories.cat")));
}

// The duration is a JSON number here, while yt$duration in the same group gives the seconds as
// text. Both come from v.segundos, so they agree.
JsonOrdenado conteudoMedia(const VideoAmostra& v, const Enderecos& e) {
    return JsonOrdenado::lista().com(
        JsonOrdenado::objeto()
            .com(QStringLiteral("url"), e.site + QStringLiteral("/v/") + v.id +
                                            QStringLiteral("?version=3&f=videos&app=youtube_gdata"))
            .com(QStringLiteral("type"), QStringLiteral("application/x-shockwave-flash"))
            .com(QStringLiteral("medium"), QStringLiteral("video"))
            .com(QStringLiteral("isDefault"), QStringLiteral("true"))
            .com(QStringLiteral("expression"), QStringLiteral("full"))
            .com(QStringLiteral("duration"), JsonOrdenado::numero(v.segundos))
            .com(QStringLiteral("yt$format"), JsonOrdenado::numero(qint64(5))));
}

// The first thumbnail is the one pages show, so it is the medium one the server always has.
JsonOrdenado miniaturas(const VideoAmostra& v, const Enderecos& e, bool comNome) {
    struct Tamanho {
        const char* nome;
        int largura;
        int altura;
    };
    // The order of this table is the order of the output. The name is also the file name in the
    // address, so "1" stands for 1.jpg, a still from the video and not another size of the cover.
    static const Tamanho tamanhos[] = {
        {"mqdefault", 320, 180}, {"default", 120, 90}, {"hqdefault", 480, 360}, {"1", 120, 90}};
    JsonOrdenado lista = JsonOrdenado::lista();
    for (const Tamanho& tam : tamanhos) {
        const QString nome = QLatin1String(tam.nome);
        JsonOrdenado m = JsonOrdenado::objeto();
        // The result of com() is dropped here and in the calls below, which works because it
        // changes m itself; the chained form elsewhere relies on the same object being handed on.
        m.com(QStringLiteral("url"),
              e.miniaturas + QStringLiteral("/vi/") + v.id + u'/' + nome + QStringLiteral(".jpg"));
        m.com(QStringLiteral("height"), JsonOrdenado::numero(qint64(tam.altura)));
        m.com(QStringLiteral("width"), JsonOrdenado::numero(qint64(tam.largura)));
        // Only the still has a time, a quarter of the way in: 215 seconds give 215 / 4 = 53,
        // written 00:00:53. The padding keeps two digits, so a video of zero seconds has 00:00:00.
        if (nome == QLatin1String("1"))
            m.com(QStringLiteral("time"),
                  QStringLiteral("00:00:%1").arg(v.segundos / 4 % 60, 2, 10, QLatin1Char('0')));
        // Names belong to the version 2 layout alone. There the still is called "start", although
        // its address keeps the "1".
        if (comNome)
            m.com(QStringLiteral("yt$name"), nome == QLatin1String("1") ? QStringLiteral("start") : nome);
        // m is moved into the list and must not be used after this; the next turn of the loop
        // makes a new one.
        lista.com(std::move(m));
    }
    return lista;
}

// Looks for text, not for a number above zero: "0" counts as a rating and only two empty texts
// mean that ratings are off. Both entry layouts ask this before they write rating keys.
bool temAvaliacao(const VideoAmostra& v) {
    return !v.gostei.isEmpty() || !v.naoGostei.isEmpty();
}

// Converts likes and dislikes into the older average on a scale of 1 to 5. An empty text converts
// to 0, so a video with only one of the two counts still works.
JsonOrdenado gdRating(const VideoAmostra& v) {
    const qint64 sim = v.gostei.toLongLong();
    const qint64 nao = v.naoGostei.toLongLong();
    const qint64 total = sim + nao;
    // The share of likes is stretched from 0..1 to 1..5: all likes give 5, all dislikes 1, and
    // 1000 against 999 about 3.001. The test for zero avoids a division by zero.
    const double media = total == 0 ? 0.0 : 1.0 + 4.0 * double(sim) / double(total);
    // Rounds to three decimals by way of an integer: 4321 likes and 123 dislikes give 4.88928...,
    // then 4889, then 4.889.
    return JsonOrdenado::objeto()
        .com(QStringLiteral("average"), JsonOrdenado::numero(qRound(media * 1000.0) / 1000.0))
        .com(QStringLiteral("max"), JsonOrdenado::numero(qint64(5)))
        .com(QStringLiteral("min"), JsonOrdenado::numero(qint64(1)))
        .com(QStringLiteral("numRaters"), JsonOrdenado::numero(total))
        .com(QStringLiteral("rel"), QStringLiteral("http://schemas.google.com/g/2005#overall"));
}

// favoriteCount comes first: readers take viewCount from the second line of the object.
JsonOrdenado estatisticas(const VideoAmostra& v) {
    // The count passes through as text, so billions need no conversion. Callers check that it is
    // not empty first, because an empty viewCount would be written as it is.
    return JsonOrdenado::objeto()
        .com(QStringLiteral("favoriteCount"), QStringLiteral("0"))
        .com(QStringLiteral("viewCount"), v.visualizacoes);
}

// Used once a rating is known to exist, where a side without text means none rather than unknown.
QString zeroSeVazio(const QString& s) {
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// Both kinds of document share this envelope and differ only in the key, "feed" or "entry". The
// body comes by value and is moved in, so callers give theirs up.
JsonOrdenado documentoEntradaOuFeed(const QString& chave, JsonOrdenado corpo) {
    JsonOrdenado doc = JsonOrdenado::objeto();
    doc.com(QStringLiteral("version"), QStringLiteral("1.0"))
        .com(QStringLiteral("encoding"), QStringLiteral("UTF-8"))
        .com(chave, std::move(corpo));
    return doc;
}

} // namespace

// The default layout, used for every entry of a feed and usable alone through documentoEntrada.
// The media group is built first because it is moved whole into the entry. Here media$player is a
// list with one object; the version 2 layout has the object directly, so a reader of one cannot
// take the other unchanged.
JsonOrdenado entradaPadrao(const VideoAmostra& v, const Enderecos& e) {
    JsonOrdenado grupo = JsonOrdenado::objeto();
    grupo.com(QStringLiteral("media$category"), categoriaMedia())
        .com(QStringLiteral("media$content"), conteudoMedia(v, e))
        .com(QStringLiteral("media$description"), tTipo(v.descricao, QStringLiteral("plain")))
        .com(QStringLiteral("media$keywords"), JsonOrdenado::objeto())
        .com(QStringLiteral("media$player"),
             JsonOrdenado::lista().com(JsonOrdenado::objeto().com(
                 QStringLiteral("url"), assistir(v, e) + QStringLiteral("&feature=youtube_gdata_player"))))
        .com(QStringLiteral("media$thumbnail"), miniaturas(v, e, false))
        .com(QStringLiteral("media$title"), tTipo(v.titulo, QStringLiteral("plain")))
        .com(QStringLiteral("yt$duration"),
             JsonOrdenado::objeto().com(QStringLiteral("seconds"), QString::number(v.segundos)));

    JsonOrdenado entrada = JsonOrdenado::objeto();
    entrada.com(QStringLiteral("id"), t(apiReal + QStringLiteral("/videos/") + v.id))
        .com(QStringLiteral("published"), t(v.publicado))
        .com(QStringLiteral("updated"), t(v.publicado))
        .com(QStringLiteral("category"), categorias())
        .com(QStringLiteral("title"), tTipo(v.titulo, QStringLiteral("text")))
        .com(QStringLiteral("content"), tTipo(v.descricao, QStringLiteral("text")))
        .com(QStringLiteral("link"),
             JsonOrdenado::lista()
                 .com(link(QStringLiteral("alternate"), QStringLiteral("text/html"),
                           assistir(v, e) + QStringLiteral("&feature=youtube_gdata")))
                 .com(link(QStringLiteral("self"), QStringLiteral("application/atom+xml"),
                           e.api + QStringLiteral("/feeds/api/videos/") + v.id)))
        .com(QStringLiteral("author"), autor(v))
        .com(QStringLiteral("gd$comments"), comentarios(v))
        .com(QStringLiteral("media$group"), std::move(grupo));
    // Without ratings the key is left out altogether, not written with zeros, so readers must cope
    // with its absence. The same goes for the statistics below.
    if (temAvaliacao(v))
        entrada.com(QStringLiteral("gd$rating"), gdRating(v));
    if (!v.visualizacoes.isEmpty())
        entrada.com(QStringLiteral("yt$statistics"), estatisticas(v));
    return entrada;
}

// The version 2 layout. Beyond the standard one it has the uploader's credit, the plain video id,
// the channel id, named thumbnails and separate like and dislike counts. Its content holds the
// address of the player instead of the description, so the description is found only in the media
// group.
JsonOrdenado entradaVersao2(const VideoAmostra& v, const Enderecos& e) {
    JsonOrdenado grupo = JsonOrdenado::objeto();
    grupo.com(QStringLiteral("media$category"), categoriaMedia())
        .com(QStringLiteral("media$content"), conteudoMedia(v, e))
        .com(QStringLiteral("media$credit"),
             JsonOrdenado::lista().com(JsonOrdenado::objeto()
                                           .com(QStringLiteral("$t"), v.canalId.toLower())
                                           .com(QStringLiteral("role"), QStringLiteral("uploader"))
                                           .com(QStringLiteral("scheme"), QStringLiteral("urn:youtube"))
                                           .com(QStringLiteral("yt$display"), v.autor)))
        .com(QStringLiteral("media$description"), tTipo(v.descricao, QStringLiteral("plain")))
        .com(QStringLiteral("media$keywords"), JsonOrdenado::objeto())
        .com(QStringLiteral("media$player"),
             JsonOrdenado::objeto().com(QStringLiteral("url"),
                                        assistir(v, e) + QStringLiteral("&feature=youtube_gdata_player")))
        .com(QStringLiteral("media$thumbnail"), miniaturas(v, e, true))
        .com(QStringLiteral("media$title"), tTipo(v.titulo, QStringLiteral("plain")))
        .com(QStringLiteral("yt$duration"),
             JsonOrdenado::objeto().com(QStringLiteral("seconds"), QString::number(v.segundos)))
        .com(QStringLiteral("yt$uploaded"), t(v.publicado))
        .com(QStringLiteral("yt$uploaderId"), t(v.canalId))
        .com(QStringLiteral("yt$videoid"), t(v.id));

    JsonOrdenado entrada = JsonOrdenado::objeto();
    // The etag is the same constant for all videos, so it cannot tell entries apart or show that
    // one has changed. The id is a tag text here, not an address, and the video id follows its
    // last colon.
    entrada.com(QStringLiteral("gd$etag"), QStringLiteral("W/\"C0QHRn47eCp7I2A9WhRUEk8.\""))
        .com(QStringLiteral("id"), t(QStringLiteral("tag:youtube.com,2008:video:") + v.id))
        .com(QStringLiteral("published"), t(v.publicado))
        .com(QStringLiteral("updated"), t(v.publicado))
        .com(QStringLiteral("category"), categorias())
        .com(QStringLiteral("title"), tTipo(v.titulo, QStringLiteral("text")))
        .com(QStringLiteral("content"),
             JsonOrdenado::objeto()
                 .com(QStringLiteral("type"), QStringLiteral("application/x-shockwave-flash"))
                 .com(QStringLiteral("src"), e.site + QStringLiteral("/v/") + v.id +
                                                 QStringLiteral("?version=3&f=videos&app=youtube_gdata")))
        .com(QStringLiteral("link"),
             JsonOrdenado::lista()
                 .com(link(QStringLiteral("alternate"), QStringLiteral("text/html"),
                           assistir(v, e) + QStringLiteral("&feature=youtube_gdata")))
                 .com(link(QStringLiteral("self"), QStringLiteral("application/atom+xml"),
                           e.api + QStringLiteral("/feeds/api/videos/") + v.id + QStringLiteral("?v=2"))))
        .com(QStringLiteral("author"), autor(v))
        .com(QStringLiteral("gd$comments"), comentarios(v))
        .com(QStringLiteral("media$group"), std::move(grupo));
    if (temAvaliacao(v))
        entrada.com(QStringLiteral("gd$rating"), gdRating(v));
    if (!v.visualizacoes.isEmpty())
        entrada.com(QStringLiteral("yt$statistics"), estatisticas(v));
    // The test is repeated, not merged with the one above, because yt$rating has to come after the
    // statistics. For a video with 40 likes and no dislike text this writes numDislikes "0" and
    // numLikes "40".
    if (temAvaliacao(v)) {
        entrada.com(QStringLiteral("yt$rating"),
                    JsonOrdenado::objeto()
                        .com(QStringLiteral("numDislikes"), zeroSeVazio(v.naoGostei))
                        .com(QStringLiteral("numLikes"), zeroSeVazio(v.gostei)));
    }
    return entrada;
}

// The paging numbers come from p and are not checked against the list: the total covers the whole
// feed, while videos holds just this page. The caller has to keep them in step.
JsonOrdenado documentoFeed(const PaginaFeed& p, const QList<VideoAmostra>& videos, const Enderecos& e) {
    // The fixed clock of the fake server, so the same page gives the same document every time.
    const QString agora = ServidorYouTube::agora().toString(Qt::ISODateWithMs);
    JsonOrdenado feed = JsonOrdenado::objeto();
    // Total, start and page size are JSON numbers, unlike the counts inside the entries, which are
    // texts.
    feed.com(QStringLiteral("id"), t(p.idFeed))
        .com(QStringLiteral("updated"), t(agora))
        .com(QStringLiteral("category"),
             JsonOrdenado::lista().com(
                 JsonOrdenado::objeto()
                     .com(QStringLiteral("scheme"), esquemaKind)
                     .com(QStringLiteral("term"),
                          QStringLiteral("http://gdata.youtube.com/schemas/2007#video"))))
        .com(QStringLiteral("title"), tTipo(p.titulo, QStringLiteral("text")))
        .com(QStringLiteral("logo"), t(QStringLiteral("http://www.gstatic.com/youtube/img/logo.png")))
        .com(
            QStringLiteral("link"),
            JsonOrdenado::lista()
                .com(link(QStringLiteral("alternate"), QStringLiteral("text/html"), e.site))
                .com(link(QStringLiteral("self"), QStringLiteral("application/atom+xml"), p.enderecoProprio)))
        .com(QStringLiteral("author"),
             JsonOrdenado::lista().com(
                 JsonOrdenado::objeto()
                     .com(QStringLiteral("name"), t(QStringLiteral("YouTube")))
                     .com(QStringLiteral("uri"), t(QStringLiteral("http://www.youtube.com/")))))
        .com(QStringLiteral("generator"),
             JsonOrdenado::objeto()
                 .com(QStringLiteral("$t"), QStringLiteral("YouTube data API"))
                 .com(QStringLiteral("version"), QStringLiteral("2.1"))
                 .com(QStringLiteral("uri"), QStringLiteral("http://gdata.youtube.com")))
        .com(QStringLiteral("openSearch$totalResults"),
             JsonOrdenado::objeto().com(QStringLiteral("$t"), JsonOrdenado::numero(qint64(p.total))))
        .com(QStringLiteral("openSearch$startIndex"),
             JsonOrdenado::objeto().com(QStringLiteral("$t"), JsonOrdenado::numero(qint64(p.inicio))))
        .com(QStringLiteral("openSearch$itemsPerPage"),
             JsonOrdenado::objeto().com(QStringLiteral("$t"), JsonOrdenado::numero(qint64(p.porPagina))));
    // A page without videos has no "entry" key at all, not an empty list. This happens for an
    // empty channel, and readers must treat the missing key as zero results.
    if (!videos.isEmpty()) {
        JsonOrdenado entradas = JsonOrdenado::lista();
        // Entries keep the order of the list, so sorting is up to the caller, as videosDoCanal
        // does for uploads. Feeds use the standard layout only.
        for (const VideoAmostra& v : videos)
            entradas.com(entradaPadrao(v, e));
        feed.com(QStringLiteral("entry"), std::move(entradas));
    }
    return documentoEntradaOuFeed(QStringLiteral("feed"), std::move(feed));
}

// Takes an entry already built by entradaPadrao or entradaVersao2, so the choice of layout stays
// with the caller.
JsonOrdenado documentoEntrada(JsonOrdenado entrada) {
    return documentoEntradaOuFeed(QStringLiteral("entry"), std::move(entrada));
}

} // namespace mirvane::teste
