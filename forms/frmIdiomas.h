#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirvane {

class Catalogo;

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

    QLabel* labelIdioma;
    QComboBox* cmbIdiomas;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    QStringList entradas_; // "name=file=count", in file order
};

} // namespace mirvane
