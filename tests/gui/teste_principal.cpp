// The main window driven in-process against the fake YouTube server: first start, modes, the play
// flow and its failures, the language switch, the stay-on-top rule and the results window docking.
#include "chaveLiga.h"
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QTextDocument>
#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Counts the mouse presses that reach a widget.
class ContadorCliques : public QObject {
public:
    int direitos = 0, esquerdos = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            (m->button() == Qt::RightButton ? direitos : esquerdos)++;
        }
        return false;
    }
};

// The number of messages a shipped language file declares.
QString quantidadeDe(const QString& arquivo) {
    return ArquivoIni(pastaAplicativo() + u"lang/"_s + arquivo).lerTexto(u"config"_s, u"msg_count"_s);
}

Catalogo catalogoDe(const QString& arquivo) {
    Catalogo c;
    c.carregar(pastaAplicativo() + u"lang/"_s + arquivo);
    return c;
}

} // namespace

class TestePrincipal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void primeiroInicio();
    void modoSegueDigitacao();
    void limparAoClicar();
    void colar();
    void play();
    void playFalha_data();
    void playFalha();
    void playFalhaNoMeio();
    void charsetEnganoso();
    void faixaComNumerosLongos();
    void enterDuranteEsperaNaoFazNada();
    void f3ComCaixaFocada();
    void cliqueDireitoNoPlayer();
    void trocaDeIdioma();
    void convencoesDoIdioma_data();
    void convencoesDoIdioma();
    void sobreporEDialogos();
    void janelaDeResultadosAcompanha();
    void erroNaoTratadoVaiParaACaixa();

private:
    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TestePrincipal::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    definirTempoLimiteTransferencia(1500);
    gravador.instalar();
    // Nothing of the data folder exists before the first start.
    QVERIFY(!QFile::exists(pastaDados()));
    abrirPrograma(nucleo, janela);
    usarServicoV2(configuracaoDe(*nucleo));
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
}

void TestePrincipal::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
}

void TestePrincipal::init() {
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
}

void TestePrincipal::primeiroInicio() {
    QVERIFY(QFile::exists(pastaDados() + u"config.ini"_s));
    QVERIFY(QFile::exists(pastaDados() + u"bd/bd_library.abs"_s));
    const ArquivoIni config(pastaDados() + u"config.ini"_s);
    QCOMPARE(config.lerTexto(u"language"_s, u"default"_s), u"pt.ini"_s); // the system speaks Portuguese here
    QVERIFY(quantidadeDe(u"pt.ini"_s).toInt() >= 163);
    QCOMPARE(config.lerTexto(u"language"_s, u"msg_count"_s), quantidadeDe(u"pt.ini"_s));
    QCOMPARE(config.lerTexto(u"version"_s, u"version"_s), u"1.5"_s);
    QVERIFY(config.lerInteiro(u"version"_s, u"update"_s, 0) > 0);

    const Catalogo pt = catalogoDe(u"pt.ini"_s);
    QCOMPARE(idIdiomaDe(*nucleo), u"PT"_s);
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5"_s);
    // Qt's own buttons speak the language from the start.
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             u"Cancelar"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), pt.texto(4));
    QCOMPARE(controle<QAction>("mpopBiblioteca")->text(), pt.texto(9));
    QCOMPARE(controle<QAction>("mpopSair")->text(), pt.texto(41));
    QCOMPARE(controle<QToolButton>("btnAreaTransf")->toolTip(), pt.texto(2));
    QVERIFY(controle<QLabel>("htmlInformacaoVideo")->text().contains(pt.texto(5)));
    QCOMPARE(resultadosDe()->windowTitle(), pt.texto(8));
    QVERIFY(limpaCampoDe(*nucleo));
    // The command menu in its order; the help entry is hidden.
    QStringList nomes;
    for (QAction* a : controle<QMenu>("popmenuOpcoes")->actions())
        nomes.append(a->objectName());
    QCOMPARE(nomes, (QStringList{u"mpopMostrarFormPesquisa"_s, u"mpopBiblioteca"_s, u"mpopFeed"_s,
                                 u"mpopSeguirCanal"_s, u"mpopCompacto"_s, u"mpopIdiomas"_s,
                                 u"mpopSalvarTempo"_s, u"mpopAjuda"_s, u"mpopOpcao"_s, u"mpopSobre"_s,
                                 u"mpopVerificarAtualizacoes"_s, u"mpopSair"_s}));
    QVERIFY(!controle<QAction>("mpopAjuda")->isVisible());
    // The player opened the maker's start page.
    QVERIFY(servidor.esperarRequisicao(u"/maker/update/mirvane/index.php"_s, 15000));
    // The engine check ran after the first show and let the program go on.
    QTest::qWait(700);
    QVERIFY(gravador.pedidos.isEmpty());
    guardarImagem(janela.get(), u"principal_inicio"_s);
}

