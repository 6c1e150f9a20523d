// Searching from the main window against the fake YouTube server, in the real web engine: the feed
// request, the page in the results window, a click on a result playing it, the docking.
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "biblioteca/bancoDados.h"
#include "frmMoverCategoria.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Runs a script in the results page and waits for its value.

} // namespace

class TesteJanelaPesquisa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pesquisaMostraResultados();
    void cliqueEmResultadoToca();
    void titulosAparecemComoTexto();
    void segundaPesquisaSubstituiPagina();
    void filtrosEntramNaConsulta();
    void falhasMostramMensagem_data();
    void falhasMostramMensagem();
    void modeloAusenteFalha();
    void outrosLinksNavegam();
    void cliqueDuranteOutraPesquisaSoCancela();
    void linkSemCerquilha();
    void miniaturaTravadaNaoPrendeAPesquisa();
    void entradasAntesDasMiniaturas();
    void filtroMudadoPesquisaDeNovo();
    void maisResultadosEMarcaDoTocado();
    void resultadoParaCategoria();

private:
    QWebEngineView* visao() { return resultadosDe()->webPesquisa(); }
    void pesquisar(const QString& palavras) {
        controle<QLineEdit>("txtVideo")->setText(palavras);
        QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
        clicar("btnPlay");
    }
    // The query of each search request the server got since it last forgot them.
    QStringList consultas() const {
        QStringList r;
        for (const Requisicao& p : servidor.requisicoes())
            if (p.caminho == u"/api/feeds/api/videos"_s)
                r.append(p.parametrosBrutos);
        return r;
    }

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteJanelaPesquisa::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    definirTempoLimiteTransferencia(1500);
    gravador.instalar();
    abrirPrograma(nucleo, janela);
    usarServicoV2(configuracaoDe(*nucleo));
    janela->show();
    janela->move(330, 20);
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    // The maker's start page is asked for once the window is up, before the tests' own requests.
    QVERIFY(servidor.esperarRequisicao(u"/maker/update/mirvane/index.php"_s));
}

void TesteJanelaPesquisa::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
}

void TesteJanelaPesquisa::init() {
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
}

void TesteJanelaPesquisa::pesquisaMostraResultados() {
    TformPesquisa* resultados = resultadosDe();
    QVERIFY(!resultados->isVisible());
    pesquisar(u"Rock"_s);
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());

    // The search's request (the player's start page may still be loading beside it, on a busy machine).
    QCOMPARE(
        consultas(),
        QStringList{u"q=rock&prettyprint=true&alt=json&max-results=50&start-index=1&orderby=relevance"_s});

    // The page of the chosen template, docked at the main window's left with the template's width.
    QVERIFY(resultados->isVisible());
    QCOMPARE(resultados->width(), 320);
    QCOMPARE(resultados->frameGeometry().left(),
             janela->frameGeometry().left() - resultados->frameGeometry().width() - 4);
    QCOMPARE(resultados->frameGeometry().top(), janela->frameGeometry().top());
    QVERIFY(visao()->url().isLocalFile());
    QCOMPARE(visao()->url().fileName(), u"search.html"_s);
    QCOMPARE(rodarScript(visao(), u"document.querySelectorAll('a[href*=navegador]').length"_s).toInt(), 50);
    // The thumbnails of the results come from the thumbnail host.
    QVERIFY(servidor.esperarRequisicao(u"/thumbs/vi/"_s, 10000));
    guardarImagem(resultados, u"pesquisa_resultados"_s);

    // The window follows the main window while it shows.
    janela->move(360, 40);
    QTRY_COMPARE(resultados->frameGeometry().left(),
                 janela->frameGeometry().left() - resultados->frameGeometry().width() - 4);
}

