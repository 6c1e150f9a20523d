#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace mirvane {

// The hourglass for as long as the guard lives: every path, errors included, restores the arrow. The
// command line (no pointer, no QGuiApplication) gets none.
class CursorEspera {
public:
    CursorEspera() : ativo_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (ativo_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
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
    bool ativo_;
};

} // namespace mirvane
