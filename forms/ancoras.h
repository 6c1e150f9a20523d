#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace mirvane {

enum Ancora { ancoraEsquerda = 1, ancoraTopo = 2, ancoraDireita = 4, ancoraBase = 8, ancoraTodas = 15 };

// Keeps a child at fixed distances from the anchored edges of its parent when the parent is resized,
// as the designed windows expect. Place the control first, then anchor it.
class Ancoras : public QObject {
public:
    static void ancorar(QWidget* controle, int ancoras);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Ancoras(QWidget* controle, int ancoras);
    void ajustar();

    QWidget* controle_;
    int ancoras_;
    QRect original_;
    QSize paiOriginal_;
};

} // namespace mirvane
