#include "abrirEndereco.h"

#include "aplicacao.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace mirvane {

namespace {
AbridorEnderecos& abridorAtual() {
    static AbridorEnderecos abridor;
    return abridor;
}
} // namespace

void abrirEndereco(const QUrl& endereco) {
    if (abridorAtual()) {
        abridorAtual()(endereco);
        return;
    }
    // xdg-open is what Qt starts too, but with the program's environment, which tells the web engine
    // and the platform what this program chose for itself: a browser built on them would take it over.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty() && endereco.isValid()) {
        QProcess processo;
        processo.setProgram(xdgOpen);
        processo.setArguments({endereco.toString(QUrl::FullyEncoded)});
        processo.setProcessEnvironment(ambienteDoUsuario());
        if (processo.startDetached())
            return;
    }
    QDesktopServices::openUrl(endereco);
}

void definirAbridorEnderecos(AbridorEnderecos abridor) {
    abridorAtual() = std::move(abridor);
}

} // namespace mirvane
