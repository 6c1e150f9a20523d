// The library database at 1,000,000 videos: category pages in the four orders, counts, the title
// search and the single-row inserts of the import commands. The file is built once and kept in
// the temporary folder (mirvane_bench_banco/) for the next runs.
#include "biblioteca/bancoDados.h"
#if __has_include("buscaTitulos.h")
#include "biblioteca/buscaTitulos.h"
#define MIRVANE_INDICE_TITULOS 1
#else
#define MIRVANE_INDICE_TITULOS 0
#endif
#include "base/erro.h"
#include "base/textoJson.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr qint64 totalVideos = 1000000;
constexpr int bibliotecas = 100;
constexpr int categoriasPequenas = 90; // 10,000 videos each
constexpr qint64 categoriaGrande = 91; // 100,000 videos, every tenth video added
constexpr qint64 categoriaPequena = 45;
const QString conexao = QStringLiteral("bench");

QSqlDatabase bd;

const QStringList palavras = {
    QStringLiteral("Música"),    QStringLiteral("ação"),       QStringLiteral("Rock"),
    QStringLiteral("ao vivo"),   QStringLiteral("Tutorial"),   QStringLiteral("Receita"),
    QStringLiteral("Futebol"),   QStringLiteral("gols"),       QStringLiteral("Documentário"),
    QStringLiteral("Natureza"),  QStringLiteral("Clássicos"),  QStringLiteral("Piano"),
    QStringLiteral("Guitarra"),  QStringLiteral("Aula"),       QStringLiteral("História"),
    QStringLiteral("Brasil"),    QStringLiteral("Viagem"),     QStringLiteral("Jogo"),
    QStringLiteral("Trailer"),   QStringLiteral("Oficial"),    QStringLiteral("Clipe"),
    QStringLiteral("Show"),      QStringLiteral("Entrevista"), QStringLiteral("Notícias"),
    QStringLiteral("Comédia"),   QStringLiteral("Cozinha"),    QStringLiteral("Bolo"),
    QStringLiteral("Chocolate"), QStringLiteral("Carro"),      QStringLiteral("Moto"),
    QStringLiteral("Lições"),    QStringLiteral("Acústico"),   QStringLiteral("Ciência"),
    QStringLiteral("Espaço"),    QStringLiteral("Química"),    QStringLiteral("Física"),
    QStringLiteral("Orquestra"), QStringLiteral("Dança"),      QStringLiteral("Teatro"),
    QStringLiteral("Review"),    QStringLiteral("Unboxing"),   QStringLiteral("Gameplay"),
    QStringLiteral("Parte"),     QStringLiteral("Episódio"),   QStringLiteral("Temporada"),
    QStringLiteral("Completo"),  QStringLiteral("Legendado"),  QStringLiteral("Dublado"),
};

// Deterministic pseudo-random numbers, so that every build of the file has the same content.
quint64 sortear(quint64& semente) {
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
    return semente >> 33;
}

QString titulo(qint64 i, quint64& semente) {
    QString t;
    const int n = 4 + static_cast<int>(sortear(semente) % 5);
    for (int w = 0; w < n; ++w) {
        if (w)
            t += QLatin1Char(' ');
        t += palavras[static_cast<qsizetype>(sortear(semente) % static_cast<quint64>(palavras.size()))];
    }
    t += QStringLiteral(" #%1").arg(i);
    if (i % 10000 == 5000)
        t += QStringLiteral(" Raríssimo"); // 100 videos in the whole library
    return t;
}

QString codigo(qint64 i) {
    static const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    QString c(11, QLatin1Char('A'));
    quint64 x = static_cast<quint64>(i) * 2654435761ULL + 12345;
    for (int k = 10; k >= 0; --k, x >>= 6)
        c[k] = QLatin1Char(alfabeto[x & 63]);
    return c;
}

// Video i goes to the big category every tenth time, else in turn to the small ones.
qint64 categoriaDoVideo(qint64 i) {
    if (i % 10 == 0)
        return categoriaGrande;
    return (i - i / 10 - 1) % categoriasPequenas + 1;
}

void exigir(bool ok, const char* passo) {
    if (!ok)
        throw mirvane::Erro(QString::fromLatin1(passo));
}

