#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace mirvane::dialogos {

enum class Icone { aviso, erro, pergunta, informacao };

// What a message box or file dialog would show; tests record it and answer in its place.
struct Pedido {
    enum class Tipo { mensagem, pergunta, abrirArquivo, salvarArquivo, abrirPasta } tipo = Tipo::mensagem;
    QString titulo;
    QString texto; // message text, the file filter of the file dialogs, the caption of the folder one
    Icone icone = Icone::aviso;
    QString pasta;          // initial folder of file dialogs
    QWidget* pai = nullptr; // the window a message box would belong to (and be placed over)
};

// The answer of a pergunta is "yes" or "no"; of a file or folder dialog the chosen path, empty when
// cancelled.
using Respondedor = std::function<QString(const Pedido&)>;

// While set, nothing is shown: every box and dialog goes to the responder.
void definirRespondedor(Respondedor respondedor);

// Caption of every message box.
QString tituloAplicacao();

// Notice or refusal: exclamation icon, OK.
void aviso(QWidget* pai, const QString& texto);
// What a command did, when it succeeded (added, exported, compacted): information icon, OK.
void informacao(QWidget* pai, const QString& texto);
// Failed command: error icon, OK.
void erro(QWidget* pai, const QString& texto);
// An error that reached the top, in a box that belongs to sobre when given (else to the active window).
void erroGeral(const QString& texto, QWidget* sobre = nullptr);
// Question with Yes and No; true on Yes. The icon is the question mark unless told otherwise.
bool pergunta(QWidget* pai, const QString& texto, Icone icone = Icone::pergunta);

// File dialogs for exchange files: the chosen path, empty when cancelled.
QString arquivoAbrir(QWidget* pai, const QString& filtro, const QString& pasta);
QString arquivoSalvar(QWidget* pai, const QString& filtro, const QString& pasta, const QString& extensao);
// Folder dialog (an existing folder, folders only shown) captioned with legenda: the chosen folder,
// empty when cancelled.
QString pastaAbrir(QWidget* pai, const QString& legenda, const QString& pasta);

} // namespace mirvane::dialogos
