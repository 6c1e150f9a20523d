#include "youtube/web.h"

#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/metadados.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <initializer_list>
#include <optional>

namespace mirvane {

namespace {

// The value at a path of keys; a key of digits indexes an array. Undefined when the path leads
// nowhere, so a missing member reads as empty.
QJsonValue em(QJsonValue v, std::initializer_list<const char*> caminho) {
    // An index outside the array also gives Undefined, as does a key that is not a number when the
    // value is an array. For example {"messages", "0"} takes the first message, and an empty list
    // of messages ends the walk.
    for (const char* passo : caminho) {
        const QLatin1String chave(passo);
        if (v.isArray()) {
            bool ok = false;
            const int i = QString(chave).toInt(&ok);
            v = ok ? v.toArray().at(i) : QJsonValue(QJsonValue::Undefined);
        } else {
            v = v.toObject().value(chave);
        }
        if (v.isUndefined())
            return v;
    }
    return v;
}

// Some members come as a number in one answer and as text in another, so both are accepted.
// Booleans, objects, null and missing members all give an empty string.
QString str(const QJsonValue& v, std::initializer_list<const char*> caminho) {
    const QJsonValue r = em(v, caminho);
    return r.isString() ? r.toString() : r.isDouble() ? textoValor(r) : QString();
}

// Every value of a key at any depth below v, in document order. The depth is bounded by the JSON
// parser already; the bound here keeps a hostile answer from costing more than its size.
void coletar(const QJsonValue& v, QLatin1String chave, QList<QJsonValue>& saida, int profundidade = 0) {
    if (profundidade > 64)
        return;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // A value that matches is taken whole and not searched further, so the same key nested
            // inside it is not collected again.
            if (it.key() == chave)
                saida.append(it.value());
            else
                coletar(it.value(), chave, saida, profundidade + 1);
        }
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            coletar(e, chave, saida, profundidade + 1);
    }
}

QString primeiroCanal(const QJsonValue& v) {
    QList<QJsonValue> achados;
    coletar(v, QLatin1String("browseEndpoint"), achados);
    // Browse endpoints can lead to things other than channels, so only an id that starts with "UC"
    // counts. Empty when none does.
    for (const QJsonValue& a : achados) {
        const QString id = str(a, {"browseId"});
        if (id.startsWith(QLatin1String("UC")))
            return id;
    }
    return {};
}

QString dataCurta(const std::optional<QDate>& d) {
    // Goes through ISO text because dataEnvioLocal takes a string; an unknown date stays an empty
    // string.
    return d ? dataEnvioLocal(d->toString(Qt::ISODate)) : QString();
}

// The styles of the overlays on a thumbnail ("LIVE", "UPCOMING", "DEFAULT").
QList<QJsonValue> estilosMiniatura(const QJsonObject& v) {
    QList<QJsonValue> estilos;
    coletar(v.value(QLatin1String("thumbnailOverlays")), QLatin1String("style"), estilos);
    return estilos;
}

bool temEstilo(const QList<QJsonValue>& estilos, QLatin1String estilo) {
    for (const QJsonValue& e : estilos)
        if (e.toString() == estilo)
            return true;
    return false;
}

