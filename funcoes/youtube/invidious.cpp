/*
 * Builds the request addresses of the Invidious API and turns its JSON answers into the program's
 * records. Nothing here sends a request or keeps state: a caller asks for an address, fetches it
 * and hands the answer to the matching reader. The readers keep apart an error reported by the
 * instance, an answer in an unknown shape and a valid answer that is merely empty. Numbers and
 * dates go through shared helpers, which treat unreadable values as absent instead of failing.
 */
#include "youtube/invidious.h"

#include "enderecos.h"
#include "metadados.h"
#include "textoJson.h"
#include "youtube/erros.h"

#include <QJsonArray>
#include <QUrl>

namespace mirvane {

namespace {

// Encodes reserved characters as well, so a value cannot end its own parameter or path segment:
// "a&b" becomes "a%26b".
QString codificar(const QString& valor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// Removes every trailing slash, since the paths added afterwards begin with one.
QString semBarraFinal(QString base) {
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

// Numbers come as JSON numbers; a few instances give them as text.
std::optional<qint64> inteiro(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The upper bound stays below the limit of qint64, about 9.22e18, because converting a
        // larger double is undefined. NaN fails both comparisons, and a fraction is cut off: 12.7
        // gives 12.
        if (d >= 0 && d < 9.0e18)
            return qint64(d);
        return std::nullopt;
    }
    bool ok = false;
    // A value that is neither number nor text reads as an empty string here, so it fails to parse
    // and counts as absent. So does text with separators, such as "1,234".
    const qint64 n = v.toString().toLongLong(&ok);
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

QString dataUnix(const QJsonValue& v) {
    const auto s = inteiro(v);
    if (!s || *s > 253402300799) // beyond the year 9999
        return {};
    // The day is taken in UTC, so the result does not depend on the machine's time zone up to this
    // point: 86400 gives "1970-01-02", which dataEnvioLocal then converts.
    return dataEnvioLocal(QDateTime::fromSecsSinceEpoch(*s, Qt::UTC).date().toString(Qt::ISODate));
}

// Never returns. The instance's own error text takes precedence; without one the answer counts as
// a changed shape, with onde naming the request concerned.
[[noreturn]] void falhaInstancia(const QJsonObject& o, const char* onde) {
    const QString texto = o.value(QLatin1String("error")).toString();
    if (!texto.isEmpty())
        throw Erro(texto);
    throw ErroPaginaMudou(QLatin1String(onde));
}

ItemPesquisa lerItem(const QJsonObject& o) {
    ItemPesquisa item;
    EntradaPesquisa& e = item.entrada;
    e.id = o.value(QLatin1String("videoId")).toString();
    e.titulo = o.value(QLatin1String("title")).toString();
    e.canal = o.value(QLatin1String("author")).toString();
    e.imagem = enderecoMiniatura(e.id);
    item.idCanal = o.value(QLatin1String("authorId")).toString();
    item.aoVivo = o.value(QLatin1String("liveNow")).toBool();
    const auto segundos = inteiro(o.value(QLatin1String("lengthSeconds")));
    // A live video or a length of zero leaves the time unset, so no false duration is shown.
    if (segundos && *segundos > 0 && !item.aoVivo)
        e.tempo = formatarDuracao(*segundos);
    // viewCount of a live video counts the people watching: the text says so.
    const auto vistas = inteiro(o.value(QLatin1String("viewCount")));
    if (item.aoVivo && o.contains(QLatin1String("viewCountText")))
        e.visualizacoes = o.value(QLatin1String("viewCountText")).toString();
    else if (vistas)
        e.visualizacoes = formatarMilhares(QString::number(*vistas)) + QStringLiteral(" visualizações");
    item.data = dataUnix(o.value(QLatin1String("published")));
    item.descricao = o.value(QLatin1String("description")).toString();
    return item;
}

VideoCanal lerVideoCanal(const QJsonObject& o) {
    VideoCanal v;
    v.id = o.value(QLatin1String("videoId")).toString();
    v.titulo = o.value(QLatin1String("title")).toString();
    v.descricao = o.value(QLatin1String("description")).toString();
    v.data = dataUnix(o.value(QLatin1String("published")));
    const auto segundos = inteiro(o.value(QLatin1String("lengthSeconds")));
    // Plain seconds, not the formatted time of a search entry: 3725 stays "3725", and a missing
    // length becomes "0".
    v.tempo = QString::number(segundos.value_or(0));
    return v;
}

} // namespace

// Positions 0 to 3 index the table; anything else falls back to relevance.
QString ordemInvidious(int posicaoOrdem) {
    static constexpr const char* ordens[] = {"upload_date", "view_count", "relevance", "rating"};
    return QLatin1String(posicaoOrdem >= 0 && posicaoOrdem < 4 ? ordens[posicaoOrdem] : ordens[2]);
}

// True only for the position that ordemInvidious maps to "rating".
bool ordemAproximadaInvidious(int posicaoOrdem) {
    return posicaoOrdem == 3;
}

// Position 0 and positions outside the table give an empty text, which makes
// enderecoPesquisaInvidious leave the date parameter out.
QString dataInvidious(int posicaoData) {
    static constexpr const char* datas[] = {"", "today", "week", "month"};
    return QLatin1String(posicaoData >= 0 && posicaoData < 4 ? datas[posicaoData] : datas[0]);
}

// The words "a b" with date position 1, order position 0 and page 0 end in
// "/api/v1/search?q=a%20b&type=video&sort_by=upload_date&date=today&page=1"; pages below 1 are
// raised to 1.
QString enderecoPesquisaInvidious(const QString& instancia, const QString& palavras, int posicaoData,
                                  int posicaoOrdem, int pagina) {
    QString e = semBarraFinal(instancia) + QStringLiteral("/api/v1/search?q=") + codificar(palavras) +
                QStringLiteral("&type=video&sort_by=") + ordemInvidious(posicaoOrdem);
    const QString data = dataInvidious(posicaoData);
    if (!data.isEmpty())
        e += QStringLiteral("&date=") + data;
    return e + QStringLiteral("&page=") + QString::number(std::max(1, pagina));
}

QString enderecoVideoInvidious(const QString& instancia, const QString& idVideo) {
    return semBarraFinal(instancia) + QStringLiteral("/api/v1/videos/") + codificar(idVideo);
}

QString enderecoCanalInvidious(const QString& instancia, const QString& idCanal, const QString& continuacao) {
    QString e = semBarraFinal(instancia) + QStringLiteral("/api/v1/channels/") + codificar(idCanal) +
                QStringLiteral("/videos");
    if (!continuacao.isEmpty())
        e += QStringLiteral("?continuation=") + codificar(continuacao);
    return e;
}

// The address is encoded whole, otherwise its own "?" and "&" would be read as part of the outer
// query.
QString enderecoResolverInvidious(const QString& instancia, const QString& endereco) {
    return semBarraFinal(instancia) + QStringLiteral("/api/v1/resolveurl?url=") + codificar(endereco);
}

QList<ItemPesquisa> lerPesquisaInvidious(const QJsonDocument& resposta, int limite) {
    if (!resposta.isArray())
        falhaInstancia(resposta.object(), "search");
    const QJsonArray lista = resposta.array();
    QList<ItemPesquisa> itens;
    // Tells no results from an unknown format. An empty list is valid, and a list of only channels
    // gives an empty result, but a non-empty list without a single known type throws.
    bool algumConhecido = lista.isEmpty();
    for (const QJsonValue& v : lista) {
        const QJsonObject o = v.toObject();
        const QString tipo = o.value(QLatin1String("type")).toString();
        if (tipo == QLatin1String("channel") || tipo == QLatin1String("playlist") ||
            tipo == QLatin1String("hashtag"))
            algumConhecido = true;
        if (tipo != QLatin1String("video") && tipo != QLatin1String("shortVideo"))
            continue;
        algumConhecido = true;
        ItemPesquisa item = lerItem(o);
        // An entry without an id is dropped yet still counts as a known type. Past the limit the
        // loop goes on without adding entries.
        if (!item.entrada.id.isEmpty() && itens.size() < limite)
            itens.append(item);
    }
    if (!algumConhecido)
        throw ErroPaginaMudou(QStringLiteral("search"));
    return itens;
}

void lerVideoInvidious(const QJsonObject& r, const QString& idVideo, DadosVideo& destino) {
    // An error counts only when there is no videoId; an answer with both is read as a video. If
    // the error is not text, the exception falls back to "ERROR" as its message.
    if (r.contains(QLatin1String("error")) && !r.contains(QLatin1String("videoId")))
        throw ErroVideoBloqueado(QStringLiteral("ERROR"), r.value(QLatin1String("error")).toString());
    if (!r.contains(QLatin1String("videoId")))
        throw ErroPaginaMudou(QStringLiteral("videos"));
    const QString id = r.value(QLatin1String("videoId")).toString();
    if (id != idVideo)
        throw Erro(QStringLiteral("The answer is about video '%1', not '%2'.").arg(id, idVideo));
    // Reset only after the checks above, so a rejected answer leaves the caller's record as it
    // was. Fields not assigned below, such as naoGostei, keep the value redefinir gives them, as
    // does gostei when likeCount is absent.
    destino.redefinir();
    destino.id = id;
    destino.titulo = r.value(QLatin1String("title")).toString();
    destino.duracao = QString::number(inteiro(r.value(QLatin1String("lengthSeconds"))).value_or(0));
    const auto vistas = inteiro(r.value(QLatin1String("viewCount")));
    destino.visualizacoes = vistas ? formatarMilhares(QString::number(*vistas)) : QStringLiteral("0");
    destino.idCanal = r.value(QLatin1String("authorId")).toString();
    destino.autor = r.value(QLatin1String("author")).toString();
    destino.descricao = r.value(QLatin1String("description")).toString();
    destino.dataEnvio = dataUnix(r.value(QLatin1String("published")));
    if (const auto gostei = inteiro(r.value(QLatin1String("likeCount"))))
        destino.gostei = formatarMilhares(QString::number(*gostei));
}

QStringList lerDetalhesInvidious(const QJsonObject& resposta, const QString& idVideo) {
    DadosVideo v;
    lerVideoInvidious(resposta, idVideo, v);
    // The values are told apart only by their position, so this order must stay as it is.
    return {v.gostei,
            v.naoGostei,
            v.titulo,
            v.duracao,
            v.id,
            v.visualizacoes,
            v.dataEnvio.isEmpty() ? QStringLiteral("X") : v.dataEnvio,
            v.autor,
            v.descricao,
            v.idCanal};
}

PaginaCanalWeb lerCanalInvidious(const QJsonDocument& resposta) {
    QJsonArray lista;
    PaginaCanalWeb pagina;
    // Accepts two shapes: a bare array, which has no continuation, and an object with "videos" and
    // perhaps a continuation. An empty continuation must end the paging, because
    // enderecoCanalInvidious would ask for the first page again with it.
    if (resposta.isArray()) {
        lista = resposta.array();
    } else {
        const QJsonObject o = resposta.object();
        if (!o.value(QLatin1String("videos")).isArray())
            falhaInstancia(o, "channels");
        lista = o.value(QLatin1String("videos")).toArray();
        pagina.continuacao = o.value(QLatin1String("continuation")).toString();
    }
    // Same rule as in the search: an empty list is a valid answer, while entries that all lack
    // videoId mean an unknown shape.
    bool algumConhecido = lista.isEmpty();
    for (const QJsonValue& v : lista) {
        const QJsonObject o = v.toObject();
        if (!o.contains(QLatin1String("videoId")))
            continue;
        algumConhecido = true;
        pagina.videos.append(lerVideoCanal(o));
    }
    if (!algumConhecido)
        throw ErroPaginaMudou(QStringLiteral("channels"));
    return pagina;
}

QString lerResolverInvidious(const QJsonObject& resposta) {
    const QString id = resposta.value(QLatin1String("ucid")).toString();
    if (id.isEmpty())
        falhaInstancia(resposta, "resolveurl");
    return id;
}

} // namespace mirvane
