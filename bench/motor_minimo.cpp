// The floor under the program's memory at rest: one window holding one web view with a line of text,
// started with the program's own drawing choices and engine options and nothing else of the program.
// Measured beside the program and its peers with startup-compare.py (window name "motor-minimo").
#include "aplicacao.h"

#include <QWebEngineView>

int main(int argc, char** argv) {
    mirvane::escolherDesenho();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    QWebEngineView vista;
    vista.setWindowTitle(QStringLiteral("motor-minimo"));
    vista.resize(800, 600);
    vista.setHtml(QStringLiteral("<p>motor-minimo</p>"));
    vista.show();
    return aplicacao.exec();
}
