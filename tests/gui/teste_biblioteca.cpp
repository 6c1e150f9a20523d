// The library window driven in-process: pages and orders, the title search, play, every command with
// its refusals and the selection it leaves, the name and move dialogs, and the wait window.
#include "base/erro.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "chaveLiga.h"
#include "frmAddEditaBiblioteca.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "frmMoverCategoria.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "rotuloElidido.h"
#include "youtube/metadados.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>

#include <algorithm>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

void exigir(bool ok, const char* oque) {
    if (!ok)
        qFatal("fixture: %s", oque);
}

qint64 novaBiblioteca(QSqlDatabase bd, const QString& nome) {
    exigir(inserirBiblioteca(bd, nome), "library");
    return buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome);
}

qint64 novaCategoria(QSqlDatabase bd, const QString& nome, qint64 biblioteca) {
    exigir(inserirCategoria(bd, nome, biblioteca), "category");
    for (const LinhaCategoria& c : listarCategorias(bd, biblioteca))
        if (c.nome == nome)
            return c.codigo;
    return 0;
}

QString dataCurta(const QDate& dia) {
    return QLocale().toString(dia, formatoDataCurta());
}

LinhaVideo video(const QString& id, const QString& titulo, qint64 categoria, const QDate& dia = {2014, 5, 1},
                 qint64 tempo = 100) {
    LinhaVideo v;
    v.codigo = id;
    v.titulo = titulo;
    v.tempo = tempo;
    v.data = dataCurta(dia);
    v.canal = u"Canal"_s;
    v.descricao = u"Descrição de "_s + titulo;
    v.categoria = categoria;
    v.canalId = u"UCcanal"_s;
    return v;
}

// n videos "Vídeo 001".. whose upload dates are a permutation of n days, so that no order of the
// four coincides with another.
QList<LinhaVideo> muitosVideos(QSqlDatabase bd, qint64 categoria, int n) {
    QList<LinhaVideo> feitos;
    for (int i = 1; i <= n; ++i) {
        const QDate dia = QDate(2010, 1, 1).addDays((i * 7) % n);
        LinhaVideo v = video(u"v%1"_s.arg(i, 3, 10, QChar(u'0')), u"Vídeo %1"_s.arg(i, 3, 10, QChar(u'0')),
                             categoria, dia, 60 + i);
        exigir(inserirVideo(bd, v), "video");
        feitos.append(v);
    }
    return feitos;
}

void limparBanco(QSqlDatabase bd) {
    for (const QString& nome : listarBibliotecas(bd))
        removerBiblioteca(
            bd, buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome));
}

// Everything the file holds, one line per library, category and video, to see that nothing changed.
QStringList retrato(QSqlDatabase bd) {
    QStringList linhas;
    for (const QString& b : listarBibliotecas(bd)) {
        linhas.append(b);
        const qint64 cb =
            buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, b);
        for (const LinhaCategoria& c : listarCategorias(bd, cb)) {
            linhas.append(b + u'/' + c.nome);
            for (const LinhaVideo& v : listarVideosCategoria(bd, c.codigo))
                linhas.append(b + u'/' + c.nome + u'/' + v.codigo + u'/' + v.titulo);
        }
    }
    return linhas;
}

QStringList itens(const QComboBox* lista) {
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t.append(lista->itemText(i));
    return t;
}

QStringList coluna(const QTableWidget* grade, int c) {
    QStringList t;
    for (int r = 0; r < grade->rowCount(); ++r)
        t.append(grade->item(r, c)->text());
    return t;
}

// A user's choice in a drop-down list.
void escolher(QComboBox* lista, int indice) {
    lista->setCurrentIndex(indice);
    emit lista->activated(indice);
}

void clicarLinha(QTableWidget* grade, int linha, bool duplo = false) {
    QTableWidgetItem* item = grade->item(linha, grade->columnCount() - 1);
    grade->scrollToItem(item);
    const QPoint ponto = grade->visualItemRect(item).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    if (duplo)
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

// What the name dialog showed, and whether it opened at all.
struct DialogoNome {
    bool aberto = false;
    QString titulo, rotulo;
};

// Types the name into the next name dialog and confirms it (or cancels it).
std::shared_ptr<DialogoNome> responderNome(const QString& nome, bool confirmar = true) {
    auto visto = std::make_shared<DialogoNome>();
    quandoModalAbrir([=](QWidget* w) {
        auto* d = qobject_cast<TformAddEditaBiblioteca*>(w);
        if (!d) {
            static_cast<QDialog*>(w)->reject();
            return;
        }
        visto->aberto = true;
        visto->titulo = d->windowTitle();
        visto->rotulo = controle<QLabel>(d, "labelNomeBiblioteca")->text();
        controle<QLineEdit>(d, "txtNomeBiblioteca")->setText(nome);
        guardarImagem(d, u"biblioteca_nome"_s);
        clicar(d, confirmar ? "btnOK" : "btnCancelar");
    });
    return visto;
}

// Records the wait windows that were shown, with their caption.
class VigiaAguarde : public QObject {
public:
    QStringList titulos;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && qobject_cast<TformAguarde*>(objeto))
            titulos.append(static_cast<QWidget*>(objeto)->windowTitle());
        return false;
    }
};

} // namespace

class TesteBiblioteca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void semBiblioteca();
    void paginasEOrdens();
    void busca();
    void transmissoesENomes();
    void recusas_data();
    void recusas();
    void bibliotecas();
    void categorias();
    void removerCategoria_data();
    void removerCategoria();
    void adicionarVideo();
    void adicionarVideoNaOrdem_data();
    void adicionarVideoNaOrdem();
    void removerVideo();
    void moverVideo();
    void playPeloMenu();
    void marcaCanal_data();
    void marcaCanal();
    void arrastarPeloFundo();
    void janelaAguarde();
    void ordenarPeloCabecalhoELembrar();

private:
    QSqlDatabase bd() const { return bibliotecaDe(*nucleo); }
    const Catalogo& t() const { return idiomaDe(*nucleo); }
    TformBiblioteca* abrir();
    void escolherBiblioteca(const QString& nome);
    void escolherCategoria(const QString& nome);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
    std::unique_ptr<TformBiblioteca> janela;
};

void TesteBiblioteca::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    // The player area only remembers where it was sent: no web engine is needed here.
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    usarServicoV2(configuracaoDe(*nucleo));
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    QCOMPARE(idIdiomaDe(*nucleo), u"PT"_s);
}

