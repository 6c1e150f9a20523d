#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace mirvane {

// Lets a window without a caption worth aiming at be dragged by any free spot of its background:
// the clicks its children leave alone. The window system moves the window where it can; elsewhere
// the window follows the mouse. It belongs to the window it moves.
class ArrastoPeloFundo : public QObject {
public:
    explicit ArrastoPeloFundo(QWidget* janela);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* janela_;
    bool arrastando_ = false;
    QPoint origem_; // where the mouse was, counted from the window's corner
};

} // namespace mirvane
