#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QtTest>

using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Snapshot of a finished reply, copied out so that the reply object can be released before the
// test looks at the values.
struct Resultado {
    // Stays 0 when no HTTP status line arrived, as with a request that timed out; the hanging case
    // in falhas relies on that.
    int status = 0;
    QNetworkReply::NetworkError erro = QNetworkReply::NoError;
    QByteArray tipo;
    // Length the server declared, which may exceed the bytes received. obter overwrites the -1,
    // and a reply without the header gives 0, because an invalid QVariant converts to 0.
    qint64 tamanhoAnunciado = -1;
    // Left empty when the reply was already closed at the time obter looked at it.
    QByteArray corpo;
};

// Reads one line of a pretty-printed feed the way the program's line readers do: the line becomes a
// one-member object. Empty when it does not parse or lacks the member.
QString valorLinha(QString linha, const QString& membro) {
    // Traced example: the line ' "seconds": "215",' is trimmed, loses its comma and becomes
    // {"seconds": "215"}, so asking for "seconds" gives 215. A line such as '"title": {' stays
    // unbalanced once wrapped and gives an empty string.
    linha = linha.trimmed();
    if (linha.endsWith(u','))
        linha.chop(1);
    const QJsonDocument doc = QJsonDocument::fromJson((u'{' + linha + u'}').toUtf8());
    const QJsonValue v = doc.object().value(membro);
    // Only strings count. A bare number would also come back empty, so a comparison with a
    // non-empty sample value also proves that the feed quotes its numbers.
    return v.isString() ? v.toString() : QString();
}

// One member or element per line, indented one space per level, "key": { and "key": [ closing
// their line, closers on their own line at the parent's level.
void verificarLayout(const QList<QByteArray>& linhas) {
    // The stack depth is the indentation expected of the next line, and its top tells whether that
    // line must be a member or an array element.
    QList<char> pilha; // '{' or '[' of the open containers
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString linha = QString::fromUtf8(linhas[i]);
        const QString aparado = linha.trimmed();
        // A final newline makes split() yield an empty last element. Only that one is accepted; a
        // blank line inside a container fails the indentation check below.
        if (aparado.isEmpty() && i == linhas.size() - 1)
            break;
        const bool fecha = aparado.startsWith(u'}') || aparado.startsWith(u']');
        // The pop comes before the indentation is measured, so that a closer is expected at its
        // parent's level. With two containers open, the line closing the inner one must start
        // after one space.
        if (fecha) {
            QVERIFY2(!pilha.isEmpty(), qPrintable(QStringLiteral("line %1").arg(i + 1)));
            pilha.removeLast();
        }
        qsizetype recuo = 0;
        while (recuo < linha.size() && linha.at(recuo) == u' ')
            ++recuo;
        // The second condition rejects tabs and other white space that the count of plain spaces
        // would stop at.
        QVERIFY2(recuo == pilha.size() && !linha.at(recuo).isSpace(),
                 qPrintable(QStringLiteral("indentation of line %1: %2").arg(i + 1).arg(linha)));
        // Inside an object a line must be a quoted name, a colon, exactly one space and a value.
        // Array elements have no name and closers are no members, so both are exempt.
        if (!fecha && !pilha.isEmpty() && pilha.last() == '{') {
            static const QRegularExpression membro(QStringLiteral("^\"[^\"]+\": \\S"));
            QVERIFY2(membro.match(aparado).hasMatch(),
                     qPrintable(QStringLiteral("member line %1: %2").arg(i + 1).arg(linha)));
        }
        // The push happens after the checks, so the opening line itself is measured at the outer
        // level. An empty container written as {} or [] on one line ends in its closer and changes
        // nothing here, and a string value ends in a quote or comma, so braces in its text are not
        // mistaken for openers.
        if (aparado.endsWith(u'{') || aparado.endsWith(u'['))
            pilha.append(aparado.back() == u'{' ? '{' : '[');
    }
    // Anything left over means that a container was opened and never closed.
    QVERIFY(pilha.isEmpty());
}

} // namespace

class TesteYouTubeFake : public QObject {
    Q_OBJECT

private:
    // Declared before the network manager and therefore destroyed after it, so replies still owned
    // by the manager go away while the server exists.
    ServidorYouTube servidor_;
    QNetworkAccessManager rede_;

