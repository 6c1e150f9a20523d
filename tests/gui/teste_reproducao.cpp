// Today's player through the real web engine: the page reports to the program over its web channel
// (fake player API of the local server), the program keeps where each video was left and resumes it,
// goes on to the next video of the list, and shows the player's errors in the user's words.
#include "biblioteca/bancoDados.h"
#include "biblioteca/retomada.h"
#include "controlePlayer.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "sessaoPlayer.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteReproducao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void posicaoRelatadaEComandos();
    void retomadaAposReinicio();
    void posicaoImportadaETempoSalvo();
    void regraDeGuardarELimpar();
    void voltarAoInicioEsquece_data();
    void voltarAoInicioEsquece();
    void fimLevaAoProximo();
    void erroEmMensagem_data();
    void erroEmMensagem();

private:
    void abrirJanela();
    void definirApi(const QString& parametros);
    // Plays the video as the library does (categoria) or as an address ("0"), and waits for its page.
    void tocar(const QString& id, const QString& categoria = u"0"_s);
    ControlePlayer* controle() const { return sessaoDe(*janela)->controle(); }
    QWebEngineView* visao() const { return teste::controle<Navegador>("webNavega")->visao(); }
    qint64 novaCategoria(const QString& nome, const QStringList& ids);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteReproducao::initTestCase() {
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QVERIFY(servidor.iniciar());
    // The fake server speaks plain http: the page of ours gets an http address too (see teste_player_v3).
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    gravador.instalar();
    abrirJanela();
}

void TesteReproducao::abrirJanela() {
    abrirPrograma(nucleo, janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
}

void TesteReproducao::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
}

void TesteReproducao::init() {
    gravador.limpar();
    definirApi(QString());
    QSqlQuery(bibliotecaDe(*nucleo)).exec(u"DELETE FROM tb_retomar"_s);
}

void TesteReproducao::definirApi(const QString& parametros) {
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer() +
                             (parametros.isEmpty() ? QString() : u'?' + parametros));
}

void TesteReproducao::tocar(const QString& id, const QString& categoria) {
    teste::controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(id));
    definirCategoriaTocada(*nucleo, categoria);
    clicar("btnPlay");
    QCOMPARE(controle()->video().id, id);
    QTRY_VERIFY_WITH_TIMEOUT(
        controle()->estado() == ControlePlayer::Estado::tocando || controle()->erro() != 0, 20000);
}

qint64 TesteReproducao::novaCategoria(const QString& nome, const QStringList& ids) {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    if (!bibliotecaExiste(bd, u"Reproducao"_s))
        inserirBiblioteca(bd, u"Reproducao"_s);
    const qint64 biblioteca =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Reproducao"_s);
    inserirCategoria(bd, nome, biblioteca);
    qint64 codigo = 0;
    for (const LinhaCategoria& c : listarCategorias(bd, biblioteca))
        if (c.nome == nome)
            codigo = c.codigo;
    // Newest first is the library's own order: the first id gets the latest date.
    for (int i = 0; i < ids.size(); ++i) {
        LinhaVideo v;
        v.codigo = ids[i];
        v.titulo = ids[i];
        v.data = u"2015-01-%1"_s.arg(20 - i);
        v.categoria = codigo;
        inserirVideo(bd, v);
    }
    return codigo;
}

void TesteReproducao::posicaoRelatadaEComandos() {
    tocar(idLongo());
    QSignalSpy posicoes(controle(), &ControlePlayer::posicaoMudou);
    QTest::qWait(3300);
    // Once a second while playing.
    QVERIFY2(posicoes.count() >= 2 && posicoes.count() <= 5, qPrintable(QString::number(posicoes.count())));
    QVERIFY2(controle()->posicao() >= 1.5 && controle()->posicao() <= 5,
             qPrintable(QString::number(controle()->posicao())));
    QCOMPARE(controle()->duracao(), 3725.0);

    controle()->pausar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::pausado, 1000);
    QCOMPARE(rodarScript(visao(), u"player.getPlayerState()"_s).toInt(), 2);
    posicoes.clear();
    QTest::qWait(1500);
    QCOMPARE(posicoes.count(), 0); // nothing is reported while paused

    // A jump while paused stays paused, and the page is where it was sent.
    QSignalSpy saltos(controle(), &ControlePlayer::saltou);
    controle()->saltar(1000);
    QCOMPARE(saltos.count(), 1);
    QTRY_COMPARE(rodarScript(visao(), u"Math.round(player.getCurrentTime())"_s).toInt(), 1000);
    QCOMPARE(controle()->estado(), ControlePlayer::Estado::pausado);
    controle()->alternar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::tocando, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(controle()->posicao() > 1000, 2500);
    controle()->parar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::parado, 1000);
    // The position stopped at was kept before the player went back to the start.
    QVERIFY(lerRetomar(bibliotecaDe(*nucleo), idLongo()) >= 1000);
}

