// Commands that arrive while another one waits: the program's one busy state refuses them without
// side effects, and the waiting command finishes with the inputs it read when it started.
#include "frmBiblioteca.h"
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

const QString feedVideo = u"/api/feeds/api/videos/"_s;
const QString feedPesquisa = u"/api/feeds/api/videos"_s;
const QString documentoAtualizacao = u"/maker/update/mirvane/mirvane.json"_s;

// The row must exist and have an item in its last column. Scrolling comes first because the click
// is sent to viewport coordinates, and a row out of view would not be hit.
void clicarLinha(QTableWidget* grade, int linha) {
    QTableWidgetItem* item = grade->item(linha, grade->columnCount() - 1);
    grade->scrollToItem(item);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(item).center());
}

} // namespace

class TesteOcupado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cliqueNaCaixaDuranteOPlay();
    void playDaBibliotecaDuranteOutroPlay();
    void comandoDuranteComando_data();
    void comandoDuranteComando();

private:
    // Requests whose path is exactly caminho, or starts with it when prefixo.
    int pedidos(const QString& caminho, bool prefixo) const;
    void esperarFim();

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
};

void TesteOcupado::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    usarServicoV2(configuracaoDe(*nucleo));
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteOcupado::cleanupTestCase() {
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteOcupado::init() {
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
    limparVideoAtual(*nucleo);
    definirLimpaCampo(*nucleo, true);
    definirCategoriaTocada(*nucleo, u"0"_s);
}

void TesteOcupado::cleanup() {
    QVERIFY(!nucleo->ocupado());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    QVERIFY(controle<QAction>("mpopBiblioteca")->isEnabled());
}

// Each comparison adds 0 or 1. After one search and one request for a single video, feedBusca
// gives 1 by exact match and 2 as a prefix.
int TesteOcupado::pedidos(const QString& caminho, bool prefixo) const {
    int n = 0;
    for (const auto& r : servidor.requisicoes())
        n += prefixo ? r.caminho.startsWith(caminho) : r.caminho == caminho;
    return n;
}

void TesteOcupado::esperarFim() {
    QTRY_VERIFY_WITH_TIMEOUT(!nucleo->ocupado(), 10000);
}

void TesteOcupado::cliqueNaCaixaDuranteOPlay() {
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    Falha lenta;
    lenta.atrasoMs = 600;
    servidor.definirFalha(feedVideo + v->id, lenta);
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(enderecoAssistir(v->id));
    // A click only selects the box's text: nothing is refused, and the text stays.
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    bool limpou = true;
    QTimer::singleShot(200, principal.get(), [&] {
        QTest::mouseClick(txtVideo, Qt::LeftButton);
        limpou = txtVideo->text().isEmpty();
    });
    clicar("btnPlay");

    QVERIFY(!limpou);
    QCOMPARE(recusas.count(), 0);
    QCOMPARE(txtVideo->text(), enderecoAssistir(v->id));
    QCOMPARE(controle<QPushButton>("btnPlay")->text(), idiomaDe(*nucleo).texto(1));
    QVERIFY(gravador.pedidos.isEmpty());
    // The player and the strip both show the video the play started with.
    QVERIFY2(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + v->id),
             qPrintable(controle<Navegador>("webNavega")->endereco().toString()));
    QCOMPARE(videoAtualDe(*nucleo).id, v->id);
    QVERIFY(controle<QLabel>("htmlInformacaoVideo")->text().contains(v->autor));
    QCOMPARE(idTocadoDe(*nucleo), v->id);
}

void TesteOcupado::playDaBibliotecaDuranteOutroPlay() {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QVERIFY(inserirBiblioteca(bd, u"Espera"_s));
    const qint64 bib =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Espera"_s);
    QVERIFY(inserirCategoria(bd, u"Fila"_s, bib));
    const qint64 cat = listarCategorias(bd, bib).value(0).codigo;
    const auto guardar = [&](const QString& id, int ano) {
        LinhaVideo l;
        l.codigo = id;
        l.titulo = ServidorYouTube::video(id)->titulo;
        l.data = QLocale().toString(QDate(ano, 1, 1), formatoDataCurta());
        l.categoria = cat;
        QVERIFY(inserirVideo(bd, l));
    };
    guardar(idNormal(), 2015); // first row: upload date descending
    guardar(idLongo(), 2014);

    TformBiblioteca biblioteca(*nucleo, principal.get());
    biblioteca.prepararAbertura();
    biblioteca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&biblioteca));
    auto* cmbListagemBiblioteca = controle<QComboBox>(&biblioteca, "cmbListagemBiblioteca");
    cmbListagemBiblioteca->setCurrentIndex(cmbListagemBiblioteca->findText(u"Espera"_s));
    emit cmbListagemBiblioteca->activated(cmbListagemBiblioteca->currentIndex());
    clicarLinha(controle<QTableWidget>(&biblioteca, "gridCategorias"), 0);
    auto* gridVideos = controle<QTableWidget>(&biblioteca, "gridVideos");
    QCOMPARE(gridVideos->rowCount(), 2);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoID)->text(), idNormal());

    Falha lenta;
    lenta.atrasoMs = 800;
    servidor.definirFalha(feedVideo + idNormal(), lenta);
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    bool abertaAposRecusa = false;
    QString caixaDurante;
    QTimer::singleShot(250, &biblioteca, [&] {
        clicarLinha(gridVideos, 1);
        clicar(&biblioteca, "btnPlay");
        abertaAposRecusa = biblioteca.isVisible();
        caixaDurante = controle<QLineEdit>("txtVideo")->text();
    });
    clicarLinha(gridVideos, 0);
    clicar(&biblioteca, "btnPlay");

    QCOMPARE(recusas.count(), 1);
    QVERIFY(abertaAposRecusa);
    QCOMPARE(caixaDurante, enderecoAssistir(idNormal()));
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + idNormal()));
    QCOMPARE(videoAtualDe(*nucleo).id, idNormal());
    QCOMPARE(pedidos(feedVideo + idLongo(), false), 0);
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(cat));
    QVERIFY(!biblioteca.isVisible()); // the play that ran closes the window, as always
    QVERIFY(gravador.pedidos.isEmpty());
}

