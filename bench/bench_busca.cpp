// The whole search against the local fake server, from the press of the play button to the page
// shown in the results window, and its parts: fetch, render, write, load. Measured for the 2015
// service (v2) and for today's (Data API v3: search.list, then videos.list), with the requests and
// the quota units one v3 search costs. Prints medians in ms.
#include "aparencia.h"
#include "aplicacao.h"
#include "enderecos.h"
#include "frmPesquisa.h"
#include "navegador.h"
#include "pastas.h"
#include "servidorYouTube.h"
#include "unitFuncoes.h"
#include "unitPrincipal.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));
    mirvane::teste::ServidorYouTube servidor;
    servidor.iniciar();
    mirvane::definirEnderecos(servidor.enderecos());
    mirvane::Navegador::definirFabrica([](QWidget* pai) { return new mirvane::NavegadorSimples(pai); });
    mirvane::aplicarAparencia(aplicacao);
    mirvane::TformPrincipalYTB janela;
    janela.show();
    mirvane::TformPesquisa* resultados = janela.formPesquisa();
    const QString modelo =
        janela.arquivoConfig->lerTexto(QStringLiteral("options"), QStringLiteral("template"));
    const int rodadas = argc > 1 ? QByteArray(argv[1]).toInt() : 21;
    const QString chave = QStringLiteral("chave-de-bench");
    const QString palavras = QStringLiteral("rock");

    for (const char* servico : {"v2", "v3"}) {
        const bool v3 = qstrcmp(servico, "v3") == 0;
        janela.arquivoConfig->gravarTexto(QStringLiteral("youtube"), QStringLiteral("servico"),
                                          QString::fromLatin1(servico));
        janela.arquivoConfig->gravarTexto(QStringLiteral("youtube"), QStringLiteral("chave"), chave);

        std::vector<double> total, busca, montagem, gravacao, carga;
        std::vector<double> pedidos, unidades;
        QElapsedTimer t;
        for (int i = 0; i < rodadas; ++i) {
            // The whole command, as the user starts it.
            janela.txtVideo->setText(palavras);
            servidor.limparRequisicoes();
            t.start();
            janela.btnPlay->click();
            total.push_back(t.nsecsElapsed() / 1e6);
            // What it asked of the API (the thumbnails the page shows are not counted).
            int n = 0, u = 0;
            for (const auto& r : servidor.requisicoes()) {
                if (r.caminho.startsWith(QLatin1String("/api/")) ||
                    r.caminho.startsWith(QLatin1String("/youtube/v3/")))
                    ++n;
                u += mirvane::teste::ServidorYouTube::unidadesCota(r);
            }
            pedidos.push_back(n);
            unidades.push_back(u);

            // The same steps one by one; rendering includes reading the template.
            const auto lerModelo = [&] {
                return mirvane::lerModeloPesquisa(mirvane::pastaAplicativo() +
                                                  QStringLiteral("templates_search/") + modelo);
            };
            QString pagina;
            if (v3) {
                t.start();
                const auto entradas = mirvane::pesquisarV3(*janela.gerenciadorHTTP, chave, palavras, 0, 2,
                                                           QDateTime::currentDateTimeUtc());
                busca.push_back(t.nsecsElapsed() / 1e6);
                t.start();
                pagina = mirvane::montarPaginaEntradas(lerModelo(), entradas);
            } else {
                t.start();
                const QString corpo = mirvane::obterTextoUrl(*janela.gerenciadorHTTP,
                                                             mirvane::montarUrlPesquisa(1, palavras, 0, 2));
                busca.push_back(t.nsecsElapsed() / 1e6);
                t.start();
                pagina = mirvane::montarPaginaPesquisa(lerModelo(), corpo);
            }
            montagem.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            const QString caminho = mirvane::gravarPaginaPesquisa(pagina);
            gravacao.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            resultados->carregarPagina(QUrl::fromLocalFile(caminho));
            carga.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf(
            "%s search of 50 results, %d rounds, medians: whole %.2f ms; fetch %.2f ms, render %.2f ms, "
            "write %.2f ms, load %.2f ms; %.0f API requests, %.0f quota units per search\n",
            servico, rodadas, mediana(total), mediana(busca), mediana(montagem), mediana(gravacao),
            mediana(carga), mediana(pedidos), mediana(unidades));
    }
    return 0;
}
