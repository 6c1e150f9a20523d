// The library's video details window against the local fake server: from the menu command to the
// window shown, and apart from it the two network parts, the live lookup (interface thread) and the
// thumbnail download (worker thread). The lookup is measured for both services (the 2015 feed, and
// today's videos.list with a key).
#include "aparencia.h"
#include "aplicacao.h"
#include "base/arquivoIni.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "frmBiblioteca.h"
#include "frmInfoVideo.h"
#include "gui/apoioJanelas.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "servidorYouTube.h"
#include "youtube/miniatura.h"
#include "youtube/player.h"
#include "youtube/registros.h"
#include "youtube/servico.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <string>
#include <utility>

namespace {

struct Ambiente {
    mirvane::teste::ServidorYouTube servidor;
    std::unique_ptr<mirvane::Nucleo> nucleo;
    std::unique_ptr<mirvane::TformPrincipalYTB> principal;
    std::unique_ptr<mirvane::TformBiblioteca> biblioteca;
};

Ambiente* ambiente = nullptr;

mirvane::TformInfoVideo* janelaAberta() {
    return mirvane::teste::janelasAbertas<mirvane::TformInfoVideo>().value(0);
}

// Pumps events in slices of at most 5 ms until the condition holds. There is no time limit, so the
// condition must be one that events or a worker thread will make true.
void esperar(const std::function<bool()>& pronto) {
    while (!pronto())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The service the details ask: the 2015 feed, or today's videos.list with a key.
std::unique_ptr<mirvane::ServicoYouTube> escolherServico(const QString& servico) {
    mirvane::Configuracao& config = mirvane::teste::configuracaoDe(*ambiente->nucleo);
    mirvane::EscolhaServico escolha = config.escolhaServico(false);
    escolha.servico = servico;
    escolha.chave = servico == QLatin1String("v3") ? QStringLiteral("chave-de-medida") : QString();
    config.gravarEscolhaServico(escolha);
    return mirvane::teste::servicoYouTubeDe(*ambiente->nucleo);
}

void detalhesAteAJanela(benchmark::State& estado, const QString& servico) {
    escolherServico(servico);
    QAction* detalhes = mirvane::teste::controle<QAction>(ambiente->biblioteca, "mpopVideoInfo");
    for (auto _ : estado) {
        detalhes->trigger();
        mirvane::TformInfoVideo* d = nullptr;
        esperar([&] { return (d = janelaAberta()) != nullptr; });
        estado.PauseTiming();
        d->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estado.ResumeTiming();
    }
}

void consulta(benchmark::State& estado, const QString& servico) {
    const std::unique_ptr<mirvane::ServicoYouTube> escolhido = escolherServico(servico);
    const QString id = mirvane::teste::idNormal();
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            escolhido->consultarDetalhes(mirvane::teste::clienteHttpDe(*ambiente->nucleo), id));
}

void miniatura(benchmark::State& estado) {
    const QString endereco = mirvane::enderecoMiniatura(mirvane::teste::idNormal());
    for (auto _ : estado) {
        // On a worker, as the window downloads it; this thread serves meanwhile.
        QFuture<QImage> f =
            QtConcurrent::run([endereco] { return mirvane::baixarMiniatura(endereco, 60000); });
        // Calling result() straight away would block this thread, and the server could not answer
        // the worker. Once the future is finished, result() returns without waiting.
        esperar([&] { return f.isFinished(); });
        benchmark::DoNotOptimize(f.result());
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));
    mirvane::aplicarAparencia(aplicacao);
    mirvane::Navegador::definirFabrica([](QWidget* pai) { return new mirvane::NavegadorSimples(pai); });

    Ambiente a;
    ambiente = &a;
    a.servidor.iniciar();
    mirvane::definirEnderecos(a.servidor.enderecos());
    mirvane::definirEnderecoApiPlayer(a.servidor.enderecoApiPlayer());
    mirvane::teste::abrirPrograma(a.nucleo, a.principal);
    a.principal->show();
    QSqlDatabase bd = mirvane::teste::bibliotecaDe(*a.nucleo);
    mirvane::inserirBiblioteca(bd, QStringLiteral("Música"));
    const qint64 b =
        mirvane::buscarCodigo(bd, QStringLiteral("tb_biblioteca"), QStringLiteral("biblioteca_nome"),
                              QStringLiteral("biblioteca_codigo"), QStringLiteral("Música"));
    mirvane::inserirCategoria(bd, QStringLiteral("Rock"), b);
    mirvane::LinhaVideo v;
    v.codigo = mirvane::teste::idNormal();
    v.titulo = QStringLiteral("Sunset Drive");
    v.descricao = QStringLiteral("Guardada.");
    v.categoria = mirvane::listarCategorias(bd, b).constFirst().codigo;
    mirvane::inserirVideo(bd, v);

    a.biblioteca = std::make_unique<mirvane::TformBiblioteca>(*a.nucleo, a.principal.get());
    a.biblioteca->prepararAbertura();
    a.biblioteca->show();
    mirvane::teste::escolherItem(a.biblioteca, "cmbListagemBiblioteca", 0);
    mirvane::teste::controle<QTableWidget>(a.biblioteca, "gridCategorias")->selectRow(0);
    mirvane::teste::controle<QTableWidget>(a.biblioteca, "gridVideos")->selectRow(0);

    for (const char* nome : {"v2", "v3"}) {
        const QString servico = QLatin1String(nome);
        benchmark::RegisterBenchmark((std::string("detalhes ") + nome + ": comando ate a janela").c_str(),
                                     detalhesAteAJanela, servico)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("detalhes ") + nome + ": consulta ao vivo").c_str(),
                                     consulta, servico)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("detalhes: miniatura (worker)", miniatura)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    a.biblioteca.reset();
    mirvane::teste::fecharPrograma(a.nucleo, a.principal);
    return 0;
}