void TesteReproducao::retomadaAposReinicio() {
    definirApi(u"velocidade=50"_s);
    tocar(idLongo());
    QVERIFY(!teste::controle<QLabel>("avisoRetomada")->isVisible()); // nothing kept, nothing said
    QTRY_VERIFY_WITH_TIMEOUT(controle()->posicao() > 200, 10000);
    const double antes = controle()->posicao();
    // The window going keeps where it was, with no pause before. (Its close event would also end
    // this test's event loops.)
    fecharPrograma(nucleo, janela);
    QSqlDatabase bd = abrirBancoDados(arquivoBiblioteca(), u"verificacao"_s);
    const qint64 guardada = lerRetomar(bd, idLongo());
    bd = QSqlDatabase();
    fecharBancoDados(u"verificacao"_s);
    QVERIFY2(guardada >= qint64(antes) && guardada < 3725, qPrintable(QString::number(guardada)));

    // A new run on the same data folder.
    abrirJanela();
    definirApi(QString());
    tocar(idLongo());
    QCOMPARE(rodarScript(visao(), u"VARS.start"_s).toLongLong(), guardada);
    QVERIFY(controle()->posicao() >= guardada);
    QLabel* aviso = teste::controle<QLabel>("avisoRetomada");
    QVERIFY(aviso->isVisible());
    QVERIFY2(aviso->text().contains(u"Resumed at "_s + textoTempo(guardada)), qPrintable(aviso->text()));
    QVERIFY(aviso->text().contains(u"Start from the beginning</a>"_s));
    // One click on the link: the video starts over.
    emit aviso->linkActivated(u"#inicio"_s);
    QVERIFY(!aviso->isVisible());
    QTRY_VERIFY(rodarScript(visao(), u"player.getCurrentTime()"_s).toDouble() < 5);
    QVERIFY(controle()->posicao() < 5);
}

void TesteReproducao::posicaoImportadaETempoSalvo() {
    // A position read from another player's file resumes like one of ours.
    QVERIFY(gravarRetomar(bibliotecaDe(*nucleo), idMes(), 754));
    tocar(idMes());
    QCOMPARE(rodarScript(visao(), u"VARS.start"_s).toInt(), 754);
    QVERIFY(teste::controle<QLabel>("avisoRetomada")->text().contains(u"Resumed at 12:34"_s));

    // The start time saved for the library copy wins, and is not announced as resumed.
    const qint64 categoria = novaCategoria(u"Tempo salvo"_s, {idMes()});
    gravarTempoSalvo(bibliotecaDe(*nucleo), 30, idMes(), categoria);
    tocar(idMes(), QString::number(categoria));
    QCOMPARE(rodarScript(visao(), u"VARS.start"_s).toInt(), 30);
    QVERIFY(!teste::controle<QLabel>("avisoRetomada")->isVisible());
}

void TesteReproducao::regraDeGuardarELimpar() {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    // Under 5 s (and under a quarter) watched: nothing is kept.
    tocar(idSemana());
    controle()->pausar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::pausado, 1000);
    QCOMPARE(lerRetomar(bd, idSemana()), qint64(-1));
    // A jump past 5 s keeps it, also while paused.
    controle()->saltar(120);
    QTRY_COMPARE(lerRetomar(bd, idSemana()), qint64(120));
    // Under 60 s left with three quarters watched: as good as finished, the position goes.
    controle()->saltar(560);
    controle()->tocar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::tocando, 1000);
    controle()->pausar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::pausado, 1000);
    QCOMPARE(lerRetomar(bd, idSemana()), qint64(-1));
    // While playing the position is kept every 5 s, without a pause.
    controle()->saltar(200);
    QCOMPARE(lerRetomar(bd, idSemana()), qint64(200));
    controle()->tocar();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::tocando, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(lerRetomar(bd, idSemana()) >= 204, 6500);
    QCOMPARE(controle()->estado(), ControlePlayer::Estado::tocando);
}

void TesteReproducao::voltarAoInicioEsquece_data() {
    QTest::addColumn<QString>("como");
    QTest::newRow("link do aviso") << u"link"_s;
    QTest::newRow("salto do programa") << u"salto"_s;
    QTest::newRow("controles do player") << u"player"_s;
}

