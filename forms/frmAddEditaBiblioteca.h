#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mirvane {

// Asks for one name: of a library or a category, or the words of a title search.
class TformAddEditaBiblioteca : public QDialog {
    Q_OBJECT
public:
    // canal: the channel name of the video playing, which "%nc%" stands for.
    TformAddEditaBiblioteca(QWidget* pai, QString canal);

    // Every "%nc%" typed becomes the channel name of the current video.
    void txtNomeBibliotecaChange(const QString& texto);

    QLabel* labelNomeBiblioteca;
    QLineEdit* txtNomeBiblioteca;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    QString canal_;
};

} // namespace mirvane
