#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace mirvane {

class Nucleo;

// The saved start time of the current video in the library category being played.
class TformSalvarTempo : public QDialog {
    Q_OBJECT
public:
    explicit TformSalvarTempo(QWidget* pai);

    // Shows the slider position as a time text.
    void trackSegundosChange();

    // Asks over dono where the current video is to start when played again from the category it was
    // played from, and stores it; a video in no category of the library is told so (message 121).
    static void executar(Nucleo& nucleo, QWidget* dono);

    QLabel* labelDescricao;
    QSlider* trackSegundos;
    QLabel* labelTempoSalvo;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
};

} // namespace mirvane
