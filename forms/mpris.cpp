#include "mpris.h"

#include "controlePlayer.h"
#include "nucleo/nucleo.h"
#include "youtube/player.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>
#include <QWidget>

namespace mirvane {

namespace {
const QString caminhoObjeto = QStringLiteral("/org/mpris/MediaPlayer2");
const QString interfaceRaiz = QStringLiteral("org.mpris.MediaPlayer2");
const QString interfacePlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The name of the first copy of the program; later ones that still run take .instance<pid>.
const QString nomePrograma = QStringLiteral("org.mpris.MediaPlayer2.mirvane");

constexpr double microssegundos = 1e6;

ControlePlayer* controleDe(const Mpris* m) {
    return m->controle();
}
} // namespace

Mpris::Mpris(Nucleo& nucleo, ControlePlayer* controle, QWidget* janela, QObject* pai)
    : QObject(pai), nucleo_(nucleo), controle_(controle), janela_(janela) {
    new AdaptadorMprisRaiz(this);
    auto* player = new AdaptadorMprisPlayer(this);
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected())
        return; // no session bus: nothing to answer
    QString nome = nomePrograma;
    if (!barramento.registerService(nome)) {
        nome += QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        if (!barramento.registerService(nome))
            return;
    }
    if (!barramento.registerObject(caminhoObjeto, this, QDBusConnection::ExportAdaptors)) {
        barramento.unregisterService(nome);
        return;
    }
    nome_ = nome;

    connect(controle, &ControlePlayer::estadoMudou, this, [this] {
        avisarMudancas({{QStringLiteral("PlaybackStatus"), estadoReproducao()}});
    });
    const auto metadadosMudaram = [this] {
        const bool pode = podeControlar();
        avisarMudancas({{QStringLiteral("Metadata"), metadados()},
                        {QStringLiteral("CanPlay"), pode},
                        {QStringLiteral("CanPause"), pode},
                        {QStringLiteral("CanSeek"), pode}});
    };
    connect(controle, &ControlePlayer::videoMudou, this, metadadosMudaram);
    connect(controle, &ControlePlayer::duracaoMudou, this, metadadosMudaram);
    // A player that failed can do nothing more with its video.
    connect(controle, &ControlePlayer::falhou, this, metadadosMudaram);
    connect(controle, &ControlePlayer::volumeMudou, this, [this](double volume) {
        avisarMudancas({{QStringLiteral("Volume"), volume}});
    });
    connect(&nucleo_, &Nucleo::listaMudou, this, [this] {
        avisarMudancas({{QStringLiteral("CanGoNext"), nucleo_.podeProximo()},
                        {QStringLiteral("CanGoPrevious"), nucleo_.podeAnterior()}});
    });
    connect(controle, &ControlePlayer::saltou, player,
            [player](double posicao) { emit player->Seeked(qlonglong(posicao * microssegundos)); });
    // A video that begins past its start (where it was left, a start time) is a jump to clients, which
    // count from 0 on a new track.
    connect(controle, &ControlePlayer::videoMudou, this, [this] { comecou_ = false; });
    connect(controle, &ControlePlayer::estadoMudou, player, [this, player](ControlePlayer::Estado estado) {
        if (estado != ControlePlayer::Estado::tocando || comecou_)
            return;
        comecou_ = true;
        const double posicao = controleDe(this)->posicao();
        if (posicao > limiteSalto)
            emit player->Seeked(qlonglong(posicao * microssegundos));
    });
}

Mpris::~Mpris() {
    if (nome_.isEmpty())
        return;
    QDBusConnection barramento = QDBusConnection::sessionBus();
    barramento.unregisterObject(caminhoObjeto);
    barramento.unregisterService(nome_);
}