void TestePrincipal::modoSegueDigitacao() {
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->clear();
    const QString endereco = u"http://www.youtube.com/watch?v=abcdefghij"_s;
    QTest::keyClicks(txtVideo, endereco);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    QTest::keyClick(txtVideo, Qt::Key_K);
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), idiomaDe(*nucleo).texto(1));
    QTest::keyClick(txtVideo, Qt::Key_X);
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    QTest::keyClick(txtVideo, Qt::Key_Backspace);
    QTest::keyClick(txtVideo, Qt::Key_Backspace);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), idiomaDe(*nucleo).texto(4));
}

void TestePrincipal::limparAoClicar() {
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(enderecoAssistir(idNormal()));
    definirLimpaCampo(*nucleo, false);
    QTest::mouseClick(txtVideo, Qt::LeftButton);
    QCOMPARE(txtVideo->text(), enderecoAssistir(idNormal()));
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    definirLimpaCampo(*nucleo, true);
    QTest::mouseClick(txtVideo, Qt::LeftButton);
    QCOMPARE(txtVideo->text(), QString());
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
}

void TestePrincipal::colar() {
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(u"cats"_s);
    QGuiApplication::clipboard()->setText(u"just words"_s);
    clicar("btnAreaTransf");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(60)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::aviso);
    QCOMPARE(txtVideo->text(), u"cats"_s);
    QGuiApplication::clipboard()->setText(enderecoAssistir(idNormal()));
    clicar("btnAreaTransf");
    QCOMPARE(txtVideo->text(), enderecoAssistir(idNormal()));
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    QCOMPARE(gravador.pedidos.size(), 1);
}

void TestePrincipal::play() {
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    QVERIFY(v);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(v->id));
    clicar("btnPlay");

    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(videoAtualDe(*nucleo).id, v->id);
    QCOMPARE(videoAtualDe(*nucleo).titulo, v->titulo);
    QCOMPARE(videoAtualDe(*nucleo).autor, v->autor);
    QCOMPARE(videoAtualDe(*nucleo).duracao, QString::number(v->segundos));
    QCOMPARE(videoAtualDe(*nucleo).idCanal, v->canalId);
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s + v->titulo);
    QCOMPARE(idTocadoDe(*nucleo), v->id);
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());

    // The feed request: the version-2 single-video feed, with the feed client's user agent.
    const Requisicao feed = servidor.requisicoes().constFirst();
    QCOMPARE(feed.caminho, u"/api/feeds/api/videos/"_s + v->id);
    QCOMPARE(feed.parametrosBrutos, u"v=2&alt=json"_s);
    QCOMPARE(feed.cabecalhos.value("user-agent"),
             QByteArray("Mozilla/4.0 (compatible; Clever Internet Suite)"));

    // The strip shows the figures in the user's format (Portuguese groups with a full stop).
    const QString faixa = controle<QLabel>("htmlInformacaoVideo")->text();
    QVERIFY2(faixa.contains(videoAtualDe(*nucleo).visualizacoes) &&
                 videoAtualDe(*nucleo).visualizacoes.contains(u'.'),
             qPrintable(faixa));
    QVERIFY(faixa.contains(v->autor.toHtmlEscaped()));
    QVERIFY(faixa.contains(videoAtualDe(*nucleo).dataEnvio) && !videoAtualDe(*nucleo).dataEnvio.isEmpty());

    // The player was sent to the embedded player with autoplay, and the engine fetched it.
    const QString parametros = u"enablejsapi=1&modestbranding=1&showinfo=0&fs=0&rel=0&autoplay=1"_s;
    QCOMPARE(controle<Navegador>("webNavega")->endereco().toString(),
             enderecos().site + u"/v/"_s + v->id + u'?' + parametros);
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/v/"_s + v->id, 15000));
    for (const auto& r : servidor.requisicoes())
        if (r.caminho == u"/youtube.com/v/"_s + v->id)
            QCOMPARE(r.parametrosBrutos, parametros);
    guardarImagem(janela.get(), u"principal_play"_s);
}

