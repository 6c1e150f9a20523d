// The keyless services of the fake server (see youtubeWebFake.h), in the shapes of recorded answers.
#include "youtubeWebFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

#include <algorithm>

namespace mirvane::teste {

namespace {

// Answers the site's own JSON calls and the Invidious API from the catalogue of sample videos. The
// small builders make the nested pieces both page kinds are made of; responderWeb and
// responderInvidious pick a branch by path, query the catalogue and wrap the pieces in that call's
// envelope. Paging needs no memory on the server, since each continuation holds what the next
// request has to know. Ages and date limits are counted from the fixed clock, so answers repeat
// exactly. A few reserved ids, words and one channel bring on failures or changed layouts.
const QByteArray tipoJson = "application/json; charset=UTF-8";

// QJsonDocument takes an array or an object but not a bare value, so the kind is chosen here. A
// string or number would come out as an empty object.
QByteArray compacto(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// {"a": {"b": {... folha}}}
QJsonObject aninhar(std::initializer_list<const char*> chaves, const QJsonValue& folha) {
    // Wraps from the inside out, so the last key is applied first: with the keys a, b and the leaf
    // 1 it makes {"b":1} and then {"a":{"b":1}}. With no keys the leaf itself is returned, which
    // must then be an object.
    QJsonValue v = folha;
    for (auto it = std::rbegin(chaves); it != std::rend(chaves); ++it)
        v = QJsonObject{{QLatin1String(*it), v}};
    return v.toObject();
}

// One of the two shapes for text on these pages, the other being the runs below. Which one a field
// uses varies from renderer to renderer, so a reader has to accept both.
QJsonObject simples(const QString& t) {
    return {{QStringLiteral("simpleText"), t}};
}

// One run per string, in order; the full text is all the runs joined. Separators such as the space
// in " watching" must be part of a run, since none is added.
QJsonObject corridas(const QStringList& textos) {
    QJsonArray r;
    for (const QString& t : textos)
        r.append(QJsonObject{{QStringLiteral("text"), t}});
    return {{QStringLiteral("runs"), r}};
}

// The code in the body is separate from the HTTP status, and callers pass the same number to both.
QJsonObject erroGoogle(int codigo, const QString& mensagem, const QString& status) {
    return {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), codigo},
                                                  {QStringLiteral("message"), mensagem},
                                                  {QStringLiteral("status"), status}}}};
}

QJsonObject contexto() {
    return {{QStringLiteral("responseContext"),
             QJsonObject{{QStringLiteral("visitorData"), QStringLiteral("CgtGYWtlVmlzaXRvcg%3D%3D")},
                         {QStringLiteral("mainAppWebResponseContext"),
                          QJsonObject{{QStringLiteral("loggedOut"), true}}}}}};
}

// Works on its own copy, so the caller's object stays as it was. Only the inner value of
// contexto() is taken, because that function returns it already wrapped under the same key. The
// error answers are sent without this block.
QJsonObject comContexto(QJsonObject o) {
    o.insert(QStringLiteral("responseContext"), contexto().value(QStringLiteral("responseContext")));
    o.insert(QStringLiteral("trackingParams"), QStringLiteral("CAAQhGciEwi"));
    return o;
}

// Gives an invalid date when the sample's text does not parse.
QDateTime dataDe(const VideoAmostra& v) {
    return QDateTime::fromString(v.publicado, Qt::ISODateWithMs);
}

// "3 days ago" as the site writes it, counted back from the fixed now.
QString textoRelativo(const VideoAmostra& v) {
    // The floor of 1 keeps a sample dated at or after the fixed now from giving a zero or negative
    // age; it reads "1 seconds ago".
    const qint64 s = std::max<qint64>(1, dataDe(v).secsTo(ServidorYouTube::agora()));
    struct Unidade {
        qint64 segundos;
        const char* nome;
    };
    // Must stay in falling order, because the first unit that fits is used. A month counts as 30
    // days and a year as 365, so 360 days give 31104000 / 2592000 = "12 months ago" and not a
    // year.
    static constexpr Unidade unidades[] = {{31536000, "year"}, {2592000, "month"}, {604800, "week"},
                                           {86400, "day"},     {3600, "hour"},     {60, "minute"}};
    for (const Unidade& u : unidades) {
        if (s >= u.segundos) {
            // Whole division, so the age is rounded down: three and a half days read "3 days ago".
            // The plural s is added for any count other than 1.
            const qint64 n = s / u.segundos;
            return QStringLiteral("%1 %2%3 ago")
                .arg(n)
                .arg(QLatin1String(u.nome), n == 1 ? QString() : QStringLiteral("s"));
        }
    }
    return QStringLiteral("%1 seconds ago").arg(s);
}

// An empty count reads "No views", while a written "0" goes on to the last line and reads "0
// views".
QString textoVisualizacoes(const VideoAmostra& v) {
    if (v.visualizacoes.isEmpty())
        return QStringLiteral("No views");
    const qint64 n = v.visualizacoes.toLongLong();
    if (n == 1)
        return QStringLiteral("1 view");
    // From a thousand million up the count is shortened to one decimal, so 1234567890 reads "1.2B
    // views" and the exact number is lost to whoever parses the text.
    if (n >= 1000000000)
        return QLocale::c().toString(double(n) / 1e9, 'f', 1) + QStringLiteral("B views");
    // The locale is fixed, so the grouping does not depend on the machine running the tests:
    // 1234567 always reads "1,234,567 views".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n) + QStringLiteral(" views");
}

