// The one nested wait of the program: each way it can end, and an end that comes before the wait.
#include "base/espera.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace mirvane;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(mirvane::FimEspera)

class Emissor : public QObject {
    Q_OBJECT
signals:
    void pronto();
};

class TesteEspera : public QObject {
    Q_OBJECT

private slots:
    void fins_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<FimEspera>("esperado");
        QTest::newRow("signal") << u"sinal"_s << FimEspera::pronto;
        QTest::newRow("time limit while other events run") << u"limite"_s << FimEspera::esgotado;
        QTest::newRow("give-up test") << u"desistir"_s << FimEspera::desistiu;
        QTest::newRow("object destroyed") << u"destruido"_s << FimEspera::cancelado;
        QTest::newRow("ended from a worker thread") << u"thread"_s << FimEspera::pronto;
        QTest::newRow("ended before the wait") << u"antes"_s << FimEspera::pronto;
    }

    void fins() {
        QFETCH(QString, caso);
        QFETCH(FimEspera, esperado);
        auto emissor = std::make_unique<Emissor>();
        Espera espera;
        espera.ate(emissor.get(), &Emissor::pronto);
        // A limit well past the others: only the limit row may reach it.
        espera.limite(caso == u"limite"_s ? 300 : 20000);
        // Events keep coming during the wait; they must neither end it nor stretch the limit.
        QTimer ruido;
        QObject::connect(&ruido, &QTimer::timeout, [] {});
        ruido.start(10);
        int perguntas = 0;
        if (caso == u"desistir"_s)
            espera.desistirSe([&perguntas] { return ++perguntas == 3; }, 20);
        if (caso == u"sinal"_s)
            QTimer::singleShot(50, emissor.get(), &Emissor::pronto);
        if (caso == u"destruido"_s)
            QTimer::singleShot(50, [&emissor] { emissor.reset(); });
        if (caso == u"thread"_s)
            QThreadPool::globalInstance()->start([&espera] {
                QThread::msleep(50);
                espera.terminar();
            });
        if (caso == u"antes"_s)
            espera.terminar();

        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(espera.esperar(), esperado);
        QVERIFY2(relogio.elapsed() < 10000, "the wait ran into its limit");
        if (caso == u"limite"_s)
            QVERIFY(relogio.elapsed() >= 290);
        if (caso == u"desistir"_s)
            QCOMPARE(perguntas, 3);
        QThreadPool::globalInstance()->waitForDone();
        // A signal after the end changes nothing.
        if (emissor)
            emit emissor->pronto();
        QCOMPARE(espera.esperar(), esperado);
    }
};

QTEST_GUILESS_MAIN(TesteEspera)
#include "teste_espera.moc"
