// The saved start time of a library video: the dialog, what it stores, and the next play starting there.
#include "biblioteca/bancoDados.h"
#include "frmSalvarTempo.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteSalvarTempo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void foraDaCategoria();
    void salvarEAssistirDali();
    void cancelarNaoGrava();
    void tempoAlemDaDuracao();

private:
    // Stores a catalogue video in the test category and plays it from there.
    void tocarDaBiblioteca(const QString& id, qint64 tempoSalvo = 0);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    // Declared after the server and the recorder, so it would also be destroyed before them.
    std::unique_ptr<TformPrincipalYTB> janela;
    qint64 categoria = 0;
};

void TesteSalvarTempo::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, janela);
    usarServicoV2(configuracaoDe(*nucleo));
    janela->show();
    QVERIFY(inserirBiblioteca(bibliotecaDe(*nucleo), u"Filmes"_s));
    const qint64 biblioteca = buscarCodigo(bibliotecaDe(*nucleo), u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                           u"biblioteca_codigo"_s, u"Filmes"_s);
    QVERIFY(inserirCategoria(bibliotecaDe(*nucleo), u"Terror"_s, biblioteca));
    categoria = listarCategorias(bibliotecaDe(*nucleo), biblioteca).constFirst().codigo;
}

void TesteSalvarTempo::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
    Navegador::definirFabrica({});
}

void TesteSalvarTempo::init() {
    gravador.limpar();
}

void TesteSalvarTempo::tocarDaBiblioteca(const QString& id, qint64 tempoSalvo) {
    const VideoAmostra* v = ServidorYouTube::video(id);
    if (!videoNaCategoria(bibliotecaDe(*nucleo), id, categoria)) {
        LinhaVideo linha;
        linha.codigo = id;
        linha.titulo = v->titulo;
        linha.tempo = v->segundos;
        linha.categoria = categoria;
        linha.tempoSalvo = tempoSalvo;
        QVERIFY(inserirVideo(bibliotecaDe(*nucleo), linha));
    }
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(id));
    definirCategoriaTocada(*nucleo, QString::number(categoria));
    clicar("btnPlay");
    QCOMPARE(videoAtualDe(*nucleo).id, id);
}

void TesteSalvarTempo::foraDaCategoria() {
    // Played from the search results (category "0"): the video is in no library category.
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(idNormal()));
    definirCategoriaTocada(*nucleo, u"0"_s);
    clicar("btnPlay");
    acionar("mpopSalvarTempo");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(121)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::aviso);
}

void TesteSalvarTempo::salvarEAssistirDali() {
    tocarDaBiblioteca(idLongo());
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().endsWith(u"&autoplay=1"_s));
    QString rotuloNoFim;
    int maximo = -1;
    quandoModalAbrir([&](QWidget* w) {
        auto* dialogo = qobject_cast<TformSalvarTempo*>(w);
        QVERIFY(dialogo);
        auto* trackSegundos = controle<QSlider>(dialogo, "trackSegundos");
        maximo = trackSegundos->maximum();
        trackSegundos->setValue(trackSegundos->maximum());
        rotuloNoFim = controle<QLabel>(dialogo, "labelTempoSalvo")->text();
        trackSegundos->setValue(95);
        QCOMPARE(dialogo->windowTitle(), idiomaDe(*nucleo).texto(90));
        guardarImagem(dialogo, u"salvar_tempo"_s);
        controle<QPushButton>(dialogo, "btnOK")->click();
    });
    acionar("mpopSalvarTempo");
    QCOMPARE(maximo, 3725);
    QCOMPARE(rotuloNoFim, u"01:02:05"_s);
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(122)});
    QCOMPARE(lerVideo(bibliotecaDe(*nucleo), idLongo(), categoria)->tempoSalvo, 95);

    // The next play of this copy starts there; played from the search results it does not.
    tocarDaBiblioteca(idLongo());
    QVERIFY2(controle<Navegador>("webNavega")->endereco().toString().endsWith(u"&autoplay=1&start=95"_s),
             qPrintable(controle<Navegador>("webNavega")->endereco().toString()));
    definirCategoriaTocada(*nucleo, u"0"_s);
    clicar("btnPlay");
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().endsWith(u"&autoplay=1"_s));
}

void TesteSalvarTempo::cancelarNaoGrava() {
    tocarDaBiblioteca(idNormal(), 30);
    int posicao = -1;
    quandoModalAbrir([&](QWidget* w) {
        auto* dialogo = qobject_cast<TformSalvarTempo*>(w);
        posicao = controle<QSlider>(dialogo, "trackSegundos")->value();
        controle<QSlider>(dialogo, "trackSegundos")->setValue(100);
        controle<QPushButton>(dialogo, "btnCancelar")->click();
    });
    acionar("mpopSalvarTempo");
    QCOMPARE(posicao, 30);
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(lerVideo(bibliotecaDe(*nucleo), idNormal(), categoria)->tempoSalvo, 30);
}

void TesteSalvarTempo::tempoAlemDaDuracao() {
    // A start time beyond the stored length shows the slider at its end; confirming stores the length.
    tocarDaBiblioteca(idZeroSegundos(), 40);
    int maximo = -1, posicao = -1;
    quandoModalAbrir([&](QWidget* w) {
        auto* dialogo = qobject_cast<TformSalvarTempo*>(w);
        maximo = controle<QSlider>(dialogo, "trackSegundos")->maximum();
        posicao = controle<QSlider>(dialogo, "trackSegundos")->value();
        controle<QPushButton>(dialogo, "btnOK")->click();
    });
    acionar("mpopSalvarTempo");
    QCOMPARE(maximo, 0);
    QCOMPARE(posicao, 0);
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(122)});
    QCOMPARE(lerVideo(bibliotecaDe(*nucleo), idZeroSegundos(), categoria)->tempoSalvo, 0);
}

MIRVANE_TESTE_GUI(TesteSalvarTempo, "en_US.UTF-8")
#include "teste_salvar_tempo.moc"
