// The reader of a channel's Atom feed: the fields of the real shape, and the answers that are no feed.
#include "youtube/erros.h"
#include "youtube/feedCanal.h"

#include <QFile>
#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString& nome) {
    QFile f(QFINDTESTDATA(u"dados/feeds/"_s + nome));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(nome));
    return f.readAll();
}

// A feed with one entry whose body is given.
QByteArray umaEntrada(const QByteArray& entrada) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<feed xmlns:yt=\"http://www.youtube.com/xml/schemas/2015\" "
           "xmlns:media=\"http://search.yahoo.com/mrss/\" xmlns=\"http://www.w3.org/2005/Atom\">\n"
           " <yt:channelId>UCq3Ci-h945sbEYXpVlw7rJg</yt:channelId>\n <title>Canal</title>\n"
           " <entry>\n" +
           entrada + "\n </entry>\n</feed>\n";
}

} // namespace

class TesteFeedCanal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void campos() {
        const FeedCanal f = lerFeedCanal(fixture(u"feed_canal.xml"_s));
        QCOMPARE(f.canalId, u"UCq3Ci-h945sbEYXpVlw7rJg"_s);
        QCOMPARE(f.nome, u"Oficina & Rádio"_s);
        QCOMPARE(f.entradas.size(), 3);

        const EntradaFeedCanal& a = f.entradas[0];
        QCOMPARE(a.id, u"aB3dE5gH7j_"_s);
        QCOMPARE(a.canalId, u"UCq3Ci-h945sbEYXpVlw7rJg"_s);
        QCOMPARE(a.titulo, u"Como trocar a válvula — parte 2 <ao vivo>"_s);
        QCOMPARE(a.publicado, QDateTime(QDate(2026, 11, 30), QTime(18, 0, 6), Qt::UTC));
        QCOMPARE(a.atualizado, QDateTime(QDate(2026, 12, 1), QTime(2, 14, 55), Qt::UTC));
        QCOMPARE(a.miniatura, u"https://i2.ytimg.com/vi/aB3dE5gH7j_/hqdefault.jpg"_s);
        QCOMPARE(a.descricao, u"Segunda parte.\nFerramentas: chave 10 & 12."_s);
        QCOMPARE(a.avaliacoes, 1532);
        QCOMPARE(a.visualizacoes, 48211);
        QVERIFY(!a.curto);

        // A shorts page address marks a short; its zero views are a count, not an unknown.
        QVERIFY(f.entradas[1].curto);
        QCOMPARE(f.entradas[1].visualizacoes, 0);
        // No media:community: views and ratings unknown. The right-to-left title comes whole.
        QCOMPARE(f.entradas[2].titulo, u"ورشة الراديو 📻 الحلقة ٣"_s);
        QCOMPARE(f.entradas[2].visualizacoes, -1);
        QCOMPARE(f.entradas[2].avaliacoes, -1);
    }

    void respostas_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("mensagem"); // 0: read, with entradas entries
        QTest::addColumn<int>("entradas");
        const QByteArray feed = fixture(u"feed_canal.xml"_s);

        QTest::newRow("canal sem videos")
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feed xmlns:yt=\"http://www.youtube.com/"
                   "xml/schemas/2015\" xmlns=\"http://www.w3.org/2005/Atom\"><title>Vazio</title></feed>")
            << 0 << 0;
        // The id of the Atom entry stands in for yt:videoId.
        QTest::newRow("so id atom") << umaEntrada("<id>yt:video:Qq1Ww2Ee3Rr</id><title>T</title>") << 0 << 1;
        QTest::newRow("dtd com entidade")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE feed [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                   "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry>"
                   "<title>&b;</title></entry></feed>")
            << 540 << 0;
        QTest::newRow("entidade nao declarada")
            << umaEntrada("<yt:videoId>Qq1Ww2Ee3Rr</yt:videoId><title>&nbsp;&lixo;</title>") << 541 << 0;
        QTest::newRow("corpo cortado") << feed.left(feed.size() / 2) << 541 << 0;
        QTest::newRow("raiz errada")
            << QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item/></channel></rss>")
            << 540 << 0;
        QTest::newRow("feed de outro espaco de nomes") << QByteArray("<feed><entry/></feed>") << 540 << 0;
        QTest::newRow("pagina html") << QByteArray("<!DOCTYPE html><html><body>404 Not Found</body></html>")
                                     << 540 << 0;
        QTest::newRow("json") << QByteArray("{\"error\": 404}") << 540 << 0;
        QTest::newRow("vazio") << QByteArray() << 540 << 0;
        QTest::newRow("grande demais") << QByteArray(tamanhoMaximoFeed + 1, ' ') << 542 << 0;
        // Entries in which nothing names a video: the feed changed its shape.
        QTest::newRow("entradas sem id")
            << umaEntrada("<videoId>Qq1Ww2Ee3Rr</videoId><title>T</title>") << mensagemPaginaMudou << 0;
    }

    void respostas() {
        QFETCH(QByteArray, corpo);
        QFETCH(int, mensagem);
        QFETCH(int, entradas);
        try {
            const FeedCanal f = lerFeedCanal(corpo);
            QCOMPARE(0, mensagem);
            QCOMPARE(f.entradas.size(), entradas);
        } catch (const ErroFeed& e) {
            QCOMPARE(e.mensagem(), mensagem);
        } catch (const ErroPaginaMudou& e) {
            QCOMPARE(e.mensagem(), mensagem);
        }
    }
};

QTEST_APPLESS_MAIN(TesteFeedCanal)
#include "teste_feed_canal.moc"
