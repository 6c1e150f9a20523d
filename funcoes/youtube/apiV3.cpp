#include "youtube/apiV3.h"

#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "youtube/metadados.h"
#include "youtube/pesquisa.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace mirvane {

namespace {

// Everything but letters, digits and "-._~" is escaped, so a "&" or "#" typed in a search cannot
// end the value. The result is ASCII, which fromLatin1 keeps intact.
QString codificar(const QString& valor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// The value at a path of an object (see valorCaminho), as text.
QString texto(const QJsonObject& objeto, const char* caminho) {
    // A path that leads nowhere throws Erro, so this also serves as the check that a required
    // member is there; optional ones are asked with tem first.
    return textoValor(valorCaminho(QJsonDocument(objeto), QLatin1String(caminho)));
}

// A missing section reads as an empty object, so the answer is false and nothing throws.
bool tem(const QJsonObject& objeto, const char* secao, const char* membro) {
    return objeto.value(QLatin1String(secao)).toObject().contains(QLatin1String(membro));
}

QJsonArray itens(const QJsonObject& resposta) {
    return resposta.value(QLatin1String("items")).toArray();
}

// search.list gives titles with HTML character references ("Don&#39;t"); the page escapes its
// values itself, so they are read back to plain text first.
QString desescaparHtml(const QString& t) {
    if (!t.contains(u'&'))
        return t;
    QString r;
    r.reserve(t.size());
    // A single pass: replaced text is not read again, so "&amp;lt;" gives "&lt;" and not "<".
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'&') {
            const qsizetype fim = t.indexOf(u';', i);
            // The limit keeps a plain "&" from reaching for a distant semicolon; the highest code
            // point, "#x10FFFF", still fits. With no semicolon fim is -1 and the test fails too.
            if (fim > i && fim - i <= 10) {
                const QStringView nome = QStringView(t).mid(i + 1, fim - i - 1);
                char32_t c = 0;
                if (nome == u"amp")
                    c = u'&';
                else if (nome == u"lt")
                    c = u'<';
                else if (nome == u"gt")
                    c = u'>';
                else if (nome == u"quot")
                    c = u'"';
                else if (nome == u"apos")
                    c = u'\'';
                else if (nome.startsWith(u'#')) {
                    bool ok = false;
                    const uint n = nome.startsWith(u"#x") || nome.startsWith(u"#X")
                                       ? nome.mid(2).toUInt(&ok, 16)
                                       : nome.mid(1).toUInt(&ok, 10);
                    // Zero, surrogates and numbers beyond Unicode are no characters: c stays 0 and
                    // the reference is copied as it stands, as is an unknown name.
                    if (ok && n > 0 && n <= 0x10FFFF && (n < 0xD800 || n > 0xDFFF))
                        c = n;
                }
                if (c != 0) {
                    r += QString::fromUcs4(&c, 1);
                    i = fim;
                    continue;
                }
            }
        }
        r += t.at(i);
    }
    return r;
}

QString juntarIds(const QStringList& ids) {
    QStringList codificados;
    for (const QString& id : ids)
        codificados.append(codificar(id));
    return codificados.join(u',');
}

// videos.list for the identifiers of a page; nothing is asked for none.
QJsonObject pedirVideos(QNetworkAccessManager& cliente, const QString& chave, const QStringList& ids,
                        const char* partes) {
    // The empty object has no items, so completarPesquisaV3 then leaves its entries as they are,
    // without a special case.
    if (ids.isEmpty())
        return {};
    return pedirApiV3(cliente, chave, QStringLiteral("videos"),
                      QStringLiteral("part=") + QLatin1String(partes) + QStringLiteral("&id=") +
                          juntarIds(ids) + QStringLiteral("&maxResults=50"));
}

// The items of a videos.list answer by identifier: it leaves out what it does not know.
QHash<QString, QJsonObject> itensPorId(const QJsonObject& videos) {
    QHash<QString, QJsonObject> r;
    for (const QJsonValue& item : itens(videos)) {
        const QJsonObject o = item.toObject();
        r.insert(o.value(QLatin1String("id")).toString(), o);
    }
    return r;
}

