#pragma once

// Shared by the tests of the import and export formats: the fixtures' folder, a result as comparable
// text, zip archives built in memory with libzip, and a NewPipe database.
#include "formatos/importacao.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

// NewPipe's newpipe.db in Room's layout as NewPipe 0.2x writes it, left in WAL mode as the app leaves it:
// playlists Alpha (a video and a SoundCloud track), Zeta (two videos) and Empty; where two videos were
// left (stream_state); and, comHistorico, the watch history of four streams (one on SoundCloud, one
// seen twice) and three subscriptions (one on SoundCloud, one by its handle), which older layouts lack.
inline QByteArray bancoNewPipe(bool comHistorico = true) {
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("newpipe.db"));
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newpipe"));
        bd.setDatabaseName(banco);
        if (!bd.open())
            qFatal("cannot make newpipe.db");
        QSqlQuery q(bd);
        QList<const char*> comandos = {
            "PRAGMA journal_mode=WAL",
            "CREATE TABLE playlists (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name TEXT,"
            " is_thumbnail_permanent INTEGER NOT NULL, thumbnail_stream_id INTEGER NOT NULL,"
            " display_index INTEGER NOT NULL DEFAULT -1)",
            "CREATE TABLE streams (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, service_id INTEGER NOT "
            "NULL,"
            " url TEXT NOT NULL, title TEXT NOT NULL, stream_type TEXT NOT NULL, duration INTEGER NOT NULL,"
            " uploader TEXT NOT NULL, uploader_url TEXT, thumbnail_url TEXT, view_count INTEGER,"
            " textual_upload_date TEXT, upload_date INTEGER, is_upload_date_approximation INTEGER)",
            "CREATE TABLE playlist_stream_join (playlist_id INTEGER NOT NULL, stream_id INTEGER NOT NULL,"
            " join_index INTEGER NOT NULL, PRIMARY KEY(playlist_id, join_index))",
            "CREATE TABLE stream_state (stream_id INTEGER NOT NULL, progress_time INTEGER NOT NULL,"
            " PRIMARY KEY(stream_id))",
            "INSERT INTO playlists VALUES (1, 'Zeta', 0, -1, 1), (2, 'Alpha', 0, -1, 0), (3, 'Empty', 0, -1, "
            "2)",
            "INSERT INTO streams VALUES"
            " (1, 0, 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'Never Gonna Give You Up', "
            "'VIDEO_STREAM',"
            "  213, 'Rick Astley', 'https://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw', NULL, 1,"
            "  '15 years ago', 1256453400000, 1),"
            " (2, 0, 'https://www.youtube.com/watch?v=jNQXAC9IVRw', 'Me at the zoo', 'VIDEO_STREAM', 19,"
            "  'jawed', 'https://www.youtube.com/channel/UC4QobU6STFB0P71PMvOGN5A', NULL, 1, NULL, NULL, 0),"
            " (3, 1, 'https://soundcloud.com/a/b', 'A song', 'AUDIO_STREAM', 100, 'a', NULL, NULL, 1,"
            "  NULL, NULL, 0),"
            " (4, 0, 'https://www.youtube.com/watch?v=9bZkp7q19f0', 'PSY - GANGNAM STYLE', 'VIDEO_STREAM',"
            "  253, 'officialpsy', 'https://www.youtube.com/channel/UCrDkAvwZum-UTjHmzDI2iIw', NULL, 5,"
            "  NULL, 1342137600000, 0)",
            "INSERT INTO playlist_stream_join VALUES (1, 2, 1), (1, 1, 0), (2, 2, 0), (2, 3, 1)",
            "INSERT INTO stream_state VALUES (1, 97400), (4, 30500)",
        };
        if (comHistorico)
            comandos += {
                "CREATE TABLE stream_history (stream_id INTEGER NOT NULL, access_date INTEGER NOT NULL,"
                " repeat_count INTEGER NOT NULL, PRIMARY KEY(stream_id, access_date))",
                "INSERT INTO stream_history VALUES (1, 1733000000000, 1), (2, 1733500000000, 2),"
                " (1, 1733200000000, 1), (3, 1733600000000, 1), (4, 1733100000000, 1)",
                "CREATE TABLE subscriptions (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, service_id "
                "INTEGER"
                " NOT NULL, url TEXT, name TEXT, avatar_url TEXT, subscriber_count INTEGER, description TEXT,"
                " notification_mode INTEGER NOT NULL)",
                "INSERT INTO subscriptions VALUES"
                " (1, 0, 'https://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw', 'Rick Astley', NULL, "
                "4000000,"
                "  NULL, 0),"
                " (2, 1, 'https://soundcloud.com/someone', 'Someone', NULL, 10, NULL, 0),"
                " (3, 0, 'https://www.youtube.com/@jawed', 'jawed', NULL, 1000, NULL, 1)"};
        for (const char* sql : comandos)
            if (!q.exec(QString::fromLatin1(sql)))
                qFatal("newpipe.db: %s", qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newpipe"));
    return ler(banco);
}

} // namespace mirvane::apoio
