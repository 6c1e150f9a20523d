#pragma once

#include "controlePlayer.h"

#include <QObject>

class QLabel;
class QTimer;

namespace mirvane {

class Mpris;
class Navegador;
class Nucleo;
struct VideoPronto;

// Playback of today's player in the main window: where each video resumes, the notice of a resumed
// play, the next video at the end of one, and the desktop's controls.
class SessaoPlayer : public QObject {
    Q_OBJECT
public:
    // The resume notice takes the place of faixa (the information strip) while it shows.
    SessaoPlayer(Nucleo& nucleo, QLabel* faixa, QWidget* janela);
    ~SessaoPlayer() override;

    ControlePlayer* controle() const { return controle_; }
    // The desktop's media controls; nullptr when the build has none.
    Mpris* mpris() const { return mpris_; }

    // Shows the video in navegador through our player page, from where decidirInicio says.
    void tocar(Navegador* navegador, const VideoPronto& pronto);
    // A play through another player (the 2015 one): nothing of it is known.
    void desligar();
    // Keeps where the playing video is (the window closes).
    void guardar();

    // The notice over the information strip after a resumed start.
    QLabel* avisoRetomada() const { return aviso_; }
    // Where the next play of the video would start from what was kept (-1 when nothing is).
    qint64 retomadaGuardada(const QString& idVideo) const;

private:
    // salto: after a jump (decidirRetomadaAposSalto).
    void gravarPosicao(bool salto = false);
    void mostrarAviso(qint64 inicio);
    void acompanharEstado(ControlePlayer::Estado estado);

    Nucleo& nucleo_;
    QLabel* faixa_;
    ControlePlayer* controle_;
    QTimer* relogio_;
    QTimer* fimAviso_;
    QLabel* aviso_;
    Mpris* mpris_ = nullptr;
    qint64 ultimoGravado_ = -2;
};

} // namespace mirvane
