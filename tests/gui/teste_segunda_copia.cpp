// A second start of the program while one runs, on a private session bus (run under dbus-run-session):
// it hands its address to the running copy (MPRIS OpenUri), raises it and ends, without a window of its
// own. The running copy is the real program on the fake server, or a stand-in in this process that
// records what it is asked; one that does not answer leaves the second start to open its own window.
#include "servidorYouTube.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

const QString nomePrograma = u"org.mpris.MediaPlayer2.mirvane"_s;
const QString caminho = u"/org/mpris/MediaPlayer2"_s;
const QString enderecoRecusado = u"https://example.org/nada"_s;

// The track id of a video as the program gives it.
QString faixaDe(const QString& id) {
    return u"/io/github/mirvane/Mirvane/video/"_s + QString::fromLatin1(id.toUtf8().toHex());
}

} // namespace

// A running copy that records the calls it gets.
class CopiaFalsa : public QObject {
    Q_OBJECT
public:
    QStringList chamadas;
};

class RaizFalsa : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
public:
    explicit RaizFalsa(CopiaFalsa* copia) : QDBusAbstractAdaptor(copia), copia_(copia) {}
public slots:
    void Raise() { copia_->chamadas.append(u"Raise"_s); }

private:
    CopiaFalsa* copia_;
};

class PlayerFalso : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
public:
    explicit PlayerFalso(CopiaFalsa* copia) : QDBusAbstractAdaptor(copia), copia_(copia) {}
public slots:
    void OpenUri(const QString& Uri, const QDBusMessage& chamada) {
        copia_->chamadas.append(u"OpenUri "_s + Uri);
        if (Uri != enderecoRecusado)
            return;
        chamada.setDelayedReply(true);
        QDBusConnection::sessionBus().send(
            chamada.createErrorReply(QDBusError::InvalidArgs, Uri + u" is no video"_s));
    }

private:
    CopiaFalsa* copia_;
};

class TesteSegundaCopia : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copiaAbertaTocaOEndereco();
    void entregaACopiaAberta_data();
    void entregaACopiaAberta();
    void copiaQueNaoResponde();

private:
    // The program on the fake server, with the home of this test; started, not waited for.
    std::unique_ptr<QProcess> iniciar(const QStringList& argumentos);
    // Ends a copy that opened its window, as the desktop does when the session ends.
    static void encerrar(QProcess& programa);
    QVariant propriedade(const QString& servico, const QString& nome);

    ServidorYouTube servidor;
    QTemporaryDir casa;
};

void TesteSegundaCopia::initTestCase() {
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    QVERIFY(casa.isValid());
    QVERIFY(QDir(casa.path()).mkpath(u"tmp"_s));
    QVERIFY(QDir(casa.path()).mkpath(u"run"_s));
    QVERIFY(QFile::setPermissions(casa.filePath(u"run"_s),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(servidor.iniciar());
}

std::unique_ptr<QProcess> TesteSegundaCopia::iniciar(const QStringList& argumentos) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"HOME"_s, casa.path());
    ambiente.insert(u"XDG_DATA_HOME"_s, casa.path() + u"/dados"_s);
    ambiente.insert(u"XDG_CONFIG_HOME"_s, casa.path() + u"/config"_s);
    ambiente.insert(u"XDG_CACHE_HOME"_s, casa.path() + u"/cache"_s);
    ambiente.insert(u"TMPDIR"_s, casa.path() + u"/tmp"_s);
    ambiente.insert(u"XDG_RUNTIME_DIR"_s, casa.path() + u"/run"_s);
    ambiente.insert(u"MIRVANE_TESTE_SERVIDOR"_s, servidor.base());
    ambiente.insert(u"MIRVANE_TESTE_API_PLAYER"_s, servidor.enderecoApiPlayer());
    auto programa = std::make_unique<QProcess>();
    programa->setProcessEnvironment(ambiente);
    programa->start(QStringLiteral(MIRVANE_PROGRAMA_NO_FAKE), argumentos);
    return programa;
}

void TesteSegundaCopia::encerrar(QProcess& programa) {
    programa.terminate();
    if (!programa.waitForFinished(30000))
        programa.kill();
}