void TestePrincipal::playFalha_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("travar");
    QTest::addColumn<bool>("naoJson");
    QTest::addColumn<int>("cortar");
    QTest::addColumn<int>("gotejar");
    QTest::addColumn<bool>("soCabecalhos");
    QTest::newRow("404") << 404 << false << false << -1 << 0 << false;
    QTest::newRow("travada alem do limite") << 0 << true << false << -1 << 0 << false;
    QTest::newRow("corpo que nao e json") << 0 << false << true << -1 << 0 << false;
    QTest::newRow("corpo cortado") << 0 << false << false << 120 << 0 << false;
    // A byte every half second never lets the time-out between bytes expire: the whole wait is limited.
    QTest::newRow("corpo gotejando") << 0 << false << false << -1 << 500 << false;
    QTest::newRow("cabecalhos e silencio") << 0 << false << false << -1 << 0 << true;
}

void TestePrincipal::playFalha() {
    QFETCH(int, status);
    QFETCH(bool, travar);
    QFETCH(bool, naoJson);
    QFETCH(int, cortar);
    QFETCH(int, gotejar);
    QFETCH(bool, soCabecalhos);
    Falha f;
    f.status = status;
    f.travar = travar;
    f.naoJson = naoJson;
    f.cortarEm = cortar;
    f.gotejarMs = gotejar;
    f.soCabecalhos = soCabecalhos;
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idSemAvaliacao(), f);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idSemAvaliacao()));
    const QString faixaAntes = controle<QLabel>("htmlInformacaoVideo")->text();
    const QString idAntes = videoAtualDe(*nucleo).id;
    QElapsedTimer relogio;
    relogio.start();
    clicar("btnPlay");
    // The time-out is 1.5 s here; a wait that restarts its limit would go on for many minutes.
    QVERIFY2(relogio.elapsed() < 15000, qPrintable(QString::number(relogio.elapsed())));

    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(128)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QCOMPARE(gravador.pedidos.constFirst().titulo, u"Mirvane 1.5"_s);
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The last good state stays: strip and current video; the caption has no title, the lookup found none.
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s);
    QCOMPARE(controle<QLabel>("htmlInformacaoVideo")->text(), faixaAntes);
    QCOMPARE(videoAtualDe(*nucleo).id, idAntes);
    QVERIFY(!servidor.requisicoes().isEmpty());
    // The window stays usable: the next play works.
    servidor.limparFalhas();
    gravador.limpar();
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(videoAtualDe(*nucleo).id, idSemAvaliacao());
    QCOMPARE(videoAtualDe(*nucleo).gostei, u"X"_s); // this video has no rating at all
    QCOMPARE(videoAtualDe(*nucleo).naoGostei, u"X"_s);
}

void TestePrincipal::playFalhaNoMeio() {
    // A feed whose upload date does not exist, after a good play: nothing of the broken answer is
    // taken, the video played before stays the current one.
    const VideoAmostra* anterior = ServidorYouTube::video(idLongo());
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(anterior->id));
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    Falha f;
    f.corpo = servidor.corpoFeedVideo(v->id).replace(v->publicado.left(10).toUtf8(), "2014-02-30");
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + v->id, f);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(v->id));
    clicar("btnPlay");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(128)});
    QCOMPARE(videoAtualDe(*nucleo).titulo, anterior->titulo);
    QCOMPARE(videoAtualDe(*nucleo).id, anterior->id);
    QCOMPARE(videoAtualDe(*nucleo).autor, anterior->autor);
    QCOMPARE(idTocadoDe(*nucleo), anterior->id);
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s);
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + anterior->id));
}

