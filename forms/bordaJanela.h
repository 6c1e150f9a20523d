#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;
class QWindow;

namespace mirvane {

// Lets a window without a frame of the window system's be resized from every edge and corner: a
// strip of a few pixels along its border shows the resize pointer, and a press there hands the
// resize to the window system (startSystemResize). Where the window system cannot, the window
// follows the mouse itself. Nothing happens while the window is maximised or full screen.
class BordaRedimensionavel : public QObject {
public:
    // The width of the strip, in the window's own pixels.
    static constexpr int largura = 5;

    explicit BordaRedimensionavel(QWidget* janela);
    ~BordaRedimensionavel() override;

    // The edges a point of the window (in its own coordinates) lies on; none outside the strip.
    Qt::Edges bordasEm(const QPoint& ponto) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void vigiarJanela();
    void mostrarPonteiro(Qt::Edges bordas);
    void arrastar(const QPoint& global);

    QWidget* janela_;
    QWindow* observada_ = nullptr;
    Qt::Edges sobre_;   // the edges the pointer shows now
    Qt::Edges arrasto_; // the edges this object moves itself, while the button is down
    QPoint origem_;     // where that drag began, on the screen
    QRect geometriaInicio_;
};

} // namespace mirvane
