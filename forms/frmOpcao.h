#pragma once

#include "programa/opcoes.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mirvane {

class Catalogo;
class Nucleo;

// The options: the search template, clearing the address box on click, and the upkeep of the library
// file. The settings are the caller's to store on OK; compact and repair act at once.
class TformOpcao : public QDialog {
    Q_OBJECT
public:
    TformOpcao(Nucleo& nucleo, QWidget* pai);

    // The options over dono, with the YouTube service's block: what OK confirms goes to the settings,
    // and a write that fails says so (message 190).
    static void executar(Nucleo& nucleo, QWidget* dono);

    // Texts, the check box, and the templates of templates_search/ with the one whose file is
    // templateGuardado (compared exactly) selected; nothing is selected when no file has that name.
    void preparar(const Catalogo& catalogo, bool limpaCampo, const QString& templateGuardado);

    // The file name to store for the selected title (the first template of that title in file order);
    // nothing when no item is selected.
    std::optional<QString> templateEscolhido() const;

    // Adds a block of settings under the library box; the window grows to hold it.
    void adicionarSecao(QWidget* secao);

    // The upkeep of the library file: at once, with the file closed meanwhile and opened again
    // whatever happened.
    void btnCompatarClick();
    void btnRepararClick();

    // The templates in file-listing order while the dialog is open.
    QList<ItemTemplate> listaTemplate;

    QLabel* labelTemplate;
    QComboBox* cmbTemplate;
    QCheckBox* ckbLimpar;
    QGroupBox* groupBD;
    QPushButton* btnCompatar;
    QLabel* labelCompactar;
    QPushButton* btnReparar;
    QLabel* labelReparo;
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    // True when the operation ended without an error (the error is shown).
    bool executarManutencao(const QString& comando, int mensagem,
                            const std::function<void(const QString&)>& operacao);

    Nucleo& nucleo_;
    QVBoxLayout* coluna_;
    int posicaoSecoes_ = 0; // where the next added block goes in coluna_
};

} // namespace mirvane