void TesteBiblioteca::cleanupTestCase() {
    janela.reset();
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteBiblioteca::init() {
    limparBanco(bd());
    limparVideoAtual(*nucleo);
    gravador.limpar();
    gravador.respostas.clear();
}

void TesteBiblioteca::cleanup() {
    janela.reset();
    // Every command gives the arrow back and leaves no dialog or wait window behind.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QApplication::activeModalWidget());
    const bool esperaAberta = formAguarde();
    fecharAguarde();
    QVERIFY(!esperaAberta);
}

TformBiblioteca* TesteBiblioteca::abrir() {
    janela = std::make_unique<TformBiblioteca>(*nucleo, principal.get());
    janela->prepararAbertura();
    janela->show();
    janela->activateWindow();
    if (!QTest::qWaitForWindowActive(janela.get()))
        qWarning("the library window did not become active");
    return janela.get();
}

void TesteBiblioteca::escolherBiblioteca(const QString& nome) {
    const int i = controle<QComboBox>(janela, "cmbListagemBiblioteca")->findText(nome);
    QVERIFY2(i >= 0, qPrintable(nome));
    escolher(controle<QComboBox>(janela, "cmbListagemBiblioteca"), i);
}

void TesteBiblioteca::escolherCategoria(const QString& nome) {
    const int r = static_cast<int>(
        coluna(controle<QTableWidget>(janela, "gridCategorias"), TformBiblioteca::colCategoriaTitulo)
            .indexOf(nome));
    QVERIFY2(r >= 0, qPrintable(nome));
    clicarLinha(controle<QTableWidget>(janela, "gridCategorias"), r);
    QCOMPARE(janela->linhaCategoria(), r);
}

void TesteBiblioteca::semBiblioteca() {
    abrir();
    QCOMPARE(controle<QComboBox>(janela, "cmbListagemBiblioteca")->count(), 0);
    QCOMPARE(controle<QComboBox>(janela, "cmbListagemBiblioteca")->currentIndex(), -1);
    QCOMPARE(controle<QTableWidget>(janela, "gridCategorias")->rowCount(), 0);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), 0);
    QCOMPARE(controle<QComboBox>(janela, "cmbTotalPaginas")->count(), 0);
    QCOMPARE(controle<RotuloElidido>(janela, "labelNomeFilmes")->text(), QString());
    QCOMPARE(controle<QLabel>(janela, "labelTotalCategorias")->text(), t().texto(29));
    QCOMPARE(controle<QLabel>(janela, "labelTotalVideos")->text(), t().texto(32));
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteBiblioteca::paginasEOrdens() {
    novaBiblioteca(bd(), u"Arquivo"_s);
    const qint64 filmes = novaBiblioteca(bd(), u"Filmes"_s);
    const qint64 terror = novaCategoria(bd(), u"Terror"_s, filmes);
    novaCategoria(bd(), u"Comédia"_s, filmes);
    QList<LinhaVideo> videos = muitosVideos(bd(), terror, 120);
    exigir(mirvane::removerVideo(bd(), u"v001"_s, terror), "remove");
    videos[0].tempo = 3725;
    exigir(inserirVideo(bd(), videos[0]), "reinsert"); // now the last one added
    videos.append(videos.takeFirst());

    abrir();
    // Opening: the first library by name, the order on upload date descending, nothing listed.
    QCOMPARE(controle<QComboBox>(janela, "cmbListagemBiblioteca")->currentText(), u"Arquivo"_s);
    auto* cmbTipoOrdem = controle<QComboBox>(janela, "cmbTipoOrdem");
    QCOMPARE(cmbTipoOrdem->currentIndex(), 3);
    QCOMPARE(janela->tipoOrdem, clausulaOrdem(3));
    QCOMPARE(janela->windowTitle(), t().texto(9));

    escolherBiblioteca(u"Filmes"_s);
    QCOMPARE(janela->codigoBiblioteca, filmes);
    QCOMPARE(coluna(controle<QTableWidget>(janela, "gridCategorias"), TformBiblioteca::colCategoriaTitulo),
             (QStringList{u"Comédia"_s, u"Terror"_s}));
    QCOMPARE(janela->linhaCategoria(), -1);
    auto* labelNomeFilmes = controle<RotuloElidido>(janela, "labelNomeFilmes");
    QCOMPARE(labelNomeFilmes->text(), QString());
    QCOMPARE(controle<QLabel>(janela, "labelTotalCategorias")->text(), t().formatar(31, {u"2"_s}));

    escolherCategoria(u"Terror"_s);
    QCOMPARE(janela->codigoCategoria, QString::number(terror));
    auto* cmbTotalPaginas = controle<QComboBox>(janela, "cmbTotalPaginas");
    QCOMPARE(itens(cmbTotalPaginas), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(cmbTotalPaginas->currentIndex(), 0);
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    QCOMPARE(gridVideos->rowCount(), 50);
    QCOMPARE(labelNomeFilmes->text(), u"Filmes→Terror"_s);
    // The count is the category's, whichever page shows.
    auto* labelTotalVideos = controle<QLabel>(janela, "labelTotalVideos");
    QCOMPARE(labelTotalVideos->text(), t().formatar(34, {u"120"_s}));

    // Each order, on page 2 as on page 3: the page stays and its rows follow the order.
    const auto ordenados = [&](int ordem) {
        QList<LinhaVideo> v = videos; // already in insertion order
        const auto dia = [](const LinhaVideo& x) { return QLocale().toDate(x.data, formatoDataCurta()); };
        if (ordem == 1)
            std::reverse(v.begin(), v.end());
        else if (ordem == 2)
            std::stable_sort(v.begin(), v.end(), [&](auto& a, auto& b) { return dia(a) < dia(b); });
        else if (ordem == 3)
            std::stable_sort(v.begin(), v.end(), [&](auto& a, auto& b) { return dia(a) > dia(b); });
        QStringList titulos;
        for (const auto& x : v)
            titulos.append(x.titulo);
        return titulos;
    };
    escolher(cmbTotalPaginas, 2);
    QCOMPARE(coluna(gridVideos, TformBiblioteca::colVideoTitulo), ordenados(3).mid(100));
    QCOMPARE(labelTotalVideos->text(), t().formatar(34, {u"120"_s}));
    escolher(cmbTotalPaginas, 1);
    for (int ordem : {0, 1, 2, 3}) {
        escolher(cmbTipoOrdem, ordem);
        QCOMPARE(janela->tipoOrdem, clausulaOrdem(ordem));
        QCOMPARE(cmbTotalPaginas->currentIndex(), 1);
        QCOMPARE(coluna(gridVideos, TformBiblioteca::colVideoTitulo), ordenados(ordem).mid(50, 50));
    }
    // Cells: the stored date, the channel, the duration as a time; the hidden codes.
    escolher(cmbTipoOrdem, 1);
    escolher(cmbTotalPaginas, 0);
    const LinhaVideo& ultimo = videos.constLast();
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoTitulo)->text(), ultimo.titulo);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoTempo)->text(), u"01:02:05"_s);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoData)->text(), ultimo.data);
    QCOMPARE(gridVideos->item(1, TformBiblioteca::colVideoTempo)->text(), u"03:00"_s);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoCanal)->text(), u"Canal"_s);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoID)->text(), u"v001"_s);
    QCOMPARE(gridVideos->item(0, TformBiblioteca::colVideoCategoria)->text(), QString::number(terror));
    QVERIFY(gridVideos->isColumnHidden(TformBiblioteca::colVideoID));
    QVERIFY(!gridVideos->isColumnHidden(TformBiblioteca::colVideoTitulo));
    guardarImagem(janela.get(), u"biblioteca_pagina"_s);

    // An empty category: no pages, no rows.
    escolherCategoria(u"Comédia"_s);
    QCOMPARE(cmbTotalPaginas->count(), 0);
    QCOMPARE(gridVideos->rowCount(), 0);
    QCOMPARE(labelTotalVideos->text(), t().texto(32));
    QCOMPARE(labelNomeFilmes->text(), u"Filmes→Comédia"_s);
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteBiblioteca::transmissoesENomes() {
    // A broadcast keeps a number for its duration and shows the word of the language; the names the
    // user chose show as written, cut to the heading's width.
    const QString nomeLongo = u"<b>Minha</b> "_s + QString(200, u'z');
    const qint64 bib = novaBiblioteca(bd(), nomeLongo);
    const qint64 cat = novaCategoria(bd(), u"Ao vivo"_s, bib);
    exigir(inserirVideo(bd(), video(u"aoVivo00001"_s, u"Agora"_s, cat, {2015, 3, 2}, duracaoAoVivo)), "v");
    exigir(inserirVideo(bd(), video(u"agendado001"_s, u"Depois"_s, cat, {2015, 3, 1}, duracaoAgendada)), "v");
    abrir();
    escolherBiblioteca(nomeLongo);
    escolherCategoria(u"Ao vivo"_s);
    QCOMPARE(coluna(controle<QTableWidget>(janela, "gridVideos"), TformBiblioteca::colVideoTempo),
             (QStringList{t().texto(258), t().texto(259)}));
    auto* labelNomeFilmes = controle<RotuloElidido>(janela, "labelNomeFilmes");
    QCOMPARE(labelNomeFilmes->textFormat(), Qt::PlainText);
    QCOMPARE(labelNomeFilmes->textoCompleto(), nomeLongo + u'\x2192' + u"Ao vivo"_s);
    QVERIFY(labelNomeFilmes->text().startsWith(u"<b>Minha</b>"_s));
    QVERIFY(labelNomeFilmes->fontMetrics().horizontalAdvance(labelNomeFilmes->text()) <=
            labelNomeFilmes->width());
    QCOMPARE(labelNomeFilmes->toolTip(), dicaTexto(labelNomeFilmes->textoCompleto()));
}

