#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QImage;
class QLabel;
class QMovie;
class QToolButton;

namespace mirvane {

class ControlePlayer;
class Nucleo;
class PainelLed;
class TformPesquisa;
struct VideoPronto;

// Compact mode: a small window on top of the others with the thumbnail, a small animation and the
// title scrolling on an LED display, while the main window (principal) and the results window are
// hidden and the video plays on in the player that controle drives.
class TformSound : public QWidget {
    Q_OBJECT
public:
    TformSound(Nucleo& nucleo, ControlePlayer* controle, QWidget* principal, TformPesquisa* resultados);
    ~TformSound() override;

    // The results window was showing when compact mode began, and was hidden by it.
    bool formPesquisaAtivo = false;

    QLabel* animacaoGif;
    QMovie* filmeGif;
    QLabel* imagemVideo;
    QToolButton* botaoMaximizar;
    QToolButton* botaoAnterior;
    QToolButton* botaoTocar; // play or pause
    QToolButton* botaoProximo;
    PainelLed* ledTitulo;

    // The thumbnail, its proportions kept.
    void colocarMiniatura(const QImage& imagem);
    // Hides the main window (and the results window), takes the always-on-top state from the
    // program's other windows and shows this one, with the title scrolling.
    void entrar(const QString& titulo);
    // Leaves compact mode: everything comes back as it was, and this window goes.
    void botaoMaximizarClick();

signals:
    // Compact mode has ended; the window can be released.
    void encerrado();

private slots:
    // The buttons follow the player: what it can do, and whether it plays.
    void acompanharPlayer();
    // Another video plays (next, previous, the automatic next): its title and picture.
    void mostrarVideo(const mirvane::VideoPronto& pronto);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    Nucleo& nucleo_;
    ControlePlayer* controle_;
    QWidget* principal_;
    QPointer<TformPesquisa> resultados_;
    QRect geometriaPrincipal_;
    QList<QPointer<QWidget>> sobrepostas_; // windows whose always-on-top state this window took
    bool dentro_ = false;
    QString idMiniatura_; // the video whose picture is awaited
};

} // namespace mirvane
