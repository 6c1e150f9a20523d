#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace mirvane {

// The saved start time of the current video in the library category being played.
class TformSalvarTempo : public QDialog {
    Q_OBJECT
public:
    explicit TformSalvarTempo(QWidget* pai);

    // Shows the slider position as a time text.
    void trackSegundosChange();

    QLabel* labelDescricao;
    QSlider* trackSegundos;
    QLabel* labelTempoSalvo;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
};

} // namespace mirvane
