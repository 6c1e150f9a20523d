#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace mirvane {

class Ocupacao;

// The program's one busy state. A command that waits (for the network or for long work) holds it
// for its whole run; a command started meanwhile is refused before it does anything, and recusado()
// lets the windows tell the user why. The windows follow mudou() to disable the controls that start
// such commands, so most refusals are never even asked for.
class EstadoOcupado : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool ocupado() const { return !comando_.isEmpty(); }
    // The name of the command holding the state, empty when none.
    QString comando() const { return comando_; }

    // Takes the state for a command. Empty when another command holds it: the refusal has then been
    // made known, and the caller returns at once without touching anything.
    [[nodiscard]] std::optional<Ocupacao> ocupar(const QString& comando);
    // For a command that hands its work to another that takes the state itself (a click that starts a
    // play once the engine's callback has returned): refuses it the same way when the program is busy.
    bool recusarSeOcupado(const QString& comando);

Q_SIGNALS:
    void mudou(bool ocupado);
    // A command was refused because another one held the state.
    void recusado(const QString& comando);

private:
    friend class Ocupacao;
    void liberar();

    QString comando_;
};

// Holds the busy state for as long as it lives (move it into a shared_ptr to keep it across an
// asynchronous continuation).
class Ocupacao {
public:
    Ocupacao(Ocupacao&& outra) noexcept : estado_(std::exchange(outra.estado_, nullptr)) {}
    Ocupacao& operator=(Ocupacao&& outra) noexcept;
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;
    ~Ocupacao() { liberar(); }

    // Gives the state back before the end of the scope.
    void liberar();

private:
    friend class EstadoOcupado;
    explicit Ocupacao(EstadoOcupado* estado) : estado_(estado) {}
    EstadoOcupado* estado_;
};

} // namespace mirvane
