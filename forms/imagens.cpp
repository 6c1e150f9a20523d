/*
 * Paints the program's pictures at run time with QPainter, reading no image files. A picture is
 * chosen by index and by a flag that selects one of two separate index tables, so the same number
 * means different things at 16 and 24 pixels. Shapes are laid out on a 16 by 16 grid and
 * multiplied up to the pixmap's side, on a transparent ground. The program's own icon is drawn
 * apart, from fractions of its side. Nothing is cached: each call paints anew, and since QPixmap
 * is used, the QGuiApplication must exist first.
 */
#include "imagens.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvane {

namespace {

const QColor claro(230, 230, 230);
const QColor azul(27, 161, 226);
const QColor verde(76, 187, 23);
const QColor vermelho(222, 55, 48);
const QColor amarelo(245, 197, 24);

// Draws one picture into a square of side s pixels. The flag grande picks the index table, not the
// scale, which comes from s alone. An index outside the chosen table draws nothing and leaves the
// pixmap transparent.
void desenhar(QPainter& p, int indice, qreal s, bool grande) {
    p.setRenderHint(QPainter::Antialiasing);
    // With s = 24 the unit is 1.5, so pt(8, 8) lands on pixel (12, 12) and the default 1.4-unit
    // pen is 2.1 pixels wide.
    const qreal m = s / 16.0; // drawing unit: the 16-pixel grid
    QPen traco(claro, 1.4 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(traco);
    p.setBrush(Qt::NoBrush);
    auto r = [m](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * m, y * m, w * m, h * m); };
    auto pt = [m](qreal x, qreal y) { return QPointF(x * m, y * m); };
    if (!grande) {
        switch (indice) {
        case 0: // paste: clipboard
            p.drawRoundedRect(r(3, 3, 10, 11.5), 1.5 * m, 1.5 * m);
            // The clip is filled after the board is outlined, so that it covers the board's top
            // edge.
            p.setBrush(azul);
            p.drawRoundedRect(r(5.5, 1.5, 5, 3), m, m);
            p.drawLine(pt(5.5, 8), pt(10.5, 8));
            p.drawLine(pt(5.5, 11), pt(10.5, 11));
            return;
        // The braces give the path its own scope; without them the later case labels would jump
        // past its initialisation, which C++ rejects.
        case 1: { // play
            QPainterPath t;
            t.moveTo(pt(4.5, 2.5));
            t.lineTo(pt(13, 8));
            t.lineTo(pt(4.5, 13.5));
            t.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(verde);
            p.drawPath(t);
            return;
        }
        case 2: // search
            p.setPen(QPen(claro, 2 * m, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(r(2, 2, 8, 8));
            p.drawLine(pt(9, 9), pt(14, 14));
            return;
        case 3: // menu
            p.setPen(QPen(claro, 1.8 * m, Qt::SolidLine, Qt::RoundCap));
            for (qreal y : {4.0, 8.0, 12.0})
                p.drawLine(pt(3, y), pt(13, y));
            return;
        case 4: // library
            // Three outlines 3 units wide with a gap of 1: they span 2.5 to 5.5, 6.5 to 9.5 and
            // 10.5 to 13.5.
            for (qreal x : {2.5, 6.5, 10.5})
                p.drawRect(r(x, 3, 3, 10.5));
            return;
        case 5: // folder
            p.setBrush(amarelo);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(r(1.5, 4, 13, 9.5), m, m);
            // The tab reaches down to 5.5, over the body that starts at 4; with one fill and no
            // pen the two merge into a single outline.
            p.drawRect(r(1.5, 2.5, 5.5, 3));
            return;
        case 6: // video
            p.drawRoundedRect(r(1.5, 3.5, 13, 9), 2 * m, 2 * m);
            p.setBrush(vermelho);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({pt(6.5, 5.5), pt(11, 8), pt(6.5, 10.5)}));
            return;
        case 7: // channel
            p.drawEllipse(r(5, 2, 6, 6));
            // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn, here the
            // upper half. The shoulders end at the ellipse's middle, y = 13.5, though its
            // rectangle runs down to 18.5.
            p.drawArc(r(2.5, 8.5, 11, 10), 0, 180 * 16);
            return;
        case 8: // OK
            p.setPen(QPen(verde, 2.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({pt(3, 8.5), pt(6.5, 12), pt(13, 4)}));
            return;
        case 9: // cancel
            p.setPen(QPen(vermelho, 2.2 * m, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(pt(4, 4), pt(12, 12));
            p.drawLine(pt(12, 4), pt(4, 12));
            return;
        default:
            return;
        }
    }
    // Reached only with grande set, because each branch of the switch above returns.
    switch (indice) {
    case 0: // views: an eye
        p.drawEllipse(r(1.5, 4.5, 13, 7));
        p.setBrush(azul);
        p.drawEllipse(r(6, 5.5, 4, 4));
        return;
    case 1:   // likes: thumb up
    case 2: { // dislikes: thumb down
        p.save();
        // The thumb down is the thumb up mirrored: y becomes s - y, so at 24 pixels a point at 3
        // moves to 21. The translation must come before the scale, or the drawing would fall
        // outside the pixmap.
        if (indice == 2) {
            p.translate(0, s);
            p.scale(1, -1);
        }
        p.setBrush(indice == 1 ? verde : vermelho);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r(2, 7, 3, 7), 0.8 * m, 0.8 * m);
        QPainterPath mao;
        mao.moveTo(pt(6, 7));
        mao.lineTo(pt(9, 2));
        mao.lineTo(pt(10.5, 3));
        mao.lineTo(pt(9.5, 6.5));
        mao.lineTo(pt(14, 6.5));
        mao.lineTo(pt(13, 14));
        mao.lineTo(pt(6, 14));
        mao.closeSubpath();
        p.drawPath(mao);
        p.restore();
        return;
    }
    case 3: // channel
        p.drawEllipse(r(5, 2, 6, 6));
        p.drawArc(r(2.5, 8.5, 11, 10), 0, 180 * 16);
        return;
    case 4: // date: calendar
        p.drawRoundedRect(r(2, 3, 12, 11), m, m);
        p.drawLine(pt(2, 6.5), pt(14, 6.5));
        p.drawLine(pt(5, 1.5), pt(5, 4));
        p.drawLine(pt(11, 1.5), pt(11, 4));
        return;
    case 5: // duration: clock
        p.drawEllipse(r(2, 2, 12, 12));
        p.drawPolyline(QPolygonF({pt(8, 4.5), pt(8, 8), pt(10.5, 9.5)}));
        return;
    case 6: // category: folder
        p.setBrush(amarelo);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r(1.5, 4, 13, 9.5), m, m);
        p.drawRect(r(1.5, 2.5, 5.5, 3));
        return;
    case 7: // video
        p.setPen(Qt::NoPen);
        p.setBrush(vermelho);
        p.drawRoundedRect(r(1.5, 3.5, 13, 9), 2.5 * m, 2.5 * m);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({pt(6.5, 5.5), pt(11, 8), pt(6.5, 10.5)}));
        return;
    case 8:   // switch on
    case 9: { // switch off
        const bool ligado = indice == 8;
        p.setPen(Qt::NoPen);
        p.setBrush(ligado ? azul : QColor(90, 90, 90));
        p.drawRoundedRect(r(0.5, 4.5, 15, 7), 3.5 * m, 3.5 * m);
        p.setBrush(claro);
        // The knob is 6 units wide and keeps half a unit from the track's end: 9 to 15 when on, 1
        // to 7 when off, within a track from 0.5 to 15.5.
        p.drawEllipse(ligado ? r(9, 5, 6, 6) : r(1, 5, 6, 6));
        return;
    }
    case 10: // library
        for (qreal x : {2.5, 6.5, 10.5})
            p.drawRect(r(x, 3, 3, 10.5));
        return;
    case 11: // categories
        p.drawLine(pt(3, 4), pt(13, 4));
        p.drawLine(pt(3, 8), pt(13, 8));
        p.drawLine(pt(3, 12), pt(13, 12));
        return;
    case 12: // search
        p.setPen(QPen(claro, 2 * m, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(r(2, 2, 8, 8));
        p.drawLine(pt(9, 9), pt(14, 14));
        return;
    default:
        return;
    }
}

QPixmap pintar(int indice, int tamanho, bool grande) {
    QPixmap px(tamanho, tamanho);
    // A new QPixmap holds undefined pixels, so it is cleared before painting.
    px.fill(Qt::transparent);
    QPainter p(&px);
    desenhar(p, indice, tamanho, grande);
    return px;
}

} // namespace

QPixmap imagem16(int indice) {
    return pintar(indice, 16, false);
}
QPixmap imagem24(int indice) {
    return pintar(indice, 24, true);
}

QIcon iconePrograma() {
    QIcon icone;
    // Each size is painted from its own proportions instead of being scaled from one bitmap, which
    // keeps edges sharp. At 256 the triangle's tip is at about (174, 128).
    for (int t : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap px(t, t);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(vermelho);
        p.drawRoundedRect(QRectF(t * 0.05, t * 0.18, t * 0.9, t * 0.64), t * 0.16, t * 0.16);
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(t * 0.4, t * 0.33), QPointF(t * 0.68, t * 0.5), QPointF(t * 0.4, t * 0.67)}));
        icone.addPixmap(px);
    }
    return icone;
}

} // namespace mirvane