QJsonObject umVideo(QNetworkAccessManager& cliente, const QString& chave, const QString& idVideo) {
    const QJsonObject resposta =
        pedirApiV3(cliente, chave, QStringLiteral("videos"),
                   QStringLiteral("part=snippet,contentDetails,statistics&id=") + codificar(idVideo));
    const QJsonArray lista = itens(resposta);
    // A missing or private video is answered with success and an empty list, so the status does
    // not show it. The false tells this case from an owner's ban on embedding, for which oembed
    // passes true.
    if (lista.isEmpty())
        throw ErroVideoIndisponivel(false, QStringLiteral("The video ") + idVideo +
                                               QStringLiteral(" does not exist or is private."));
    const QJsonObject item = lista.first().toObject();
    // An answer about another video must not be taken for the one asked for.
    const QString recebido = textoValor(item.value(QLatin1String("id")));
    if (recebido != idVideo)
        throw Erro(QStringLiteral("The answer is about the video %1, not %2.").arg(recebido, idVideo));
    return item;
}

QJsonObject oembed(QNetworkAccessManager& cliente, const QString& idVideo) {
    // The watch address is escaped whole, so its own "?" and "=" stay inside the url parameter.
    const QString endereco = enderecos().oembed + QStringLiteral("/oembed?url=") +
                             codificar(enderecoAssistir(idVideo)) + QStringLiteral("&format=json");
    const RespostaHttp resposta = obterRespostaUrl(cliente, endereco);
    // oEmbed answers 404 for a video that does not exist or is private, 401 (403 at times) when its
    // owner forbids embedding it.
    if (resposta.status == 404)
        throw ErroVideoIndisponivel(false, QStringLiteral("oEmbed does not know the video ") + idVideo);
    if (resposta.status == 401 || resposta.status == 403)
        throw ErroVideoIndisponivel(true, QStringLiteral("The video %1 may not be embedded.").arg(idVideo));
    if (resposta.status >= 400)
        throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(resposta.status).arg(resposta.frase, endereco));
    const QJsonDocument doc = analisarJson(QString::fromUtf8(resposta.corpo));
    if (!doc.isObject())
        throw Erro(QStringLiteral("Invalid oEmbed answer for ") + idVideo);
    return doc.object();
}

// The duration of a videos.list item in whole seconds; a live or upcoming broadcast (whose duration
// reads P0D) as duracaoAoVivo or duracaoAgendada.
qint64 duracaoItem(const QJsonObject& v) {
    const QString transmissao =
        v.value(QLatin1String("snippet")).toObject().value(QLatin1String("liveBroadcastContent")).toString();
    // The broadcast state is judged before the duration, since P0D would otherwise pass as a video
    // of 0 seconds.
    if (transmissao == QLatin1String("live"))
        return duracaoAoVivo;
    if (transmissao == QLatin1String("upcoming"))
        return duracaoAgendada;
    return segundosDuracaoIso(texto(v, "contentDetails.duration"));
}

} // namespace

// Works on the path alone: "/@ana" gives "@ana", "/channel/UC1" gives "UC1", "/user/ana" gives
// "ana", and "/c/ana" gives nothing. Empty parts are skipped, so a closing "/" changes nothing.
QString canalAutorOembed(const QString& enderecoAutor) {
    const QStringList partes = QUrl(enderecoAutor).path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return {};
    const QString ultima = partes.last();
    if (ultima.size() > 1 && ultima.startsWith(u'@'))
        return ultima;
    const QString antes = partes.size() >= 2 ? partes.at(partes.size() - 2) : QString();
    if (antes == QLatin1String("channel") || antes == QLatin1String("user"))
        return ultima;
    return {};
}