// Counts are digits; anything else is unknown.
std::optional<qint64> contagem(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

// Renderers the search reader knows and leaves out on purpose: they make an answer recognisable
// even when it holds no video.
const QSet<QString>& ignoradosPesquisa() {
    // lockupViewModel is listed although video lockups are read: lerPesquisaWeb tests for those
    // first, so only lockups of other content reach this set. A name missing from here matters
    // only when an answer holds nothing else that is known, for then the search fails as a changed
    // page.
    static const QSet<QString> s{
        QStringLiteral("adSlotRenderer"),
        QStringLiteral("promotedSparklesWebRenderer"),
        QStringLiteral("searchPyvRenderer"),
        QStringLiteral("shelfRenderer"),
        QStringLiteral("reelShelfRenderer"),
        QStringLiteral("gridShelfViewModel"),
        QStringLiteral("channelRenderer"),
        QStringLiteral("playlistRenderer"),
        QStringLiteral("radioRenderer"),
        QStringLiteral("movieRenderer"),
        QStringLiteral("lockupViewModel"),
        QStringLiteral("shortsLockupViewModel"),
        QStringLiteral("reelItemRenderer"),
        QStringLiteral("horizontalCardListRenderer"),
        QStringLiteral("backgroundPromoRenderer"),
        QStringLiteral("showingResultsForRenderer"),
        QStringLiteral("didYouMeanRenderer"),
        QStringLiteral("messageRenderer"),
        QStringLiteral("universalWatchCardRenderer"),
        QStringLiteral("clarificationRenderer"),
        QStringLiteral("exploreCarouselRenderer"),
        QStringLiteral("searchRefinementCardRenderer"),
        QStringLiteral("childVideoRenderer"),
        QStringLiteral("emergencyOneboxRenderer"),
    };
    return s;
}

ItemPesquisa lerVideoRenderer(const QJsonObject& v, const QDateTime& agora) {
    ItemPesquisa item;
    EntradaPesquisa& e = item.entrada;
    e.id = str(v, {"videoId"});
    e.titulo = textoWeb(v.value(QLatin1String("title")));
    e.imagem = enderecoMiniatura(e.id);
    const QJsonValue dono = v.contains(QLatin1String("ownerText")) ? v.value(QLatin1String("ownerText"))
                                                                   : v.value(QLatin1String("longBylineText"));
    e.canal = textoWeb(dono);
    item.idCanal = primeiroCanal(dono);
    if (const auto s = segundosTextoWeb(textoWeb(v.value(QLatin1String("lengthText")))))
        e.tempo = formatarDuracao(*s);
    const QString vistas = textoWeb(v.value(QLatin1String("viewCountText")));
    if (!vistas.isEmpty())
        e.visualizacoes = visualizacoesPesquisaWeb(vistas);
    item.data = dataCurta(dataRelativaWeb(textoWeb(v.value(QLatin1String("publishedTimeText"))), agora));
    item.descricao = textoWeb(v.value(QLatin1String("descriptionSnippet")));
    if (item.descricao.isEmpty())
        item.descricao = textoWeb(em(v, {"detailedMetadataSnippets", "0", "snippetText"}));
    QList<QJsonValue> selos;
    coletar(v.value(QLatin1String("badges")), QLatin1String("style"), selos);
    for (const QJsonValue& s : selos)
        item.aoVivo = item.aoVivo || s.toString() == QLatin1String("BADGE_STYLE_TYPE_LIVE_NOW");
    const QList<QJsonValue> estilos = estilosMiniatura(v);
    item.aoVivo = item.aoVivo || temEstilo(estilos, QLatin1String("LIVE")) ||
                  (!v.contains(QLatin1String("lengthText")) && vistas.contains(QLatin1String("watching")));
    item.agendado =
        v.contains(QLatin1String("upcomingEventData")) || temEstilo(estilos, QLatin1String("UPCOMING"));
    if (item.agendado)
        item.aoVivo = false;
    return item;
}

// A lockup of a video: its metadata rows hold the channel, then the views and the date.
ItemPesquisa lerLockupVideo(const QJsonObject& l, const QDateTime& agora) {
    ItemPesquisa item;
    EntradaPesquisa& e = item.entrada;
    e.id = str(l, {"contentId"});
    const QJsonValue meta = em(l, {"metadata", "lockupMetadataViewModel"});
    e.titulo = textoWeb(em(meta, {"title"}));
    e.imagem = enderecoMiniatura(e.id);
    const QJsonArray linhas = em(meta, {"metadata", "contentMetadataViewModel", "metadataRows"}).toArray();
    bool primeira = true;
    for (const QJsonValue& linha : linhas) {
        for (const QJsonValue& parte : linha.toObject().value(QLatin1String("metadataParts")).toArray()) {
            const QString t = textoWeb(em(parte, {"text"}));
            // The first part is the channel whatever it says, and must be taken before the text
            // tests: a channel called "Reviews" contains "view" and would otherwise be read as a
            // view count.
            if (primeira) {
                e.canal = t;
                primeira = false;
            } else if (t.contains(QLatin1String("view")) || t.contains(QLatin1String("watching"))) {
                e.visualizacoes = visualizacoesPesquisaWeb(t);
                item.aoVivo = t.contains(QLatin1String("watching"));
            } else if (const auto d = dataRelativaWeb(t, agora)) {
                item.data = dataCurta(d);
            }
        }
    }
    item.idCanal = primeiroCanal(meta);
    QList<QJsonValue> selos;
    coletar(l.value(QLatin1String("contentImage")), QLatin1String("thumbnailBadgeViewModel"), selos);
    for (const QJsonValue& s : selos) {
        // Badges also carry words that are not durations; these give no value and leave the
        // duration as it was. If several badges hold a duration, the last one stays.
        if (const auto seg = segundosTextoWeb(str(s, {"text"})))
            e.tempo = formatarDuracao(*seg);
    }
    return item;
}

// The items of a search answer and of its continuations, in order, and the sections that held them.
struct Secoes {
    QJsonArray itens;
    QString continuacao;
    // Set once a familiar container is seen, even an empty one. It is what lets the readers tell
    // "no results" from "format changed".
    bool conhecida = false;
};

// Flattens the containers into one list of rows. Channel pages use it too: their video rows are
// not wrapped in an itemSectionRenderer, so they enter through the last branch. It adds to what r
// already holds, so it can be called for several lists in turn; a later continuation token
// replaces an earlier one.
void lerSecao(const QJsonArray& secoes, Secoes& r) {
    for (const QJsonValue& s : secoes) {
        const QJsonObject o = s.toObject();
        if (o.contains(QLatin1String("itemSectionRenderer"))) {
            r.conhecida = true;
            for (const QJsonValue& i : em(o, {"itemSectionRenderer", "contents"}).toArray())
                r.itens.append(i);
        } else if (o.contains(QLatin1String("continuationItemRenderer"))) {
            r.conhecida = true;
            r.continuacao =
                str(o, {"continuationItemRenderer", "continuationEndpoint", "continuationCommand", "token"});
        } else {
            r.itens.append(o); // a shelf or an ad may also stand beside the sections
        }
    }
}

// A continuation comes as items to append or, when the site starts the list over (another order, a
// first page it sends late), as items to reload in its place: both carry the same list.
void lerAcoesContinuacao(const QJsonObject& resposta, Secoes& r, std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) {
        for (const QJsonValue& acao : resposta.value(QLatin1String(nome)).toArray()) {
            for (const char* forma : {"appendContinuationItemsAction", "reloadContinuationItemsCommand"}) {
                const QJsonValue itens = em(acao, {forma});
                if (!itens.isObject())
                    continue;
                r.conhecida = true;
                lerSecao(itens.toObject().value(QLatin1String("continuationItems")).toArray(), r);
            }
        }
    }
}

