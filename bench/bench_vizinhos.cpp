// A play from a category of 1,000,000 videos: the next and the previous video of the one played, in the
// four orders of the library window, for videos at the start, a quarter, the middle, three quarters and
// the end of the order; and the position of a video (the page a video just added lands on). Dates repeat
// (3,650 days for a million videos), so the date orders lean on their tie-breaker. The file is built
// once and kept in the temporary folder (mirvane_bench_vizinhos/) for the next runs.
#include "base/erro.h"
#include "biblioteca/bancoDados.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>

#include <array>
#include <utility>
#include <cstdio>

namespace {

constexpr qint64 totalGrande = 1000000;
constexpr qint64 totalPequena = 1000; // a second category, its rows spread among the big one's
const QString conexao = QStringLiteral("bench");

QSqlDatabase bd;
qint64 grande = 0;

quint64 sortear(quint64& semente) {
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
    return semente >> 33;
}

void exigir(bool ok, const char* passo) {
    if (!ok)
        throw mirvane::Erro(QString::fromLatin1(passo));
}

qint64 codigoCategoria(const QString& nome) {
    for (const mirvane::LinhaCategoria& c : mirvane::listarCategorias(bd, 1))
        if (c.nome == nome)
            return c.codigo;
    return 0;
}

void construir(const QString& arquivo) {
    std::fprintf(stderr, "building %s (%lld videos)...\n", qPrintable(arquivo),
                 static_cast<long long>(totalGrande + totalPequena));
    QElapsedTimer relogio;
    relogio.start();
    bd = mirvane::abrirBancoDados(arquivo, conexao);
    QSqlQuery q(bd);
    exigir(q.exec(QStringLiteral("PRAGMA cache_size = -400000")), "cache");
    exigir(mirvane::inserirBiblioteca(bd, QStringLiteral("Biblioteca")), "library");
    exigir(mirvane::inserirCategoria(bd, QStringLiteral("Grande"), 1), "category");
    exigir(mirvane::inserirCategoria(bd, QStringLiteral("Pequena"), 1), "category");
    const qint64 categorias[] = {codigoCategoria(QStringLiteral("Grande")),
                                 codigoCategoria(QStringLiteral("Pequena"))};
    exigir(q.exec(QStringLiteral("BEGIN")), "begin");
    exigir(
        q.prepare(QStringLiteral("INSERT INTO tb_videos (video_codigo, video_titulo, video_tempo, video_data,"
                                 " video_canal, video_descricao, video_categoria_codigo, video_canalid,"
                                 " video_tempo_salvo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)")),
        "prepare");
    quint64 semente = 42;
    const QDate inicio(2005, 4, 23);
    const qint64 passoPequena = totalGrande / totalPequena;
    for (qint64 i = 0; i < totalGrande + totalPequena; ++i) {
        const bool pequena = i % (passoPequena + 1) == passoPequena;
        q.bindValue(0, QStringLiteral("v%1").arg(i, 10, 10, QLatin1Char('0')));
        q.bindValue(1, QStringLiteral("Vídeo número %1 da lista").arg(i));
        q.bindValue(2, static_cast<qint64>(sortear(semente) % 7200));
        q.bindValue(3, inicio.addDays(static_cast<qint64>(sortear(semente) % 3650)).toString(Qt::ISODate));
        q.bindValue(4, QStringLiteral("Canal %1").arg(sortear(semente) % 5000));
        q.bindValue(5, QStringLiteral("Descrição do vídeo %1.").arg(i));
        q.bindValue(6, categorias[pequena ? 1 : 0]);
        q.bindValue(7, QStringLiteral("UCcanal"));
        exigir(q.exec(), "insert");
    }
    exigir(q.exec(QStringLiteral("COMMIT")), "commit");
    exigir(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")), "checkpoint");
    exigir(q.exec(QStringLiteral("ANALYZE")), "analyze");
    std::fprintf(stderr, "built in %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000.0);
}

void abrirOuConstruir() {
    const QString pasta = QDir::temp().filePath(QStringLiteral("mirvane_bench_vizinhos"));
    const QString arquivo = pasta + QStringLiteral("/bd_library.abs");
    if (QFile::exists(arquivo)) {
        bd = mirvane::abrirBancoDados(arquivo, conexao);
        grande = codigoCategoria(QStringLiteral("Grande"));
        if (grande > 0 && mirvane::contarVideos(bd, grande) == totalGrande)
            return;
        bd = QSqlDatabase();
        mirvane::fecharBancoDados(conexao);
        QDir(pasta).removeRecursively();
    }
    construir(arquivo);
    grande = codigoCategoria(QStringLiteral("Grande"));
}

// The video at that 1-based row of the order (read while the timing is stopped).
QString videoNaPosicao(qint64 posicao, const QString& ordem) {
    const QList<mirvane::LinhaVideo> v = mirvane::listarPaginaVideos(bd, grande, posicao, ordem);
    exigir(!v.isEmpty(), "row");
    return v.first().codigo;
}

constexpr std::array<qint64, 5> posicoes = {1, totalGrande / 4, totalGrande / 2, totalGrande * 3 / 4,
                                            totalGrande};

// Args: order (0..3), place in the order (index into posicoes). What a play asks: the next and the
// previous video.
void proximoAnterior(benchmark::State& estado) {
    const QString ordem = mirvane::clausulaOrdem(static_cast<int>(estado.range(0)));
    const qint64 posicao = posicoes[static_cast<std::size_t>(estado.range(1))];
    const QString id = videoNaPosicao(posicao, ordem);
    for (auto _ : estado) {
        const auto proximo = mirvane::vizinhoNaCategoria(bd, id, grande, ordem, 1);
        const auto anterior = mirvane::vizinhoNaCategoria(bd, id, grande, ordem, -1);
        benchmark::DoNotOptimize(proximo);
        benchmark::DoNotOptimize(anterior);
    }
    estado.counters["posicao"] = static_cast<double>(posicao);
}

// Args as above: the 1-based row of the video in the order.
void posicaoVideo(benchmark::State& estado) {
    const QString ordem = mirvane::clausulaOrdem(static_cast<int>(estado.range(0)));
    const qint64 posicao = posicoes[static_cast<std::size_t>(estado.range(1))];
    const QString id = videoNaPosicao(posicao, ordem);
    qint64 achada = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(achada = mirvane::posicaoVideo(bd, id, grande, ordem));
    if (achada != posicao)
        estado.SkipWithError("wrong position");
}

void registrar(int repeticoes) {
    for (const auto& [nome, funcao] :
         {std::pair{"proximoAnterior", &proximoAnterior}, std::pair{"posicaoVideo", &posicaoVideo}})
        for (int o = 0; o < 4; ++o)
            for (int p = 0; p < static_cast<int>(posicoes.size()); ++p)
                benchmark::RegisterBenchmark(nome, funcao)
                    ->Args({o, p})
                    ->ArgNames({"ordem", "lugar"})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(repeticoes)
                    ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        abrirOuConstruir();
    } catch (const mirvane::Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Each run of a slow lookup takes seconds: MIRVANE_BENCH_REPETICOES lowers the default of 11.
    const int repeticoes = qEnvironmentVariableIsSet("MIRVANE_BENCH_REPETICOES")
                               ? qMax(1, qEnvironmentVariableIntValue("MIRVANE_BENCH_REPETICOES"))
                               : 11;
    registrar(repeticoes);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bd = QSqlDatabase();
    mirvane::fecharBancoDados(conexao);
    return 0;
}
