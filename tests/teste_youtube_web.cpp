// The keyless services: the search parameters of the site's own JSON API, its request bodies, the
// readers of its answers and of an Invidious instance's, from fixtures in the shapes of recorded
// answers and from the fake server.
#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "servidorYouTube.h"
#include "youtube/erros.h"
#include "youtube/invidious.h"
#include "youtube/invidiousServico.h"
#include "youtube/metadados.h"
#include "youtube/pedidoPost.h"
#include "youtube/servico.h"
#include "youtube/servicos.h"
#include "youtube/web.h"
#include "youtubeWebFake.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <type_traits>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

// Compile-time check that the service type keeps at least one pure virtual function. If it became
// instantiable, this file would stop compiling before a single test ran.
static_assert(std::is_abstract_v<ServicoYouTube>);

namespace {

// Relative texts such as "3 days ago" are resolved against this fixed moment, so the expected
// dates below hold on whatever day the tests run. Moving it shifts the expected date of each row
// that starts from a relative text.
const QDateTime agora = ServidorYouTube::agora(); // 2015-03-10 12:00 UTC

// A file that is missing or can't be opened ends the whole run through qFatal instead of failing
// one test. Text that is not valid JSON is not caught here: fromJson gives a null document, whose
// object() is empty, and the reader under test then receives that.
QJsonDocument fixture(const char* nome) {
    QFile f(QFINDTESTDATA(u"dados/"_s + QLatin1String(nome)));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", nome);
    return QJsonDocument::fromJson(f.readAll());
}

// Expected dates go through the same formatter as the dates shown to the user, so the rows can
// state plain ISO dates without fixing the displayed form.
QString data(const char* iso) {
    return dataEnvioLocal(QLatin1String(iso));
}

// What a reader threw: 0 nothing, 1 ErroPaginaMudou, 2 ErroVideoBloqueado ("STATUS|reason"), 3 another
// Erro, 4 ErroResposta ("message|reason"), 5 ErroVideoIndisponivel.
template <typename F> int erroDe(F&& f, QString* texto = nullptr) {
    try {
        f();
    } catch (const ErroPaginaMudou&) {
        return 1;
    } catch (const ErroVideoBloqueado& e) {
        if (texto)
            *texto = e.status() + u'|' + e.motivo();
        return 2;
    } catch (const ErroResposta& e) {
        if (texto)
            *texto = QString::number(e.mensagem()) + u'|' + e.motivo();
        return 4;
    } catch (const ErroVideoIndisponivel& e) {
        if (texto)
            *texto = e.texto();
        return 5;
    } catch (const Erro& e) {
        if (texto)
            *texto = e.texto();
        return 3;
    }
    return 0;
}

QString resumo(const ItemPesquisa& i) {
    const EntradaPesquisa& e = i.entrada;
    return QStringList{
        e.id,    e.titulo,  e.tempo, e.visualizacoes,
        e.canal, i.idCanal, i.data,  i.aoVivo ? u"live"_s : i.agendado ? u"upcoming"_s : QString()}
        .join(u'|');
}

} // namespace

