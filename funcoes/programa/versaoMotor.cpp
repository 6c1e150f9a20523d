#include "programa/versaoMotor.h"

namespace mirvane {

bool versaoMotorAceita(const QString& versao, int minimo) {
    qsizetype fim = 0;
    while (fim < versao.size() && versao.at(fim) >= u'0' && versao.at(fim) <= u'9')
        ++fim;
    if (fim == 0)
        return true;
    bool ok = false;
    const qlonglong numero = versao.left(fim).toLongLong(&ok);
    return !ok || numero >= minimo;
}

int versaoMotorMinima() {
    return MIRVANE_WEBENGINE_MIN_VERSION;
}

} // namespace mirvane
