// The start-up check's PRAGMA quick_check by the size of the library file: how large a file it can
// read in full before the main window is held up. Files of 1,000 to 200,000 videos (titles, channel,
// a description of a few hundred characters each) are built once in the temporary folder
// (mirvane_bench_verificacao/); each run opens the file and checks it on a connection of its own.
#include "base/erro.h"
#include "biblioteca/bancoDados.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

QString arquivoCom(qint64 videos) {
    const QString pasta = QDir::tempPath() + QStringLiteral("/mirvane_bench_verificacao/");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("videos_%1.abs").arg(videos);
    if (QFileInfo(arquivo).size() > 0)
        return arquivo;
    {
        QSqlDatabase bd = mirvane::abrirBancoDados(arquivo, QStringLiteral("bench"));
        QSqlQuery q(bd);
        q.exec(QStringLiteral("INSERT INTO tb_biblioteca (biblioteca_nome) VALUES ('Bench')"));
        q.exec(QStringLiteral("INSERT INTO tb_categoria (categoria_nome, categoria_codigo_biblioteca) "
                              "VALUES ('Tudo', 1)"));
        bd.transaction();
        QSqlQuery v(bd);
        v.prepare(
            QStringLiteral("INSERT INTO tb_videos (video_codigo, video_titulo, video_tempo, video_data, "
                           "video_canal, video_descricao, video_categoria_codigo, video_canalid, "
                           "video_tempo_salvo) VALUES (?, ?, ?, '2015-01-01', ?, ?, 1, ?, 0)"));
        for (qint64 i = 0; i < videos; ++i) {
            v.addBindValue(QStringLiteral("v%1").arg(i, 10, 10, QLatin1Char('0')));
            v.addBindValue(QStringLiteral("Título de um vídeo qualquer número %1 ao vivo").arg(i));
            v.addBindValue(i % 3600);
            v.addBindValue(QStringLiteral("Canal %1").arg(i % 500));
            v.addBindValue(QStringLiteral("Descrição do vídeo %1. ").arg(i).repeated(12));
            v.addBindValue(QStringLiteral("UC%1").arg(i % 500, 22, 10, QLatin1Char('0')));
            if (!v.exec())
                throw mirvane::Erro(QStringLiteral("insert failed"));
        }
        bd.commit();
    }
    mirvane::fecharBancoDados(QStringLiteral("bench"));
    return arquivo;
}

void quickCheck(benchmark::State& estado) {
    const QString arquivo = arquivoCom(estado.range(0));
    for (auto _ : estado) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* c = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA quick_check(1)", -1, &c, nullptr);
        while (sqlite3_step(c) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(c, 0));
        sqlite3_finalize(c);
        sqlite3_close(h);
    }
    estado.counters["MiB"] = static_cast<double>(QFileInfo(arquivo).size()) / (1024.0 * 1024.0);
}
BENCHMARK(quickCheck)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(60000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// The whole opening the main window does, check included.
void abrirBiblioteca(benchmark::State& estado) {
    const QString arquivo = arquivoCom(estado.range(0));
    for (auto _ : estado) {
        QSqlDatabase bd = mirvane::abrirBancoDados(arquivo, QStringLiteral("bench"));
        benchmark::DoNotOptimize(bd.isOpen());
        bd = QSqlDatabase();
        mirvane::fecharBancoDados(QStringLiteral("bench"));
    }
    estado.counters["MiB"] = static_cast<double>(QFileInfo(arquivo).size()) / (1024.0 * 1024.0);
}
BENCHMARK(abrirBiblioteca)->Arg(10000)->Arg(30000)->Arg(60000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
