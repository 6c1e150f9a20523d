#pragma once

#include <QObject>

class QWidget;

namespace mirvane {

// Mirrors the controls that the windows place by hand (at their designed places, kept by Ancoras) when
// the program's layout runs right to left, as Qt's layouts mirror the controls they hold: a control at
// x in a parent of width W goes to W - x - width. The place the window gave stays the control's own,
// so the mirror follows the parent's resizing and the anchors, and a language written left to right puts
// every control back. The program's one Espelho watches every window of the application.
class Espelho : public QObject {
public:
    explicit Espelho(QObject* pai);
    ~Espelho() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static void ajustar(QWidget* controle);
};

} // namespace mirvane