// The first unit shown is not padded and the others have two digits: 65 seconds give 1:05 and 3725
// give 1:02:05. Days are not split off, so 90000 seconds read 25:00:00.
QString duracao(qint64 s) {
    const QString ms = QStringLiteral("%1:%2").arg((s / 60) % 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    return s >= 3600 ? QStringLiteral("%1:%2:%3")
                           .arg(s / 3600)
                           .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                           .arg(s % 60, 2, 10, QLatin1Char('0'))
                     : ms;
}

// The channel's name as a link. The channel is given twice, by its id in browseId and by its
// handle in the two addresses, so a reader can take the id without resolving the handle.
QJsonObject dono(const VideoAmostra& v) {
    const QString handle = handleDoCanal(v.canalId);
    const QJsonObject ponto{
        {QStringLiteral("commandMetadata"),
         QJsonObject{{QStringLiteral("webCommandMetadata"),
                      QJsonObject{{QStringLiteral("url"), QString(u'/' + handle)},
                                  {QStringLiteral("webPageType"), QStringLiteral("WEB_PAGE_TYPE_CHANNEL")},
                                  {QStringLiteral("apiUrl"), QStringLiteral("/youtubei/v1/browse")}}}}},
        {QStringLiteral("browseEndpoint"),
         QJsonObject{{QStringLiteral("browseId"), v.canalId},
                     {QStringLiteral("canonicalBaseUrl"), QString(u'/' + handle)}}}};
    return {{QStringLiteral("runs"), QJsonArray{QJsonObject{{QStringLiteral("text"), v.autor},
                                                            {QStringLiteral("navigationEndpoint"), ponto}}}}};
}

// An upcoming broadcast starts a day after the fixed now.
QDateTime inicioAgendado() {
    return ServidorYouTube::agora().addDays(1);
}

QJsonObject eventoAgendado() {
    return {{QStringLiteral("startTime"), QString::number(inicioAgendado().toSecsSinceEpoch())},
            {QStringLiteral("isReminderSet"), false},
            {QStringLiteral("upcomingEventText"),
             corridas({QStringLiteral("Premieres "), QStringLiteral("DATE_PLACEHOLDER")})}};
}

// The time-status overlay of a thumbnail: "LIVE", "UPCOMING".
QJsonArray sobreposicao(const QString& estilo) {
    return {QJsonObject{
        {QStringLiteral("thumbnailOverlayTimeStatusRenderer"),
         QJsonObject{{QStringLiteral("text"), simples(estilo)}, {QStringLiteral("style"), estilo}}}}};
}

QJsonObject videoRenderer(const VideoAmostra& v) {
    QJsonObject r{
        {QStringLiteral("videoId"), v.id},
        {QStringLiteral("thumbnail"),
         QJsonObject{{QStringLiteral("thumbnails"),
                      QJsonArray{QJsonObject{
                          {QStringLiteral("url"), QString(QStringLiteral("https://i.ytimg.com/vi/") + v.id +
                                                          QStringLiteral("/hq720.jpg"))},
                          {QStringLiteral("width"), 360},
                          {QStringLiteral("height"), 202}}}}}},
        {QStringLiteral("title"), corridas({v.titulo})},
        {QStringLiteral("longBylineText"), dono(v)},
        {QStringLiteral("ownerText"), dono(v)},
        {QStringLiteral("shortBylineText"), dono(v)},
        {QStringLiteral("navigationEndpoint"),
         QJsonObject{{QStringLiteral("watchEndpoint"), QJsonObject{{QStringLiteral("videoId"), v.id}}}}},
    };
    if (v.aoVivo) {
        r.insert(QStringLiteral("viewCountText"), corridas({v.visualizacoes, QStringLiteral(" watching")}));
        r.insert(QStringLiteral("badges"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("metadataBadgeRenderer"),
                      QJsonObject{{QStringLiteral("style"), QStringLiteral("BADGE_STYLE_TYPE_LIVE_NOW")},
                                  {QStringLiteral("label"), QStringLiteral("LIVE")}}}}});
    } else if (v.agendado) {
        // A premiere or a scheduled stream: no length, who is waiting, and when it starts.
        r.insert(QStringLiteral("viewCountText"), corridas({v.visualizacoes, QStringLiteral(" waiting")}));
        r.insert(QStringLiteral("upcomingEventData"), eventoAgendado());
        r.insert(QStringLiteral("thumbnailOverlays"), sobreposicao(QStringLiteral("UPCOMING")));
    } else {
        r.insert(QStringLiteral("lengthText"), simples(duracao(v.segundos)));
        r.insert(QStringLiteral("viewCountText"), simples(textoVisualizacoes(v)));
        r.insert(QStringLiteral("publishedTimeText"), simples(textoRelativo(v)));
    }
    if (!v.descricao.isEmpty())
        r.insert(QStringLiteral("detailedMetadataSnippets"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("snippetText"), corridas({v.descricao.section(u'\n', 0, 0)})}}});
    return {{QStringLiteral("videoRenderer"), r}};
}

// One piece of text inside a metadata row of a lockup; it uses "content" where the older renderers
// use simpleText or runs.
QJsonObject parte(const QString& t) {
    return {{QStringLiteral("text"), QJsonObject{{QStringLiteral("content"), t}}}};
}

