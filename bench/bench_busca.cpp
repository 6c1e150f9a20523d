// The whole search against the local fake server, from the press of the play button to the page
// shown in the results window, and its parts: fetch, render, write, load. Prints medians in ms.
#include "aparencia.h"
#include "aplicacao.h"
#include "enderecos.h"
#include "frmPesquisa.h"
#include "navegador.h"
#include "pastas.h"
#include "servidorYouTube.h"
#include "unitFuncoes.h"
#include "unitPrincipal.h"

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

    std::vector<double> total, busca, montagem, gravacao, carga;
    QElapsedTimer t;
    for (int i = 0; i < rodadas; ++i) {
        // The whole command, as the user starts it.
        janela.txtVideo->setText(QStringLiteral("rock"));
        t.start();
        janela.btnPlay->click();
        total.push_back(t.nsecsElapsed() / 1e6);

        // The same steps one by one.
        t.start();
        const QString corpo = mirvane::obterTextoUrl(
            *janela.gerenciadorHTTP, mirvane::montarUrlPesquisa(1, QStringLiteral("rock"), 0, 2));
        busca.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        const auto m = mirvane::lerModeloPesquisa(mirvane::pastaAplicativo() +
                                                  QStringLiteral("templates_search/") + modelo);
        const QString pagina = mirvane::montarPaginaPesquisa(m, corpo);
        montagem.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        const QString caminho = mirvane::gravarPaginaPesquisa(pagina);
        gravacao.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        resultados->carregarPagina(QUrl::fromLocalFile(caminho));
        carga.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("search of 50 results, %d rounds, medians: whole %.2f ms; fetch %.2f ms, render %.2f ms, "
                "write %.2f ms, load %.2f ms\n",
                rodadas, mediana(total), mediana(busca), mediana(montagem), mediana(gravacao),
                mediana(carga));
    return 0;
}
