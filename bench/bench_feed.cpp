// The feed of the followed channels: a page of 50 (and its count) at 1,000 channels x 15 entries and at
// 200,000 entries, with each filter of the feed window, at the first, a middle and the last page; and the
// import of a 2,000-channel subscription list into follows (reading and following, no lookups). The two
// feed files are built once and kept in the temporary folder (mirvane_bench_feed/).
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "formatos/exportacao.h"
#include "formatos/importacao.h"
#include "formatos/importacaoBiblioteca.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

using namespace mirvane;
using namespace Qt::StringLiterals;

const QDateTime agora(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);

const QStringList palavras = {u"Música"_s,  u"ao"_s,       u"vivo"_s,     u"Tutorial"_s, u"Receita"_s,
                              u"Futebol"_s, u"gols"_s,     u"Natureza"_s, u"Piano"_s,    u"Guitarra"_s,
                              u"Aula"_s,    u"História"_s, u"Viagem"_s,   u"Jogo"_s,     u"Trailer"_s,
                              u"Oficial"_s, u"Clipe"_s,    u"Show"_s,     u"Notícias"_s, u"Cozinha"_s,
                              u"Bolo"_s,    u"Carro"_s,    u"Parte"_s,    u"Episódio"_s};

quint64 sortear(quint64& semente) {
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
    return semente >> 33;
}

QString idCanal(int n) {
    return u"UCbancada%1"_s.arg(n, 15, 10, QLatin1Char('0'));
}

// A feed of canais channels with porCanal entries each, every 20th a short, three quarters watched; one
// entry in 2,000 has the word "Raríssimo".
struct Feed {
    int canais;
    int porCanal;
    QString nome;
};

std::map<QString, QSqlDatabase> abertos;

QSqlDatabase feed(const Feed& f) {
    if (const auto achado = abertos.find(f.nome); achado != abertos.end())
        return achado->second;
    const QString pasta = QDir::tempPath() + u"/mirvane_bench_feed/"_s;
    QDir().mkpath(pasta);
    const QString arquivo = pasta + f.nome + u".abs"_s;
    const bool existe = QFile::exists(arquivo);
    QSqlDatabase bd = abrirBancoDados(arquivo, f.nome);
    if (!existe) {
        std::fprintf(stderr, "building %s (%d x %d)...\n", qPrintable(f.nome), f.canais, f.porCanal);
        quint64 semente = 42;
        qint64 n = 0;
        for (int c = 1; c <= f.canais; ++c)
            seguirCanal(bd, {idCanal(c), u"Canal %1"_s.arg(c), {}}, agora);
        for (int c = 1; c <= f.canais; ++c) {
            QList<EntradaFeed> entradas;
            for (int k = 0; k < f.porCanal; ++k, ++n) {
                EntradaFeed e;
                e.id = u"b%1"_s.arg(n, 10, 10, QLatin1Char('0'));
                QString t;
                for (int w = 0, total = 3 + int(sortear(semente) % 5); w < total; ++w)
                    t += palavras[qsizetype(sortear(semente) % quint64(palavras.size()))] + u' ';
                e.titulo = t + u"#%1"_s.arg(n) + (n % 2000 == 1000 ? u" Raríssimo"_s : QString());
                e.publicado = agora.addSecs(-qint64(sortear(semente) % (365 * 24 * 3600)));
                if (n % 3)
                    e.duracao = qint64(sortear(semente) % 3600);
                e.tipo = n % 20 == 0 ? TipoVideoFeed::curto : TipoVideoFeed::normal;
                entradas.append(e);
            }
            gravarFeedCanal(bd, idCanal(c), {}, entradas, {546, {}, false}, agora);
        }
        QSqlQuery(bd).exec(u"INSERT INTO tb_assistidos (video_codigo, assistido_em)"
                           " SELECT feed_video, 'x' FROM tb_feed WHERE feed_codigo % 4 <> 0"_s);
    }
    abertos.emplace(f.nome, bd);
    return bd;
}

const Feed mil{1000, 15, u"feed_15000"_s};
const Feed grande{2000, 100, u"feed_200000"_s};

enum Filtro { nenhum, umCanal, soNovos, palavraComum, palavraRara, semCurtos, tudo };

