// Rendering a full page of search results (50 entries) from the pretty-printed feed.
#include "youtube/pesquisa.h"

#include "geradorFeedPesquisa.h"

#include <benchmark/benchmark.h>

#include <QLocale>

namespace {

// Times only the building of the page: the template is read and the feed generated once, before
// the loop. The default locale is fixed first, so that text formatted with it does not depend on
// the machine's settings.
void renderizarPagina(benchmark::State& estado) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const mirvane::ModeloPesquisa modelo =
        mirvane::lerModeloPesquisa(QStringLiteral(MIRVANE_MODELOS_FONTE "/lista_compacta.html"));
    const QString feed = feedgerado::gerarFeedPesquisa(50);
    // Declared outside the loop so the last page's length can be reported afterwards.
    qsizetype tamanho = 0;
    for (auto _ : estado) {
        const QString pagina = mirvane::montarPaginaPesquisa(modelo, feed);
        tamanho = pagina.size();
        benchmark::DoNotOptimize(pagina.constData());
    }
    estado.counters["feed_KB"] = static_cast<double>(feed.toUtf8().size()) / 1024.0;
    estado.counters["pagina_KB"] = static_cast<double>(tamanho) / 1024.0;
}
BENCHMARK(renderizarPagina)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