// Why playabilityStatus refuses the video, in the site's words.
QString motivoRecusa(const QJsonObject& jogavel) {
    QString motivo = textoWeb(jogavel.value(QLatin1String("reason")));
    const QJsonValue tela = em(jogavel, {"errorScreen", "playerErrorMessageRenderer"});
    if (motivo.isEmpty())
        motivo = textoWeb(em(tela, {"reason"}));
    const QString detalhe = textoWeb(em(tela, {"subreason"}));
    if (!detalhe.isEmpty() && detalhe != motivo)
        motivo = motivo.isEmpty() ? detalhe : motivo + u'\n' + detalhe;
    if (motivo.isEmpty())
        motivo = str(jogavel, {"messages", "0"});
    return motivo;
}

} // namespace

// The version is fixed when the program is built and goes into each request body as clientVersion.
QString versaoClienteWeb() {
    return QStringLiteral(MIRVANE_WEB_CLIENT_VERSION);
}

QString parametrosPesquisaWeb(int posicaoData, int posicaoOrdem) {
    // Positions of the window's order list (date, viewCount, relevance, rating) to the site's codes.
    static constexpr char ordens[] = {2, 3, 0, 1};
    // Position 0 means any date and is never looked up: the test below adds the date bytes only
    // for positions 1 to 3.
    static constexpr char datas[] = {0, 2, 3, 4};
    // A position outside the list falls back to code 0, the same as relevance, so the array is
    // never read out of bounds.
    const char ordem = posicaoOrdem >= 0 && posicaoOrdem < 4 ? ordens[posicaoOrdem] : 0;
    QByteArray filtro;
    if (posicaoData >= 1 && posicaoData <= 3)
        filtro += QByteArray("\x08", 1) + datas[posicaoData];
    filtro += QByteArray("\x10\x01", 2);
    // Position 2 for the date and 1 for the order give the filter 08 03 10 01, four bytes long,
    // and the message 08 03 12 04 08 03 10 01, which is "CAMSBAgDEAE=" in base64. The byte before
    // the filter is its length, so it has to be taken after the filter is complete.
    QByteArray mensagem = QByteArray("\x08", 1) + ordem;
    mensagem += QByteArray("\x12", 1) + char(filtro.size()) + filtro;
    return QString::fromLatin1(mensagem.toBase64());
}