void TestePrincipal::faixaComNumerosLongos() {
    // Billions of views with a long channel name: the strip shows its figures whole, the name gives
    // way, and the whole line is in the hint.
    const VideoAmostra* v = ServidorYouTube::video(idBilhoes());
    Falha f;
    f.corpo = servidor.corpoFeedVideo(v->id).replace(v->autor.toUtf8(), QByteArray(90, 'N'));
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + v->id, f);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(v->id));
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    QLabel* faixa = controle<QLabel>("htmlInformacaoVideo");
    QTextDocument medida;
    medida.setDefaultFont(faixa->font());
    medida.setDocumentMargin(0);
    medida.setHtml(faixa->text());
    QVERIFY2(medida.idealWidth() <= faixa->contentsRect().width(), qPrintable(faixa->text()));
    QVERIFY(medida.toPlainText().contains(formatarMilhares(v->visualizacoes)));
    QVERIFY(medida.toPlainText().contains(videoAtualDe(*nucleo).dataEnvio));
    QVERIFY(faixa->toolTip().contains(QString(90, u'N')));
    guardarImagem(janela.get(), u"principal_faixa_longa"_s);
}

void TestePrincipal::charsetEnganoso() {
    const VideoAmostra* v = ServidorYouTube::video(idAcentos());
    Falha f;
    f.charset = "iso-8859-1";
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + v->id, f);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(v->id));
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(videoAtualDe(*nucleo).titulo, v->titulo);
    QCOMPARE(videoAtualDe(*nucleo).descricao, v->descricao);
}

void TestePrincipal::enterDuranteEsperaNaoFazNada() {
    Falha f;
    f.atrasoMs = 600;
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idNormal(), f);
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(enderecoAssistir(idNormal()));
    bool desabilitado = false;
    QTimer::singleShot(200, janela.get(), [&] {
        desabilitado = !controle<QPushButton>("btnPlay")->isEnabled() && QGuiApplication::overrideCursor();
        QTest::keyClick(txtVideo, Qt::Key_Return);
    });
    QTest::keyClick(txtVideo, Qt::Key_Return); // the first Enter starts the flow
    QVERIFY(desabilitado);
    int pedidos = 0;
    for (const auto& r : servidor.requisicoes())
        pedidos += r.caminho.startsWith(u"/api/feeds/api/videos/"_s);
    QCOMPARE(pedidos, 1);
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
}

