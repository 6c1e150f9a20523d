#include "youtube/invidious.h"

#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/metadados.h"
#include "youtube/web.h"

#include <QJsonArray>
#include <QRegularExpression>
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

// Reasons that are about the instance, not the video: it would refuse every video alike (no helper
// process, YouTube refusing the instance's requests or its address).
bool recusaDaInstancia(const QString& motivo) {
    static const QRegularExpression geral(
        QStringLiteral("companion|returned status code|non[ -]200 status code|not a bot"),
        QRegularExpression::CaseInsensitiveOption);
    return geral.match(motivo).hasMatch();
}

[[noreturn]] void falhaInstancia(const QJsonObject& o, int status, PedidoInvidious pedido, const char* onde) {
    const QJsonValue erro = o.value(QLatin1String("error"));
    if (!erro.isString())
        throw ErroPaginaMudou(QLatin1String(onde));
    // Some reasons carry links: their words are shown, never their markup.
    const QString motivo = textoSemMarcacao(erro.toString());
    if (recusaDaInstancia(motivo))
        throw ErroResposta(ErroResposta::Tipo::instanciaSemYouTube,
                           QStringLiteral("The instance cannot get videos from YouTube: ") + motivo, motivo);
    if (pedido == PedidoInvidious::video) {
        if (status == 404)
            throw ErroVideoIndisponivel(false, motivo);
        throw ErroVideoBloqueado(QStringLiteral("ERROR"), motivo);
    }
    if (pedido == PedidoInvidious::pesquisa)
        throw ErroResposta(ErroResposta::Tipo::recusaInstancia,
                           QStringLiteral("The instance refused: ") + motivo, motivo);
    throw Erro(motivo.isEmpty() ? QStringLiteral("The instance refused.") : motivo);
}

// What an item says of a broadcast: liveNow and the livestream type are live; isUpcoming, the
// scheduled type and a premiere without a length yet are to come.
struct Transmissao {
    bool aoVivo = false;
    bool agendado = false;
};

Transmissao transmissao(const QJsonObject& o, const std::optional<qint64>& segundos) {
    const QString tipo = o.value(QLatin1String("type")).toString();
    Transmissao t;
    t.agendado = o.value(QLatin1String("isUpcoming")).toBool() || tipo == QLatin1String("scheduled") ||
                 (o.contains(QLatin1String("premiereTimestamp")) && segundos.value_or(0) == 0);
    t.aoVivo =
        !t.agendado && (o.value(QLatin1String("liveNow")).toBool() || tipo == QLatin1String("livestream"));
    return t;
}

QString duracaoTransmissao(const Transmissao& t, const std::optional<qint64>& segundos) {
    if (t.agendado)
        return QString::number(duracaoAgendada);
    if (t.aoVivo)
        return QString::number(duracaoAoVivo);
    return QString::number(segundos.value_or(0));
}

ItemPesquisa lerItem(const QJsonObject& o) {
    ItemPesquisa item;
    EntradaPesquisa& e = item.entrada;
    e.id = o.value(QLatin1String("videoId")).toString();
    e.titulo = o.value(QLatin1String("title")).toString();
    e.canal = o.value(QLatin1String("author")).toString();
    e.imagem = enderecoMiniatura(e.id);
    item.idCanal = o.value(QLatin1String("authorId")).toString();
    const auto segundos = inteiro(o.value(QLatin1String("lengthSeconds")));
    const Transmissao t = transmissao(o, segundos);
    item.aoVivo = t.aoVivo;
    item.agendado = t.agendado;
    if (segundos && *segundos > 0 && !item.aoVivo && !item.agendado)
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
    v.tempo = duracaoTransmissao(transmissao(o, segundos), segundos);
    return v;
}

} // namespace

QString ordemInvidious(int posicaoOrdem) {
    return posicaoOrdem == 1 ? QStringLiteral("views") : QStringLiteral("relevance");
}

bool ordemAproximadaInvidious(int posicaoOrdem) {
    return posicaoOrdem == 0 || posicaoOrdem == 3;
}

