#include "chaveLiga.h"

#include "imagens.h"

#include <QPainter>

namespace mirvane {

ChaveLiga::ChaveLiga(QWidget* pai) : QAbstractButton(pai) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void ChaveLiga::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap px = imagem24(isChecked() ? 8 : 9).scaled(height() * 3, height() * 3);
    // The switch picture is a wide pill in the middle of a square: draw the pill over the whole control.
    p.drawPixmap(rect(), px, QRectF(0, px.height() * 0.27, px.width(), px.height() * 0.46));
}

} // namespace mirvane
