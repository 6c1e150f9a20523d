// Importing a FreeTube playlists.db of 100,000 videos (generated: 20 playlists of 5,000 videos with
// titles, channels, durations and dates): reading the file, and reading it and storing every video into
// a fresh library file. Peak memory: run it under /usr/bin/time -v.
#include "bibliotecaBancada.h"
#include "erro.h"
#include "exportacao.h"
#include "importacao.h"
#include "importacaoBiblioteca.h"
#include "textoJson.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace mirvane;
using namespace Qt::StringLiterals;

constexpr int playlists = 20;
constexpr int porPlaylist = 5000;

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
                linha.codigo = idVideo(p * porPlaylist + v + 1);
                linha.titulo = u"A video title of a usual length, number %1 — ação"_s.arg(v);
                linha.canal = u"Some Channel %1"_s.arg(v % 300);
                linha.canalId = u"UCuAXFkgsw1L7xaCfnd5JJOw"_s;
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

} // namespace

BENCHMARK(BM_LerFreeTube)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportarFreeTube)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    try {
        arquivoFreeTube();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