qint64 umValor(const QString& sql) {
    QSqlQuery q(bd);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

void construir(const QString& arquivo) {
    std::fprintf(stderr, "building %s (%lld videos)...\n", qPrintable(arquivo),
                 static_cast<long long>(totalVideos));
    QElapsedTimer relogio;
    relogio.start();
    bd = mirvane::abrirBancoDados(arquivo, conexao);
    QSqlQuery q(bd);
    exigir(q.exec(QStringLiteral("PRAGMA cache_size = -400000")), "cache");
    exigir(q.exec(QStringLiteral("BEGIN")), "begin");
    for (int b = 1; b <= bibliotecas; ++b)
        exigir(
            mirvane::inserirBiblioteca(bd, QStringLiteral("Biblioteca %1").arg(b, 3, 10, QLatin1Char('0'))),
            "library");
    // Categories 1..90 (10,000 each) in libraries 1..90, 91 (100,000) in library 91.
    for (int c = 1; c <= categoriasPequenas + 1; ++c)
        exigir(mirvane::inserirCategoria(bd, QStringLiteral("Categoria %1").arg(c), c), "category");
    exigir(
        q.prepare(QStringLiteral("INSERT INTO tb_videos (video_codigo, video_titulo, video_tempo, video_data,"
                                 " video_canal, video_descricao, video_categoria_codigo, video_canalid,"
                                 " video_tempo_salvo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)")),
        "prepare");
    quint64 semente = 42;
    const QDate inicio(2005, 4, 23);
    for (qint64 i = 0; i < totalVideos; ++i) {
        q.bindValue(0, codigo(i));
        q.bindValue(1, titulo(i, semente));
        q.bindValue(2, static_cast<qint64>(sortear(semente) % 7200));
        q.bindValue(3, inicio.addDays(static_cast<qint64>(sortear(semente) % 3650)).toString(Qt::ISODate));
        const qint64 canal = static_cast<qint64>(sortear(semente) % 5000);
        q.bindValue(4, QStringLiteral("Canal %1").arg(canal));
        q.bindValue(5,
                    QStringLiteral("Descrição do vídeo %1: inscreva-se no canal, deixe seu like e comente. "
                                   "Links e créditos nas informações abaixo. Obrigado por assistir!")
                        .arg(i));
        q.bindValue(6, categoriaDoVideo(i));
        q.bindValue(7, QStringLiteral("UC%1").arg(canal, 22, 10, QLatin1Char('x')));
        exigir(q.exec(), "insert");
    }
    exigir(q.exec(QStringLiteral("COMMIT")), "commit");
    exigir(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")), "checkpoint");
    exigir(q.exec(QStringLiteral("ANALYZE")), "analyze");
    std::fprintf(stderr, "built in %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000.0);
}

void abrirOuConstruir() {
    const QString pasta = QDir::temp().filePath(QStringLiteral("mirvane_bench_banco"));
    const QString arquivo = pasta + QStringLiteral("/bd_library.abs");
    if (QFile::exists(arquivo)) {
        QElapsedTimer relogio;
        relogio.start();
        bd = mirvane::abrirBancoDados(arquivo, conexao);
        // The first opening by a newer program includes the upgrade of the file's layout.
        std::fprintf(stderr, "opened in %.3f s\n", static_cast<double>(relogio.nsecsElapsed()) / 1e9);
        if (umValor(QStringLiteral("SELECT count(*) FROM tb_videos")) == totalVideos &&
            mirvane::contarVideos(bd, categoriaGrande) == totalVideos / 10)
            return;
        bd = QSqlDatabase();
        mirvane::fecharBancoDados(conexao);
        QDir(pasta).removeRecursively();
    }
    construir(arquivo);
}

// Args: category (0 the big one, 1 a small one), page position (0 first, 1 middle, 2 last), order.
void paginaCategoria(benchmark::State& estado) {
    const qint64 categoria = estado.range(0) == 0 ? categoriaGrande : categoriaPequena;
    const int paginas = mirvane::totalPaginas(mirvane::contarVideos(bd, categoria));
    const int pagina = estado.range(1) == 0 ? 1 : estado.range(1) == 1 ? (paginas + 1) / 2 : paginas;
    const QString ordem = mirvane::clausulaOrdem(static_cast<int>(estado.range(2)));
    qsizetype linhas = 0;
    for (auto _ : estado) {
        const QList<mirvane::LinhaVideo> v =
            mirvane::listarPaginaVideos(bd, categoria, mirvane::primeiraLinhaPagina(pagina), ordem);
        linhas = v.size();
        benchmark::DoNotOptimize(v.constData());
    }
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["pagina"] = pagina;
}

void contarVideos(benchmark::State& estado) {
    const qint64 categoria = estado.range(0) == 0 ? categoriaGrande : categoriaPequena;
    qint64 n = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(n = mirvane::contarVideos(bd, categoria));
    estado.counters["videos"] = static_cast<double>(n);
}

// The program's start as far as the library goes: the file opened and, where there is one, the
// filling of the title index started in the background.
void iniciarBiblioteca() {
    const QString arquivo = bd.databaseName();
    bd = QSqlDatabase();
    mirvane::fecharBancoDados(conexao);
#if MIRVANE_INDICE_TITULOS
    mirvane::esquecerIndiceTitulos();
#endif
    bd = mirvane::abrirBancoDados(arquivo, conexao);
#if MIRVANE_INDICE_TITULOS
    mirvane::iniciarIndiceTitulos(arquivo);
#endif
}

const QStringList buscas = {QStringLiteral("música"), QStringLiteral("raríssimo"), QStringLiteral("xyzzy"),
                            QStringLiteral("ao_vivo%gols")};

// What the library window does for a search: count the hits, then show the first page.
void buscar(benchmark::State& estado, const QString& busca) {
    const qint64 n = mirvane::contarBusca(bd, busca);
    const qsizetype linhas = mirvane::listarPaginaBusca(bd, busca, 1).size();
    estado.counters["acertos"] = static_cast<double>(n);
    estado.counters["linhas"] = static_cast<double>(linhas);
}

// Start-up: opening the library file, with the start of the title index where there is one.
void inicio(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const QString arquivo = bd.databaseName();
        bd = QSqlDatabase();
        mirvane::fecharBancoDados(conexao);
#if MIRVANE_INDICE_TITULOS
        mirvane::esquecerIndiceTitulos();
#endif
        estado.ResumeTiming();
        bd = mirvane::abrirBancoDados(arquivo, conexao);
#if MIRVANE_INDICE_TITULOS
        mirvane::iniciarIndiceTitulos(arquivo);
#endif
    }
}

// A search made some time after the start (arg 1, in ms): 0 and 200 while the index is still being
// filled, 1000 one second after the start. The timing starts when the search is made.
void buscaAposInicio(benchmark::State& estado) {
    const QString busca = buscas[static_cast<qsizetype>(estado.range(0))];
    for (auto _ : estado) {
        estado.PauseTiming();
        iniciarBiblioteca();
        QThread::msleep(static_cast<unsigned long>(estado.range(1)));
        estado.ResumeTiming();
        buscar(estado, busca);
    }
    estado.SetLabel(busca.toStdString());
}

// Processor time of the whole process (every thread), in ms: on a machine shared with other work the
// time on the clock says more about the others than about this program.
double tempoProcessador() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(uso.ru_utime) + ms(uso.ru_stime);
}

// From the start until the titles are all in memory and ready for the search.
void titulosProntos(benchmark::State& estado) {
    double processador = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        iniciarBiblioteca();
        const double antes = tempoProcessador();
        estado.ResumeTiming();
        mirvane::prepararBuscaTitulos(bd);
        estado.PauseTiming();
        processador = tempoProcessador() - antes;
        estado.ResumeTiming();
    }
    estado.counters["cpuTodosMs"] = processador;
}

