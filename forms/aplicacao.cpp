#include "aplicacao.h"

#include "base/erro.h"
#include "dialogos.h"

#include <QDir>
#include <QHash>
#include <QQuickWindow>

#include <optional>

namespace mirvane {

namespace {

// What the environment held before the program set a variable of its own (none: it was not set).
QHash<QByteArray, std::optional<QByteArray>>& ambienteOriginal() {
    static QHash<QByteArray, std::optional<QByteArray>> originais;
    return originais;
}

// The engine and the platform read these from the environment; what they held before is kept, so that
// the programs we start (the browser behind a link) get the user's own.
void definirVariavel(const char* nome, const QByteArray& valor) {
    if (!ambienteOriginal().contains(nome))
        ambienteOriginal().insert(nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome))
                                                                        : std::nullopt);
    qputenv(nome, valor);
}

// A render node is what a GPU driver offers; without one, OpenGL is Mesa's llvmpipe, which the processor
// runs.
bool temGpu() {
    return !QDir(QStringLiteral("/dev/dri"))
                .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

void acrescentarOpcaoMotor(const QByteArray& opcao) {
    QByteArray opcoes = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (opcoes.split(' ').contains(opcao))
        return;
    if (!opcoes.isEmpty())
        opcoes += ' ';
    opcoes += opcao;
    definirVariavel("QTWEBENGINE_CHROMIUM_FLAGS", opcoes);
}

// The engine would announce each page's media on the session bus as a player of its own, beside the
// program's, and take the media keys: the desktop is to see one player, the program. Flags of the user's
// that name the service already are left to decide.
void semSessaoMidiaDoMotor() {
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("MediaSessionService"))
        return;
    acrescentarOpcaoMotor(
        QByteArrayLiteral("--disable-features=MediaSessionService,HardwareMediaKeyHandling"));
}

} // namespace

void escolherDesenho() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND") ||
        qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION") || temGpu())
        return;
    // The engine makes an OpenGL context as the application starts, whatever draws afterwards. On
    // llvmpipe that costs the process about 100 MB at rest (libLLVM, llvmpipe's buffers, the engine's
    // GL paths) and the window appears later, while llvmpipe composes a playing video with more
    // processor time than Chromium's software compositor. So no OpenGL at all: the X11 platform gets no
    // GL integration, Qt Quick (the engine's views) draws in software and Chromium composes in software.
    definirVariavel("QT_XCB_GL_INTEGRATION", "none");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    acrescentarOpcaoMotor(QByteArrayLiteral("--disable-gpu"));
}

QProcessEnvironment ambienteDoUsuario() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (auto it = ambienteOriginal().cbegin(); it != ambienteOriginal().cend(); ++it) {
        const QString nome = QString::fromLatin1(it.key());
        if (it.value())
            ambiente.insert(nome, QString::fromLocal8Bit(*it.value()));
        else
            ambiente.remove(nome);
    }
    return ambiente;
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    semSessaoMidiaDoMotor();
    // Chromium keeps a zygote without sandbox for helpers that run unsandboxed, such as a GPU process;
    // this engine draws in the program's own process and starts its other helpers directly, so that
    // zygote only costs its memory (some 8 MB). The sandboxed one, which starts the pages, stays.
    acrescentarOpcaoMotor(QByteArrayLiteral("--no-unsandboxed-zygote"));
    setApplicationName(QStringLiteral("Mirvane"));
    setOrganizationName(QStringLiteral("Holvantek"));
    setApplicationDisplayName(QString());
    // The desktop entry, which Wayland matches by the windows' application id.
    setDesktopFileName(QStringLiteral("io.github.mirvane.Mirvane"));
}

bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const Erro& e) {
        dialogos::erroGeral(e.texto());
    } catch (const std::exception& e) {
        dialogos::erroGeral(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace mirvane
