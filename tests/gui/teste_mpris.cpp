// The program as a desktop media player on a private session bus: a client of its own connection
// reads the properties and metadata, drives the page through PlayPause, Seek, SetPosition and Volume,
// and receives PropertiesChanged and Seeked, also for what is done in the player's own controls. Run
// under dbus-run-session.
#include "biblioteca/retomada.h"
#include "controlePlayer.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "mpris.h"
#include "navegador.h"
#include "sessaoPlayer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

const QString caminho = u"/org/mpris/MediaPlayer2"_s;
const QString raiz = u"org.mpris.MediaPlayer2"_s;
// Used in two roles: as the interface of direct calls such as PlayPause, and as the argument of
// Properties.Get that says whose property is wanted.
const QString player = u"org.mpris.MediaPlayer2.Player"_s;

// A map inside a reply arrives as a D-Bus argument.
QVariantMap mapa(const QVariant& v) {
    // QtDBus leaves a nested map undecoded because it has no static type to decode it to. A value
    // that is neither such an argument nor a map ends as an empty map, so a lookup in it finds
    // nothing.
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

} // namespace

// What the client heard on the bus.
class Ouvinte : public QObject {
    Q_OBJECT
public:
    // One entry for each PropertiesChanged, in order of arrival. Tests clear it before acting, so
    // that what they read afterwards was caused by that action.
    QList<QVariantMap> mudancas;
    // Positions from Seeked, in microseconds as MPRIS counts them.
    QList<qlonglong> saltos;
    QStringList interfaces;
    // Folds the signals in order, a later value replacing an earlier one: Playing followed by
    // Paused gives Paused. A property announced once stays in the result even if later signals do
    // not mention it.
    QVariantMap ultimas() const {
        QVariantMap r;
        for (const QVariantMap& m : mudancas)
            r.insert(m);
        return r;
    }

public slots:
    // The parameter types must stay in step with the SLOT text in initTestCase and with the
    // signal's own signature, otherwise the connection is refused. The names of invalidated
    // properties are ignored.
    void propriedades(const QString& interface, const QVariantMap& mudou, const QStringList&) {
        interfaces.append(interface);
        mudancas.append(mudou);
    }
    void saltou(qlonglong posicao) { saltos.append(posicao); }
};

class TesteMpris : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void nomeERaiz();
    void metadadosEEstado();
    void comandosPeloBarramento();
    void volumeNosDoisSentidos();
    void saltosNosControlesDoPlayer();
    void erroERaise();
    void abrirEndereco();

private:
    QDBusMessage chamar(const QString& interface, const QString& metodo, const QVariantList& argumentos = {});
    QVariant propriedade(const QString& interface, const QString& nome);
    void definirVolume(double volume);
    // Plays the video by address with the fake player API asked with parametros, and waits for its page.
    void tocar(const QString& id, const QString& parametros = QString());
    QVariant script(const QString& codigo) { return rodarScript(visao(), codigo); }
    ControlePlayer* controle() const { return sessaoDe(*janela)->controle(); }
    QWebEngineView* visao() const { return teste::controle<Navegador>("webNavega")->visao(); }

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
    // QDBusConnection has no default constructor, so the member starts from a name and
    // initTestCase assigns the real connection.
    QDBusConnection cliente{QString()};
    // The service name this run of the program got. chamar sends everything to it, so it has to be
    // set before the first call.
    QString nome;
    Ouvinte ouvinte;
};

void TesteMpris::initTestCase() {
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QVERIFY(servidor.iniciar());
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    gravador.instalar();
    // The client is a connection of its own, so that every call goes through the bus.
    cliente = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"cliente"_s);
    QVERIFY(cliente.isConnected());
    // Another copy already holds the plain name: this one takes its instance name.
    QVERIFY(cliente.registerService(u"org.mpris.MediaPlayer2.mirvane"_s));
    abrirPrograma(nucleo, janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QVERIFY(sessaoDe(*janela)->mpris());
    nome = sessaoDe(*janela)->mpris()->nomeServico();
    QCOMPARE(nome, u"org.mpris.MediaPlayer2.mirvane.instance"_s +
                       QString::number(QCoreApplication::applicationPid()));
    cliente.unregisterService(u"org.mpris.MediaPlayer2.mirvane"_s);
    QVERIFY(cliente.connect(nome, caminho, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s,
                            &ouvinte, SLOT(propriedades(QString, QVariantMap, QStringList))));
    QVERIFY(cliente.connect(nome, caminho, player, u"Seeked"_s, &ouvinte, SLOT(saltou(qlonglong))));
}

