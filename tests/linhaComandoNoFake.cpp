// The command line of the program (the library commands through the core) against a fake server that runs
// apart from it, at the base address MIRVANE_TESTE_SERVIDOR, with the language files of the source tree.
#include "base/enderecos.h"
#include "base/pastas.h"
#include "nucleo/linhaComando.h"
#include "nucleo/nucleo.h"
#include "servidorYouTube.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication aplicacao(argc, argv);
    mirvane::definirEnderecos(
        mirvane::teste::ServidorYouTube::enderecosEm(qEnvironmentVariable("MIRVANE_TESTE_SERVIDOR")));
    mirvane::definirPastaAplicativo(qEnvironmentVariable("MIRVANE_DADOS_FONTE"));
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    mirvane::Nucleo nucleo(mirvane::Nucleo::Uso::linhaComando);
    return mirvane::executarComandoBiblioteca(nucleo, argumentos);
}
