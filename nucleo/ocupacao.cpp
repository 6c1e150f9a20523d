#include "nucleo/ocupacao.h"

namespace mirvane {

std::optional<Ocupacao> EstadoOcupado::ocupar(const QString& comando) {
    if (recusarSeOcupado(comando))
        return std::nullopt;
    // An empty name would read as "not busy".
    comando_ = comando.isEmpty() ? QStringLiteral("?") : comando;
    Q_EMIT mudou(true);
    return Ocupacao(this);
}

bool EstadoOcupado::recusarSeOcupado(const QString& comando) {
    if (!ocupado())
        return false;
    Q_EMIT recusado(comando);
    return true;
}

void EstadoOcupado::liberar() {
    comando_.clear();
    Q_EMIT mudou(false);
}

Ocupacao& Ocupacao::operator=(Ocupacao&& outra) noexcept {
    if (this != &outra) {
        liberar();
        estado_ = std::exchange(outra.estado_, nullptr);
    }
    return *this;
}

void Ocupacao::liberar() {
    if (EstadoOcupado* estado = std::exchange(estado_, nullptr))
        estado->liberar();
}

} // namespace mirvane