// The path is derived from the video id alone, so the same video gives the same path and
// SetPosition can compare by building it again. An id "a-B" ends in 612d42.
QDBusObjectPath Mpris::idFaixa() const {
    const ControlePlayer* c = controleDe(this);
    if (!c->temVideo())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // An object path allows letters, digits and "_" only: the id goes in hexadecimal.
    return QDBusObjectPath(QStringLiteral("/io/github/mirvane/Mirvane/video/") +
                           QString::fromLatin1(c->video().id.toUtf8().toHex()));
}

// With no video the map holds just the NoTrack id. fromValue keeps that entry an object path on
// the bus instead of a string.
QVariantMap Mpris::metadados() const {
    const ControlePlayer* c = controleDe(this);
    QVariantMap m{{QStringLiteral("mpris:trackid"), QVariant::fromValue(idFaixa())}};
    if (!c->temVideo())
        return m;
    const ControlePlayer::Video& v = c->video();
    m.insert(QStringLiteral("xesam:title"), v.titulo);
    if (!v.canal.isEmpty())
        m.insert(QStringLiteral("xesam:artist"), QStringList{v.canal});
    // An unknown or zero duration leaves the entry out; 215.5 seconds goes out as 215500000.
    if (c->duracao() > 0)
        m.insert(QStringLiteral("mpris:length"), qlonglong(c->duracao() * microssegundos));
    m.insert(QStringLiteral("mpris:artUrl"), v.miniatura);
    m.insert(QStringLiteral("xesam:url"), v.endereco);
    return m;
}

bool Mpris::podeControlar() const {
    const ControlePlayer* c = controleDe(this);
    return c->temVideo() && c->erro() == 0;
}

QString Mpris::estadoReproducao() const {
    switch (controleDe(this)->estado()) {
    case ControlePlayer::Estado::tocando:
        return QStringLiteral("Playing");
    case ControlePlayer::Estado::pausado:
        return QStringLiteral("Paused");
    case ControlePlayer::Estado::parado:
        break;
    }
    return QStringLiteral("Stopped");
}

void Mpris::avisarMudancas(const QVariantMap& mudancas) {
    // Qt does not announce changed properties of an adaptor on its own.
    QDBusMessage sinal =
        QDBusMessage::createSignal(caminhoObjeto, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the new values and the names of invalidated properties. The
    // last list is empty because the values themselves are sent. Only Player properties can be
    // announced this way.
    sinal << interfacePlayer << mudancas << QStringList();
    QDBusConnection::sessionBus().send(sinal);
}

AdaptadorMprisRaiz::AdaptadorMprisRaiz(Mpris* mpris) : QDBusAbstractAdaptor(mpris), mpris_(mpris) {}

QString AdaptadorMprisRaiz::identity() const {
    return QStringLiteral("Mirvane");
}

// The desktop entry's base name, without the .desktop suffix, as MPRIS expects.
QString AdaptadorMprisRaiz::desktopEntry() const {
    return QStringLiteral("io.github.mirvane.Mirvane");
}

void AdaptadorMprisRaiz::Raise() {
    QWidget* janela = mpris_->janela();
    // In compact mode the main window stays hidden: its small window is the one brought up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("formSound") && w->isVisible())
            janela = w;
    janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
    janela->show();
    janela->raise();
    janela->activateWindow();
}

void AdaptadorMprisRaiz::Quit() {
    // Queued, so that the call returns before the window starts to close.
    QMetaObject::invokeMethod(mpris_->janela(), "close", Qt::QueuedConnection);
}

AdaptadorMprisPlayer::AdaptadorMprisPlayer(Mpris* mpris) : QDBusAbstractAdaptor(mpris), mpris_(mpris) {}

qlonglong AdaptadorMprisPlayer::position() const {
    return qlonglong(controleDe(mpris_)->posicao() * microssegundos);
}

bool AdaptadorMprisPlayer::canGoNext() const {
    return mpris_->nucleo().podeProximo();
}

bool AdaptadorMprisPlayer::canGoPrevious() const {
    return mpris_->nucleo().podeAnterior();
}

bool AdaptadorMprisPlayer::podeControlar() const {
    return mpris_->podeControlar();
}

double AdaptadorMprisPlayer::volume() const {
    return controleDe(mpris_)->volume();
}

void AdaptadorMprisPlayer::setVolume(double valor) {
    controleDe(mpris_)->definirVolume(valor);
}

// Next and previous wait for the network: they run from the event loop, after the call is answered.
void AdaptadorMprisPlayer::Next() {
    QTimer::singleShot(0, &mpris_->nucleo(), &Nucleo::proximo);
}

void AdaptadorMprisPlayer::Previous() {
    QTimer::singleShot(0, &mpris_->nucleo(), &Nucleo::anterior);
}

void AdaptadorMprisPlayer::Pause() {
    controleDe(mpris_)->pausar();
}

void AdaptadorMprisPlayer::PlayPause() {
    controleDe(mpris_)->alternar();
}

void AdaptadorMprisPlayer::Stop() {
    controleDe(mpris_)->parar();
}

void AdaptadorMprisPlayer::Play() {
    controleDe(mpris_)->tocar();
}

void AdaptadorMprisPlayer::Seek(qlonglong Offset) {
    ControlePlayer* c = controleDe(mpris_);
    if (!mpris_->podeControlar())
        return;
    const double destino = c->posicao() + double(Offset) / microssegundos;
    // Past the end is as the next video would be; before the start is the start.
    if (c->duracao() > 0 && destino >= c->duracao()) {
        Next();
        return;
    }
    c->saltar(destino);
}

void AdaptadorMprisPlayer::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    ControlePlayer* c = controleDe(mpris_);
    // A position for another track, or out of the video, is ignored.
    if (!mpris_->podeControlar() || TrackId != mpris_->idFaixa() || Position < 0 ||
        (c->duracao() > 0 && double(Position) / microssegundos > c->duracao()))
        return;
    c->saltar(double(Position) / microssegundos);
}