void TesteJanelaPesquisa::cliqueEmResultadoToca() {
    const QString id = rodarScript(visao(), u"document.querySelector('a[href*=navegador]').href"_s)
                           .toString()
                           .section(u"v="_s, 1)
                           .left(11);
    QCOMPARE(id.size(), 11);
    definirCategoriaTocada(*nucleo, u"7"_s);
    rodarScript(visao(), u"document.querySelector('a[href*=navegador]').click(); true"_s);
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/v/"_s + id, 15000));
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), enderecoAssistir(id));
    QCOMPARE(categoriaTocadaDe(*nucleo), u"0"_s);
    QCOMPARE(videoAtualDe(*nucleo).id, id);
    QVERIFY(gravador.pedidos.isEmpty());
    // The results page stays where it was.
    QCOMPARE(visao()->url().fileName(), u"search.html"_s);
}

void TesteJanelaPesquisa::titulosAparecemComoTexto() {
    const VideoAmostra* v = ServidorYouTube::video(idAcentos());
    pesquisar(u"musica acao"_s);
    QVERIFY(gravador.pedidos.isEmpty());
    // The title shows literally: no element made of its angle brackets, the text exactly as in the feed.
    QCOMPARE(rodarScript(visao(), u"document.getElementsByTagName('live').length"_s).toInt(), 0);
    QVERIFY(rodarScript(visao(), u"document.body.innerText"_s).toString().contains(v->titulo));
    QCOMPARE(rodarScript(visao(), u"document.querySelector('a[href*=navegador]').getAttribute('title')"_s)
                 .toString(),
             v->titulo);
}

void TesteJanelaPesquisa::segundaPesquisaSubstituiPagina() {
    pesquisar(u"licao"_s);
    const QString texto = rodarScript(visao(), u"document.body.innerText"_s).toString();
    QVERIFY(texto.contains(u"Lição de Rock"_s));
    QVERIFY(!texto.contains(ServidorYouTube::video(idAcentos())->titulo));
}

void TesteJanelaPesquisa::filtrosEntramNaConsulta() {
    controle<QComboBox>(resultadosDe(), "cmbDataEnvio")->setCurrentIndex(1);
    controle<QComboBox>(resultadosDe(), "cmbClassificacao")->setCurrentIndex(0);
    pesquisar(u"rock & roll #1 100%"_s);
    controle<QComboBox>(resultadosDe(), "cmbDataEnvio")->setCurrentIndex(0);
    controle<QComboBox>(resultadosDe(), "cmbClassificacao")->setCurrentIndex(2);
    // Thumbnails of the page before may still be coming in: the search is the feed's request.
    Requisicao feed;
    for (const Requisicao& r : servidor.requisicoes())
        if (feed.caminho.isEmpty() && r.caminho.startsWith(u"/api/feeds/api/videos"_s))
            feed = r;
    QCOMPARE(feed.parametrosBrutos, u"q=rock+%26+roll+%231+100%25&prettyprint=true&alt=json&max-results=50"
                                    "&start-index=1&orderby=published&time=today"_s);
}

void TesteJanelaPesquisa::falhasMostramMensagem_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("travar");
    QTest::addColumn<int>("cortar");
    QTest::addColumn<bool>("naoJson");
    QTest::addColumn<int>("gotejar");
    QTest::addColumn<bool>("soCabecalhos");
    QTest::addColumn<bool>("erro");
    QTest::newRow("503") << 503 << false << -1 << false << 0 << false << true;
    QTest::newRow("sem resposta") << 0 << true << -1 << false << 0 << false << true;
    QTest::newRow("corpo cortado") << 0 << false << 200 << false << 0 << false << true;
    QTest::newRow("corpo gotejando") << 0 << false << -1 << false << 500 << false << true;
    QTest::newRow("cabecalhos e silencio") << 0 << false << -1 << false << 0 << true << true;
    // The feed is read line by line: a body without entries is an empty result, not a failure.
    QTest::newRow("nao e json") << 0 << false << -1 << true << 0 << false << false;
}

