#include "programa/opcoes.h"

#include "base/arquivoIni.h"
#include "base/pastas.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace mirvane {

QList<ItemTemplate> listarTemplates(const QString& pasta, const QString& idioma) {
    QStringList arquivos;
    listarArquivos(pasta, QStringLiteral("*.html"), false, arquivos);
    QList<ItemTemplate> lista;
    lista.reserve(arquivos.size());
    for (const QString& caminho : std::as_const(arquivos)) {
        const ArquivoIni ini(caminho);
        QString titulo = idioma.isEmpty() ? QString()
                                          : ini.lerTexto(QStringLiteral("setup"),
                                                         QStringLiteral("title_") + idioma.toLower());
        if (titulo.isEmpty())
            titulo = ini.lerTexto(QStringLiteral("setup"), QStringLiteral("title"));
        lista.append({titulo, QFileInfo(caminho).fileName()});
    }
    return lista;
}

QString arquivoTemplate(const QString& titulo, const QList<ItemTemplate>& listaTemplate) {
    for (const ItemTemplate& item : listaTemplate)
        if (item.titulo == titulo)
            return item.arquivo;
    return {};
}

std::optional<QString> tituloTemplateAtual(const QString& arquivoGuardado,
                                           const QList<ItemTemplate>& listaTemplate) {
    for (const ItemTemplate& item : listaTemplate)
        if (item.arquivo == arquivoGuardado)
            return item.titulo;
    return std::nullopt;
}

QStringList titulosEmOrdem(const QList<ItemTemplate>& listaTemplate) {
    QStringList titulos;
    titulos.reserve(listaTemplate.size());
    for (const ItemTemplate& item : listaTemplate)
        titulos.append(item.titulo);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(titulos.begin(), titulos.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return titulos;
}

} // namespace mirvane
