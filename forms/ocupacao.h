#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace mirvane {

class Ocupacao;

// The program's one busy state. A command that waits (for the network or for long work) holds it
// for its whole run; a command started meanwhile is refused before it does anything, and the user
// is told why with a short notice by the pointer. The windows follow mudou() to disable the
// controls that start such commands, so most refusals are never even asked for.
class EstadoOcupado : public QObject {
    Q_OBJECT
public:
    static EstadoOcupado& instancia();

    bool ocupado() const { return !comando_.isEmpty(); }
    // The name of the command holding the state, empty when none.
    QString comando() const { return comando_; }

    // The notice shown on a refusal, in the user's language (set whenever the language loads).
    void definirTextoRecusa(const QString& texto) { textoRecusa_ = texto; }
    QString textoRecusa() const { return textoRecusa_; }

Q_SIGNALS:
    void mudou(bool ocupado);
    // A command was refused because another one held the state.
    void recusado(const QString& comando);

private:
    friend class Ocupacao;
    friend std::optional<Ocupacao> ocupar(const QString& comando);
    friend bool recusarSeOcupado(const QString& comando);
    EstadoOcupado() = default;
    void recusar(const QString& comando);

    QString comando_;
    QString textoRecusa_;
};

// Holds the busy state for as long as it lives (move it into a shared_ptr to keep it across an
// asynchronous continuation).
class Ocupacao {
public:
    Ocupacao(Ocupacao&& outra) noexcept : ativa_(std::exchange(outra.ativa_, false)) {}
    Ocupacao& operator=(Ocupacao&& outra) noexcept;
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;
    ~Ocupacao() { liberar(); }

    // Gives the state back before the end of the scope.
    void liberar();

private:
    friend std::optional<Ocupacao> ocupar(const QString& comando);
    Ocupacao() = default;
    bool ativa_ = true;
};

// Takes the busy state for a command. Empty when another command holds it: the refusal has then
// been made known, and the caller returns at once without touching anything.
[[nodiscard]] std::optional<Ocupacao> ocupar(const QString& comando);

// For a command that hands its work to another that takes the state itself (the library's play
// presses the main window's play): refuses it the same way when the program is busy.
bool recusarSeOcupado(const QString& comando);

inline bool programaOcupado() {
    return EstadoOcupado::instancia().ocupado();
}

} // namespace mirvane
