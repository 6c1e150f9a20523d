// The program as a process that gets an ending signal: started on the fake server with a video playing,
// SIGTERM, SIGINT or SIGHUP end it as a close does, with the place in the video kept and the library
// file closed.
#include "biblioteca/retomada.h"
#include "servidorYouTube.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteSinais : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sinalFechaComoOUsuario_data();
    void sinalFechaComoOUsuario();

private:
    ServidorYouTube servidor;
};

void TesteSinais::initTestCase() {
    QVERIFY(servidor.iniciar());
}

void TesteSinais::sinalFechaComoOUsuario_data() {
    QTest::addColumn<int>("sinal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TesteSinais::sinalFechaComoOUsuario() {
    QFETCH(int, sinal);
    QTemporaryDir casa;
    QVERIFY(casa.isValid());
    QDir(casa.path()).mkpath(u"tmp"_s);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"HOME"_s, casa.path());
    ambiente.insert(u"XDG_DATA_HOME"_s, casa.path() + u"/dados"_s);
    ambiente.insert(u"XDG_CONFIG_HOME"_s, casa.path() + u"/config"_s);
    ambiente.insert(u"XDG_CACHE_HOME"_s, casa.path() + u"/cache"_s);
    ambiente.insert(u"TMPDIR"_s, casa.path() + u"/tmp"_s);
    ambiente.insert(u"MIRVANE_TESTE_SERVIDOR"_s, servidor.base());
    // 50 s of video a second: far past the 5 s worth keeping before the first save while playing.
    ambiente.insert(u"MIRVANE_TESTE_API_PLAYER"_s, servidor.enderecoApiPlayer() + u"?velocidade=50"_s);
    ambiente.insert(u"MIRVANE_TESTE_VIDEO"_s, idLongo());
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QStringLiteral(MIRVANE_PROGRAMA_NO_FAKE), {});
    QVERIFY(programa.waitForStarted());
    QByteArray saida;
    // The event loop turns while waiting: this process is the server the program talks to.
    QTRY_VERIFY_WITH_TIMEOUT((saida += programa.readAllStandardOutput()).contains("tocando"), 60000);
    // Well before the first save while playing (after 5 s of it).
    QTest::qWait(1500);
    QVERIFY(::kill(pid_t(programa.processId()), sinal) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(programa.state(), QProcess::NotRunning, 30000);
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);

    const QString arquivo = casa.path() + u"/dados/Holvantek/Mirvane/bd/bd_library.abs"_s;
    QVERIFY(QFile::exists(arquivo));
    // The last connection to close folds the write-ahead log into the file and removes it.
    QVERIFY2(!QFile::exists(arquivo + u"-wal"_s), "the library was left open");
    qint64 guardada = -1;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"verificacao"_s);
        bd.setDatabaseName(arquivo);
        bd.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(bd.open());
        guardada = lerRetomar(bd, idLongo());
        bd.close();
    }
    QSqlDatabase::removeDatabase(u"verificacao"_s);
    // Some 75 s in at the signal; the first save while playing would not have come before 250 s.
    QVERIFY2(guardada >= 40 && guardada < 250, qPrintable(QString::number(guardada)));
}

QTEST_MAIN(TesteSinais)
#include "teste_sinais.moc"
