/*
 * Sends an address to the callback in abridorAtual when one is set, otherwise to the desktop's
 * default handler; setting an empty function brings the default back.
 */
#include "abrirEndereco.h"

#include <QDesktopServices>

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
    QDesktopServices::openUrl(endereco);
}

void definirAbridorEnderecos(AbridorEnderecos abridor) {
    abridorAtual() = std::move(abridor);
}

} // namespace mirvane