void TesteJanelaPesquisa::falhasMostramMensagem() {
    QFETCH(int, status);
    QFETCH(bool, travar);
    QFETCH(int, cortar);
    QFETCH(bool, naoJson);
    QFETCH(int, gotejar);
    QFETCH(bool, soCabecalhos);
    QFETCH(bool, erro);
    pesquisar(u"rock"_s); // a page of results, which a failed search leaves in place
    gravador.limpar();
    const QUrl antes = visao()->url();
    const int linksAntes =
        rodarScript(visao(), u"document.querySelectorAll('a[href*=navegador]').length"_s).toInt();
    QVERIFY(linksAntes > 0);
    Falha f;
    f.status = status;
    f.travar = travar;
    f.cortarEm = cortar;
    f.naoJson = naoJson;
    f.gotejarMs = gotejar;
    f.soCabecalhos = soCabecalhos;
    servidor.definirFalha(u"/api/feeds/api/videos"_s, f);
    pesquisar(u"rock"_s);
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    const int links =
        rodarScript(visao(), u"document.querySelectorAll('a[href*=navegador]').length"_s).toInt();
    if (erro) {
        QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(128)});
        QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
        QCOMPARE(visao()->url(), antes);
        QCOMPARE(links, linksAntes);
    } else {
        QVERIFY(gravador.pedidos.isEmpty());
        QCOMPARE(visao()->url().fileName(), u"search.html"_s);
        QCOMPARE(links, 0);
    }
}

void TesteJanelaPesquisa::modeloAusenteFalha() {
    // A template that is missing fails the search the same way as the network.
    const QUrl antes = visao()->url();
    ArquivoIni config(pastaDados() + u"config.ini"_s);
    const QString modelo = config.lerTexto(u"options"_s, u"template"_s);
    config.gravarTexto(u"options"_s, u"template"_s, u"nao_existe.html"_s);
    configuracaoDe(*nucleo).recarregar();
    pesquisar(u"rock"_s);
    config.gravarTexto(u"options"_s, u"template"_s, modelo);
    configuracaoDe(*nucleo).recarregar();
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(128)});
    QCOMPARE(visao()->url(), antes);
}

void TesteJanelaPesquisa::outrosLinksNavegam() {
    // A link without the play marker is followed by the results browser; nothing is played.
    const QString outro = servidor.base() + u"/youtube.com/watch?v="_s + idNormal();
    const QString antes = controle<QLineEdit>("txtVideo")->text();
    rodarScript(visao(), u"var a=document.createElement('a');a.id='outro';a.href='%1';"
                         "document.body.appendChild(a);a.click();true"_s.arg(outro));
    QTRY_COMPARE_WITH_TIMEOUT(visao()->url().toString(), outro, 15000);
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), antes);
}

void TesteJanelaPesquisa::cliqueDuranteOutraPesquisaSoCancela() {
    pesquisar(u"rock"_s);
    const QString texto = controle<QLineEdit>("txtVideo")->text();
    // While another command runs a click on a result only cancels the navigation.
    auto outro = nucleo->ocupacao().ocupar(u"outro comando"_s);
    QVERIFY(outro);
    servidor.limparRequisicoes();
    rodarScript(visao(), u"document.querySelector('a[href*=navegador]').click(); true"_s);
    QTest::qWait(300);
    outro.reset();
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), texto);
    // The page's thumbnails may still be coming in; nothing else is asked for.
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY2(r.caminho.startsWith(u"/thumbs/"_s), qPrintable(r.caminho));
    QCOMPARE(visao()->url().fileName(), u"search.html"_s);
}

void TesteJanelaPesquisa::linkSemCerquilha() {
    // A play link without "#": the whole address goes into the box.
    const QString link = enderecoAssistir(idSemAvaliacao()) + u"&navegador=1"_s;
    rodarScript(
        visao(),
        u"var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click();true"_s.arg(
            link));
    QVERIFY(servidor.esperarRequisicao(u"/api/feeds/api/videos/"_s + idSemAvaliacao(), 10000));
    QTRY_COMPARE(videoAtualDe(*nucleo).id, idSemAvaliacao());
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), link);
}

