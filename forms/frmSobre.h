#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace mirvane {

class Catalogo;
class Nucleo;

// The about window: logo, name, version and date, and the maker's site.
class TformSobre : public QDialog {
    Q_OBJECT
public:
    explicit TformSobre(QWidget* pai);

    // versao is [version] version of the settings, shown as it stands (empty leaves its place empty).
    void preparar(const Catalogo& catalogo, const QString& versao);

    // The about window over dono, for the version of the settings.
    static void executar(const Nucleo& nucleo, QWidget* dono);

    QLabel* sImage1;
    QLabel* InfoSobre;
    QLabel* webLink2;
    QPushButton* btnOK;
};

// The product name, an empty line, then the version and the release date each after its bold label.
QString montarTextoSobre(const Catalogo& catalogo, const QString& versao);

// The product logo at the size of the about window's picture (100 by 41).
QPixmap logotipoPrograma(qreal escala = 1.0);

// The help page of the product's site, in the language in use, in the system's browser.
void abrirAjuda(const Nucleo& nucleo);

// Asks the maker's site whether a newer build than the settings' one is out, without waiting: the
// answer comes in a box over dono (and the product page opens when the user wants the new one), under
// the busy state and the hourglass until then.
void verificarAtualizacoes(Nucleo& nucleo, QWidget* dono);

} // namespace mirvane
