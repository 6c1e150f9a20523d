#pragma once

#include "biblioteca/bancoDados.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace mirvane {

// The program's connection to its library file: opened at start, opened again when a command finds it
// closed (the file may have been mended since), closed around the upkeep of the file, and why it is
// closed when it could not be opened.
class ConexaoBiblioteca {
public:
    explicit ConexaoBiblioteca(QString arquivo);

    // Opens the file (what was open before is let go); the titles are read for the title search in
    // the background from then on. False when the file is refused: falha() says why.
    bool abrir();
    // Open, or opened again now; false when it still cannot be.
    bool disponivel();
    bool aberta() const { return bd_.isOpen(); }
    // The connection (an invalid one while closed).
    QSqlDatabase bd() const { return bd_; }
    const QString& arquivo() const { return arquivo_; }
    // Why the last opening failed; nothing once the file is open.
    const std::optional<ErroBancoDados>& falha() const { return falha_; }

    // Lets the connection go (a test that damages the file, the program's end).
    void fechar();
    // Runs before the connection is let go or the file closed for its upkeep: what holds the connection
    // (a refresh of the followed channels) lets it go first.
    void aoFechar(std::function<void()> antes) { antesDeFechar_ = std::move(antes); }
    // Runs passo with the file closed and opens it again afterwards, whatever happened; passo's
    // exception comes out after that.
    void comArquivoFechado(const std::function<void()>& passo);

private:
    QString arquivo_;
    QSqlDatabase bd_;
    std::optional<ErroBancoDados> falha_;
    std::function<void()> antesDeFechar_;
};

} // namespace mirvane
