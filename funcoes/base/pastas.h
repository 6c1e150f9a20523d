#pragma once

#include <QString>
#include <QStringList>

namespace mirvane {

// Every folder text ends with the platform separator.

// Folder of the program (language files, search templates). Tests may point it elsewhere.
QString pastaAplicativo();
void definirPastaAplicativo(const QString& pasta);

// The program's own data: config.ini and bd/bd_library.abs.
QString pastaDados();

// The user's documents folder; throws Erro "Could not find MyDocuments folder location." when there is none.
QString pastaDocumentos();

// Default folder of exchange files: documents, then Mirvane, created when missing; the home folder
// when it cannot be made.
QString pastaExportacao();

// The system temporary folder.
QString pastaTemporaria();

// Appends to lista the full path of every file in pasta matching mascara; with recursivo, then
// descends into every sub-folder whose name does not begin with ".".
void listarArquivos(const QString& pasta, const QString& mascara, bool recursivo, QStringList& lista);

// Appends the separator when the text does not end with one.
QString comSeparador(const QString& pasta);

} // namespace mirvane