void TesteJanelaPesquisa::miniaturaTravadaNaoPrendeAPesquisa() {
    // A thumbnail that never comes keeps the page from completing; the search still ends.
    Falha f;
    f.travar = true;
    servidor.definirFalha(u"/thumbs/vi/"_s + idAcentos() + u"/mqdefault.jpg"_s, f);
    resultadosDe()->hide();
    pesquisar(u"musica acao"_s);
    QVERIFY(gravador.pedidos.isEmpty());
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(resultadosDe()->isVisible());
    QVERIFY(rodarScript(visao(), u"document.body.innerText"_s)
                .toString()
                .contains(ServidorYouTube::video(idAcentos())->titulo));
}

void TesteJanelaPesquisa::entradasAntesDasMiniaturas() {
    // With the network time-out far away, the search ends once the page's text is in: the entries
    // show while the stalled thumbnail is still on its way.
    definirTempoLimiteTransferencia(30000);
    Falha f;
    f.travar = true;
    servidor.definirFalha(u"/thumbs/vi/"_s + idAcentos() + u"/mqdefault.jpg"_s, f);
    QElapsedTimer relogio;
    relogio.start();
    pesquisar(u"musica acao"_s);
    const qint64 decorrido = relogio.elapsed();
    definirTempoLimiteTransferencia(1500);
    QVERIFY2(decorrido < 30000, qPrintable(QString::number(decorrido)));
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QVERIFY(resultadosDe()->isVisible());
    QVERIFY(rodarScript(visao(), u"document.body.innerText"_s)
                .toString()
                .contains(ServidorYouTube::video(idAcentos())->titulo));
    const QString imagem =
        u"Array.from(document.images).filter(i=>i.src.indexOf('"_s + idAcentos() + u"')>=0)"_s;
    QCOMPARE(rodarScript(visao(), imagem + u".length"_s).toInt(), 1);
    QCOMPARE(rodarScript(visao(), imagem + u"[0].complete"_s).toBool(), false);
}

MIRVANE_TESTE_GUI(TesteJanelaPesquisa, "en_US.UTF-8")
#include "teste_janela_pesquisa.moc"

void TesteJanelaPesquisa::filtroMudadoPesquisaDeNovo() {
    pesquisar(u"night"_s);
    servidor.limparRequisicoes();
    // The date or the order chosen after a search runs it again at once, with the same words.
    escolherItem(resultadosDe(), "cmbClassificacao", 1);
    QTRY_VERIFY(!nucleo->ocupado());
    QCOMPARE(
        consultas(),
        QStringList{u"q=night&prettyprint=true&alt=json&max-results=50&start-index=1&orderby=viewCount"_s});
    escolherItem(resultadosDe(), "cmbDataEnvio", 2);
    QTRY_VERIFY(!nucleo->ocupado());
    QVERIFY(consultas().constLast().contains(u"time=this_week"_s));
    QVERIFY(gravador.pedidos.isEmpty());
    escolherItem(resultadosDe(), "cmbDataEnvio", 0);
    QTRY_VERIFY(!nucleo->ocupado());
    escolherItem(resultadosDe(), "cmbClassificacao", 2);
    QTRY_VERIFY(!nucleo->ocupado());
}

