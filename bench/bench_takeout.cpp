// Importing a Google Takeout playlist of 5,000 ids (today's layout, ids only) into a fresh library file,
// the titles, channels and durations looked up against the local fake server in batches of 50 through
// the service's consultarLote: today's service with a key (one videos.list a batch), the 2015 service
// (one feed request a video) and the keyless web service of a fresh install (one player request a
// video). One id in a hundred is unknown to the service and keeps its id as title. Peak memory: run it
// under /usr/bin/time -v.
#include "base/enderecos.h"
#include "base/erro.h"
#include "bibliotecaBancada.h"
#include "formatos/consultaLote.h"
#include "formatos/importacao.h"
#include "formatos/importacaoBiblioteca.h"
#include "servidorYouTube.h"
#include "youtube/servico.h"
#include "youtube/servicos.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace mirvane;
using namespace Qt::StringLiterals;

constexpr int videos = 5000;
constexpr int desconhecidos = videos / 100;

mirvane::teste::ServidorYouTube* servidor = nullptr;

const QByteArray& playlist() {
    static const QByteArray bytes = [] {
        QByteArray csv = "Video ID,Playlist Video Creation Timestamp\n";
        for (int i = 1; i <= videos; ++i) {
            // The fake server knows the endless channel's uploads "sf" + 9 digits; "zz" ids it does not.
            const char* prefixo = i % 100 == 0 ? "zz" : "sf";
            csv += prefixo + QByteArray::number(i).rightJustified(9, '0') + ",2023-12-07T15:57:57+00:00\n";
        }
        csv += "\n\n\n\n\n\n";
        return csv;
    }();
    return bytes;
}

// The services by their position in Options' list: v3 (with a key), v2, web.
void BM_ImportarTakeout(benchmark::State& state) {
    EscolhaServico escolha;
    escolha.servico = nomesServicos().value(static_cast<int>(state.range(0)));
    if (escolha.servico == u"v3"_s)
        escolha.chave = u"chave-de-bancada"_s;
    state.SetLabel(escolha.servico.toStdString());
    QNetworkAccessManager cliente;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const bancada::BibliotecaBancada biblioteca;
            servidor->limparRequisicoes();
            state.ResumeTiming();
            const ResultadoImportacao r = lerImportacao(playlist(), u"Bench-videos.csv"_s);
            const ResumoArmazenamento s =
                armazenarImportacao(biblioteca.bd(), r, biblioteca.codigo(), QString(), u"History"_s,
                                    novaConsultaDetalhes(cliente, novoServicoYouTube(escolha)));
            state.PauseTiming();
            if (s.copiados != videos || s.semTitulo != desconhecidos ||
                s.consultados != videos - desconhecidos)
                state.SkipWithError("the lookups did not give every title they should");
            state.counters["requests"] = static_cast<double>(servidor->requisicoes().size());
        }
        state.ResumeTiming();
    }
    state.counters["videos"] = videos;
}

} // namespace

BENCHMARK(BM_ImportarTakeout)
    ->ArgName("servico")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    mirvane::teste::ServidorYouTube fake;
    if (!fake.iniciar()) {
        std::fprintf(stderr, "the fake server did not start\n");
        return 1;
    }
    servidor = &fake;
    definirEnderecos(fake.enderecos());
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
