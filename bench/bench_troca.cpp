// Exchange files at 10,000 entries. The whole export and import commands of the library window, with
// the wait window shown and its text changed for every entry, and an import that keeps one presence
// test and one insert per entry with no transaction around them; then their parts: building the
// document, reading it, the presence tests alone, storing the entries without a window.
#include "aparencia.h"
#include "aplicacao.h"
#include "base/pastas.h"
#include "dialogos.h"
#include "frmBiblioteca.h"
#include "navegador.h"
#include "unitFuncoes.h"
#include "unitPrincipal.h"

#include "nucleo/nucleo.h"

#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace mirvane;

// Fills one source category with generated videos, writes it out as an exchange file, and times
// export, import and their separate steps on that data. main opens the windows, calls
// prepararOrigem and only then sets the global pointer the benchmarks work through. The benchmarks
// share one database: those that store entries, and the presence test, create categories of their
// own, so the source category stays as it was prepared.
constexpr int entradas = 10000;

// Counts the repaints of the wait window's text, to show that it kept changing on screen.
class ContadorPinturas : public QObject {
public:
    int pinturas = 0;

protected:
    // Installed on the application object, the filter sees events of the interface thread's
    // objects, so it picks out the label by name. Returning false lets each event go on to its
    // receiver; true would stop the painting.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && objeto->objectName() == QLatin1String("labelInfo"))
            ++pinturas;
        return false;
    }
};

struct Ambiente {
    Nucleo* nucleo = nullptr;
    // Not owned: the window is a local of main that outlives this struct.
    TformPrincipalYTB* principal = nullptr;
    std::unique_ptr<TformBiblioteca> biblioteca;
    // Code of the library row in the database, unlike the member without the underscore, which is
    // the window.
    qint64 biblioteca_ = 0;
    qint64 origem = 0;
    int categorias = 0;
    QString arquivo;
    QList<LinhaVideo> linhas;
    QByteArray documento;

    QSqlDatabase bd() const { return nucleo->bd(); }

    // Adds an empty category under a name not used before, as the counter only grows, then finds
    // its code by listing the library's categories and comparing names. Returns 0 if the name is
    // not in the list.
    qint64 novaCategoria() {
        const QString nome = QStringLiteral("Categoria %1").arg(++categorias);
        inserirCategoria(bd(), nome, biblioteca_);
        for (const LinhaCategoria& c : listarCategorias(bd(), biblioteca_))
            if (c.nome == nome)
                return c.codigo;
        return 0;
    }
};

Ambiente* ambiente = nullptr;

// Titles and descriptions of the sizes and characters real ones have.
void prepararOrigem(Ambiente& a) {
    inserirBiblioteca(a.bd(), QStringLiteral("Troca"));
    a.biblioteca_ = buscarCodigo(a.bd(), QStringLiteral("tb_biblioteca"), QStringLiteral("biblioteca_nome"),
                                 QStringLiteral("biblioteca_codigo"), QStringLiteral("Troca"));
    a.origem = a.novaCategoria();
    // One transaction around all the inserts: without it SQLite would commit each of the 10,000
    // rows separately.
    a.bd().transaction();
    for (int i = 0; i < entradas; ++i) {
        LinhaVideo v;
        // Pads the number to ten digits, so 7 becomes "v0000000007": always 11 characters, and
        // different for each row.
        v.codigo = QStringLiteral("v%1").arg(i, 10, 10, QLatin1Char('0'));
        v.titulo = QStringLiteral("Lição de música nº %1 – \"Ação & Coração\" <ao vivo> 🎸").arg(i);
        v.tempo = 60 + i % 3600;
        v.data = QLocale().toString(QDate(2010, 1, 1).addDays(i % 1800), formatoDataCurta());
        v.canal = QStringLiteral("Estúdio Aurora");
        v.descricao = QStringLiteral("Segunda parte do curso.\r\nInscreva-se no canal e ative o sininho!\r\n"
                                     "Partituras: http://example.com/partituras?id=%1&formato=pdf\r\n"
                                     "Tópicos: afinação, acordes, ritmo, improvisação.")
                          .arg(i);
        v.categoria = a.origem;
        v.canalId = QStringLiteral("UCestudioAurora");
        // Only every seventh video can have a saved position: 7 gives 7, 8 gives 0, and 301 gives
        // 1.
        v.tempoSalvo = i % 7 == 0 ? i % 300 : 0;
        inserirVideo(a.bd(), v);
    }
    a.bd().commit();
    // The rows are read back from the database, so the document is made from stored data and not
    // from the values above.
    a.linhas = listarVideosCategoria(a.bd(), a.origem);
    a.documento = montarArquivoTroca(a.linhas);
    a.arquivo = pastaTemporaria() + QStringLiteral("bench_troca.mrv");
    gravarArquivoTroca(a.arquivo, a.documento);
}