void TesteBiblioteca::busca() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    const qint64 filmes = novaBiblioteca(bd(), u"Filmes"_s);
    const qint64 terror = novaCategoria(bd(), u"Terror"_s, filmes);
    exigir(inserirVideo(bd(), video(idNormal(), u"xABCy ao vivo"_s, rock)), "v");
    exigir(inserirVideo(bd(), video(u"outro000001"_s, u"Outra coisa"_s, rock)), "v");
    exigir(inserirVideo(bd(), video(u"medo0000001"_s, u"abc do medo"_s, terror)), "v");
    exigir(inserirVideo(bd(), video(u"medo0000002"_s, u"O fim: Abc"_s, terror)), "v");
    exigir(inserirVideo(bd(), video(u"medo0000003"_s, u"Sem nada"_s, terror)), "v");

    abrir();
    escolherBiblioteca(u"Filmes"_s);
    escolherCategoria(u"Terror"_s);
    VigiaAguarde vigia;
    qApp->installEventFilter(&vigia);
    const auto dialogo = responderNome(u"abc"_s);
    clicar(janela, "btnBuscar");
    qApp->removeEventFilter(&vigia);

    QVERIFY(dialogo->aberto);
    QCOMPARE(dialogo->titulo, t().texto(4));
    QCOMPARE(dialogo->rotulo, t().texto(59));
    QCOMPARE(vigia.titulos, QStringList{t().texto(97)});
    QCOMPARE(janela->buscando, u"abc"_s);
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    QStringList achados = coluna(gridVideos, TformBiblioteca::colVideoTitulo);
    achados.sort();
    QCOMPARE(achados, (QStringList{u"O fim: Abc"_s, u"abc do medo"_s, u"xABCy ao vivo"_s}));
    auto* cmbTotalPaginas = controle<QComboBox>(janela, "cmbTotalPaginas");
    QCOMPARE(itens(cmbTotalPaginas), QStringList{u"1"_s});
    QCOMPARE(cmbTotalPaginas->currentIndex(), 0);
    auto* labelNomeFilmes = controle<RotuloElidido>(janela, "labelNomeFilmes");
    QCOMPARE(labelNomeFilmes->text(), t().texto(61) + u" abc"_s);
    QCOMPARE(controle<QLabel>(janela, "labelTotalVideos")->text(), t().formatar(34, {u"3"_s}));
    QVERIFY(!controle<QToolButton>(janela, "btnBiblioteca")->isEnabled());
    QVERIFY(!controle<QToolButton>(janela, "btnCategoria")->isEnabled());
    QVERIFY(!controle<QToolButton>(janela, "btnVideo")->isEnabled());
    QVERIFY(controle<QToolButton>(janela, "btnBuscar")->isEnabled());
    QVERIFY(controle<QToolButton>(janela, "btnPlay")->isEnabled());
    QVERIFY(janela->isEnabled() && principal->isEnabled());
    guardarImagem(janela.get(), u"biblioteca_busca"_s);

    // Search pages are not ordered: a new order and the page list keep showing the hits.
    escolher(controle<QComboBox>(janela, "cmbTipoOrdem"), 0);
    escolher(cmbTotalPaginas, 0);
    QCOMPARE(gridVideos->rowCount(), 3);
    QCOMPARE(labelNomeFilmes->text(), t().texto(61) + u" abc"_s);

    // A click on the category still highlighted leaves search mode.
    clicarLinha(controle<QTableWidget>(janela, "gridCategorias"), 0);
    QCOMPARE(janela->buscando, QString());
    QVERIFY(controle<QToolButton>(janela, "btnBiblioteca")->isEnabled() &&
            controle<QToolButton>(janela, "btnCategoria")->isEnabled() &&
            controle<QToolButton>(janela, "btnVideo")->isEnabled());
    QCOMPARE(gridVideos->rowCount(), 3);
    QCOMPARE(labelNomeFilmes->text(), u"Filmes→Terror"_s);

    // A video added since the last search is found by the next one.
    exigir(inserirVideo(bd(), video(u"novo0000001"_s, u"Novo ABC"_s, terror)), "v");
    responderNome(u"abc"_s);
    clicar(janela, "btnBuscar");
    QCOMPARE(gridVideos->rowCount(), 4);
    // The search reads through a connection of the window's own, closed with the window.
    const auto conexoesBusca = [] {
        QStringList nomes = QSqlDatabase::connectionNames();
        nomes.removeAll(u"bdPrincipal"_s);
        return nomes;
    };
    QCOMPARE(conexoesBusca().size(), 1);

    // Playing a hit from another library uses that copy's own category.
    responderNome(u"ABCY AO"_s);
    clicar(janela, "btnBuscar");
    QCOMPARE(coluna(gridVideos, TformBiblioteca::colVideoTitulo), QStringList{u"xABCy ao vivo"_s});
    clicarLinha(gridVideos, 0);
    clicar(janela, "btnPlay");
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(rock));
    QVERIFY(janela->codigoCategoria != categoriaTocadaDe(*nucleo));
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), enderecoAssistir(idNormal()));
    QCOMPARE(videoAtualDe(*nucleo).id, idNormal());
    QVERIFY(!janela->isVisible());
    QVERIFY(gravador.pedidos.isEmpty());
    janela.reset();
    QVERIFY(conexoesBusca().isEmpty());
}

// Each refusal ends the command with its notice and leaves the file as it was.
enum Estado { vazio, semCategoria, semVideo, comVideo, umaCategoria };

void TesteBiblioteca::recusas_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("videoAtual");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("nome"); // typed into the name dialog; null: no dialog opens
    QTest::addColumn<int>("mensagem"); // 0: the command is disabled, as nothing it needs is selected
    const QString semNome;
    // clang-format off
    QTest::newRow("renomear biblioteca sem biblioteca") << int(vazio) << true << u"mpopBibliotecaRenomear"_s << semNome << 0;
    QTest::newRow("remover biblioteca sem biblioteca") << int(vazio) << true << u"mpopBibliotecaRemover"_s << semNome << 0;
    QTest::newRow("adicionar categoria sem biblioteca") << int(vazio) << true << u"mpopCategoriaAdicionar"_s << semNome << 0;
    QTest::newRow("renomear categoria sem selecao") << int(semCategoria) << true << u"mpopCategoriaRenomear"_s << semNome << 0;
    QTest::newRow("remover categoria sem selecao") << int(semCategoria) << true << u"mpopCategoriaRemover"_s << semNome << 0;
    QTest::newRow("adicionar video sem video atual") << int(comVideo) << false << u"mpopVideoAdicionar"_s << semNome << 0;
    QTest::newRow("adicionar video sem biblioteca") << int(vazio) << true << u"mpopVideoAdicionar"_s << semNome << 0;
    QTest::newRow("adicionar video sem categoria") << int(semCategoria) << true << u"mpopVideoAdicionar"_s << semNome << 0;
    QTest::newRow("adicionar video que ja esta") << int(semVideo) << true << u"mpopVideoAdicionar"_s << semNome << 73;
    QTest::newRow("remover video sem biblioteca") << int(vazio) << true << u"mpopVideoRemover"_s << semNome << 0;
    QTest::newRow("remover video sem categoria") << int(semCategoria) << true << u"mpopVideoRemover"_s << semNome << 0;
    QTest::newRow("remover video sem selecao") << int(semVideo) << true << u"mpopVideoRemover"_s << semNome << 0;
    QTest::newRow("mover video sem biblioteca") << int(vazio) << true << u"mpopVideoMover"_s << semNome << 0;
    QTest::newRow("mover video sem categoria") << int(semCategoria) << true << u"mpopVideoMover"_s << semNome << 0;
    QTest::newRow("mover video sem selecao") << int(semVideo) << true << u"mpopVideoMover"_s << semNome << 0;
    QTest::newRow("mover com uma so categoria") << int(umaCategoria) << true << u"mpopVideoMover"_s << semNome << 72;
    QTest::newRow("play sem selecao") << int(semVideo) << true << u"btnPlay"_s << semNome << 71;
    QTest::newRow("biblioteca sem nome") << int(semCategoria) << true << u"mpopBibliotecaAdicionar"_s << u""_s << 163;
    QTest::newRow("biblioteca que existe") << int(semCategoria) << true << u"mpopBibliotecaAdicionar"_s << u"MÚSICA"_s << 78;
    QTest::newRow("renomear biblioteca sem nome") << int(semCategoria) << true << u"mpopBibliotecaRenomear"_s << u""_s << 163;
    QTest::newRow("renomear para outra biblioteca") << int(semCategoria) << true << u"mpopBibliotecaRenomear"_s << u"fIlMeS"_s << 65;
    QTest::newRow("categoria sem nome") << int(semCategoria) << true << u"mpopCategoriaAdicionar"_s << u""_s << 163;
    QTest::newRow("categoria que existe") << int(semCategoria) << true << u"mpopCategoriaAdicionar"_s << u"ROCK"_s << 75;
    QTest::newRow("renomear categoria sem nome") << int(comVideo) << true << u"mpopCategoriaRenomear"_s << u""_s << 163;
    QTest::newRow("renomear para outra categoria") << int(comVideo) << true << u"mpopCategoriaRenomear"_s << u"jAZZ"_s << 75;
    // clang-format on
}

