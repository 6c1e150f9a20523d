#include "conteudoRolavel.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

namespace mirvane {

namespace {

// Sizes the dialog to its screen whenever it shows or moves to another screen.
class AjusteATela : public QObject {
public:
    AjusteATela(QDialog* janela, QScrollArea* rolagem, const QSize& projetado)
        : QObject(janela), janela_(janela), rolagem_(rolagem), projetado_(projetado) {
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != janela_ || evento->type() != QEvent::Show || evento->spontaneous())
            return false;
        ajustar(true);
        // Dragged to another screen: the size that screen has room for.
        if (QWindow* janelaTela = janela_->windowHandle(); janelaTela && !seguindoTela_) {
            seguindoTela_ = true;
            connect(janelaTela, &QWindow::screenChanged, this, [this] { ajustar(false); });
        }
        return false;
    }

private:
    void ajustar(bool colocar) {
        const QScreen* tela = janela_->screen();
        if (!tela)
            return;
        const QRect area = tela->availableGeometry();
        const QSize cabe = area.size() - (janela_->frameGeometry().size() - janela_->size());
        // A scroll bar one way takes its width from the other way: the dialog grows by it where it can,
        // so that only one way scrolls.
        QSize tamanho = projetado_;
        bool vertical = false, horizontal = false;
        for (int vez = 0; vez < 2; ++vez) {
            if (!vertical && tamanho.height() > cabe.height()) {
                vertical = true;
                tamanho.rwidth() += rolagem_->verticalScrollBar()->sizeHint().width();
            }
            if (!horizontal && tamanho.width() > cabe.width()) {
                horizontal = true;
                tamanho.rheight() += rolagem_->horizontalScrollBar()->sizeHint().height();
            }
        }
        janela_->setFixedSize(tamanho.boundedTo(cabe).expandedTo(QSize(1, 1)));
        if (!colocar)
            return;
        // All of the frame on the screen; a window placed later (centred over its owner) stays there too.
        const QRect f = janela_->frameGeometry();
        janela_->move(
            janela_->pos() +
            QPoint(qBound(area.left(), f.left(), qMax(area.left(), area.right() + 1 - f.width())) - f.left(),
                   qBound(area.top(), f.top(), qMax(area.top(), area.bottom() + 1 - f.height())) - f.top()));
    }

    QDialog* janela_;
    QScrollArea* rolagem_;
    QSize projetado_;
    bool seguindoTela_ = false;
};

} // namespace

QWidget* conteudoRolavel(QDialog* janela, const QSize& projetado) {
    janela->setFixedSize(projetado);
    auto* rolagem = new QScrollArea(janela);
    rolagem->setObjectName(QStringLiteral("rolagemConteudo"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(false);
    rolagem->setFocusPolicy(Qt::NoFocus); // the tab order stays the controls' own
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("conteudo"));
    conteudo->setFixedSize(projetado);
    rolagem->setWidget(conteudo);
    auto* disposicao = new QVBoxLayout(janela);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->addWidget(rolagem);
    new AjusteATela(janela, rolagem, projetado);
    return conteudo;
}

} // namespace mirvane