// The language is fixed to English because the readers match words such as "views", "ago" and
// "likes"; another language would leave dates and counts unread. The country comes from the
// request.
QByteArray corpoPedidoWeb(const PedidoWeb& p) {
    const QJsonObject cliente{{QStringLiteral("clientName"), QStringLiteral("WEB")},
                              {QStringLiteral("clientVersion"), versaoClienteWeb()},
                              {QStringLiteral("hl"), QStringLiteral("en")},
                              {QStringLiteral("gl"), p.gl}};
    QJsonObject corpo{{QStringLiteral("context"), QJsonObject{{QStringLiteral("client"), cliente}}}};
    // Empty fields are left out of the body altogether, so one builder serves search, player,
    // browse and address requests.
    const auto por = [&corpo](const char* nome, const QString& valor) {
        if (!valor.isEmpty())
            corpo.insert(QLatin1String(nome), valor);
    };
    por("query", p.query);
    por("params", p.params);
    por("videoId", p.videoId);
    por("browseId", p.browseId);
    por("continuation", p.continuacao);
    por("url", p.url);
    return QJsonDocument(corpo).toJson(QJsonDocument::Compact);
}

QString enderecoWeb(const QString& recurso) {
    return enderecos().apiWeb + u'/' + recurso + QStringLiteral("?prettyPrint=false");
}

// Turns a channel id into the browse id of its uploads: "UCabc" becomes "VLUUabc". Anything
// without the "UC" prefix, or with nothing after it, gives an empty string, which corpoPedidoWeb
// would then leave out.
QString browseIdUploadsWeb(const QString& idCanal) {
    if (!idCanal.startsWith(QLatin1String("UC")) || idCanal.size() < 3)
        return {};
    return QStringLiteral("VLUU") + idCanal.mid(2);
}

// The site writes text in several shapes: simpleText, a list of runs that must be joined, content,
// or a bare string. Runs "Hello " and "world" give "Hello world". A bare string converts to an
// empty object, so it falls through to the last line; any other value gives empty text.
QString textoWeb(const QJsonValue& valor) {
    const QJsonObject o = valor.toObject();
    if (o.contains(QLatin1String("simpleText")))
        return o.value(QLatin1String("simpleText")).toString();
    if (o.contains(QLatin1String("runs"))) {
        QString t;
        for (const QJsonValue& r : o.value(QLatin1String("runs")).toArray())
            t += r.toObject().value(QLatin1String("text")).toString();
        return t;
    }
    if (o.contains(QLatin1String("content")))
        return o.value(QLatin1String("content")).toString();
    return valor.isString() ? valor.toString() : QString();
}

bool respostaHtml(const QByteArray& corpo) {
    // A JSON answer starts with { or [; a page with <!DOCTYPE or <html, maybe after a byte order mark.
    QByteArray inicio = corpo.left(256).trimmed();
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio = inicio.mid(3).trimmed();
    return inicio.startsWith('<');
}