// Collects digits in numero until a unit letter turns them into seconds. "PT1H2M3S" adds 3600, 120
// and 3 and gives 3723; "P1DT1H" adds 86400 and 3600 and gives 90000.
qint64 segundosDuracaoIso(const QString& duracao) {
    const auto invalida = [&duracao] {
        return Erro(QStringLiteral("'%1' is not a valid duration").arg(duracao));
    };
    QStringView d(duracao);
    if (!d.startsWith(u'P') || d.size() < 3)
        throw invalida();
    d = d.mid(1);
    qint64 total = 0;
    bool noTempo = false;
    bool algum = false;
    QString ordem = QStringLiteral("WD"); // units allowed from here on, in order
    qint64 numero = -1;
    for (const QChar c : d) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            numero = (numero < 0 ? 0 : numero) * 10 + (u - u'0');
            // Units cannot repeat, so with this cap even the largest sum, led by weeks of 604800
            // seconds, fits 64 bits.
            if (numero > 100000000)
                throw invalida();
            continue;
        }
        if (u == u'T') {
            // T may come once and not after digits that still wait for their unit, as in "P1T2H".
            if (noTempo || numero >= 0)
                throw invalida();
            noTempo = true;
            ordem = QStringLiteral("HMS");
            continue;
        }
        // The letter is sought in what is left of ordem and everything up to it is then dropped,
        // so a repeated or backward unit is not found: after S in "PT3S1M" nothing remains. M
        // counts only after T, as minutes; a month has no fixed length and is refused.
        const qsizetype lugar = ordem.indexOf(c);
        if (numero < 0 || lugar < 0)
            throw invalida();
        static const QHash<QChar, qint64> fator{
            {u'W', 604800}, {u'D', 86400}, {u'H', 3600}, {u'M', 60}, {u'S', 1}};
        total += numero * fator.value(c);
        ordem = ordem.mid(lugar + 1);
        numero = -1;
        algum = true;
    }
    // Refuses digits without a unit ("PT5"), no unit at all, and a T with nothing after it
    // ("P1DT").
    if (numero >= 0 || !algum || (noTempo && ordem == QLatin1String("HMS")))
        throw invalida();
    return total;
}

std::optional<ErroYouTube::Motivo> motivoRecusa(const QByteArray& corpo) {
    // A body that is not JSON reads as empty objects all the way down, so it yields no reason
    // instead of an error.
    const QJsonObject erro = QJsonDocument::fromJson(corpo).object().value(QLatin1String("error")).toObject();
    QStringList motivos;
    for (const QJsonValue& e : erro.value(QLatin1String("errors")).toArray())
        motivos.append(e.toObject().value(QLatin1String("reason")).toString());
    // Newer answers say it in their details only.
    for (const QJsonValue& d : erro.value(QLatin1String("details")).toArray())
        motivos.append(d.toObject().value(QLatin1String("reason")).toString());
    // The first reason known here wins, with errors read before details. A general one such as
    // "badRequest" is passed over, so a more exact "API_KEY_INVALID" in the details still counts.
    for (const QString& m : motivos) {
        if (m == QLatin1String("keyInvalid") || m == QLatin1String("keyExpired") ||
            m == QLatin1String("API_KEY_INVALID") || m == QLatin1String("API_KEY_EXPIRED"))
            return ErroYouTube::Motivo::chaveInvalida;
        if (m == QLatin1String("quotaExceeded") || m == QLatin1String("dailyLimitExceeded"))
            return ErroYouTube::Motivo::cotaEsgotada;
        if (m == QLatin1String("accessNotConfigured") || m == QLatin1String("SERVICE_DISABLED"))
            return ErroYouTube::Motivo::acessoNaoConfigurado;
    }
    return std::nullopt;
}

QJsonObject pedirApiV3(QNetworkAccessManager& cliente, const QString& chave, const QString& recurso,
                       const QString& parametros) {
    if (chave.isEmpty())
        throw ErroYouTube(ErroYouTube::Motivo::semChave, QStringLiteral("The YouTube Data API needs a key."));
    const QString endereco = enderecos().apiV3 + u'/' + recurso + u'?' + parametros;
    const RespostaHttp resposta =
        obterRespostaUrl(cliente, endereco, {{QByteArrayLiteral("X-Goog-Api-Key"), chave.toUtf8()}});
    if (resposta.status >= 400) {
        const QString texto =
            QStringLiteral("HTTP %1 %2 (%3)").arg(resposta.status).arg(resposta.frase, endereco);
        if (const auto motivo = motivoRecusa(resposta.corpo))
            throw ErroYouTube(*motivo, texto);
        throw Erro(texto);
    }
    const QJsonDocument doc = analisarJson(QString::fromUtf8(resposta.corpo));
    if (!doc.isObject())
        throw Erro(QStringLiteral("Invalid answer of ") + endereco);
    return doc.object();
}

