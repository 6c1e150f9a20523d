// The windows at scale 2 on a 1366x768 screen (683x384 in the windows' own pixels): each stands on the
// screen and fits it, the docked results window included; the dialogs laid out at a fixed size scroll.
#include "frmBiblioteca.h"
#include "frmInfoVideo.h"
#include "frmPesquisa.h"
#include "frmVideoCanal.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "janelaModal.h"
#include "navegador.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteEscala : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void janelasNaTela();
    void dialogosRolam();

private:
    // The window's frame lies inside the screen's free area.
    static bool naTela(const QWidget* janela) {
        return janela->screen()->availableGeometry().contains(janela->frameGeometry());
    }
    // All of the control shows in the scrolled part of its dialog.
    static bool aVista(const QScrollArea* rolagem, const QWidget* controle) {
        return rolagem->viewport()->rect().contains(
            QRect(controle->mapTo(rolagem->viewport(), QPoint()), controle->size()));
    }

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
};

void TesteEscala::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    usarServicoV2(configuracaoDe(*nucleo));
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteEscala::cleanupTestCase() {
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteEscala::janelasNaTela() {
    const QScreen* tela = principal->screen();
    QCOMPARE(tela->devicePixelRatio(), 2.0);
    QCOMPARE(tela->geometry().size(), QSize(683, 384));
    // The designed size is larger than the screen: the window fits it.
    QVERIFY2(naTela(principal.get()), qPrintable(u"%1,%2 %3x%4"_s.arg(principal->x())
                                                     .arg(principal->y())
                                                     .arg(principal->width())
                                                     .arg(principal->height())));
    guardarImagem(principal.get(), u"escala2_principal"_s);

    // No room beside the main window: the results window goes inside it, on the screen.
    controle<QLineEdit>("txtVideo")->setText(u"rock"_s);
    clicar("btnPlay");
    TformPesquisa* resultados = resultadosDe();
    QTRY_VERIFY(resultados->isVisible());
    QVERIFY2(naTela(resultados), qPrintable(u"%1,%2 %3x%4"_s.arg(resultados->frameGeometry().x())
                                                .arg(resultados->frameGeometry().y())
                                                .arg(resultados->frameGeometry().width())
                                                .arg(resultados->frameGeometry().height())));
    guardarImagem(resultados, u"escala2_resultados"_s);
    resultados->close();

    // The library window, larger still as designed, fits the screen too.
    bool bibliotecaNaTela = false;
    quandoModalAbrir([&](QWidget* w) {
        auto* b = qobject_cast<TformBiblioteca*>(w);
        QVERIFY(b);
        bibliotecaNaTela = naTela(b);
        guardarImagem(b, u"escala2_biblioteca"_s);
        b->reject();
    });
    acionar("mpopBiblioteca");
    QVERIFY(bibliotecaNaTela);

    // A dialog centred on the main window stays on the screen, the main window at its edge as well.
    principal->move(principal->screen()->availableGeometry().topLeft());
    bool sobreNaTela = false;
    quandoModalAbrir([&](QWidget* w) {
        QTest::qWait(50); // placed again once shown, when its frame is known
        sobreNaTela = naTela(w);
        guardarImagem(w, u"escala2_sobre"_s);
        static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopSobre");
    QVERIFY(sobreNaTela);
}

// The details and channel windows are laid out at a fixed size larger than this screen: each fits it,
// its content keeps the designed size and scrolls one way only, and every control can be brought into view.
void TesteEscala::dialogosRolam() {
    const QRect area = principal->screen()->availableGeometry();

    TformInfoVideo detalhes(principal.get());
    centralizarJanela(principal.get(), &detalhes);
    detalhes.preencher(nucleo->catalogo(),
                       {u"10"_s, u"1"_s, u"Title"_s, u"215"_s, u"id"_s, u"1234"_s, u"2015-03-10"_s,
                        u"Channel"_s, u"X"_s, u"X"_s},
                       u"A stored title"_s, u"A stored description"_s);
    detalhes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detalhes));
    QTest::qWait(50); // placed again once shown
    QVERIFY2(naTela(&detalhes), qPrintable(u"%1x%2"_s.arg(detalhes.width()).arg(detalhes.height())));
    QCOMPARE(detalhes.frameGeometry().height(), area.height());
    auto* rolagem = controle<QScrollArea>(&detalhes, "rolagemConteudo");
    QCOMPARE(rolagem->widget()->size(), QSize(405, 527));
    QVERIFY(rolagem->verticalScrollBar()->isVisible());
    QVERIFY(!rolagem->horizontalScrollBar()->isVisible()); // the whole width shows beside the bar
    auto* ok = controle<QPushButton>(&detalhes, "btnOK");
    QVERIFY(aVista(rolagem, controle<QLabel>(&detalhes, "imgVideo")));
    QVERIFY(!aVista(rolagem, ok));
    guardarImagem(&detalhes, u"escala2_detalhes"_s);
    // Tab from the description to OK brings OK into view.
    controle<QPlainTextEdit>(&detalhes, "txtDescricao")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(aVista(rolagem, ok));
    QVERIFY(aVista(rolagem, controle<QPushButton>(&detalhes, "btnCancelar")));
    guardarImagem(&detalhes, u"escala2_detalhes_rolada"_s);
    detalhes.reject();

    TformVideoCanal canal(*nucleo, principal.get(), 1, u"Category"_s, {});
    canal.prepararAbertura();
    centralizarJanela(principal.get(), &canal);
    canal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canal));
    QTest::qWait(50);
    QVERIFY2(naTela(&canal), qPrintable(u"%1x%2"_s.arg(canal.width()).arg(canal.height())));
    QCOMPARE(canal.frameGeometry().width(), area.width());
    rolagem = controle<QScrollArea>(&canal, "rolagemConteudo");
    QCOMPARE(rolagem->widget()->size(), QSize(721, 341));
    QVERIFY(rolagem->horizontalScrollBar()->isVisible());
    QVERIFY(!rolagem->verticalScrollBar()->isVisible()); // the whole height shows above the bar
    auto* grade = controle<QTableWidget>(&canal, "gridVideosCanal");
    QVERIFY(aVista(rolagem, controle<QPushButton>(&canal, "btnCopiarVideos")));
    QVERIFY(!aVista(rolagem, grade));
    guardarImagem(&canal, u"escala2_canal"_s);
    rolagem->horizontalScrollBar()->setValue(rolagem->horizontalScrollBar()->maximum());
    QVERIFY(aVista(rolagem, grade));
    QVERIFY(aVista(rolagem, controle<QLabel>(&canal, "labelTotalVideos")));
    guardarImagem(&canal, u"escala2_canal_rolada"_s);
    canal.reject();
}

int main(int argc, char** argv) {
    QTemporaryDir* casa = mirvane::teste::prepararAmbiente("en_US.UTF-8");
    // A screen of 1366x768 at scale 2, for the offscreen platform.
    const QString arquivo = casa->path() + u"/tela.json"_s;
    QFile tela(arquivo);
    if (!tela.open(QIODevice::WriteOnly) ||
        tela.write(R"({"screens":[{"name":"tela","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96,)"
                   R"("logicalBaseDpi":96,"dpr":1}]})") < 0)
        return 1;
    tela.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + arquivo.toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    mirvane::escolherDesenho();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    mirvane::teste::usarDadosDaFonte();
    mirvane::teste::semApiPlayerDeFora();
    mirvane::aplicarAparencia(aplicacao);
    TesteEscala teste;
    try {
        return QTest::qExec(&teste, argc, argv);
    } catch (const mirvane::teste::FalhaAchado&) {
        return 1;
    }
}

#include "teste_escala.moc"
