#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace mirvane {

// The skinned title bar of the main window: the caption, the menu button that drops the command
// menu, and the minimise and close boxes. Dragging it moves the window.
class BarraTitulo : public QWidget {
    Q_OBJECT
public:
    BarraTitulo(QWidget* janela, QMenu* menu);

    void definirTitulo(const QString& titulo);
    QToolButton* botaoMenu() const { return botaoMenu_; }

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    QWidget* janela_;
    QLabel* titulo_;
    QToolButton* botaoMenu_;
};

} // namespace mirvane
