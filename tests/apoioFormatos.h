#pragma once

// Shared by the tests of the import and export formats: the fixtures' folder, a result as comparable
// text, and zip archives built in memory with libzip.
#include "importacao.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <zip.h>

#include <utility>

namespace mirvane::apoio {

inline QString pastaFormatos() {
    return QStringLiteral(MIRVANE_FORMATOS_FONTE "/");
}

inline QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

// "|" and line breaks of the texts escaped, so that each entry stays on one line.
inline QString campo(QString s) {
    return s.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'|', QStringLiteral("\\|"))
        .replace(u'\n', QStringLiteral("\\n"));
}

// One line for the format, each list and each of its entries (id|title|channel|channel id|duration|
// date|resume), each channel, and the count of skipped rows.
inline QString resumir(const ResultadoImportacao& r) {
    QStringList linhas{QStringLiteral("format ") + nomeFormato(r.formato)};
    for (const ListaImportada& l : r.listas) {
        linhas.append(QStringLiteral("list ") + l.nome);
        for (const EntradaImportada& e : l.entradas)
            linhas.append(QStringLiteral("  ") + QStringList{e.id, campo(e.titulo), campo(e.canal), e.canalId,
                                                             QString::number(e.duracao), e.data,
                                                             QString::number(e.retomar)}
                                                     .join(u'|'));
    }
    for (const CanalImportado& c : r.canais)
        linhas.append(QStringLiteral("channel ") + c.id + u'|' + campo(c.nome) + u'|' + c.endereco);
    if (r.ignorados)
        linhas.append(QStringLiteral("skipped ") + QString::number(r.ignorados));
    return linhas.join(u'\n');
}

// A zip archive of these members (deflated), as bytes.
inline QByteArray montarZip(const QList<std::pair<QString, QByteArray>>& membros) {
    QTemporaryDir dir;
    const QByteArray caminho = dir.filePath(QStringLiteral("a.zip")).toLocal8Bit();
    int erro = 0;
    zip_t* z = zip_open(caminho.constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        qFatal("zip_open failed");
    for (const auto& [nome, bytes] : membros) {
        zip_source_t* fonte =
            zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!fonte || zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) < 0)
            qFatal("zip_file_add failed");
    }
    if (zip_close(z) != 0)
        qFatal("zip_close failed");
    return ler(QString::fromLocal8Bit(caminho));
}

} // namespace mirvane::apoio