// Only the view and like counts may be missing, and then destino keeps what it had, which is why
// carregarVideoV3 resets it first. Any other member read here throws Erro when missing, with the
// fields above it already written.
void lerVideoV3(const QJsonObject& v, DadosVideo& destino) {
    destino.titulo = texto(v, "snippet.title");
    destino.duracao = QString::number(duracaoItem(v));
    destino.id = texto(v, "id");
    if (tem(v, "statistics", "viewCount"))
        destino.visualizacoes = formatarMilhares(texto(v, "statistics.viewCount"));
    destino.idCanal = texto(v, "snippet.channelId");
    destino.dataEnvio = dataEnvioLocal(texto(v, "snippet.publishedAt"));
    destino.autor = texto(v, "snippet.channelTitle");
    destino.descricao = texto(v, "snippet.description");
    if (tem(v, "statistics", "likeCount"))
        destino.gostei = formatarMilhares(texto(v, "statistics.likeCount"));
}

// The places in the list are a contract with its readers and match those of
// consultarDetalhesOembed: likes, dislikes, title, duration, identifier, views, date, author,
// description, channel.
QStringList lerDetalhesV3(const QJsonObject& v) {
    QStringList d(10);
    // Place 1 stays "X"; place 0 does so only when the answer has no likeCount. Missing views give
    // "0" instead.
    d[0] = d[1] = QStringLiteral("X");
    d[2] = texto(v, "snippet.title");
    d[3] = QString::number(duracaoItem(v));
    d[4] = texto(v, "id");
    d[5] = tem(v, "statistics", "viewCount") ? formatarMilhares(texto(v, "statistics.viewCount"))
                                             : QStringLiteral("0");
    d[6] = dataEnvioLocal(texto(v, "snippet.publishedAt"));
    d[7] = texto(v, "snippet.channelTitle");
    d[8] = texto(v, "snippet.description");
    d[9] = texto(v, "snippet.channelId");
    if (tem(v, "statistics", "likeCount"))
        d[0] = formatarMilhares(texto(v, "statistics.likeCount"));
    return d;
}

void carregarVideoV3(QNetworkAccessManager& cliente, const QString& chave, const QString& idVideo,
                     DadosVideo& destino) {
    // destino is reset even if the request then fails, and umVideo must return before lerVideoV3
    // writes its first field.
    destino.redefinir();
    lerVideoV3(umVideo(cliente, chave, idVideo), destino);
}

QStringList consultarDetalhesV3(QNetworkAccessManager& cliente, const QString& chave,
                                const QString& idVideo) {
    return lerDetalhesV3(umVideo(cliente, chave, idVideo));
}

void carregarVideoOembed(QNetworkAccessManager& cliente, const QString& idVideo, DadosVideo& destino) {
    destino.redefinir();
    const QJsonObject o = oembed(cliente, idVideo);
    destino.titulo = texto(o, "title");
    destino.id = idVideo;
    destino.autor = texto(o, "author_name");
    // Kept, so that the channel of a video added to the library can be imported once there is a key.
    destino.idCanal = canalAutorOembed(o.value(QLatin1String("author_url")).toString());
    // Shown as unknown; the date stays empty in the record (it is stored with a video added to the
    // library) and shows as unknown in the strip.
    destino.visualizacoes = QStringLiteral("X");
    destino.parcial = true;
}

QStringList consultarDetalhesOembed(QNetworkAccessManager& cliente, const QString& idVideo) {
    // Likes, dislikes, duration, views and date unknown; no description.
    QStringList d(10);
    d[0] = d[1] = d[3] = d[5] = d[6] = QStringLiteral("X");
    const QJsonObject o = oembed(cliente, idVideo);
    d[2] = texto(o, "title");
    d[4] = idVideo;
    d[7] = texto(o, "author_name");
    d[9] = canalAutorOembed(o.value(QLatin1String("author_url")).toString());
    return d;
}

QString parametrosPesquisaV3(const QString& palavras, int posicaoData, int posicaoOrdem,
                             const QDateTime& agora) {
    static constexpr const char* ordens[] = {"date", "viewCount", "relevance", "rating"};
    static constexpr int dias[] = {1, 7, 30};
    const char* ordem = posicaoOrdem >= 0 && posicaoOrdem < 4 ? ordens[posicaoOrdem] : ordens[2];
    QString parametros = QStringLiteral("part=snippet&type=video&maxResults=50&order=") +
                         QLatin1String(ordem) + QStringLiteral("&q=") + codificar(palavras);
    if (posicaoData >= 1 && posicaoData <= 3) {
        const QDateTime desde = agora.toUTC().addDays(-dias[posicaoData - 1]);
        parametros += QStringLiteral("&publishedAfter=") + codificar(desde.toString(Qt::ISODate));
    }
    return parametros;
}