void TesteMpris::init() {
    // Every test plays from the start unless it says otherwise.
    QSqlQuery(bibliotecaDe(*nucleo)).exec(u"DELETE FROM tb_retomar"_s);
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
}

void TesteMpris::tocar(const QString& id, const QString& parametros) {
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer() +
                             (parametros.isEmpty() ? QString() : u'?' + parametros));
    teste::controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(id));
    clicar("btnPlay");
    QCOMPARE(controle()->video().id, id);
    QTRY_VERIFY_WITH_TIMEOUT(
        controle()->estado() == ControlePlayer::Estado::tocando || controle()->erro() != 0, 20000);
}

void TesteMpris::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    QDBusConnection::disconnectFromBus(u"cliente"_s);
    dialogos::definirRespondedor({});
}

// An ordinary blocking call would stop the very thread that has to answer, and would end in an
// error after 10 seconds. Because events run during the wait, signals can reach ouvinte before
// this returns. Failure shows in the type of the returned message.
QDBusMessage TesteMpris::chamar(const QString& interface, const QString& metodo,
                                const QVariantList& argumentos) {
    QDBusMessage m = QDBusMessage::createMethodCall(nome, caminho, interface, metodo);
    m.setArguments(argumentos);
    // The program answers from this thread's event loop: the call waits in one.
    return cliente.call(m, QDBus::BlockWithGui, 10000);
}

// Get wraps its value in a D-Bus variant, which is taken off here. An error or an empty reply
// gives an invalid QVariant, so the retrying checks simply see an empty value and ask again.
QVariant TesteMpris::propriedade(const QString& interface, const QString& nomePropriedade) {
    const QDBusMessage r =
        chamar(u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {interface, nomePropriedade});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return QVariant();
    return r.arguments().first().value<QDBusVariant>().variant();
}

void TesteMpris::definirVolume(double volume) {
    const QDBusMessage r = chamar(u"org.freedesktop.DBus.Properties"_s, u"Set"_s,
                                  {player, u"Volume"_s, QVariant::fromValue(QDBusVariant(volume))});
    QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
}

void TesteMpris::nomeERaiz() {
    const QDBusMessage r = chamar(u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s, {raiz});
    QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
    const QVariantMap p = mapa(r.arguments().first());
    QCOMPARE(p.value(u"Identity"_s).toString(), u"Mirvane"_s);
    QCOMPARE(p.value(u"DesktopEntry"_s).toString(), u"io.github.mirvane.Mirvane"_s);
    QCOMPARE(p.value(u"CanQuit"_s).toBool(), true);
    QCOMPARE(p.value(u"CanRaise"_s).toBool(), true);
    QCOMPARE(p.value(u"HasTrackList"_s).toBool(), false);
    QCOMPARE(p.value(u"SupportedUriSchemes"_s).toStringList(), (QStringList{u"http"_s, u"https"_s}));
    QVERIFY(p.contains(u"SupportedMimeTypes"_s));
    QCOMPARE(p.value(u"SupportedMimeTypes"_s).toStringList(), QStringList());
    // Nothing plays yet.
    QCOMPARE(propriedade(player, u"PlaybackStatus"_s).toString(), u"Stopped"_s);
    QCOMPARE(propriedade(player, u"CanPlay"_s).toBool(), false);
    QCOMPARE(propriedade(player, u"CanControl"_s).toBool(), true);
    const QVariantMap m = mapa(propriedade(player, u"Metadata"_s));
    QCOMPARE(m.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path(),
             u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s);
}