void TesteBiblioteca::recusas() {
    QFETCH(int, estado);
    QFETCH(bool, videoAtual);
    QFETCH(QString, comando);
    QFETCH(QString, nome);
    QFETCH(int, mensagem);
    if (estado != vazio) {
        const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
        const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
        exigir(inserirVideo(bd(), video(idNormal(), u"Primeiro"_s, rock)), "v");
        exigir(inserirVideo(bd(), video(u"segundo0001"_s, u"Segundo"_s, rock)), "v");
        if (estado != umaCategoria) {
            novaCategoria(bd(), u"Jazz"_s, musica);
            novaCategoria(bd(), u"Terror"_s, novaBiblioteca(bd(), u"Filmes"_s));
        }
    }
    if (videoAtual) {
        DadosVideo posto = videoAtualDe(*nucleo);
        posto.id = idNormal();
        posto.titulo = u"Primeiro"_s;
        definirVideoAtual(*nucleo, posto);
    }
    abrir();
    if (estado != vazio)
        escolherBiblioteca(u"Música"_s);
    if (estado == semVideo || estado == comVideo || estado == umaCategoria)
        escolherCategoria(u"Rock"_s);
    if (estado == comVideo || estado == umaCategoria)
        clicarLinha(controle<QTableWidget>(janela, "gridVideos"), 0);
    const QStringList antes = retrato(bd());

    const auto dialogo = nome.isNull() ? nullptr : responderNome(nome);
    if (comando == u"btnPlay"_s) {
        clicar(janela, "btnPlay");
    } else {
        auto* acao = janela->findChild<QAction*>(comando);
        QVERIFY(acao);
        // A menu that opens shows the commands as what is selected allows them.
        for (QMenu* menu : janela->findChildren<QMenu*>())
            emit menu->aboutToShow();
        if (mensagem == 0) {
            QVERIFY(!acao->isEnabled());
            acao->trigger();
            QVERIFY(gravador.pedidos.isEmpty());
            QCOMPARE(retrato(bd()), antes);
            return;
        }
        QVERIFY(acao->isEnabled());
        acao->trigger();
    }

    QCOMPARE(gravador.textos(), QStringList{t().texto(mensagem)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::aviso);
    QCOMPARE(gravador.pedidos.constFirst().titulo, u"Mirvane 1.5"_s);
    if (dialogo)
        QVERIFY(dialogo->aberto);
    QCOMPARE(retrato(bd()), antes);
    QVERIFY(janela->isVisible());
}

void TesteBiblioteca::bibliotecas() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    exigir(inserirVideo(bd(), video(idNormal(), u"Primeiro"_s, rock)), "v");
    abrir();

    auto dialogo = responderNome(u"Filmes"_s);
    acionar(janela, "mpopBibliotecaAdicionar");
    QCOMPARE(dialogo->titulo, t().texto(35));
    QCOMPARE(dialogo->rotulo, t().texto(49));
    QCOMPARE(gravador.textos(), QStringList{t().texto(76)});
    auto* cmbListagemBiblioteca = controle<QComboBox>(janela, "cmbListagemBiblioteca");
    QCOMPARE(itens(cmbListagemBiblioteca), (QStringList{u"Filmes"_s, u"Música"_s}));
    QCOMPARE(cmbListagemBiblioteca->currentText(), u"Filmes"_s);
    QCOMPARE(janela->codigoBiblioteca, buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                                    u"biblioteca_codigo"_s, u"Filmes"_s));
    QCOMPARE(controle<QTableWidget>(janela, "gridCategorias")->rowCount(), 0);
    QCOMPARE(controle<QLabel>(janela, "labelTotalCategorias")->text(), t().texto(29));

    // Only the letter case changes: accepted.
    gravador.limpar();
    dialogo = responderNome(u"FILMES"_s);
    acionar(janela, "mpopBibliotecaRenomear");
    QCOMPARE(dialogo->titulo, t().texto(37));
    QCOMPARE(dialogo->rotulo, t().texto(51));
    QCOMPARE(gravador.textos(), QStringList{t().texto(63)});
    QCOMPARE(listarBibliotecas(bd()), (QStringList{u"FILMES"_s, u"Música"_s}));
    QCOMPARE(cmbListagemBiblioteca->currentText(), u"FILMES"_s);

    // Cancelled: nothing happens.
    gravador.limpar();
    dialogo = responderNome(u"Outro"_s, false);
    acionar(janela, "mpopBibliotecaRenomear");
    QVERIFY(dialogo->aberto);
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(listarBibliotecas(bd()), (QStringList{u"FILMES"_s, u"Música"_s}));

    // Removing asks first; No keeps everything.
    escolherBiblioteca(u"Música"_s);
    gravador.limpar();
    gravador.respostas = {u"no"_s};
    acionar(janela, "mpopBibliotecaRemover");
    QCOMPARE(gravador.textos(), QStringList{t().formatar(80, {u"Música"_s})});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::pergunta);
    QCOMPARE(listarBibliotecas(bd()).size(), 2);

    gravador.limpar();
    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopBibliotecaRemover");
    QCOMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(listarBibliotecas(bd()), QStringList{u"FILMES"_s});
    QCOMPARE(contarVideos(bd(), rock), 0);
    QCOMPARE(itens(cmbListagemBiblioteca), QStringList{u"FILMES"_s});
    QCOMPARE(cmbListagemBiblioteca->currentIndex(), 0);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), 0);

    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopBibliotecaRemover");
    QCOMPARE(cmbListagemBiblioteca->count(), 0);
    QCOMPARE(cmbListagemBiblioteca->currentIndex(), -1);
    QCOMPARE(controle<QTableWidget>(janela, "gridCategorias")->rowCount(), 0);
    QCOMPARE(controle<QLabel>(janela, "labelTotalCategorias")->text(), t().texto(29));
    QVERIFY(listarBibliotecas(bd()).isEmpty());
}

