#include "barraTitulo.h"

#include "imagens.h"
#include "nomesAcessiveis.h"
#include "rotuloElidido.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace mirvane {

BarraTitulo::BarraTitulo(QWidget* janela, QMenu* menu) : QWidget(janela), janela_(janela) {
    setObjectName(QStringLiteral("sSkinTitulo"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(23);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(6, 0, 0, 0);
    linha->setSpacing(0);

    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("iconeTitulo"));
    icone->setPixmap(iconePrograma().pixmap(16, 16));
    linha->addWidget(icone);
    linha->addSpacing(6);

    titulo_ = new RotuloElidido(this);
    titulo_->setObjectName(QStringLiteral("tituloJanela"));
    linha->addWidget(titulo_, 1);

    indicador_ = new QLabel(this);
    indicador_->setObjectName(QStringLiteral("indicadorTitulo"));
    indicador_->setStyleSheet(QStringLiteral("#indicadorTitulo { color: #9ab; padding: 0 8px; }"));
    indicador_->hide();
    linha->addWidget(indicador_);

    botaoMenu_ = new QToolButton(this);
    nomeAcessivel(botaoMenu_, 661);
    botaoMenu_->setObjectName(QStringLiteral("botaoMenuTitulo"));
    botaoMenu_->setFixedSize(45, 23);
    botaoMenu_->setIcon(icone16(3));
    botaoMenu_->setMenu(menu);
    botaoMenu_->setPopupMode(QToolButton::InstantPopup);
    botaoMenu_->setCursor(Qt::PointingHandCursor);
    linha->addWidget(botaoMenu_);

    minimizar_ = new QToolButton(this);
    nomeAcessivel(minimizar_, 662);
    minimizar_->setObjectName(QStringLiteral("botaoMinimizar"));
    minimizar_->setFixedSize(30, 23);
    minimizar_->setText(QStringLiteral("\u2013"));
    connect(minimizar_, &QToolButton::clicked, janela_, &QWidget::showMinimized);
    linha->addWidget(minimizar_);

    maximizar_ = new QToolButton(this);
    nomeAcessivel(maximizar_, 624);
    maximizar_->setObjectName(QStringLiteral("botaoMaximizar"));
    maximizar_->setFixedSize(30, 23);
    connect(maximizar_, &QToolButton::clicked, this, &BarraTitulo::alternarMaximizada);
    linha->addWidget(maximizar_);

    fechar_ = new QToolButton(this);
    nomeAcessivel(fechar_, 663);
    fechar_->setObjectName(QStringLiteral("botaoFechar"));
    fechar_->setFixedSize(30, 23);
    fechar_->setText(QStringLiteral("\u2715"));
    connect(fechar_, &QToolButton::clicked, janela_, &QWidget::close);
    linha->addWidget(fechar_);

    janela_->installEventFilter(this);
    acompanharEstado();
    alinharTitulo();
}

void BarraTitulo::definirDicas(const QString& minimizar, const QString& maximizar, const QString& restaurar,
                               const QString& fechar) {
    minimizar_->setToolTip(minimizar);
    fechar_->setToolTip(fechar);
    dicaMaximizar_ = maximizar;
    dicaRestaurar_ = restaurar;
    acompanharEstado();
}

void BarraTitulo::alternarMaximizada() {
    janela_->isMaximized() ? janela_->showNormal() : janela_->showMaximized();
}

void BarraTitulo::acompanharEstado() {
    // One square for maximise, two for restore, as the desktops draw them.
    const bool maximizada = janela_->isMaximized();
    maximizar_->setText(maximizada ? QStringLiteral("\u2750") : QStringLiteral("\u25A1"));
    maximizar_->setToolTip(maximizada ? dicaRestaurar_ : dicaMaximizar_);
}

bool BarraTitulo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == janela_ && evento->type() == QEvent::WindowStateChange)
        acompanharEstado();
    return QWidget::eventFilter(objeto, evento);
}

void BarraTitulo::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::LayoutDirectionChange)
        alinharTitulo();
}

void BarraTitulo::alinharTitulo() {
    // The caption starts beside the icon, on the right in a window laid out from the right, whatever
    // script the title is written in (a label aligns by its text's own direction).
    const bool daDireita = layoutDirection() == Qt::RightToLeft;
    titulo_->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                          (daDireita ? Qt::AlignRight : Qt::AlignLeft));
    // The layout mirrors its items but not its margins: the icon's room goes to its side.
    layout()->setContentsMargins(daDireita ? 0 : 6, 0, daDireita ? 6 : 0, 0);
}

void BarraTitulo::definirTitulo(const QString& titulo) {
    titulo_->setText(titulo);
    // The real window title is set too, so that the taskbar and window switcher get the whole text
    // even when the bar shows it cut.
    janela_->setWindowTitle(titulo);
}

void BarraTitulo::definirIndicador(const QString& texto) {
    indicador_->setText(texto);
    indicador_->setVisible(!texto.isEmpty());
}

void BarraTitulo::mousePressEvent(QMouseEvent* evento) {
    // windowHandle() is null until the native window exists. Once the system move starts, the
    // window system follows the mouse, which is why the bar has no move handler.
    if (evento->button() == Qt::LeftButton && janela_->windowHandle())
        janela_->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(evento);
}

void BarraTitulo::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton)
        alternarMaximizada();
}

} // namespace mirvane