void TesteMpris::metadadosEEstado() {
    ouvinte.mudancas.clear();
    teste::controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idLongo()));
    clicar("btnPlay");
    QTRY_COMPARE_WITH_TIMEOUT(propriedade(player, u"PlaybackStatus"_s).toString(), u"Playing"_s, 20000);
    QTRY_VERIFY(ouvinte.ultimas().value(u"PlaybackStatus"_s).toString() == u"Playing"_s);
    QVERIFY(ouvinte.interfaces.contains(player));
    QTRY_VERIFY(mapa(ouvinte.ultimas().value(u"Metadata"_s)).contains(u"mpris:length"_s));

    const VideoAmostra* v = ServidorYouTube::video(idLongo());
    const QVariantMap m = mapa(propriedade(player, u"Metadata"_s));
    const QString faixa = m.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    QVERIFY2(faixa.startsWith(u"/io/github/mirvane/Mirvane/video/"_s), qPrintable(faixa));
    QCOMPARE(m.value(u"xesam:title"_s).toString(), v->titulo);
    QCOMPARE(m.value(u"xesam:artist"_s).toStringList(), QStringList{v->autor});
    QCOMPARE(m.value(u"mpris:length"_s).toLongLong(), 3725LL * 1000000);
    QCOMPARE(m.value(u"mpris:artUrl"_s).toString(), enderecoMiniatura(idLongo()));
    QCOMPARE(m.value(u"xesam:url"_s).toString(), enderecoAssistir(idLongo()));
    QCOMPARE(propriedade(player, u"CanPause"_s).toBool(), true);
    QCOMPARE(propriedade(player, u"CanSeek"_s).toBool(), true);
    // Played by address: no list to move through.
    QCOMPARE(propriedade(player, u"CanGoNext"_s).toBool(), false);
    QCOMPARE(propriedade(player, u"CanGoPrevious"_s).toBool(), false);

    // The desktop sees one player of this program: the engine does not announce the page's media,
    // also while a real media element plays in it (a second of silence made here, looping).
    rodarScript(visao(), uR"(
        var n=8000,b=new ArrayBuffer(44+n),d=new DataView(b),t='RIFF....WAVEfmt data';
        function s(o,x){for(var i=0;i<x.length;i++)d.setUint8(o+i,x.charCodeAt(i));}
        s(0,'RIFF');d.setUint32(4,36+n,true);s(8,'WAVEfmt ');d.setUint32(16,16,true);d.setUint16(20,1,true);
        d.setUint16(22,1,true);d.setUint32(24,8000,true);d.setUint32(28,8000,true);d.setUint16(32,1,true);
        d.setUint16(34,8,true);s(36,'data');d.setUint32(40,n,true);for(var i=0;i<n;i++)d.setUint8(44+i,128);
        var a=document.createElement('audio');a.loop=true;a.src=URL.createObjectURL(new Blob([b],{type:'audio/wav'}));
        document.body.appendChild(a);a.play();true)"_s);
    QTRY_VERIFY(rodarScript(visao(), u"document.querySelector('audio').currentTime > 0.5"_s).toBool());
    QTest::qWait(1000);
    QStringList jogadores;
    for (const QString& n : cliente.interface()->registeredServiceNames().value())
        if (n.startsWith(u"org.mpris.MediaPlayer2."_s))
            jogadores.append(n);
    QCOMPARE(jogadores, QStringList{nome});
}