QList<EntradaPesquisa> lerPesquisaV3(const QJsonObject& pesquisa, const TextosPesquisa& textos) {
    QList<EntradaPesquisa> entradas;
    const QJsonArray lista = itens(pesquisa);
    // The page shows one page of results; an answer with more does not make it longer.
    for (qsizetype i = 0; i < lista.size() && i < maximoResultadosPesquisa; ++i) {
        const QJsonObject o = lista.at(i).toObject();
        EntradaPesquisa e;
        e.id = texto(o, "id.videoId");
        e.titulo = desescaparHtml(texto(o, "snippet.title"));
        e.canal = desescaparHtml(texto(o, "snippet.channelTitle"));
        const QJsonObject miniaturas =
            o.value(QLatin1String("snippet")).toObject().value(QLatin1String("thumbnails")).toObject();
        for (const char* tamanho : {"medium", "high", "default"}) {
            const QJsonObject m = miniaturas.value(QLatin1String(tamanho)).toObject();
            if (m.contains(QLatin1String("url"))) {
                e.imagem = textoValor(m.value(QLatin1String("url")));
                break;
            }
        }
        // A broadcast has no length yet: its word, which the durations of videos.list leave alone.
        const QString transmissao = o.value(QLatin1String("snippet"))
                                        .toObject()
                                        .value(QLatin1String("liveBroadcastContent"))
                                        .toString();
        if (transmissao == QLatin1String("live")) {
            e.tempo = textos.aoVivo;
            e.segundos = duracaoAoVivo;
        } else if (transmissao == QLatin1String("upcoming")) {
            e.tempo = textos.agendado;
            e.segundos = duracaoAgendada;
        }
        if (tem(o, "snippet", "channelId"))
            e.idCanal = texto(o, "snippet.channelId");
        if (tem(o, "snippet", "publishedAt")) {
            try {
                e.data = dataEnvioLocal(texto(o, "snippet.publishedAt"));
            } catch (const Erro&) {
                // A date that cannot be read leaves the entry without one.
            }
        }
        entradas.append(e);
    }
    return entradas;
}

void completarPesquisaV3(QList<EntradaPesquisa>& entradas, const QJsonObject& videos,
                         const TextosPesquisa& textos) {
    const QHash<QString, QJsonObject> porId = itensPorId(videos);
    for (EntradaPesquisa& e : entradas) {
        const auto it = porId.constFind(e.id);
        if (it == porId.cend())
            continue; // gone between the two requests: no time, no views, as a feed entry without them
        if (e.tempo.isEmpty() && tem(*it, "contentDetails", "duration")) {
            e.segundos = segundosDuracaoIso(texto(*it, "contentDetails.duration"));
            e.tempo = formatarDuracao(e.segundos);
        }
        if (tem(*it, "statistics", "viewCount"))
            e.visualizacoes =
                textoVisualizacoes(formatarMilhares(texto(*it, "statistics.viewCount")), textos);
    }
}

QList<EntradaPesquisa> pesquisarV3(QNetworkAccessManager& cliente, const QString& chave,
                                   const QString& palavras, int posicaoData, int posicaoOrdem,
                                   const QDateTime& agora, const TextosPesquisa& textos,
                                   QString* continuacao) {
    QString parametros = parametrosPesquisaV3(palavras, posicaoData, posicaoOrdem, agora);
    if (continuacao && !continuacao->isEmpty())
        parametros += QStringLiteral("&pageToken=") + codificar(*continuacao);
    const QJsonObject resposta = pedirApiV3(cliente, chave, QStringLiteral("search"), parametros);
    QList<EntradaPesquisa> entradas = lerPesquisaV3(resposta, textos);
    if (continuacao)
        *continuacao = resposta.value(QLatin1String("nextPageToken")).toString();
    QStringList ids;
    for (const EntradaPesquisa& e : entradas)
        ids.append(e.id);
    completarPesquisaV3(entradas, pedirVideos(cliente, chave, ids, "contentDetails,statistics"), textos);
    return entradas;
}