bool enderecoInstanciaValido(const QString& instancia) {
    const QUrl url(instancia.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Position 0 and positions outside the table give an empty text, which makes
// enderecoPesquisaInvidious leave the date parameter out.
QString dataInvidious(int posicaoData) {
    static constexpr const char* datas[] = {"", "today", "week", "month"};
    return QLatin1String(posicaoData >= 0 && posicaoData < 4 ? datas[posicaoData] : datas[0]);
}

QString enderecoPesquisaInvidious(const QString& instancia, const QString& palavras, int posicaoData,
                                  int posicaoOrdem, int pagina) {
    QString e = semBarraFinal(instancia) + QStringLiteral("/api/v1/search?q=") + codificar(palavras) +
                QStringLiteral("&type=video&sort=") + ordemInvidious(posicaoOrdem);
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

QString enderecoEstatisticasInvidious(const QString& instancia) {
    return semBarraFinal(instancia) + QStringLiteral("/api/v1/stats");
}

QJsonDocument lerRespostaInvidious(const RespostaHttp& r, const QString& endereco, PedidoInvidious pedido) {
    if (r.status == 429)
        throw ErroResposta(ErroResposta::Tipo::muitosPedidosInstancia,
                           QStringLiteral("HTTP 429 (%1)").arg(endereco), QString(), r.repetirDepois);
    // The instance's web front end, a block page in front of it or a proxy's page: no API answered.
    if (respostaHtml(r.corpo))
        throw ErroResposta(ErroResposta::Tipo::paginaWebInstancia,
                           QStringLiteral("HTTP %1: a web page instead of the API's answer (%2)")
                               .arg(r.status)
                               .arg(endereco));
    QJsonParseError falha{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.corpo, &falha);
    if (falha.error != QJsonParseError::NoError) {
        if (r.status >= 400)
            throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(r.status).arg(r.frase, endereco));
        throw ErroResposta(ErroResposta::Tipo::malformada,
                           QStringLiteral("Damaged answer of %1: %2").arg(endereco, falha.errorString()));
    }
    // {"error": "..."} (with "errorBacktrace" where the instance failed itself).
    const QJsonObject o = doc.object();
    if (o.contains(QLatin1String("error")) && (r.status >= 400 || !o.contains(QLatin1String("videoId"))))
        falhaInstancia(o, r.status, pedido, "error");
    if (r.status >= 400)
        throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(r.status).arg(r.frase, endereco));
    return doc;
}

bool ehEstatisticasInvidious(const QJsonDocument& resposta) {
    return resposta.object()
               .value(QLatin1String("software"))
               .toObject()
               .value(QLatin1String("name"))
               .toString()
               .compare(QLatin1String("invidious"), Qt::CaseInsensitive) == 0;
}

QList<ItemPesquisa> lerPesquisaInvidious(const QJsonDocument& resposta, int limite) {
    if (!resposta.isArray())
        falhaInstancia(resposta.object(), 200, PedidoInvidious::pesquisa, "search");
    const QJsonArray lista = resposta.array();
    QList<ItemPesquisa> itens;
    bool algumConhecido = lista.isEmpty();
    for (const QJsonValue& v : lista) {
        const QJsonObject o = v.toObject();
        const QString tipo = o.value(QLatin1String("type")).toString();
        if (tipo == QLatin1String("channel") || tipo == QLatin1String("playlist") ||
            tipo == QLatin1String("hashtag"))
            algumConhecido = true;
        if (tipo != QLatin1String("video") && tipo != QLatin1String("shortVideo") &&
            tipo != QLatin1String("livestream") && tipo != QLatin1String("scheduled"))
            continue;
        algumConhecido = true;
        ItemPesquisa item = lerItem(o);
        if (!item.entrada.id.isEmpty() && itens.size() < limite)
            itens.append(item);
    }
    if (!algumConhecido)
        throw ErroPaginaMudou(QStringLiteral("search"));
    return itens;
}

void lerVideoInvidious(const QJsonObject& r, const QString& idVideo, DadosVideo& destino) {
    if (r.contains(QLatin1String("error")) && !r.contains(QLatin1String("videoId")))
        falhaInstancia(r, 200, PedidoInvidious::video, "videos");
    if (!r.contains(QLatin1String("videoId")))
        throw ErroPaginaMudou(QStringLiteral("videos"));
    const QString id = r.value(QLatin1String("videoId")).toString();
    if (id != idVideo)
        throw ErroResposta(ErroResposta::Tipo::outroVideo,
                           QStringLiteral("The answer is about video '%1', not '%2'.").arg(id, idVideo));
    destino.redefinir();
    destino.id = id;
    destino.titulo = r.value(QLatin1String("title")).toString();
    const auto segundos = inteiro(r.value(QLatin1String("lengthSeconds")));
    destino.duracao = duracaoTransmissao(transmissao(r, segundos), segundos);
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
    if (resposta.isArray()) {
        lista = resposta.array();
    } else {
        const QJsonObject o = resposta.object();
        if (!o.value(QLatin1String("videos")).isArray())
            falhaInstancia(o, 200, PedidoInvidious::canal, "channels");
        lista = o.value(QLatin1String("videos")).toArray();
        pagina.continuacao = o.value(QLatin1String("continuation")).toString();
    }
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
        falhaInstancia(resposta, 200, PedidoInvidious::resolver, "resolveurl");
    return id;
}

} // namespace mirvane
