#include "base/espera.h"

namespace mirvane {

Espera& Espera::limite(int milissegundos) {
    limiteMs_ = milissegundos;
    return *this;
}

Espera& Espera::desistirSe(std::function<bool()> desistir, int intervaloMs) {
    desistir_ = std::move(desistir);
    vigia_.setInterval(intervaloMs);
    return *this;
}

void Espera::terminar() {
    // Queued to the waiting thread: the flag and the loop are only ever touched there.
    QMetaObject::invokeMethod(
        &laco_, [this] { terminar(FimEspera::pronto); }, Qt::QueuedConnection);
}

void Espera::terminar(FimEspera fim) {
    if (terminou_)
        return;
    terminou_ = true;
    fim_ = fim;
    laco_.quit();
}

FimEspera Espera::esperar() {
    if (terminou_)
        return fim_;
    if (limiteMs_ >= 0) {
        relogio_.setSingleShot(true);
        relogio_.setTimerType(Qt::PreciseTimer); // never before the time asked
        QObject::connect(&relogio_, &QTimer::timeout, &laco_, [this] { terminar(FimEspera::esgotado); });
        relogio_.start(limiteMs_);
    }
    if (desistir_) {
        QObject::connect(&vigia_, &QTimer::timeout, &laco_, [this] {
            if (desistir_())
                terminar(FimEspera::desistiu);
        });
        vigia_.start();
    }
    laco_.exec(eventos_);
    relogio_.stop();
    vigia_.stop();
    return fim_;
}

} // namespace mirvane
