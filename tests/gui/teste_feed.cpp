// The feed window on the fake server: following a channel typed and the channel of the video playing, a
// refresh in which one channel fails (said in words in the channels list, the others refreshed) with its
// progress and Cancel, the filters, a play from the feed with next along it, and unfollowing.
#include "base/textoJson.h"
#include "youtube/metadados.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "barraTitulo.h"
#include "frmFeed.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "youtubeWebFake.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteFeed : public QObject {
    Q_OBJECT

    ServidorYouTube servidor_;
    Gravador gravador_;
    std::unique_ptr<Nucleo> nucleo_;
    std::unique_ptr<TformPrincipalYTB> principal_;
    std::unique_ptr<TformFeed> janela_;

    const Catalogo& t() const { return idiomaDe(*nucleo_); }
    QTableWidget* grade(const char* nome) const { return controle<QTableWidget>(janela_, nome); }
    QString celula(const char* nome, int linha, int coluna) const {
        const QTableWidgetItem* item = grade(nome)->item(linha, coluna);
        return item ? item->text() : QString();
    }
    int linhaDoCanal(const QString& id) const {
        for (int r = 0; r < grade("gridCanais")->rowCount(); ++r)
            if (celula("gridCanais", r, TformFeed::colCanalId) == id)
                return r;
        return -1;
    }
    void esperarAtualizacao() {
        QSignalSpy fim(&nucleo_->seguimento(), &Seguimento::atualizacaoConcluida);
        QVERIFY(fim.wait(20000));
        QTest::qWait(600); // the lists are read again a moment after
    }
    void seguirDigitado(const QString& texto) {
        controle<QLineEdit>(janela_, "txtSeguirCanal")->setText(texto);
        clicar(janela_, "btnSeguirCanal");
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(servidor_.iniciar());
        definirEnderecos(servidor_.enderecos());
        definirTempoLimiteTransferencia(1500);
        Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
        qunsetenv("MIRVANE_YOUTUBE_KEY");
        gravador_.instalar();
        abrirPrograma(nucleo_, principal_);
        principal_->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
        // The refresh of the start would come in the middle of the tests: they refresh by hand.
        nucleo_->seguimento().agendar(24 * 3600 * 1000);
        janela_ = std::make_unique<TformFeed>(*nucleo_, principal_.get());
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }
    void cleanupTestCase() {
        janela_.reset();
        fecharPrograma(nucleo_, principal_);
        dialogos::definirRespondedor({});
    }
    void init() { gravador_.limpar(); }

    void seguirERefrescarComUmQueFalha() {
        seguirDigitado(handleDoCanal(canalAurora()));
        esperarAtualizacao();
        QVERIFY2(gravador_.textos().isEmpty(), qPrintable(gravador_.textos().join(u'\n')));
        QCOMPARE(grade("gridCanais")->rowCount(), 1);
        QCOMPARE(celula("gridCanais", 0, TformFeed::colCanalNome), u"Estúdio Aurora"_s);
        QCOMPARE(celula("gridCanais", 0, TformFeed::colCanalVideos), u"7"_s);
        QCOMPARE(grade("gridFeed")->rowCount(), 7);
        // Newest first, each new, the duration the lookup found, the short among them.
        QCOMPARE(celula("gridFeed", 0, TformFeed::colFeedTitulo),
                 ServidorYouTube::video(idAcentos())->titulo);
        QCOMPARE(celula("gridFeed", 0, TformFeed::colFeedNovo), u"\u25CF"_s);
        QCOMPARE(celula("gridFeed", 0, TformFeed::colFeedTempo), u"04:05"_s);

        seguirDigitado(canalFeedNaoFeed());
        seguirDigitado(canalAoVivo());
        esperarAtualizacao();
        QCOMPARE(grade("gridCanais")->rowCount(), 3);

        // By hand: the feeds stall a moment, so that the progress shows, in the window and the title bar.
        Falha trava;
        trava.atrasoMs = 700;
        servidor_.definirFalha(u"/youtube.com/feeds/videos.xml"_s, trava);
        clicar(janela_, "btnAtualizarFeed");
        QTRY_COMPARE(controle<QLabel>(janela_, "labelAndamentoFeed")->text(),
                     t().formatar(582, {u"0"_s, u"3"_s}));
        QVERIFY(controle<QPushButton>(janela_, "btnCancelarAtualizacao")->isEnabled());
        QVERIFY(!controle<QPushButton>(janela_, "btnAtualizarFeed")->isEnabled());
        QCOMPARE(controle<QLabel>(principal_, "indicadorTitulo")->text(),
                 t().formatar(582, {u"0"_s, u"3"_s}));
        esperarAtualizacao();
        servidor_.limparFalhas();
        QVERIFY(controle<QLabel>(janela_, "labelAndamentoFeed")->text().isEmpty());
        QVERIFY(controle<QLabel>(principal_, "indicadorTitulo")->isHidden());
        // The channel whose feed is a web page says so in words; the others were refreshed.
        QCOMPARE(celula("gridCanais", linhaDoCanal(canalFeedNaoFeed()), TformFeed::colCanalResultado),
                 t().texto(540));
        QCOMPARE(celula("gridCanais", linhaDoCanal(canalAurora()), TformFeed::colCanalResultado),
                 t().texto(546));
        QCOMPARE(celula("gridCanais", linhaDoCanal(canalAoVivo()), TformFeed::colCanalVideos), u"5"_s);
        QCOMPARE(grade("gridFeed")->rowCount(), 12);

        // Cancel gives up what is under way at once.
        trava = Falha{};
        trava.travar = true;
        servidor_.definirFalha(u"/youtube.com/feeds/videos.xml"_s, trava);
        clicar(janela_, "btnAtualizarFeed");
        QTRY_VERIFY(nucleo_->seguimento().atualizando());
        clicar(janela_, "btnCancelarAtualizacao");
        QVERIFY(!nucleo_->seguimento().atualizando());
        QVERIFY(controle<QLabel>(janela_, "labelAndamentoFeed")->text().isEmpty());
        servidor_.limparFalhas();
        guardarImagem(janela_.get(), u"feed"_s);
        controle<QTabWidget>(janela_, "abasFeed")->setCurrentIndex(1);
        guardarImagem(janela_.get(), u"feed_canais"_s);
        controle<QTabWidget>(janela_, "abasFeed")->setCurrentIndex(0);
    }

    void filtros() {
        QCOMPARE(grade("gridFeed")->rowCount(), 12);
        controle<QCheckBox>(janela_, "ckbSemCurtos")->setChecked(true);
        QCOMPARE(grade("gridFeed")->rowCount(), 11);
        controle<QLineEdit>(janela_, "txtPalavrasFeed")->setText(u"MUSICA"_s);
        QTRY_COMPARE(grade("gridFeed")->rowCount(), 2); // "Música Ação..." and "Show completo: ... música"
        controle<QLineEdit>(janela_, "txtPalavrasFeed")->clear();
        controle<QCheckBox>(janela_, "ckbSemCurtos")->setChecked(false);
        QComboBox* canal = controle<QComboBox>(janela_, "cmbCanalFeed");
        canal->setCurrentIndex(canal->findData(canalAoVivo()));
        Q_EMIT canal->activated(canal->currentIndex());
        QTRY_COMPARE(grade("gridFeed")->rowCount(), 5);
        canal->setCurrentIndex(0);
        Q_EMIT canal->activated(0);
        QTRY_COMPARE(grade("gridFeed")->rowCount(), 12);
    }

    // A play from the feed closes the window, marks the video watched, and next goes on along the feed.
    void tocarDoFeedComProximo() {
        QTableWidget* feed = grade("gridFeed");
        const QString segundo = ServidorYouTube::video(idAgendado())->titulo;
        int linha = -1;
        for (int r = 0; r < feed->rowCount(); ++r)
            if (celula("gridFeed", r, TformFeed::colFeedTitulo) == segundo)
                linha = r;
        QVERIFY(linha > 0);
        const QString depois = celula("gridFeed", linha + 1, TformFeed::colFeedTitulo);
        feed->selectRow(linha);
        QSignalSpy pronto(nucleo_.get(), &Nucleo::videoPronto);
        Q_EMIT feed->cellDoubleClicked(linha, TformFeed::colFeedTitulo);
        QCOMPARE(pronto.size(), 1);
        QVERIFY(!janela_->isVisible());
        QCOMPARE(idTocadoDe(*nucleo_), idAgendado());
        QVERIFY(assistido(bibliotecaDe(*nucleo_), idAgendado()));
        QVERIFY(nucleo_->proximo());
        QCOMPARE(videoAtualDe(*nucleo_).titulo, depois);

        janela_->show();
        QTRY_COMPARE(celula("gridFeed", linha, TformFeed::colFeedNovo), QString());
        QTRY_COMPARE(celula("gridFeed", linha + 1, TformFeed::colFeedNovo), QString());
        // "Follow this channel" of the video playing: followed already.
        acionar("mpopSeguirCanal");
        QCOMPARE(gravador_.textos(), QStringList{t().formatar(567, {videoAtualDe(*nucleo_).autor})});
    }

    // Unfollowing asks, takes the channel and its videos out of the feed, and leaves the library alone.
    void deixarDeSeguir() {
        QSqlDatabase bd = bibliotecaDe(*nucleo_);
        QVERIFY(inserirBiblioteca(bd, u"Minha"_s));
        const qint64 biblioteca =
            buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Minha"_s);
        QVERIFY(inserirCategoria(bd, u"Guardados"_s, biblioteca));
        LinhaVideo v;
        v.codigo = idAcentos();
        v.titulo = u"guardado"_s;
        v.categoria = listarCategorias(bd, biblioteca).first().codigo;
        QVERIFY(inserirVideo(bd, v));

        grade("gridCanais")->selectRow(linhaDoCanal(canalAurora()));
        gravador_.respostas = {u"yes"_s};
        clicar(janela_, "btnDeixarSeguir");
        QCOMPARE(gravador_.pedidos.value(0).tipo, dialogos::Pedido::Tipo::pergunta);
        QTRY_COMPARE(grade("gridCanais")->rowCount(), 2);
        QCOMPARE(linhaDoCanal(canalAurora()), -1);
        QTRY_COMPARE(grade("gridFeed")->rowCount(), 5);
        QVERIFY(videoNaCategoria(bd, idAcentos(), v.categoria));
    }

    // "Older Videos" of a channel lists its uploads past what the feed holds, one page's worth at a time,
    // and shows them in the feed of that channel; at the end of its uploads it says there are no more, and
    // a listing that fails is said with its reason.
    void videosAntigos() {
        seguirDigitado(canal60());
        esperarAtualizacao();
        const QList<VideoAmostra> uploads = ServidorYouTube::videosDoCanal(canal60());
        QCOMPARE(uploads.size(), 60);
        QCOMPARE(celula("gridCanais", linhaDoCanal(canal60()), TformFeed::colCanalVideos), u"15"_s);
        const auto pedir = [this, &uploads] {
            grade("gridCanais")->selectRow(linhaDoCanal(canal60()));
            QSignalSpy fim(&nucleo_->seguimento(), &Seguimento::videosAntigosConcluidos);
            clicar(janela_, "btnVideosAntigos");
            QVERIFY(!controle<QPushButton>(janela_, "btnVideosAntigos")->isEnabled());
            QCOMPARE(controle<QLabel>(janela_, "labelAndamentoFeed")->text(),
                     t().formatar(721, {uploads.first().autor}));
            QVERIFY(fim.wait(10000));
            QVERIFY(controle<QPushButton>(janela_, "btnVideosAntigos")->isEnabled());
        };
        pedir();
        QVERIFY2(gravador_.textos().isEmpty(), qPrintable(gravador_.textos().join(u'\n')));
        QCOMPARE(controle<QLabel>(janela_, "labelAndamentoFeed")->text(),
                 t().formatar(724, {u"25"_s, uploads.first().autor}));
        QCOMPARE(controle<QTabWidget>(janela_, "abasFeed")->currentIndex(), 0);
        QCOMPARE(controle<QComboBox>(janela_, "cmbCanalFeed")->currentData().toString(), canal60());
        // The 40 newest uploads, newest first, the older ones new and with their durations.
        QCOMPARE(grade("gridFeed")->rowCount(), 40);
        for (int r = 0; r < 40; ++r)
            QCOMPARE(celula("gridFeed", r, TformFeed::colFeedTitulo), uploads[r].titulo);
        QCOMPARE(celula("gridFeed", 39, TformFeed::colFeedNovo), u"\u25CF"_s);
        QCOMPARE(celula("gridFeed", 39, TformFeed::colFeedTempo), textoDuracao(uploads[39].segundos, t()));
        // The channel's refresh stays as it was.
        QCOMPARE(celula("gridCanais", linhaDoCanal(canal60()), TformFeed::colCanalResultado), t().texto(546));

        pedir();
        QCOMPARE(grade("gridFeed")->rowCount(), 50);
        QCOMPARE(contarFeed(bibliotecaDe(*nucleo_), {canal60(), false, {}, false}), 60);
        guardarImagem(janela_.get(), u"feed_antigos"_s);
        gravador_.limpar();
        pedir();
        QCOMPARE(gravador_.textos(), QStringList{t().formatar(722, {uploads.first().autor})});

        gravador_.limpar();
        Falha erro;
        erro.status = 500;
        servidor_.definirFalha(u"/youtubei/v1/browse"_s, erro);
        pedir();
        servidor_.limparFalhas();
        QCOMPARE(gravador_.pedidos.size(), 1);
        QCOMPARE(gravador_.pedidos.value(0).icone, dialogos::Icone::erro);
        QVERIFY2(gravador_.textos().value(0).startsWith(t().formatar(723, {uploads.first().autor, {}})),
                 qPrintable(gravador_.textos().value(0)));
        QCOMPARE(contarFeed(bibliotecaDe(*nucleo_), {canal60(), false, {}, false}), 60);
    }
};

MIRVANE_TESTE_GUI(TesteFeed, "en_US.UTF-8")
#include "teste_feed.moc"
