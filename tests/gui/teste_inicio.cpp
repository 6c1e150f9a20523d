// The start page: the program's own shows at once with no web engine process, whatever the maker's site
// answers, and follows the language and the service; it lists the newest videos of the followed channels,
// which play along the feed; a video it lists plays from its link, and the engine starts then; a maker's
// page that answers is shown in the engine. The tests without the engine come
// first: once started, the engine stays for the rest of the process.
#include "biblioteca/canaisSeguidos.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "nucleo/seguimento.h"
#include "painelInicio.h"
#include "unitFuncoes.h"
#include "youtubeWebFake.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>

Q_DECLARE_METATYPE(mirvane::teste::Falha)

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {
Catalogo catalogoDe(const QString& arquivo) {
    Catalogo c;
    c.carregar(pastaAplicativo() + u"lang/"_s + arquivo);
    return c;
}
} // namespace

class TesteInicio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void semMotorSemPaginaFabricante_data();
    void semMotorSemPaginaFabricante();
    void paginaPropriaSegueIdiomaEServico();
    void listaFeedDosCanaisSeguidos();
    void tocaDaPaginaEIniciaMotor();
    void paginaFabricanteNoMotor();

private:
    // The program as it starts, with what the player area shows once the maker's page has answered (or
    // not) and a moment has passed for anything it would start.
    void abrir();
    void esperarPaginaFabricante();
    QWidget* mostrado() const { return controle<QStackedWidget>("areaPlayer")->currentWidget(); }

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
    std::unique_ptr<QSignalSpy> respostas;
};

void TesteInicio::initTestCase() {
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QVERIFY(servidor.iniciar());
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    definirTempoLimiteTransferencia(2000);
    gravador.instalar();
}

void TesteInicio::cleanupTestCase() {
    dialogos::definirRespondedor({});
}

void TesteInicio::init() {
    gravador.limpar();
    servidor.limparRequisicoes();
    servidor.limparFalhas();
}

void TesteInicio::cleanup() {
    respostas.reset();
    fecharPrograma(nucleo, janela);
}

void TesteInicio::abrir() {
    abrirPrograma(nucleo, janela);
    respostas = std::make_unique<QSignalSpy>(&clienteHttpDe(*nucleo), &QNetworkAccessManager::finished);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    // At once: before any answer, whatever the network does.
    QCOMPARE(mostrado(), controle<PainelInicio>("painelInicio"));
}

void TesteInicio::esperarPaginaFabricante() {
    QTRY_COMPARE_WITH_TIMEOUT(respostas->size(), 1, 10000);
    QVERIFY(servidor.esperarRequisicao(u"/maker/update/mirvane/index.php"_s, 100));
    QTest::qWait(300);
}

void TesteInicio::semMotorSemPaginaFabricante_data() {
    QTest::addColumn<Falha>("falha");
    Falha f;
    f.travar = true; // past the deadline
    QTest::newRow("no answer") << f;
    f = Falha();
    f.status = 404;
    QTest::newRow("404") << f;
    f = Falha();
    f.corpo = "{\"build\": 3}";
    QTest::newRow("not a page") << f;
    f = Falha();
    f.vazio = true;
    QTest::newRow("empty") << f;
    f = Falha();
    f.corpoSemFim = 8 * 1024 * 1024; // stopped at the size limit
    QTest::newRow("endless") << f;
}

