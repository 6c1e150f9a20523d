// The main window driven in-process against the fake YouTube server: first start, modes, the play
// flow and its failures, the language switch, the stay-on-top rule and the results window docking.
#include "barraTitulo.h"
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
#include <QWindow>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Counts the mouse presses that reach a widget.
class ContadorCliques : public QObject {
public:
    // direitos counts the right button; esquerdos takes any other button, so a middle press would
    // be added there too.
    int direitos = 0, esquerdos = 0;

protected:
    // A double click arrives from Qt as a separate event type and is not counted. The type is
    // checked before the cast, because only then is the event known to be a QMouseEvent.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            (m->button() == Qt::RightButton ? direitos : esquerdos)++;
        }
        // False lets the event go on to the widget, so counting a press does not change what the
        // press does.
        return false;
    }
};

// The number of messages a shipped language file declares.
QString quantidadeDe(const QString& arquivo) {
    // The count stays text because the tests compare it with the text stored in config.ini. A
    // caller that needs a number converts it.
    return ArquivoIni(pastaAplicativo() + u"lang/"_s + arquivo).lerTexto(u"config"_s, u"msg_count"_s);
}

// Expected captions are read straight from the language file, not from the window's own
// langIdioma, so a window that loaded the wrong language is caught.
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
    void redimensionarEMaximizar();
    void telaCheia();
    void teclasDoPrograma();

private:
    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    // Held by pointer because the window must be built after the fake addresses are set, not
    // together with the test object. Being the last member, it is also destroyed before the
    // recorder and the server.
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