void ComandoExportar(benchmark::State& estado) {
    Ambiente& a = *ambiente;
    a.biblioteca->codigoCategoria = QString::number(a.origem);
    ContadorPinturas contador;
    qApp->installEventFilter(&contador);
    for (auto _ : estado) {
        // The export answers the reason it failed, nothing when it wrote the file.
        if (a.biblioteca->exportarVideosArquivo(a.arquivo))
            estado.SkipWithError("export failed");
    }
    qApp->removeEventFilter(&contador);
    estado.counters["wait_text_repaints"] =
        benchmark::Counter(contador.pinturas, benchmark::Counter::kAvgIterations);
    estado.counters["bytes"] = double(a.documento.size());
}

void ComandoImportar(benchmark::State& estado) {
    Ambiente& a = *ambiente;
    ContadorPinturas contador;
    qApp->installEventFilter(&contador);
    for (auto _ : estado) {
        estado.PauseTiming();
        // A new category for each iteration: in one already filled, the entries would be found
        // present and the import would do different work. Creating it is not timed.
        a.biblioteca->codigoCategoria = QString::number(a.novaCategoria());
        estado.ResumeTiming();
        if (!a.biblioteca->importarVideosArquivo(a.arquivo))
            estado.SkipWithError("import failed");
    }
    qApp->removeEventFilter(&contador);
    estado.counters["wait_text_repaints"] =
        benchmark::Counter(contador.pinturas, benchmark::Counter::kAvgIterations);
}

void MontarDocumento(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(montarArquivoTroca(ambiente->linhas));
}

void LerListaCategoria(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(listarVideosCategoria(ambiente->bd(), ambiente->origem));
}

void LerDocumento(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(lerArquivoTroca(ambiente->documento));
}

void TestesPresenca(benchmark::State& estado) {
    const QList<EntradaTroca> lidas = lerArquivoTroca(ambiente->documento);
    // The category stays empty, so each of the tests is a miss, as in an import into a new
    // category.
    const qint64 vazia = ambiente->novaCategoria();
    for (auto _ : estado) {
        for (const EntradaTroca& e : lidas)
            benchmark::DoNotOptimize(videoNaCategoria(ambiente->bd(), e.codigo, vazia));
    }
}

void GuardarEntradasSemJanela(benchmark::State& estado) {
    // The document is parsed once before the loop, so the time covers only importarEntradas.
    const QList<EntradaTroca> lidas = lerArquivoTroca(ambiente->documento);
    for (auto _ : estado) {
        estado.PauseTiming();
        const qint64 categoria = ambiente->novaCategoria();
        estado.ResumeTiming();
        benchmark::DoNotOptimize(importarEntradas(ambiente->bd(), lidas, categoria));
    }
}

// Every benchmark is timed on the wall clock: the commands wait for the disk and the window system.
BENCHMARK(ComandoExportar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Each iteration leaves another filled category behind, so a fixed count makes the database grow
// by the same amount in each run.
BENCHMARK(ComandoImportar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(LerListaCategoria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(MontarDocumento)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(LerDocumento)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(TestesPresenca)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Benchmarks run in the order registered, so this one starts with the categories filled by
// ComandoImportar already in the database.
BENCHMARK(GuardarEntradasSemJanela)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        definirPastaAplicativo(QString::fromUtf8(dados));
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    aplicarAparencia(aplicacao);
    // The import's summary box is answered at once.
    dialogos::definirRespondedor([](const dialogos::Pedido&) { return QString(); });

    Nucleo nucleo;
    TformPrincipalYTB principal(nucleo);
    principal.show();
    Ambiente a;
    a.nucleo = &nucleo;
    a.principal = &principal;
    a.biblioteca = std::make_unique<TformBiblioteca>(nucleo, &principal);
    a.biblioteca->prepararAbertura();
    a.biblioteca->show();
    prepararOrigem(a);
    ambiente = &a;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    a.biblioteca.reset();
    return 0;
}