QVariant TesteSegundaCopia::propriedade(const QString& servico, const QString& nome) {
    QDBusMessage m =
        QDBusMessage::createMethodCall(servico, caminho, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    m << u"org.mpris.MediaPlayer2.Player"_s << nome;
    const QDBusMessage r = QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    return r.arguments().constFirst().value<QDBusVariant>().variant();
}

void TesteSegundaCopia::copiaAbertaTocaOEndereco() {
    QDBusConnectionInterface* barramento = QDBusConnection::sessionBus().interface();
    auto primeira = iniciar({});
    // The event loop turns while waiting: this process is the server the program talks to.
    QTRY_VERIFY_WITH_TIMEOUT(barramento->isServiceRegistered(nomePrograma), 60000);

    auto segunda = iniciar({u"youtu.be/"_s + idLongo()});
    QTRY_COMPARE_WITH_TIMEOUT(segunda->state(), QProcess::NotRunning, 30000);
    QCOMPARE(segunda->exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda->exitCode(), 0);
    QCOMPARE(segunda->readAllStandardError(), QByteArray());

    const auto faixa = [this] {
        const QVariant metadados = propriedade(nomePrograma, u"Metadata"_s);
        const QVariantMap m = qdbus_cast<QVariantMap>(metadados.value<QDBusArgument>());
        return m.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    };
    QTRY_COMPARE_WITH_TIMEOUT(faixa(), faixaDe(idLongo()), 30000);
    // Still the one copy on the bus.
    QCOMPARE(primeira->state(), QProcess::Running);
    QStringList copias;
    for (const QString& n : barramento->registeredServiceNames().value())
        if (n.startsWith(nomePrograma))
            copias.append(n);
    QCOMPARE(copias, QStringList{nomePrograma});
    encerrar(*primeira);
    QCOMPARE(primeira->exitCode(), 0);
}

void TesteSegundaCopia::entregaACopiaAberta_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("erros");
    const QString endereco = u"https://www.youtube.com/watch?v="_s + idNormal();
    QTest::newRow("an address") << QStringList{endereco} << QStringList{u"OpenUri "_s + endereco, u"Raise"_s}
                                << 0 << QString();
    QTest::newRow("after --, as given")
        << QStringList{u"--"_s, u"youtu.be/-bcdefghijk"_s}
        << QStringList{u"OpenUri youtu.be/-bcdefghijk"_s, u"Raise"_s} << 0 << QString();
    QTest::newRow("no address: the running window comes up")
        << QStringList{} << QStringList{u"Raise"_s} << 0 << QString();
    QTest::newRow("an address of no video")
        << QStringList{enderecoRecusado} << QStringList{u"OpenUri "_s + enderecoRecusado, u"Raise"_s} << 1
        << u"mirvane: "_s + enderecoRecusado + u" is no video\n"_s;
}

void TesteSegundaCopia::entregaACopiaAberta() {
    QFETCH(QStringList, argumentos);
    QFETCH(QStringList, chamadas);
    QFETCH(int, status);
    QFETCH(QString, erros);
    QDBusConnection conexao = QDBusConnection::sessionBus();
    CopiaFalsa copia;
    new RaizFalsa(&copia);
    new PlayerFalso(&copia);
    QVERIFY(conexao.registerObject(caminho, &copia, QDBusConnection::ExportAdaptors));
    QVERIFY(conexao.registerService(nomePrograma));
    auto segunda = iniciar(argumentos);
    QTRY_COMPARE_WITH_TIMEOUT(segunda->state(), QProcess::NotRunning, 30000);
    conexao.unregisterService(nomePrograma);
    conexao.unregisterObject(caminho);
    QCOMPARE(segunda->exitStatus(), QProcess::NormalExit);
    QCOMPARE(segunda->exitCode(), status);
    QCOMPARE(QString::fromUtf8(segunda->readAllStandardError()), erros);
    QCOMPARE(copia.chamadas, chamadas);
}

void TesteSegundaCopia::copiaQueNaoResponde() {
    // The name is held, but nothing answers for the player there: the address is not lost, this start
    // plays it in a window of its own.
    QDBusConnection conexao = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"semResposta"_s);
    QVERIFY(conexao.registerService(nomePrograma));
    auto segunda = iniciar({u"youtu.be/"_s + idMes()});
    QVERIFY(segunda->waitForStarted());
    const QString instancia = nomePrograma + u".instance"_s + QString::number(segunda->processId());
    QDBusConnectionInterface* barramento = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY_WITH_TIMEOUT(barramento->isServiceRegistered(instancia), 60000);
    const auto faixa = [&] {
        const QVariant metadados = propriedade(instancia, u"Metadata"_s);
        const QVariantMap m = qdbus_cast<QVariantMap>(metadados.value<QDBusArgument>());
        return m.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    };
    QTRY_COMPARE_WITH_TIMEOUT(faixa(), faixaDe(idMes()), 30000);
    conexao.unregisterService(nomePrograma);
    QDBusConnection::disconnectFromBus(u"semResposta"_s);
    encerrar(*segunda);
    QCOMPARE(segunda->exitCode(), 0);
}

QTEST_MAIN(TesteSegundaCopia)
#include "teste_segunda_copia.moc"
