#pragma once

#include <QUrl>

#include <functional>

namespace mirvane {

// Opens an address in the system's browser. A failure is not reported: the user sees no page open.
void abrirEndereco(const QUrl& endereco);

// While set, addresses go to abridor instead of the system (tests record them: no browser starts).
using AbridorEnderecos = std::function<void(const QUrl&)>;
void definirAbridorEnderecos(AbridorEnderecos abridor);

} // namespace mirvane
