#include "frmMoverCategoria.h"

#include "imagens.h"
#include "nomesAcessiveis.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace mirvane {

TformMoverCategoria::TformMoverCategoria(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formMoverCategoria"));
    setFixedSize(370, 131);
    labelMover = new QLabel(QStringLiteral("Mover Para:"), this);
    labelMover->setObjectName(QStringLiteral("labelMover"));
    labelMover->setGeometry(16, 24, 337, 16);
    cmbListagemCategorias = new QComboBox(this);
    nomeAcessivel(cmbListagemCategorias, 58);
    labelMover->setBuddy(cmbListagemCategorias);
    cmbListagemCategorias->setObjectName(QStringLiteral("cmbListagemCategorias"));
    cmbListagemCategorias->setProperty("fundoClaro", true);
    cmbListagemCategorias->setGeometry(16, 43, 337, 24);
    cmbListagemCategorias->setIconSize(QSize(16, 16));
    btnOK = new QPushButton(icone16(8), QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(66, 81, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(icone16(9), QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(188, 81, 116, 33);
    btnCancelar->setCursor(Qt::PointingHandCursor);
    btnCancelar->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Text and code must be appended together: sorting, inserting or removing items in the combo box
// alone would make an index point at another category's code.
void TformMoverCategoria::adicionarDestino(const QString& texto, qint64 codigo) {
    cmbListagemCategorias->addItem(icone16(5), texto);
    codigosCategorias.append(codigo);
}

// An empty combo box has index -1, which gives 0. With codes 7 and 12 listed, index 1 gives 12.
qint64 TformMoverCategoria::codigoEscolhido() const {
    const int i = cmbListagemCategorias->currentIndex();
    return i >= 0 && i < codigosCategorias.size() ? codigosCategorias.at(i) : 0;
}

} // namespace mirvane
