#include "aparencia.h"
#include "aplicacao.h"
#include "unitPrincipal.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    mirvane::aplicarAparencia(aplicacao);
    mirvane::TformPrincipalYTB formPrincipalYTB;
    formPrincipalYTB.show();
    return aplicacao.exec();
}
