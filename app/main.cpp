#include "execucaoJanela.h"
#include "nucleo/linhaComando.h"
#include "nucleo/nucleo.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace {

// Options answered on the terminal: no window, no web engine, no display needed.
bool soLinhaComando(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--version" || a == "-v" || a == "--help" || a == "-h" || a == "--help-all")
            return true;
    }
    return false;
}

int linhaComando(int argc, char** argv) {
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRVANE_VERSAO));
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral(
            "Plays YouTube videos, searches YouTube and keeps videos in a local library.\n"
            "Without a command the program opens its window, and plays the video of ADDRESS\n"
            "when one is given (after \"--\" when it begins with \"-\"). When the program already\n"
            "runs, it is handed the address and brought to the front.\n\n") +
        mirvane::ajudaComandosBiblioteca());
    opcoes.addHelpOption();
    opcoes.addVersionOption();
    opcoes.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("A YouTube video's address."),
                                 QStringLiteral("[ADDRESS]"));
    // Prints the help or the version and ends the program; anything it does not know is an error.
    opcoes.process(aplicacao);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (mirvane::ehComandoBiblioteca(argc, argv) && !soLinhaComando(argc, argv)) {
        QCoreApplication aplicacao(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("mirvane"));
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
        // The settings and the language as the window has them; the commands never write the settings.
        mirvane::Nucleo nucleo(mirvane::Nucleo::Uso::linhaComando);
        return mirvane::executarComandoBiblioteca(nucleo, argumentos);
    }
    if (soLinhaComando(argc, argv))
        return linhaComando(argc, argv);
    return mirvane::executarJanela(argc, argv);
}