void TesteInicio::semMotorSemPaginaFabricante() {
    QFETCH(Falha, falha);
    servidor.definirFalha(u"/maker/update/mirvane/index.php"_s, falha);
    abrir();
    esperarPaginaFabricante();
    QCOMPARE(mostrado(), controle<PainelInicio>("painelInicio"));
    QVERIFY(!janela->findChild<Navegador*>());
    QCOMPARE(processosMotor(), 0);
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteInicio::paginaPropriaSegueIdiomaEServico() {
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/maker/update/mirvane/index.php"_s, travada);
    abrir();
    // A fresh install: the web service, no video played yet.
    QCOMPARE(controle<QLabel>("lblBoasVindas")->text(), idiomaDe(*nucleo).texto(341));
    QCOMPARE(controle<QLabel>("lblServico")->text(),
             idiomaDe(*nucleo).formatar(343, {idiomaDe(*nucleo).texto(330)}));
    QVERIFY(controle<QLabel>("lblNenhumTocado")->isVisible());
    QVERIFY(!controle<QWidget>("lstTocados")->isVisible());
    // No channel followed: no section of their videos.
    QVERIFY(!controle<QLabel>("lblFeed")->isVisible());
    QVERIFY(!controle<QWidget>("lstFeed")->isVisible());
    guardarImagem(janela.get(), u"pagina_inicial"_s);

    // Its Options link opens the options window; a service chosen there shows at once.
    bool abriu = false;
    quandoModalAbrir([&](QWidget* w) {
        abriu = w->findChild<QComboBox*>(u"cmbServico"_s) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    clicar("lnkOpcoes");
    QTRY_VERIFY_WITH_TIMEOUT(abriu, 10000);
    EscolhaServico escolha = servicoEscolhidoDe(*nucleo);
    escolha.servico = u"invidious"_s;
    escolha.instancia = instanciaInvidious(servidor.base());
    QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(escolha));
    QCOMPARE(controle<QLabel>("lblServico")->text(),
             idiomaDe(*nucleo).formatar(343, {idiomaDe(*nucleo).texto(331)}));

    QVERIFY(nucleo->escolherIdioma(u"pt.ini"_s, QString()));
    const Catalogo pt = catalogoDe(u"pt.ini"_s);
    QCOMPARE(controle<QLabel>("lblBoasVindas")->text(), pt.texto(341));
    QCOMPARE(controle<QLabel>("lblServico")->text(), pt.formatar(343, {pt.texto(331)}));
    QCOMPARE(controle<PainelInicio>("painelInicio")->accessibleName(), pt.texto(700));
    guardarImagem(janela.get(), u"pagina_inicial_pt"_s);
    // A language written right to left lays the page out from the right, the links too.
    auto* opcoes = controle<LinkInicio>("lnkOpcoes");
    QVERIFY(opcoes->geometry().left() < 100);
    QVERIFY(nucleo->escolherIdioma(u"ar.ini"_s, QString()));
    QTRY_VERIFY(opcoes->geometry().left() > opcoes->parentWidget()->width() / 2);
    QCOMPARE(opcoes->textoMostrado(), catalogoDe(u"ar.ini"_s).texto(344));
    guardarImagem(janela.get(), u"pagina_inicial_ar"_s);
    QVERIFY(nucleo->escolherIdioma(u"en.ini"_s, QString()));
    QCOMPARE(processosMotor(), 0);
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteInicio::listaFeedDosCanaisSeguidos() {
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/maker/update/mirvane/index.php"_s, travada);
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    const auto fabricaDoMotor = qScopeGuard([] { Navegador::definirFabrica({}); });
    abrir();
    // The refresh of the start would bring the fake server's uploads: the feed is the one stored here.
    nucleo->seguimento().agendar(24 * 3600 * 1000);
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    const QString canal = u"UCinicioCanal0000000000A"_s;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    QCOMPARE(seguirCanal(bd, {canal, u"Canal & Cia"_s, {}}, agora), EstadoSeguir::novo);
    Q_EMIT nucleo->seguimento().canaisMudaram();
    // Followed, nothing refreshed yet.
    QTRY_VERIFY(controle<QLabel>("lblFeedVazio")->isVisible());
    QVERIFY(controle<QLabel>("lblFeed")->isVisible());
    QVERIFY(!controle<QWidget>("lstFeed")->isVisible());

    // Twelve videos, the newest first: the page lists ten.
    const QStringList ids = {idNormal(),           idAcentos(), idEmoji(),          idSemAvaliacao(),
                             idSemVisualizacoes(), idBilhoes(), idSemMiniatura(),   idMiniaturaPng(),
                             idZeroSegundos(),     idLongo(),   idDescricaoVazia(), idMil()};
    QList<EntradaFeed> entradas;
    for (qsizetype i = 0; i < ids.size(); ++i)
        entradas.append({ids[i], u"Aula %1"_s.arg(i), agora.addSecs(-3600 * (i + 1)), 60, {}, {}});
    gravarFeedCanal(bd, canal, QString(), entradas, {}, agora);
    Q_EMIT nucleo->seguimento().feedMudou();
    QTRY_VERIFY(controle<QWidget>("lstFeed")->isVisible());
    QVERIFY(!controle<QLabel>("lblFeedVazio")->isVisible());
    const QString primeiro = idiomaDe(*nucleo).formatar(704, {u"Aula 0"_s, u"Canal & Cia"_s});
    QCOMPARE(controle<LinkInicio>("lnkFeed0")->textoCompleto(), primeiro);
    QCOMPARE(controle<LinkInicio>("lnkFeed0")->accessibleName(), idiomaDe(*nucleo).formatar(701, {primeiro}));
    QCOMPARE(controle<LinkInicio>("lnkFeed9")->textoCompleto(),
             idiomaDe(*nucleo).formatar(704, {u"Aula 9"_s, u"Canal & Cia"_s}));
    QVERIFY(!janela->findChild<LinkInicio*>(u"lnkFeed10"_s));
    guardarImagem(janela.get(), u"pagina_inicial_feed"_s);

    // A video of the feed plays along the feed: next is the one listed after it.
    clicar("lnkFeed0");
    QTRY_COMPARE_WITH_TIMEOUT(videoAtualDe(*nucleo).id, idNormal(), 10000);
    QVERIFY(assistido(bd, idNormal()));
    QVERIFY(nucleo->proximo());
    QCOMPARE(videoAtualDe(*nucleo).id, idAcentos());
    QCOMPARE(processosMotor(), 0);
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QVERIFY(deixarDeSeguir(bd, canal));
}

void TesteInicio::tocaDaPaginaEIniciaMotor() {
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/maker/update/mirvane/index.php"_s, travada);
    // Two videos played from the library before this start, the one played last first.
    const QString longo = u"Tocado antes: uma aula muito longa sobre harmonia, ritmo e a história do rock "
                          u"brasileiro dos anos oitenta, com exemplos"_s;
    {
        abrirPrograma(nucleo, janela);
        QSqlDatabase bd = bibliotecaDe(*nucleo);
        QVERIFY(inserirBiblioteca(bd, u"Aulas"_s));
        const qint64 biblioteca =
            buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Aulas"_s);
        QVERIFY(inserirCategoria(bd, u"Rock"_s, biblioteca));
        const qint64 categoria = listarCategorias(bd, biblioteca).constFirst().codigo;
        QVERIFY(registrarTocado(bd, idAcentos(), longo, categoria));
        QVERIFY(registrarTocado(bd, idNormal(), u"Guardado & tocado"_s, categoria));
        EscolhaServico escolha = servicoEscolhidoDe(*nucleo);
        escolha.servico = u"web"_s;
        QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(escolha));
        bd = QSqlDatabase();
        fecharPrograma(nucleo, janela);
    }
    abrir();
    const QString categoria = QString::number(ultimosTocados(bibliotecaDe(*nucleo)).constFirst().categoria);
    QVERIFY(controle<QWidget>("lstTocados")->isVisible());
    QVERIFY(!controle<QLabel>("lblNenhumTocado")->isVisible());
    auto* primeiro = controle<LinkInicio>("lnkTocado0");
    QCOMPARE(primeiro->textoCompleto(), u"Guardado & tocado"_s);
    QCOMPARE(primeiro->accessibleName(), idiomaDe(*nucleo).formatar(701, {u"Guardado & tocado"_s}));
    // A title longer than the page is cut, whole in its hint, and the window stays as wide as it was.
    auto* segundo = controle<LinkInicio>("lnkTocado1");
    QCOMPARE(segundo->textoCompleto(), longo);
    QVERIFY(segundo->textoMostrado().endsWith(u'\u2026'));
    QVERIFY(segundo->toolTip().contains(longo.toHtmlEscaped()));
    QCOMPARE(janela->width(), 484);
    QCOMPARE(processosMotor(), 0);
    guardarImagem(janela.get(), u"pagina_inicial_tocados"_s);

    servidor.limparRequisicoes();
    clicar("lnkTocado0");
    QTRY_COMPARE_WITH_TIMEOUT(videoAtualDe(*nucleo).id, idNormal(), 10000);
    QCOMPARE(categoriaTocadaDe(*nucleo), categoria);
    QVERIFY(servidor.esperarRequisicao(u"/youtubei/v1/player"_s, 100));
    // The player's page in the engine, which fetched the player from its script.
    auto* player = controle<Navegador>("webNavega");
    QCOMPARE(mostrado(), player);
    QCOMPARE(player->endereco(), QUrl(enderecos().paginaPlayer));
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/iframe_api"_s, 15000));
    QVERIFY(processosMotor() > 0);
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
}

void TesteInicio::paginaFabricanteNoMotor() {
    abrir();
    // The maker's page, once loaded, takes the place of ours.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Navegador*>(mostrado()), 15000);
    auto* navegador = controle<Navegador>("webNavega");
    QCOMPARE(navegador->endereco(), enderecoPaginaFabricante());
    QCOMPARE(rodarScript(navegador->visao(), u"document.querySelector('h1').textContent"_s).toString(),
             u"Mirvane"_s);
    QCOMPARE(respostas->size(), 1);
    QVERIFY(processosMotor() > 0);
    QVERIFY(gravador.pedidos.isEmpty());
}

MIRVANE_TESTE_GUI(TesteInicio, "en_US.UTF-8")
#include "teste_inicio.moc"
