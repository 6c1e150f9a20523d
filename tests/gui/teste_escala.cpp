// The windows at scale 2 on a 1366x768 screen (683x384 in the windows' own pixels): each stands on the
// screen and fits it, the docked results window included.
#include "frmBiblioteca.h"
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteEscala : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void janelasNaTela();

private:
    // The window's frame lies inside the screen's free area.
    static bool naTela(const QWidget* janela) {
        return janela->screen()->availableGeometry().contains(janela->frameGeometry());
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
