// The refresh of the followed channels against the fake server: feeds in the real shape, a feed that
// answers 404 (the service's list stands in), one that is a web page, one that stalls, a channel nobody
// has; six requests at a time; Cancel; the durations looked up afterwards; new videos counted.
#include "base/enderecos.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "canais/atualizacaoCanais.h"
#include "canais/videosAntigos.h"
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

const QString conexao = u"bdTeste"_s;
const QString caminhoFeeds = u"/youtube.com/feeds/videos.xml"_s;

EscolhaServico web() {
    EscolhaServico e;
    e.servico = u"web"_s;
    return e;
}

QHash<QString, LinhaFeed> porId(const QList<LinhaFeed>& linhas) {
    QHash<QString, LinhaFeed> r;
    for (const LinhaFeed& l : linhas)
        r.insert(l.id, l);
    return r;
}

} // namespace

class TesteAtualizacaoCanais : public QObject {
    Q_OBJECT

    ServidorYouTube servidor_;
    QTemporaryDir pasta_;
    QSqlDatabase bd_;
    QNetworkAccessManager cliente_;

    void seguir(const QStringList& canais) {
        for (const QString& c : canais)
            QCOMPARE(seguirCanal(bd_, {c, {}, {}}, QDateTime::currentDateTimeUtc()), EstadoSeguir::novo);
    }

    // The service named, with a key for v3 and the fake server's instance for invidious.
    EscolhaServico escolha(const QString& servico) const {
        EscolhaServico e;
        e.servico = servico;
        e.chave = u"uma-chave"_s;
        e.instancia = instanciaInvidious(servidor_.base());
        return e;
    }