QList<VideoCanal> lerPaginaCanalV3(const QJsonObject& pagina) {
    QList<VideoCanal> videos;
    const QJsonArray lista = itens(pagina);
    // A page is 50 at most: more would not fit the one videos.list asked for its durations.
    for (qsizetype i = 0; i < lista.size() && i < 50; ++i) {
        const QJsonObject o = lista.at(i).toObject();
        const QJsonObject detalhes = o.value(QLatin1String("contentDetails")).toObject();
        VideoCanal v;
        v.id = detalhes.contains(QLatin1String("videoId")) ? texto(o, "contentDetails.videoId")
                                                           : texto(o, "snippet.resourceId.videoId");
        v.titulo = texto(o, "snippet.title");
        v.descricao = texto(o, "snippet.description");
        // The video's own date; a private video keeps only the date it entered the list.
        v.data = dataEnvioLocal(detalhes.contains(QLatin1String("videoPublishedAt"))
                                    ? texto(o, "contentDetails.videoPublishedAt")
                                    : texto(o, "snippet.publishedAt"));
        // Holds until completarDuracoesV3 finds the video; one missing from that answer keeps the
        // "0".
        v.tempo = QStringLiteral("0");
        videos.append(v);
    }
    return videos;
}

void completarDuracoesV3(QList<VideoCanal>& videos, const QJsonObject& respostaVideos) {
    const QHash<QString, QJsonObject> porId = itensPorId(respostaVideos);
    for (VideoCanal& v : videos) {
        const auto it = porId.constFind(v.id);
        // Here the broadcast state is not looked at: "PT1M30S" gives "90", and a broadcast's P0D
        // gives "0", the same as an unknown length.
        if (it != porId.cend() && tem(*it, "contentDetails", "duration"))
            v.tempo = QString::number(segundosDuracaoIso(texto(*it, "contentDetails.duration")));
    }
}

void testarChave(QNetworkAccessManager& cliente, const QString& chave, QObject* contexto,
                 std::function<void(ResultadoChave)> fim) {
    const QString k = chave.trimmed();
    if (k.isEmpty()) {
        QTimer::singleShot(0, contexto, [fim = std::move(fim)] { fim(ResultadoChave::semChave); });
        return;
    }
    // Any video will do: an answer without items still says that the key was accepted.
    QNetworkRequest pedido{QUrl(enderecos().apiV3 + QStringLiteral("/videos?part=id&id=jNQXAC9IVRw"))};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setRawHeader(QByteArrayLiteral("X-Goog-Api-Key"), k.toUtf8());
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    limitarRedirecionamentos(pedido);
    QNetworkReply* resposta = cliente.get(pedido);
    limitarTamanhoResposta(resposta);
    // A body that trickles in must end too; a window that goes gives the request up.
    QTimer::singleShot(tempoLimiteTransferencia(), resposta, &QNetworkReply::abort);
    QObject::connect(contexto, &QObject::destroyed, resposta, [resposta, contexto] {
        // What is left of contexto is not told.
        resposta->disconnect(contexto);
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(resposta, &QNetworkReply::finished, contexto, [resposta, fim = std::move(fim)] {
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ResultadoChave r = ResultadoChave::semResposta;
        if (status >= 400) {
            switch (motivoRecusa(resposta->readAll()).value_or(ErroYouTube::Motivo::semChave)) {
            case ErroYouTube::Motivo::chaveInvalida:
                r = ResultadoChave::invalida;
                break;
            case ErroYouTube::Motivo::cotaEsgotada:
                r = ResultadoChave::semCota;
                break;
            case ErroYouTube::Motivo::acessoNaoConfigurado:
                r = ResultadoChave::acessoNaoConfigurado;
                break;
            case ErroYouTube::Motivo::semChave: // an error that says nothing of the key
                break;
            }
        } else if (status > 0 && resposta->error() == QNetworkReply::NoError) {
            r = ResultadoChave::funciona;
        }
        fim(r);
    });
}

int mensagemResultadoChave(ResultadoChave resultado) {
    switch (resultado) {
    case ResultadoChave::funciona:
        return 181;
    case ResultadoChave::invalida:
        return 182;
    case ResultadoChave::semCota:
        return 183;
    case ResultadoChave::acessoNaoConfigurado:
        return 184;
    case ResultadoChave::semChave:
        return 185;
    case ResultadoChave::semResposta:
        break;
    }
    return 186;
}

} // namespace mirvane