void TesteMpris::comandosPeloBarramento() {
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::tocando, 20000);
    ouvinte.mudancas.clear();
    // The media key: PlayPause pauses the page.
    QCOMPARE(chamar(player, u"PlayPause"_s).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(rodarScript(visao(), u"player.getPlayerState()"_s).toInt(), 2);
    QTRY_VERIFY(ouvinte.ultimas().value(u"PlaybackStatus"_s).toString() == u"Paused"_s);
    QCOMPARE(propriedade(player, u"PlaybackStatus"_s).toString(), u"Paused"_s);

    // Seek is relative; the page goes there and Seeked says where.
    const double antes = rodarScript(visao(), u"player.getCurrentTime()"_s).toDouble();
    // The number of jumps is compared exactly from here on, so earlier ones must not count.
    ouvinte.saltos.clear();
    // The offset must be a 64-bit integer: a plain int would be sent as another D-Bus type and not
    // match the method's signature.
    chamar(player, u"Seek"_s, {qlonglong(60) * 1000000});
    QTRY_COMPARE(ouvinte.saltos.size(), 1);
    // Microseconds are turned into seconds before comparing. With antes at 3, the target is 63 and
    // anything between 61.5 and 64.5 passes.
    QVERIFY(qAbs(ouvinte.saltos.first() / 1e6 - (antes + 60)) < 1.5);
    QVERIFY(qAbs(rodarScript(visao(), u"player.getCurrentTime()"_s).toDouble() - (antes + 60)) < 1.5);
    QVERIFY(qAbs(propriedade(player, u"Position"_s).toLongLong() / 1e6 - (antes + 60)) < 1.5);

    // SetPosition is absolute, for the track playing only.
    const QVariantMap m = mapa(propriedade(player, u"Metadata"_s));
    const QDBusObjectPath faixa = m.value(u"mpris:trackid"_s).value<QDBusObjectPath>();
    chamar(player, u"SetPosition"_s,
           {QVariant::fromValue(QDBusObjectPath(u"/io/github/mirvane/Mirvane/video/outra"_s)),
            qlonglong(5000000)});
    chamar(player, u"SetPosition"_s, {QVariant::fromValue(faixa), qlonglong(1234) * 1000000});
    // Two in all: the Seek and the second SetPosition. The call for the other track was sent first
    // and is handled first, so a jump to 5 seconds would show in this count or in the last
    // position.
    QTRY_COMPARE(ouvinte.saltos.size(), 2);
    // An absolute position on a paused player leaves nothing to drift, so the value must match
    // exactly.
    QCOMPARE(ouvinte.saltos.last(), qlonglong(1234) * 1000000);
    QCOMPARE(qRound(rodarScript(visao(), u"player.getCurrentTime()"_s).toDouble()), 1234);

    // Play goes on from there; Stop stops.
    chamar(player, u"Play"_s);
    QTRY_VERIFY(ouvinte.ultimas().value(u"PlaybackStatus"_s).toString() == u"Playing"_s);
    chamar(player, u"Stop"_s);
    QTRY_COMPARE(propriedade(player, u"PlaybackStatus"_s).toString(), u"Stopped"_s);
}