void TesteBiblioteca::categorias() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    novaCategoria(bd(), u"Jazz"_s, musica);
    novaCategoria(bd(), u"Rock"_s, novaBiblioteca(bd(), u"Filmes"_s));
    abrir();
    escolherBiblioteca(u"Música"_s);

    // The name exists in another library only: accepted, selected and listed.
    auto dialogo = responderNome(u"Rock"_s);
    acionar(janela, "mpopCategoriaAdicionar");
    QCOMPARE(dialogo->titulo, t().texto(38));
    QCOMPARE(dialogo->rotulo, t().texto(50));
    QCOMPARE(gravador.textos(), QStringList{t().texto(76)});
    const auto existentes = listarCategorias(bd(), musica);
    QCOMPARE(existentes.size(), 2);
    auto* gridCategorias = controle<QTableWidget>(janela, "gridCategorias");
    QCOMPARE(coluna(gridCategorias, TformBiblioteca::colCategoriaTitulo),
             (QStringList{u"Jazz"_s, u"Rock"_s}));
    QCOMPARE(janela->linhaCategoria(), 1);
    QCOMPARE(janela->codigoCategoria, QString::number(existentes[1].codigo));
    QCOMPARE(controle<RotuloElidido>(janela, "labelNomeFilmes")->text(), u"Música→Rock"_s);
    QCOMPARE(controle<QComboBox>(janela, "cmbTotalPaginas")->count(), 0);
    QCOMPARE(janela->focusWidget(), gridCategorias);

    // Letter case only: accepted; the same category stays selected.
    gravador.limpar();
    dialogo = responderNome(u"ROCK"_s);
    acionar(janela, "mpopCategoriaRenomear");
    QCOMPARE(dialogo->titulo, t().texto(40));
    QCOMPARE(dialogo->rotulo, t().texto(51));
    QCOMPARE(gravador.textos(), QStringList{t().texto(63)});
    QCOMPARE(listarCategorias(bd(), musica)[1].nome, u"ROCK"_s);
    QCOMPARE(janela->linhaCategoria(), 1);
    QCOMPARE(janela->codigoCategoria, QString::number(existentes[1].codigo));
    QCOMPARE(controle<RotuloElidido>(janela, "labelNomeFilmes")->text(), u"Música→ROCK"_s);

    // A new name that sorts first moves the row; the selection follows it.
    gravador.limpar();
    responderNome(u"Blues"_s);
    acionar(janela, "mpopCategoriaRenomear");
    QCOMPARE(gravador.textos(), QStringList{t().texto(63)});
    QCOMPARE(coluna(gridCategorias, TformBiblioteca::colCategoriaTitulo),
             (QStringList{u"Blues"_s, u"Jazz"_s}));
    QCOMPARE(janela->linhaCategoria(), 0);
    QCOMPARE(janela->codigoCategoria, QString::number(existentes[1].codigo));
}

void TesteBiblioteca::removerCategoria_data() {
    QTest::addColumn<int>("removida");
    QTest::addColumn<int>("selecionada");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("primeira") << 0 << 0 << u"B"_s;
    QTest::newRow("segunda") << 1 << 0 << u"A"_s;
    QTest::newRow("terceira") << 2 << 1 << u"B"_s;
}

void TesteBiblioteca::removerCategoria() {
    QFETCH(int, removida);
    QFETCH(int, selecionada);
    QFETCH(QString, titulo);
    const qint64 b = novaBiblioteca(bd(), u"Biblioteca"_s);
    QList<qint64> codigos;
    for (const QString& nome : {u"A"_s, u"B"_s, u"C"_s}) {
        codigos.append(novaCategoria(bd(), nome, b));
        exigir(inserirVideo(bd(), video(u"video"_s + nome, u"Vídeo "_s + nome, codigos.constLast())), "v");
    }
    abrir();
    auto* gridCategorias = controle<QTableWidget>(janela, "gridCategorias");
    clicarLinha(gridCategorias, removida);
    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopCategoriaRemover");

    const QString nome = QStringList{u"A"_s, u"B"_s, u"C"_s}.at(removida);
    QCOMPARE(gravador.textos(), QStringList{t().formatar(85, {nome})});
    QCOMPARE(contarVideos(bd(), codigos[removida]), 0);
    QCOMPARE(gridCategorias->rowCount(), 2);
    QCOMPARE(janela->linhaCategoria(), selecionada);
    QCOMPARE(gridCategorias->item(selecionada, TformBiblioteca::colCategoriaTitulo)->text(), titulo);
    // The category left selected is listed.
    QCOMPARE(coluna(controle<QTableWidget>(janela, "gridVideos"), TformBiblioteca::colVideoTitulo),
             QStringList{u"Vídeo "_s + titulo});
    QCOMPARE(controle<QLabel>(janela, "labelTotalCategorias")->text(), t().formatar(31, {u"2"_s}));
}

void TesteBiblioteca::adicionarVideo() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    const qint64 jazz = novaCategoria(bd(), u"Jazz"_s, musica);
    muitosVideos(bd(), rock, 51);
    DadosVideo posto = videoAtualDe(*nucleo);
    posto.id = u"novoVideo01"_s;
    posto.titulo = u"Novo \"vídeo\"; já"_s;
    posto.duracao = u"245"_s;
    posto.dataEnvio = dataCurta(QDate(2014, 12, 20));
    posto.autor = u"Ana"_s;
    posto.descricao = u"linha 1\nlinha 2"_s;
    posto.idCanal = u"UCana"_s;
    definirVideoAtual(*nucleo, posto);
    definirCategoriaTocada(*nucleo, u"0"_s);

    abrir();
    escolherBiblioteca(u"Música"_s);
    escolherCategoria(u"Rock"_s);
    escolher(controle<QComboBox>(janela, "cmbTipoOrdem"), 0);
    acionar(janela, "mpopVideoAdicionar");

    QCOMPARE(gravador.textos(), QStringList{t().texto(76)});
    QCOMPARE(itens(controle<QComboBox>(janela, "cmbTotalPaginas")), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(controle<QComboBox>(janela, "cmbTotalPaginas")->currentIndex(), 1);
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    QCOMPARE(gridVideos->rowCount(), 2);
    QCOMPARE(janela->linhaVideo(), 1);
    QCOMPARE(gridVideos->item(1, TformBiblioteca::colVideoID)->text(), u"novoVideo01"_s);
    QCOMPARE(gridVideos->item(1, TformBiblioteca::colVideoTitulo)->text(), videoAtualDe(*nucleo).titulo);
    QCOMPARE(gridVideos->item(1, TformBiblioteca::colVideoTempo)->text(), u"04:05"_s);
    QCOMPARE(janela->focusWidget(), gridVideos);
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(rock));
    const auto guardado = lerVideo(bd(), u"novoVideo01"_s, rock);
    QVERIFY(guardado);
    QCOMPARE(guardado->titulo, videoAtualDe(*nucleo).titulo);
    QCOMPARE(guardado->tempo, 245);
    QCOMPARE(guardado->data, videoAtualDe(*nucleo).dataEnvio);
    QCOMPARE(guardado->canal, u"Ana"_s);
    QCOMPARE(guardado->descricao, videoAtualDe(*nucleo).descricao);
    QCOMPARE(guardado->canalId, u"UCana"_s);
    QCOMPARE(guardado->tempoSalvo, 0);

    // A second category gets a copy of its own.
    gravador.limpar();
    escolherCategoria(u"Jazz"_s);
    acionar(janela, "mpopVideoAdicionar");
    QCOMPARE(gravador.textos(), QStringList{t().texto(76)});
    QCOMPARE(gridVideos->rowCount(), 1);
    QCOMPARE(janela->linhaVideo(), 0);
    QVERIFY(videoNaCategoria(bd(), u"novoVideo01"_s, jazz));
    QVERIFY(videoNaCategoria(bd(), u"novoVideo01"_s, rock));
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(jazz));
}

// The video added is selected where the order shown puts it: 120 videos on days 0..119 of 2010 and
// the new one on day 60, which one of them also has (ties go by insertion).
void TesteBiblioteca::adicionarVideoNaOrdem_data() {
    QTest::addColumn<int>("ordem");
    QTest::addColumn<int>("pagina"); // 1-based
    QTest::addColumn<int>("linha");
    QTest::newRow("insertion") << 0 << 3 << 20;
    QTest::newRow("newest added first") << 1 << 1 << 0;
    QTest::newRow("date ascending: after the 61 days before and the tie") << 2 << 2 << 11;
    QTest::newRow("date descending: after the 59 days after, first of the tie") << 3 << 2 << 9;
}