// The newer layout, shared by videos and playlists: both sit under lockupViewModel and only
// contentType tells them apart. The badge text has no fixed meaning either: it is a length, LIVE
// or a number of videos, depending on the caller.
QJsonObject lockup(const QString& id, const QString& tipo, const QString& titulo, const QJsonArray& linhas,
                   const QString& selo) {
    QJsonObject l{
        {QStringLiteral("contentId"), id},
        {QStringLiteral("contentType"), tipo},
        {QStringLiteral("metadata"),
         QJsonObject{{QStringLiteral("lockupMetadataViewModel"),
                      QJsonObject{{QStringLiteral("title"), QJsonObject{{QStringLiteral("content"), titulo}}},
                                  {QStringLiteral("metadata"),
                                   QJsonObject{{QStringLiteral("contentMetadataViewModel"),
                                                QJsonObject{{QStringLiteral("metadataRows"), linhas}}}}}}}}},
        {QStringLiteral("contentImage"),
         QJsonObject{
             {QStringLiteral("thumbnailViewModel"),
              QJsonObject{{QStringLiteral("overlays"),
                           QJsonArray{QJsonObject{
                               {QStringLiteral("thumbnailOverlayBadgeViewModel"),
                                QJsonObject{{QStringLiteral("thumbnailBadges"),
                                             QJsonArray{QJsonObject{
                                                 {QStringLiteral("thumbnailBadgeViewModel"),
                                                  QJsonObject{{QStringLiteral("text"), selo}}}}}}}}}}}}}}},
    };
    return {{QStringLiteral("lockupViewModel"), l}};
}

QJsonObject lockupVideo(const VideoAmostra& v) {
    // The channel id of a lockup is found only in the tap command of this piece, since the rows
    // themselves are plain text.
    QJsonObject canal = parte(v.autor);
    canal.insert(QStringLiteral("onTap"),
                 QJsonObject{{QStringLiteral("innertubeCommand"),
                              QJsonObject{{QStringLiteral("browseEndpoint"),
                                           QJsonObject{{QStringLiteral("browseId"), v.canalId}}}}}});
    // The rows have no labels, so their order carries the meaning: the channel first, then the
    // figures. A live video has a single figure and the others have two, views and age, which
    // means that the age cannot be read from a live item.
    const QJsonArray linhas{
        QJsonObject{{QStringLiteral("metadataParts"), QJsonArray{canal}}},
        QJsonObject{{QStringLiteral("metadataParts"),
                     v.aoVivo ? QJsonArray{parte(v.visualizacoes + QStringLiteral(" watching"))}
                              : QJsonArray{parte(textoVisualizacoes(v)), parte(textoRelativo(v))}}}};
    return lockup(v.id, QStringLiteral("LOCKUP_CONTENT_TYPE_VIDEO"), v.titulo, linhas,
                  v.aoVivo ? QStringLiteral("LIVE") : duracao(v.segundos));
}

// The marker for more results. Callers add it only when something remains, so its absence ends the
// paging. The token has to come back unchanged in the next request's "continuation".
QJsonObject continuacao(const QString& token, const char* tipo) {
    return {{QStringLiteral("continuationItemRenderer"),
             QJsonObject{{QStringLiteral("trigger"), QStringLiteral("CONTINUATION_TRIGGER_ON_ITEM_SHOWN")},
                         {QStringLiteral("continuationEndpoint"),
                          QJsonObject{{QStringLiteral("continuationCommand"),
                                       QJsonObject{{QStringLiteral("token"), token},
                                                   {QStringLiteral("request"), QLatin1String(tipo)}}}}}}}};
}

// The renderers a real first page mixes in among the videos.
QJsonArray outrosRenderers(const QList<VideoAmostra>& achados) {
    // The list must not be empty, which the search branch checks before it calls.
    const VideoAmostra& primeiro = achados.first();
    // Six entries that are not results in their own right. The shelf holds the first video again,
    // one level deeper, so a reader that gathers renderers at any depth meets it twice. The last
    // is a lockup like those of the videos but with the playlist type, to be told apart by
    // contentType.
    return {
        QJsonObject{
            {QStringLiteral("adSlotRenderer"),
             QJsonObject{{QStringLiteral("adSlotMetadata"),
                          QJsonObject{{QStringLiteral("slotType"), QStringLiteral("SLOT_TYPE_IN_FEED")}}}}}},
        QJsonObject{{QStringLiteral("shelfRenderer"),
                     QJsonObject{{QStringLiteral("title"), simples(QStringLiteral("People also watched"))},
                                 {QStringLiteral("content"),
                                  QJsonObject{{QStringLiteral("verticalListRenderer"),
                                               QJsonObject{{QStringLiteral("items"),
                                                            QJsonArray{videoRenderer(primeiro)}}}}}}}}},
        QJsonObject{{QStringLiteral("reelShelfRenderer"),
                     QJsonObject{{QStringLiteral("title"), simples(QStringLiteral("Shorts"))},
                                 {QStringLiteral("items"), QJsonArray{}}}}},
        QJsonObject{{QStringLiteral("channelRenderer"),
                     QJsonObject{{QStringLiteral("channelId"), primeiro.canalId},
                                 {QStringLiteral("title"), simples(primeiro.autor)}}}},
        QJsonObject{
            {QStringLiteral("playlistRenderer"),
             QJsonObject{{QStringLiteral("playlistId"), QString(QStringLiteral("PLfake") + primeiro.canalId)},
                         {QStringLiteral("title"), simples(primeiro.autor + QStringLiteral(" mix"))}}}},
        lockup(QString(QStringLiteral("PLlockup") + primeiro.canalId),
               QStringLiteral("LOCKUP_CONTENT_TYPE_PLAYLIST"), primeiro.autor + QStringLiteral(" playlist"),
               QJsonArray{QJsonObject{{QStringLiteral("metadataParts"), QJsonArray{parte(primeiro.autor)}}}},
               QStringLiteral("12 videos")),
    };
}