void TesteReproducao::voltarAoInicioEsquece() {
    QFETCH(QString, como);
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QVERIFY(gravarRetomar(bd, idLongo(), 1800));
    tocar(idLongo());
    QCOMPARE(rodarScript(visao(), u"VARS.start"_s).toInt(), 1800);
    QLabel* aviso = teste::controle<QLabel>("avisoRetomada");
    QVERIFY(aviso->isVisible());
    // Back to the first seconds: the user starts over, and the old place goes.
    if (como == u"link"_s)
        emit aviso->linkActivated(u"#inicio"_s);
    else if (como == u"salto"_s)
        controle()->saltar(3);
    else
        rodarScript(visao(), u"player.seekTo(2,true);true"_s);
    QTRY_COMPARE(lerRetomar(bd, idLongo()), qint64(-1));
    QVERIFY(controle()->posicao() < 5);
    // So the next play starts at the beginning.
    tocar(idLongo());
    QCOMPARE(rodarScript(visao(), u"VARS.start === undefined"_s).toBool(), true);
    QVERIFY(!aviso->isVisible());
}

void TesteReproducao::fimLevaAoProximo() {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    const qint64 categoria = novaCategoria(u"Lista"_s, {idNormal(), idMil()});
    QVERIFY(gravarRetomar(bd, idNormal(), 100));
    definirApi(u"velocidade=100"_s);
    tocar(idNormal(), QString::number(categoria));
    QVERIFY(nucleo->podeProximo());
    QVERIFY(!nucleo->podeAnterior());
    // The end is known at once, the finished video forgets its position, and the next one plays.
    QSignalSpy fins(controle(), &ControlePlayer::terminou);
    QTRY_VERIFY_WITH_TIMEOUT(controle()->video().id == idMil(), 10000);
    QCOMPARE(fins.count(), 1);
    QCOMPARE(lerRetomar(bd, idNormal()), qint64(-1));
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(categoria));
    QTRY_COMPARE_WITH_TIMEOUT(controle()->estado(), ControlePlayer::Estado::tocando, 10000);
    QVERIFY(!nucleo->podeProximo());
    QVERIFY(nucleo->podeAnterior());
    // The end of the list stops there.
    QTRY_COMPARE_WITH_TIMEOUT(fins.count(), 2, 10000);
    QTest::qWait(500);
    QCOMPARE(controle()->video().id, idMil());
    QCOMPARE(controle()->estado(), ControlePlayer::Estado::parado);
    // Previous goes back.
    definirApi(QString());
    nucleo->anterior();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->video().id, idNormal(), 10000);

    // The list a video was chosen from (the results of a search, a feed) is one too.
    PedidoTocar daLista;
    daLista.id = idSemana();
    daLista.lista = QStringList{idHoje(), idSemana(), idMes()};
    QVERIFY(nucleo->tocar(daLista));
    QCOMPARE(controle()->video().id, idSemana());
    QVERIFY(nucleo->podeProximo());
    QVERIFY(nucleo->podeAnterior());
    nucleo->proximo();
    QTRY_COMPARE_WITH_TIMEOUT(controle()->video().id, idMes(), 10000);
    QVERIFY(!nucleo->podeProximo());
    QCOMPARE(categoriaTocadaDe(*nucleo), u"0"_s);
}

void TesteReproducao::erroEmMensagem_data() {
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("mensagem");
    QTest::newRow("100 removido") << 100 << 392;
    QTest::newRow("101 incorporacao proibida") << 101 << 393;
    QTest::newRow("150 igual a 101") << 150 << 393;
    QTest::newRow("153 sem identificacao") << 153 << 394;
    QTest::newRow("5 outro") << 5 << 396;
}

void TesteReproducao::erroEmMensagem() {
    QFETCH(int, codigo);
    QFETCH(int, mensagem);
    definirApi(u"erro="_s + QString::number(codigo));
    QSignalSpy falhas(controle(), &ControlePlayer::falhou);
    tocar(idNormal());
    QTRY_COMPARE_WITH_TIMEOUT(falhas.count(), 1, 1000);
    QCOMPARE(falhas.first().first().toInt(), codigo);
    QCOMPARE(controle()->erro(), codigo);
    const QString esperado = idiomaDe(*nucleo).texto(mensagem).replace(u"%d"_s, QString::number(codigo));
    QTRY_COMPARE(rodarScript(visao(), u"document.getElementById('erro').textContent"_s).toString(), esperado);
    QCOMPARE(rodarScript(visao(), u"getComputedStyle(document.querySelector('iframe')).display"_s).toString(),
             u"none"_s);
    QCOMPARE(lerRetomar(bibliotecaDe(*nucleo), idNormal()), qint64(-1));
}

MIRVANE_TESTE_GUI(TesteReproducao, "en_US.UTF-8")
#include "teste_reproducao.moc"