QString textoSemMarcacao(const QString& html) {
    static const QRegularExpression quebra(QStringLiteral("<(?:br|/p|/div|/li)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression marca(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entidade(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    QString t = html;
    t.replace(quebra, QStringLiteral(" "));
    t.remove(marca);
    QString r;
    qsizetype depois = 0;
    for (auto it = entidade.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(t).mid(depois, m.capturedStart() - depois);
        depois = m.capturedEnd();
        const QString nome = m.captured(1);
        char32_t c = 0;
        if (nome.startsWith(u'#')) {
            bool ok = false;
            const bool hexa = nome.size() > 1 && (nome[1] == u'x' || nome[1] == u'X');
            c = hexa ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok, 10);
            if (!ok || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                c = 0;
        } else {
            static const QHash<QString, char32_t> nomes{
                {QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},
                {QStringLiteral("gt"), u'>'},    {QStringLiteral("quot"), u'"'},
                {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), u' '}};
            c = nomes.value(nome, 0);
        }
        if (c != 0)
            r += QString::fromUcs4(&c, 1);
        else
            r += m.captured(0);
    }
    r += QStringView(t).mid(depois);
    return r.replace(espacos, QStringLiteral(" ")).trimmed();
}

QJsonObject lerRespostaWeb(const RespostaHttp& r, const QString& endereco) {
    if (r.status == 429)
        throw ErroResposta(ErroResposta::Tipo::muitosPedidos, QStringLiteral("HTTP 429 (%1)").arg(endereco),
                           QString(), r.repetirDepois);
    if (respostaHtml(r.corpo)) {
        // Asked from a region under the cookie rules, the site can answer its consent page (after a
        // redirect the network client follows) where the data should be.
        const QByteArray baixo = r.corpo.toLower();
        if (baixo.contains("consent.youtube.com") || baixo.contains("consent.google."))
            throw ErroResposta(ErroResposta::Tipo::consentimento,
                               QStringLiteral("A consent page came instead of ") + endereco);
        if (r.status >= 400)
            throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(r.status).arg(r.frase, endereco));
        throw ErroPaginaMudou(endereco);
    }
    QJsonParseError falha{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.corpo, &falha);
    if (r.status >= 400) {
        // {"error": {"code": 404, "message": "Requested entity was not found.", ...}}
        const QString mensagem =
            doc.object().value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
        throw Erro(QStringLiteral("HTTP %1 %2 (%3)")
                       .arg(r.status)
                       .arg(mensagem.isEmpty() ? r.frase : mensagem, endereco));
    }
    if (falha.error != QJsonParseError::NoError)
        throw ErroResposta(ErroResposta::Tipo::malformada,
                           QStringLiteral("Damaged answer of %1: %2").arg(endereco, falha.errorString()));
    if (!doc.isObject())
        throw ErroPaginaMudou(endereco);
    return doc.object();
}

