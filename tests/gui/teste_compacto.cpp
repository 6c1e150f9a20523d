// Compact mode driven in-process with the real web engine against the fake YouTube server: the
// refusal before anything was played, the way in and back with and without the results window, the
// always-on-top state of the other windows, a failed thumbnail, and a page that plays on while hidden.
#include "base/textoJson.h"
#include "chaveLiga.h"
#include "frmPesquisa.h"
#include "frmSound.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "painelLed.h"
#include "youtube/metadados.h"
#include "youtube/miniatura.h"

#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtEndian>

#include <cmath>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// A WAV file of a quiet tone: 8 kHz, 16-bit mono, long enough to play through the whole test.
QByteArray somGerado(int segundos) {
    const int taxa = 8000;
    const qint32 amostras = taxa * segundos;
    QByteArray pcm(amostras * 2, Qt::Uninitialized);
    for (qint32 i = 0; i < amostras; ++i)
        qToLittleEndian<qint16>(qint16(1500 * std::sin(2 * M_PI * 440.0 * i / taxa)), pcm.data() + 2 * i);
    QByteArray wav;
    const auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(taxa);
    u32(taxa * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// Runs a script in the player page and waits for its value.
QVariant avaliar(QWebEngineView* visao, const QString& script) {
    auto estado = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    visao->page()->runJavaScript(script, [estado](const QVariant& v) {
        estado->first = true;
        estado->second = v;
    });
    (void)QTest::qWaitFor([&] { return estado->first; }, 5000);
    return estado->second;
}

} // namespace

class TesteCompacto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void semVideoTocado();
    void idaEVolta_data();
    void idaEVolta();
    void miniaturaFalha_data();
    void miniaturaFalha();
    void ocupadoAteAparecer();
    void tocaEnquantoEscondida();
    void segueOProximo();

private:
    void tocar(const QString& id);
    TformSound* entrarNoCompacto();

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
};

void TesteCompacto::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    definirTempoLimiteTransferencia(1500);
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteCompacto::cleanupTestCase() {
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteCompacto::init() {
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
}

void TesteCompacto::cleanup() {
    if (TformSound* s = compactoDe())
        controle<QToolButton>(s, "botaoMaximizar")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!compactoDe());
    QVERIFY(principal->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(QThreadPool::globalInstance()->waitForDone(3000));
}

void TesteCompacto::tocar(const QString& id) {
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(id));
    clicar("btnPlay");
    QCOMPARE(videoAtualDe(*nucleo).id, id);
}

TformSound* TesteCompacto::entrarNoCompacto() {
    principal->activateWindow();
    QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
    (void)QTest::qWaitFor([&] { return compactoDe() && compactoDe()->isVisible(); }, 10000);
    return compactoDe();
}

void TesteCompacto::semVideoTocado() {
    limparVideoAtual(*nucleo);
    const QRect antes = principal->geometry();
    QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
    acionar("mpopCompacto");
    QCOMPARE(gravador.textos(), QStringList(2, idiomaDe(*nucleo).texto(71)));
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::aviso);
    QVERIFY(!compactoDe());
    QVERIFY(principal->isVisible());
    QCOMPARE(principal->geometry(), antes);
    QVERIFY(servidor.requisicoes().isEmpty());
}

void TesteCompacto::idaEVolta_data() {
    QTest::addColumn<bool>("comResultados");
    QTest::addColumn<bool>("sobreposta"); // the main window's stay-on-top switch
    QTest::newRow("com a janela de resultados, principal sobreposta") << true << true;
    QTest::newRow("sem a janela de resultados") << false << false;
}