// A search after the titles were read and another search was made: arg 1 says what happened between.
// 0 nothing; 1 a saved start time was written (no title changed); 2 a video was added; 3 a video was
// removed; 4 the title of an old video was changed; 5 the 10,000 videos of a category, spread over the
// whole library, were removed (and added again afterwards, untimed); 6 another connection, as another
// copy of the program, removed a video.
void buscaDepois(benchmark::State& estado) {
    const QString busca = buscas[static_cast<qsizetype>(estado.range(0))];
    const int caso = static_cast<int>(estado.range(1));
    static qint64 extra = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        mirvane::prepararBuscaTitulos(bd);
        mirvane::contarBusca(bd, QStringLiteral("outra busca"));
        QList<mirvane::LinhaVideo> guardados;
        QString acrescentado;
        if (caso == 1) {
            mirvane::gravarTempoSalvo(bd, 0, codigo(1), categoriaDoVideo(1));
        } else if (caso == 2 || caso == 3 || caso == 6) {
            mirvane::LinhaVideo v;
            v.codigo = QStringLiteral("extra%1").arg(++extra, 6, 10, QLatin1Char('0'));
            v.titulo = QStringLiteral("Vídeo acrescentado %1").arg(extra);
            v.categoria = categoriaPequena;
            exigir(mirvane::inserirVideo(bd, v), "insert");
            acrescentado = v.codigo;
            if (caso != 2) {
                mirvane::contarBusca(bd, QStringLiteral("mais outra busca"));
                if (caso == 3) {
                    exigir(mirvane::removerVideo(bd, v.codigo, categoriaPequena), "remove");
                } else {
                    {
                        QSqlDatabase outra =
                            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outra"));
                        outra.setDatabaseName(bd.databaseName());
                        exigir(outra.open(), "open");
                        QSqlQuery q(outra);
                        exigir(q.prepare(QStringLiteral("DELETE FROM tb_videos WHERE video_codigo = ?")),
                               "prepare");
                        q.addBindValue(v.codigo);
                        exigir(q.exec(), "remove");
                    }
                    QSqlDatabase::removeDatabase(QStringLiteral("outra"));
                }
            }
        } else if (caso == 4) {
            static int vez = 0;
            const qint64 antigo = 500000;
            mirvane::gravarTituloDescricao(bd, QStringLiteral("Título trocado %1").arg(++vez),
                                           QStringLiteral("Descrição"), codigo(antigo),
                                           categoriaDoVideo(antigo));
        } else if (caso == 5) {
            guardados = mirvane::listarVideosCategoria(bd, categoriaPequena);
            mirvane::removerVideosCategoria(bd, categoriaPequena);
        }
        estado.ResumeTiming();
        buscar(estado, busca);
        if (caso == 2) {
            estado.PauseTiming();
            exigir(mirvane::removerVideo(bd, acrescentado, categoriaPequena), "remove the added video");
            estado.ResumeTiming();
        }
        if (caso == 5) {
            estado.PauseTiming();
            QSqlQuery q(bd);
            exigir(q.exec(QStringLiteral("BEGIN")), "begin");
            for (const mirvane::LinhaVideo& v : std::as_const(guardados))
                exigir(mirvane::inserirVideo(bd, v), "insert again");
            exigir(q.exec(QStringLiteral("COMMIT")), "commit");
            estado.ResumeTiming();
        }
    }
    estado.SetLabel(busca.toStdString());
}