// The search params: field 1 the order, field 2 the filters (field 1 the date).
void lerParametros(const QByteArray& params, QString& ordem, int& dias) {
    // The percent signs go first, because the padding of the base64 text arrives as %3D and would
    // otherwise spoil the decoding.
    const QByteArray b = QByteArray::fromBase64(QUrl::fromPercentEncoding(params).toLatin1());
    // Both results are set before anything is read, so empty or unreadable params mean relevance
    // with no age limit.
    ordem = QStringLiteral("relevance");
    dias = 0;
    static const QStringList ordens{QStringLiteral("relevance"), QStringLiteral("rating"),
                                    QStringLiteral("published"), QStringLiteral("viewCount")};
    // Each step needs a tag and at least one more byte. For 08 02 12 02 08 03, the first pair sets
    // index 2, "published"; the tag 12 then opens a block of two bytes, where 08 03 sets 7 days,
    // and the loop ends at 6.
    for (qsizetype i = 0; i + 1 < b.size();) {
        const char campo = b[i];
        if (campo == 0x08) {
            // The byte is an index into the list above, so the order of that list matters. An
            // index outside it falls back to relevance.
            ordem = ordens.value(b[i + 1], ordens[0]);
            i += 2;
        } else if (campo == 0x12) {
            // The byte after the tag is the block's length, so the block ends that many bytes
            // after the two of its header.
            const qsizetype fim = i + 2 + b[i + 1];
            // Goes through the filters in pairs of tag and one-byte value. The second bound stops
            // it at the end of the data when the stated length is longer than what arrived.
            for (qsizetype j = i + 2; j + 1 < fim && j + 1 < b.size(); j += 2) {
                // The codes 2, 3 and 4 stand for a day, a week and 30 days; any other gives 0,
                // which means no limit. Other filters in the block are stepped over.
                if (b[j] == 0x08)
                    dias = b[j + 1] == 2 ? 1 : b[j + 1] == 3 ? 7 : b[j + 1] == 4 ? 30 : 0;
            }
            i = fim;
        } else {
            // An unknown tag ends the reading, since its length is not known, and what was found
            // so far is kept.
            break;
        }
    }
}

QString canalDoEndereco(const QString& endereco) {
    const QStringList partes = QUrl(endereco).path().split(u'/', Qt::SkipEmptyParts);
    for (const QString& c : ServidorYouTube::canais()) {
        if (partes.size() == 1 && partes[0] == handleDoCanal(c))
            return c;
        if (partes.size() == 2 && (partes[0] == QLatin1String("user") || partes[0] == QLatin1String("c")) &&
            partes[1] == ServidorYouTube::usuarioDoCanal(c))
            return c;
        if (partes.size() == 2 && partes[0] == QLatin1String("channel") && partes[1] == c)
            return c;
    }
    return {};
}

// The uploads of the endless channel from position inicio (0 the newest) on: a full page for every
// start, so that only the listing's own cap ends it.
QList<VideoAmostra> uploadsSemFim(qsizetype inicio, qsizetype quantos) {
    QList<VideoAmostra> lista;
    while (lista.size() < quantos)
        lista += ServidorYouTube::paginaSemFim(int(inicio + lista.size()) + 1);
    return lista.mid(0, quantos);
}

QJsonObject itemInvidious(const VideoAmostra& v) {
    QJsonObject o{
        {QStringLiteral("type"), QStringLiteral("video")},
        {QStringLiteral("title"), v.titulo},
        {QStringLiteral("videoId"), v.id},
        {QStringLiteral("author"), v.autor},
        {QStringLiteral("authorId"), v.canalId},
        {QStringLiteral("authorUrl"), QString(QStringLiteral("/channel/") + v.canalId)},
        {QStringLiteral("videoThumbnails"),
         QJsonArray{QJsonObject{{QStringLiteral("quality"), QStringLiteral("medium")},
                                {QStringLiteral("url"), QString(QStringLiteral("/vi/") + v.id +
                                                                QStringLiteral("/mqdefault.jpg"))}}}},
        {QStringLiteral("description"), v.descricao},
        {QStringLiteral("published"), dataDe(v).toSecsSinceEpoch()},
        {QStringLiteral("publishedText"), textoRelativo(v)},
        {QStringLiteral("lengthSeconds"), v.segundos},
        {QStringLiteral("liveNow"), v.aoVivo},
        {QStringLiteral("premium"), false},
        {QStringLiteral("isUpcoming"), v.agendado}};
    if (v.agendado)
        o.insert(QStringLiteral("premiereTimestamp"), inicioAgendado().toSecsSinceEpoch());
    o.insert(QStringLiteral("viewCount"), v.visualizacoes.toLongLong());
    o.insert(QStringLiteral("viewCountText"),
             v.aoVivo ? v.visualizacoes + QStringLiteral(" watching") : textoVisualizacoes(v));
    return o;
}

} // namespace

