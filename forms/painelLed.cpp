#include "painelLed.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace mirvane {

namespace {
const QColor apagado(52, 30, 8);
const QColor aceso(255, 176, 32);
const QColor fundoLed(14, 10, 6);
} // namespace

PainelLed::PainelLed(QWidget* pai) : QWidget(pai), relogio_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    relogio_->setInterval(50);
    relogio_->setTimerType(Qt::PreciseTimer);
    connect(relogio_, &QTimer::timeout, this, &PainelLed::avancar);
}

int PainelLed::intervalo() const {
    return relogio_->interval();
}

void PainelLed::definirTexto(const QString& texto) {
    texto_ = texto;
    // The text is drawn once, one pixel per dot, in a small font without smoothing: each of its
    // pixels becomes one dot of the display.
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(linhasDePontos);
    fonte.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferBitmap));
    fonte.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics medidas(fonte);
    const QString linha = QString(texto).replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    const int largura = qMax(1, medidas.horizontalAdvance(linha));
    matriz_ = QImage(largura, linhasDePontos, QImage::Format_ARGB32_Premultiplied);
    matriz_.fill(Qt::transparent);
    QPainter p(&matriz_);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, largura, linhasDePontos), Qt::AlignLeft | Qt::AlignVCenter, linha);
    p.end();
    deslocamento_ = 0;
    passos_ = 0;
    update();
}

void PainelLed::avancar() {
    const int colunasVisiveis = width() / passoDoPonto;
    // One lap: in from the right edge until the last column has left on the left.
    deslocamento_ = (deslocamento_ + 1) % (colunasVisiveis + matriz_.width() + 1);
    ++passos_;
    update();
}

void PainelLed::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    relogio_->start();
}

void PainelLed::hideEvent(QHideEvent* evento) {
    relogio_->stop();
    QWidget::hideEvent(evento);
}

void PainelLed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fundoLed);
    const int colunas = width() / passoDoPonto;
    const int linhas = qMin(linhasDePontos, height() / passoDoPonto);
    const int topo = (height() - linhas * passoDoPonto) / 2;
    const int esquerda = (width() - colunas * passoDoPonto) / 2;
    // Column c of the display shows column c - (colunas - deslocamento) of the text.
    const int inicioTexto = colunas - deslocamento_;
    for (int c = 0; c < colunas; ++c) {
        const int x = c - inicioTexto;
        for (int l = 0; l < linhas; ++l) {
            const bool ligado = x >= 0 && x < matriz_.width() && qAlpha(matriz_.pixel(x, l)) > 127;
            const QRect ponto(esquerda + c * passoDoPonto, topo + l * passoDoPonto, passoDoPonto,
                              passoDoPonto);
            if (ligado)
                p.fillRect(ponto, aceso);
            else
                p.fillRect(ponto.adjusted(0, 0, -1, -1), apagado);
        }
    }
}

} // namespace mirvane
