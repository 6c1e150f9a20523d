#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirvane {

class Catalogo;
class Nucleo;

// The language chooser.
class TformIdiomas : public QDialog {
    Q_OBJECT
public:
    explicit TformIdiomas(QWidget* pai);

    // Lists lang/*.ini and preselects the language whose file is arquivoAtual.
    void preparar(const Catalogo& catalogo, const QString& arquivoAtual);

    struct Escolha {
        QString arquivo;
        QString quantidade; // msg_count as the file writes it
    };
    // The entry of the selected display name (the first of that name in file order), if any.
    std::optional<Escolha> escolha() const;

    // The chooser over dono: the language chosen is written to the settings and loaded (a write that
    // fails says so, message 190).
    static void executar(Nucleo& nucleo, QWidget* dono);

    QLabel* labelIdioma;
    QComboBox* cmbIdiomas;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    QStringList entradas_; // "name=file=count", in file order
};

} // namespace mirvane