ServidorYouTube::Resposta ServidorYouTube::responderWeb(const Requisicao& r) const {
    const auto json = [](int status, const QJsonValue& v) { return Resposta{status, tipoJson, compacto(v)}; };
    if (r.metodo != QLatin1String("POST"))
        return json(405,
                    erroGoogle(405, QStringLiteral("Method not allowed."), QStringLiteral("UNIMPLEMENTED")));
    const QJsonObject corpo = QJsonDocument::fromJson(r.corpo).object();
    if (corpo.value(QStringLiteral("context"))
            .toObject()
            .value(QStringLiteral("client"))
            .toObject()
            .isEmpty())
        return json(400, erroGoogle(400, QStringLiteral("Request contains an invalid argument."),
                                    QStringLiteral("INVALID_ARGUMENT")));
    const QString recurso = r.caminho.mid(int(qstrlen("/youtubei/v1/")));
    const QString token = corpo.value(QStringLiteral("continuation")).toString();

    if (recurso == QLatin1String("search")) {
        // A continuation carries what the first request asked: offset, order, days and the words.
        QString ordem;
        int dias = 0;
        int inicio = 0;
        QString palavras;
        if (!token.isEmpty()) {
            const QStringList p = QString::fromUtf8(QByteArray::fromBase64(token.toLatin1())).split(u'\n');
            if (p.size() != 4)
                return json(400, erroGoogle(400, QStringLiteral("Request contains an invalid argument."),
                                            QStringLiteral("INVALID_ARGUMENT")));
            inicio = p[0].toInt();
            ordem = p[1];
            dias = p[2].toInt();
            palavras = p[3];
        } else {
            palavras = corpo.value(QStringLiteral("query")).toString();
            lerParametros(corpo.value(QStringLiteral("params")).toString().toLatin1(), ordem, dias);
        }
        if (palavras == palavrasPaginaMudou())
            return json(
                200,
                comContexto(QJsonObject{
                    {QStringLiteral("contents"),
                     QJsonObject{{QStringLiteral("searchResultsPageViewModel"),
                                  QJsonObject{{QStringLiteral("sections"),
                                               QJsonArray{QJsonObject{{QStringLiteral("kind"),
                                                                       QStringLiteral("video")}}}}}}}}}));
        const QList<VideoAmostra> achados =
            pesquisarCatalogo(palavras, ordem, dias > 0 ? agora().addDays(-dias) : QDateTime());
        QJsonArray itens;
        if (inicio == 0 && !achados.isEmpty())
            itens = outrosRenderers(achados);
        for (qsizetype i = inicio; i < achados.size() && i < inicio + videosPorPaginaWeb; ++i) {
            // The third video of every page comes as a lockup, as mixed pages do today.
            itens.insert(std::min<qsizetype>(itens.size(), 2 * (i - inicio) + 1),
                         (i - inicio) % 3 == 2 ? lockupVideo(achados[i]) : videoRenderer(achados[i]));
        }
        if (achados.isEmpty())
            itens.append(QJsonObject{
                {QStringLiteral("backgroundPromoRenderer"),
                 QJsonObject{{QStringLiteral("title"), corridas({QStringLiteral("No results found")})}}}});
        QJsonArray secoes{QJsonObject{
            {QStringLiteral("itemSectionRenderer"), QJsonObject{{QStringLiteral("contents"), itens}}}}};
        if (inicio + videosPorPaginaWeb < achados.size()) {
            const QString proximo = QString::fromLatin1(QStringList{
                QString::number(inicio + videosPorPaginaWeb), ordem, QString::number(dias), palavras}
                                                            .join(u'\n')
                                                            .toUtf8()
                                                            .toBase64());
            secoes.append(continuacao(proximo, "CONTINUATION_REQUEST_TYPE_SEARCH"));
        }
        if (!token.isEmpty())
            return json(
                200, comContexto(QJsonObject{
                         {QStringLiteral("onResponseReceivedCommands"),
                          QJsonArray{QJsonObject{{QStringLiteral("appendContinuationItemsAction"),
                                                  QJsonObject{{QStringLiteral("continuationItems"), secoes},
                                                              {QStringLiteral("targetId"),
                                                               QStringLiteral("search-feed")}}}}}}}));
        return json(200, comContexto(QJsonObject{
                             {QStringLiteral("estimatedResults"), QString::number(achados.size())},
                             {QStringLiteral("contents"),
                              QJsonObject{{QStringLiteral("twoColumnSearchResultsRenderer"),
                                           QJsonObject{{QStringLiteral("primaryContents"),
                                                        QJsonObject{{QStringLiteral("sectionListRenderer"),
                                                                     QJsonObject{{QStringLiteral("contents"),
                                                                                  secoes}}}}}}}}}}));
    }

    if (recurso == QLatin1String("player") || recurso == QLatin1String("next")) {
        const QString id = corpo.value(QStringLiteral("videoId")).toString();
        const VideoAmostra* v = video(id);
        if (recurso == QLatin1String("player")) {
            if (id == idPaginaMudou())
                return json(
                    200, comContexto(QJsonObject{{QStringLiteral("playerViewModel"),
                                                  QJsonObject{{QStringLiteral("video"),
                                                               QJsonObject{{QStringLiteral("id"), id}}}}}}));
            if (id == idEntrarWeb())
                return json(200,
                            comContexto(QJsonObject{
                                {QStringLiteral("playabilityStatus"),
                                 QJsonObject{{QStringLiteral("status"), QStringLiteral("LOGIN_REQUIRED")},
                                             {QStringLiteral("reason"),
                                              QStringLiteral("Sign in to confirm your age")},
                                             {QStringLiteral("messages"),
                                              QJsonArray{QStringLiteral(
                                                  "This video may be inappropriate for some users.")}}}}}));
            if (id == idRecusadoWeb())
                return json(
                    200, comContexto(QJsonObject{
                             {QStringLiteral("playabilityStatus"),
                              QJsonObject{{QStringLiteral("status"), QStringLiteral("UNPLAYABLE")},
                                          {QStringLiteral("reason"), QStringLiteral("Video unavailable")},
                                          {QStringLiteral("errorScreen"),
                                           aninhar({"playerErrorMessageRenderer"},
                                                   QJsonObject{{QStringLiteral("reason"),
                                                                simples(QStringLiteral("Video unavailable"))},
                                                               {QStringLiteral("subreason"),
                                                                corridas({motivoRecusadoWeb()})}})}}},
                             {QStringLiteral("videoDetails"),
                              QJsonObject{{QStringLiteral("videoId"), id},
                                          {QStringLiteral("title"), tituloRecusadoWeb()},
                                          {QStringLiteral("lengthSeconds"), QStringLiteral("2712")},
                                          {QStringLiteral("channelId"), canalAurora()},
                                          {QStringLiteral("author"), QStringLiteral("Estúdio Aurora")},
                                          {QStringLiteral("shortDescription"), QString()},
                                          {QStringLiteral("viewCount"), QStringLiteral("5120")}}}}));
            if (v == nullptr)
                return json(200, comContexto(QJsonObject{
                                     {QStringLiteral("playabilityStatus"),
                                      QJsonObject{{QStringLiteral("status"), QStringLiteral("ERROR")},
                                                  {QStringLiteral("reason"),
                                                   QStringLiteral("This video is unavailable")}}}}));
            QJsonObject detalhes{{QStringLiteral("videoId"), v->id},
                                 {QStringLiteral("title"), v->titulo},
                                 {QStringLiteral("lengthSeconds"), QString::number(v->segundos)},
                                 {QStringLiteral("channelId"), v->canalId},
                                 {QStringLiteral("shortDescription"), v->descricao},
                                 {QStringLiteral("author"), v->autor},
                                 {QStringLiteral("isLiveContent"), v->aoVivo},
                                 {QStringLiteral("allowRatings"), !v->gostei.isEmpty()}};
            if (!v->visualizacoes.isEmpty())
                detalhes.insert(QStringLiteral("viewCount"), v->visualizacoes);
            if (v->aoVivo)
                detalhes.insert(QStringLiteral("isLive"), true);
            if (v->agendado) {
                detalhes.insert(QStringLiteral("isUpcoming"), true);
                detalhes.insert(QStringLiteral("isLiveContent"), true);
            }
            const QString data = dataDe(*v).toOffsetFromUtc(-8 * 3600).toString(Qt::ISODate);
            QJsonObject micro{{QStringLiteral("publishDate"), data},
                              {QStringLiteral("uploadDate"), data},
                              {QStringLiteral("externalChannelId"), v->canalId},
                              {QStringLiteral("ownerChannelName"), v->autor}};
            if (v->aoVivo || v->agendado)
                micro.insert(QStringLiteral("liveBroadcastDetails"),
                             QJsonObject{{QStringLiteral("isLiveNow"), v->aoVivo},
                                         {QStringLiteral("startTimestamp"),
                                          v->agendado ? inicioAgendado().toOffsetFromUtc(-8 * 3600).toString(
                                                            Qt::ISODate)
                                                      : data}});
            // A broadcast not begun is LIVE_STREAM_OFFLINE, with when it starts.
            QJsonObject jogavel{{QStringLiteral("status"), QStringLiteral("OK")},
                                {QStringLiteral("playableInEmbed"), !v->embedBloqueado}};
            if (v->agendado) {
                jogavel.insert(QStringLiteral("status"), QStringLiteral("LIVE_STREAM_OFFLINE"));
                jogavel.insert(QStringLiteral("reason"), QStringLiteral("Premieres in 11 hours"));
                jogavel.insert(
                    QStringLiteral("liveStreamability"),
                    aninhar({"liveStreamabilityRenderer", "offlineSlate", "liveStreamOfflineSlateRenderer"},
                            QJsonObject{{QStringLiteral("scheduledStartTime"),
                                         QString::number(inicioAgendado().toSecsSinceEpoch())}}));
            }
            return json(200, comContexto(QJsonObject{
                                 {QStringLiteral("playabilityStatus"), jogavel},
                                 {QStringLiteral("videoDetails"), detalhes},
                                 {QStringLiteral("microformat"),
                                  QJsonObject{{QStringLiteral("playerMicroformatRenderer"), micro}}}}));
        }
        if (v == nullptr)
            return json(200, comContexto({}));
        const QString gostei = v->gostei;
        const QJsonObject botao{
            {QStringLiteral("iconName"), QStringLiteral("LIKE")},
            {QStringLiteral("title"), gostei.isEmpty() ? QStringLiteral("Like") : gostei},
            {QStringLiteral("accessibilityText"),
             gostei.isEmpty()
                 ? QStringLiteral("I like this")
                 : QStringLiteral("like this video along with %1 other people")
                       .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(gostei.toLongLong()))}};
        const QJsonObject like = aninhar(
            {"segmentedLikeDislikeButtonViewModel", "likeButtonViewModel", "likeButtonViewModel",
             "toggleButtonViewModel", "toggleButtonViewModel", "defaultButtonViewModel", "buttonViewModel"},
            botao);
        const QJsonObject primaria{
            {QStringLiteral("title"), corridas({v->titulo})},
            {QStringLiteral("videoActions"),
             QJsonObject{{QStringLiteral("menuRenderer"),
                          QJsonObject{{QStringLiteral("topLevelButtons"), QJsonArray{like}}}}}}};
        return json(200,
                    comContexto(aninhar(
                        {"contents", "twoColumnWatchNextResults", "results", "results", "contents"},
                        QJsonArray{QJsonObject{{QStringLiteral("videoPrimaryInfoRenderer"), primaria}}})));
    }

    if (recurso == QLatin1String("browse")) {
        QString canal;
        int inicio = 0;
        if (!token.isEmpty()) {
            const QStringList p = QString::fromUtf8(QByteArray::fromBase64(token.toLatin1())).split(u'\n');
            canal = p.value(0);
            inicio = p.value(1).toInt();
        } else {
            const QString id = corpo.value(QStringLiteral("browseId")).toString();
            if (id.startsWith(QLatin1String("VLUU")))
                canal = QStringLiteral("UC") + id.mid(4);
        }
        const bool semFim = canal == canalSemFim();
        const QList<VideoAmostra> todos = videosDoCanal(canal);
        if (!semFim && (!canais().contains(canal) || todos.isEmpty()))
            return json(
                200,
                comContexto(QJsonObject{
                    {QStringLiteral("alerts"),
                     QJsonArray{QJsonObject{
                         {QStringLiteral("alertRenderer"),
                          QJsonObject{{QStringLiteral("type"), QStringLiteral("ERROR")},
                                      {QStringLiteral("text"),
                                       corridas({QStringLiteral("The playlist does not exist.")})}}}}}}}));
        if (inicio > 0 && canal == canalSegundaFalha())
            return json(500, erroGoogle(500, QStringLiteral("Internal error encountered."),
                                        QStringLiteral("INTERNAL")));
        const QList<VideoAmostra> pagina =
            semFim ? uploadsSemFim(inicio, videosPorPaginaWeb) : todos.mid(inicio, videosPorPaginaWeb);
        QJsonArray itens;
        for (qsizetype i = 0; i < pagina.size(); ++i) {
            const VideoAmostra& v = pagina[i];
            QJsonObject item{{QStringLiteral("videoId"), v.id},
                             {QStringLiteral("title"), corridas({v.titulo})},
                             {QStringLiteral("index"), simples(QString::number(inicio + i + 1))},
                             {QStringLiteral("shortBylineText"), dono(v)},
                             {QStringLiteral("isPlayable"), true},
                             {QStringLiteral("videoInfo"),
                              corridas({textoVisualizacoes(v), QStringLiteral(" • "), textoRelativo(v)})}};
            // A broadcast has no length: the overlay says live, an upcoming one says when.
            if (v.aoVivo) {
                item.insert(QStringLiteral("thumbnailOverlays"), sobreposicao(QStringLiteral("LIVE")));
            } else if (v.agendado) {
                item.insert(QStringLiteral("upcomingEventData"), eventoAgendado());
                item.insert(QStringLiteral("thumbnailOverlays"), sobreposicao(QStringLiteral("UPCOMING")));
            } else {
                item.insert(QStringLiteral("lengthText"), simples(duracao(v.segundos)));
                item.insert(QStringLiteral("lengthSeconds"), QString::number(v.segundos));
            }
            itens.append(QJsonObject{{QStringLiteral("playlistVideoRenderer"), item}});
        }
        if (semFim || inicio + videosPorPaginaWeb < todos.size())
            itens.append(continuacao(
                QString::fromLatin1(
                    (canal + u'\n' + QString::number(inicio + videosPorPaginaWeb)).toUtf8().toBase64()),
                "CONTINUATION_REQUEST_TYPE_BROWSE"));
        if (!token.isEmpty())
            return json(200, comContexto(QJsonObject{
                                 {QStringLiteral("onResponseReceivedActions"),
                                  QJsonArray{QJsonObject{
                                      {QStringLiteral("appendContinuationItemsAction"),
                                       QJsonObject{{QStringLiteral("continuationItems"), itens},
                                                   {QStringLiteral("targetId"),
                                                    QString(QStringLiteral("VLUU") + canal.mid(2))}}}}}}}));
        const QJsonObject lista{
            {QStringLiteral("playlistVideoListRenderer"),
             QJsonObject{{QStringLiteral("contents"), itens},
                         {QStringLiteral("playlistId"), QString(QStringLiteral("UU") + canal.mid(2))}}}};
        const QJsonObject aba{
            {QStringLiteral("tabRenderer"),
             QJsonObject{{QStringLiteral("selected"), true},
                         {QStringLiteral("content"),
                          QJsonObject{{QStringLiteral("sectionListRenderer"),
                                       QJsonObject{{QStringLiteral("contents"),
                                                    QJsonArray{QJsonObject{
                                                        {QStringLiteral("itemSectionRenderer"),
                                                         QJsonObject{{QStringLiteral("contents"),
                                                                      QJsonArray{lista}}}}}}}}}}}}}};
        return json(
            200,
            comContexto(QJsonObject{
                {QStringLiteral("contents"),
                 QJsonObject{{QStringLiteral("twoColumnBrowseResultsRenderer"),
                              QJsonObject{{QStringLiteral("tabs"), QJsonArray{aba}}}}}},
                {QStringLiteral("alerts"),
                 QJsonArray{
                     QJsonObject{{QStringLiteral("alertWithButtonRenderer"),
                                  QJsonObject{{QStringLiteral("type"), QStringLiteral("INFO")},
                                              {QStringLiteral("text"),
                                               simples(QStringLiteral("Unavailable videos are hidden"))}}}}}},
                {QStringLiteral("metadata"),
                 QJsonObject{{QStringLiteral("playlistMetadataRenderer"),
                              QJsonObject{{QStringLiteral("title"), QString(QStringLiteral("Uploads from ") +
                                                                            pagina.first().autor)}}}}}}));
    }

    if (recurso == QLatin1String("navigation/resolve_url")) {
        const QString canal = canalDoEndereco(corpo.value(QStringLiteral("url")).toString());
        if (canal.isEmpty())
            return json(404, erroGoogle(404, QStringLiteral("Requested entity was not found."),
                                        QStringLiteral("NOT_FOUND")));
        return json(
            200,
            comContexto(QJsonObject{
                {QStringLiteral("endpoint"),
                 QJsonObject{
                     {QStringLiteral("commandMetadata"),
                      QJsonObject{{QStringLiteral("webCommandMetadata"),
                                   QJsonObject{{QStringLiteral("url"), QString(u'/' + handleDoCanal(canal))},
                                               {QStringLiteral("webPageType"),
                                                QStringLiteral("WEB_PAGE_TYPE_CHANNEL")}}}}},
                     {QStringLiteral("browseEndpoint"),
                      QJsonObject{
                          {QStringLiteral("browseId"), canal},
                          {QStringLiteral("canonicalBaseUrl"), QString(u'/' + handleDoCanal(canal))}}}}}}));
    }
    return json(
        404, erroGoogle(404, QStringLiteral("Requested entity was not found."), QStringLiteral("NOT_FOUND")));
}

