// The program's own window run (executarJanela) against a fake server that runs apart from it, for the
// tests that watch the program as a process. MIRVANE_TESTE_SERVIDOR is the server's base address and
// MIRVANE_TESTE_API_PLAYER its player API script; with MIRVANE_TESTE_VIDEO the program plays that video
// as it opens and writes "tocando" to its output once the player plays.
#include "execucaoJanela.h"
#include "controlePlayer.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "sessaoPlayer.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace mirvane;
using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    return executarJanela(argc, argv, [] {
        Enderecos e = teste::ServidorYouTube::enderecosEm(qEnvironmentVariable("MIRVANE_TESTE_SERVIDOR"));
        e.paginaPlayer = u"http://player.mirvane.test/pagina"_s; // the fake server speaks plain http
        definirEnderecos(e);
        definirEnderecoApiPlayer(qEnvironmentVariable("MIRVANE_TESTE_API_PLAYER"));
        teste::usarDadosDaFonte();
        const QString video = qEnvironmentVariable("MIRVANE_TESTE_VIDEO");
        if (video.isEmpty())
            return;
        // The main window exists once the event loop runs.
        QTimer::singleShot(0, qApp, [video] {
            ControlePlayer* controle = teste::sessaoDe(*teste::janelaPrincipal())->controle();
            QObject::connect(controle, &ControlePlayer::estadoMudou, qApp, [](ControlePlayer::Estado estado) {
                if (estado == ControlePlayer::Estado::tocando) {
                    std::puts("tocando");
                    std::fflush(stdout);
                }
            });
            teste::controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(video));
            teste::controle<QPushButton>("btnPlay")->click();
        });
    });
}
