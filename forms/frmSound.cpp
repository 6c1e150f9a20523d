#include "frmSound.h"

#include "arrastoPeloFundo.h"
#include "controlePlayer.h"
#include "frmPesquisa.h"
#include "painelLed.h"
#include "tarefaMiniatura.h"
#include "nomesAcessiveis.h"

#include "nucleo/nucleo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace mirvane {

namespace {

const QString tituloPrograma = QStringLiteral("Mirvane 1.5");

// The restore button's picture: a window with an arrow pointing up out of it.
QIcon iconeRestaurar() {
    // 32 pixels at a ratio of 2 give a drawing area of 16 by 16 units, the icon size the button
    // asks for; the coordinates below stay inside it.
    QPixmap figura(32, 32);
    figura.setDevicePixelRatio(2);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 230), 1.4));
    p.drawRoundedRect(QRectF(2.5, 5.5, 11, 8.5), 1.2, 1.2);
    p.fillRect(QRectF(2.5, 5.5, 11, 2), QColor(27, 161, 226));
    p.setPen(QPen(QColor(76, 187, 23), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 12.5), QPointF(8, 1.8));
    p.drawPolyline(QPolygonF({QPointF(5.3, 4.3), QPointF(8, 1.6), QPointF(10.7, 4.3)}));
    return QIcon(figura);
}

} // namespace

TformSound::TformSound(Nucleo& nucleo, ControlePlayer* controle, QWidget* principal,
                       TformPesquisa* resultados)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      nucleo_(nucleo), controle_(controle), principal_(principal), resultados_(resultados) {
    setObjectName(QStringLiteral("formSound"));
    setWindowTitle(tituloPrograma);
    setFixedSize(217, 134);
    setAutoFillBackground(true);
    new ArrastoPeloFundo(this);

    animacaoGif = new QLabel(this);
    animacaoGif->setObjectName(QStringLiteral("animacaoGif"));
    animacaoGif->setGeometry(5, 32, 24, 16);
    filmeGif = new QMovie(QStringLiteral(":/imagens/som.gif"), QByteArray(), animacaoGif);
    filmeGif->setObjectName(QStringLiteral("filmeGif"));
    filmeGif->setCacheMode(QMovie::CacheAll);
    animacaoGif->setMovie(filmeGif);
    filmeGif->jumpToFrame(0);

    imagemVideo = new QLabel(this);
    imagemVideo->setObjectName(QStringLiteral("imagemVideo"));
    imagemVideo->setGeometry(34, 3, 178, 108);
    imagemVideo->setAlignment(Qt::AlignCenter);
    // The picture's place shows even while it is empty (a thumbnail that failed).
    imagemVideo->setStyleSheet(QStringLiteral("#imagemVideo { background-color: #1e1e1e; }"));

    botaoMaximizar = new QToolButton(this);
    nomeAcessivel(botaoMaximizar, 87);
    botaoMaximizar->setObjectName(QStringLiteral("botaoMaximizar"));
    botaoMaximizar->setGeometry(6, 67, 24, 24);
    botaoMaximizar->setIcon(iconeRestaurar());
    botaoMaximizar->setIconSize(QSize(16, 16));
    botaoMaximizar->setCursor(Qt::PointingHandCursor);
    botaoMaximizar->setAutoRaise(true);
    connect(botaoMaximizar, &QToolButton::clicked, this, &TformSound::botaoMaximizarClick);

    ledTitulo = new PainelLed(this);
    ledTitulo->setObjectName(QStringLiteral("ledTitulo"));
    ledTitulo->setGeometry(5, 114, 207, 18);

    // Previous, play/pause and next over the foot of the picture.
    const auto botao = [this](const char* nome, int x, QStyle::StandardPixmap figura) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(x, 86, 22, 22);
        b->setIcon(style()->standardIcon(figura));
        b->setIconSize(QSize(14, 14));
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoRaise(true);
        // Clearly there on the dark picture: a lighter disc with a rim, brighter under the pointer.
        b->setStyleSheet(QStringLiteral(
            "QToolButton { background-color: rgba(70, 70, 70, 220); border: 1px solid #9a9a9a;"
            " border-radius: 11px; }"
            "QToolButton:hover { background-color: rgba(61, 122, 184, 235); border-color: #d0d0d0; }"
            "QToolButton:disabled { background-color: rgba(40, 40, 40, 200); border-color: #555555; }"));
        return b;
    };
    botaoAnterior = botao("botaoAnterior", 86, QStyle::SP_MediaSkipBackward);
    nomeAcessivel(botaoAnterior, 398);
    botaoTocar = botao("botaoTocar", 112, QStyle::SP_MediaPlay);
    nomeAcessivel(botaoTocar, 397);
    botaoProximo = botao("botaoProximo", 138, QStyle::SP_MediaSkipForward);
    nomeAcessivel(botaoProximo, 399);
    connect(botaoAnterior, &QToolButton::clicked, &nucleo_, &Nucleo::anterior);
    connect(botaoProximo, &QToolButton::clicked, &nucleo_, &Nucleo::proximo);
    connect(botaoTocar, &QToolButton::clicked, controle_, &ControlePlayer::alternar);
    connect(&nucleo_, &Nucleo::listaMudou, this, &TformSound::acompanharPlayer);
    connect(controle_, &ControlePlayer::estadoMudou, this, &TformSound::acompanharPlayer);
    // Next, previous and the automatic next: the window shows the video that plays now.
    connect(&nucleo_, &Nucleo::videoPronto, this, &TformSound::mostrarVideo);
    acompanharPlayer();
}

