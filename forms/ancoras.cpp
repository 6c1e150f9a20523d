/*
 * Moves or stretches a control when its parent is resized, by filtering the parent's events.
 * Position and sizes are taken once, at construction, and each adjustment is computed from them
 * rather than from the current geometry, so repeated resizes add up no drift.
 */
#include "ancoras.h"

#include <QEvent>
#include <QWidget>

namespace mirvane {

Ancoras::Ancoras(QWidget* controle, int ancoras)
    : QObject(controle), controle_(controle), ancoras_(ancoras), original_(controle->geometry()),
      paiOriginal_(controle->parentWidget()->size()) {
    controle->parentWidget()->installEventFilter(this);
}

// The new object is a child of the control and is deleted with it. A null or parentless control is
// skipped, since the constructor dereferences both.
void Ancoras::ancorar(QWidget* controle, int ancoras) {
    if (controle && controle->parentWidget())
        new Ancoras(controle, ancoras);
}

bool Ancoras::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && objeto == controle_->parentWidget())
        ajustar();
    return false;
}

void Ancoras::ajustar() {
    const QSize agora = controle_->parentWidget()->size();
    const int dx = agora.width() - paiOriginal_.width();
    const int dy = agora.height() - paiOriginal_.height();
    QRect g = original_;
    // Two opposite anchors stretch, the right one alone shifts: a parent going from 400 to 500
    // wide gives dx = 100, so a control 200 wide becomes 300 wide, or stays 200 and moves 100 to
    // the right.
    if ((ancoras_ & ancoraDireita) && (ancoras_ & ancoraEsquerda))
        g.setWidth(original_.width() + dx);
    else if (ancoras_ & ancoraDireita)
        g.moveLeft(original_.left() + dx);
    if ((ancoras_ & ancoraBase) && (ancoras_ & ancoraTopo))
        g.setHeight(original_.height() + dy);
    else if (ancoras_ & ancoraBase)
        g.moveTop(original_.top() + dy);
    controle_->setGeometry(g);
}

} // namespace mirvane
