#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace mirvane {

// How a nested wait ended.
enum class FimEspera {
    pronto,    // the awaited signal came, or terminar() was called
    esgotado,  // the time limit passed
    desistiu,  // the give-up test answered true
    cancelado, // the awaited object was destroyed
};

// The program's one nested wait. Most waits are continuations (a reply's finished signal, the busy
// state held by the continuation); this is for the few that the design keeps synchronous: a feed
// fetch inside a command written step by step, the results page load, a thumbnail download on a
// worker thread, the wait window's work on a worker thread. Events of this thread keep being handled
// meanwhile (the user's input too, unless the flags exclude it), so every caller must be ready for
// other code to run before esperar() returns: the busy state is what keeps other commands out.
//
//     Espera espera;
//     espera.ate(resposta, &QNetworkReply::finished).limite(60000);
//     if (espera.esperar() == FimEspera::esgotado) ...
class Espera {
public:
    explicit Espera(QEventLoop::ProcessEventsFlags eventos = QEventLoop::AllEvents) : eventos_(eventos) {}
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

    // Ends the wait when emissor emits sinal (pronto) or is destroyed (cancelado).
    template <typename Emissor, typename Sinal> Espera& ate(const Emissor* emissor, Sinal sinal) {
        QObject::connect(emissor, sinal, &laco_, [this] { terminar(FimEspera::pronto); });
        QObject::connect(emissor, &QObject::destroyed, &laco_, [this] { terminar(FimEspera::cancelado); });
        return *this;
    }
    // At most milissegundos, counted from the start of esperar(), whatever arrives meanwhile.
    Espera& limite(int milissegundos);
    // desistir is asked every intervaloMs; once it answers true the wait ends (desistiu).
    Espera& desistirSe(std::function<bool()> desistir, int intervaloMs = 25);

    // Ends the wait (pronto). Safe from any thread; a call that comes before esperar() is kept.
    void terminar();

    // Handles events until one of the ends above; returns at once when one came already.
    FimEspera esperar();

private:
    void terminar(FimEspera fim);

    QEventLoop::ProcessEventsFlags eventos_;
    QEventLoop laco_;
    QTimer relogio_;
    QTimer vigia_;
    int limiteMs_ = -1;
    std::function<bool()> desistir_;
    bool terminou_ = false;
    FimEspera fim_ = FimEspera::pronto;
};

} // namespace mirvane
