// The core's followed channels against the fake server: following by what the user types and by a video,
// every play marking its video watched, next and previous along the feed, the refreshes by the clock,
// and the library file let go before its upkeep.
#include "base/enderecos.h"
#include "base/pastas.h"
#include "biblioteca/canaisSeguidos.h"
#include "biblioteca/manutencaoBanco.h"
#include "nucleo/nucleo.h"
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

using Chave = Configuracao::Chave;

class TesteSeguimento : public QObject {
    Q_OBJECT

    ServidorYouTube servidor_;
    QTemporaryDir casa_;
    std::unique_ptr<Nucleo> nucleo_;

    // The refresh under way ends.
    void esperarAtualizacao() {
        QSignalSpy fim(&nucleo_->seguimento(), &Seguimento::atualizacaoConcluida);
        QVERIFY(fim.wait(20000));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(casa_.isValid());
        qputenv("XDG_DATA_HOME", casa_.filePath(u"dados"_s).toUtf8());
        qputenv("TMPDIR", casa_.path().toUtf8());
        qunsetenv("MIRVANE_YOUTUBE_KEY");
        definirPastaAplicativo(QString::fromUtf8(qgetenv("MIRVANE_DADOS_FONTE")));
        QVERIFY(servidor_.iniciar());
        definirEnderecos(servidor_.enderecos());
    }
    void init() {
        nucleo_ = std::make_unique<Nucleo>();
        EscolhaServico e;
        e.servico = u"web"_s;
        nucleo_->configuracao().gravarEscolhaServico(e);
    }
    void cleanup() {
        nucleo_.reset();
        fecharConexoesBiblioteca();
        QDir(pastaDados()).removeRecursively();
    }

    void seguirPeloQueSeDigita() {
        Seguimento& s = nucleo_->seguimento();
        QSignalSpy mudaram(&s, &Seguimento::canaisMudaram);
        Seguimento::Resultado r = s.seguir(handleDoCanal(canal60()));
        QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
        QCOMPARE(r.estado, EstadoSeguir::novo);
        QCOMPARE(r.id, canal60());
        QCOMPARE(mudaram.size(), 1);
        // Its videos come at once, and the feed names it.
        esperarAtualizacao();
        QCOMPARE(contarFeed(nucleo_->bd(), {canal60(), false, {}, false}), 15);
        QCOMPARE(lerCanalSeguido(nucleo_->bd(), canal60())->nome, u"Sessenta Aulas"_s);
        // Again, in another form: nothing changes.
        r = s.seguir(u"https://www.youtube.com/channel/"_s + canal60());
        QCOMPARE(r.estado, EstadoSeguir::existente);
        QCOMPARE(r.nome, u"Sessenta Aulas"_s);
        QCOMPARE(mudaram.size(), 1);
        QVERIFY(!s.atualizando());

        // Nothing that names a channel, and a name nobody has, in words.
        QCOMPARE(s.seguir(u"Sessenta Aulas"_s).erro, nucleo_->catalogo().texto(558));
        QCOMPARE(s.seguir(u"@ninguemtemesse"_s).erro,
                 nucleo_->catalogo().formatar(560, {u"@ninguemtemesse"_s}));
        // The channel of a search result, known by its video only.
        r = s.seguirCanalDoVideo(idNormal());
        QCOMPARE(r.id, canalNightOwl());
        QCOMPARE(r.nome, u"Night Owl Sessions"_s);
        QCOMPARE(idsCanaisSeguidos(nucleo_->bd()), (QStringList{canal60(), canalNightOwl()}));
    }

    // A channel unfollowed before its first refresh starts is not refreshed, and neither is any other.
    void deixarDeSeguirAntesDaAtualizacao() {
        Seguimento& s = nucleo_->seguimento();
        seguirCanal(nucleo_->bd(), {canalAurora(), {}, {}}, QDateTime::currentDateTimeUtc());
        servidor_.limparRequisicoes();
        QSignalSpy comecou(&s, &Seguimento::atualizacaoComecou);
        QCOMPARE(s.seguirCanal(canal60(), {}).estado, EstadoSeguir::novo);
        QVERIFY(s.deixarDeSeguir(canal60()));
        QTest::qWait(500);
        QCOMPARE(comecou.size(), 0);
        QVERIFY(servidor_.requisicoes().isEmpty());
    }

