// Importing a FreeTube playlists.db of 100,000 videos (generated: 20 playlists of 5,000 videos with
// titles, channels, durations and dates): reading the file, and reading it and storing every video into
// a fresh library file. And many lists: a Takeout zip of one-video playlists named in its playlists.csv,
// and a NewPipe backup whose playlists (all empty) a view makes, read and stored, each list into a
// category of its own. Peak memory: run it under /usr/bin/time -v.
#include "apoioFormatos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "bibliotecaBancada.h"
#include "formatos/exportacao.h"
#include "formatos/importacao.h"
#include "formatos/importacaoBiblioteca.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace mirvane;
using namespace Qt::StringLiterals;

// Generates one large playlist file in memory and times two things on it: parsing alone, and
// parsing plus storing into an empty database. The bytes are built once and shared by both
// benchmarks, which only read them. The storing benchmark makes a new database for each iteration
// and checks that all 20 × 5,000 = 100,000 videos were copied.
constexpr int playlists = 20;
constexpr int porPlaylist = 5000;

// Writes n in base 64 from the right, padded with 'A' to 11 characters. 1 gives "AAAAAAAAAAB", 64
// gives "AAAAAAAAABA" and 100,000 gives "AAAAAAAAYag". Different positive numbers give different
// ids.
QString idVideo(int n) {
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    QString id(11, u'A');
    for (int i = 10; i >= 0 && n > 0; --i, n /= 64)
        id[i] = QLatin1Char(letras[n % 64]);
    return id;
}

// The file as FreeTube writes it (our writer follows its layout).
const QByteArray& arquivoFreeTube() {
    static const QByteArray bytes = [] {
        QList<ListaExportada> listas;
        const QString data = QLocale().toString(QDate(2019, 5, 17), formatoDataCurta());
        for (int p = 0; p < playlists; ++p) {
            ListaExportada l{u"Playlist %1"_s.arg(p), {}};
            for (int v = 0; v < porPlaylist; ++v) {
                LinhaVideo linha;
                // Numbers run on across playlists: the first video of playlist 1 is 5,001. No id
                // repeats, so duplicates cannot lower the copied count checked in
                // BM_ImportarFreeTube.
                linha.codigo = idVideo(p * porPlaylist + v + 1);
                linha.titulo = u"A video title of a usual length, number %1 — ação"_s.arg(v);
                linha.canal = u"Some Channel %1"_s.arg(v % 300);
                linha.canalId = u"UCuAXFkgsw1L7xaCfnd5JJOw"_s;
                // Runs from 60 to 3,659 and starts again at 60 with video 3,600.
                linha.tempo = 60 + v % 3600;
                linha.data = data;
                l.videos.append(linha);
            }
            listas.append(l);
        }
        return montarPlaylistsFreeTube(listas, QDateTime::currentDateTimeUtc());
    }();
    return bytes;
}

void BM_LerFreeTube(benchmark::State& state) {
    const QByteArray& bytes = arquivoFreeTube();
    for (auto _ : state) {
        const ResultadoImportacao r = lerImportacao(bytes, u"freetube-playlists.db"_s);
        benchmark::DoNotOptimize(r.listas.size());
    }
    state.counters["videos"] = playlists * porPlaylist;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_ImportarFreeTube(benchmark::State& state) {
    const QByteArray& bytes = arquivoFreeTube();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const bancada::BibliotecaBancada biblioteca;
            state.ResumeTiming();
            const ResultadoImportacao r = lerImportacao(bytes, u"freetube-playlists.db"_s);
            const ResumoArmazenamento s =
                armazenarImportacao(biblioteca.bd(), r, biblioteca.codigo(), QString(), u"History"_s);
            state.PauseTiming();
            if (s.copiados != playlists * porPlaylist)
                state.SkipWithError("not every video was stored");
        }
        state.ResumeTiming();
    }
    state.counters["videos"] = playlists * porPlaylist;
}

