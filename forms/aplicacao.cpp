#include "aplicacao.h"

#include "aparencia.h"
#include "base/erro.h"
#include "dialogos.h"
#include "unitPrincipal.h"

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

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

// The ending signals reach the event loop through a pipe: the handler only writes a byte, and the close
// runs as any other event, with everything it saves.
int tuboSinais[2] = {-1, -1};
volatile std::sig_atomic_t sinalRecebido = 0;

extern "C" void aoSinalTermino(int sinal) {
    if (sinalRecebido) {
        // The close did not come through in time for the user: the signal's own end.
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
        return;
    }
    sinalRecebido = sinal;
    const int erroAntes = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(tuboSinais[1], &byte, 1);
    errno = erroAntes;
}

void fecharAoSinal(QWidget* janela) {
    if (::pipe2(tuboSinais, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* aviso = new QSocketNotifier(tuboSinais[0], QSocketNotifier::Read, janela);
    QObject::connect(aviso, &QSocketNotifier::activated, janela, [janela = QPointer<QWidget>(janela)] {
        char byte = 0;
        while (::read(tuboSinais[0], &byte, 1) > 0) {
        }
        if (janela)
            janela->close();
    });
    struct sigaction acao {};
    acao.sa_handler = aoSinalTermino;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sinal, &acao, nullptr);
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
}

int executarJanela(int& argc, char** argv, const std::function<void()>& preparar) {
    escolherDesenho();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Aplicacao aplicacao(argc, argv);
    // Qt took the options it knows out of argv; anything else that looks like an option is a mistake
    // the user should hear of, not a window.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "mirvane: unknown option %s (see mirvane --help)\n", argv[i]);
            return 2;
        }
    }
    if (preparar)
        preparar();
    aplicarAparencia(aplicacao);
    TformPrincipalYTB janela;
    fecharAoSinal(&janela);
    janela.show();
    return aplicacao.exec();
}

void mostrarErroGeral(const QString& texto, QWidget* sobre) {
    dialogos::erro(sobre ? sobre : QApplication::activeWindow(), texto);
}

bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const Erro& e) {
        mostrarErroGeral(e.texto());
    } catch (const std::exception& e) {
        mostrarErroGeral(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace mirvane
