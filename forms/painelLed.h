#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QTimer;

namespace mirvane {

// A dot-matrix LED display: the text, drawn in lit dots over a grid of dark ones, scrolls from right
// to left one dot column every step (50 ms), entering again from the right once it has gone by.
class PainelLed : public QWidget {
    Q_OBJECT
public:
    explicit PainelLed(QWidget* pai);

    void definirTexto(const QString& texto);
    QString texto() const { return texto_; }
    // Steps taken since the text was set (tests watch it to see the text move).
    int passos() const { return passos_; }
    // Milliseconds between two steps.
    int intervalo() const;

    static constexpr int passoDoPonto = 2; // pixels from one dot to the next
    static constexpr int linhasDePontos = 9;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void avancar();

    QString texto_;
    QImage matriz_; // one pixel per dot of the whole text, lit where it is not transparent
    QTimer* relogio_;
    int deslocamento_ = 0; // dot columns the text has moved to the left of the right edge
    int passos_ = 0;
};

} // namespace mirvane