void TesteBiblioteca::adicionarVideoNaOrdem() {
    QFETCH(int, ordem);
    QFETCH(int, pagina);
    QFETCH(int, linha);
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    muitosVideos(bd(), rock, 120);
    DadosVideo posto = videoAtualDe(*nucleo);
    posto.id = u"novoVideo01"_s;
    posto.titulo = u"Novo"_s;
    posto.dataEnvio = dataCurta(QDate(2010, 1, 1).addDays(60));
    definirVideoAtual(*nucleo, posto);

    abrir();
    escolherBiblioteca(u"Música"_s);
    escolherCategoria(u"Rock"_s);
    escolher(controle<QComboBox>(janela, "cmbTipoOrdem"), ordem);
    // Another page shown before: the one of the video must be chosen.
    auto* cmbTotalPaginas = controle<QComboBox>(janela, "cmbTotalPaginas");
    escolher(cmbTotalPaginas, pagina == 1 ? 1 : 0);
    acionar(janela, "mpopVideoAdicionar");
    QCOMPARE(gravador.textos(), QStringList{t().texto(76)});
    QCOMPARE(itens(cmbTotalPaginas), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(cmbTotalPaginas->currentIndex(), pagina - 1);
    QCOMPARE(janela->linhaVideo(), linha);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->item(linha, TformBiblioteca::colVideoID)->text(),
             u"novoVideo01"_s);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->currentRow(), linha);
}

void TesteBiblioteca::removerVideo() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    const qint64 jazz = novaCategoria(bd(), u"Jazz"_s, musica);
    muitosVideos(bd(), rock, 51);
    exigir(inserirVideo(bd(), video(u"sozinho0001"_s, u"Sozinho"_s, jazz)), "v");
    abrir();
    escolherBiblioteca(u"Música"_s);
    escolherCategoria(u"Rock"_s);
    escolher(controle<QComboBox>(janela, "cmbTipoOrdem"), 0);

    // The only video of the last page: that page goes, page 1 is shown with row 0 selected.
    auto* cmbTotalPaginas = controle<QComboBox>(janela, "cmbTotalPaginas");
    escolher(cmbTotalPaginas, 1);
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    QCOMPARE(coluna(gridVideos, TformBiblioteca::colVideoTitulo), QStringList{u"Vídeo 051"_s});
    clicarLinha(gridVideos, 0);
    gravador.respostas = {u"no"_s};
    acionar(janela, "mpopVideoRemover");
    QCOMPARE(gravador.textos(), QStringList{t().formatar(86, {u"Vídeo 051"_s})});
    QCOMPARE(contarVideos(bd(), rock), 51);
    gravador.limpar();
    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopVideoRemover");
    QCOMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(contarVideos(bd(), rock), 50);
    QCOMPARE(itens(cmbTotalPaginas), QStringList{u"1"_s});
    QCOMPARE(cmbTotalPaginas->currentIndex(), 0);
    QCOMPARE(gridVideos->rowCount(), 50);
    QCOMPARE(janela->linhaVideo(), 0);
    QCOMPARE(controle<QLabel>(janela, "labelTotalVideos")->text(), t().formatar(34, {u"50"_s}));

    // A row in the middle: the row that takes its place is selected.
    clicarLinha(gridVideos, 10);
    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopVideoRemover");
    QCOMPARE(gridVideos->rowCount(), 49);
    QCOMPARE(janela->linhaVideo(), 10);
    QCOMPARE(gridVideos->item(10, TformBiblioteca::colVideoTitulo)->text(), u"Vídeo 012"_s);
    QVERIFY(!videoNaCategoria(bd(), u"v011"_s, rock));

    // The last video of a category: empty lists.
    escolherCategoria(u"Jazz"_s);
    clicarLinha(gridVideos, 0);
    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopVideoRemover");
    QCOMPARE(gridVideos->rowCount(), 0);
    QCOMPARE(cmbTotalPaginas->count(), 0);
    QCOMPARE(controle<QLabel>(janela, "labelTotalVideos")->text(), t().texto(32));
    QCOMPARE(contarVideos(bd(), jazz), 0);
}