class TesteYouTubeWeb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parametrosPesquisa_data() {
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QByteArray>("bytes");
        // Field 1 (tag 0x08) the order; field 2 (tag 0x12, then the length) the filters: field 1 (0x08)
        // the date, field 2 (0x10) the type, 1 = video. Window orders: 0 date -> 2, 1 views -> 3,
        // 2 relevance -> 0, 3 rating -> 1; dates: 1 today -> 2, 2 week -> 3, 3 month -> 4.
        const char* ordens[] = {"date", "views", "relevance", "rating"};
        // Indexed by the window's order number, so entry 2 is 0 because relevance is the service's
        // own zero value. The date table below works the same way, but its entry 0 is never
        // written into the bytes.
        const char codigos[] = {2, 3, 0, 1};
        const char* datas[] = {"any", "today", "week", "month"};
        const char dias[] = {0, 2, 3, 4};
        for (int o = 0; o < 4; ++o) {
            for (int d = 0; d < 4; ++d) {
                // The explicit lengths 6 and 8 are needed because the bytes contain zeros, where a
                // plain C string would end. Without a date the filter block holds two bytes (10
                // 01), with one it holds four, and the length after 0x12 changes to match.
                QByteArray b = d == 0 ? QByteArray("\x08\x00\x12\x02\x10\x01", 6)
                                      : QByteArray("\x08\x00\x12\x04\x08\x00\x10\x01", 8);
                // Offset 1 is the value after the order tag, and offset 5 the value after the date
                // tag, which exists only in the longer form. For order 0 and date 1 the result is
                // 08 02 12 04 08 02 10 01.
                b[1] = codigos[o];
                if (d > 0)
                    b[5] = dias[d];
                QTest::addRow("%s %s", ordens[o], datas[d]) << d << o << b;
            }
        }
        // An unknown order falls back to code 0, giving the same bytes as relevance with any date.
        QTest::newRow("order out of range is relevance")
            << 0 << 9 << QByteArray("\x08\x00\x12\x02\x10\x01", 6);
        // An unknown date drops the date field altogether instead of writing a zero for it, so the
        // filter length is 2. The valid order 0 beside it still becomes code 2.
        QTest::newRow("date out of range is any") << 7 << 0 << QByteArray("\x08\x02\x12\x02\x10\x01", 6);
    }
    void parametrosPesquisa() {
        QFETCH(int, data);
        QFETCH(int, ordem);
        QFETCH(QByteArray, bytes);
        const QString p = parametrosPesquisaWeb(data, ordem);
        // The expected text uses the standard Base64 alphabet with "=" padding. A URL-safe or
        // percent-encoded form from the function would fail here.
        QCOMPARE(p, QString::fromLatin1(bytes.toBase64()));
        QCOMPARE(QByteArray::fromBase64(p.toLatin1()), bytes);
    }

    void parametrosConhecidos() {
        // Worked out by hand from the bytes: 08 00 12 02 10 01 is "CAASAhAB"; 08 02 12 04 08 02 10 01 is
        // "CAISBAgCEAE=".
        QCOMPARE(parametrosPesquisaWeb(0, 2), u"CAASAhAB"_s);
        QCOMPARE(parametrosPesquisaWeb(1, 0), u"CAISBAgCEAE="_s);
        // Rating is code 3 minus nothing in the window's numbering but 1 on the wire, while views
        // is 3: order 1 and month therefore give 08 03 12 04 08 04 10 01.
        QCOMPARE(parametrosPesquisaWeb(3, 1), u"CAMSBAgEEAE="_s);
    }

    void corpoPedido() {
        PedidoWeb p;
        p.query = u"ação & rock"_s;
        p.params = parametrosPesquisaWeb(0, 2);
        // The body is parsed back before checking, so key order and spacing don't matter. It also
        // shows that the accents and the "&" of the query survive as JSON text, with no URL
        // encoding.
        const QJsonObject o = QJsonDocument::fromJson(corpoPedidoWeb(p)).object();
        const QJsonObject cliente = o.value(u"context"_s).toObject().value(u"client"_s).toObject();
        QCOMPARE(cliente.value(u"clientName"_s).toString(), u"WEB"_s);
        QCOMPARE(cliente.value(u"clientVersion"_s).toString(), versaoClienteWeb());
        QVERIFY(!versaoClienteWeb().isEmpty());
        QCOMPARE(cliente.value(u"hl"_s).toString(), u"en"_s);
        QCOMPARE(cliente.value(u"gl"_s).toString(), u"US"_s);
        QCOMPARE(o.value(u"query"_s).toString(), p.query);
        QCOMPARE(o.value(u"params"_s).toString(), u"CAASAhAB"_s);
        // Fields left empty in the request must be absent from the body, not sent as empty
        // strings.
        QVERIFY(!o.contains(u"videoId"_s) && !o.contains(u"continuation"_s) && !o.contains(u"browseId"_s));
        PedidoWeb c;
        c.continuacao = u"TOKEN"_s;
        // QJsonObject returns its keys sorted, so this list is exact and must stay in alphabetical
        // order. A continuation request carries the token and the context and nothing else,
        // neither query nor params.
        QCOMPARE(QJsonDocument::fromJson(corpoPedidoWeb(c)).object().keys(),
                 (QStringList{u"context"_s, u"continuation"_s}));
        // The uploads of a channel are a playlist whose id is the channel's with "UC" turned into
        // "UU", and the browse id puts "VL" in front. A handle has no such id and gives an empty
        // string, so it must be resolved to a channel id first.
        QCOMPARE(browseIdUploadsWeb(u"UCnightOwlSessions"_s), u"VLUUnightOwlSessions"_s);
        QCOMPARE(browseIdUploadsWeb(u"@nightowl"_s), QString());
    }

    // Each text goes through both readers, the date one and the view one, so a row also proves
    // that the other reader refuses it: a date is not taken for a count, nor a count for a date.
    void textos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dataEsperada"); // ISO; empty: none
        QTest::addColumn<qint64>("vistas");        // -1: not exact
        QTest::newRow("days") << u"3 days ago"_s << u"2015-03-07"_s << qint64(-1);
        QTest::newRow("streamed weeks") << u"Streamed 2 weeks ago"_s << u"2015-02-24"_s << qint64(-1);
        QTest::newRow("one year") << u"1 year ago"_s << u"2014-03-10"_s << qint64(-1);
        // Two calendar months back from 10 March is 10 January. Counting 60 days instead would
        // give 9 January.
        QTest::newRow("months are calendar months")
            << u"Premiered 2 months ago"_s << u"2015-01-10"_s << qint64(-1);
        // Noon minus 13 hours is 23:00 on the day before, so the hours have to be subtracted from
        // the full time and not just from the date.
        QTest::newRow("hours across midnight") << u"13 hours ago"_s << u"2015-03-09"_s << qint64(-1);
        QTest::newRow("absolute date") << u"Streamed live on Dec 20, 2014"_s << u"2014-12-20"_s << qint64(-1);
        QTest::newRow("exact views") << u"1,234,567 views"_s << QString() << qint64(1234567);
        // Zero is an exact count here and must stay distinct from -1, the stand for no value.
        QTest::newRow("no views") << u"No views"_s << QString() << qint64(0);
        QTest::newRow("one view") << u"1 view"_s << QString() << qint64(1);
        QTest::newRow("rounded") << u"1.2M views"_s << QString() << qint64(-1);
        QTest::newRow("watching rounded") << u"12K watching"_s << QString() << qint64(-1);
        // The number is exact but counts people watching now, so it must not be stored as views.
        QTest::newRow("watching exact is not views") << u"1,234 watching"_s << QString() << qint64(-1);
        // Commas are accepted only as thousands separators. Groups of two and one digits make the
        // whole text invalid instead of being read as 1234.
        QTest::newRow("bad grouping") << u"1,23,4 views"_s << QString() << qint64(-1);
    }
    void textos() {
        QFETCH(QString, texto);
        QFETCH(QString, dataEsperada);
        QFETCH(qint64, vistas);
        const auto d = dataRelativaWeb(texto, agora);
        QCOMPARE(d ? d->toString(Qt::ISODate) : QString(), dataEsperada);
        const auto v = visualizacoesExatasWeb(texto);
        QCOMPARE(v.value_or(-1), vistas);
    }

    void visualizacoesMostradas() {
        // Only an exact count is rewritten in the local form. A rounded one stays in the service's
        // words, since the real number is unknown, and an empty text becomes a bare "0" without
        // the unit.
        QCOMPARE(visualizacoesPesquisaWeb(u"1,234,567 views"_s),
                 formatarMilhares(u"1234567"_s) + u" visualizações"_s);
        QCOMPARE(visualizacoesPesquisaWeb(u"1.2M views"_s), u"1.2M views"_s);
        QCOMPARE(visualizacoesPesquisaWeb(QString()), u"0"_s);
        // 1 x 3600 + 2 x 60 + 5 is 3725, and 3 x 60 + 35 is 215. Seconds of 60 or more, as in
        // "3:75", and text that is not a time give no value.
        QCOMPARE(segundosTextoWeb(u"1:02:05"_s).value_or(-1), 3725);
        QCOMPARE(segundosTextoWeb(u"3:35"_s).value_or(-1), 215);
        QCOMPARE(segundosTextoWeb(u"3:75"_s).value_or(-1), -1);
        QCOMPARE(segundosTextoWeb(u"LIVE"_s).value_or(-1), -1);
    }

    void pesquisa_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("erro");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QString>("continuacao");
        const QString vis = u" visualizações"_s;
        QTest::newRow("first page with shelves, ads, channels, playlists and lockups")
            << u"web_pesquisa.json"_s << 0
            << QStringList{u"mvNormal001|Sunset Drive (Official Video)|03:35|"_s +
                               formatarMilhares(u"1234567"_s) + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-03-07") + u'|',
                           u"mvAoVivo001|Transmissão ao vivo da madrugada||1,234 watching|Ao Vivo Hoje|UCaoVivoHoje||live"_s,
                           u"lockVideo01|Lockup: full concert|01:02:05|"_s + formatarMilhares(u"45678"_s) +
                               vis + u"|Estúdio Aurora|UCestudioAurora|"_s + data("2014-04-10") + u'|',
                           u"mvSemana001|Weekly Jam Session|10:00|0"_s + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-02-24") + u'|',
                           u"mvMil000001|Thousand Likes Acoustic|05:01|1"_s + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2014-03-10") + u'|',
                           u"mvBilhoes01|Global Dance Hit|04:13|1.2M views|Night Owl Sessions|UCnightOwlSessions|"_s +
                               data("2015-01-10") + u'|'}
            << u"EqcDEgZzdW5zZXQ"_s;
        QTest::newRow("continuation page, last")
            << u"web_pesquisa_continuacao.json"_s << 0
            << QStringList{u"mvNormal001|Sunset Drive (Official Video)|03:35|"_s +
                               formatarMilhares(u"1234567"_s) + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-03-07") + u'|',
                           u"mvHoje00001|Morning News Jam|02:22|77"_s + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-03-10") + u'|'}
            << QString();
        // A continuation that reloads the list reads as one that appends to it.
        QTest::newRow("continuation page that reloads, with a premiere")
            << u"web_pesquisa_recarregada.json"_s << 0
            << QStringList{u"mvNormal001|Sunset Drive (Official Video)|03:35|"_s +
                               formatarMilhares(u"1234567"_s) + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-03-07") + u'|',
                           u"mvHoje00001|Morning News Jam|02:22|77"_s + vis +
                               u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2015-03-10") + u'|',
                           u"mvAgendado1|Estreia do show de amanhã||12 waiting|Ao Vivo Hoje|UCaoVivoHoje||upcoming"_s}
            << QString();
        QTest::newRow("no results is an empty page")
            << u"web_pesquisa_vazia.json"_s << 0 << QStringList() << QString();
        QTest::newRow("only unknown items")
            << u"web_pesquisa_desconhecida.json"_s << 1 << QStringList() << QString();
        QTest::newRow("nothing known") << u"web_nada.json"_s << 1 << QStringList() << QString();
        QTest::newRow("a player answer") << u"web_player.json"_s << 1 << QStringList() << QString();
    }
    void pesquisa() {
        QFETCH(QString, arquivo);
        QFETCH(int, erro);
        QFETCH(QStringList, itens);
        QFETCH(QString, continuacao);
        PaginaPesquisa p;
        QCOMPARE(erroDe([&] { p = lerPesquisaWeb(fixture(arquivo.toLatin1().constData()).object(), agora); }),
                 erro);
        QStringList lidos;
        for (const ItemPesquisa& i : std::as_const(p.itens))
            lidos.append(resumo(i));
        QCOMPARE(lidos, itens);
        QCOMPARE(p.continuacao, continuacao);
        if (arquivo == u"web_pesquisa.json"_s) {
            QCOMPARE(p.itens.first().entrada.imagem, enderecoMiniatura(u"mvNormal001"_s));
            QCOMPARE(p.itens.first().descricao, u"Official video of Sunset Drive."_s);
        }
    }

    void pesquisaLimite() {
        // The same fixture yields six items without a limit, so the third argument must be what
        // stops the reader at two.
        const PaginaPesquisa p = lerPesquisaWeb(fixture("web_pesquisa.json").object(), agora, 2);
        QCOMPARE(p.itens.size(), 2);
    }

    void player_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("esperado"); // the record, or what the error said
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("titulo"); // left in the record by a refusal
        const QString normal = u"Sunset Drive (Official Video)|215|"_s + formatarMilhares(u"1234567"_s) +
                               u'|' + data("2014-12-20") + u"|Night Owl Sessions|UCnightOwlSessions|X|X"_s;
        const QString sunset = u"Sunset Drive (Official Video)"_s;
        QTest::newRow("recorded") << u"web_player.json"_s << u"mvNormal001"_s << 0 << normal
                                  << int(EstadoVideoWeb::gravado) << QString();
        QTest::newRow("live") << u"web_player_aovivo.json"_s << u"mvAoVivo001"_s << 0
                              << u"Transmissão ao vivo da madrugada|-1|812|"_s + data("2015-03-09") +
                                     u"|Ao Vivo Hoje|UCaoVivoHoje|X|X"_s
                              << int(EstadoVideoWeb::aoVivo) << QString();
        QTest::newRow("upcoming premiere: offline, not refused")
            << u"web_player_agendado.json"_s << u"mvAgendado1"_s << 0
            << u"Estreia do show de amanhã|-2|0|"_s + data("2015-03-08") + u"|Ao Vivo Hoje|UCaoVivoHoje|X|X"_s
            << int(EstadoVideoWeb::agendado) << QString();
        // Optional fields that cannot be read are unknown; the video still plays.
        QTest::newRow("unreadable length, views and dates")
            << u"web_player_campos_ruins.json"_s << u"mvNormal001"_s << 0
            << u"Sunset Drive (Official Video)|0|0||Night Owl Sessions|UCnightOwlSessions|X|X"_s
            << int(EstadoVideoWeb::gravado) << QString();
        QTest::newRow("login required") << u"web_player_login.json"_s << u"mvEntrar001"_s << 2
                                        << u"LOGIN_REQUIRED|Sign in to confirm your age\n"
                                           "This video may be inappropriate for some users."_s
                                        << 0 << QString();
        QTest::newRow("unavailable, reason in the error screen")
            << u"web_player_erro.json"_s << u"mvNada00001"_s << 2 << u"ERROR|This video is unavailable"_s << 0
            << QString();
        // Refused although described: the refusal wins, the description stays for a lookup.
        QTest::newRow("unplayable with details")
            << u"web_player_recusado.json"_s << u"mvNormal001"_s << 2
            << u"UNPLAYABLE|Video unavailable\nThe uploader has not made this video available in your country"_s
            << 0 << sunset;
        QTest::newRow("age check with details")
            << u"web_player_idade.json"_s << u"mvNormal001"_s << 2
            << u"LOGIN_REQUIRED|Sign in to confirm your age\nThis video may be inappropriate for some users."_s
            << 0 << sunset;
        QTest::newRow("answer about another video")
            << u"web_player_outro.json"_s << u"mvNormal001"_s << 4 << u"435|"_s << 0 << QString();
        QTest::newRow("details with only the id")
            << u"web_player_so_id.json"_s << u"mvNormal001"_s << 1 << QString() << 0 << QString();
        QTest::newRow("nothing known")
            << u"web_nada.json"_s << u"mvNormal001"_s << 1 << QString() << 0 << QString();
    }
    void player() {
        QFETCH(QString, arquivo);
        QFETCH(QString, id);
        QFETCH(int, erro);
        QFETCH(QString, esperado);
        QFETCH(int, estado);
        QFETCH(QString, titulo);
        DadosVideo v;
        EstadoVideoWeb e{};
        QString texto;
        QCOMPARE(erroDe([&] { e = lerPlayerWeb(fixture(arquivo.toLatin1().constData()).object(), id, v); },
                        &texto),
                 erro);
        if (erro != 0) {
            QCOMPARE(texto, esperado);
            QCOMPARE(v.titulo, titulo);
            return;
        }
        QCOMPARE(QStringList({v.titulo, v.duracao, v.visualizacoes, v.dataEnvio, v.autor, v.idCanal, v.gostei,
                              v.naoGostei})
                     .join(u'|'),
                 esperado);
        QCOMPARE(v.id, id);
        QCOMPARE(int(e), estado);
    }

    // publishDate with a time and an offset falls on the user's day; a bare date stays that day, and a
    // date that does not exist is none.
    void dataPublicacao_data() {
        QTest::addColumn<QByteArray>("fuso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperada");                // ISO; empty: none
        const QString tarde = u"2014-12-20T22:30:00-08:00"_s; // 06:30 UTC on the 21st
        QTest::newRow("east: the next day") << QByteArray("Asia/Tokyo") << tarde << u"2014-12-21"_s;
        QTest::newRow("the writer's zone: that day")
            << QByteArray("America/Los_Angeles") << tarde << u"2014-12-20"_s;
        QTest::newRow("west of UTC, written in UTC")
            << QByteArray("America/Sao_Paulo") << u"2015-01-01T01:00:00Z"_s << u"2014-12-31"_s;
        QTest::newRow("bare date") << QByteArray("Asia/Tokyo") << u"2014-12-20"_s << u"2014-12-20"_s;
        QTest::newRow("no such month") << QByteArray("UTC") << u"2020-13-45"_s << QString();
        QTest::newRow("no such month, with a time")
            << QByteArray("UTC") << u"2020-13-45T10:00:00-08:00"_s << QString();
        QTest::newRow("empty") << QByteArray("UTC") << QString() << QString();
    }
    void dataPublicacao() {
        QFETCH(QByteArray, fuso);
        QFETCH(QString, texto);
        QFETCH(QString, esperada);
        const bool havia = qEnvironmentVariableIsSet("TZ");
        const QByteArray antes = qgetenv("TZ");
        qputenv("TZ", fuso);
        const QString lida = dataPublicacaoWeb(texto);
        if (havia)
            qputenv("TZ", antes);
        else
            qunsetenv("TZ");
        QCOMPARE(lida, esperada.isEmpty() ? QString() : data(esperada.toLatin1().constData()));
    }

    // What the web service's answers say besides a video: each has its own words, never the connection's.
    void respostaWeb_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo"); // "@name": the fixture
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("texto");
        const QByteArray limite = "{\"error\":{\"code\":429,\"message\":\"Resource has been exhausted (e.g. "
                                  "check quota).\",\"status\":\"RESOURCE_EXHAUSTED\"}}";
        QTest::newRow("429") << 429 << limite << 4 << u"432|"_s;
        QTest::newRow("consent page") << 200 << QByteArray("@web_consentimento.html") << 4 << u"431|"_s;
        QTest::newRow("cut short") << 200 << QByteArray("{\"responseContext\":{\"visitorData\":\"Cgt") << 4
                                   << u"433|"_s;
        QTest::newRow("empty") << 200 << QByteArray() << 4 << u"433|"_s;
        QTest::newRow("another page of HTML")
            << 200 << QByteArray("@invidious_pagina.html") << 1 << QString();
        QTest::newRow("a list, not an object") << 200 << QByteArray("[1,2]") << 1 << QString();
        QTest::newRow("error status with the service's message")
            << 404
            << QByteArray("{\"error\":{\"code\":404,\"message\":\"Requested entity was not "
                          "found.\",\"status\":\"NOT_FOUND\"}}")
            << 3 << u"HTTP 404 Requested entity was not found. (/player)"_s;
        QTest::newRow("an answer") << 200 << QByteArray("@web_player.json") << 0 << QString();
    }
    void respostaWeb() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, erro);
        QFETCH(QString, texto);
        if (corpo.startsWith('@')) {
            QFile f(QFINDTESTDATA(u"dados/"_s + QString::fromLatin1(corpo.mid(1))));
            QVERIFY(f.open(QIODevice::ReadOnly));
            corpo = f.readAll();
        }
        QString dito;
        QCOMPARE(erroDe(
                     [&] {
                         lerRespostaWeb(RespostaHttp{status, u"Status"_s, corpo}, u"/player"_s);
                     },
                     &dito),
                 erro);
        if (!texto.isEmpty())
            QCOMPARE(dito, texto);
    }

    void gostei_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<qint64>("gostei");
        QTest::newRow("view model") << u"web_next.json"_s << qint64(4321);
        QTest::newRow("older button: the plain count") << u"web_next_antigo.json"_s << qint64(1000);
        QTest::newRow("likes hidden") << u"web_next_oculto.json"_s << qint64(-1);
        // Unlike the other readers, this one answers an unknown shape with no value and no
        // exception: an exception would escape this slot and fail the row. Missing likes therefore
        // don't spoil the rest of a video's data.
        QTest::newRow("not a next answer") << u"web_nada.json"_s << qint64(-1);
    }
    void gostei() {
        QFETCH(QString, arquivo);
        QFETCH(qint64, gostei);
        QCOMPARE(lerGosteiWeb(fixture(arquivo.toLatin1().constData()).object()).value_or(-1), gostei);
    }

    void detalhes() {
        // The ten strings have fixed positions: likes, dislikes, title, seconds, id, views, date,
        // author, description and channel id. Likes come from the second answer, the other known
        // values from the player answer.
        const QStringList d = lerDetalhesWeb(fixture("web_player.json").object(),
                                             fixture("web_next.json").object(), u"mvNormal001"_s);
        QCOMPARE(d, (QStringList{formatarMilhares(u"4321"_s), u"X"_s, u"Sunset Drive (Official Video)"_s,
                                 u"215"_s, u"mvNormal001"_s, formatarMilhares(u"1234567"_s),
                                 data("2014-12-20"), u"Night Owl Sessions"_s,
                                 u"Official video of Sunset Drive.\nRecorded live in 2014."_s,
                                 u"UCnightOwlSessions"_s}));
        // With the likes hidden the call still succeeds and puts "X" in the first position, the
        // same mark as for dislikes.
        QCOMPARE(lerDetalhesWeb(fixture("web_player.json").object(), fixture("web_next_oculto.json").object(),
                                u"mvNormal001"_s)
                     .first(),
                 u"X"_s);
    }

    void canal_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("erro");
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<QString>("continuacao");
        QTest::addColumn<QString>("alerta");
        QTest::newRow("first page") << u"web_browse.json"_s << 0
                                    << QStringList{u"mvc60000001|Lição de Rock 01|167|"_s +
                                                       data("2015-03-08"),
                                                   u"mvc60000002|Lição de Rock 02|304|"_s +
                                                       data("2015-03-03"),
                                                   u"mvc60000003|Lição de Rock 03|441|"_s}
                                    << u"4qmFsgJhEhpWTFVVc2Vzc2VudGFBdWxhcw"_s << QString();
        QTest::newRow("continuation")
            << u"web_browse_continuacao.json"_s << 0
            << QStringList{u"mvc60000059|Lição de Rock 59|3200|"_s + data("2014-10-10"),
                           u"mvc60000060|Lição de Rock 60|3337|"_s + data("2014-10-10")}
            << QString() << QString();
        QTest::newRow("continuation that reloads, with a live and an upcoming upload")
            << u"web_browse_recarregado.json"_s << 0
            << QStringList{u"mvAoVivo001|Transmissão ao vivo da madrugada|-1|"_s,
                           u"mvAgendado1|Estreia do show de amanhã|-2|"_s,
                           u"mvc60000059|Lição de Rock 59|3200|"_s + data("2014-10-10"),
                           u"mvc60000060|Lição de Rock 60|3337|"_s + data("2014-10-10")}
            << QString() << QString();
        QTest::newRow("notice only") << u"web_browse_alerta.json"_s << 0 << QStringList() << QString()
                                     << u"The playlist does not exist."_s;
        QTest::newRow("nothing known") << u"web_nada.json"_s << 1 << QStringList() << QString() << QString();
        QTest::newRow("a search answer")
            << u"web_pesquisa.json"_s << 1 << QStringList() << QString() << QString();
    }
    void canal() {
        QFETCH(QString, arquivo);
        QFETCH(int, erro);
        QFETCH(QStringList, videos);
        QFETCH(QString, continuacao);
        QFETCH(QString, alerta);
        PaginaCanalWeb p;
        QCOMPARE(
            erroDe([&] { p = lerPaginaCanalWeb(fixture(arquivo.toLatin1().constData()).object(), agora); }),
            erro);
        QStringList lidos;
        for (const VideoCanal& v : std::as_const(p.videos))
            lidos.append(QStringList{v.id, v.titulo, v.tempo, v.data}.join(u'|'));
        QCOMPARE(lidos, videos);
        QCOMPARE(p.continuacao, continuacao);
        QCOMPARE(p.alerta, alerta);
    }

    void resolver() {
        QCOMPARE(lerResolverWeb(fixture("web_resolver.json").object()), u"UCnightOwlSessions"_s);
        // A recognised answer that leads to no channel is a plain Erro, code 3, while an answer
        // with nothing known in it is code 1.
        QCOMPARE(erroDe([] { lerResolverWeb(fixture("web_resolver_video.json").object()); }), 3);
        QCOMPARE(erroDe([] { lerResolverWeb(fixture("web_nada.json").object()); }), 1);
        QCOMPARE(lerResolverInvidious(fixture("invidious_resolver.json").object()), u"UCnightOwlSessions"_s);
        QCOMPARE(erroDe([] { lerResolverInvidious(QJsonObject{{u"error"_s, u"not a channel"_s}}); }), 3);
    }

    void invidiousEnderecos_data() {
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<bool>("aproximada");
        // Today's instances read sort and offer relevance and views: the other orders go as relevance.
        QTest::newRow("date, any") << 0 << 0 << u"sort=relevance&page=2"_s << true;
        QTest::newRow("views, today") << 1 << 1 << u"sort=views&date=today&page=2"_s << false;
        QTest::newRow("relevance, week") << 2 << 2 << u"sort=relevance&date=week&page=2"_s << false;
        QTest::newRow("rating, month") << 3 << 3 << u"sort=relevance&date=month&page=2"_s << true;
    }
    void invidiousEnderecos() {
        QFETCH(int, data);
        QFETCH(int, ordem);
        QFETCH(QString, parametros);
        QFETCH(bool, aproximada);
        QCOMPARE(enderecoPesquisaInvidious(u"https://inv.example/"_s, u"ação & rock"_s, data, ordem, 2),
                 u"https://inv.example/api/v1/search?q=a%C3%A7%C3%A3o%20%26%20rock&type=video&"_s +
                     parametros);
        QCOMPARE(ordemAproximadaInvidious(ordem), aproximada);
        // The service's list shows the orders it lacks greyed out, each with its hint.
        Catalogo t;
        t.carregar(qEnvironmentVariable("MIRVANE_DADOS_FONTE") + u"/lang/en.ini"_s);
        QVERIFY(!t.texto(443).isEmpty());
        const OrdemOferecida o = ServicoInvidious(u"https://inv.example"_s).ordem(ordem, t);
        QCOMPARE(o.exata, !aproximada);
        QCOMPARE(o.posicao, aproximada ? 2 : ordem);
        QCOMPARE(o.dica, !aproximada ? QString() : t.texto(ordem == 0 ? 443 : 340));
    }

    // Only http and https addresses are instances: a file, data or a script is never asked.
    void invidiousEnderecoValido_data() {
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<bool>("valido");
        QTest::newRow("https") << u"https://inv.example"_s << true;
        QTest::newRow("http with a port and a path") << u"http://127.0.0.1:3000/invidious"_s << true;
        QTest::newRow("scheme in capitals") << u"HTTPS://inv.example"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("data") << u"data:application/json,[]"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("no scheme") << u"inv.example"_s << false;
        QTest::newRow("no host") << u"https://"_s << false;
    }
    void invidiousEnderecoValido() {
        QFETCH(QString, instancia);
        QFETCH(bool, valido);
        QCOMPARE(enderecoInstanciaValido(instancia), valido);
    }

    void invidiousOutrosEnderecos() {
        QCOMPARE(enderecoVideoInvidious(u"https://inv.example"_s, u"mvNormal001"_s),
                 u"https://inv.example/api/v1/videos/mvNormal001"_s);
        QCOMPARE(enderecoCanalInvidious(u"https://inv.example"_s, u"UCx"_s, QString()),
                 u"https://inv.example/api/v1/channels/UCx/videos"_s);
        // Tokens can contain characters with a meaning in addresses. A raw "+" is commonly read as
        // a space, so it is sent as %2B, and "/" as %2F.
        QCOMPARE(enderecoCanalInvidious(u"https://inv.example"_s, u"UCx"_s, u"a/b+c"_s),
                 u"https://inv.example/api/v1/channels/UCx/videos?continuation=a%2Fb%2Bc"_s);
        QCOMPARE(enderecoResolverInvidious(u"https://inv.example"_s, u"https://www.youtube.com/@x"_s),
                 u"https://inv.example/api/v1/resolveurl?url=https%3A%2F%2Fwww.youtube.com%2F%40x"_s);
    }

    void invidiousPesquisa() {
        const QList<ItemPesquisa> itens = lerPesquisaInvidious(fixture("invidious_pesquisa.json"));
        QStringList lidos;
        for (const ItemPesquisa& i : itens)
            lidos.append(resumo(i));
        const QString vis = u" visualizações"_s;
        QCOMPARE(
            lidos,
            (QStringList{
                u"mvNormal001|Sunset Drive (Official Video)|03:35|"_s + formatarMilhares(u"1234567"_s) + vis +
                    u"|Night Owl Sessions|UCnightOwlSessions|"_s + data("2014-12-20") + u'|',
                u"mvAoVivo001|Transmissão ao vivo da madrugada||812 watching|Ao Vivo Hoje|UCaoVivoHoje|"_s +
                    data("2015-03-09") + u"|live"_s,
                u"mvLongo0001|Show completo: uma hora de música|01:02:05|"_s + formatarMilhares(u"45678"_s) +
                    vis + u"|Estúdio Aurora|UCestudioAurora|"_s + data("2014-04-04") + u'|'}));
        // An upcoming video, and the item types of broadcasts.
        lidos.clear();
        for (const ItemPesquisa& i : lerPesquisaInvidious(fixture("invidious_pesquisa_transmissoes.json")))
            lidos.append(i.entrada.id + u'|' + i.entrada.tempo + u'|' +
                         (i.aoVivo     ? u"live"_s
                          : i.agendado ? u"upcoming"_s
                                       : QString()));
        QCOMPARE(lidos, (QStringList{u"mvAgendado1||upcoming"_s, u"mvAoVivo002||live"_s,
                                     u"mvAgenda002||upcoming"_s}));
        QVERIFY(lerPesquisaInvidious(QJsonDocument(QJsonArray())).isEmpty());
        QCOMPARE(erroDe([] { lerPesquisaInvidious(fixture("invidious_desconhecida.json")); }), 1);
        // A search the instance refuses keeps its reason.
        QString texto;
        QCOMPARE(erroDe([] { lerPesquisaInvidious(fixture("invidious_video_erro.json")); }, &texto), 4);
        QCOMPARE(texto, u"437|Sign in to confirm your age"_s);
        QCOMPARE(erroDe([] { lerPesquisaInvidious(fixture("web_nada.json")); }), 1);
    }

    void invidiousVideo_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("esperado"); // title and duration, or what the error said
        QTest::newRow("recorded") << u"invidious_video.json"_s << u"mvNormal001"_s << 0
                                  << u"Sunset Drive (Official Video)|215"_s;
        QTest::newRow("live") << u"invidious_video_aovivo.json"_s << u"mvAoVivo001"_s << 0
                              << u"Transmissão ao vivo da madrugada|-1"_s;
        QTest::newRow("premiere to come") << u"invidious_video_agendado.json"_s << u"mvAgendado1"_s << 0
                                          << u"Estreia do show de amanhã|-2"_s;
        QTest::newRow("error object") << u"invidious_video_erro.json"_s << u"mvEntrar001"_s << 2
                                      << u"ERROR|Sign in to confirm your age"_s;
        QTest::newRow("another video") << u"invidious_video.json"_s << u"mvAcentos01"_s << 4 << u"435|"_s;
        QTest::newRow("nothing known") << u"web_nada.json"_s << u"mvNormal001"_s << 1 << QString();
    }
    void invidiousVideo() {
        QFETCH(QString, arquivo);
        QFETCH(QString, id);
        QFETCH(int, erro);
        QFETCH(QString, esperado);
        DadosVideo v;
        QString texto;
        QCOMPARE(erroDe([&] { lerVideoInvidious(fixture(arquivo.toLatin1().constData()).object(), id, v); },
                        &texto),
                 erro);
        QCOMPARE(erro == 0 ? v.titulo + u'|' + v.duracao : texto, esperado);
    }

    void invidiousDetalhes() {
        QStringList d = lerDetalhesInvidious(fixture("invidious_video.json").object(), u"mvNormal001"_s);
        QCOMPARE(d, (QStringList{formatarMilhares(u"4321"_s), u"X"_s, u"Sunset Drive (Official Video)"_s,
                                 u"215"_s, u"mvNormal001"_s, formatarMilhares(u"1234567"_s),
                                 data("2014-12-20"), u"Night Owl Sessions"_s,
                                 u"Official video of Sunset Drive.\nRecorded live in 2014."_s,
                                 u"UCnightOwlSessions"_s}));
    }

    // What an instance answers where it does not describe the video: each its own words, the reason in
    // plain text.
    void respostaInvidious_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo"); // "@name": the fixture
        QTest::addColumn<int>("pedido");       // PedidoInvidious
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("texto");
        const int video = int(PedidoInvidious::video);
        const int pesquisa = int(PedidoInvidious::pesquisa);
        QTest::newRow("404: no such video") << 404 << QByteArray("{\"error\":\"This video is unavailable\"}")
                                            << video << 5 << u"This video is unavailable"_s;
        QTest::newRow("500: refused, links written as text")
            << 500
            << QByteArray(
                   "{\"error\":\"Sign in to confirm your age. <a "
                   "href=\\\"https://support.google.com/youtube/answer/2802167\\\">Learn more</a> &amp; "
                   "more\",\"errorBacktrace\":\"Exception: ...\"}")
            << video << 2 << u"ERROR|Sign in to confirm your age. Learn more & more"_s;
        QTest::newRow("500: the companion is gone")
            << 500 << QByteArray("{\"error\":\"Invidious companion is not available\"}") << video << 4
            << u"438|Invidious companion is not available"_s;
        QTest::newRow("500: YouTube's 400 passed through")
            << 500
            << QByteArray(
                   "{\"error\":\"Error: non 200 status code. Youtube API returned status code 400. See <a "
                   "href=\\\"https://docs.invidious.io/youtube-errors-explained/\\\">https://"
                   "docs.invidious.io/"
                   "youtube-errors-explained/</a> for troubleshooting.\"}")
            << video << 4
            << u"438|Error: non 200 status code. Youtube API returned status code 400. See "
               "https://docs.invidious.io/youtube-errors-explained/ for troubleshooting."_s;
        QTest::newRow("500: a search refused keeps its reason")
            << 500 << QByteArray("{\"error\":\"Could not fetch search results from YouTube\"}") << pesquisa
            << 4 << u"437|Could not fetch search results from YouTube"_s;
        QTest::newRow("the web front end")
            << 200 << QByteArray("@invidious_pagina.html") << video << 4 << u"436|"_s;
        QTest::newRow("a block page")
            << 403 << QByteArray("@invidious_bloqueio.html") << pesquisa << 4 << u"436|"_s;
        QTest::newRow("429") << 429 << QByteArray("Too Many Requests\n") << video << 4 << u"439|"_s;
        QTest::newRow("cut short") << 200 << QByteArray("{\"type\":\"video\",\"title\":\"Sun") << video << 4
                                   << u"433|"_s;
        QTest::newRow("a proxy's plain text") << 502 << QByteArray("Bad Gateway\n") << video << 3
                                              << u"HTTP 502 Status (/api/v1/videos/mvNormal001)"_s;
        QTest::newRow("an answer") << 200 << QByteArray("@invidious_video.json") << video << 0 << QString();
    }
    void respostaInvidious() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, pedido);
        QFETCH(int, erro);
        QFETCH(QString, texto);
        if (corpo.startsWith('@')) {
            QFile f(QFINDTESTDATA(u"dados/"_s + QString::fromLatin1(corpo.mid(1))));
            QVERIFY(f.open(QIODevice::ReadOnly));
            corpo = f.readAll();
        }
        QString dito;
        QJsonDocument doc;
        QCOMPARE(erroDe(
                     [&] {
                         doc = lerRespostaInvidious(RespostaHttp{status, u"Status"_s, corpo},
                                                    u"/api/v1/videos/mvNormal001"_s, PedidoInvidious(pedido));
                     },
                     &dito),
                 erro);
        if (erro != 0)
            QCOMPARE(dito, texto);
        else
            QCOMPARE(doc.object().value(u"videoId"_s).toString(), u"mvNormal001"_s);
    }

    void invidiousEstatisticas() {
        QVERIFY(ehEstatisticasInvidious(fixture("invidious_stats.json")));
        QVERIFY(!ehEstatisticasInvidious(fixture("invidious_video.json")));
        QVERIFY(!ehEstatisticasInvidious(QJsonDocument()));
    }

    void invidiousCanal() {
        const PaginaCanalWeb p = lerCanalInvidious(fixture("invidious_canal.json"));
        QCOMPARE(p.videos.size(), 2);
        QCOMPARE(QStringList({p.videos[1].id, p.videos[1].titulo, p.videos[1].tempo, p.videos[1].data}),
                 (QStringList{u"mvc60000002"_s, u"Lição de Rock 02"_s, u"304"_s, data("2015-03-06")}));
        QCOMPARE(p.continuacao, u"4qmFsgKlARIYVUNzZXNzZW50YUF1bGFz"_s);
        QStringList tempos;
        for (const VideoCanal& v : lerCanalInvidious(fixture("invidious_canal_transmissoes.json")).videos)
            tempos.append(v.id + u'|' + v.tempo);
        QCOMPARE(tempos, (QStringList{u"mvAoVivo001|-1"_s, u"mvAgendado1|-2"_s, u"mvc60000001|167"_s}));
        QCOMPARE(erroDe([] { lerCanalInvidious(fixture("web_nada.json")); }), 1);
        QCOMPARE(erroDe([] {
                     lerCanalInvidious(
                         QJsonDocument(QJsonObject{{u"error"_s, u"This channel does not exist."_s}}));
                 }),
                 3);
    }

    // The library's batch lookup on each service that can be asked without the 2015 feeds.
    void consultarLote_data() {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("falha"); // 0 none, 1 the server gone, 2 every video refused
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("esperados"); // in this order; {"-"}: none, the service not asked
        QStringList sessenta;
        for (const VideoAmostra& v : ServidorYouTube::videosDoCanal(canal60()))
            sessenta.append(v.id);
        const QString chave = u"chave-de-teste"_s;
        const QStringList nenhum{u"-"_s};
        for (const QString& s : {u"web"_s, u"invidious"_s, u"v3"_s}) {
            const QByteArray nome = s.toLatin1();
            const char* n = nome.constData();
            QTest::addRow("%s: in the order asked", n)
                << s << chave << 0 << QStringList{idLongo(), idNormal(), idAcentos()}
                << QStringList{idLongo(), idNormal(), idAcentos()};
            QTest::addRow("%s: an unknown id left out", n)
                << s << chave << 0 << QStringList{idNormal(), u"mvNaoExiste"_s, idLongo()}
                << QStringList{idNormal(), idLongo()};
            QTest::addRow("%s: what is no id left out", n)
                << s << chave << 0 << QStringList{u"curto"_s, idNormal(), u"mvNormal001&v=mvLongo0001"_s}
                << QStringList{idNormal()};
            QTest::addRow("%s: a video that asks to sign in left out", n)
                << s << chave << 0 << QStringList{idEntrarWeb(), idNormal()} << QStringList{idNormal()};
            QTest::addRow("%s: 50 at most", n) << s << chave << 0 << sessenta << sessenta.mid(0, 50);
            QTest::addRow("%s: server down", n) << s << chave << 1 << QStringList{idNormal()} << nenhum;
            // A broadcast has no length: live and upcoming keep their marks.
            QTest::addRow("%s: live and upcoming", n)
                << s << chave << 0 << QStringList{idAoVivo(), idAgendado(), idNormal()}
                << QStringList{idAoVivo(), idAgendado(), idNormal()};
        }
        QTest::newRow("web: a changed page")
            << u"web"_s << chave << 0 << QStringList{idNormal(), idPaginaMudou()} << nenhum;
        QTest::newRow("invidious: a changed page")
            << u"invidious"_s << chave << 0 << QStringList{idNormal(), idPaginaMudou()} << nenhum;
        // Refused for playing but described: the lookup keeps the title.
        QTest::newRow("web: a video refused for playing keeps its title")
            << u"web"_s << chave << 0 << QStringList{idRecusadoWeb(), idNormal()}
            << QStringList{idRecusadoWeb(), idNormal()};
        // A service that refuses every video (a 429, an instance whose companion is gone) is not asked
        // past the first: the batch counts as not asked, and a 429 goes to the caller, which may wait.
        QTest::newRow("web: every video refused")
            << u"web"_s << chave << 2 << QStringList{idNormal(), idLongo(), idAcentos()} << nenhum;
        QTest::newRow("invidious: every video refused")
            << u"invidious"_s << chave << 2 << QStringList{idNormal(), idLongo(), idAcentos()} << nenhum;
        // A refused key goes on through oEmbed, as play does: titles and channels, no durations.
        QTest::newRow("v3: a refused key")
            << u"v3"_s << chaveInvalida() << 0 << QStringList{idNormal(), idLongo()}
            << QStringList{idNormal(), idLongo()};
    }
    void consultarLote() {
        QFETCH(QString, servico);
        QFETCH(QString, chave);
        QFETCH(int, falha);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, esperados);
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const bool tudoRecusado = falha == 2;
        if (tudoRecusado) {
            Falha muitos;
            muitos.status = 429;
            servidor.definirFalha(u"/youtubei/v1/player"_s, muitos);
            servidor.definirInvidiousSemYouTube(true);
        }
        Enderecos alvo = servidor.enderecos();
        QString instancia = instanciaInvidious(servidor.base());
        PortaFechada fechada;
        if (falha == 1) {
            // The addresses of a server that has gone: every connection is refused.
            alvo = ServidorYouTube::enderecosEm(fechada.base());
            instancia = instanciaInvidious(fechada.base());
        }
        const Enderecos antes = enderecos();
        definirEnderecos(alvo);
        QNetworkAccessManager cliente;
        EscolhaServico escolha;
        escolha.servico = servico;
        escolha.chave = chave;
        escolha.instancia = instancia;
        QList<int> contados;
        std::optional<QList<DadosVideo>> lote;
        bool muitosPedidos = false;
        try {
            lote = novoServicoYouTube(escolha)->consultarLote(cliente, ids,
                                                              [&contados](int n) { contados.append(n); });
        } catch (const ErroResposta& e) {
            muitosPedidos = e.muitosPedidos();
        }
        definirEnderecos(antes);
        const auto pedidosVideo = [&servidor] {
            int n = 0;
            for (const Requisicao& r : servidor.requisicoes())
                n += r.caminho == u"/youtube/v3/videos"_s || r.caminho == u"/youtubei/v1/player"_s ||
                     r.caminho.startsWith(u"/invidious/api/v1/videos/"_s);
            return n;
        };
        QCOMPARE(muitosPedidos, tudoRecusado && servico == u"web"_s);
        if (esperados == QStringList{u"-"_s}) {
            QVERIFY(!lote.has_value());
            if (tudoRecusado)
                QCOMPARE(pedidosVideo(), 1);
            return;
        }
        QVERIFY(lote.has_value());
        // The count of what was asked: once for the Data API's batch, after each video elsewhere.
        const int pedidosLote = int(qMin<qsizetype>(50, ids.size()));
        QList<int> porVideo;
        for (int i = 1; i <= pedidosLote; ++i)
            porVideo.append(i);
        QCOMPARE(contados,
                 servico == u"v3"_s && chave != chaveInvalida() ? QList<int>{pedidosLote} : porVideo);
        QStringList vistos;
        for (const DadosVideo& v : *lote) {
            vistos.append(v.id);
            if (v.id == idRecusadoWeb()) {
                QCOMPARE(v.titulo, tituloRecusadoWeb());
                continue;
            }
            const VideoAmostra* amostra = ServidorYouTube::video(v.id);
            QVERIFY(amostra);
            QCOMPARE(v.titulo, amostra->titulo);
            if (chave == chaveInvalida())
                QVERIFY(v.parcial);
            else
                QCOMPARE(v.duracao, amostra->aoVivo     ? QString::number(duracaoAoVivo)
                                    : amostra->agendado ? QString::number(duracaoAgendada)
                                                        : QString::number(amostra->segundos));
        }
        QCOMPARE(vistos, esperados);
        // The Data API takes the whole batch in one request; the others ask once a video, none past 50
        // and none for what is no id.
        static const QRegularExpression formaId(u"^[A-Za-z0-9_-]{11}$"_s);
        const int comForma = int(ids.mid(0, 50).filter(formaId).size());
        QCOMPARE(pedidosVideo(), servico == u"v3"_s ? 1 : comForma);
    }

    // A live and an upcoming broadcast through each keyless service, as every command gets them: play,
    // details, search and a channel's listing.
    void transmissoes_data() {
        QTest::addColumn<QString>("servico");
        QTest::newRow("web") << u"web"_s;
        QTest::newRow("invidious") << u"invidious"_s;
    }
    void transmissoes() {
        QFETCH(QString, servico);
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const Enderecos antes = enderecos();
        definirEnderecos(servidor.enderecos());
        QNetworkAccessManager cliente;
        EscolhaServico escolha;
        escolha.servico = servico;
        escolha.instancia = instanciaInvidious(servidor.base());
        const auto s = novoServicoYouTube(escolha);
        for (const auto& [id, duracao] :
             {std::pair{idAoVivo(), duracaoAoVivo}, std::pair{idAgendado(), duracaoAgendada}}) {
            DadosVideo v;
            s->carregarVideo(cliente, id, v);
            QCOMPARE(v.duracao, QString::number(duracao));
            QCOMPARE(s->consultarDetalhes(cliente, id).value(3), QString::number(duracao));
        }
        TextosPesquisa textos;
        textos.aoVivo = u"LIVE"_s;
        textos.agendado = u"upcoming"_s;
        QStringList tempos;
        for (const QString& palavras : {u"madrugada"_s, u"Estreia do show"_s})
            for (const EntradaPesquisa& e : s->pesquisar(cliente, palavras, 0, 2, agora, textos))
                tempos.append(e.id + u'|' + e.tempo);
        QCOMPARE(tempos, (QStringList{idAoVivo() + u"|LIVE"_s, idAgendado() + u"|upcoming"_s}));
        std::unique_ptr<ListagemCanal> listagem =
            s->listarCanal(cliente, canalAoVivo(), QuantidadeCanal::todos);
        QSignalSpy concluida(listagem.get(), &ListagemCanal::concluida);
        listagem->iniciar();
        QVERIFY(concluida.wait(10000));
        QHash<QString, QString> porId;
        for (const VideoCanal& v : concluida.constFirst().constFirst().value<QList<VideoCanal>>())
            porId.insert(v.id, v.tempo);
        QCOMPARE(porId.value(idAoVivo()), QString::number(duracaoAoVivo));
        QCOMPARE(porId.value(idAgendado()), QString::number(duracaoAgendada));
        QCOMPARE(porId.value(idDiaInteiro()), u"90000"_s);
        definirEnderecos(antes);
    }

    // A search page by page through each service's token: full pages of 50, no video twice, nothing after
    // the last, each entry with its upload date.
    void paginasDaPesquisa_data() {
        QTest::addColumn<QString>("servico");
        QTest::newRow("web") << u"web"_s;
        QTest::newRow("invidious") << u"invidious"_s;
        QTest::newRow("v3") << u"v3"_s;
    }
    void paginasDaPesquisa() {
        QFETCH(QString, servico);
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const Enderecos antes = enderecos();
        definirEnderecos(servidor.enderecos());
        QNetworkAccessManager cliente;
        EscolhaServico escolha;
        escolha.servico = servico;
        escolha.chave = u"chave-boa"_s;
        escolha.instancia = instanciaInvidious(servidor.base());
        const auto s = novoServicoYouTube(escolha);
        const TextosPesquisa textos;
        QString token;
        QStringList ids;
        QList<qsizetype> tamanhos;
        for (int pagina = 0; pagina < 10; ++pagina) {
            const QList<EntradaPesquisa> entradas =
                s->pesquisar(cliente, u"rock"_s, 0, 2, agora, textos, &token);
            tamanhos.append(entradas.size());
            for (const EntradaPesquisa& e : entradas) {
                QVERIFY2(!ids.contains(e.id), qPrintable(e.id));
                QVERIFY2(!e.data.isEmpty(), qPrintable(e.id));
                ids.append(e.id);
            }
            if (token.isEmpty())
                break;
        }
        // All of them, in pages of 50 but the last (the fake site has 61 for these words).
        QCOMPARE(ids.size(), 61);
        QCOMPARE(tamanhos, (QList<qsizetype>{50, 11}));
        // The first page alone, asked again without a token, is the same.
        QString denovo;
        QStringList primeira;
        for (const EntradaPesquisa& e : s->pesquisar(cliente, u"rock"_s, 0, 2, agora, textos, &denovo))
            primeira.append(e.id);
        QCOMPARE(primeira, ids.mid(0, 50));
        QVERIFY(!denovo.isEmpty());
        definirEnderecos(antes);
    }

    // A refused video on the web service: play says the site's reason, the details and a lookup keep
    // what the answer describes.
    void recusadoComDetalhes() {
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const Enderecos antes = enderecos();
        definirEnderecos(servidor.enderecos());
        QNetworkAccessManager cliente;
        EscolhaServico escolha;
        escolha.servico = u"web"_s;
        const auto s = novoServicoYouTube(escolha);
        DadosVideo v;
        QString texto;
        QCOMPARE(erroDe([&] { s->carregarVideo(cliente, idRecusadoWeb(), v); }, &texto), 2);
        QCOMPARE(texto, u"UNPLAYABLE|Video unavailable\n"_s + motivoRecusadoWeb());
        const QStringList d = s->consultarDetalhes(cliente, idRecusadoWeb());
        QCOMPARE(d.value(2), tituloRecusadoWeb());
        QCOMPARE(d.value(3), u"2712"_s);
        definirEnderecos(antes);
    }

    // The readers on the fake server's own answers, through the POST of the service.
    void servidorWeb() {
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        // definirEnderecos changes addresses that pesquisarWeb and pedirWeb use without being
        // passed them, so the old set is copied first and put back at the end for the tests that
        // follow.
        const Enderecos antes = enderecos();
        definirEnderecos(servidor.enderecos());
        QNetworkAccessManager cliente;

        // 60 lessons over three pages of 20, the other renderers and lockups skipped or read.
        const QList<ItemPesquisa> itens = pesquisarWeb(cliente, u"Lição de Rock"_s, 0, 2, agora);
        // Pages of 20 give 20, 40 and 60 items, so the third page is needed and the joined list is
        // cut at 50.
        QCOMPARE(itens.size(), 50);
        QSet<QString> ids;
        for (const ItemPesquisa& i : itens) {
            ids.insert(i.entrada.id);
            QVERIFY2(i.entrada.titulo.startsWith(u"Lição de Rock"_s), qPrintable(i.entrada.titulo));
            QCOMPARE(i.idCanal, canal60());
            QVERIFY(!i.entrada.tempo.isEmpty() && !i.data.isEmpty());
        }
        QCOMPARE(ids.size(), 50);
        // Counted before the next search, because the server's list holds each request it has
        // received. A comparison adds 0 or 1, so only POSTs to the search path count.
        int pedidos = 0;
        for (const Requisicao& r : servidor.requisicoes())
            pedidos += r.caminho == u"/youtubei/v1/search"_s && r.metodo == u"POST"_s;
        QCOMPARE(pedidos, 3);

        // The live video has no length and shows its watchers as given.
        const QList<ItemPesquisa> vivo = pesquisarWeb(cliente, u"madrugada"_s, 0, 2, agora);
        QCOMPARE(vivo.size(), 1);
        QCOMPARE(
            resumo(vivo.first()),
            u"mvAoVivo001|Transmissão ao vivo da madrugada||812 watching|Ao Vivo Hoje|UCaoVivoHoje||live"_s);

        // Today's filter: only the video of today, found by its date.
        const QList<ItemPesquisa> hoje = pesquisarWeb(cliente, u"Jam"_s, 1, 0, agora);
        QCOMPARE(hoje.size(), 1);
        QCOMPARE(hoje.first().entrada.id, idHoje());

        PedidoWeb p;
        p.videoId = idNormal();
        DadosVideo v;
        // The same request object serves "player" and "next": only the endpoint name differs, and
        // both need just the video id.
        QCOMPARE(lerPlayerWeb(pedirWeb(cliente, u"player"_s, p), idNormal(), v), EstadoVideoWeb::gravado);
        QCOMPARE(v.titulo, u"Sunset Drive (Official Video)"_s);
        QCOMPARE(v.dataEnvio, data("2014-12-20"));
        QCOMPARE(lerGosteiWeb(pedirWeb(cliente, u"next"_s, p)).value_or(-1), 4321);
        p.videoId = idSemAvaliacao();
        QCOMPARE(lerGosteiWeb(pedirWeb(cliente, u"next"_s, p)).value_or(-1), -1);
        p.videoId = idEntrarWeb();
        QString texto;
        QCOMPARE(erroDe([&] { lerPlayerWeb(pedirWeb(cliente, u"player"_s, p), idEntrarWeb(), v); }, &texto),
                 2);
        QCOMPARE(texto, u"LOGIN_REQUIRED|Sign in to confirm your age"_s);

        // The handle resolves, and the 60 uploads come in three pages.
        PedidoWeb r;
        r.url = u"https://www.youtube.com/"_s + handleDoCanal(canal60());
        const QString canal = lerResolverWeb(pedirWeb(cliente, u"navigation/resolve_url"_s, r));
        QCOMPARE(canal, canal60());
        PedidoWeb b;
        b.browseId = browseIdUploadsWeb(canal);
        QList<VideoCanal> todos;
        // The loop normally ends at the empty token after three pages. The limit of five keeps a
        // server that always returns a token from making the test run forever.
        for (int pagina = 0; pagina < 5; ++pagina) {
            const PaginaCanalWeb pc = lerPaginaCanalWeb(pedirWeb(cliente, u"browse"_s, b), agora);
            todos += pc.videos;
            if (pc.continuacao.isEmpty())
                break;
            // A fresh request drops the browse id, so the following page is asked for by its token
            // alone.
            b = PedidoWeb{};
            b.continuacao = pc.continuacao;
        }
        // The total alone would not reveal pages joined in the wrong order, so the first and last
        // titles are checked as well.
        QCOMPARE(todos.size(), 60);
        QCOMPARE(todos.first().titulo, u"Lição de Rock 01"_s);
        QCOMPARE(todos.last().titulo, u"Lição de Rock 60"_s);
        r.url = u"https://www.youtube.com/@ninguem"_s;
        // Here it is the request itself that throws, before a reader is called, and the server's
        // own message must remain in the error text.
        QCOMPARE(erroDe([&] { pedirWeb(cliente, u"navigation/resolve_url"_s, r); }, &texto), 3);
        QVERIFY2(texto.contains(u"Requested entity was not found."_s), qPrintable(texto));
        PedidoWeb vazio;
        vazio.browseId = browseIdUploadsWeb(canalVazio());
        QCOMPARE(lerPaginaCanalWeb(pedirWeb(cliente, u"browse"_s, vazio), agora).alerta,
                 u"The playlist does not exist."_s);

        definirEnderecos(antes);
    }

    // The POST of the service stops an endless answer while it arrives, as the GETs do.
    void respostaGrandeDemais() {
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const Enderecos antes = enderecos();
        definirEnderecos(servidor.enderecos());
        QNetworkAccessManager cliente;
        Falha enorme;
        enorme.corpoSemFim = 512LL * 1024 * 1024;
        servidor.definirFalha(u"/youtubei/v1/player"_s, enorme);
        PedidoWeb p;
        p.videoId = idNormal();
        QString texto;
        QCOMPARE(erroDe([&] { pedirWeb(cliente, u"player"_s, p); }, &texto), 3);
        QVERIFY2(texto.contains(u"larger than"_s), qPrintable(texto));
        QTest::qWait(50);
        QVERIFY2(servidor.bytesCorpoEnviados() < 4 * tamanhoMaximoResposta,
                 qPrintable(QString::number(servidor.bytesCorpoEnviados())));
        definirEnderecos(antes);
    }

    void servidorInvidious() {
        ServidorYouTube servidor;
        QVERIFY(servidor.iniciar());
        const QString inst = instanciaInvidious(servidor.base());
        QNetworkAccessManager cliente;
        // Parses whatever body comes back without raising on an error answer, so that the readers
        // meet the instance's error objects and decide on the code themselves.
        const auto pedir = [&](const QString& endereco) {
            const RespostaHttp r = obterRespostaUrl(cliente, endereco);
            return QJsonDocument::fromJson(r.corpo);
        };
        QList<ItemPesquisa> itens;
        // Pages are asked for by number, starting at 1, instead of by token. Nothing cuts the
        // joined list here, so all 60 lessons arrive, against 50 from pesquisarWeb.
        for (int pagina = 1; pagina <= 3; ++pagina)
            itens += lerPesquisaInvidious(
                pedir(enderecoPesquisaInvidious(inst, u"Lição de Rock"_s, 0, 2, pagina)));
        QCOMPARE(itens.size(), 60);
        QCOMPARE(lerPesquisaInvidious(pedir(enderecoPesquisaInvidious(inst, u"Jam"_s, 1, 0, 1))).size(), 1);
        DadosVideo v;
        lerVideoInvidious(pedir(enderecoVideoInvidious(inst, idNormal())).object(), idNormal(), v);
        // Likes come in the same answer as the rest of the record, so no second request is needed
        // as with the site's own API.
        QCOMPARE(v.gostei, formatarMilhares(u"4321"_s));
        QCOMPARE(erroDe([&] {
                     lerVideoInvidious(pedir(enderecoVideoInvidious(inst, idEntrarWeb())).object(),
                                       idEntrarWeb(), v);
                 }),
                 2);
        PaginaCanalWeb p = lerCanalInvidious(pedir(enderecoCanalInvidious(inst, canal60(), QString())));
        QCOMPARE(p.videos.size(), 30);
        // The token is read from the old page before the assignment replaces it. Two pages of 30
        // cover the 60 videos, and the empty token then marks the end.
        p = lerCanalInvidious(pedir(enderecoCanalInvidious(inst, canal60(), p.continuacao)));
        QCOMPARE(p.videos.size(), 30);
        QVERIFY(p.continuacao.isEmpty());
        QCOMPARE(lerResolverInvidious(
                     pedir(enderecoResolverInvidious(inst, u"https://www.youtube.com/user/"_s +
                                                               ServidorYouTube::usuarioDoCanal(canal25())))
                         .object()),
                 canal25());
    }
};

// Starts a QCoreApplication, which gives the network requests their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TesteYouTubeWeb)
#include "teste_youtube_web.moc"
