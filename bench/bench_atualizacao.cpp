// The refresh of 1,000 followed channels against the fake server, which runs as a process of its own so
// that its work and memory are not counted: wall time, requests, and the peak resident memory above the
// program at rest before it (the peak is reset through /proc/self/clear_refs). The first refresh brings
// every channel's 15 videos, and looks up the first durations; the second finds them known.
#include "base/enderecos.h"
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "canais/atualizacaoCanais.h"
#include "servidorYouTube.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace mirvane;
using namespace Qt::StringLiterals;

struct Ambiente {
    QProcess servidor;
    QTemporaryDir pasta;
    QSqlDatabase bd;
    std::unique_ptr<QNetworkAccessManager> cliente;
};
Ambiente* ambiente = nullptr;

// kB of the process's status line ("VmRSS:", "VmHWM:").
double memoriaKb(const char* campo) {
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void zerarPico() {
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void iniciar() {
    ambiente = new Ambiente;
    ambiente->servidor.start(QStringLiteral(MIRVANE_SERVIDOR_FAKE), {u"--port"_s, u"0"_s});
    if (!ambiente->servidor.waitForStarted() || !ambiente->servidor.waitForReadyRead(10000))
        throw Erro(u"the fake server did not start"_s);
    static const QRegularExpression base(u"(http://127\\.0\\.0\\.1:\\d+)"_s);
    const QRegularExpressionMatch m =
        base.match(QString::fromUtf8(ambiente->servidor.readAllStandardOutput()));
    if (!m.hasMatch())
        throw Erro(u"the fake server did not say its address"_s);
    definirEnderecos(teste::ServidorYouTube::enderecosEm(m.captured(1)));
    ambiente->bd = abrirBancoDados(ambiente->pasta.filePath(u"bd_library.abs"_s), u"bench"_s);
    QList<CanalParaSeguir> canais;
    for (int n = 1; n <= teste::canaisGerados; ++n)
        canais.append({teste::ServidorYouTube::canalGerado(n), {}, {}});
    seguirCanais(ambiente->bd, canais, QDateTime::currentDateTimeUtc());
    ambiente->cliente = std::make_unique<QNetworkAccessManager>();
}

void terminar() {
    ambiente->cliente.reset();
    ambiente->bd = QSqlDatabase();
    fecharBancoDados(u"bench"_s);
    ambiente->servidor.kill();
    ambiente->servidor.waitForFinished();
    delete ambiente;
}

void BM_Atualizar(benchmark::State& estado) {
    EscolhaServico web;
    web.servico = u"web"_s;
    for (auto _ : estado) {
        AtualizacaoCanais atualizacao(*ambiente->cliente);
        QEventLoop laco;
        ResumoAtualizacao resumo;
        QObject::connect(&atualizacao, &AtualizacaoCanais::concluida, &laco, [&](const ResumoAtualizacao& r) {
            resumo = r;
            laco.quit();
        });
        const double emRepouso = memoriaKb("VmRSS:");
        zerarPico();
        QElapsedTimer relogio;
        relogio.start();
        atualizacao.iniciar(ambiente->bd, web);
        laco.exec();
        estado.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
        estado.counters["requests"] = resumo.pedidos;
        estado.counters["refreshed"] = resumo.atualizados;
        estado.counters["failed"] = resumo.falhas;
        estado.counters["durations"] = resumo.duracoes;
        estado.counters["MB_above_rest"] = (memoriaKb("VmHWM:") - emRepouso) / 1024.0;
        estado.counters["MB_rest"] = emRepouso / 1024.0;
        estado.counters["entries"] = static_cast<double>(contarFeed(ambiente->bd, {}));
    }
}

} // namespace

BENCHMARK(BM_Atualizar)->Name("BM_Atualizar/first")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Atualizar)
    ->Name("BM_Atualizar/second")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    try {
        iniciar();
        benchmark::RunSpecifiedBenchmarks();
        terminar();
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