// Command A waits for a slow answer; command B comes while it waits. B must be refused without a
// request, a window or a message, and A must end as if B had never come.
void TesteOcupado::comandoDuranteComando_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    const QStringList as{u"play"_s, u"pesquisa"_s, u"link"_s, u"atualizacao"_s};
    const QStringList bs{u"botao"_s,       u"enter"_s,    u"link"_s,   u"biblioteca"_s,  u"idiomas"_s,
                         u"salvarTempo"_s, u"compacto"_s, u"opcoes"_s, u"atualizacao"_s, u"caixa"_s};
    for (const QString& a : as)
        for (const QString& b : bs)
            QTest::newRow(qPrintable(a + u" / "_s + b)) << a << b;
}

void TesteOcupado::comandoDuranteComando() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    const QString idA = idNormal(), idB = idLongo();
    Falha lenta;
    lenta.atrasoMs = 700;
    servidor.definirFalha(a == u"pesquisa"_s      ? feedPesquisa
                          : a == u"atualizacao"_s ? documentoAtualizacao
                                                  : feedVideo + idA,
                          lenta);

    const auto comecarA = [&] {
        if (a == u"play"_s) {
            controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idA));
            clicar("btnPlay");
        } else if (a == u"pesquisa"_s) {
            controle<QLineEdit>("txtVideo")->setText(u"rock"_s);
            clicar("btnPlay");
        } else if (a == u"link"_s) {
            resultadosDe()->webPesquisaBeforeNavigate2(QUrl(enderecoAssistir(idA) + u"#navegador"_s));
        } else {
            acionar("mpopVerificarAtualizacoes");
        }
    };
    bool modalAbriu = false;
    QString caixaAntes, caixaDepois;
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    QTimer::singleShot(250, principal.get(), [&] {
        QVERIFY(nucleo->ocupado());
        QVERIFY(!controle<QPushButton>("btnPlay")->isEnabled());
        quandoModalAbrir([&](QWidget* w) {
            modalAbriu = true;
            w->close();
        });
        if (b == u"botao"_s) {
            controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idB));
            clicar("btnPlay");
        } else if (b == u"enter"_s) {
            controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idB));
            QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_Return);
        } else if (b == u"link"_s) {
            resultadosDe()->webPesquisaBeforeNavigate2(QUrl(enderecoAssistir(idB) + u"#navegador"_s));
        } else if (b == u"biblioteca"_s) {
            acionar("mpopBiblioteca");
        } else if (b == u"idiomas"_s) {
            acionar("mpopIdiomas");
        } else if (b == u"salvarTempo"_s) {
            acionar("mpopSalvarTempo");
        } else if (b == u"compacto"_s) {
            QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
        } else if (b == u"opcoes"_s) {
            acionar("mpopOpcao");
        } else if (b == u"atualizacao"_s) {
            acionar("mpopVerificarAtualizacoes");
        } else if (b == u"caixa"_s) {
            // Clear-on-click is on (init): the click selects the text, which is no command.
            caixaAntes = controle<QLineEdit>("txtVideo")->text();
            QTest::mouseClick(controle<QLineEdit>("txtVideo"), Qt::LeftButton);
            caixaDepois = controle<QLineEdit>("txtVideo")->text();
        }
        QTest::qWait(100);
    });
    comecarA();
    if (a == u"link"_s || a == u"atualizacao"_s)
        esperarFim();
    QTest::qWait(300); // a refused link would have started its play by now
    esperarFim();

    QVERIFY(!modalAbriu);
    QCOMPARE(pedidos(feedVideo + idB, false), 0);
    if (b == u"caixa"_s) {
        QCOMPARE(caixaDepois, caixaAntes);
        QCOMPARE(recusas.count(), 0);
    }
    QVERIFY(!principal->isHidden()); // compact mode did not start
    if (a == u"atualizacao"_s) {
        // The check's own answer is the one message of the run.
        QCOMPARE(gravador.pedidos.size(), 1);
        QCOMPARE(gravador.pedidos.constFirst().texto, idiomaDe(*nucleo).texto(145));
        QCOMPARE(pedidos(documentoAtualizacao, false), 1);
        QCOMPARE(pedidos(feedVideo, true), 0);
        QCOMPARE(pedidos(feedPesquisa, false), 0);
    } else {
        QVERIFY(gravador.pedidos.isEmpty());
        QCOMPARE(pedidos(documentoAtualizacao, false), 0);
    }
    if (a == u"pesquisa"_s) {
        QCOMPARE(pedidos(feedPesquisa, false), 1);
        QVERIFY(resultadosDe()->isVisible());
    } else if (a != u"atualizacao"_s) {
        QCOMPARE(pedidos(feedVideo + idA, false), 1);
        QCOMPARE(videoAtualDe(*nucleo).id, idA);
        QVERIFY(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + idA));
    }
    // The link click that was refused must not have been turned into a later play either.
    QTest::qWait(100);
    QCOMPARE(pedidos(feedVideo + idB, false), 0);
}

MIRVANE_TESTE_GUI(TesteOcupado, "en_US.UTF-8")
#include "teste_ocupado.moc"
