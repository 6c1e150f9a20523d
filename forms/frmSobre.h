#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace mirvane {

class Catalogo;

// The about window: logo, name, version and date, and the maker's site.
class TformSobre : public QDialog {
    Q_OBJECT
public:
    explicit TformSobre(QWidget* pai);

    // versao is [version] version of the settings, shown as it stands (empty leaves its place empty).
    void preparar(const Catalogo& catalogo, const QString& versao);

    QLabel* sImage1;
    QLabel* InfoSobre;
    QLabel* webLink2;
    QPushButton* btnOK;
};

// The product name, an empty line, then the version and the release date each after its bold label.
QString montarTextoSobre(const Catalogo& catalogo, const QString& versao);

// The product logo at the size of the about window's picture (100 by 41).
QPixmap logotipoPrograma(qreal escala = 1.0);

} // namespace mirvane
