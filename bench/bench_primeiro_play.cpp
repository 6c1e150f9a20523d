// The first play of a run, which may have to start the web engine, and the second, which finds it up:
// from the Return key in the address box to the player's page asking for the player's script (the
// "player request"), and to the player saying it is ready, against the local fake server on a thread of
// its own (a server on this thread would wait while the engine starts, as a real one does not). The
// maker's start page answers 404, as it does from most machines. The program rests 2 s before the first
// play. Prints one line: "<first: request ms> <first: ready ms> <second: request ms> <second: ready ms>".
// bench/medir_primeiro_play.sh runs it several times and gives the medians.
#include "aparencia.h"
#include "aplicacao.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "controlePlayer.h"
#include "gui/apoioJanelas.h"
#include "gui/apoioPrincipal.h"
#include "servidorYouTube.h"
#include "sessaoPlayer.h"
#include "youtube/player.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

using Relogio = std::chrono::steady_clock;

qint64 agoraUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Relogio::now().time_since_epoch()).count();
}

// When the server last received a request for the player's script (µs of Relogio), 0 before.
std::atomic<qint64> pedidoPlayer{0};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    mirvane::escolherDesenho();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));

    mirvane::teste::ServidorYouTube servidor;
    mirvane::teste::Falha semPagina;
    semPagina.status = 404;
    servidor.definirFalha(QStringLiteral("/maker/update/mirvane/index.php"), semPagina);
    QObject::connect(
        &servidor, &mirvane::teste::ServidorYouTube::requisicaoRecebida, &servidor,
        [](const mirvane::teste::Requisicao& r) {
            if (r.caminho.endsWith(QLatin1String("/iframe_api")))
                pedidoPlayer = agoraUs();
        },
        Qt::DirectConnection);
    QThread linha;
    servidor.moveToThread(&linha);
    linha.start();
    bool ouvindo = false;
    QMetaObject::invokeMethod(
        &servidor, [&] { ouvindo = servidor.iniciar(); }, Qt::BlockingQueuedConnection);
    if (!ouvindo)
        return 1;
    mirvane::Enderecos e = servidor.enderecos();
    e.paginaPlayer = QStringLiteral("http://player.mirvane.test/pagina"); // the fake server speaks plain http
    mirvane::definirEnderecos(e);
    mirvane::definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    mirvane::aplicarAparencia(aplicacao);

    std::unique_ptr<mirvane::Nucleo> nucleo;
    std::unique_ptr<mirvane::TformPrincipalYTB> janela;
    mirvane::teste::abrirPrograma(nucleo, janela);
    janela->show();
    if (!QTest::qWaitForWindowExposed(janela.get()))
        return 1;
    QTest::qWait(2000); // at rest

    mirvane::ControlePlayer* controle = mirvane::teste::sessaoDe(*janela)->controle();
    std::atomic<qint64> pronto{0};
    QObject::connect(controle, &mirvane::ControlePlayer::pronto, janela.get(), [&] { pronto = agoraUs(); });
    const auto tocar = [&](const QString& id, double& pedidoMs, double& prontoMs) {
        pedidoPlayer = 0;
        pronto = 0;
        auto* caixa = mirvane::teste::controle<QLineEdit>(janela.get(), "txtVideo");
        caixa->setText(mirvane::enderecoAssistir(id));
        const qint64 inicio = agoraUs();
        // The play waits for its lookup inside the key's handler.
        QTest::keyClick(caixa, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return pedidoPlayer != 0 && pronto != 0; }, 30000))
            return false;
        pedidoMs = double(pedidoPlayer - inicio) / 1000.0;
        prontoMs = double(pronto - inicio) / 1000.0;
        return true;
    };
    double pedido1 = 0, pronto1 = 0, pedido2 = 0, pronto2 = 0;
    if (!tocar(mirvane::teste::idNormal(), pedido1, pronto1))
        return 1;
    QTest::qWait(1000);
    if (!tocar(mirvane::teste::idAcentos(), pedido2, pronto2))
        return 1;
    std::printf("%.1f %.1f %.1f %.1f\n", pedido1, pronto1, pedido2, pronto2);
    std::fflush(stdout);
    mirvane::teste::fecharPrograma(nucleo, janela);
    QMetaObject::invokeMethod(
        &servidor, [&] { servidor.moveToThread(aplicacao.thread()); }, Qt::BlockingQueuedConnection);
    linha.quit();
    linha.wait();
    return 0;
}
