#pragma once

#include <QApplication>
#include <QProcessEnvironment>

namespace mirvane {

// The application object: an error that no command caught ends that command and is shown in a
// message box with its own text.
class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* destino, QEvent* evento) override;
};

// Chooses how windows and the web engine draw; called before the application object exists. Without
// a GPU device everything draws in software and no OpenGL library is loaded, unless the environment
// already names a choice of its own (QT_QUICK_BACKEND, QSG_RHI_BACKEND, QT_XCB_GL_INTEGRATION).
void escolherDesenho();

// The environment as the user started the program, without what it set for the web engine and the
// platform: for the programs it starts.
QProcessEnvironment ambienteDoUsuario();

} // namespace mirvane