void TesteCompacto::idaEVolta() {
    QFETCH(bool, comResultados);
    QFETCH(bool, sobreposta);
    tocar(idAcentos());
    TformPesquisa* resultados = resultadosDe();
    auto* opcaoSobrepor = controle<ChaveLiga>("opcaoSobrepor");
    opcaoSobrepor->setChecked(sobreposta);
    principal->move(300, 200);
    if (comResultados)
        resultados->AparecerFormulario();
    else
        resultados->hide();
    const QRect geometria = principal->geometry();
    const QRect geometriaResultados = resultados->geometry();
    // Another window of the program that stays on top gives the state up while compact mode lasts.
    QWidget outra(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    outra.setGeometry(40, 50, 120, 60);
    outra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    const QRect geometriaOutra = outra.geometry();
    const QImage esperada = baixarMiniatura(enderecoMiniatura(idAcentos()), 5000);

    const QPointer<TformSound> s = entrarNoCompacto();
    QVERIFY(s);
    QVERIFY(!principal->isVisible());
    QVERIFY(!resultados->isVisible());
    QCOMPARE(s->formPesquisaAtivo, comResultados);
    QCOMPARE(s->size(), QSize(217, 134));
    QCOMPARE(s->windowTitle(), u"Mirvane 1.5"_s);
    const Qt::WindowFlags bandeiras = s->windowFlags();
    QVERIFY(bandeiras.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(s->windowType(), Qt::Tool);
    QVERIFY(!bandeiras.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!outra.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(outra.isVisible());
    // Of the windows in sight, the compact one alone stays on top; the hidden main window keeps the
    // state its switch gives it, for its return.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != s)
            QVERIFY2(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), qPrintable(w->objectName()));
    QCOMPARE(principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint), sobreposta);
    const QRect tela = principal->screen()->availableGeometry();
    QVERIFY(qAbs(s->frameGeometry().center().x() - tela.center().x()) <= 1);
    QVERIFY(qAbs(s->frameGeometry().center().y() - tela.center().y()) <= 1);

    // Picture with its proportions, animation, hint, and the title scrolling a step every 50 ms.
    const QPixmap miniatura = controle<QLabel>(s, "imagemVideo")->pixmap();
    QCOMPARE(miniatura.size(), QSize(178, 100));
    const QImage reduzida = QPixmap::fromImage(esperada)
                                .scaled(178, 108, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .toImage();
    QCOMPARE(miniatura.toImage().convertToFormat(QImage::Format_RGB32),
             reduzida.convertToFormat(QImage::Format_RGB32));
    QVERIFY(controle<QMovie>(s, "filmeGif")->isValid());
    QCOMPARE(controle<QMovie>(s, "filmeGif")->state(), QMovie::Running);
    QCOMPARE(controle<QToolButton>(s, "botaoMaximizar")->toolTip(), idiomaDe(*nucleo).texto(87));
    auto* ledTitulo = controle<PainelLed>(s, "ledTitulo");
    QCOMPARE(ledTitulo->texto(), videoAtualDe(*nucleo).titulo);
    QCOMPARE(ledTitulo->intervalo(), 50);
    const int passos = ledTitulo->passos();
    QTest::qWait(400);
    QVERIFY2(ledTitulo->passos() - passos >= 3, qPrintable(QString::number(ledTitulo->passos() - passos)));
    if (comResultados) {
        guardarImagem(s, u"compacto"_s);
        // And once the title has come well into the display.
        if (qEnvironmentVariableIsSet("MIRVANE_IMAGENS")) {
            QTest::qWait(2500);
            guardarImagem(s, u"compacto_titulo"_s);
        }
    }

    // Dragged by a free spot of its background.
    const QPoint lugar = s->pos();
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(15, 10));
    QTest::mouseMove(s, QPoint(45, 30));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(45, 30));
    QCOMPARE(s->pos(), lugar + QPoint(30, 20));

    clicar(s, "botaoMaximizar");
    QVERIFY(principal->isVisible());
    QCOMPARE(principal->geometry(), geometria);
    QCOMPARE(resultados->isVisible(), comResultados);
    if (comResultados)
        QCOMPARE(resultados->geometry(), geometriaResultados);
    QVERIFY(outra.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(outra.isVisible());
    QCOMPARE(outra.geometry(), geometriaOutra);
    QCOMPARE(principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint), sobreposta);
    QCOMPARE(opcaoSobrepor->isChecked(), sobreposta);
    QVERIFY(!s->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s);
    QVERIFY(gravador.pedidos.isEmpty());
    resultados->hide();
    opcaoSobrepor->setChecked(false);
}