    ResumoAtualizacao atualizar(AtualizacaoCanais& a, const QStringList& canais = {}) {
        QSignalSpy fim(&a, &AtualizacaoCanais::concluida);
        if (!a.iniciar(bd_, web(), canais))
            qFatal("the refresh did not start");
        if (!fim.wait(30000))
            qFatal("the refresh did not end");
        return fim.first().first().value<ResumoAtualizacao>();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(servidor_.iniciar());
        definirEnderecos(servidor_.enderecos());
    }
    void init() {
        QFile::remove(pasta_.filePath(u"bd.abs"_s));
        bd_ = abrirBancoDados(pasta_.filePath(u"bd.abs"_s), conexao);
        servidor_.limparFalhas();
        servidor_.limparRequisicoes();
    }
    void cleanup() {
        definirTempoLimiteTransferencia(60000);
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao);
    }

    // One refresh of channels each of which answers its own way: every one gets its result, the
    // failures in their own words, and the others go on.
    void canaisDeCadaJeito() {
        definirTempoLimiteTransferencia(1500);
        const QString ninguem = u"UCninguemTemEste"_s;
        seguir({canalNightOwl(), canalAurora(), canalAoVivo(), canal25(), canalFeedNaoFeed(),
                canalFeedTrava(), ninguem});
        AtualizacaoCanais a(cliente_);
        QSignalSpy andamento(&a, &AtualizacaoCanais::andamento);
        const ResumoAtualizacao r = atualizar(a);

        QCOMPARE(r.canais, 7);
        QCOMPARE(r.atualizados, 4);
        QCOMPARE(r.alternativos, 1);
        QCOMPARE(r.falhas, 3);
        QCOMPARE(r.novos, 0); // first refreshes
        QCOMPARE(andamento.last(), (QVariantList{7, 7}));

        const auto resultado = [&](const QString& c) { return lerCanalSeguido(bd_, c)->resultado; };
        QCOMPARE(resultado(canalNightOwl()).mensagem, 546);
        QCOMPARE(resultado(canal25()).mensagem, 547);
        QCOMPARE(resultado(canal25()).texto, u"HTTP 404 Not Found"_s);
        QCOMPARE(resultado(canalFeedNaoFeed()).mensagem, 540);
        QCOMPARE(resultado(canalFeedTrava()).mensagem, 543);
        QCOMPARE(resultado(ninguem).mensagem, 548);
        QVERIFY(resultado(ninguem).falhou);
        QVERIFY(!resultado(canal25()).falhou);
        QVERIFY(lerCanalSeguido(bd_, ninguem)->atualizado.isValid());
        // The feed names the channel.
        QCOMPARE(lerCanalSeguido(bd_, canalAurora())->nome, u"Estúdio Aurora"_s);

        const QHash<QString, LinhaFeed> feed =
            porId(listarPaginaFeed(bd_, {}, 1) + listarPaginaFeed(bd_, {}, 2));
        QCOMPARE(contarFeed(bd_, {canalNightOwl(), false, {}, false}), 8);
        QCOMPARE(contarFeed(bd_, {canal25(), false, {}, false}), 20); // the first page of the web list
        QCOMPARE(feed.value(idEmoji()).tipo, TipoVideoFeed::curto);
        QCOMPARE(feed.value(idSemVisualizacoes()).visualizacoes, std::nullopt);
        QCOMPARE(feed.value(idNormal()).visualizacoes, 1234567);
        QCOMPARE(feed.value(idRtl()).titulo, ServidorYouTube::video(idRtl())->titulo);
        // Durations come from the lookups afterwards; broadcasts get their kind there.
        // The feeds' 20 videos (the list's came with theirs).
        QCOMPARE(r.duracoes, 20);
        QCOMPARE(feed.value(idNormal()).duracao, 215);
        QCOMPARE(feed.value(idAoVivo()).tipo, TipoVideoFeed::aoVivo);
        QCOMPARE(feed.value(idAgendado()).tipo, TipoVideoFeed::agendado);
        QCOMPARE(feed.value(idAgendado()).duracao, std::nullopt);
    }

    // A feed that answers 404 gives way to the first page of the uploads from the service of the settings.
    void listaDoServicoEscolhido_data() {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("prefixo"); // of the list's request
        QTest::addColumn<int>("videos");
        QTest::newRow("web") << u"web"_s << u"/youtubei/v1/browse"_s << videosPorPaginaWeb;
        QTest::newRow("invidious") << u"invidious"_s << u"/invidious/api/v1/channels/"_s << 25;
        QTest::newRow("v3") << u"v3"_s << u"/youtube/v3/playlistItems"_s << 25;
    }
    void listaDoServicoEscolhido() {
        QFETCH(QString, servico);
        QFETCH(QString, prefixo);
        QFETCH(int, videos);
        seguir({canal25()});
        const EscolhaServico e = escolha(servico);
        AtualizacaoCanais a(cliente_);
        QSignalSpy fim(&a, &AtualizacaoCanais::concluida);
        QVERIFY(a.iniciar(bd_, e));
        QVERIFY(fim.wait(20000));
        QCOMPARE(fim.first().first().value<ResumoAtualizacao>().alternativos, 1);
        QCOMPARE(contarFeed(bd_, {}), videos);
        const QList<Requisicao> pedidos = servidor_.requisicoes();
        QVERIFY(std::any_of(pedidos.cbegin(), pedidos.cend(),
                            [&](const Requisicao& r) { return r.caminho.startsWith(prefixo); }));
        // The list gives the durations: nothing is left to look up.
        QCOMPARE(idsSemDuracao(bd_, 100), QStringList());
    }

    // Older videos through each service's list: one page's worth past what the feed holds at each request,
    // in the channel's own order, until the list has no more.
    void videosAntigosDeCadaServico_data() {
        QTest::addColumn<QString>("servico");
        QTest::newRow("web") << u"web"_s;
        QTest::newRow("invidious") << u"invidious"_s;
        QTest::newRow("v3") << u"v3"_s;
        QTest::newRow("v2") << u"v2"_s;
    }
    void videosAntigosDeCadaServico() {
        QFETCH(QString, servico);
        seguir({canal60()});
        AtualizacaoCanais a(cliente_);
        atualizar(a);
        QCOMPARE(contarFeed(bd_, {}), 15);
        const EscolhaServico e = escolha(servico);
        VideosAntigosCanal antigos(cliente_);
        const auto pedir = [&] {
            QSignalSpy fim(&antigos, &VideosAntigosCanal::concluida);
            if (!antigos.iniciar(bd_, e, canal60()))
                qFatal("older videos did not start");
            if (!fim.wait(20000))
                qFatal("older videos did not end");
            return fim.first().first().value<ResultadoVideosAntigos>();
        };
        QStringList esperados;
        for (const VideoAmostra& v : ServidorYouTube::videosDoCanal(canal60()))
            esperados.append(v.id);
        QCOMPARE(esperados.size(), 60);
        ResultadoVideosAntigos r = pedir();
        QCOMPARE(r.mensagem, 0);
        QCOMPARE(r.novos, 25);
        r = pedir();
        QCOMPARE(r.novos, 20);
        QStringList achados;
        for (const LinhaFeed& l : listarPaginaFeed(bd_, {canal60(), false, {}, false}, 1) +
                                      listarPaginaFeed(bd_, {canal60(), false, {}, false}, 2))
            achados.append(l.id);
        QCOMPARE(achados, esperados);
        r = pedir();
        QCOMPARE(r.mensagem, 0);
        QCOMPARE(r.novos, 0);
        // The refresh's own result stays.
        QCOMPARE(lerCanalSeguido(bd_, canal60())->resultado.mensagem, 546);
    }

    // The second refresh brings only what is new, and counts it.
    void novosNaSegunda() {
        seguir({canalNightOwl()});
        AtualizacaoCanais a(cliente_);
        atualizar(a);
        QByteArray feed = servidor_.corpoFeedCanal(canalNightOwl());
        const qsizetype entrada = feed.indexOf(" <entry>");
        const QByteArray novo =
            " <entry>\n  <yt:videoId>novoNovo001</yt:videoId>\n  <title>Acabou de sair</title>\n"
            "  <published>2015-03-10T11:00:00+00:00</published>\n </entry>\n";
        feed.insert(entrada, novo);
        Falha f;
        f.corpo = feed;
        f.tipo = "text/xml; charset=UTF-8";
        servidor_.definirFalha(caminhoFeeds, f);
        const ResumoAtualizacao r = atualizar(a);
        QCOMPARE(r.novos, 1);
        const QList<LinhaFeed> primeira = listarPaginaFeed(bd_, {}, 1);
        QCOMPARE(primeira.first().id, u"novoNovo001"_s);
        QVERIFY(primeira.first().novo);
        QCOMPARE(contarFeed(bd_, {}), 9);
    }

    // Never more than six requests at a time; Cancel ends it at once and stores nothing more.
    void seisDeCadaVezECancelar() {
        QStringList canais;
        for (int n = 1; n <= 10; ++n)
            canais.append(ServidorYouTube::canalGerado(n));
        seguir(canais);
        Falha trava;
        trava.travar = true;
        servidor_.definirFalha(caminhoFeeds, trava);
        AtualizacaoCanais a(cliente_);
        QSignalSpy fim(&a, &AtualizacaoCanais::concluida);
        QVERIFY(a.iniciar(bd_, web()));
        QVERIFY(!a.iniciar(bd_, web()));
        QTRY_COMPARE(servidor_.requisicoes().size(), 6);
        QTest::qWait(300);
        QCOMPARE(servidor_.requisicoes().size(), 6);
        QVERIFY(a.ativa());
        a.cancelar();
        QCOMPARE(fim.size(), 1);
        QVERIFY(fim.first().first().value<ResumoAtualizacao>().cancelada);
        QVERIFY(!a.ativa());
        QCOMPARE(contarFeed(bd_, {}), 0);
        QVERIFY(!lerCanalSeguido(bd_, canais.first())->atualizado.isValid());

        // The refreshes after it are refreshes like any.
        servidor_.limparFalhas();
        const ResumoAtualizacao r = atualizar(a, canais.mid(0, 2));
        QCOMPARE(r.atualizados, 2);
        QCOMPARE(contarFeed(bd_, {}), 30);
    }
};

QTEST_GUILESS_MAIN(TesteAtualizacaoCanais)
#include "teste_atualizacao_canais.moc"
