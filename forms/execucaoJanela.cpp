#include "execucaoJanela.h"

#include "aparencia.h"
#include "aplicacao.h"
#include "unitPrincipal.h"

#include "nucleo/linhaComando.h"
#include "nucleo/nucleo.h"

#ifdef MIRVANE_MPRIS
#include "mpris.h"
#endif

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace mirvane {

namespace {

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

int executarJanela(int& argc, char** argv, const std::function<void()>& preparar) {
    // A mistake in the arguments is the user's to hear of on the terminal, before anything needs a
    // display.
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    const ArgumentosJanela pedido = lerArgumentosJanela(argumentos);
    if (!pedido.erro.isEmpty()) {
        std::fprintf(stderr, "mirvane: %s\n", qPrintable(pedido.erro));
        return 2;
    }
    escolherDesenho();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Aplicacao aplicacao(argc, argv);
#ifdef MIRVANE_MPRIS
    // One window for the desktop: a second start hands its address to the copy that runs.
    if (const std::optional<int> entregue = entregarACopiaAberta(pedido.endereco))
        return *entregue;
#endif
    if (preparar)
        preparar();
    aplicarAparencia(aplicacao);
    // The core reads the settings and the language and opens the library, as the main window's start
    // always did; nothing of the network or the engine before the window asks.
    Nucleo nucleo;
    TformPrincipalYTB janela(nucleo);
    fecharAoSinal(&janela);
    janela.show();
    if (!pedido.endereco.isEmpty())
        nucleo.tocarEndereco(pedido.endereco);
    return aplicacao.exec();
}

} // namespace mirvane
