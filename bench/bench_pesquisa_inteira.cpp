// The whole search against the local fake server, from the press of the play button to the page
// shown in the results window, and its parts (fetch, render, write, load), for every service: the 2015
// feed (v2), the Data API v3 (search.list, then one videos.list for the 50 results), YouTube's own JSON
// API (web: the first page and its continuations) and an Invidious instance (pages of 20). Counters give
// the API requests, the bytes of their answers and the quota units one search costs (thumbnails the
// page shows are not counted).
#include "aparencia.h"
#include "aplicacao.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "dialogos.h"
#include "frmPesquisa.h"
#include "gui/apoioJanelas.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "servidorYouTube.h"
#include "unitFuncoes.h"
#include "youtube/player.h"
#include "youtubeWebFake.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Ambiente {
    mirvane::teste::ServidorYouTube servidor;
    std::unique_ptr<mirvane::Nucleo> nucleo;
    std::unique_ptr<mirvane::TformPrincipalYTB> janela;
    QString modelo;
    QStringList erros; // message boxes the searches would have shown
};

Ambiente* ambiente = nullptr;

const QString chave = QStringLiteral("chave-de-bench");
const QString palavras = QStringLiteral("rock");

void escolherServico(const char* servico) {
    mirvane::EscolhaServico e;
    e.servico = QString::fromLatin1(servico);
    e.chave = chave;
    e.instancia = mirvane::teste::instanciaInvidious(ambiente->servidor.base());
    mirvane::teste::configuracaoDe(*ambiente->nucleo).gravarEscolhaServico(e);
}

std::unique_ptr<mirvane::ServicoYouTube> servicoDe(const char* servico) {
    escolherServico(servico);
    return mirvane::teste::servicoYouTubeDe(*ambiente->nucleo);
}

bool ehPedidoApi(const QString& caminho) {
    for (const char* prefixo : {"/api/", "/youtube/v3/", "/youtubei/v1/", "/invidious/api/"})
        if (caminho.startsWith(QLatin1String(prefixo)))
            return true;
    return false;
}

// Bytes of the answers of the API, as announced by each answer.
qint64 bytesRecebidos = 0;

bool ehV2(const char* servico) {
    return qstrcmp(servico, "v2") == 0;
}

// The command as the user starts it: words in the box, the button pressed; the click returns once
// the results window shows the page.
void pesquisaInteira(benchmark::State& estado, const char* servico) {
    escolherServico(servico);
    auto& servidor = ambiente->servidor;
    mirvane::teste::controle<QLineEdit>(ambiente->janela, "txtVideo")->setText(palavras);
    auto* botao = mirvane::teste::controle<QPushButton>(ambiente->janela, "btnPlay");
    int pedidos = 0, unidades = 0;
    qint64 bytes = 0, enviados = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        servidor.limparRequisicoes();
        bytesRecebidos = 0;
        estado.ResumeTiming();
        botao->click();
        estado.PauseTiming();
        pedidos = unidades = 0;
        enviados = 0;
        for (const auto& r : servidor.requisicoes()) {
            if (ehPedidoApi(r.caminho)) {
                ++pedidos;
                enviados += r.corpo.size();
            }
            unidades += mirvane::teste::ServidorYouTube::unidadesCota(r);
        }
        bytes = bytesRecebidos;
        estado.ResumeTiming();
    }
    if (!ambiente->erros.isEmpty())
        estado.SkipWithError(ambiente->erros.constFirst().toUtf8().constData());
    estado.counters["pedidos_api"] = pedidos;
    estado.counters["bytes_respostas"] = double(bytes);
    estado.counters["bytes_corpos_enviados"] = double(enviados);
    estado.counters["unidades_cota"] = unidades;
}

// Only the requests and the reading of their answers.
void pedidosELeitura(benchmark::State& estado, const char* servico) {
    auto& cliente = mirvane::teste::clienteHttpDe(*ambiente->nucleo);
    const auto s = servicoDe(servico);
    for (auto _ : estado) {
        if (ehV2(servico))
            benchmark::DoNotOptimize(
                mirvane::obterTextoUrl(cliente, mirvane::montarUrlPesquisa(1, palavras, 0, 2)));
        else
            benchmark::DoNotOptimize(s->pesquisar(cliente, palavras, 0, 2, QDateTime::currentDateTimeUtc(),
                                                  mirvane::TextosPesquisa{}));
    }
}