    // Every play marks its video watched; one played from the feed goes on along the feed in its filter.
    void tocarDoFeedMarcaESegue() {
        Seguimento& s = nucleo_->seguimento();
        s.seguirCanal(canalNightOwl(), {});
        s.seguirCanal(canalAurora(), {});
        esperarAtualizacao();
        const FiltroFeed semCurtos{{}, false, {}, true};
        const QList<LinhaFeed> feed = listarPaginaFeed(nucleo_->bd(), semCurtos, 1);
        QVERIFY(feed.size() > 3);
        QVERIFY(feed[1].novo);
        PedidoTocar pedido;
        pedido.id = feed[1].id;
        pedido.feed = semCurtos;
        QSignalSpy marcados(nucleo_.get(), &Nucleo::assistidoMarcado);
        QVERIFY(nucleo_->tocar(pedido));
        QCOMPARE(nucleo_->videoAtual().id, feed[1].id);
        QCOMPARE(marcados.size(), 1);
        QVERIFY(!listarPaginaFeed(nucleo_->bd(), semCurtos, 1)[1].novo);
        QCOMPARE(nucleo_->lista().anterior(), feed[0].id);
        QCOMPARE(nucleo_->lista().proximo(), feed[2].id);
        QVERIFY(nucleo_->proximo());
        QCOMPARE(nucleo_->videoAtual().id, feed[2].id);
        QCOMPARE(nucleo_->lista().proximo(), feed[3].id);
        QVERIFY(assistido(nucleo_->bd(), feed[2].id));
        // A play from anywhere else marks too.
        PedidoTocar outro;
        outro.id = idAcentos();
        QVERIFY(nucleo_->tocar(outro));
        QVERIFY(assistido(nucleo_->bd(), idAcentos()));
        QCOMPARE(s.marcarAssistidos({}), contarFeed(nucleo_->bd(), {}) - 3);
        QCOMPARE(contarFeed(nucleo_->bd(), {{}, true, {}, false}), 0);
    }

    // The refreshes by themselves: the first when asked to start, the next after [feed] intervalo
    // minutes; 0 leaves them to the user.
    void atualizacoesPeloRelogio() {
        Seguimento& s = nucleo_->seguimento();
        seguirCanal(nucleo_->bd(), {canalNightOwl(), {}, {}}, QDateTime::currentDateTimeUtc());
        QCOMPARE(nucleo_->configuracao().inteiro(Chave::intervaloFeed), 60);
        QSignalSpy comecou(&s, &Seguimento::atualizacaoComecou);
        s.agendar(0);
        esperarAtualizacao();
        QCOMPARE(comecou.size(), 1);
        QTRY_VERIFY(s.proximaAgendada() > 59 * 60 * 1000);
        nucleo_->configuracao().gravarInteiro(Chave::intervaloFeed, 0);
        QCOMPARE(s.proximaAgendada(), -1);
        s.agendar(0);
        esperarAtualizacao();
        QTest::qWait(50);
        QCOMPARE(s.proximaAgendada(), -1);
        QCOMPARE(comecou.size(), 2);
    }

    // The library's upkeep closes the file: a refresh under way lets it go first.
    void reparoCancelaAAtualizacao() {
        Seguimento& s = nucleo_->seguimento();
        for (int n = 1; n <= 20; ++n)
            seguirCanal(nucleo_->bd(), {ServidorYouTube::canalGerado(n), {}, {}},
                        QDateTime::currentDateTimeUtc());
        Falha trava;
        trava.travar = true;
        servidor_.definirFalha(u"/youtube.com/feeds/videos.xml"_s, trava);
        QSignalSpy fim(&s, &Seguimento::atualizacaoConcluida);
        QVERIFY(s.atualizar());
        QTRY_VERIFY(!servidor_.requisicoes().isEmpty());
        nucleo_->biblioteca().comArquivoFechado([&] { repararBancoDados(nucleo_->biblioteca().arquivo()); });
        QCOMPARE(fim.size(), 1);
        QVERIFY(fim.first().first().value<ResumoAtualizacao>().cancelada);
        QVERIFY(nucleo_->biblioteca().aberta());
        servidor_.limparFalhas();
    }

    // Older videos under way let the file go too: they end cancelled, and nothing is stored after.
    void reparoCancelaOsVideosAntigos() {
        Seguimento& s = nucleo_->seguimento();
        seguirCanal(nucleo_->bd(), {canal60(), {}, {}}, QDateTime::currentDateTimeUtc());
        Falha trava;
        trava.travar = true;
        servidor_.definirFalha(u"/youtubei/v1/browse"_s, trava);
        servidor_.limparRequisicoes();
        QSignalSpy fim(&s, &Seguimento::videosAntigosConcluidos);
        QVERIFY(s.buscarVideosAntigos(canal60()));
        QVERIFY(s.buscandoVideosAntigos());
        QVERIFY(!s.buscarVideosAntigos(canal60()));
        QTRY_VERIFY(!servidor_.requisicoes().isEmpty());
        nucleo_->biblioteca().comArquivoFechado([&] { repararBancoDados(nucleo_->biblioteca().arquivo()); });
        QCOMPARE(fim.size(), 1);
        QVERIFY(fim.first().first().value<ResultadoVideosAntigos>().cancelado);
        QVERIFY(!s.buscandoVideosAntigos());
        servidor_.limparFalhas();
        QCOMPARE(contarFeed(nucleo_->bd(), {canal60(), false, {}, false}), 0);
    }
};

QTEST_MAIN(TesteSeguimento)
#include "teste_seguimento.moc"
