#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace mirvane {

class Nucleo;

// The commands answered without a window: import, export and list of the library. They run under a
// QCoreApplication (no widgets, no web engine) on the program's own library file, in the language and
// with the service of the settings, which they never write (a core made for the command line).

// True when the first argument names one of the commands.
bool ehComandoBiblioteca(int argc, char** argv);

// The commands' part of `mirvane --help`.
QString ajudaComandosBiblioteca();

// What the arguments of a window run ask for: the address to play (as given; empty: none), or what is
// wrong with them (for the terminal: the program then ends with 2 and opens no window).
struct ArgumentosJanela {
    QString endereco;
    QString erro;
};

// Reads the arguments of a window run (without the program's name) before anything else is made: the
// options of Qt and of its X11 platform are passed over with their values for the application object,
// anything else that begins with "-" is an unknown option, and "--" ends the options (a video id may
// begin with "-"). One address at most.
ArgumentosJanela lerArgumentosJanela(const QStringList& argumentos);

// Runs the command in argumentos (without the program's name). Results go to saida; errors, one line
// each, and the progress line (only when erros is a terminal) to erros. Gives the exit status: 0 when
// it succeeded, 1 when it failed, 2 for arguments it does not take.
int executarComandoBiblioteca(Nucleo& nucleo, const QStringList& argumentos, FILE* saida = stdout,
                              FILE* erros = stderr);

} // namespace mirvane