// A Takeout export of n playlists of one video each, as Google writes it today: one
// "<title>-videos.csv" a playlist and playlists.csv with their titles.
QByteArray zipTakeout(int n) {
    const QString pasta = u"Takeout/YouTube and YouTube Music/playlists/"_s;
    QList<std::pair<QString, QByteArray>> membros;
    QByteArray indice =
        "Playlist ID,Add new videos to top,Playlist image 1 Create timestamp,Playlist image 1 "
        "URL,Playlist image 1 Height,Playlist image 1 Width,Playlist title (original),"
        "Playlist title (original) language,Playlist create timestamp,Playlist update "
        "timestamp,Playlist video order,Playlist visibility\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray titulo = "Playlist " + QByteArray::number(i);
        indice += "PL" + QByteArray::number(i).rightJustified(32, '0') + ",False,,,,," + titulo +
                  ",,2015-01-01T01:02:03+00:00,2022-10-28T02:23:15+00:00,Manual,Private\n";
        membros.append({pasta + QString::fromLatin1(titulo) + u"-videos.csv"_s,
                        "Video ID,Playlist Video Creation Timestamp\n" + idVideo(i + 1).toLatin1() +
                            ",2023-12-07T15:57:57+00:00\n\n\n\n\n\n\n"});
    }
    membros.append({pasta + u"playlists.csv"_s, indice});
    return apoio::montarZip(membros);
}

// A newpipe.db whose playlists are a view of n rows over a counting query: a few hundred bytes.
QByteArray bancoNewPipeVazio(int n) {
    QTemporaryDir dir;
    const QString banco = dir.filePath(u"newpipe.db"_s);
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"newpipe"_s);
        bd.setDatabaseName(banco);
        bd.open();
        QSqlQuery q(bd);
        for (const QString& sql : {
                 u"CREATE VIEW playlists AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                 " WHERE i < %1) SELECT i AS uid, 'List ' || i AS name, i AS display_index FROM n"_s.arg(n),
                 u"CREATE TABLE streams (uid INTEGER PRIMARY KEY, service_id INTEGER, url TEXT, title TEXT,"
                 " uploader TEXT, uploader_url TEXT, duration INTEGER, upload_date INTEGER)"_s,
                 u"CREATE TABLE playlist_stream_join (playlist_id INTEGER, stream_id INTEGER,"
                 " join_index INTEGER)"_s,
                 u"CREATE TABLE stream_state (stream_id INTEGER, progress_time INTEGER)"_s,
             })
            if (!q.exec(sql))
                qFatal("%s", qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"newpipe"_s);
    return apoio::ler(banco);
}

// range(0): 0 the Takeout zip, 1 the NewPipe backup; range(1): the number of lists.
void BM_ImportarMuitasListas(benchmark::State& state) {
    const bool newPipe = state.range(0) == 1;
    const int n = static_cast<int>(state.range(1));
    state.SetLabel(newPipe ? "newpipe, empty lists" : "takeout zip, one video each");
    const QByteArray bytes = newPipe ? bancoNewPipeVazio(n) : zipTakeout(n);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const bancada::BibliotecaBancada biblioteca;
            state.ResumeTiming();
            QElapsedTimer relogio;
            relogio.start();
            const ResultadoImportacao r = lerImportacao(bytes, newPipe ? u"newpipe.db"_s : u"takeout.zip"_s);
            state.counters["read_ms"] = static_cast<double>(relogio.elapsed());
            const ResumoArmazenamento s =
                armazenarImportacao(biblioteca.bd(), r, biblioteca.codigo(), QString(), u"History"_s);
            state.PauseTiming();
            if (s.listas != n || s.copiados != (newPipe ? 0 : n) ||
                listarCategorias(biblioteca.bd(), biblioteca.codigo()).size() != n)
                state.SkipWithError("not every list became its category");
        }
        state.ResumeTiming();
    }
    state.counters["lists"] = n;
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1e3;
}

} // namespace

BENCHMARK(BM_LerFreeTube)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportarFreeTube)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportarMuitasListas)
    ->ArgNames({"newpipe", "lists"})
    ->ArgsProduct({{0, 1}, {2000, 5000, 10000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    try {
        // Builds the shared bytes ahead of the runs, so that their cost falls in no benchmark and
        // an Erro thrown while building them is reported below.
        arquivoFreeTube();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
