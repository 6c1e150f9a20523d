// Thumbnail downloads against the fake YouTube server, run on a worker thread as the windows run them.
#include "base/enderecos.h"
#include "base/erro.h"
#include "servidorYouTube.h"
#include "youtube/miniatura.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Carries the outcome of one download from the worker thread back to the test thread: on success
// the picture with an empty error text, on an Erro a null picture with its text. The tests tell
// the two cases apart by these fields, so no exception has to cross the thread boundary.
struct Resultado {
    QImage imagem;
    QString erro;
};

} // namespace

// Lets QTest keep a Falha in a data column. The macro has to stand outside any namespace, hence
// the fully qualified name.
Q_DECLARE_METATYPE(mirvane::teste::Falha)

class TesteMiniatura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(servidor.iniciar());
        definirEnderecos(servidor.enderecos());
    }
    void init() {
        servidor.limparFalhas();
        servidor.limparRequisicoes();
    }
    void desfechos_data();
    void desfechos();
    void abandonada();

private:
    // The download on a worker thread; this thread keeps serving meanwhile.
    Resultado baixar(const QString& id, int limiteMs, std::atomic_bool* abandonar = nullptr) {
        const QString endereco = enderecoMiniatura(id);
        // Captures by value, since the worker runs beside this function. Only the pointer to the
        // flag is copied, so the caller's flag must outlive the download; waiting below ensures
        // that.
        QFuture<Resultado> f = QtConcurrent::run([endereco, limiteMs, abandonar] {
            Resultado r;
            try {
                // Without a flag the callback keeps returning false and the download runs to its
                // own end.
                r.imagem = baixarMiniatura(endereco, limiteMs,
                                           [abandonar] { return abandonar && abandonar->load(); });
            } catch (const Erro& e) {
                r.erro = e.texto();
            }
            return r;
        });
        // qWaitFor keeps the event loop turning, which the server on this thread needs to answer;
        // a blocking wait on the future would stall both sides. After 20 seconds qFatal ends the
        // process, because returning would leave the worker with a pointer to a dead flag.
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, 20000))
            qFatal("the download never ended");
        return f.result();
    }

    ServidorYouTube servidor;
};

void TesteMiniatura::desfechos_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<Falha>("falha");
    QTest::addColumn<QString>("erro"); // a piece of the error text; empty: the picture comes
    // The rows with an empty Falha rely on how the server treats that video id; the last two put a
    // fault on the normal video instead.
    QTest::newRow("jpeg") << idNormal() << Falha{} << QString();
    QTest::newRow("404") << idSemMiniatura() << Falha{} << u"404"_s;
    QTest::newRow("png") << idMiniaturaPng() << Falha{} << u"not a JPEG"_s;
    // 0.7 seconds is the 700 ms that desfechos() passes to baixar(); change both together.
    QTest::newRow("parada") << idMiniaturaTravada() << Falha{} << u"did not answer within 0.7 seconds"_s;
    // Any error text that mentions the video id passes here.
    QTest::newRow("cortada") << idMiniaturaCortada() << Falha{} << idMiniaturaCortada();
    Falha erro500;
    erro500.status = 500;
    QTest::newRow("500") << idNormal() << erro500 << u"500"_s;
    Falha html;
    html.naoJson = true;
    QTest::newRow("pagina html") << idNormal() << html << u"not a JPEG"_s;
}

void TesteMiniatura::desfechos() {
    QFETCH(QString, id);
    QFETCH(Falha, falha);
    QFETCH(QString, erro);
    const QString caminho = u"/thumbs/vi/"_s + id + u"/mqdefault.jpg"_s;
    // An empty Falha is not registered. Only these two fields are looked at, so a row with another
    // kind of fault needs this condition extended.
    if (falha.status != 0 || falha.naoJson)
        servidor.definirFalha(caminho, falha);

    QElapsedTimer relogio;
    relogio.start();
    const Resultado r = baixar(id, 700);
    if (erro.isEmpty()) {
        QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
        QCOMPARE(r.imagem.size(), QSize(320, 180));
    } else {
        QVERIFY(r.imagem.isNull());
        QVERIFY2(r.erro.contains(erro), qPrintable(r.erro));
    }
    // What the thumbnail host sees of the request.
    QCOMPARE(servidor.requisicoes().size(), 1);
    const Requisicao& pedido = servidor.requisicoes().constFirst();
    QCOMPARE(pedido.caminho, caminho);
    QCOMPARE(pedido.cabecalhos.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QCOMPARE(pedido.cabecalhos.value("accept"), QByteArray("text/html, */*"));
    // A stalled answer gives up after the time-out, not much later.
    QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
}

void TesteMiniatura::abandonada() {
    // A download nobody waits for any more stops at once, even from a server that never answers.
    std::atomic_bool abandonar{false};
    // Fires on this thread while baixar() waits in its event loop, and the worker sees the change
    // through the atomic.
    QTimer::singleShot(200, [&] { abandonar = true; });
    QElapsedTimer relogio;
    relogio.start();
    // The limit of 60000 ms lies far beyond both the 2 seconds allowed below and the 20 seconds in
    // baixar(), so a pass can only come from the flag.
    const Resultado r = baixar(idMiniaturaTravada(), 60000, &abandonar);
    QVERIFY(r.imagem.isNull());
    QVERIFY(!r.erro.isEmpty());
    QVERIFY2(relogio.elapsed() < 2000, qPrintable(QString::number(relogio.elapsed())));
}

QTEST_MAIN(TesteMiniatura)
#include "teste_miniatura.moc"
