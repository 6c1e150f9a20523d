#include "frmAddEditaBiblioteca.h"

#include "imagens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace mirvane {

namespace {
const QString marcaCanal = QStringLiteral("%nc%");
}

TformAddEditaBiblioteca::TformAddEditaBiblioteca(QWidget* pai, QString canal)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      canal_(std::move(canal)) {
    setObjectName(QStringLiteral("formAddEditaBiblioteca"));
    setFixedSize(403, 146);
    labelNomeBiblioteca = new QLabel(QStringLiteral("Nome da Biblioteca"), this);
    labelNomeBiblioteca->setObjectName(QStringLiteral("labelNomeBiblioteca"));
    labelNomeBiblioteca->setGeometry(24, 28, 353, 16);
    txtNomeBiblioteca = new QLineEdit(this);
    labelNomeBiblioteca->setBuddy(txtNomeBiblioteca);
    txtNomeBiblioteca->setObjectName(QStringLiteral("txtNomeBiblioteca"));
    txtNomeBiblioteca->setGeometry(24, 47, 353, 21);
    btnOK = new QPushButton(icone16(8), QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(87, 89, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    // Enter in the box confirms the name, as anyone typing a name expects.
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(icone16(9), QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(209, 89, 116, 33);
    btnCancelar->setCursor(Qt::PointingHandCursor);
    btnCancelar->setAutoDefault(false);
    setTabOrder(txtNomeBiblioteca, btnOK);
    setTabOrder(btnOK, btnCancelar);
    txtNomeBiblioteca->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtNomeBiblioteca, &QLineEdit::textChanged, this,
            &TformAddEditaBiblioteca::txtNomeBibliotecaChange);
}

void TformAddEditaBiblioteca::txtNomeBibliotecaChange(const QString& texto) {
    if (!texto.contains(marcaCanal))
        return;
    // The cursor stays after what was typed before it, the inserted name counted in.
    QString antes = texto.left(txtNomeBiblioteca->cursorPosition());
    antes.replace(marcaCanal, canal_);
    QString novo = texto;
    novo.replace(marcaCanal, canal_);
    // The name put in is not scanned again, even when it holds the marker itself.
    const QSignalBlocker bloqueio(txtNomeBiblioteca);
    txtNomeBiblioteca->setText(novo);
    txtNomeBiblioteca->setCursorPosition(static_cast<int>(qMin(antes.size(), novo.size())));
}

} // namespace mirvane