    // Blocking GET: starts the request, spins a local event loop until finished arrives and copies
    // the reply into a Resultado. caminho is appended to the server's base as it is, so it must
    // begin with a slash and carry its own query. Network errors are returned, not asserted,
    // because the failure tests expect them.
    Resultado obter(const QString& caminho, int limiteMs = 10000,
                    const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {}) {
        QNetworkRequest pedido(QUrl(servidor_.base() + caminho));
        // Without a limit, a server that never answers would keep the loop below running forever.
        // When the limit passes, Qt aborts the reply, which still emits finished.
        pedido.setTransferTimeout(limiteMs);
        for (const auto& [nome, valor] : cabecalhos)
            pedido.setRawHeader(nome, valor);
        QNetworkReply* resposta = rede_.get(pedido);
        QEventLoop laco;
        // Connected before the loop starts; the signal that ends the wait could otherwise be
        // missed.
        connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        laco.exec();
        Resultado r;
        r.status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.erro = resposta->error();
        r.tipo = resposta->rawHeader("Content-Type");
        r.tamanhoAnunciado = resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // An aborted reply may be closed already, and reading a closed device only yields a
        // warning and no data.
        if (resposta->isOpen())
            r.corpo = resposta->readAll();
        // Deferred deletion, because the reply may still have events queued from the signal that
        // ended the loop.
        resposta->deleteLater();
        return r;
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can assume
    // a listening server.
    void initTestCase() { QVERIFY(servidor_.iniciar()); }
    // Runs after each test and each data row, even a failed one. That keeps a fault injected by
    // falhas, or the missing build of documentoSemBuild, from reaching the next row; 12 is the
    // number the update document row expects.
    void cleanup() {
        servidor_.limparFalhas();
        servidor_.definirBuild(12);
    }

    // Checks the sample data itself, since the other tests take their expected values from it. The
    // channel sizes matter most: 25 and 26 sit on either side of a page boundary, 0 and 1 are the
    // small extremes, and 60 needs several pages.
    void catalogoCobreOsCasos() {
        const QList<VideoAmostra>& c = ServidorYouTube::catalogo();
        QVERIFY(c.size() >= 60);
        QSet<QString> ids;
        // Other tests cut an id out of a longer text with right(11), which is only correct while
        // ids have exactly this length.
        static const QRegularExpression formato(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
        for (const VideoAmostra& v : c) {
            QVERIFY2(formato.match(v.id).hasMatch(), qPrintable(v.id));
            ids.insert(v.id);
        }
        // The set drops duplicates, so equal sizes prove that the ids are unique and that a lookup
        // by id is unambiguous.
        QCOMPARE(ids.size(), c.size());
        for (const QString& id :
             {idNormal(), idAcentos(), idEmoji(), idSemAvaliacao(), idSemVisualizacoes(), idBilhoes(),
              idSemMiniatura(), idMiniaturaPng(), idLongo(), idZeroSegundos()})
            QVERIFY2(ServidorYouTube::video(id) != nullptr, qPrintable(id));
        QCOMPARE(ServidorYouTube::videosDoCanal(canalVazio()).size(), 0);
        QCOMPARE(ServidorYouTube::videosDoCanal(canal25()).size(), 25);
        QCOMPARE(ServidorYouTube::videosDoCanal(canal26()).size(), 26);
        QCOMPARE(ServidorYouTube::videosDoCanal(canal60()).size(), 60);
        QCOMPARE(ServidorYouTube::videosDoCanal(canal1()).size(), 1);
    }

    void feedPesquisaBonito_data() {
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("primeiros");
        QTest::newRow("cinquenta de muitos")
            << QStringLiteral("rock&max-results=50&orderby=relevance") << 61 << QStringList{idAcentos()};
        QTest::newRow("acentos dobrados")
            << QStringLiteral("musica+acao&max-results=50") << 1 << QStringList{idAcentos()};
        QTest::newRow("apostrofo some") << QStringLiteral("dont+stop") << 1 << QStringList{idAcentos()};
        QTest::newRow("emoji") << QStringLiteral("festa") << 1 << QStringList{idEmoji()};
        QTest::newRow("nada") << QStringLiteral("nada+disso+existe") << 0 << QStringList{};
        QTest::newRow("hoje") << QStringLiteral("jam&time=today") << 1 << QStringList{idHoje()};
        QTest::newRow("semana") << QStringLiteral("jam&time=this_week") << 2
                                << QStringList{idHoje(), idSemana()};
        QTest::newRow("mes") << QStringLiteral("jam&time=this_month") << 3
                             << QStringList{idHoje(), idSemana(), idMes()};
        QTest::newRow("mais vistos") << QStringLiteral("night&orderby=viewCount&max-results=2") << 9
                                     << QStringList{idBilhoes(), idNormal()};
        QTest::newRow("pagina 2") << QStringLiteral("licao&start-index=26&max-results=25&orderby=published")
                                  << 60 << QStringList{QStringLiteral("mvc60000026")};
    }
    void feedPesquisaBonito() {
        QFETCH(QString, parametros);
        QFETCH(int, total);
        QFETCH(QStringList, primeiros);
        const Resultado r =
            obter(QStringLiteral("/api/feeds/api/videos?prettyprint=true&alt=json&q=") + parametros);
        QCOMPARE(r.status, 200);
        QVERIFY(QJsonDocument::fromJson(r.corpo).isObject());
        const QList<QByteArray> linhas = r.corpo.split('\n');
        QCOMPARE(linhas.mid(0, 4), (QList<QByteArray>{"{", " \"version\": \"1.0\",",
                                                      " \"encoding\": \"UTF-8\",", " \"feed\": {"}));
        verificarLayout(linhas);
        if (QTest::currentTestFailed())
            return;

        const QJsonObject feed =
            QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("feed")).toObject();
        QCOMPARE(feed.value(QStringLiteral("openSearch$totalResults"))
                     .toObject()
                     .value(QStringLiteral("$t"))
                     .toInt(),
                 total);
        const qsizetype marcoEntrada = linhas.indexOf("  \"entry\": [");
        if (primeiros.isEmpty()) {
            QCOMPARE(marcoEntrada, -1);
            QVERIFY(!r.corpo.contains("\"entry\""));
            return;
        }
        QVERIFY(marcoEntrada > 0);
        QVERIFY(!r.corpo.left(r.corpo.indexOf("\"entry\": [")).contains("media$title"));
        // "entry" is the feed's last member: the feed closes right after the array.
        QCOMPARE(linhas.mid(linhas.size() - 4), (QList<QByteArray>{"  ]", " }", "}", ""}));

        // The marker lines and distances the program reads entries by.
        QStringList ids;
        qsizetype estatisticas = 0;
        for (qsizetype i = marcoEntrada; i + 3 < linhas.size(); ++i) {
            const QByteArray m = linhas[i].trimmed();
            if (m == "\"id\": {") {
                ids.append(valorLinha(QString::fromUtf8(linhas[i + 1]), QStringLiteral("$t")).right(11));
                QVERIFY2(ServidorYouTube::video(ids.last()) != nullptr, qPrintable(ids.last()));
            }
            if (ids.isEmpty())
                continue;
            const VideoAmostra* v = ServidorYouTube::video(ids.last());
            const auto linha = [&](int d) { return QString::fromUtf8(linhas[i + d]); };
            if (m == "\"title\": {")
                QCOMPARE(valorLinha(linha(1), QStringLiteral("$t")), v->titulo);
            else if (m == "\"author\": [")
                QCOMPARE(valorLinha(linha(3), QStringLiteral("$t")), v->autor);
            else if (m == "\"media$thumbnail\": [")
                QCOMPARE(valorLinha(linha(2), QStringLiteral("url")), servidor_.enderecos().miniaturas +
                                                                          QStringLiteral("/vi/") + v->id +
                                                                          QStringLiteral("/mqdefault.jpg"));
            else if (m == "\"yt$duration\": {")
                QCOMPARE(valorLinha(linha(1), QStringLiteral("seconds")), QString::number(v->segundos));
            else if (m == "\"yt$statistics\": {") {
                QCOMPARE(valorLinha(linha(2), QStringLiteral("viewCount")), v->visualizacoes);
                ++estatisticas;
            }
        }
        QCOMPARE(ids.size(), std::min<qsizetype>(total -
                                                     feed.value(QStringLiteral("openSearch$startIndex"))
                                                         .toObject()
                                                         .value(QStringLiteral("$t"))
                                                         .toInt() +
                                                     1,
                                                 feed.value(QStringLiteral("openSearch$itemsPerPage"))
                                                     .toObject()
                                                     .value(QStringLiteral("$t"))
                                                     .toInt()));
        QCOMPARE(ids.mid(0, primeiros.size()), primeiros);
        qsizetype comVisualizacoes = 0;
        for (const QString& id : ids)
            comVisualizacoes += ServidorYouTube::video(id)->visualizacoes.isEmpty() ? 0 : 1;
        QCOMPARE(estatisticas, comVisualizacoes);
    }

    void videoUnico_data() {
        QTest::addColumn<QString>("id");
        for (const QString& id :
             {idNormal(), idAcentos(), idEmoji(), idSemAvaliacao(), idSemVisualizacoes(), idBilhoes()})
            QTest::newRow(qPrintable(id)) << id;
    }
    // Requests one video in compact form and compares it member by member with the catalogue,
    // including the samples that lack ratings or views.
    void videoUnico() {
        QFETCH(QString, id);
        const VideoAmostra* v = ServidorYouTube::video(id);
        const Resultado r =
            obter(QStringLiteral("/api/feeds/api/videos/") + id + QStringLiteral("?v=2&alt=json"));
        QCOMPARE(r.status, 200);
        QVERIFY(!r.corpo.contains('\n'));
        // Checked on the raw bytes because QJsonObject does not keep the order of members, so
        // parsing would hide a change in it.
        QVERIFY(r.corpo.startsWith("{\"version\":\"1.0\",\"encoding\":\"UTF-8\",\"entry\":{\"gd$etag\":"));
        const QJsonObject e =
            QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("entry")).toObject();
        const QJsonObject g = e.value(QStringLiteral("media$group")).toObject();
        // Unwraps the {"$t": "..."} form in which the feed stores text. A missing member gives an
        // empty string instead of an error, so it fails against any non-empty sample value.
        const auto t = [](const QJsonValue& o) {
            return o.toObject().value(QStringLiteral("$t")).toString();
        };
        QCOMPARE(t(e.value(QStringLiteral("id"))), QStringLiteral("tag:youtube.com,2008:video:") + id);
        QCOMPARE(t(e.value(QStringLiteral("title"))), v->titulo);
        QCOMPARE(
            g.value(QStringLiteral("yt$duration")).toObject().value(QStringLiteral("seconds")).toString(),
            QString::number(v->segundos));
        QCOMPARE(t(g.value(QStringLiteral("yt$videoid"))), id);
        QCOMPARE(t(g.value(QStringLiteral("yt$uploaded"))), v->publicado);
        QCOMPARE(t(g.value(QStringLiteral("yt$uploaderId"))), v->canalId);
        QCOMPARE(t(g.value(QStringLiteral("media$description"))), v->descricao);
        QCOMPARE(
            t(e.value(QStringLiteral("author")).toArray().at(0).toObject().value(QStringLiteral("name"))),
            v->autor);
        // Optional members are looked for as quoted names in the raw body.
        QCOMPARE(r.corpo.contains("\"viewCount\""), !v->visualizacoes.isEmpty());
        // An empty sample value means that the member must be absent, not present and empty. The
        // parsed comparisons below cannot tell these two apart, since both read as an empty
        // string.
        QCOMPARE(r.corpo.contains("\"numLikes\""), !v->gostei.isEmpty());
        QCOMPARE(r.corpo.contains("\"numDislikes\""), !v->naoGostei.isEmpty());
        QCOMPARE(
            e.value(QStringLiteral("yt$statistics")).toObject().value(QStringLiteral("viewCount")).toString(),
            v->visualizacoes);
        QCOMPARE(e.value(QStringLiteral("yt$rating")).toObject().value(QStringLiteral("numLikes")).toString(),
                 v->gostei);
        QCOMPARE(
            e.value(QStringLiteral("yt$rating")).toObject().value(QStringLiteral("numDislikes")).toString(),
            v->naoGostei);
    }