void TesteJanelaPesquisa::maisResultadosEMarcaDoTocado() {
    // "rock" finds 61 videos: a page of 50, and the link to the other 11.
    pesquisar(u"rock"_s);
    const auto contar = [this](const QString& seletor) {
        return rodarScript(visao(), u"document.querySelectorAll('%1').length"_s.arg(seletor)).toInt();
    };
    QCOMPARE(contar(u"a[href*=navegador]"_s), 50);
    QCOMPARE(contar(u"#mirvaneMais"_s), 1);
    QCOMPARE(rodarScript(visao(), u"document.getElementById('mirvaneMais').textContent"_s).toString(),
             idiomaDe(*nucleo).texto(623));
    servidor.limparRequisicoes();
    rodarScript(visao(), u"document.getElementById('mirvaneMais').click(); true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(contar(u"a[href*=navegador]"_s), 61, 15000);
    QCOMPARE(contar(u"#mirvaneMais"_s), 0); // nothing after them
    QCOMPARE(
        consultas(),
        QStringList{u"q=rock&prettyprint=true&alt=json&max-results=50&start-index=51&orderby=relevance"_s});
    // Shown from where the new page begins; next and previous go on into it.
    QTRY_VERIFY(rodarScript(visao(), u"window.scrollY"_s).toInt() > 0);
    guardarImagem(resultadosDe(), u"pesquisa_mais_resultados"_s);
    QCOMPARE(nucleo->lista().ids().size(), 61);

    // The video that plays is marked among the results.
    const QString id = rodarScript(visao(), u"document.querySelectorAll('a[href*=navegador]')[3].href"_s)
                           .toString()
                           .section(u"v="_s, 1)
                           .left(11);
    rodarScript(visao(), u"document.querySelectorAll('a[href*=navegador]')[3].click(); true"_s);
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/v/"_s + id, 15000));
    QTRY_COMPARE(contar(u"a[data-mirvane-tocando]"_s), 1);
    QVERIFY(rodarScript(visao(), u"document.querySelector('a[data-mirvane-tocando]').href"_s)
                .toString()
                .contains(id));

    // A new search starts at the top.
    pesquisar(u"rock"_s);
    QCOMPARE(contar(u"a[href*=navegador]"_s), 50);
    guardarImagem(resultadosDe(), u"pesquisa_nova_no_topo"_s);
    QCOMPARE(rodarScript(visao(), u"window.scrollY"_s).toInt(), 0);
}

void TesteJanelaPesquisa::resultadoParaCategoria() {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QVERIFY(inserirBiblioteca(bd, u"Resultados"_s));
    const qint64 biblioteca =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Resultados"_s);
    QVERIFY(inserirCategoria(bd, u"Guardados"_s, biblioteca));
    const qint64 categoria = listarCategorias(bd, biblioteca).constFirst().codigo;
    pesquisar(u"rock"_s);
    const QUrl link(rodarScript(visao(), u"document.querySelector('a[href*=navegador]').href"_s).toString());
    const QString id = link.toString().section(u"v="_s, 1).left(11);
    // Only a result's link has the menu.
    QVERIFY(!resultadosDe()->menuDoResultado(QUrl(u"https://example.com/"_s)));
    const std::unique_ptr<QMenu> menu = resultadosDe()->menuDoResultado(link);
    QVERIFY(menu);
    QCOMPARE(controle<QAction>(menu.get(), "mpopAdicionarResultado")->text(), idiomaDe(*nucleo).texto(584));
    const auto escolher = [] {
        quandoModalAbrir([](QWidget* w) {
            auto* d = qobject_cast<TformMoverCategoria*>(w);
            QVERIFY(d);
            QCOMPARE(d->codigosCategorias.size(), 1);
            d->cmbListagemCategorias->setCurrentIndex(0);
            d->accept();
        });
    };
    escolher();
    acionar(menu.get(), "mpopAdicionarResultado");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(76)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::informacao);
    QVERIFY(videoNaCategoria(bd, id, categoria));
    // What the result showed is what the library keeps: title, channel, date and duration.
    const LinhaVideo guardado = listarPaginaVideos(bd, categoria, 1, clausulaOrdem(0)).constFirst();
    const VideoAmostra* v = ServidorYouTube::video(id);
    QVERIFY(v);
    QCOMPARE(guardado.titulo, v->titulo);
    QCOMPARE(guardado.canal, v->autor);
    QCOMPARE(guardado.tempo, v->segundos);
    QVERIFY(!guardado.data.isEmpty());
    // Twice: it is there already.
    gravador.limpar();
    escolher();
    acionar(menu.get(), "mpopAdicionarResultado");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(73)});
}
