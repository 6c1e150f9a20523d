/*
 * Grants one program-wide busy state to a single command at a time. ocupar() stores the command's
 * name and returns a token, whose release or destruction clears the name; a command arriving
 * meanwhile gets a beep, a notice and a signal.
 */
#include "ocupacao.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>

namespace mirvane {

EstadoOcupado& EstadoOcupado::instancia() {
    static EstadoOcupado estado;
    return estado;
}

void EstadoOcupado::recusar(const QString& comando) {
    QApplication::beep();
    if (!textoRecusa_.isEmpty())
        QToolTip::showText(QCursor::pos(), textoRecusa_);
    Q_EMIT recusado(comando);
}

Ocupacao& Ocupacao::operator=(Ocupacao&& outra) noexcept {
    if (this != &outra) {
        liberar();
        ativa_ = std::exchange(outra.ativa_, false);
    }
    return *this;
}

void Ocupacao::liberar() {
    if (!ativa_)
        return;
    // Cleared first, so a second call or the destructor does nothing.
    ativa_ = false;
    EstadoOcupado& estado = EstadoOcupado::instancia();
    estado.comando_.clear();
    Q_EMIT estado.mudou(false);
}

std::optional<Ocupacao> ocupar(const QString& comando) {
    EstadoOcupado& estado = EstadoOcupado::instancia();
    if (estado.ocupado()) {
        estado.recusar(comando);
        return std::nullopt;
    }
    // An empty name would read as "not busy".
    estado.comando_ = comando.isEmpty() ? QStringLiteral("?") : comando;
    Q_EMIT estado.mudou(true);
    // Moving the temporary into the optional switches it off, so its destruction does not release
    // the state.
    return Ocupacao();
}

bool recusarSeOcupado(const QString& comando) {
    EstadoOcupado& estado = EstadoOcupado::instancia();
    if (!estado.ocupado())
        return false;
    estado.recusar(comando);
    return true;
}

} // namespace mirvane