FiltroFeed filtroDe(int f) {
    switch (f) {
    case umCanal:
        return {idCanal(7), false, {}, false};
    case soNovos:
        return {{}, true, {}, false};
    case palavraComum:
        return {{}, false, u"musica"_s, false};
    case palavraRara:
        return {{}, false, u"raríssimo"_s, false};
    case semCurtos:
        return {{}, false, {}, true};
    case tudo:
        return {{}, true, u"piano"_s, true};
    default:
        return {};
    }
}

// range(0): the feed (0: 1,000 x 15, 1: 200,000); range(1): the filter; range(2): the page (0 first,
// 1 middle, 2 last).
void BM_PaginaFeed(benchmark::State& estado) {
    const QSqlDatabase bd = feed(estado.range(0) ? grande : mil);
    const FiltroFeed filtro = filtroDe(static_cast<int>(estado.range(1)));
    const qint64 total = contarFeed(bd, filtro);
    const int paginas =
        std::max<int>(1, static_cast<int>((total + entradasPorPaginaFeed - 1) / entradasPorPaginaFeed));
    const int pagina = estado.range(2) == 0 ? 1 : estado.range(2) == 1 ? (paginas + 1) / 2 : paginas;
    for (auto _ : estado)
        benchmark::DoNotOptimize(listarPaginaFeed(bd, filtro, pagina));
    estado.counters["entries"] = static_cast<double>(total);
    estado.counters["page"] = pagina;
}

void BM_ContarFeed(benchmark::State& estado) {
    const QSqlDatabase bd = feed(estado.range(0) ? grande : mil);
    const FiltroFeed filtro = filtroDe(static_cast<int>(estado.range(1)));
    for (auto _ : estado)
        benchmark::DoNotOptimize(contarFeed(bd, filtro));
}

// Next of a video in the middle of the filtered feed, as a play from the feed asks it.
void BM_VizinhoFeed(benchmark::State& estado) {
    const QSqlDatabase bd = feed(grande);
    const FiltroFeed filtro = filtroDe(static_cast<int>(estado.range(0)));
    const qint64 total = contarFeed(bd, filtro);
    const QString meio =
        listarPaginaFeed(bd, filtro, static_cast<int>(total / 2 / entradasPorPaginaFeed) + 1).value(0).id;
    for (auto _ : estado)
        benchmark::DoNotOptimize(vizinhoNoFeed(bd, filtro, meio, +1));
}

// A subscription list of 2,000 channels in each format the program writes, read and followed into a
// library without any.
void BM_ImportarInscricoes(benchmark::State& estado) {
    const auto formato = static_cast<FormatoInscricoes>(estado.range(0));
    QList<CanalExportado> canais;
    for (int c = 0; c < 2000; ++c)
        canais.append(
            {u"UC%1"_s.arg(c, 22, 10, QLatin1Char('0')), u"Canal número %1, \"assinado\""_s.arg(c)});
    const QByteArray bytes = montarInscricoes(formato, canais);
    int seguidos = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        QSqlDatabase bd = abrirBancoDados(pasta.filePath(u"bd.abs"_s), u"importar"_s);
        estado.ResumeTiming();
        const ResultadoImportacao r = lerImportacao(bytes, u"inscricoes"_s);
        seguidos = seguirCanaisImportados(bd, r.canais, agora).novos;
        estado.PauseTiming();
        bd = QSqlDatabase();
        fecharBancoDados(u"importar"_s);
        estado.ResumeTiming();
    }
    estado.counters["followed"] = seguidos;
    estado.counters["bytes"] = static_cast<double>(bytes.size());
}

} // namespace

BENCHMARK(BM_PaginaFeed)
    ->ArgNames({"feed200k", "filter", "page"})
    ->ArgsProduct({{0, 1}, {nenhum, umCanal, soNovos, palavraComum, palavraRara, semCurtos, tudo}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContarFeed)
    ->ArgNames({"feed200k", "filter"})
    ->ArgsProduct({{0, 1}, {nenhum, umCanal, soNovos, palavraComum, palavraRara, semCurtos, tudo}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VizinhoFeed)->ArgNames({"filter"})->DenseRange(nenhum, tudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportarInscricoes)
    ->ArgNames({"format"})
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
