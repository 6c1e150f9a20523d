#include "janelaModal.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace mirvane {

namespace {

void posicionarNoCentro(const QWidget* dono, QWidget* janela) {
    const QRect d = dono->frameGeometry();
    const QRect j = janela->frameGeometry();
    // Integer division truncating toward zero, as the placement has always been computed.
    QPoint lugar(d.left() + (d.width() - j.width()) / 2, d.top() + (d.height() - j.height()) / 2);
    // On the owner's screen, whatever the owner's place (near an edge, a small screen, a high scale);
    // where the window is larger than the screen, its top left corner (the title bar) stays in reach.
    if (const QScreen* tela = dono->screen()) {
        const QRect area = tela->availableGeometry();
        lugar.setX(qMax(area.left(), qMin(lugar.x(), area.right() + 1 - j.width())));
        lugar.setY(qMax(area.top(), qMin(lugar.y(), area.bottom() + 1 - j.height())));
    }
    janela->move(lugar);
}

// A window not shown yet does not know its frame: it is placed again once it shows.
class CentralizarAoMostrar : public QObject {
public:
    CentralizarAoMostrar(const QWidget* dono, QWidget* janela) : QObject(janela), dono_(dono) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            auto* janela = static_cast<QWidget*>(objeto);
            QTimer::singleShot(0, janela, [dono = dono_, janela] {
                if (dono)
                    posicionarNoCentro(dono, janela);
            });
            deleteLater();
            objeto->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<const QWidget> dono_;
};

} // namespace

void centralizarJanela(const QWidget* dono, QWidget* janela) {
    posicionarNoCentro(dono, janela);
    if (!janela->isVisible())
        janela->installEventFilter(new CentralizarAoMostrar(dono, janela));
}

void sobreporJanela(QWidget* janela, bool sobrepor) {
    const bool visivel = janela->isVisible();
    janela->setWindowFlag(Qt::WindowStaysOnTopHint, sobrepor);
    if (visivel)
        janela->show();
}

int executarModal(QWidget* dono, QDialog& dialogo) {
    centralizarJanela(dono, &dialogo);
    const bool sobreposto = dono->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (sobreposto)
        sobreporJanela(dono, false);
    const int resultado = dialogo.exec();
    if (sobreposto)
        sobreporJanela(dono, true);
    return resultado;
}

} // namespace mirvane