    // The same single entry with prettyprint must follow the one-space layout of the lists, here
    // with "entry" directly under the root. An id of valid form that is not in the catalogue
    // answers 404.
    void videoUnicoBonitoEDesconhecido() {
        const Resultado r = obter(QStringLiteral("/api/feeds/api/videos/") + idAcentos() +
                                  QStringLiteral("?v=2&alt=json&prettyprint=true"));
        const QList<QByteArray> linhas = r.corpo.split('\n');
        QCOMPARE(
            linhas.mid(0, 5),
            (QList<QByteArray>{"{", " \"version\": \"1.0\",", " \"encoding\": \"UTF-8\",", " \"entry\": {",
                               "  \"gd$etag\": \"W/\\\"C0QHRn47eCp7I2A9WhRUEk8.\\\"\","}));
        verificarLayout(linhas);
        QCOMPARE(obter(QStringLiteral("/api/feeds/api/videos/xxxxxxxxxxx?v=2&alt=json")).status, 404);
    }

    // "pedidos" includes the last request, the one that finds an empty page. 25 videos take 2
    // requests (starts 1 and 26), 26 take 3 (1, 26, 51) and 60 take 4 (25 + 25 + 10, then none).
    // An empty or unknown channel ends after the first.
    void uploadsPorPagina_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<int>("videos");
        QTest::newRow("25") << canal25() << 200 << 2 << 25;
        QTest::newRow("26") << canal26() << 200 << 3 << 26;
        QTest::newRow("60") << canal60() << 200 << 4 << 60;
        QTest::newRow("vazio") << canalVazio() << 200 << 1 << 0;
        QTest::newRow("1") << canal1() << 200 << 2 << 1;
        QTest::newRow("desconhecido") << QStringLiteral("UCninguem") << 404 << 1 << 0;
    }
    void uploadsPorPagina() {
        QFETCH(QString, canal);
        QFETCH(int, status);
        QFETCH(int, pedidos);
        QFETCH(int, videos);
        // The log still holds requests of earlier tests, and the count below must cover this
        // listing alone.
        servidor_.limparRequisicoes();
        QStringList ids;
        // Pages of 25 until one without "media$title", as the channel listing does.
        for (int inicio = 1;; inicio += 25) {
            const Resultado r = obter(
                QStringLiteral(
                    "/api/feeds/api/users/%1/uploads?max-query=25&start-index=%2&alt=json&prettyprint=true")
                    .arg(canal)
                    .arg(inicio));
            // Only the first request may carry the row's error status. A start index past the last
            // video is no error: it must answer 200 with a feed that has no entries.
            QCOMPARE(r.status, inicio == 1 ? status : 200);
            if (r.status != 200 || !r.corpo.contains("\"media$title\""))
                break;
            const QList<QByteArray> linhas = r.corpo.split('\n');
            verificarLayout(linhas);
            // Reset for each page, so that the id of the feed itself, which precedes the array, is
            // not collected as a video.
            bool entradas = false;
            for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
                entradas = entradas || linhas[i].trimmed() == "\"entry\": [";
                if (entradas && linhas[i].trimmed() == "\"id\": {")
                    ids.append(valorLinha(QString::fromUtf8(linhas[i + 1]), QStringLiteral("$t")).right(11));
            }
        }
        QCOMPARE(servidor_.requisicoes().size(), pedidos);
        QStringList esperados;
        for (const VideoAmostra& v : ServidorYouTube::videosDoCanal(canal))
            esperados.append(v.id);
        QCOMPARE(ids.size(), videos);
        // Compares order as well as content, so a video repeated or skipped at a page boundary
        // shows up even when the number is right.
        QCOMPARE(ids, esperados);
    }

    // One row per kind of failure the server can be told to produce; the row name doubles as the
    // mode.
    void falhas_data() {
        QTest::addColumn<QString>("modo");
        for (const char* modo : {"status", "naoJson", "charset", "cortar", "atraso", "travar"})
            QTest::newRow(modo) << QString::fromLatin1(modo);
    }
    void falhas() {
        QFETCH(QString, modo);
        // Failures are registered by path without the query. The request below adds one, and the
        // log is expected to show the bare path too.
        const QString caminho = QStringLiteral("/api/feeds/api/videos/") + idAcentos();
        Falha f;
        if (modo == QLatin1String("status"))
            f.status = 503;
        else if (modo == QLatin1String("naoJson"))
            f.naoJson = true;
        else if (modo == QLatin1String("charset"))
            f.charset = "iso-8859-1";
        else if (modo == QLatin1String("cortar"))
            f.cortarEm = 100;
        else if (modo == QLatin1String("atraso"))
            f.atrasoMs = 300;
        else
            f.travar = true;
        servidor_.definirFalha(caminho, f);
        servidor_.limparRequisicoes();

        QElapsedTimer relogio;
        relogio.start();
        // The hanging mode has to run into the client's limit, so it gets a short one of 300 ms.
        // The delayed mode also waits 300 ms and must succeed, which is why it keeps the long
        // limit.
        const Resultado r = obter(caminho + QStringLiteral("?v=2&alt=json"), f.travar ? 300 : 10000);
        QCOMPARE(servidor_.requisicoes().size(), 1);
        QCOMPARE(servidor_.requisicoes().first().caminho, caminho);

        // The chain follows which field of f was set. The delay and hang rows reach their branches
        // only because an unset cortarEm is negative; 0 is a valid cut position.
        if (f.status != 0) {
            QCOMPARE(r.status, 503);
            QCOMPARE(r.erro, QNetworkReply::ServiceUnavailableError);
        } else if (f.naoJson) {
            QCOMPARE(r.status, 200);
            QCOMPARE(r.corpo, QByteArray("<html>not json</html>"));
            QVERIFY(QJsonDocument::fromJson(r.corpo).isNull());
        } else if (!f.charset.isEmpty()) {
            // Only the declared charset changes. The body is still UTF-8, as the title that
            // survives the JSON parser shows, so a reader that believed the header would garble
            // accented letters.
            QCOMPARE(r.tipo, QByteArray("application/json; charset=iso-8859-1"));
            const QJsonObject e =
                QJsonDocument::fromJson(r.corpo).object().value(QStringLiteral("entry")).toObject();
            QCOMPARE(e.value(QStringLiteral("title")).toObject().value(QStringLiteral("$t")).toString(),
                     ServidorYouTube::video(idAcentos())->titulo);
        } else if (f.cortarEm >= 0) {
            // The full length is announced but at most 100 bytes follow. The client can therefore
            // tell a cut body from a short one, and reports an error.
            QVERIFY(r.erro != QNetworkReply::NoError);
            QVERIFY(r.tamanhoAnunciado > 100);
            QVERIFY(r.corpo.size() <= 100);
        } else if (f.atrasoMs > 0) {
            QCOMPARE(r.status, 200);
            // The clock started before the request, so the whole delay is inside the measurement;
            // 10 ms are allowed for timer inaccuracy.
            QVERIFY(relogio.elapsed() >= 290);
        } else {
            QCOMPARE(r.status, 0);
            // Qt reports a transfer timeout as a cancelled operation, because it aborts the reply;
            // the plain timeout code is accepted too.
            QVERIFY(r.erro == QNetworkReply::OperationCanceledError || r.erro == QNetworkReply::TimeoutError);
        }
        // The failure is per path: other paths are answered normally meanwhile.
        QCOMPARE(
            obter(QStringLiteral("/api/feeds/api/videos/") + idNormal() + QStringLiteral("?v=2&alt=json"))
                .status,
            200);
    }

    void requisicoesGravadas() {
        servidor_.limparRequisicoes();
        const Resultado r = obter(
            QStringLiteral("/youtube.com/v/") + idAcentos() +
                QStringLiteral("?enablejsapi=1&autoplay=1&start=42"),
            10000, {{"User-Agent", "Mozilla/4.0 (compatible; Clever Internet Suite)"}, {"X-Teste", "sim"}});
        QCOMPARE(r.status, 200);
        QVERIFY(r.corpo.contains("Rock &amp; Roll &lt;Live&gt; &quot;Best&quot;"));
        QCOMPARE(servidor_.requisicoes().size(), 1);
        const Requisicao q = servidor_.requisicoes().first();
        QCOMPARE(q.metodo, QStringLiteral("GET"));
        QCOMPARE(q.caminho, QStringLiteral("/youtube.com/v/") + idAcentos());
        QCOMPARE(q.parametrosBrutos, QStringLiteral("enablejsapi=1&autoplay=1&start=42"));
        QCOMPARE(q.parametros().queryItemValue(QStringLiteral("start")), QStringLiteral("42"));
        QCOMPARE(q.cabecalhos.value("user-agent"),
                 QByteArray("Mozilla/4.0 (compatible; Clever Internet Suite)"));
        QCOMPARE(q.cabecalhos.value("x-teste"), QByteArray("sim"));

        // A request sent without waiting for it is seen by esperarRequisicao.
        servidor_.limparRequisicoes();
        QNetworkReply* solta = rede_.get(
            QNetworkRequest(QUrl(servidor_.base() + QStringLiteral("/maker/update/mirvane/index.php"))));
        QVERIFY(servidor_.esperarRequisicao(QStringLiteral("/maker/update/")));
        QVERIFY(!servidor_.esperarRequisicao(QStringLiteral("/nunca"), 100));
        solta->deleteLater();
    }

    // "tipo" is compared as a prefix, leaving room for a charset after it, and "trecho" is a piece
    // the body must contain. For the images that piece is the signature their format starts with.
    void paginasEMiniaturas_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("trecho");
        QTest::newRow("inicio") << QStringLiteral("/maker/update/mirvane/index.php") << 200
                                << QByteArray("text/html") << QByteArray("<h1>Mirvane</h1>");
        // Depends on the build number 12, which documentoSemBuild removes and cleanup puts back.
        QTest::newRow("atualizacao") << QStringLiteral("/maker/update/mirvane/mirvane.json") << 200
                                     << QByteArray("application/json") << QByteArray("{\"build\": 12}");
        QTest::newRow("produto") << QStringLiteral("/maker/produtos/mirvane") << 200
                                 << QByteArray("text/html") << QByteArray("Mirvane");
        QTest::newRow("ajuda") << QStringLiteral("/product/ajuda") << 200 << QByteArray("text/html")
                               << QByteArray("Ajuda");
        QTest::newRow("ajuda en") << QStringLiteral("/product/en/ajuda") << 200 << QByteArray("text/html")
                                  << QByteArray("help");
        QTest::newRow("assistir") << QStringLiteral("/youtube.com/watch?v=") + idNormal() << 200
                                  << QByteArray("text/html") << QByteArray("Sunset Drive");
        QTest::newRow("jpeg") << QStringLiteral("/thumbs/vi/") + idNormal() + QStringLiteral("/mqdefault.jpg")
                              << 200 << QByteArray("image/jpeg") << QByteArray("\xFF\xD8\xFF");
        // The address ends in .jpg but the answer is a PNG, so the format has to be taken from the
        // content type or the data, not from the name.
        QTest::newRow("png") << QStringLiteral("/thumbs/vi/") + idMiniaturaPng() +
                                    QStringLiteral("/mqdefault.jpg")
                             << 200 << QByteArray("image/png") << QByteArray("\x89PNG");
        QTest::newRow("sem miniatura")
            << QStringLiteral("/thumbs/vi/") + idSemMiniatura() + QStringLiteral("/mqdefault.jpg") << 404
            << QByteArray("text/plain") << QByteArray();
        QTest::newRow("desconhecido")
            << QStringLiteral("/qualquer/coisa") << 404 << QByteArray("text/plain") << QByteArray();
    }
    void paginasEMiniaturas() {
        QFETCH(QString, caminho);
        QFETCH(int, status);
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, trecho);
        const Resultado r = obter(caminho);
        QCOMPARE(r.status, status);
        QVERIFY2(r.tipo.startsWith(tipo), r.tipo.constData());
        QVERIFY(r.corpo.contains(trecho));
        // The signature alone would also match a damaged image; decoding it and checking for 320 x
        // 180 proves that it is usable.
        if (tipo.startsWith("image/")) {
            const QImage imagem = QImage::fromData(r.corpo);
            QCOMPARE(imagem.size(), QSize(320, 180));
        }
    }

    // Today's API: every list answers in its own kind, and refuses a request without a key, or with
    // one of the refused keys, in the error format of the service.
    void apiV3_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QByteArray>("chave");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tipoOuMotivo"); // "kind" of the answer, or the reason of its error
        const QString video = u"/youtube/v3/videos?part=snippet&id=%1"_s.arg(idNormal());
        QTest::newRow("videos") << video << QByteArray("k") << 200 << u"youtube#videoListResponse"_s;
        QTest::newRow("search") << u"/youtube/v3/search?part=snippet&q=rock"_s << QByteArray("k") << 200
                                << u"youtube#searchListResponse"_s;
        QTest::newRow("channels") << u"/youtube/v3/channels?part=contentDetails&id=%1"_s.arg(canal60())
                                  << QByteArray("k") << 200 << u"youtube#channelListResponse"_s;
        QTest::newRow("playlistItems")
            << u"/youtube/v3/playlistItems?part=snippet&playlistId=UUvinteCincoTV"_s << QByteArray("k") << 200
            << u"youtube#playlistItemListResponse"_s;
        QTest::newRow("sem chave") << video << QByteArray() << 403 << u"forbidden"_s;
        QTest::newRow("chave nos parametros")
            << video + u"&key=k"_s << QByteArray() << 200 << u"youtube#videoListResponse"_s;
        QTest::newRow("chave invalida") << video << chaveInvalida().toUtf8() << 400 << u"keyInvalid"_s;
        QTest::newRow("sem cota") << video << chaveSemCota().toUtf8() << 403 << u"quotaExceeded"_s;
        QTest::newRow("api desativada")
            << video << chaveSemAcesso().toUtf8() << 403 << u"accessNotConfigured"_s;
        QTest::newRow("lista desconhecida") << u"/youtube/v3/playlistItems?part=snippet&playlistId=UUnada"_s
                                            << QByteArray("k") << 404 << u"playlistNotFound"_s;
    }
    void apiV3() {
        QFETCH(QString, caminho);
        QFETCH(QByteArray, chave);
        QFETCH(int, status);
        QFETCH(QString, tipoOuMotivo);
        QList<QPair<QByteArray, QByteArray>> cabecalhos;
        if (!chave.isEmpty())
            cabecalhos.append({QByteArray("X-Goog-Api-Key"), chave});
        const Resultado r = obter(caminho, 10000, cabecalhos);
        QCOMPARE(r.status, status);
        const QJsonObject doc = QJsonDocument::fromJson(r.corpo).object();
        if (status == 200) {
            QCOMPARE(doc.value(u"kind"_s).toString(), tipoOuMotivo);
            QVERIFY(doc.value(u"items"_s).isArray());
        } else {
            const QJsonObject erro = doc.value(u"error"_s).toObject();
            QCOMPARE(erro.value(u"code"_s).toInt(), status);
            QCOMPARE(erro.value(u"errors"_s).toArray().at(0).toObject().value(u"reason"_s).toString(),
                     tipoOuMotivo);
        }
    }

    // The keyless services answer POSTs in the shapes of recorded answers: the renderers a reader must
    // skip are there, next to the ones it reads.
    void servicoWeb_data() {
        QTest::addColumn<QString>("recurso");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("contem");
        // The client description that the requests carry. Rows add it as the first member after
        // the opening brace, and the last row leaves it out to provoke the 400.
        const QByteArray cliente = "\"context\":{\"client\":{\"clientName\":\"WEB\",\"clientVersion\":\"2\","
                                   "\"hl\":\"en\",\"gl\":\"US\"}}";
        QTest::newRow("search, first page")
            << u"search"_s << "{" + cliente + ",\"query\":\"Lição de Rock\",\"params\":\"CAASAhAB\"}" << 200
            << QStringList{u"adSlotRenderer"_s,
                           u"shelfRenderer"_s,
                           u"reelShelfRenderer"_s,
                           u"channelRenderer"_s,
                           u"playlistRenderer"_s,
                           u"LOCKUP_CONTENT_TYPE_PLAYLIST"_s,
                           u"LOCKUP_CONTENT_TYPE_VIDEO"_s,
                           u"videoRenderer"_s,
                           u"continuationItemRenderer"_s,
                           u" ago"_s};
        QTest::newRow("search, live video")
            << u"search"_s << "{" + cliente + ",\"query\":\"madrugada\",\"params\":\"CAASAhAB\"}" << 200
            << QStringList{u"812"_s, u" watching"_s, u"BADGE_STYLE_TYPE_LIVE_NOW"_s};
        // This video answers with status 200 although it cannot be played: the refusal is only
        // visible inside the body. The Invidious test asks for the same id and gets a 500 instead.
        QTest::newRow("player, sign in")
            << u"player"_s << "{" + cliente + ",\"videoId\":\"" + idEntrarWeb().toLatin1() + "\"}" << 200
            << QStringList{u"LOGIN_REQUIRED"_s};
        QTest::newRow("player") << u"player"_s << "{" + cliente + ",\"videoId\":\"mvNormal001\"}" << 200
                                << QStringList{u"videoDetails"_s, u"playerMicroformatRenderer"_s,
                                               u"publishDate"_s};
        QTest::newRow("next") << u"next"_s << "{" + cliente + ",\"videoId\":\"mvNormal001\"}" << 200
                              << QStringList{u"like this video along with 4,321 other people"_s};
        // The playlist is longer than one answer, so a continuation item must come with the
        // videos.
        QTest::newRow("browse") << u"browse"_s << "{" + cliente + ",\"browseId\":\"VLUUsessentaAulas\"}"
                                << 200
                                << QStringList{u"playlistVideoRenderer"_s, u"continuationItemRenderer"_s};
        QTest::newRow("resolve") << u"navigation/resolve_url"_s
                                 << "{" + cliente + ",\"url\":\"https://www.youtube.com/@nightowlsessions\"}"
                                 << 200 << QStringList{u"UCnightOwlSessions"_s};
        QTest::newRow("no client") << u"search"_s << QByteArray("{\"query\":\"rock\"}") << 400
                                   << QStringList{u"INVALID_ARGUMENT"_s};
    }
    // Posts the row's body and looks for each expected piece anywhere in the answer. This proves
    // that a renderer is present, not where it sits.
    void servicoWeb() {
        QFETCH(QString, recurso);
        QFETCH(QByteArray, corpo);
        QFETCH(int, status);
        QFETCH(QStringList, contem);
        QNetworkRequest pedido(
            QUrl(servidor_.base() + u"/youtubei/v1/"_s + recurso + u"?prettyPrint=false"_s));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // obter only sends GET requests, so the wait is repeated here; corpo outlives the loop,
        // since both are local to this function.
        QNetworkReply* resposta = rede_.post(pedido, corpo);
        QEventLoop laco;
        connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        laco.exec();
        QCOMPARE(resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const QString texto = QString::fromUtf8(resposta->readAll());
        resposta->deleteLater();
        // Applies to the 400 row as well: errors too must be JSON objects.
        QVERIFY(QJsonDocument::fromJson(texto.toUtf8()).isObject());
        for (const QString& c : contem)
            QVERIFY2(texto.contains(c), qPrintable(c));
    }

    // Covers the shapes a reader of this API has to cope with: a mixed result list, an error given
    // as JSON and a channel page shorter than the channel.
    void invidious() {
        const QString inst = instanciaInvidious(QString()); // a path under the server
        Resultado r = obter(inst + u"/api/v1/search?q=Jam&type=video&sort_by=relevance&page=1"_s);
        QCOMPARE(r.status, 200);
        const QJsonArray lista = QJsonDocument::fromJson(r.corpo).array();
        QVERIFY(lista.size() >= 3);
        // The second result is a channel although the request asked for type=video, so a reader
        // must check the type of each item. The size check above keeps index 1 valid.
        QCOMPARE(lista.at(1).toObject().value(u"type"_s).toString(), u"channel"_s);
        r = obter(inst + u"/api/v1/videos/"_s + idEntrarWeb());
        QCOMPARE(r.status, 500);
        QVERIFY(QJsonDocument::fromJson(r.corpo).object().contains(u"error"_s));
        r = obter(inst + u"/api/v1/channels/"_s + canal60() + u"/videos"_s);
        // A page holds 30 of the channel's 60 videos, a different size from the 25 used for the
        // feeds.
        QCOMPARE(QJsonDocument::fromJson(r.corpo).object().value(u"videos"_s).toArray().size(), 30);
    }

    // A negative build number makes the server leave the member out, while the document stays a
    // non-empty JSON object. A reader can thus be tested against a valid document that names no
    // build.
    void documentoSemBuild() {
        servidor_.definirBuild(-1);
        const Resultado r = obter(QStringLiteral("/maker/update/mirvane/mirvane.json"));
        QCOMPARE(r.status, 200);
        const QJsonObject o = QJsonDocument::fromJson(r.corpo).object();
        QVERIFY(!o.isEmpty());
        QVERIFY(!o.contains(QStringLiteral("build")));
    }
};

// Supplies main() with the application object and event loop support the network classes need. The
// class is declared in a .cpp file, so the moc output has to be included after it, or the Q_OBJECT
// functions would be undefined at link time.
QTEST_MAIN(TesteYouTubeFake)
#include "teste_youtube_fake.moc"