void AdaptadorMprisPlayer::OpenUri(const QString& Uri, const QDBusMessage& chamada) {
    // The play, which waits for the network, and the notice of an address that names no video come
    // from the event loop, after the call is answered.
    Nucleo& nucleo = mpris_->nucleo();
    if (nucleo.tocarEndereco(Uri))
        return;
    chamada.setDelayedReply(true);
    QDBusConnection::sessionBus().send(
        chamada.createErrorReply(QDBusError::InvalidArgs, nucleo.textoNaoEnderecoVideo(Uri)));
}

std::optional<int> entregarACopiaAberta(const QString& endereco, FILE* erros) {
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected() || !barramento.interface()->isServiceRegistered(nomePrograma))
        return std::nullopt;
    // A copy that does not answer within a few seconds is as good as none: this one opens its window.
    constexpr int espera = 5000;
    int status = 0;
    if (!endereco.isEmpty()) {
        QDBusMessage chamada = QDBusMessage::createMethodCall(nomePrograma, caminhoObjeto, interfacePlayer,
                                                              QStringLiteral("OpenUri"));
        chamada << endereco;
        const QDBusMessage resposta = barramento.call(chamada, QDBus::Block, espera);
        if (resposta.type() == QDBusMessage::ErrorMessage) {
            if (resposta.errorName() != QDBusError::errorString(QDBusError::InvalidArgs))
                return std::nullopt;
            std::fprintf(erros, "mirvane: %s\n", qPrintable(resposta.errorMessage()));
            status = 1;
        }
    }
    // The copy shows what it was handed, or why it could not play it.
    const QDBusMessage resposta = barramento.call(
        QDBusMessage::createMethodCall(nomePrograma, caminhoObjeto, interfaceRaiz, QStringLiteral("Raise")),
        QDBus::Block, espera);
    if (resposta.type() == QDBusMessage::ErrorMessage && endereco.isEmpty())
        return std::nullopt;
    return status;
}

} // namespace mirvane