void TesteBiblioteca::moverVideo() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    const qint64 jazz = novaCategoria(bd(), u"Jazz"_s, musica);
    const qint64 trilhas = novaCategoria(bd(), u"Trilhas"_s, novaBiblioteca(bd(), u"Filmes"_s));
    const QList<LinhaVideo> videos = muitosVideos(bd(), rock, 51);
    gravarTituloDescricao(bd(), u"Meu título"_s, u"Minha\ndescrição"_s, u"v001"_s, rock);
    gravarTempoSalvo(bd(), 95, u"v001"_s, rock);
    exigir(inserirVideo(bd(), video(u"v002"_s, u"Cópia no jazz"_s, jazz)), "v");

    abrir();
    escolherBiblioteca(u"Música"_s);
    escolherCategoria(u"Rock"_s);
    escolher(controle<QComboBox>(janela, "cmbTipoOrdem"), 0);

    // Move the only row of page 2: page 1 is shown, its first row selected.
    escolher(controle<QComboBox>(janela, "cmbTotalPaginas"), 1);
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    clicarLinha(gridVideos, 0);
    QStringList destinos;
    QList<qint64> codigos;
    QString titulo, rotulo;
    quandoModalAbrir([&](QWidget* w) {
        auto* d = qobject_cast<TformMoverCategoria*>(w);
        if (!d) {
            static_cast<QDialog*>(w)->reject();
            return;
        }
        titulo = d->windowTitle();
        rotulo = controle<QLabel>(d, "labelMover")->text();
        destinos = itens(controle<QComboBox>(d, "cmbListagemCategorias"));
        codigos = d->codigosCategorias;
        QCOMPARE(controle<QComboBox>(d, "cmbListagemCategorias")->currentIndex(), 0);
        controle<QComboBox>(d, "cmbListagemCategorias")->setCurrentIndex(1);
        guardarImagem(d, u"biblioteca_mover"_s);
        clicar(d, "btnOK");
    });
    acionar(janela, "mpopVideoMover");
    QCOMPARE(titulo, t().texto(45));
    QCOMPARE(rotulo, t().texto(58));
    QCOMPARE(destinos, (QStringList{u"Jazz -> Música"_s, u"Trilhas -> Filmes"_s}));
    QCOMPARE(codigos, (QList<qint64>{jazz, trilhas}));
    QVERIFY(gravador.pedidos.isEmpty());
    QVERIFY(videoNaCategoria(bd(), u"v051"_s, trilhas));
    QVERIFY(!videoNaCategoria(bd(), u"v051"_s, rock));
    QCOMPARE(itens(controle<QComboBox>(janela, "cmbTotalPaginas")), QStringList{u"1"_s});
    QCOMPARE(gridVideos->rowCount(), 50);
    QCOMPARE(janela->linhaVideo(), 0);

    // The copy keeps the edited title, the description and the saved start time.
    quandoModalAbrir([](QWidget* w) {
        auto* d = qobject_cast<TformMoverCategoria*>(w);
        if (d)
            controle<QComboBox>(d, "cmbListagemCategorias")->setCurrentIndex(1);
        static_cast<QDialog*>(w)->accept();
    });
    acionar(janela, "mpopVideoMover");
    const auto movido = lerVideo(bd(), u"v001"_s, trilhas);
    QVERIFY(movido);
    QVERIFY(!lerVideo(bd(), u"v001"_s, rock));
    QCOMPARE(movido->titulo, u"Meu título"_s);
    QCOMPARE(movido->descricao, u"Minha\ndescrição"_s);
    QCOMPARE(movido->tempoSalvo, 95);
    QCOMPARE(movido->tempo, videos[0].tempo);
    QCOMPARE(movido->data, videos[0].data);
    QCOMPARE(movido->canalId, videos[0].canalId);
    QCOMPARE(gridVideos->rowCount(), 49);
    QCOMPARE(janela->linhaVideo(), 0);

    // Into a category that holds the video already: refused, both rows stay.
    const QStringList antes = retrato(bd());
    quandoModalAbrir([](QWidget* w) { static_cast<QDialog*>(w)->accept(); }); // Jazz, the first
    acionar(janela, "mpopVideoMover");
    QCOMPARE(gravador.textos(), QStringList{t().texto(73)});
    QCOMPARE(retrato(bd()), antes);

    // Cancelled: nothing.
    gravador.limpar();
    quandoModalAbrir([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    acionar(janela, "mpopVideoMover");
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(retrato(bd()), antes);
}

void TesteBiblioteca::playPeloMenu() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    exigir(inserirVideo(bd(), video(idLongo(), u"Longo"_s, rock)), "v");
    exigir(inserirVideo(bd(), video(idNormal(), u"Normal"_s, rock, {2014, 1, 1})), "v");
    definirCategoriaTocada(*nucleo, u"0"_s);
    controle<QLineEdit>("txtVideo")->clear();
    controle<ChaveLiga>("opcaoSobrepor")->setChecked(true);

    bool normalDurante = false, fechou = false;
    QString titulo, cabecalho;
    QStringList menuVideo, desabilitadas;
    QPoint lugarMenu, esperado;
    quandoModalAbrir([&](QWidget* w) {
        auto* b = qobject_cast<TformBiblioteca*>(w);
        if (!b) {
            static_cast<QDialog*>(w)->reject();
            return;
        }
        normalDurante = !(principal->windowFlags() & Qt::WindowStaysOnTopHint);
        titulo = b->windowTitle();
        cabecalho = controle<QTableWidget>(b, "gridVideos")
                        ->horizontalHeaderItem(TformBiblioteca::colVideoTempo)
                        ->text();
        auto* popmenuVideo = controle<QMenu>(b, "popmenuVideo");
        for (QAction* a : popmenuVideo->actions())
            menuVideo.append(a->objectName());
        for (QAction* a : controle<QMenu>(b, "mpopVideoFuncoes")->actions()) {
            menuVideo.append(a->objectName());
            if (!a->isSeparator() && !a->isEnabled())
                desabilitadas.append(a->objectName());
        }
        if (!controle<QAction>(b, "mpopVideoInfo")->isEnabled())
            desabilitadas.append(controle<QAction>(b, "mpopVideoInfo")->objectName());
        clicar(b, "btnVideo");
        lugarMenu = popmenuVideo->isVisible() ? popmenuVideo->pos() : QPoint(-1, -1);
        esperado = controle<QToolButton>(b, "btnVideo")
                       ->mapToGlobal(QPoint(0, controle<QToolButton>(b, "btnVideo")->height()));
        popmenuVideo->hide();
        auto* cmbListagemBiblioteca = controle<QComboBox>(b, "cmbListagemBiblioteca");
        const int r = cmbListagemBiblioteca->findText(u"Música"_s);
        cmbListagemBiblioteca->setCurrentIndex(r);
        emit cmbListagemBiblioteca->activated(r);
        clicarLinha(controle<QTableWidget>(b, "gridCategorias"), 0);
        // Date descending: Normal (2014-01-01) comes after Longo (2014-05-01).
        clicarLinha(controle<QTableWidget>(b, "gridVideos"), 1, true);
        fechou = !b->isVisible();
        if (!fechou)
            b->reject();
    });
    acionar("mpopBiblioteca");
    const bool sobrepostaDepois = principal->windowFlags() & Qt::WindowStaysOnTopHint;
    controle<ChaveLiga>("opcaoSobrepor")->setChecked(false);
    QVERIFY(sobrepostaDepois);

    QVERIFY(normalDurante);
    QCOMPARE(titulo, t().texto(9));
    QCOMPARE(cabecalho, t().texto(28));
    QCOMPARE(menuVideo, (QStringList{u"mpopVideoAdicionar"_s, u"mpopVideoInfo"_s, u"mpopVideoRemover"_s,
                                     u"mpopVideoSep"_s, u"mpopVideoFuncoes"_s, u"mpopOutrosPlayers"_s,
                                     u"mpopVideoMover"_s, u"mpopVideoExportar"_s, u"mpopVideoImportar"_s,
                                     u"N1"_s, u"mpopImportarCanal"_s}));
    // Opened before any video was chosen: what needs one waits for it.
    QCOMPARE(desabilitadas, (QStringList{u"mpopVideoMover"_s, u"mpopImportarCanal"_s, u"mpopVideoInfo"_s}));
    QCOMPARE(lugarMenu, esperado);
    QVERIFY(fechou);
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), enderecoAssistir(idNormal()));
    QCOMPARE(categoriaTocadaDe(*nucleo), QString::number(rock));
    QCOMPARE(videoAtualDe(*nucleo).id, idNormal());
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + idNormal()));
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteBiblioteca::marcaCanal_data() {
    QTest::addColumn<QString>("autor");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("no fim") << u"Ana"_s << QString() << 0 << u"Best of %nc%!"_s << u"Best of Ana!"_s;
    QTest::newRow("no meio") << u"Ana"_s << u"[]"_s << 1 << u"%nc%!"_s << u"[Ana!]"_s;
    QTest::newRow("sem video") << QString() << QString() << 0 << u"Best of %nc%!"_s << u"Best of !"_s;
    QTest::newRow("nome com a marca") << u"x%nc%y"_s << QString() << 0 << u"A %nc%"_s << u"A x%nc%y"_s;
}

void TesteBiblioteca::marcaCanal() {
    QFETCH(QString, autor);
    QFETCH(QString, inicial);
    QFETCH(int, cursor);
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    TformAddEditaBiblioteca dialogo(principal.get(), autor);
    dialogo.show();
    dialogo.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    auto* txtNomeBiblioteca = controle<QLineEdit>(&dialogo, "txtNomeBiblioteca");
    txtNomeBiblioteca->setText(inicial);
    txtNomeBiblioteca->setCursorPosition(cursor);
    QTest::keyClicks(txtNomeBiblioteca, digitado);
    QCOMPARE(txtNomeBiblioteca->text(), esperado);
    // Enter confirms the name.
    QTest::keyClick(txtNomeBiblioteca, Qt::Key_Return);
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(!dialogo.isVisible());
    if (!inicial.isEmpty())
        return;

    // The library window's name dialogs take the channel of the video playing.
    DadosVideo posto = videoAtualDe(*nucleo);
    posto.autor = autor;
    definirVideoAtual(*nucleo, posto);
    abrir();
    QString daJanela;
    quandoModalAbrir([&](QWidget* w) {
        auto* caixa = controle<QLineEdit>(w, "txtNomeBiblioteca");
        QTest::keyClicks(caixa, digitado);
        daJanela = caixa->text();
        static_cast<QDialog*>(w)->reject();
    });
    acionar(janela, "mpopBibliotecaAdicionar");
    QCOMPARE(daJanela, esperado);
}

void TesteBiblioteca::arrastarPeloFundo() {
    abrir();
    janela->move(100, 80);
    const QPoint antes = janela->pos();
    QTest::mousePress(janela.get(), Qt::LeftButton, {}, QPoint(600, 10));
    QTest::mouseMove(janela.get(), QPoint(650, 40));
    QTest::mouseRelease(janela.get(), Qt::LeftButton, {}, QPoint(650, 40));
    QCOMPARE(janela->pos(), antes + QPoint(50, 30));
}