ServidorYouTube::Resposta ServidorYouTube::responderInvidious(const Requisicao& r) const {
    const auto json = [](int status, const QJsonValue& v) { return Resposta{status, tipoJson, compacto(v)}; };
    const auto erro = [&json](int status, const QString& texto) {
        return json(status, QJsonObject{{QStringLiteral("error"), texto}});
    };
    const QUrlQuery q = r.parametros();
    const QString c = r.caminho.mid(int(qstrlen("/invidious/api/v1/")));
    if (c == QLatin1String("stats"))
        return json(
            200,
            QJsonObject{
                {QStringLiteral("version"), QStringLiteral("2.0")},
                {QStringLiteral("software"),
                 QJsonObject{{QStringLiteral("name"), QStringLiteral("invidious")},
                             {QStringLiteral("version"), QStringLiteral("2.20250913.0")},
                             {QStringLiteral("branch"), QStringLiteral("master")}}},
                {QStringLiteral("openRegistrations"), false},
                {QStringLiteral("usage"),
                 QJsonObject{{QStringLiteral("users"), QJsonObject{{QStringLiteral("total"), 12},
                                                                   {QStringLiteral("activeHalfyear"), 5},
                                                                   {QStringLiteral("activeMonth"), 3}}}}},
                {QStringLiteral("metadata"),
                 QJsonObject{{QStringLiteral("updatedAt"), agora().toSecsSinceEpoch()},
                             {QStringLiteral("lastChannelRefreshedAt"), agora().toSecsSinceEpoch()}}}});
    if (invidiousSemYouTube_)
        return json(500, QJsonObject{{QStringLiteral("error"), motivoInvidiousSemYouTube()},
                                     {QStringLiteral("errorBacktrace"),
                                      QStringLiteral("Exception: Invidious companion is not available")}});
    if (c == QLatin1String("search")) {
        // Today's instances sort by relevance and views only; anything else comes by relevance.
        const QString ordem = q.queryItemValue(QStringLiteral("sort")) == QLatin1String("views")
                                  ? QStringLiteral("viewCount")
                                  : QStringLiteral("relevance");
        const QString data = q.queryItemValue(QStringLiteral("date"));
        QDateTime desde;
        if (data == QLatin1String("hour"))
            desde = agora().addSecs(-3600);
        else if (data == QLatin1String("today"))
            desde = agora().addDays(-1);
        else if (data == QLatin1String("week"))
            desde = agora().addDays(-7);
        else if (data == QLatin1String("month"))
            desde = agora().addDays(-30);
        if (q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) == palavrasPaginaMudou())
            return json(200, QJsonObject{{QStringLiteral("results"), QJsonArray{}}});
        const QList<VideoAmostra> achados =
            pesquisarCatalogo(q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), ordem, desde);
        const int pagina = std::max(1, q.queryItemValue(QStringLiteral("page")).toInt());
        QJsonArray lista;
        for (qsizetype i = qsizetype(pagina - 1) * videosPorPaginaWeb;
             i < achados.size() && i < qsizetype(pagina) * videosPorPaginaWeb; ++i) {
            lista.append(itemInvidious(achados[i]));
            if (pagina == 1 && lista.size() == 1)
                lista.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("channel")},
                                         {QStringLiteral("author"), achados[i].autor},
                                         {QStringLiteral("authorId"), achados[i].canalId}});
        }
        return json(200, lista);
    }
    if (c.startsWith(QLatin1String("videos/"))) {
        const QString id = c.mid(7);
        if (id == idEntrarWeb())
            return erro(500, QStringLiteral("Sign in to confirm your age"));
        if (id == idPaginaMudou())
            return json(200, QJsonObject{{QStringLiteral("video"), QJsonObject{{QStringLiteral("id"), id}}}});
        const VideoAmostra* v = video(id);
        if (v == nullptr)
            return erro(404, QStringLiteral("This video is unavailable"));
        QJsonObject o = itemInvidious(*v);
        if (!v->gostei.isEmpty())
            o.insert(QStringLiteral("likeCount"), v->gostei.toLongLong());
        o.insert(QStringLiteral("dislikeCount"), 0);
        return json(200, o);
    }
    if (c.startsWith(QLatin1String("channels/")) && c.endsWith(QLatin1String("/videos"))) {
        const QString canal = c.section(u'/', 1, 1);
        const bool semFim = canal == canalSemFim();
        if (!semFim && !canais().contains(canal))
            return erro(404, QStringLiteral("This channel does not exist."));
        const int inicio = q.queryItemValue(QStringLiteral("continuation")).toInt();
        if (inicio > 0 && canal == canalSegundaFalha())
            return erro(500, QStringLiteral("Could not extract the channel's videos."));
        const QList<VideoAmostra> todos = videosDoCanal(canal);
        QJsonArray lista;
        for (const VideoAmostra& v : semFim ? uploadsSemFim(inicio, videosPorPaginaCanalInvidious)
                                            : todos.mid(inicio, videosPorPaginaCanalInvidious))
            lista.append(itemInvidious(v));
        QJsonObject o{{QStringLiteral("videos"), lista}};
        if (semFim || inicio + videosPorPaginaCanalInvidious < todos.size())
            o.insert(QStringLiteral("continuation"), QString::number(inicio + videosPorPaginaCanalInvidious));
        return json(200, o);
    }
    if (c == QLatin1String("resolveurl")) {
        const QString canal = canalDoEndereco(q.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
        if (canal.isEmpty())
            return erro(400, QStringLiteral("This url does not point to a channel."));
        return json(200, QJsonObject{{QStringLiteral("ucid"), canal},
                                     {QStringLiteral("pageType"), QStringLiteral("WEB_PAGE_TYPE_CHANNEL")}});
    }
    return erro(404, QStringLiteral("Not found"));
}

} // namespace mirvane::teste
