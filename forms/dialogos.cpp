#include "dialogos.h"

#include <QFileDialog>
#include <QApplication>
#include <QMessageBox>

namespace mirvane::dialogos {

namespace {

// Empty until definirRespondedor is called; setting an empty function brings the real dialogs
// back.
Respondedor& respondedor() {
    static Respondedor r;
    return r;
}

QMessageBox::Icon iconeQt(Icone i) {
    switch (i) {
    case Icone::erro:
        return QMessageBox::Critical;
    case Icone::pergunta:
        return QMessageBox::Question;
    case Icone::informacao:
        return QMessageBox::Information;
    case Icone::aviso:
        break;
    }
    return QMessageBox::Warning;
}

void mensagem(QWidget* pai, const QString& texto, Icone icone) {
    if (respondedor()) {
        // The reply is dropped, as a message has a single way out.
        respondedor()(Pedido{Pedido::Tipo::mensagem, tituloAplicacao(), texto, icone, {}, pai});
        return;
    }
    QMessageBox caixa(iconeQt(icone), tituloAplicacao(), texto, QMessageBox::Ok, pai);
    caixa.exec();
}

} // namespace

void definirRespondedor(Respondedor r) {
    respondedor() = std::move(r);
}

QString tituloAplicacao() {
    return QStringLiteral("Mirvane 1.5");
}

void aviso(QWidget* pai, const QString& texto) {
    mensagem(pai, texto, Icone::aviso);
}

void informacao(QWidget* pai, const QString& texto) {
    mensagem(pai, texto, Icone::informacao);
}

void erro(QWidget* pai, const QString& texto) {
    mensagem(pai, texto, Icone::erro);
}

void erroGeral(const QString& texto, QWidget* sobre) {
    erro(sobre ? sobre : QApplication::activeWindow(), texto);
}

bool pergunta(QWidget* pai, const QString& texto, Icone icone) {
    // Just the exact text "yes" counts as agreement; another answer, an empty one included, means
    // no.
    if (respondedor())
        return respondedor()(Pedido{Pedido::Tipo::pergunta, tituloAplicacao(), texto, icone, {}, pai}) ==
               QLatin1String("yes");
    QMessageBox caixa(iconeQt(icone), tituloAplicacao(), texto, QMessageBox::Yes | QMessageBox::No, pai);
    return caixa.exec() == QMessageBox::Yes;
}

QString arquivoAbrir(QWidget* pai, const QString& filtro, const QString& pasta) {
    // The filter travels in texto and the parent stays null; the icon has no meaning here and only
    // fills its place.
    if (respondedor())
        return respondedor()(
            Pedido{Pedido::Tipo::abrirArquivo, tituloAplicacao(), filtro, Icone::aviso, pasta});
    QFileDialog dialogo(pai, QString(), pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("mrv"));
    // constFirst() needs a list with something in it, so an accepted dialog without a file is
    // treated like a cancelled one.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString arquivoSalvar(QWidget* pai, const QString& filtro, const QString& pasta, const QString& extensao) {
    // extensao is not part of the request: the responder's path is returned as it stands, with no
    // suffix added.
    if (respondedor())
        return respondedor()(
            Pedido{Pedido::Tipo::salvarArquivo, tituloAplicacao(), filtro, Icone::aviso, pasta});
    QFileDialog dialogo(pai, QString(), pasta, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without an extension: "lista" with extensao "mrv" comes back as
    // "lista.mrv".
    dialogo.setDefaultSuffix(extensao);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString pastaAbrir(QWidget* pai, const QString& legenda, const QString& pasta) {
    if (respondedor())
        return respondedor()(
            Pedido{Pedido::Tipo::abrirPasta, tituloAplicacao(), legenda, Icone::aviso, pasta});
    QFileDialog dialogo(pai, legenda, pasta);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace mirvane::dialogos
