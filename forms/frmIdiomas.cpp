#include "frmIdiomas.h"

#include "dialogos.h"
#include "imagens.h"
#include "janelaModal.h"

#include "nucleo/nucleo.h"
#include "unitFuncoes.h"
#include "nomesAcessiveis.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace mirvane {

TformIdiomas::TformIdiomas(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formIdiomas"));
    setFixedSize(356, 136);
    labelIdioma = new QLabel(this);
    labelIdioma->setObjectName(QStringLiteral("labelIdioma"));
    labelIdioma->setGeometry(24, 21, 305, 16);
    cmbIdiomas = new QComboBox(this);
    labelIdioma->setBuddy(cmbIdiomas);
    nomeAcessivel(cmbIdiomas, 142);
    cmbIdiomas->setObjectName(QStringLiteral("cmbIdiomas"));
    cmbIdiomas->setProperty("fundoClaro", true);
    cmbIdiomas->setGeometry(24, 40, 305, 22);
    btnOK = new QPushButton(icone16(8), QString(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(58, 81, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    btnCancelar = new QPushButton(icone16(9), QString(), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(180, 81, 116, 33);
    btnCancelar->setCursor(Qt::PointingHandCursor);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TformIdiomas::preparar(const Catalogo& catalogo, const QString& arquivoAtual) {
    setWindowTitle(catalogo.texto(11));
    labelIdioma->setText(catalogo.texto(142));
    btnOK->setText(catalogo.texto(54));
    btnCancelar->setText(catalogo.texto(55));

    QStringList arquivos;
    listarArquivos(pastaAplicativo() + QStringLiteral("lang/"), QStringLiteral("*.ini"), false, arquivos);
    cmbIdiomas->clear();
    entradas_.clear();
    QString atual = arquivoAtual;
    QStringList nomes;
    for (const QString& caminho : std::as_const(arquivos)) {
        const ArquivoIni ini(caminho);
        const QString nome = ini.lerTexto(QStringLiteral("config"), QStringLiteral("language"));
        const QString arquivo = QFileInfo(caminho).fileName();
        nomes.append(nome);
        entradas_.append(nome + u'=' + arquivo + u'=' +
                         ini.lerTexto(QStringLiteral("config"), QStringLiteral("msg_count")));
        if (arquivo == arquivoAtual)
            atual = nome;
    }
    nomes.sort();
    cmbIdiomas->addItems(nomes);
    const int ultimo = static_cast<int>(nomes.lastIndexOf(atual));
    cmbIdiomas->setCurrentIndex(ultimo >= 0 ? ultimo : (nomes.isEmpty() ? -1 : 0));
}

std::optional<TformIdiomas::Escolha> TformIdiomas::escolha() const {
    if (cmbIdiomas->currentIndex() < 0)
        return std::nullopt;
    const QString nome = cmbIdiomas->currentText();
    for (const QString& entrada : entradas_)
        if (parteTexto(entrada, u'=', 0) == nome)
            return Escolha{parteTexto(entrada, u'=', 1), parteTexto(entrada, u'=', 2)};
    return std::nullopt;
}

void TformIdiomas::executar(Nucleo& nucleo, QWidget* dono) {
    Configuracao& config = nucleo.configuracao();
    TformIdiomas chooser(dono);
    chooser.preparar(nucleo.catalogo(), config.texto(Configuracao::Chave::idioma));
    if (executarModal(dono, chooser) != QDialog::Accepted)
        return;
    if (const auto escolha = chooser.escolha()) {
        if (!nucleo.escolherIdioma(escolha->arquivo, escolha->quantidade))
            dialogos::erro(dono, nucleo.textoConfiguracaoNaoGravada());
        return;
    }
    // Confirmed with nothing chosen: the language of the settings, read again.
    nucleo.carregarIdioma(config.texto(Configuracao::Chave::idioma));
}

} // namespace mirvane