std::optional<QDate> dataRelativaWeb(const QString& texto, const QDateTime& agora) {
    // Not anchored, so words before the age are allowed: "Streamed 2 days ago" still gives 2 days.
    // Six digits at most keep the number within an int.
    static const QRegularExpression relativa(
        QStringLiteral("(\\d{1,6})\\s+(second|minute|hour|day|week|month|year)s?\\s+ago"));
    static const QRegularExpression absoluta(
        QStringLiteral("\\b([A-Z][a-z]{2})\\s+(\\d{1,2}),\\s+(\\d{4})\\b"));
    // Counting is done in UTC, so the day does not depend on the time zone of the computer.
    const QDateTime base = agora.toUTC();
    if (const QRegularExpressionMatch m = relativa.match(texto); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        const QString u = m.captured(2);
        QDateTime d = base;
        if (u == QLatin1String("second"))
            d = base.addSecs(-n);
        else if (u == QLatin1String("minute"))
            d = base.addSecs(-qint64(n) * 60);
        else if (u == QLatin1String("hour"))
            d = base.addSecs(-qint64(n) * 3600);
        else if (u == QLatin1String("day"))
            d = base.addDays(-n);
        else if (u == QLatin1String("week"))
            d = base.addDays(-qint64(n) * 7);
        else if (u == QLatin1String("month"))
            d = base.addMonths(-n);
        else
            d = base.addYears(-n);
        if (d.isValid())
            return d.date();
        return std::nullopt;
    }
    if (const QRegularExpressionMatch m = absoluta.match(texto); m.hasMatch()) {
        // The C locale keeps the English month names readable whatever language the user's system
        // has.
        const QDate d = QLocale::c().toDate(m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3),
                                            QStringLiteral("MMM d yyyy"));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<qint64> visualizacoesExatasWeb(const QString& texto) {
    // Either form holds at most 18 digits, which fits in a qint64. Rounded counts such as "1.2M
    // views" do not match and give no value, so an approximation is never passed off as exact.
    static const QRegularExpression exata(QStringLiteral("^(\\d{1,3}(?:,\\d{3}){0,5}|\\d{1,18})\\s+views?$"));
    const QString t = texto.trimmed();
    if (t == QLatin1String("No views"))
        return 0;
    const QRegularExpressionMatch m = exata.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = m.captured(1).remove(u',').toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// An exact count is shown in the program's own form, while a rounded or "watching" text is kept as
// the site wrote it, since no exact number can be drawn from it.
QString visualizacoesPesquisaWeb(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return QStringLiteral("0");
    if (const auto n = visualizacoesExatasWeb(texto))
        return formatarMilhares(QString::number(*n)) + QStringLiteral(" visualizações");
    return texto.trimmed();
}

// Reads "m:ss" or "h:mm:ss": "1:02:03" gives 3600 + 120 + 3 = 3723. Other text, such as a live
// label, gives no value.
std::optional<qint64> segundosTextoWeb(const QString& texto) {
    static const QRegularExpression duracao(QStringLiteral("^(?:(\\d{1,4}):)?(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = duracao.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 horas = m.captured(1).toLongLong();
    const qint64 minutos = m.captured(2).toLongLong();
    const qint64 segundos = m.captured(3).toLongLong();
    // Minutes may pass 59 only when there are no hours: "75:10" is 4510 seconds, but "1:75:10" is
    // rejected.
    if (segundos > 59 || (m.hasCaptured(1) && minutos > 59))
        return std::nullopt;
    return horas * 3600 + minutos * 60 + segundos;
}

// Reads a first page and a continuation alike, since each leaves the other's part empty. Rows keep
// the order of the answer, and the first of several rows with the same id wins.
PaginaPesquisa lerPesquisaWeb(const QJsonObject& resposta, const QDateTime& agora, int limite) {
    Secoes s;
    const QJsonValue primeira = em(
        resposta, {"contents", "twoColumnSearchResultsRenderer", "primaryContents", "sectionListRenderer"});
    if (primeira.isObject()) {
        s.conhecida = true;
        lerSecao(primeira.toObject().value(QLatin1String("contents")).toArray(), s);
    }
    lerAcoesContinuacao(resposta, s, {"onResponseReceivedCommands", "onResponseReceivedActions"});

    PaginaPesquisa pagina;
    pagina.continuacao = s.continuacao;
    bool algumConhecido = false;
    QSet<QString> vistos;
    for (const QJsonValue& i : std::as_const(s.itens)) {
        const QJsonObject o = i.toObject();
        std::optional<ItemPesquisa> item;
        if (o.contains(QLatin1String("videoRenderer"))) {
            item = lerVideoRenderer(o.value(QLatin1String("videoRenderer")).toObject(), agora);
        } else if (str(o, {"lockupViewModel", "contentType"}) == QLatin1String("LOCKUP_CONTENT_TYPE_VIDEO")) {
            item = lerLockupVideo(o.value(QLatin1String("lockupViewModel")).toObject(), agora);
        } else {
            // Rows that are not videos give no entry, but a known name among their keys proves
            // that the format is still understood.
            for (auto it = o.begin(); it != o.end(); ++it)
                algumConhecido = algumConhecido || ignoradosPesquisa().contains(it.key());
            continue;
        }
        // Set before the row can be dropped, so a repeated id or a full page still counts as a
        // recognised answer. The limit skips rows without ending the loop.
        algumConhecido = true;
        if (item->entrada.id.isEmpty() || vistos.contains(item->entrada.id) || pagina.itens.size() >= limite)
            continue;
        vistos.insert(item->entrada.id);
        pagina.itens.append(*item);
    }
    // A known but empty section is a search without results and returns an empty page. Rows of
    // which none is known, or no known section at all, mean that the format has changed.
    if (!algumConhecido && (!s.conhecida || !s.itens.isEmpty()))
        throw ErroPaginaMudou(QStringLiteral("search"));
    return pagina;
}

QString dataPublicacaoWeb(const QString& texto) {
    // A time with its offset ("2014-12-20T22:30:00-08:00") falls on the day it is where the user is.
    if (texto.size() > 10) {
        const QDateTime quando = QDateTime::fromString(texto, Qt::ISODate);
        if (quando.isValid() && quando.timeSpec() != Qt::LocalTime)
            return QLocale().toString(quando.toLocalTime().date(), formatoDataCurta());
    }
    try {
        return dataEnvioLocal(texto);
    } catch (const Erro&) {
        return {}; // a date that does not exist is no date
    }
}

EstadoVideoWeb lerPlayerWeb(const QJsonObject& resposta, const QString& idVideo, DadosVideo& destino) {
    const QJsonObject detalhes = resposta.value(QLatin1String("videoDetails")).toObject();
    const QJsonObject jogavel = resposta.value(QLatin1String("playabilityStatus")).toObject();
    const QString status = jogavel.value(QLatin1String("status")).toString();
    // OK plays and LIVE_STREAM_OFFLINE is a broadcast not begun; every other status (UNPLAYABLE, ERROR,
    // LOGIN_REQUIRED, the age checks) refuses the video, even where the answer still describes it.
    const bool recusado =
        !jogavel.isEmpty() && status != QLatin1String("OK") && status != QLatin1String("LIVE_STREAM_OFFLINE");
    const auto recusa = [&] {
        return ErroVideoBloqueado(status.isEmpty() ? QStringLiteral("ERROR") : status, motivoRecusa(jogavel));
    };
    // Details without a title (only the id) describe nothing.
    if (!detalhes.contains(QLatin1String("title"))) {
        if (recusado)
            throw recusa();
        throw ErroPaginaMudou(QStringLiteral("player"));
    }
    const QString id = detalhes.value(QLatin1String("videoId")).toString();
    if (id != idVideo)
        throw ErroResposta(ErroResposta::Tipo::outroVideo,
                           QStringLiteral("The answer is about video '%1', not '%2'.").arg(id, idVideo));

    // Only the id and the title are needed; what else cannot be read is left unknown.
    destino.redefinir();
    destino.id = id;
    destino.titulo = textoWeb(detalhes.value(QLatin1String("title")));
    const std::optional<qint64> segundos = contagem(str(detalhes, {"lengthSeconds"}));
    if (segundos)
        destino.duracao = QString::number(*segundos);
    const std::optional<qint64> vistas = contagem(str(detalhes, {"viewCount"}));
    destino.visualizacoes = vistas ? formatarMilhares(QString::number(*vistas)) : QStringLiteral("0");
    destino.idCanal = str(detalhes, {"channelId"});
    destino.autor = str(detalhes, {"author"});
    destino.descricao = str(detalhes, {"shortDescription"});
    const QJsonValue micro = em(resposta, {"microformat", "playerMicroformatRenderer"});
    destino.dataEnvio = dataPublicacaoWeb(str(micro, {"publishDate"}));
    if (destino.dataEnvio.isEmpty())
        destino.dataEnvio = dataPublicacaoWeb(str(micro, {"uploadDate"}));

    EstadoVideoWeb estado = EstadoVideoWeb::gravado;
    if (detalhes.value(QLatin1String("isUpcoming")).toBool() ||
        status == QLatin1String("LIVE_STREAM_OFFLINE"))
        estado = EstadoVideoWeb::agendado;
    else if (detalhes.value(QLatin1String("isLive")).toBool() ||
             em(micro, {"liveBroadcastDetails", "isLiveNow"}).toBool() ||
             (detalhes.value(QLatin1String("isLiveContent")).toBool() && segundos.value_or(0) == 0))
        // A broadcast that has ended is live content too, but has its length.
        estado = EstadoVideoWeb::aoVivo;
    if (estado == EstadoVideoWeb::agendado)
        destino.duracao = QString::number(duracaoAgendada);
    else if (estado == EstadoVideoWeb::aoVivo)
        destino.duracao = QString::number(duracaoAoVivo);
    if (recusado)
        throw recusa();
    return estado;
}

std::optional<qint64> lerGosteiWeb(const QJsonObject& respostaNext) {
    // Today's button says "like this video along with 4,321 other people"; the older one "4,321 likes".
    static const QRegularExpression junto(
        QStringLiteral("along with ([\\d,]{1,25}) other (?:people|person)"));
    static const QRegularExpression curtidas(QStringLiteral("^([\\d,]{1,25}) likes?$"));
    QList<QJsonValue> primarias;
    // The search is kept to the video's own information block, so labels elsewhere in the answer,
    // such as those of other videos, cannot be taken for its likes.
    coletar(em(respostaNext, {"contents", "twoColumnWatchNextResults"}),
            QLatin1String("videoPrimaryInfoRenderer"), primarias);
    QList<QJsonValue> textos;
    for (const QJsonValue& p : primarias) {
        coletar(p, QLatin1String("accessibilityText"), textos);
        coletar(p, QLatin1String("label"), textos);
    }
    // The plain count first: the older button also says "along with" one less than it.
    for (const QRegularExpression* forma : {&curtidas, &junto}) {
        for (const QJsonValue& t : std::as_const(textos)) {
            const QRegularExpressionMatch m = forma->match(t.toString().trimmed());
            bool ok = false;
            const qint64 n = m.hasMatch() ? m.captured(1).remove(u',').toLongLong(&ok) : 0;
            // A match made of commas alone or too large for a qint64 fails the conversion, and the
            // search goes on to the next text. "4,321 likes" gives 4321.
            if (ok)
                return n;
        }
    }
    return std::nullopt;
}

QStringList lerDetalhesWeb(const QJsonObject& respostaPlayer, const QJsonObject& respostaNext,
                           const QString& idVideo) {
    DadosVideo v;
    try {
        lerPlayerWeb(respostaPlayer, idVideo, v);
    } catch (const ErroVideoBloqueado&) {
        // The details of a video that will not play here are still its details.
        if (v.titulo.isEmpty())
            throw;
    }
    QStringList d(10);
    const auto gostei = lerGosteiWeb(respostaNext);
    d[0] = gostei ? formatarMilhares(QString::number(*gostei)) : QStringLiteral("X");
    d[1] = QStringLiteral("X");
    d[2] = v.titulo;
    d[3] = v.duracao;
    d[4] = v.id;
    d[5] = v.visualizacoes;
    d[6] = v.dataEnvio.isEmpty() ? QStringLiteral("X") : v.dataEnvio;
    d[7] = v.autor;
    d[8] = v.descricao;
    d[9] = v.idCanal;
    return d;
}

PaginaCanalWeb lerPaginaCanalWeb(const QJsonObject& resposta, const QDateTime& agora) {
    Secoes s;
    QList<QJsonValue> listas;
    coletar(em(resposta, {"contents", "twoColumnBrowseResultsRenderer", "tabs"}),
            QLatin1String("playlistVideoListRenderer"), listas);
    for (const QJsonValue& l : std::as_const(listas)) {
        s.conhecida = true;
        lerSecao(l.toObject().value(QLatin1String("contents")).toArray(), s);
    }
    lerAcoesContinuacao(resposta, s, {"onResponseReceivedActions", "onResponseReceivedCommands"});

    PaginaCanalWeb pagina;
    pagina.continuacao = s.continuacao;
    bool algumConhecido = false;
    for (const QJsonValue& i : std::as_const(s.itens)) {
        const QJsonObject v = i.toObject().value(QLatin1String("playlistVideoRenderer")).toObject();
        if (v.isEmpty())
            continue;
        algumConhecido = true;
        VideoCanal c;
        c.id = v.value(QLatin1String("videoId")).toString();
        if (c.id.isEmpty())
            continue;
        c.titulo = textoWeb(v.value(QLatin1String("title")));
        const QList<QJsonValue> estilos = estilosMiniatura(v);
        if (v.contains(QLatin1String("upcomingEventData")) || temEstilo(estilos, QLatin1String("UPCOMING")))
            c.tempo = QString::number(duracaoAgendada);
        else if (const auto segundos = contagem(str(v, {"lengthSeconds"})))
            c.tempo = QString::number(*segundos);
        else if (const auto t = segundosTextoWeb(textoWeb(v.value(QLatin1String("lengthText")))))
            c.tempo = QString::number(*t);
        else if (temEstilo(estilos, QLatin1String("LIVE")))
            c.tempo = QString::number(duracaoAoVivo);
        else
            c.tempo = QStringLiteral("0");
        c.data = dataCurta(dataRelativaWeb(textoWeb(v.value(QLatin1String("videoInfo"))), agora));
        pagina.videos.append(c);
    }
    if (!s.conhecida || (!algumConhecido && !s.itens.isEmpty())) {
        for (const QJsonValue& a : resposta.value(QLatin1String("alerts")).toArray()) {
            const QJsonObject o = a.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                const QString t = textoWeb(it.value().toObject().value(QLatin1String("text")));
                if (!t.isEmpty() && pagina.alerta.isEmpty())
                    pagina.alerta = t;
            }
        }
        if (pagina.alerta.isEmpty())
            throw ErroPaginaMudou(QStringLiteral("browse"));
    }
    return pagina;
}

// Two failures are kept apart: no endpoint at all means a changed format, while an endpoint that
// leads elsewhere means the address is valid but not a channel's.
QString lerResolverWeb(const QJsonObject& resposta) {
    const QJsonObject ponto = resposta.value(QLatin1String("endpoint")).toObject();
    if (ponto.isEmpty())
        throw ErroPaginaMudou(QStringLiteral("resolve_url"));
    const QString id = str(ponto, {"browseEndpoint", "browseId"});
    if (!id.startsWith(QLatin1String("UC")))
        throw Erro(QStringLiteral("The address is not a channel's."));
    return id;
}

} // namespace mirvane
