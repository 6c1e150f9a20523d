#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvane {

// One search template of templates_search/: the name shown in the options and its file name.
struct ItemTemplate {
    QString titulo;  // [setup] title in the language, empty when the file has none
    QString arquivo; // name and extension, no folder
};

// Every "*.html" of the folder in file-listing order, each with its [setup] title in the language whose
// catalogue id is idioma (title_en, title_pt...), else its plain title.
QList<ItemTemplate> listarTemplates(const QString& pasta, const QString& idioma);

// The file of the first template, in list order, whose title equals titulo exactly; empty when none
// does. Titles are compared whole, so a title holding "@" finds its own file.
QString arquivoTemplate(const QString& titulo, const QList<ItemTemplate>& listaTemplate);

// The title the options show as chosen for the stored file name (compared exactly, case included):
// the title of the first template with that file; nothing when no template has it.
std::optional<QString> tituloTemplateAtual(const QString& arquivoGuardado,
                                           const QList<ItemTemplate>& listaTemplate);

// The titles as the options list them: alphabetical for the user's language, letter case ignored,
// equal titles in list order.
QStringList titulosEmOrdem(const QList<ItemTemplate>& listaTemplate);

} // namespace mirvane
