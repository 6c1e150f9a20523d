/*
 * Turns a left press on a window into a move of that window. The press first asks the window
 * system to take the drag over; only when that is refused does the filter keep the mouse offset
 * itself, and later move events use it to place the window until the button is released.
 */
#include "arrastoPeloFundo.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace mirvane {

ArrastoPeloFundo::ArrastoPeloFundo(QWidget* janela) : QObject(janela), janela_(janela) {
    janela->installEventFilter(this);
}

bool ArrastoPeloFundo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != janela_)
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (janela_->windowHandle() && janela_->windowHandle()->startSystemMove())
            return true;
        arrastando_ = true;
        // A press at (510, 320) on a window at (500, 300) stores (10, 20); with the mouse at (610,
        // 320) the window then goes to (600, 300).
        origem_ = mouse->globalPosition().toPoint() - janela_->pos();
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        // The held button is checked as well as the flag, so a release that did not reach this
        // filter cannot leave the window following the mouse.
        if (!arrastando_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        janela_->move(mouse->globalPosition().toPoint() - origem_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        arrastando_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace mirvane
