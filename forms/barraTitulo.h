#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace mirvane {

class RotuloElidido;

// The skinned title bar of the main window: the caption, the menu button that drops the command
// menu, and the minimise and close boxes. Dragging it moves the window.
class BarraTitulo : public QWidget {
    Q_OBJECT
public:
    BarraTitulo(QWidget* janela, QMenu* menu);

    // The caption as plain text, cut short to the bar's room (whole in the hint): a long title never
    // widens the window.
    void definirTitulo(const QString& titulo);
    // A short note beside the caption (the refresh of the followed channels); empty hides it.
    void definirIndicador(const QString& texto);
    QToolButton* botaoMenu() const { return botaoMenu_; }
    RotuloElidido* rotuloTitulo() const { return titulo_; }

protected:
    void changeEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void alinharTitulo();

    QWidget* janela_;
    RotuloElidido* titulo_;
    QLabel* indicador_;
    QToolButton* botaoMenu_;
};

} // namespace mirvane