void TesteMpris::volumeNosDoisSentidos() {
    tocar(idLongo());
    // The fake player starts at its own full volume.
    QTRY_COMPARE(propriedade(player, u"Volume"_s).toDouble(), 1.0);
    ouvinte.mudancas.clear();
    // A client sets it: the player takes it, and the change is announced.
    definirVolume(0.25);
    QTRY_COMPARE(script(u"player.getVolume()"_s).toInt(), 25);
    QTRY_COMPARE(ouvinte.ultimas().value(u"Volume"_s).toDouble(), 0.25);
    QCOMPARE(propriedade(player, u"Volume"_s).toDouble(), 0.25);
    // The player's own controls: a level, then the mute, are heard within about a second.
    script(u"player.setVolume(60);true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ouvinte.ultimas().value(u"Volume"_s).toDouble(), 0.6, 3000);
    script(u"player.mute();true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ouvinte.ultimas().value(u"Volume"_s).toDouble(), 0.0, 3000);
    QCOMPARE(propriedade(player, u"Volume"_s).toDouble(), 0.0);
    // A level set above 0 unmutes; what lies beyond the range is its end.
    definirVolume(0.5);
    QTRY_COMPARE(script(u"[player.getVolume(), player.isMuted()].join()"_s).toString(), u"50,false"_s);
    definirVolume(1.7);
    QTRY_COMPARE(script(u"player.getVolume()"_s).toInt(), 100);
    QCOMPARE(propriedade(player, u"Volume"_s).toDouble(), 1.0);
    definirVolume(-0.3);
    QTRY_COMPARE(script(u"player.getVolume()"_s).toInt(), 0);
    QCOMPARE(propriedade(player, u"Volume"_s).toDouble(), 0.0);

    // The next video plays at the volume set last, without a moment at its player's own.
    definirVolume(0.4);
    QTRY_COMPARE(script(u"player.getVolume()"_s).toInt(), 40);
    ouvinte.mudancas.clear();
    tocar(idNormal());
    QTRY_COMPARE(script(u"player.getVolume()"_s).toInt(), 40);
    QTest::qWait(1500);
    for (const QVariantMap& m : std::as_const(ouvinte.mudancas))
        QVERIFY2(!m.contains(u"Volume"_s), qPrintable(m.value(u"Volume"_s).toString()));
    QCOMPARE(propriedade(player, u"Volume"_s).toDouble(), 0.4);
}

void TesteMpris::saltosNosControlesDoPlayer() {
    // Playback from the start, at the player's own rate (20 s of video a second), is no jump.
    ouvinte.saltos.clear();
    tocar(idLongo(), u"velocidade=20"_s);
    QTest::qWait(3500);
    QCOMPARE(ouvinte.saltos.size(), 0);

    // A jump in the player's own controls while playing: one Seeked, none when its buffering ends.
    QVERIFY(controle()->posicao() < 1000);
    script(u"player.seekTo(2000,true);true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ouvinte.saltos.size(), 1, 3000);
    QVERIFY2(qAbs(ouvinte.saltos.first() / 1e6 - 2000) < 1,
             qPrintable(QString::number(ouvinte.saltos.first())));
    QTest::qWait(2000);
    QCOMPARE(ouvinte.saltos.size(), 1);
    QCOMPARE(controle()->estado(), ControlePlayer::Estado::tocando);

    // And while paused, where the player reports no position of its own.
    chamar(player, u"Pause"_s);
    QTRY_COMPARE(controle()->estado(), ControlePlayer::Estado::pausado);
    script(u"player.seekTo(500,true);true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ouvinte.saltos.size(), 2, 3000);
    QVERIFY(qAbs(ouvinte.saltos.last() / 1e6 - 500) < 1);
    QVERIFY(qAbs(propriedade(player, u"Position"_s).toLongLong() / 1e6 - 500) < 1);

    // A video that begins where it was left is a jump to a client, which counts from 0.
    QVERIFY(gravarRetomar(bibliotecaDe(*nucleo), idMes(), 754));
    ouvinte.saltos.clear();
    tocar(idMes());
    QTRY_COMPARE(ouvinte.saltos.size(), 1);
    QVERIFY2(qAbs(ouvinte.saltos.first() / 1e6 - 754) < 1,
             qPrintable(QString::number(ouvinte.saltos.first())));
}

void TesteMpris::erroERaise() {
    // A player that failed can neither play, pause nor seek.
    ouvinte.mudancas.clear();
    tocar(idNormal(), u"erro=100"_s);
    QTRY_COMPARE(controle()->erro(), 100);
    QTRY_VERIFY(ouvinte.ultimas().contains(u"CanPlay"_s) && !ouvinte.ultimas().value(u"CanPlay"_s).toBool());
    for (const QString& flag : {u"CanPlay"_s, u"CanPause"_s, u"CanSeek"_s}) {
        QCOMPARE(ouvinte.ultimas().value(flag).toBool(), false);
        QCOMPARE(propriedade(player, flag).toBool(), false);
    }
    // The next video that plays can again.
    tocar(idNormal());
    QCOMPARE(propriedade(player, u"CanSeek"_s).toBool(), true);

    // Raise brings a minimised main window back.
    janela->showMinimized();
    QVERIFY(janela->isMinimized());
    QCOMPARE(chamar(raiz, u"Raise"_s).type(), QDBusMessage::ReplyMessage);
    QVERIFY(!janela->isMinimized());
    QVERIFY(janela->isVisible());
}

void TesteMpris::abrirEndereco() {
    // What a second start of the program, or any client, hands over: played as given, from no category.
    definirCategoriaTocada(*nucleo, u"5"_s);
    const QString endereco = u"https://youtu.be/"_s + idMes() + u"?t=40"_s;
    QCOMPARE(chamar(player, u"OpenUri"_s, {endereco}).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(controle()->video().id, idMes(), 20000);
    QCOMPARE(teste::controle<QLineEdit>("txtVideo")->text(), endereco);
    QCOMPARE(categoriaTocadaDe(*nucleo), u"0"_s);
    QCOMPARE(nucleo->pedidoAtual().inicio, 40);

    // An address of no video: the caller hears why, and so does the user, in the window.
    gravador.limpar();
    const QString outro = u"https://example.org/watch?v="_s + idLongo();
    const QDBusMessage r = chamar(player, u"OpenUri"_s, {outro});
    QCOMPARE(r.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(r.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s);
    QCOMPARE(r.errorMessage(), idiomaDe(*nucleo).formatar(660, {outro}));
    QTRY_COMPARE(gravador.textos(), QStringList{r.errorMessage()});
    QCOMPARE(controle()->video().id, idMes());
}

MIRVANE_TESTE_GUI(TesteMpris, "en_US.UTF-8")
#include "teste_mpris.moc"