void TesteCompacto::miniaturaFalha_data() {
    // The stalled picture has a test of its own below.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("erro"); // a piece of the error shown
    QTest::newRow("404") << idSemMiniatura() << u"404"_s;
    QTest::newRow("png") << idMiniaturaPng() << u"not a JPEG"_s;
    // A cut answer is told apart by the transport or by its length, in words of either.
    QTest::newRow("cortada") << idMiniaturaCortada() << idMiniaturaCortada();
}

void TesteCompacto::miniaturaFalha() {
    QFETCH(QString, id);
    QFETCH(QString, erro);
    tocar(id);
    // The error comes once the compact window is up.
    bool compactoVisivel = false;
    dialogos::definirRespondedor([&](const dialogos::Pedido& p) {
        compactoVisivel = compactoDe() && compactoDe()->isVisible();
        gravador.pedidos.append(p);
        return QString();
    });
    TformSound* s = entrarNoCompacto();
    gravador.instalar();
    QVERIFY(s);
    QVERIFY(controle<QLabel>(s, "imagemVideo")->pixmap().isNull());
    QCOMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    // What failed in the user's language, then how.
    const QString texto = gravador.pedidos.constFirst().texto;
    QVERIFY2(texto.startsWith(idiomaDe(*nucleo).texto(200).section(u"%s"_s, 0, 0)) && texto.contains(erro),
             qPrintable(texto));
    // The box belongs to the compact window, so that the window on top does not hide it.
    QCOMPARE(gravador.pedidos.constFirst().pai, s);
    QVERIFY(compactoVisivel);
    QVERIFY(!principal->isVisible());
    QCOMPARE(controle<PainelLed>(s, "ledTitulo")->texto(), videoAtualDe(*nucleo).titulo);
    if (id == idSemMiniatura())
        guardarImagem(s, u"compacto_sem_miniatura"_s);
}

void TesteCompacto::ocupadoAteAparecer() {
    tocar(idMiniaturaTravada());
    principal->activateWindow();
    QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
    // While the picture is awaited the main window stays and takes input, but starts no other
    // waiting command, a second compact mode included.
    QVERIFY(nucleo->ocupado());
    QVERIFY(principal->isVisible());
    QVERIFY(QGuiApplication::overrideCursor());
    QVERIFY(!controle<QAction>("mpopCompacto")->isEnabled());
    QVERIFY(!controle<QPushButton>("btnPlay")->isEnabled());
    const TformSound* pendente = compactoDe();
    QVERIFY(pendente && !pendente->isVisible());
    QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
    QCOMPARE(compactoDe(), pendente);
    // The picture never comes: after the time-out the window shows without it, and the state is free.
    QTRY_VERIFY_WITH_TIMEOUT(pendente->isVisible(), 5000);
    QVERIFY(!nucleo->ocupado());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(gravador.pedidos.size(), 1);
    int pedidosMiniatura = 0;
    for (const Requisicao& r : servidor.requisicoes())
        pedidosMiniatura += r.caminho.startsWith(u"/thumbs/"_s) ? 1 : 0;
    QCOMPARE(pedidosMiniatura, 1);
}