void TestePrincipal::f3ComCaixaFocada() {
    QSignalSpy acionado(controle<QAction>("mpopCompacto"), &QAction::triggered);
    // With no video looked up the command only says so, and the window stays.
    limparVideoAtual(*nucleo);
    janela->activateWindow();
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setFocus();
    QTest::keyClick(txtVideo, Qt::Key_F3);
    QTest::keyClick(txtVideo, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(acionado.size(), 2);
    QCOMPARE(gravador.textos(), QStringList(2, idiomaDe(*nucleo).texto(71)));
    QVERIFY(janela->isVisible());
}

void TestePrincipal::cliqueDireitoNoPlayer() {
    auto* webNavega = controle<Navegador>("webNavega");
    QVERIFY(webNavega && webNavega->visao());
    QWidget* alvo = webNavega->visao()->focusProxy() ? webNavega->visao()->focusProxy() : webNavega->visao();
    ContadorCliques contador;
    alvo->installEventFilter(&contador);
    QTest::mousePress(alvo, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(alvo, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mousePress(alvo, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(alvo, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(contador.direitos, 0);
    QCOMPARE(contador.esquerdos, 1);
    // Elsewhere a right click is left alone.
    ContadorCliques naCaixa;
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->installEventFilter(&naCaixa);
    definirLimpaCampo(*nucleo, false);
    QTest::mousePress(txtVideo, Qt::RightButton);
    QTest::mouseRelease(txtVideo, Qt::RightButton);
    definirLimpaCampo(*nucleo, true);
    QCOMPARE(naCaixa.direitos, 1);
}

void TestePrincipal::trocaDeIdioma() {
    const Catalogo en = catalogoDe(u"en.ini"_s);
    const Catalogo pt = catalogoDe(u"pt.ini"_s);
    auto* cmbClassificacao = controle<QComboBox>(resultadosDe(), "cmbClassificacao");
    cmbClassificacao->setCurrentIndex(0);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idNormal()));
    quandoModalAbrir([](QWidget* w) {
        auto* lista = w->findChild<QComboBox*>(u"cmbIdiomas"_s);
        QVERIFY(lista);
        lista->setCurrentIndex(lista->findText(u"English"_s));
        guardarImagem(w, u"idiomas"_s);
        static_cast<QDialog*>(w)->accept();
    });
    acionar("mpopIdiomas");

    const ArquivoIni config(pastaDados() + u"config.ini"_s);
    QCOMPARE(config.lerTexto(u"language"_s, u"default"_s), u"en.ini"_s);
    QCOMPARE(config.lerTexto(u"language"_s, u"msg_count"_s), quantidadeDe(u"en.ini"_s));
    QCOMPARE(idIdiomaDe(*nucleo), u"EN"_s);
    QCOMPARE(controle<QAction>("mpopBiblioteca")->text(), en.texto(9));
    QCOMPARE(controle<QAction>("mpopIdiomas")->text(), en.texto(11));
    QCOMPARE(controle<QToolButton>("btnAreaTransf")->toolTip(), en.texto(2));
    QCOMPARE(controle<ChaveLiga>("opcaoSobrepor")->toolTip(), en.texto(3));
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), en.texto(1));
    QVERIFY(controle<QLabel>("htmlInformacaoVideo")->text().contains(en.texto(5)));
    QCOMPARE(controle<QLabel>(resultadosDe(), "labelClassificacao")->text(), en.texto(13));
    QCOMPARE(cmbClassificacao->itemText(2), en.texto(20));
    QCOMPARE(cmbClassificacao->currentIndex(), 0);

    // Cancel changes nothing; back to Portuguese with words in the box gives the search caption.
    quandoModalAbrir([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    acionar("mpopIdiomas");
    QCOMPARE(idIdiomaDe(*nucleo), u"EN"_s);
    controle<QLineEdit>("txtVideo")->setText(u"cats and dogs"_s);
    quandoModalAbrir([](QWidget* w) {
        auto* lista = w->findChild<QComboBox*>(u"cmbIdiomas"_s);
        lista->setCurrentIndex(lista->findText(u"Português"_s));
        static_cast<QDialog*>(w)->accept();
    });
    acionar("mpopIdiomas");
    QCOMPARE(idIdiomaDe(*nucleo), u"PT"_s);
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), pt.texto(4));
    QCOMPARE(controle<QAction>("mpopBiblioteca")->text(), pt.texto(9));
}

// The strip's figures and date in the chosen language's forms, also those of the video that already
// plays, as a new lookup gives them; back in Portuguese, the system's own (pt_BR here).
void TestePrincipal::convencoesDoIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("visualizacoes");
    QTest::addColumn<QString>("gostei");
    QTest::addColumn<QString>("data");
    QTest::newRow("alemao") << u"Deutsch"_s << u"1.234.567"_s << u"4.321"_s << u"20.12.2014"_s;
    QTest::newRow("japones") << u"日本語"_s << u"1,234,567"_s << u"4,321"_s << u"2014/12/20"_s;
    QTest::newRow("ingles") << u"English"_s << u"1,234,567"_s << u"4,321"_s << u"12/20/2014"_s;
    QTest::newRow("arabe") << u"العربية"_s << u"1,234,567"_s << u"4,321"_s << u"20/12/2014"_s;
}