void TesteBiblioteca::janelaAguarde() {
    abrir();
    janela->setEnabled(true);
    auto* desligada = new QWidget(nullptr, Qt::Window); // already disabled: it must stay so
    std::unique_ptr<QWidget> dono(desligada);
    desligada->show();
    desligada->setEnabled(false);

    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    mostrarAguarde(t(), u"Primeira"_s, true);
    QPointer<TformAguarde> espera = formAguarde();
    QVERIFY(espera && espera->isVisible());
    // It stands above the window it waits for.
    QCOMPARE(espera->windowHandle()->transientParent(), janela->windowHandle());
    QCOMPARE(espera->windowTitle(), t().texto(97));
    QCOMPARE(controle<QLabel>(espera, "labelInfo")->text(), u"Primeira"_s);
    QCOMPARE(espera->size(), QSize(277, 96));
    QCOMPARE(controle<IndicadorEspera>(espera, "animacaoEspera")->size(), QSize(220, 20));
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(espera->frameGeometry().center().x() - tela.center().x()) <= 1);
    QVERIFY(qAbs(espera->frameGeometry().center().y() - tela.center().y()) <= 1);
    QVERIFY(!janela->isEnabled());
    QVERIFY(!principal->isEnabled());
    QVERIFY(!espera->isModal());

    // One at most: a second call only changes the text.
    mostrarAguarde(t(), u"Segunda"_s, true);
    QCOMPARE(formAguarde(), espera.data());
    mensagemAguarde(u"Terceira"_s);
    QCOMPARE(controle<QLabel>(espera, "labelInfo")->text(), u"Terceira"_s);
    guardarImagem(espera, u"aguarde"_s);

    // Blocking work runs on a worker thread while the bar keeps moving here.
    int antes = controle<IndicadorEspera>(espera, "animacaoEspera")->passos();
    const QThread* onde = aguardarResultado([] {
        QThread::msleep(400);
        return QThread::currentThread();
    });
    QVERIFY(onde != QThread::currentThread());
    QVERIFY2(
        controle<IndicadorEspera>(espera, "animacaoEspera")->passos() - antes >= 4,
        qPrintable(QString::number(controle<IndicadorEspera>(espera, "animacaoEspera")->passos() - antes)));
    QVERIFY_THROWS_EXCEPTION(Erro, aguardarTrabalho([] { throw Erro(u"falhou"_s); }));

    // The user cannot close it.
    espera->close();
    QTest::keyClick(espera, Qt::Key_Escape);
    QVERIFY(espera->isVisible());

    fecharAguarde();
    QVERIFY(!formAguarde());
    QVERIFY(janela->isEnabled());
    QVERIFY(principal->isEnabled());
    QVERIFY(!desligada->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!espera);

    // Without the flag the work runs right here, and nothing else runs meanwhile.
    mostrarAguarde(t(), u"Quarta"_s, false);
    QVERIFY(!principal->isEnabled());
    antes = controle<IndicadorEspera>(formAguarde(), "animacaoEspera")->passos();
    onde = aguardarResultado([] {
        QThread::msleep(200);
        return QThread::currentThread();
    });
    QCOMPARE(onde, QThread::currentThread());
    QCOMPARE(controle<IndicadorEspera>(formAguarde(), "animacaoEspera")->passos(), antes);
    fecharAguarde();
    QVERIFY(principal->isEnabled());
}

MIRVANE_TESTE_GUI(TesteBiblioteca, "pt_BR.UTF-8")
#include "teste_biblioteca.moc"

void TesteBiblioteca::ordenarPeloCabecalhoELembrar() {
    const qint64 musica = novaBiblioteca(bd(), u"Música"_s);
    novaBiblioteca(bd(), u"Arquivo"_s);
    novaCategoria(bd(), u"Jazz"_s, musica);
    const qint64 rock = novaCategoria(bd(), u"Rock"_s, musica);
    exigir(inserirVideo(bd(), video(u"video000001"_s, u"beta"_s, rock, {2014, 1, 1}, 300)), "v");
    exigir(inserirVideo(bd(), video(u"video000002"_s, u"Ácido"_s, rock, {2014, 3, 1}, 100)), "v");
    exigir(inserirVideo(bd(), video(u"video000003"_s, u"gama"_s, rock, {2014, 2, 1}, 200)), "v");
    abrir();
    escolherBiblioteca(u"Música"_s);
    escolherCategoria(u"Rock"_s);
    auto* grade = controle<QTableWidget>(janela, "gridVideos");
    QHeaderView* cabecalho = grade->horizontalHeader();
    const auto clicarCabecalho = [&](int c) {
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c) / 2,
                                 cabecalho->height() / 2));
    };
    const auto titulos = [&] {
        return coluna(controle<QTableWidget>(janela, "gridVideos"), TformBiblioteca::colVideoTitulo);
    };
    // The title: A to Z, accents aside; again, Z to A.
    clicarCabecalho(TformBiblioteca::colVideoTitulo);
    QCOMPARE(titulos(), (QStringList{u"Ácido"_s, u"beta"_s, u"gama"_s}));
    QCOMPARE(cabecalho->sortIndicatorSection(), int(TformBiblioteca::colVideoTitulo));
    QCOMPARE(cabecalho->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(controle<QComboBox>(janela, "cmbTipoOrdem")->currentText(), t().texto(638));
    clicarCabecalho(TformBiblioteca::colVideoTitulo);
    QCOMPARE(titulos(), (QStringList{u"gama"_s, u"beta"_s, u"Ácido"_s}));
    QCOMPARE(cabecalho->sortIndicatorOrder(), Qt::DescendingOrder);
    // The icon column stands for the date added: the newest first; again, the oldest.
    QCOMPARE(grade->horizontalHeaderItem(TformBiblioteca::colVideoImage)->toolTip(), t().texto(750));
    clicarCabecalho(TformBiblioteca::colVideoImage);
    QCOMPARE(titulos(), (QStringList{u"gama"_s, u"Ácido"_s, u"beta"_s}));
    QCOMPARE(controle<QComboBox>(janela, "cmbTipoOrdem")->currentText(), t().texto(94));
    QCOMPARE(cabecalho->sortIndicatorSection(), int(TformBiblioteca::colVideoImage));
    clicarCabecalho(TformBiblioteca::colVideoImage);
    QCOMPARE(titulos(), (QStringList{u"beta"_s, u"Ácido"_s, u"gama"_s}));
    QCOMPARE(controle<QComboBox>(janela, "cmbTipoOrdem")->currentText(), t().texto(93));
    // The date starts with the newest; the duration with the shortest.
    clicarCabecalho(TformBiblioteca::colVideoData);
    QCOMPARE(titulos(), (QStringList{u"Ácido"_s, u"gama"_s, u"beta"_s}));
    clicarCabecalho(TformBiblioteca::colVideoTempo);
    QCOMPARE(titulos(), (QStringList{u"Ácido"_s, u"gama"_s, u"beta"_s}));
    clicarCabecalho(TformBiblioteca::colVideoTempo);
    QCOMPARE(titulos(), (QStringList{u"beta"_s, u"gama"_s, u"Ácido"_s}));
    // The window grows from its border; closed and opened again, it comes back as it was left.
    // (The test screen is 800 pixels wide.)
    janela->resize(800, 500);
    QTRY_COMPARE(grade->width(), 584 + 800 - 856);
    janela->hide();
    janela.reset();
    abrir();
    janela->colocarNaTela(principal->screen());
    QCOMPARE(janela->size(), QSize(800, 500));
    QCOMPARE(controle<QComboBox>(janela, "cmbListagemBiblioteca")->currentText(), u"Música"_s);
    QCOMPARE(janela->codigoCategoria, QString::number(rock));
    QCOMPARE(controle<QComboBox>(janela, "cmbTipoOrdem")->currentText(), t().texto(643));
    QCOMPARE(titulos(), (QStringList{u"beta"_s, u"gama"_s, u"Ácido"_s}));
    janela->hide();
    // The next test starts from the first opening's choices.
    configuracaoDe(*nucleo).gravarInteiro(Configuracao::Chave::ordemBiblioteca, 3);
    configuracaoDe(*nucleo).gravarInteiro(Configuracao::Chave::bibliotecaAberta, 0);
    configuracaoDe(*nucleo).gravarInteiro(Configuracao::Chave::categoriaAberta, 0);
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::tamanhoBiblioteca, QString());
}
