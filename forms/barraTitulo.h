#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace mirvane {

class RotuloElidido;

// The skinned title bar of the main window: the caption, the menu button that drops the command
// menu, and the minimise, maximise and close boxes. Dragging it moves the window; a double-click
// maximises it or gives it back its size.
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
    // The hints of the boxes, in the language in use; the maximise box's follows the window's state.
    void definirDicas(const QString& minimizar, const QString& maximizar, const QString& restaurar,
                      const QString& fechar);
    RotuloElidido* rotuloTitulo() const { return titulo_; }

protected:
    void changeEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alternarMaximizada();
    void acompanharEstado();
    void alinharTitulo();

    QWidget* janela_;
    RotuloElidido* titulo_;
    QLabel* indicador_;
    QToolButton* botaoMenu_;
    QToolButton* minimizar_;
    QToolButton* maximizar_;
    QToolButton* fechar_;
    QString dicaMaximizar_, dicaRestaurar_;
};

} // namespace mirvane