// Reading the template and rendering the page from what the requests gave.
void montagem(benchmark::State& estado, const char* servico) {
    auto& cliente = mirvane::teste::clienteHttpDe(*ambiente->nucleo);
    const auto s = servicoDe(servico);
    const QList<mirvane::EntradaPesquisa> entradas =
        ehV2(servico) ? QList<mirvane::EntradaPesquisa>()
                      : s->pesquisar(cliente, palavras, 0, 2, QDateTime::currentDateTimeUtc(),
                                     mirvane::TextosPesquisa{});
    const QString corpo = ehV2(servico)
                              ? mirvane::obterTextoUrl(cliente, mirvane::montarUrlPesquisa(1, palavras, 0, 2))
                              : QString();
    const QString arquivo =
        mirvane::pastaAplicativo() + QStringLiteral("templates_search/") + ambiente->modelo;
    for (auto _ : estado) {
        const mirvane::ModeloPesquisa modelo = mirvane::lerModeloPesquisa(arquivo);
        benchmark::DoNotOptimize(ehV2(servico) ? mirvane::montarPaginaPesquisa(modelo, corpo)
                                               : mirvane::montarPaginaEntradas(modelo, entradas));
    }
}

// Writing the page file and loading it into the results window's web engine (the same for both).
void gravacaoECarga(benchmark::State& estado) {
    const mirvane::ModeloPesquisa modelo = mirvane::lerModeloPesquisa(
        mirvane::pastaAplicativo() + QStringLiteral("templates_search/") + ambiente->modelo);
    const QString pagina = mirvane::montarPaginaEntradas(
        modelo, mirvane::pesquisarV3(mirvane::teste::clienteHttpDe(*ambiente->nucleo), chave, palavras, 0, 2,
                                     QDateTime::currentDateTimeUtc(), mirvane::TextosPesquisa{}));
    for (auto _ : estado)
        mirvane::teste::resultadosDe()->carregarPagina(
            QUrl::fromLocalFile(mirvane::gravarPaginaPesquisa(pagina)));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));
    mirvane::aplicarAparencia(aplicacao);
    // The player is not part of a search; the results window keeps its web engine.
    mirvane::Navegador::definirFabrica([](QWidget* pai) { return new mirvane::NavegadorSimples(pai); });

    Ambiente a;
    ambiente = &a;
    a.servidor.iniciar();
    mirvane::definirEnderecos(a.servidor.enderecos());
    mirvane::definirEnderecoApiPlayer(a.servidor.enderecoApiPlayer());
    mirvane::dialogos::definirRespondedor([&a](const mirvane::dialogos::Pedido& p) {
        a.erros.append(p.texto);
        return QString();
    });
    mirvane::teste::abrirPrograma(a.nucleo, a.janela);
    a.janela->show();
    QObject::connect(&mirvane::teste::clienteHttpDe(*a.nucleo), &QNetworkAccessManager::finished,
                     a.janela.get(), [](QNetworkReply* r) {
                         if (ehPedidoApi(r->url().path()))
                             bytesRecebidos += r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                     });
    a.modelo = mirvane::teste::configuracaoDe(*a.nucleo).texto(mirvane::Configuracao::Chave::modeloPesquisa);
    // The results window makes its web engine on the first search: not measured, for either service.
    escolherServico("v2");
    mirvane::teste::controle<QLineEdit>(a.janela, "txtVideo")->setText(palavras);
    mirvane::teste::controle<QPushButton>(a.janela, "btnPlay")->click();

    for (const char* servico : {"v2", "v3", "web", "invidious"}) {
        const std::string nome(servico);
        benchmark::RegisterBenchmark(("pesquisa " + nome + ": botao ate a pagina mostrada").c_str(),
                                     pesquisaInteira, servico)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("pesquisa " + nome + ": pedidos e leitura").c_str(), pedidosELeitura,
                                     servico)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("pesquisa " + nome + ": modelo e pagina").c_str(), montagem, servico)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("pesquisa: gravar e carregar a pagina", gravacaoECarga)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mirvane::teste::fecharPrograma(a.nucleo, a.janela);
    mirvane::dialogos::definirRespondedor({});
    return 0;
}
