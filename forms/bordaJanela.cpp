#include "bordaJanela.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace mirvane {

namespace {

Qt::CursorShape ponteiroDe(Qt::Edges bordas) {
    const bool esquerda = bordas & Qt::LeftEdge, direita = bordas & Qt::RightEdge;
    const bool topo = bordas & Qt::TopEdge, base = bordas & Qt::BottomEdge;
    if ((esquerda && topo) || (direita && base))
        return Qt::SizeFDiagCursor;
    if ((direita && topo) || (esquerda && base))
        return Qt::SizeBDiagCursor;
    if (esquerda || direita)
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

} // namespace

BordaRedimensionavel::BordaRedimensionavel(QWidget* janela) : QObject(janela), janela_(janela) {
    // The window's own events come to its QWindow before any child sees them: the strip is over the
    // children that reach the border (the title bar, the player, the strip).
    janela->installEventFilter(this);
    vigiarJanela();
}

BordaRedimensionavel::~BordaRedimensionavel() {
    if (sobre_)
        QGuiApplication::restoreOverrideCursor();
}

void BordaRedimensionavel::vigiarJanela() {
    QWindow* janela = janela_->windowHandle();
    if (janela == observada_)
        return;
    if (observada_)
        observada_->removeEventFilter(this);
    observada_ = janela;
    if (observada_)
        observada_->installEventFilter(this);
}

Qt::Edges BordaRedimensionavel::bordasEm(const QPoint& ponto) const {
    if (janela_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return {};
    if (janela_->minimumSize() == janela_->maximumSize())
        return {};
    const QRect r = janela_->rect();
    if (!r.contains(ponto))
        return {};
    Qt::Edges bordas;
    // The corners take a longer reach along each side, as they are harder to aim at.
    const int canto = largura * 3;
    if (ponto.x() < largura)
        bordas |= Qt::LeftEdge;
    if (ponto.x() > r.right() - largura)
        bordas |= Qt::RightEdge;
    if (ponto.y() < largura)
        bordas |= Qt::TopEdge;
    if (ponto.y() > r.bottom() - largura)
        bordas |= Qt::BottomEdge;
    if (bordas & (Qt::LeftEdge | Qt::RightEdge)) {
        if (ponto.y() < canto)
            bordas |= Qt::TopEdge;
        else if (ponto.y() > r.bottom() - canto)
            bordas |= Qt::BottomEdge;
    } else if (bordas) {
        if (ponto.x() < canto)
            bordas |= Qt::LeftEdge;
        else if (ponto.x() > r.right() - canto)
            bordas |= Qt::RightEdge;
    }
    return bordas;
}

void BordaRedimensionavel::mostrarPonteiro(Qt::Edges bordas) {
    if (bordas == sobre_)
        return;
    if (sobre_)
        QGuiApplication::restoreOverrideCursor();
    sobre_ = bordas;
    if (sobre_)
        QGuiApplication::setOverrideCursor(ponteiroDe(sobre_));
}

void BordaRedimensionavel::arrastar(const QPoint& global) {
    const QPoint d = global - origem_;
    QRect g = geometriaInicio_;
    const QSize minimo = janela_->minimumSize();
    if (arrasto_ & Qt::LeftEdge)
        g.setLeft(qMin(g.left() + d.x(), g.right() + 1 - minimo.width()));
    if (arrasto_ & Qt::RightEdge)
        g.setRight(qMax(g.right() + d.x(), g.left() + minimo.width() - 1));
    if (arrasto_ & Qt::TopEdge)
        g.setTop(qMin(g.top() + d.y(), g.bottom() + 1 - minimo.height()));
    if (arrasto_ & Qt::BottomEdge)
        g.setBottom(qMax(g.bottom() + d.y(), g.top() + minimo.height() - 1));
    janela_->setGeometry(g);
}

bool BordaRedimensionavel::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == janela_) {
        if (evento->type() == QEvent::WinIdChange || evento->type() == QEvent::Show)
            vigiarJanela();
        return false;
    }
    if (objeto != observada_)
        return false;
    switch (evento->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (arrasto_) {
            arrastar(mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->buttons() != Qt::NoButton)
            return false; // a drag that began elsewhere (a selection, the title bar)
        mostrarPonteiro(bordasEm(mouse->position().toPoint()));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        const Qt::Edges bordas = bordasEm(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !bordas)
            return false;
        if (evento->type() == QEvent::MouseButtonPress && !observada_->startSystemResize(bordas)) {
            arrasto_ = bordas;
            origem_ = mouse->globalPosition().toPoint();
            geometriaInicio_ = janela_->geometry();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (arrasto_) {
            arrasto_ = {};
            return true;
        }
        return false;
    case QEvent::Leave:
        if (!arrasto_)
            mostrarPonteiro({});
        return false;
    default:
        return false;
    }
}

} // namespace mirvane