// Runs before each test and before each data row. It empties the recorded messages, the faults and
// the request log, so a test can take the first entry of a list as its own. It does not touch the
// window.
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
    QCOMPARE(resultadosDe()->windowTitle(), pt.texto(622));
    QVERIFY(limpaCampoDe(*nucleo));
    // The command menu in its order; the help entry is hidden.
    QStringList nomes;
    for (QAction* a : controle<QMenu>("popmenuOpcoes")->actions())
        nomes.append(a->objectName());
    nomes.removeAll(QString()); // the separators
    QCOMPARE(nomes, (QStringList{u"mpopMostrarFormPesquisa"_s,
                                 u"mpopCaixaEndereco"_s,
                                 u"mpopBiblioteca"_s,
                                 u"mpopBuscarBiblioteca"_s,
                                 u"mpopFeed"_s,
                                 u"mpopSeguirCanal"_s,
                                 u"mpopTocarPausar"_s,
                                 u"mpopVoltar"_s,
                                 u"mpopAvancar"_s,
                                 u"mpopAnterior"_s,
                                 u"mpopProximo"_s,
                                 u"mpopTelaCheia"_s,
                                 u"mpopCompacto"_s,
                                 u"mpopIdiomas"_s,
                                 u"mpopSalvarTempo"_s,
                                 u"mpopAjuda"_s,
                                 u"mpopOpcao"_s,
                                 u"mpopSobre"_s,
                                 u"mpopVerificarAtualizacoes"_s,
                                 u"mpopSair"_s}));
    // The keys show in the menu.
    QCOMPARE(controle<QAction>("mpopBiblioteca")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(controle<QAction>("mpopSair")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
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
    // A click selects the address, so that what is typed or pasted next replaces it; the text stays.
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(enderecoAssistir(idNormal()));
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    controle<QPushButton>("btnPlay")->setFocus();
    definirLimpaCampo(*nucleo, false);
    QTest::mouseClick(txtVideo, Qt::LeftButton);
    QCOMPARE(txtVideo->text(), enderecoAssistir(idNormal()));
    QCOMPARE(txtVideo->selectedText(), enderecoAssistir(idNormal()));
    // Without the option, a second click places the caret, as in a browser's address bar. (Apart in
    // time: two clicks close together are a double-click, which selects a word.)
    const int intervalo = QApplication::doubleClickInterval() + 50;
    QTest::mouseClick(txtVideo, Qt::LeftButton, {}, {}, intervalo);
    QVERIFY(!txtVideo->hasSelectedText());
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    // With it, every click selects, and typing replaces the address.
    definirLimpaCampo(*nucleo, true);
    QTest::mouseClick(txtVideo, Qt::LeftButton, {}, {}, intervalo);
    QCOMPARE(txtVideo->selectedText(), enderecoAssistir(idNormal()));
    QTest::keyClicks(txtVideo, u"gatos"_s);
    QCOMPARE(txtVideo->text(), u"gatos"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    QCOMPARE(txtVideo->placeholderText(), idiomaDe(*nucleo).texto(620));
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
    // Each row moves one column away from its neutral value, which is 0, false or, for the cut,
    // -1, so one kind of failure is tested at a time.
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

// The locale is part of the test: primeiroInicio expects pt.ini to be chosen from it, and play
// expects its full stop between groups of digits.
MIRVANE_TESTE_GUI(TestePrincipal, "pt_BR.UTF-8")
#include "teste_principal.moc"

void TestePrincipal::redimensionarEMaximizar() {
    auto* area = controle<QWidget>("areaPlayer");
    auto* faixa = controle<QWidget>("painelControles");
    auto* titulo = controle<BarraTitulo>("sSkinTitulo");
    // The designed size is the smallest.
    QCOMPARE(janela->minimumSize(), QSize(484, 455 + titulo->height()));
    janela->showNormal();
    janela->move(320, 40);
    janela->resize(900, 700);
    QTRY_COMPARE(janela->size(), QSize(900, 700));
    // The player takes what the window grows by; the strip keeps its height at the bottom, and the
    // results window follows the height.
    QCOMPARE(area->geometry(), QRect(0, titulo->height(), 900, 700 - titulo->height() - faixa->height()));
    QCOMPARE(faixa->height(), 63);
    QCOMPARE(faixa->geometry().bottom(), 699);
    QCOMPARE(controle<QPushButton>("btnPlay")->geometry().right(), faixa->width() - 1 - 10); // anchored right
    QCOMPARE(resultadosDe()->frameGeometry().height(), janela->frameGeometry().height());
    janela->resize(300, 200);
    QTRY_COMPARE(janela->size(), janela->minimumSize());
    // From the border's bottom right corner (where the window system takes no resize, the window
    // follows the mouse itself).
    {
        const QSize antes = janela->size();
        QWindow* nativa = janela->windowHandle();
        const QPoint canto(antes.width() - 2, antes.height() - 2);
        QTest::mouseMove(nativa, canto);
        QTest::mousePress(nativa, Qt::LeftButton, {}, canto);
        QTest::mouseMove(nativa, canto + QPoint(120, 60));
        QTest::mouseRelease(nativa, Qt::LeftButton, {}, canto + QPoint(120, 60));
        QTRY_COMPARE(janela->size(), antes + QSize(120, 60));
    }

    // The maximise box, its hint following the state; the place and size are kept for the next run.
    auto* maximizar = controle<QToolButton>("botaoMaximizar");
    QCOMPARE(maximizar->toolTip(), idiomaDe(*nucleo).texto(624));
    maximizar->click();
    QTRY_VERIFY(janela->isMaximized());
    QCOMPARE(maximizar->toolTip(), idiomaDe(*nucleo).texto(625));
    janela->guardarGeometria();
    QVERIFY(configuracaoDe(*nucleo).booleano(Configuracao::Chave::principalMaximizada));
    maximizar->click();
    QTRY_VERIFY(!janela->isMaximized());
    janela->resize(600, 500);
    QTRY_COMPARE(janela->size(), QSize(600, 500));
    janela->guardarGeometria();
    QVERIFY(!configuracaoDe(*nucleo).booleano(Configuracao::Chave::principalMaximizada));
    const QRect g = janela->geometry();
    QCOMPARE(configuracaoDe(*nucleo).texto(Configuracao::Chave::geometriaPrincipal),
             u"%1,%2,%3,%4"_s.arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    janela->resize(janela->minimumSize());
}

void TestePrincipal::telaCheia() {
    janela->showNormal();
    QTRY_VERIFY(!janela->isMaximized());
    auto* area = controle<QWidget>("areaPlayer");
    const auto tecla = [](Qt::Key k) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : QApplication::activeWindow(), k);
    };
    controle<QLineEdit>("txtVideo")->setFocus();
    // F11 from the address box: the player alone on the screen; Esc leaves.
    tecla(Qt::Key_F11);
    QVERIFY(janela->emTelaCheia());
    QTRY_VERIFY(janela->isFullScreen());
    QVERIFY(!controle<QWidget>("painelControles")->isVisible());
    QVERIFY(!controle<BarraTitulo>("sSkinTitulo")->isVisible());
    QTRY_COMPARE(area->geometry(), janela->rect());
    QVERIFY(controle<QAction>("mpopTelaCheia")->isChecked());
    tecla(Qt::Key_Escape);
    QVERIFY(!janela->emTelaCheia());
    QTRY_VERIFY(!janela->isFullScreen());
    QVERIFY(controle<QWidget>("painelControles")->isVisible());
    // F11 leaves as well.
    tecla(Qt::Key_F11);
    QVERIFY(janela->emTelaCheia());
    tecla(Qt::Key_F11);
    QVERIFY(!janela->emTelaCheia());
    // The page's own request (the player's full-screen button) and its end.
    auto* navegador = controle<Navegador>("webNavega");
    emit navegador->telaCheiaPedida(true);
    QVERIFY(janela->emTelaCheia());
    emit navegador->telaCheiaPedida(false);
    QVERIFY(!janela->emTelaCheia());
    // A double-click on the player area while no video plays.
    QTest::mouseDClick(area, Qt::LeftButton);
    QVERIFY(janela->emTelaCheia());
    QTest::mouseDClick(area, Qt::LeftButton);
    QVERIFY(!janela->emTelaCheia());
    QTRY_VERIFY(!janela->isFullScreen());
}

void TestePrincipal::teclasDoPrograma() {
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(u"gatos"_s);
    // Ctrl+L from the results window: the address box, its text selected.
    acionar("mpopMostrarFormPesquisa");
    auto* filtro = controle<QComboBox>(resultadosDe(), "cmbDataEnvio");
    resultadosDe()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(resultadosDe()));
    filtro->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), filtro);
    QTest::keyClick(filtro, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(txtVideo->hasFocus());
    QCOMPARE(txtVideo->selectedText(), u"gatos"_s);
    // In a text box the single keys are the box's.
    txtVideo->end(false);
    QTest::keyClicks(txtVideo, u" np"_s);
    QCOMPARE(txtVideo->text(), u"gatos np"_s);
    // The keys show in the menu.
    const std::pair<const char*, QKeySequence> teclas[] = {
        {"mpopCaixaEndereco", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"mpopBuscarBiblioteca", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"mpopTocarPausar", QKeySequence(Qt::Key_Space)},
        {"mpopVoltar", QKeySequence(Qt::Key_Left)},
        {"mpopAvancar", QKeySequence(Qt::Key_Right)},
        {"mpopProximo", QKeySequence(Qt::Key_N)},
        {"mpopAnterior", QKeySequence(Qt::Key_P)},
        {"mpopTelaCheia", QKeySequence(Qt::Key_F11)},
        {"mpopCompacto", QKeySequence(Qt::Key_F3)}};
    for (const auto& [nome, sequencia] : teclas)
        QCOMPARE(controle<QAction>(nome)->shortcut(), sequencia);
    auto* btnPlay = controle<QPushButton>("btnPlay");
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    // Tab in the player goes on to the window's controls.
    auto* navegador = controle<Navegador>("webNavega");
    QWidget* dentro = navegador->focusProxy() ? navegador->focusProxy() : navegador;
    dentro->setFocus();
    QTest::keyClick(dentro, Qt::Key_Tab);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco && foco != navegador && !navegador->isAncestorOf(foco));
    // Ctrl+B: the library.
    bool abriu = false;
    quandoModalAbrir([&](QWidget* w) {
        abriu = w->objectName() == u"formBiblioteca"_s;
        static_cast<QDialog*>(w)->reject();
    });
    btnPlay->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), btnPlay);
    QTest::keyClick(btnPlay, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(abriu);
    resultadosDe()->close();
}