void TformSound::mostrarVideo(const VideoPronto& pronto) {
    ledTitulo->definirTexto(pronto.video.titulo);
    const QString id = pronto.video.id;
    idMiniatura_ = id;
    // A picture that does not come leaves the frame empty rather than showing the video before.
    imagemVideo->clear();
    baixarMiniaturaPara(this, id, [this, id](const ResultadoMiniatura& r) {
        if (id == idMiniatura_ && !r.imagem.isNull())
            colocarMiniatura(r.imagem);
    });
}

void TformSound::acompanharPlayer() {
    botaoAnterior->setEnabled(nucleo_.podeAnterior());
    botaoProximo->setEnabled(nucleo_.podeProximo());
    botaoTocar->setEnabled(controle_->temVideo());
    botaoTocar->setIcon(style()->standardIcon(controle_->estado() == ControlePlayer::Estado::tocando
                                                  ? QStyle::SP_MediaPause
                                                  : QStyle::SP_MediaPlay));
}

TformSound::~TformSound() = default;

// Fits the image into 178 by 108: one of 480 by 360 becomes 144 by 108 and is centred with 17 free
// on either side.
void TformSound::colocarMiniatura(const QImage& imagem) {
    imagemVideo->setPixmap(QPixmap::fromImage(imagem).scaled(imagemVideo->size(), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
}

void TformSound::entrar(const QString& titulo) {
    setWindowTitle(tituloPrograma);
    const Catalogo& t = nucleo_.catalogo();
    botaoMaximizar->setToolTip(t.texto(87));
    botaoTocar->setToolTip(t.texto(397));
    botaoAnterior->setToolTip(t.texto(398));
    botaoProximo->setToolTip(t.texto(399));
    ledTitulo->definirTexto(titulo);

    // The main window goes out of sight; its player is left alone and plays on.
    geometriaPrincipal_ = principal_->geometry();
    principal_->hide();
    if (resultados_ && resultados_->isVisible()) {
        resultados_->hide();
        formPesquisaAtivo = true;
    }
    filmeGif->start();

    // Only this window stays above the others while compact mode lasts.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w == principal_ || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
            w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        const bool visivel = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (visivel)
            w->show();
        sobrepostas_.append(w);
    }

    const QScreen* tela = principal_->screen() ? principal_->screen() : QGuiApplication::primaryScreen();
    const auto centrar = [this, tela] {
        if (!tela)
            return;
        const QRect area = tela->availableGeometry();
        const QSize quadro = frameGeometry().size();
        move(area.left() + (area.width() - quadro.width()) / 2,
             area.top() + (area.height() - quadro.height()) / 2);
    };
    dentro_ = true;
    centrar();
    show();
    centrar(); // the frame is known only once the window is shown
    raise();
    activateWindow();
}

void TformSound::botaoMaximizarClick() {
    if (!dentro_)
        return;
    dentro_ = false;
    const bool mostrarPesquisa = formPesquisaAtivo;
    hide();
    filmeGif->stop();
    for (const QPointer<QWidget>& w : std::as_const(sobrepostas_)) {
        if (!w)
            continue;
        const bool visivel = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visivel)
            w->show();
    }
    sobrepostas_.clear();

    principal_->show();
    if (principal_->geometry() != geometriaPrincipal_)
        principal_->setGeometry(geometriaPrincipal_);
    principal_->raise();
    principal_->activateWindow();
    // Docked again where the main window now stands.
    if (mostrarPesquisa && resultados_)
        resultados_->AparecerFormulario();
    // Released once the click has been handled.
    emit encerrado();
}

void TformSound::closeEvent(QCloseEvent* evento) {
    // Closed by the window system (the window has no close box): the way back is the same.
    botaoMaximizarClick();
    // Accepted also when compact mode is not on, where the call above does nothing.
    evento->accept();
}

} // namespace mirvane
