#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirvane {

// Chooses the category a video moves to.
class TformMoverCategoria : public QDialog {
    Q_OBJECT
public:
    explicit TformMoverCategoria(QWidget* pai);

    // Adds one target: its "category -> library" text and its code.
    void adicionarDestino(const QString& texto, qint64 codigo);
    // The code of the chosen target; 0 when none is chosen.
    qint64 codigoEscolhido() const;

    QLabel* labelMover;
    QComboBox* cmbListagemCategorias;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
    // The codes of the listed categories, one per item, in the same order.
    QList<qint64> codigosCategorias;
};

} // namespace mirvane
