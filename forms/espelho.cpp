#include "espelho.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QSplitter>
#include <QStyle>
#include <QWidget>

namespace mirvane {

namespace {

// The place the window gave (logical, left to right) and the one the mirror put it at.
const char* const lugarProprio = "mirvaneLugarProprio";
const char* const lugarEspelhado = "mirvaneLugarEspelhado";

bool contem(const QLayout* layout, const QWidget* controle) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == controle || (item->layout() && contem(item->layout(), controle)))
            return true;
    }
    return false;
}

// A control of ours placed by hand: named by its window, inside a plain container of ours. Qt's own
// parts (a scroll area's viewport, a splitter's panes) and what a layout holds are placed, and mirrored,
// by Qt.
bool colocadoAMao(const QWidget* controle) {
    const QWidget* pai = controle->parentWidget();
    if (!pai || controle->isWindow() || controle->objectName().isEmpty() ||
        controle->objectName().startsWith(QLatin1String("qt_")) ||
        pai->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QAbstractScrollArea*>(pai) ||
        qobject_cast<const QSplitter*>(pai))
        return false;
    return !pai->layout() || !contem(pai->layout(), controle);
}

} // namespace

Espelho::Espelho(QObject* pai) : QObject(pai) {
    qApp->installEventFilter(this);
}

Espelho::~Espelho() {
    qApp->removeEventFilter(this);
}

void Espelho::ajustar(QWidget* controle) {
    if (!colocadoAMao(controle))
        return;
    const QRect agora = controle->geometry();
    const QVariant posto = controle->property(lugarEspelhado);
    // A place that is not the mirror's own is the window's: it set or anchored the control since.
    const bool doEspelho = posto.isValid() && posto.toRect() == agora;
    const QRect proprio = doEspelho ? controle->property(lugarProprio).toRect() : agora;
    if (controle->parentWidget()->layoutDirection() == Qt::LeftToRight) {
        if (!posto.isValid())
            return;
        controle->setProperty(lugarEspelhado, QVariant());
        controle->setProperty(lugarProprio, QVariant());
        if (proprio != agora)
            controle->setGeometry(proprio);
        return;
    }
    const QRect espelhado = QStyle::visualRect(Qt::RightToLeft, controle->parentWidget()->rect(), proprio);
    controle->setProperty(lugarProprio, proprio);
    controle->setProperty(lugarEspelhado, espelhado);
    if (espelhado != agora)
        controle->setGeometry(espelhado);
}

bool Espelho::eventFilter(QObject* objeto, QEvent* evento) {
    if (!objeto->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(objeto);
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutDirectionChange:
        ajustar(w);
        // The parent's new width moves the mirror of every control it holds.
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::LayoutDirectionChange)
            for (QObject* filho : w->children())
                if (filho->isWidgetType())
                    ajustar(static_cast<QWidget*>(filho));
        break;
    default:
        break;
    }
    return false;
}

} // namespace mirvane