// 10,000 videos added one by one as the import commands do: a presence test and an insert per row,
// each its own transaction. The videos go to a new category, removed again afterwards.
void inserir10000(benchmark::State& estado) {
    const qint64 biblioteca = 100;
    const QString nome = QStringLiteral("Importação");
    for (auto _ : estado) {
        estado.PauseTiming();
        mirvane::inserirCategoria(bd, nome, biblioteca);
        const qint64 categoria = mirvane::listarCategorias(bd, biblioteca).first().codigo;
        quint64 semente = 7;
        QList<mirvane::LinhaVideo> videos;
        for (qint64 i = 0; i < 10000; ++i) {
            mirvane::LinhaVideo v;
            v.codigo = codigo(totalVideos + i);
            v.titulo = titulo(i, semente);
            v.tempo = 215;
            v.data = QLocale().toString(QDate(2012, 1, 1).addDays(i % 1000), mirvane::formatoDataCurta());
            v.canal = QStringLiteral("Canal importado");
            v.descricao = QStringLiteral("Descrição importada %1").arg(i);
            v.categoria = categoria;
            v.canalId = QStringLiteral("UCimportado");
            videos.append(v);
        }
        estado.ResumeTiming();
        for (const mirvane::LinhaVideo& v : videos)
            if (!mirvane::videoNaCategoria(bd, v.codigo, categoria))
                exigir(mirvane::inserirVideo(bd, v), "insert");
        estado.PauseTiming();
        exigir(mirvane::contarVideos(bd, categoria) == 10000, "count");
        exigir(mirvane::removerCategoria(bd, categoria), "remove");
        estado.ResumeTiming();
    }
}

void registrar() {
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 3; ++p)
            for (int o = 0; o < 4; ++o)
                benchmark::RegisterBenchmark("paginaCategoria", paginaCategoria)
                    ->Args({c, p, o})
                    ->ArgNames({"grande0", "posicao", "ordem"})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(31)
                    ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("contarVideos", contarVideos)
        ->Arg(0)
        ->Arg(1)
        ->ArgName("grande0")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(31)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("inicio", inicio)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("titulosProntos", titulosProntos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    for (int espera : {0, 200, 1000})
        for (int busca = 0; busca < 4; ++busca)
            benchmark::RegisterBenchmark("buscaAposInicio", buscaAposInicio)
                ->Args({busca, espera})
                ->ArgNames({"busca", "esperaMs"})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
    for (int caso = 0; caso < 7; ++caso)
        for (int busca = 0; busca < 4; ++busca)
            benchmark::RegisterBenchmark("buscaDepois", buscaDepois)
                ->Args({busca, caso})
                ->ArgNames({"busca", "caso"})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(caso == 0   ? 11
                              : caso == 5 ? 3
                                          : 5)
                ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("inserir10000", inserir10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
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
    registrar();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bd = QSqlDatabase();
    mirvane::fecharBancoDados(conexao);
    return 0;
}
