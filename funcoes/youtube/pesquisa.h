#pragma once

#include "youtube/registros.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace mirvane {

class Catalogo;

// Results one search shows: one page of the service.
inline constexpr int maximoResultadosPesquisa = 50;

// The texts of the results page from the catalogue.
TextosPesquisa textosPesquisa(const Catalogo& catalogo);
// A grouped view count in the words of textos.
QString textoVisualizacoes(const QString& contagem, const TextosPesquisa& textos);

// Address of the search feed (first page, at most 50 results, pretty-printed JSON). The words come
// already folded to ASCII; posicaoData 0..3 is none/today/this_week/this_month, posicaoOrdem 0..3 is
// published/viewCount/relevance/rating (the positions of the two filter lists of the results window).
QString montarUrlPesquisa(int inicio, const QString& palavras, int posicaoData, int posicaoOrdem);

// A search template split at its entry block.
struct ModeloPesquisa {
    QStringList cabeca; // lines before the line with <thumbnails_source>
    QString entrada;    // lines between the two marker lines, each followed by a line break
    QStringList cauda;  // lines after the line with </thumbnails_source>
    int largura = 230;  // [setup] width_form: width of the results window
    QString titulo;     // [setup] title: the template's name in the options
};

// Puts the texts into the template's head and tail (%ytbnoresults%), HTML-escaped.
void aplicarTextosModelo(ModeloPesquisa& modelo, const TextosPesquisa& textos);

// Reads a template file (UTF-8 or UTF-16 by BOM, else UTF-8 when valid, else Windows-1252).
// processarEventos, when given, runs before each template line is scanned. Throws Erro when the
// file cannot be read (a path that names a folder included).
ModeloPesquisa lerModeloPesquisa(const QString& arquivo, const std::function<void()>& processarEventos = {});
// The same from the bytes of a template.
ModeloPesquisa analisarModeloPesquisa(const QByteArray& conteudo,
                                      const std::function<void()>& processarEventos = {});

// One result through the entry template: every placeholder in one pass, values HTML-escaped.
QString renderizarEntradaPesquisa(const QString& modeloEntrada, const EntradaPesquisa& entrada);

// The whole page from results already read: head, entries in order, tail, each followed by CR LF.
// maisResultados, when not empty, is the text of a link to the next page (enderecoMaisResultados) after
// the entries; novas, when above 0, is the entry before which the anchor "mirvaneNovas" marks where the
// page just added begins.
QString montarPaginaEntradas(const ModeloPesquisa& modelo, const QList<EntradaPesquisa>& entradas,
                             const QString& maisResultados = {}, qsizetype novas = 0);
// The address of the link to the next page of results; it never leaves the results window.
QString enderecoMaisResultados();

// Renders one feed entry (its trimmed lines, from the "id" line on) through the entry template.
// No lines give an empty text. Throws Erro when a value line lies beyond the entry or cannot be
// read, or when a duration or a count is not a number.
QString montarEntradaPesquisa(const QString& modeloEntrada, const QStringList& linhasEntrada);
// The values of that entry, read as montarEntradaPesquisa reads them (it throws alike).
EntradaPesquisa lerEntradaPesquisa(const QStringList& linhasEntrada);

// The whole page from the search feed body: head lines, the rendered entries in feed order (the first
// maximoResultadosPesquisa), tail lines, each followed by CR LF. processarEventos, when given, runs once per
// entry; entradas, when given, gets the values of the entries rendered, in their order. Throws Erro as
// montarEntradaPesquisa does.
QString montarPaginaPesquisa(const ModeloPesquisa& modelo, const QString& corpoFeed,
                             const std::function<void()>& processarEventos = {},
                             QList<EntradaPesquisa>* entradas = nullptr);

// Folder of this user's own inside the temporary folder, holding the search page; created owner-only
// when missing. Throws Erro when it cannot be made or is not a private folder of this user
// (a symbolic link, another owner, rights for group or others).
QString pastaPaginaPesquisa();

// Writes the page as "search.html" (UTF-8 with BOM, CR LF) into pastaPaginaPesquisa(), replacing
// the previous one atomically; returns its full path. Throws Erro.
QString gravarPaginaPesquisa(const QString& pagina);

} // namespace mirvane
