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

// Runs the command in argumentos (without the program's name). Results go to saida; errors, one line
// each, and the progress line (only when erros is a terminal) to erros. Gives the exit status: 0 when
// it succeeded, 1 when it failed, 2 for arguments it does not take.
int executarComandoBiblioteca(Nucleo& nucleo, const QStringList& argumentos, FILE* saida = stdout,
                              FILE* erros = stderr);

} // namespace mirvane