void TesteCompacto::tocaEnquantoEscondida() {
    tocar(idNormal());
    servidor.definirConteudo(u"/media/tom.wav"_s, "audio/wav", somGerado(60));
    servidor.definirConteudo(u"/media/pagina.html"_s, "text/html; charset=UTF-8",
                             "<!DOCTYPE html><html><body style=\"background:#000\">"
                             "<audio id=\"a\" src=\"/media/tom.wav\" autoplay></audio></body></html>");
    QWebEngineView* visao = controle<Navegador>("webNavega")->visao();
    QVERIFY(visao);
    controle<Navegador>("webNavega")->navegar(QUrl(servidor.base() + u"/media/pagina.html"_s));
    const QString posicao = u"document.getElementById('a') ? document.getElementById('a').currentTime : -1"_s;
    const bool tocando = QTest::qWaitFor([&] { return avaliar(visao, posicao).toDouble() > 0.5; }, 20000);
    QVERIFY2(tocando,
             qPrintable(avaliar(visao, u"(function(){var a=document.getElementById('a');"
                                       "return a ? 'erro ' + (a.error && a.error.code) + ' pausado ' + "
                                       "a.paused + ' estado ' + a.readyState : 'sem audio';})()"_s)
                            .toString()));

    TformSound* s = entrarNoCompacto();
    QVERIFY(s);
    const double aoEntrar = avaliar(visao, posicao).toDouble();
    QVERIFY(!principal->isVisible());
    QCOMPARE(avaliar(visao, u"document.visibilityState"_s).toString(), u"hidden"_s);
    QTest::qWait(1500);
    const double escondida = avaliar(visao, posicao).toDouble();
    QVERIFY2(escondida > aoEntrar + 1.0, qPrintable(u"%1 -> %2"_s.arg(aoEntrar).arg(escondida)));

    clicar(s, "botaoMaximizar");
    QVERIFY(principal->isVisible());
    QTest::qWait(300);
    const double deVolta = avaliar(visao, posicao).toDouble();
    QVERIFY2(deVolta > escondida, qPrintable(u"%1 -> %2"_s.arg(escondida).arg(deVolta)));
    QCOMPARE(avaliar(visao, u"document.getElementById('a').paused"_s).toBool(), false);
    QCOMPARE(controle<Navegador>("webNavega")->visao(), visao); // the same player, not a new one
}

void TesteCompacto::segueOProximo() {
    // Played from a list of two: next and previous lead along it.
    PedidoTocar pedido;
    pedido.id = idNormal();
    pedido.lista = QStringList{idNormal(), idLongo()};
    QVERIFY(nucleo->tocar(pedido));
    QTRY_COMPARE(videoAtualDe(*nucleo).id, idNormal());
    TformSound* s = entrarNoCompacto();
    QVERIFY(s);
    auto* led = controle<PainelLed>(s, "ledTitulo");
    QCOMPARE(led->texto(), ServidorYouTube::video(idNormal())->titulo);
    QVERIFY(controle<QToolButton>(s, "botaoProximo")->isEnabled());
    servidor.limparRequisicoes();
    clicar(s, "botaoProximo");
    QTRY_COMPARE(videoAtualDe(*nucleo).id, idLongo());
    // The title and the picture are the new video's.
    QTRY_COMPARE(led->texto(), ServidorYouTube::video(idLongo())->titulo);
    QVERIFY(servidor.esperarRequisicao(u"/thumbs/vi/"_s + idLongo(), 10000));
    QTRY_VERIFY(!controle<QLabel>(s, "imagemVideo")->pixmap().isNull());
    QVERIFY(s->isVisible());
    guardarImagem(s, u"compacto_proximo"_s);
    clicar(s, "botaoAnterior");
    QTRY_COMPARE(led->texto(), ServidorYouTube::video(idNormal())->titulo);
    // The program's keys from the compact window: N and P.
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : s, Qt::Key_N);
    QTRY_COMPARE(videoAtualDe(*nucleo).id, idLongo());
    QTRY_COMPARE(led->texto(), ServidorYouTube::video(idLongo())->titulo);
    foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : s, Qt::Key_P);
    QTRY_COMPARE(videoAtualDe(*nucleo).id, idNormal());
}

MIRVANE_TESTE_GUI(TesteCompacto, "en_US.UTF-8")
#include "teste_compacto.moc"
