#include "frmAguarde.h"

#include "base/espera.h"
#include "base/catalogo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace mirvane {

namespace {

QPointer<TformAguarde>& atual() {
    static QPointer<TformAguarde> janela;
    return janela;
}

constexpr int cicloMs = 1400; // one pass of the bar across the track
constexpr int larguraBloco = 64;
constexpr int larguraJanela = 277;
constexpr int alturaJanela = 96;
constexpr int alturaComCancelar = 124;

// In the middle of the screen of the window it waits for (else the primary screen).
void centralizarNaTela(QWidget* janela, const QWidget* dono) {
    const QScreen* tela = dono ? dono->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const QSize moldura = janela->frameGeometry().size();
    janela->move(area.left() + (area.width() - moldura.width()) / 2,
                 area.top() + (area.height() - moldura.height()) / 2);
}

} // namespace

IndicadorEspera::IndicadorEspera(QWidget* pai) : QWidget(pai), relogio_(new QTimer(this)) {
    setObjectName(QStringLiteral("animacaoEspera"));
    decorrido_.start();
    relogio_->setInterval(40);
    connect(relogio_, &QTimer::timeout, this, [this] {
        ++passos_;
        update();
    });
    relogio_->start();
}

void IndicadorEspera::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF trilho = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(30, 30, 30));
    p.drawRoundedRect(trilho, 3, 3);
    // The block enters from the left, crosses and leaves on the right, again and again.
    const qreal fase = static_cast<qreal>(decorrido_.elapsed() % cicloMs) / cicloMs;
    const qreal x = -larguraBloco + fase * (width() + larguraBloco);
    QLinearGradient cor(x, 0, x + larguraBloco, 0);
    cor.setColorAt(0, QColor(27, 161, 226, 0));
    cor.setColorAt(0.5, QColor(27, 161, 226));
    cor.setColorAt(1, QColor(27, 161, 226, 0));
    p.setClipRect(trilho.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawRect(QRectF(x, 3, larguraBloco, height() - 6));
}

TformAguarde::TformAguarde() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("formAguarde"));
    setFixedSize(larguraJanela, alturaJanela);
    animacaoEspera = new IndicadorEspera(this);
    animacaoEspera->setGeometry((larguraJanela - 220) / 2, 24, 220, 20);
    labelInfo = new QLabel(this);
    labelInfo->setObjectName(QStringLiteral("labelInfo"));
    labelInfo->setGeometry(8, 56, 261, 18);
    labelInfo->setAlignment(Qt::AlignCenter);
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry((larguraJanela - 84) / 2, 86, 84, 28);
    btnCancelar->setAutoDefault(false);
    btnCancelar->hide();
    connect(btnCancelar, &QPushButton::clicked, this, &TformAguarde::cancelarClick);
}

void TformAguarde::permitirCancelar(std::function<void()> cancelar) {
    cancelar_ = std::move(cancelar);
    const bool com = static_cast<bool>(cancelar_);
    btnCancelar->setEnabled(com);
    btnCancelar->setVisible(com);
    setFixedSize(larguraJanela, com ? alturaComCancelar : alturaJanela);
    centralizarNaTela(this, ativaAntes_);
    if (com) {
        // The keyboard reaches it: Esc cancels.
        activateWindow();
        btnCancelar->setFocus();
    }
}

void TformAguarde::cancelarClick() {
    if (!cancelar_)
        return;
    // Once: the command is ending its work.
    const std::function<void()> cancelar = std::exchange(cancelar_, {});
    btnCancelar->setEnabled(false);
    cancelar();
}

void TformAguarde::closeEvent(QCloseEvent* evento) {
    // Only fecharAguarde() ends the wait; the window manager's close request is refused.
    if (fechando_)
        evento->accept();
    else
        evento->ignore();
}

void TformAguarde::keyPressEvent(QKeyEvent* evento) {
    // Escape would hide a dialog: it cancels the work where the work may be cancelled, else nothing.
    if (evento->key() == Qt::Key_Escape) {
        cancelarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void mostrarAguarde(const Catalogo& idioma, const QString& mensagem, bool animacaoAssincrona) {
    TformAguarde* janela = atual();
    if (!janela) {
        janela = new TformAguarde;
        atual() = janela;
        janela->ativaAntes_ = QApplication::activeWindow();
        const auto janelas = QApplication::topLevelWidgets();
        for (QWidget* w : janelas) {
            if (w != janela && w->isWindow() && w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                janela->desabilitadas_.append(w);
            }
        }
        janela->setWindowTitle(idioma.texto(97));
        janela->btnCancelar->setText(idioma.texto(55));
        // Above the window that opened it, for the window system: a parent widget would pass on its
        // disabled state, so only the native window gets one.
        if (QWidget* dono = janela->ativaAntes_ ? janela->ativaAntes_->window() : nullptr) {
            janela->winId();
            if (dono->windowHandle())
                janela->windowHandle()->setTransientParent(dono->windowHandle());
            if (dono->windowFlags() & Qt::WindowStaysOnTopHint)
                janela->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
        centralizarNaTela(janela, janela->ativaAntes_);
        janela->show();
        // The frame is known only once the window is shown.
        centralizarNaTela(janela, janela->ativaAntes_);
        janela->raise();
    }
    janela->animacaoAssincrona = animacaoAssincrona;
    janela->labelInfo->setText(mensagem);
    // Paint it now: the work that follows may keep this thread busy for a while.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void mensagemAguarde(const QString& mensagem) {
    if (TformAguarde* janela = atual())
        janela->labelInfo->setText(mensagem);
}

void fecharAguarde() {
    TformAguarde* janela = atual();
    if (!janela)
        return;
    atual() = nullptr;
    // What Cancel would give up is over.
    janela->cancelar_ = {};
    for (const QPointer<QWidget>& w : std::as_const(janela->desabilitadas_))
        if (w)
            w->setEnabled(true);
    janela->fechando_ = true;
    janela->close();
    janela->deleteLater();
    // The window that was active before the wait gets the focus back.
    if (janela->ativaAntes_ && janela->ativaAntes_->isVisible())
        janela->ativaAntes_->activateWindow();
}

TformAguarde* formAguarde() {
    return atual();
}

void aguardarTrabalho(QThreadPool& pool, const std::function<void()>& trabalho) {
    const TformAguarde* janela = atual();
    const bool comLaco = janela && janela->animacaoAssincrona;
    // The exception travels back as a value: nothing may leave the worker thread on its own.
    std::exception_ptr falha;
    // The user's input waits: every other window is disabled and the wait window cannot be closed.
    Espera espera(QEventLoop::ExcludeUserInputEvents);
    QSemaphore pronto;
    // Given to the pool itself, never run on this thread instead (as a future's wait may do).
    pool.start([&] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
        if (comLaco)
            espera.terminar();
        pronto.release();
    });
    if (comLaco)
        espera.esperar();
    pronto.acquire();
    if (falha)
        std::rethrow_exception(falha);
}

void aguardarTrabalho(const std::function<void()>& trabalho) {
    const TformAguarde* janela = atual();
    if (!janela || !janela->animacaoAssincrona) {
        trabalho();
        return;
    }
    aguardarTrabalho(*QThreadPool::globalInstance(), trabalho);
}

} // namespace mirvane
