#include "base/pastas.h"

#include "base/erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace mirvane {

namespace {
QString& pastaAplicativoDefinida() {
    static QString p;
    return p;
}
} // namespace

QString comSeparador(const QString& pasta) {
    if (pasta.endsWith(u'/'))
        return pasta;
    return pasta + u'/';
}

QString pastaAplicativo() {
    if (!pastaAplicativoDefinida().isEmpty())
        return pastaAplicativoDefinida();
    return comSeparador(QCoreApplication::applicationDirPath());
}

void definirPastaAplicativo(const QString& pasta) {
    pastaAplicativoDefinida() = pasta.isEmpty() ? QString() : comSeparador(pasta);
}

QString pastaDados() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::rootPath();
    return comSeparador(base) + QStringLiteral("Holvantek/Mirvane/");
}

QString pastaDocumentos() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        throw Erro(QStringLiteral("Could not find MyDocuments folder location."));
    return comSeparador(docs);
}

QString pastaExportacao() {
    // Made on first use, so that the file dialogs open in it; where it cannot be made (no documents
    // folder, no permission), they open in the home folder instead of wherever the program started.
    try {
        const QString pasta = pastaDocumentos() + QStringLiteral("Mirvane/");
        if (QDir().mkpath(pasta))
            return pasta;
    } catch (const Erro&) {
    }
    return comSeparador(QDir::homePath());
}

QString pastaTemporaria() {
    return comSeparador(QDir::tempPath());
}

void listarArquivos(const QString& pasta, const QString& mascara, bool recursivo, QStringList& lista) {
    const QString base = comSeparador(pasta);
    QDir dir(base);
    const auto arquivos = dir.entryList({mascara}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const auto& a : arquivos)
        lista.append(base + a);
    if (!recursivo)
        return;
    const auto subpastas = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const auto& s : subpastas)
        if (!s.startsWith(u'.'))
            listarArquivos(base + s, mascara, true, lista);
}

} // namespace mirvane
