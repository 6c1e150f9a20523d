#pragma once

#include <QString>

namespace mirvane {

// The web engine's version passes when its whole leading number is at least the minimum. An empty
// version, or one that does not begin with a digit, passes: there is nothing to judge by.
bool versaoMotorAceita(const QString& versao, int minimo);

// The oldest engine major version the embedded player works with (a build setting).
int versaoMotorMinima();

} // namespace mirvane