void TestePrincipal::convencoesDoIdioma() {
    QFETCH(QString, idioma);
    QFETCH(QString, visualizacoes);
    QFETCH(QString, gostei);
    QFETCH(QString, data);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idNormal()));
    clicar("btnPlay");
    QCOMPARE(videoAtualDe(*nucleo).visualizacoes, u"1.234.567"_s);
    QCOMPARE(videoAtualDe(*nucleo).dataEnvio, u"20/12/2014"_s);

    escolherIdioma(idioma);
    const QString faixa = controle<QLabel>("htmlInformacaoVideo")->text();
    QVERIFY2(faixa.contains(visualizacoes) && faixa.contains(gostei) && faixa.contains(data),
             qPrintable(faixa));
    clicar("btnPlay");
    QCOMPARE(controle<QLabel>("htmlInformacaoVideo")->text(), faixa);

    escolherIdioma(u"Português"_s);
    QCOMPARE(videoAtualDe(*nucleo).visualizacoes, u"1.234.567"_s);
    QCOMPARE(videoAtualDe(*nucleo).gostei, u"4.321"_s);
    QCOMPARE(videoAtualDe(*nucleo).dataEnvio, u"20/12/2014"_s);
}

void TestePrincipal::sobreporEDialogos() {
    controle<ChaveLiga>("opcaoSobrepor")->setChecked(true);
    QVERIFY(janela->windowFlags() & Qt::WindowStaysOnTopHint);
    bool normalDurante = false;
    QPoint centroDialogo;
    quandoModalAbrir([&](QWidget* w) {
        normalDurante = !(janela->windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::qWait(100); // the frame is known once the dialog has been shown
        centroDialogo = w->frameGeometry().topLeft() +
                        QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2);
        static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopIdiomas");
    QVERIFY(normalDurante);
    // Dialogs open centred over the main window.
    const QPoint centro = janela->frameGeometry().topLeft() +
                          QPoint(janela->frameGeometry().width() / 2, janela->frameGeometry().height() / 2);
    QVERIFY2(
        (centroDialogo - centro).manhattanLength() <= 2,
        qPrintable(
            u"%1,%2 %3,%4"_s.arg(centroDialogo.x()).arg(centroDialogo.y()).arg(centro.x()).arg(centro.y())));
    QVERIFY(janela->windowFlags() & Qt::WindowStaysOnTopHint);
    controle<ChaveLiga>("opcaoSobrepor")->setChecked(false);
    QVERIFY(!(janela->windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestePrincipal::janelaDeResultadosAcompanha() {
    TformPesquisa* resultados = resultadosDe();
    janela->move(320, 40);
    janela->resize(500, 470);
    QCOMPARE(resultados->frameGeometry().height(), janela->frameGeometry().height());
    acionar("mpopMostrarFormPesquisa");
    QVERIFY(resultados->isVisible());
    const auto encostada = [&] {
        return resultados->frameGeometry().left() ==
                   janela->frameGeometry().left() - resultados->frameGeometry().width() - 4 &&
               resultados->frameGeometry().top() == janela->frameGeometry().top();
    };
    QTRY_VERIFY2(encostada(), qPrintable(QStringLiteral("%1 %2 %3")
                                             .arg(resultados->frameGeometry().left())
                                             .arg(janela->frameGeometry().left())
                                             .arg(resultados->frameGeometry().width())));
    janela->move(340, 60);
    QTRY_VERIFY(encostada());
    // A hidden results window stays hidden when the main window moves.
    resultados->close();
    QVERIFY(!resultados->isVisible());
    janela->move(330, 50);
    QVERIFY(!resultados->isVisible());
}

void TestePrincipal::erroNaoTratadoVaiParaACaixa() {
    // An error that no command caught ends that command and shows its own text.
    QTimer::singleShot(0, janela.get(), [] { throw Erro(u"Disk full"_s); });
    QTRY_COMPARE(gravador.textos(), QStringList{u"Disk full"_s});
    QCOMPARE(gravador.pedidos.constFirst().titulo, u"Mirvane 1.5"_s);
    // The program goes on.
    controle<QLineEdit>("txtVideo")->setText(u"cats"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
}

MIRVANE_TESTE_GUI(TestePrincipal, "pt_BR.UTF-8")
#include "teste_principal.moc"
