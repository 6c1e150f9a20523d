#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace mirvane {

// The hourglass for as long as the guard lives: every path, errors included, restores the arrow.
class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { restaurar(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
    // Gives the arrow back early (before a message box).
    void restaurar() {
        if (ativo_) {
            QGuiApplication::restoreOverrideCursor();
            ativo_ = false;
        }
    }

private:
    bool ativo_ = true;
};

} // namespace mirvane
