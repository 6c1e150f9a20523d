// Today's YouTube against the fake server: durations, the addresses people paste, the embed address,
// the play record from videos.list and from oEmbed, the search page, the channel listing, the
// settings of the service.
#include "base/arquivoIni.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "servidorYouTube.h"
#include "youtube/apiV3.h"
#include "youtube/canalV3.h"
#include "youtube/metadados.h"
#include "youtube/pesquisa.h"
#include "youtube/player.h"
#include "youtube/servico.h"
#include "youtube/v2.h"
#include "youtube/v3.h"
#include "youtube/videoEndereco.h"

#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

const QString chave = u"chave-de-teste"_s;
// The words the 2015 page writes, so that both services give the same page.
const TextosPesquisa textosComoV2{u"%s visualizações"_s,  u"LIVE"_s, u"upcoming"_s,
                                  u"Nenhum resultado."_s, QString(), false};

ServicoV3 v3(const QString& k = chave) {
    return ServicoV3(k);
}

// How a channel listing of today's service ended: the videos, or the message of its failure; and the
// position of each page's first video as the progress gave it. cancelarNaPagina > 0 gives the
// listing up when that page has arrived.
struct FimListagem {
    // Stays unset unless concluida arrives. A channel without videos gives a set optional holding
    // an empty list, so an empty channel and a failed listing can be told apart.
    std::optional<QList<VideoCanal>> videos;
    int mensagem = 0; // of the failure; 0 when it did not fail
    QList<int> paginas;
    // Set by concluida and falhou alone. After a cancel, or when the guard timer ends the wait, it
    // stays false, so a test must check it before it takes mensagem == 0 for a success.
    bool terminou = false;
};

// Turns the signals of an asynchronous listing into one return value by running a local event loop
// until the listing ends, is cancelled or runs out of time. The result is declared first and so
// outlives the listing and the loop, whose handlers write into it by reference.
FimListagem listar(QNetworkAccessManager& cliente, const QString& chaveUsada, const QString& canal,
                   int posicao, int cancelarNaPagina = 0) {
    FimListagem fim;
    ListagemCanalV3 listagem(cliente, chaveUsada, canal, QuantidadeCanal(posicao));
    QEventLoop espera;
    // The loop is the context object of each connection, so the handlers are disconnected when it
    // is destroyed and none can run on locals that are gone.
    QObject::connect(&listagem, &ListagemCanal::paginaLida, &espera, [&](int primeiro) {
        fim.paginas.append(primeiro);
        // The page is appended before the comparison, so the size is at least 1 here and the
        // default of 0 never matches. With cancelarNaPagina = 1 the listing is cancelled from
        // inside the handler of its first page.
        if (fim.paginas.size() == cancelarNaPagina) {
            listagem.cancelar();
            // Nothing follows a cancel: wait a moment to see that nothing does.
            QTimer::singleShot(300, &espera, &QEventLoop::quit);
        }
    });
    QObject::connect(&listagem, &ListagemCanal::concluida, &espera, [&](const QList<VideoCanal>& videos) {
        fim.videos = videos;
        fim.terminou = true;
        espera.quit();
    });
    // The text carried by the signal is ignored. The number is read from the listing object,
    // because tests compare message numbers and not wording.
    QObject::connect(&listagem, &ListagemCanal::falhou, &espera, [&](const QString&) {
        fim.mensagem = listagem.mensagemFalha();
        fim.terminou = true;
        espera.quit();
    });
    // A guard for a listing that never reports. It is well above the 2 second transfer limit set
    // in initTestCase(), so a stuck transfer has time to fail with its own message before this
    // timer ends the loop with terminou still false.
    QTimer::singleShot(10000, &espera, &QEventLoop::quit);
    // Started after the connections and the guard are in place, so that no signal of the listing
    // is missed.
    listagem.iniciar();
    espera.exec();
    return fim;
}

// A parameter of a query as it went over the wire, still percent-encoded.
QString parametroBruto(const QString& parametros, const QString& nome) {
    for (const QString& par : parametros.split(u'&'))
        if (par.startsWith(nome + u'='))
            return par.mid(nome.size() + 1);
    return {};
}

} // namespace

class TesteYouTubeV3 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        servidor.limparFalhas();
        servidor.limparRequisicoes();
    }
    void duracaoIso_data();
    void duracaoIso();
    void enderecosDeHoje_data();
    void enderecosDeHoje();
    void inicioDoPlay_data();
    void inicioDoPlay();
    void registroDoPlay_data();
    void registroDoPlay();
    void semChave_data();
    void semChave();
    void respostaDeOutroVideo();
    void chaveNaoSaiDoHost();
    void respostaGrandeDemais();
    void pesquisaDeCem();
    void canalDoAutor_data();
    void canalDoAutor();
    void paginaComoV2_data();
    void paginaComoV2();
    void listagemCanal_data();
    void listagemCanal();
    void cancelarEntrePaginas();

private:
    // The recorded requests that went to the data API, in order of arrival. It is a copy, so a
    // test can take it and then make more requests without changing what it checks.
    QList<Requisicao> pedidosV3() const;

    // Declared before the client and so destroyed after it: the client goes away while the server
    // it talks to still exists.
    ServidorYouTube servidor;
    QNetworkAccessManager cliente;
};

void TesteYouTubeV3::initTestCase() {
    // The server has to be running before its addresses are handed to the code under test. If this
    // check fails, Qt Test runs none of the test slots.
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    // Keeps the case of the page that never ends short, and below the 10 second guard in listar(),
    // so that the failure comes from the transfer and not from the guard.
    definirTempoLimiteTransferencia(2000);
    // Fixes the default locale, so that numbers and dates formatted through it do not change with
    // the machine that runs the tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QList<Requisicao> TesteYouTubeV3::pedidosV3() const {
    QList<Requisicao> r;
    for (const Requisicao& p : servidor.requisicoes())
        if (p.caminho.startsWith(u"/youtube/v3/"_s))
            r.append(p);
    return r;
}

void TesteYouTubeV3::duracaoIso_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("segundos"); // -1: refused
    // 1 × 3600 + 2 × 60 + 5 = 3725.
    QTest::newRow("horas") << u"PT1H2M5S"_s << qint64(3725);
    // Days count as 86400 seconds whatever the calendar says: 86400 + 2 × 3600 = 93600.
    QTest::newRow("dias") << u"P1DT2H"_s << qint64(93600);
    QTest::newRow("25 horas") << u"P1DT1H"_s << qint64(90000);
    QTest::newRow("zero") << u"PT0S"_s << qint64(0);
    // A date part alone is enough, even when it is zero. Compare "P1DT" below, which is refused
    // because a T must be followed by a time.
    QTest::newRow("ao vivo") << u"P0D"_s << qint64(0);
    QTest::newRow("segundos") << u"PT59S"_s << qint64(59);
    QTest::newRow("minutos") << u"PT10M"_s << qint64(600);
    QTest::newRow("semana") << u"P1W"_s << qint64(604800);
    // From here on the rows are refused: nothing after P or T, a time unit without T, units out of
    // order, a number without a unit, a sign, a fraction, or no P at the start. A refusal is an
    // exception and not a zero, because zero is a valid answer.
    QTest::newRow("vazio") << QString() << qint64(-1);
    QTest::newRow("so P") << u"P"_s << qint64(-1);
    QTest::newRow("T sem tempo") << u"P1DT"_s << qint64(-1);
    QTest::newRow("hora sem T") << u"P1H"_s << qint64(-1);
    QTest::newRow("fora de ordem") << u"PT5S1M"_s << qint64(-1);
    QTest::newRow("numero solto") << u"PT1H30"_s << qint64(-1);
    QTest::newRow("negativo") << u"PT-5S"_s << qint64(-1);
    QTest::newRow("fracao") << u"PT1.5S"_s << qint64(-1);
    QTest::newRow("sem P") << u"T1M"_s << qint64(-1);
}

void TesteYouTubeV3::duracaoIso() {
    QFETCH(QString, texto);
    QFETCH(qint64, segundos);
    // The sign of the expected value picks the check. A refused text has to throw Erro; returning
    // any number, even -1, fails the row.
    if (segundos < 0)
        QVERIFY_THROWS_EXCEPTION(Erro, segundosDuracaoIso(texto));
    else
        QCOMPARE(segundosDuracaoIso(texto), segundos);
}

// Rows with an id must be recognised and give that id and start. Rows without one must be refused
// whole. The two recognisers differ both ways: short, shorts, live and embed addresses count only
// for today's service, so the last column cannot be derived from the id column.
void TesteYouTubeV3::enderecosDeHoje_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("id"); // empty: refused in v3
    QTest::addColumn<qint64>("inicio");
    QTest::addColumn<bool>("v2"); // what the recogniser of the 2015 program says, unchanged
    const QString id = u"dQw4w9WgXcQ"_s;
    QTest::newRow("watch") << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s << id << qint64(0) << true;
    QTest::newRow("sem esquema, lista")
        << u"youtube.com/watch?v=dQw4w9WgXcQ&list=PL1&index=2"_s << id << qint64(0) << true;
    QTest::newRow("v depois de outro")
        << u"https://www.youtube.com/watch?feature=share&v=dQw4w9WgXcQ"_s << id << qint64(0) << true;
    QTest::newRow("curto com si") << u"https://youtu.be/dQw4w9WgXcQ?si=AbC_12-x"_s << id << qint64(0)
                                  << false;
    QTest::newRow("curto sem esquema, t") << u"youtu.be/dQw4w9WgXcQ?t=90"_s << id << qint64(90) << false;
    // The order of the parameters does not matter and si is skipped. The time may be plain
    // seconds, as in t=90, or units: 1m30s = 60 + 30 = 90.
    QTest::newRow("curto si e t") << u"https://youtu.be/dQw4w9WgXcQ?si=x&t=1m30s"_s << id << qint64(90)
                                  << false;
    QTest::newRow("shorts") << u"https://www.youtube.com/shorts/dQw4w9WgXcQ"_s << id << qint64(0) << false;
    QTest::newRow("live") << u"https://www.youtube.com/live/dQw4w9WgXcQ?si=x"_s << id << qint64(0) << false;
    QTest::newRow("embed start") << u"https://www.youtube.com/embed/dQw4w9WgXcQ?start=42"_s << id
                                 << qint64(42) << false;
    // 3600 + 2 × 60 + 3 = 3723. The m. host counts as YouTube, and an address without a scheme is
    // accepted.
    QTest::newRow("m. com horas") << u"m.youtube.com/watch?v=dQw4w9WgXcQ&t=1h2m3s"_s << id << qint64(3723)
                                  << true;
    QTest::newRow("music.") << u"https://music.youtube.com/watch?v=dQw4w9WgXcQ&feature=share"_s << id
                            << qint64(0) << true;
    QTest::newRow("host em capitais")
        << u"HTTPS://WWW.YOUTUBE.COM/watch?v=dQw4w9WgXcQ"_s << id << qint64(0) << true;
    QTest::newRow("colado com brancos") << u"  https://youtu.be/dQw4w9WgXcQ \n"_s << id << qint64(0) << false;
    QTest::newRow("t no fragmento") << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ#t=90s"_s << id
                                    << qint64(90) << true;
    QTest::newRow("t antes de v") << u"https://www.youtube.com/watch?t=75&v=dQw4w9WgXcQ"_s << id << qint64(75)
                                  << true;
    // A time that cannot be read does not spoil the address: the trailing 30 has no unit, so the
    // start falls back to 0 and the video is still recognised.
    QTest::newRow("t invalido") << u"https://youtu.be/dQw4w9WgXcQ?t=1m30"_s << id << qint64(0) << false;
    QTest::newRow("t texto") << u"https://youtu.be/dQw4w9WgXcQ?t=abc"_s << id << qint64(0) << false;
    QTest::newRow("id com - e _") << u"https://youtu.be/a-b_c-d_e-f"_s << u"a-b_c-d_e-f"_s << qint64(0)
                                  << false;
    // The host has to match as a whole. A known name at the start of a longer host, or one that
    // stands only in the query as two rows below, is not enough.
    QTest::newRow("host maior") << u"youtu.be.evil.example/dQw4w9WgXcQ"_s << QString() << qint64(0) << false;
    QTest::newRow("dominio de fora") << u"https://youtube.com.evil.example/watch?v=dQw4w9WgXcQ"_s << QString()
                                     << qint64(0) << true;
    QTest::newRow("outro site com o dominio")
        << u"https://evil.example/?q=youtube.com&v=dQw4w9WgXcQ"_s << QString() << qint64(0) << true;
    // A user name before the host and a port after it are each refused, even when the host itself
    // is a known one.
    QTest::newRow("usuario no host") << u"https://me@youtube.com/watch?v=dQw4w9WgXcQ"_s << QString()
                                     << qint64(0) << true;
    QTest::newRow("porta") << u"https://www.youtube.com:8080/watch?v=dQw4w9WgXcQ"_s << QString() << qint64(0)
                           << true;
    // An id has exactly 11 characters. The rows with 10 and 12 show that a short one is not
    // accepted and a long one is not cut down to fit.
    QTest::newRow("10 caracteres") << u"https://youtu.be/dQw4w9WgXc"_s << QString() << qint64(0) << false;
    QTest::newRow("12 caracteres") << u"https://www.youtube.com/shorts/dQw4w9WgXcQQ"_s << QString()
                                   << qint64(0) << false;
    QTest::newRow("fora do alfabeto")
        << u"https://www.youtube.com/watch?v=dQw4w9WgX$Q"_s << QString() << qint64(0) << true;
    // The fragment has to be cut off before the length is checked. "abcdefgh" has 8 characters,
    // but "abcdefgh#t=" has 11, so taking eleven characters straight after v= would yield an id of
    // the right length.
    QTest::newRow("cerquilha no id") << u"https://www.youtube.com/watch?v=abcdefgh#t=1"_s << QString()
                                     << qint64(0) << true;
    QTest::newRow("caminho antigo") << u"https://www.youtube.com/v/dQw4w9WgXcQ"_s << QString() << qint64(0)
                                    << false;
    QTest::newRow("palavras") << u"cats and dogs"_s << QString() << qint64(0) << false;
    QTest::newRow("vazio") << QString() << QString() << qint64(0) << false;
}

void TesteYouTubeV3::enderecosDeHoje() {
    QFETCH(QString, texto);
    QFETCH(QString, id);
    QFETCH(qint64, inicio);
    QFETCH(bool, v2);
    const auto r = reconhecerEnderecoVideo(texto);
    QCOMPARE(r.has_value(), !id.isEmpty());
    if (r) {
        QCOMPARE(r->id, id);
        QCOMPARE(r->inicio, inicio);
    }
    const auto deHoje = v3().reconhecerEndereco(texto);
    QCOMPARE(deHoje.has_value(), !id.isEmpty());
    if (deHoje)
        QCOMPARE(deHoje->id, id);
    QCOMPARE(ServicoV2().reconhecerEndereco(texto).has_value(), v2);
}

// Where today's player starts: the saved start time of the category played from, else the second the
// address asked for, else where the video was left.
void TesteYouTubeV3::inicioDoPlay_data() {
    QTest::addColumn<qint64>("salvo");    // -1: not in the category played
    QTest::addColumn<qint64>("pedido");   // the address's t=; 0: none
    QTest::addColumn<qint64>("retomada"); // where it was left; -1: nothing kept
    QTest::addColumn<qint64>("inicio");
    QTest::addColumn<bool>("retomado");
    QTest::newRow("sem tempo") << qint64(-1) << qint64(0) << qint64(-1) << qint64(0) << false;
    QTest::newRow("salvo") << qint64(95) << qint64(0) << qint64(-1) << qint64(95) << false;
    QTest::newRow("salvo zero, t do endereco")
        << qint64(0) << qint64(90) << qint64(-1) << qint64(90) << false;
    QTest::newRow("fora da categoria, t") << qint64(-1) << qint64(60) << qint64(-1) << qint64(60) << false;
    QTest::newRow("salvo vence t") << qint64(95) << qint64(90) << qint64(754) << qint64(95) << false;
    QTest::newRow("t vence a retomada") << qint64(0) << qint64(90) << qint64(754) << qint64(90) << false;
    QTest::newRow("retomada") << qint64(-1) << qint64(0) << qint64(754) << qint64(754) << true;
}

void TesteYouTubeV3::inicioDoPlay() {
    QFETCH(qint64, salvo);
    QFETCH(qint64, pedido);
    QFETCH(qint64, retomada);
    QFETCH(qint64, inicio);
    QFETCH(bool, retomado);
    int lida = 0;
    const InicioVideo r = decidirInicio(salvo, pedido, [&] {
        ++lida;
        return retomada;
    });
    QCOMPARE(r.segundos, inicio);
    QCOMPARE(r.retomado, retomado);
    // The resume place is read only when nothing else decides.
    QCOMPARE(lida, salvo <= 0 && pedido <= 0 ? 1 : 0);
}

void TesteYouTubeV3::registroDoPlay_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("chaveUsada");
    // 0: works; 128: an error of no reason of its own; 250: a video YouTube does not give; 170-172: the
    // key was refused and the play went on through oEmbed.
    QTest::addColumn<int>("mensagem");
    QTest::addColumn<QString>("duracao"); // empty: the 2015 feed's
    QTest::newRow("normal") << idNormal() << chave << 0 << QString();
    QTest::newRow("gostei escondido") << idSemAvaliacao() << chave << 0 << QString();
    QTest::newRow("sem visualizacoes") << idSemVisualizacoes() << chave << 0 << QString();
    // The live and the scheduled video are the rows where the two services may give different
    // durations, so these name the expected one. The other playing rows leave it empty and take
    // the duration from the 2015 feed.
    QTest::newRow("ao vivo") << idAoVivo() << chave << 0 << QString::number(duracaoAoVivo);
    QTest::newRow("agendado") << idAgendado() << chave << 0 << QString::number(duracaoAgendada);
    QTest::newRow("25 horas") << idDiaInteiro() << chave << 0 << QString();
    QTest::newRow("rtl e emoji") << idRtl() << chave << 0 << QString();
    QTest::newRow("bilhoes") << idBilhoes() << chave << 0 << QString();
    QTest::newRow("nao existe") << u"naoExiste01"_s << chave << 250 << QString();
    QTest::newRow("chave invalida") << idNormal() << chaveInvalida() << 170 << QString();
    QTest::newRow("sem cota") << idNormal() << chaveSemCota() << 171 << QString();
    QTest::newRow("api desativada") << idNormal() << chaveSemAcesso() << 172 << QString();
}

void TesteYouTubeV3::registroDoPlay() {
    QFETCH(QString, id);
    QFETCH(QString, chaveUsada);
    QFETCH(int, mensagem);
    QFETCH(QString, duracao);
    DadosVideo v3Video;
    v3Video.titulo = u"do video anterior"_s;
    if (mensagem == 128 || mensagem == 250) {
        try {
            v3(chaveUsada).carregarVideo(cliente, id, v3Video);
            QFAIL("the lookup should have failed");
        } catch (const ErroVideoIndisponivel& e) {
            QCOMPARE(e.mensagem(), mensagem);
        } catch (const Erro&) {
            QCOMPARE(mensagem, 128);
        }
        QCOMPARE(v3Video.titulo, QString()); // reset before the lookup, as every lookup does
        QCOMPARE(v3Video.gostei, u"X"_s);
        return;
    }
    if (mensagem != 0) {
        // Playing needs no key: the refusal is given back and the video comes from oEmbed.
        const auto recusa = v3(chaveUsada).carregarVideo(cliente, id, v3Video);
        QVERIFY(recusa.has_value());
        QCOMPARE(ErroYouTube(*recusa, QString()).mensagem(), mensagem);
        QCOMPARE(v3Video.titulo, ServidorYouTube::video(id)->titulo);
        QCOMPARE(v3Video.id, id);
        QVERIFY(v3Video.parcial);
        QStringList caminhos;
        for (const Requisicao& r : servidor.requisicoes())
            caminhos.append(r.caminho);
        QCOMPARE(caminhos, (QStringList{u"/youtube/v3/videos"_s, u"/youtube.com/oembed"_s}));
        return;
    }

    QVERIFY(!v3(chaveUsada).carregarVideo(cliente, id, v3Video).has_value());
    // One request, with the key in its header and not in the address.
    const QList<Requisicao> pedidos = pedidosV3();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos[0].caminho, u"/youtube/v3/videos"_s);
    QCOMPARE(pedidos[0].parametros().queryItemValue(u"part"_s), u"snippet,contentDetails,statistics"_s);
    QCOMPARE(pedidos[0].parametros().queryItemValue(u"id"_s), id);
    QCOMPARE(pedidos[0].cabecalhos.value("x-goog-api-key"), chaveUsada.toUtf8());
    QVERIFY(!pedidos[0].parametrosBrutos.contains(chaveUsada));

    // The same record as the 2015 feed gives for the same video, but for the dislikes.
    DadosVideo v2Video;
    carregarVideoFeed(cliente, id, v2Video);
    QCOMPARE(v3Video.titulo, v2Video.titulo);
    QCOMPARE(v3Video.duracao, duracao.isEmpty() ? v2Video.duracao : duracao);
    QCOMPARE(v3Video.id, v2Video.id);
    QCOMPARE(v3Video.visualizacoes, v2Video.visualizacoes);
    QCOMPARE(v3Video.dataEnvio, v2Video.dataEnvio);
    QCOMPARE(v3Video.gostei, v2Video.gostei);
    QCOMPARE(v3Video.naoGostei, u"X"_s);
    QCOMPARE(v3Video.autor, v2Video.autor);
    QCOMPARE(v3Video.idCanal, v2Video.idCanal);
    QCOMPARE(v3Video.descricao, v2Video.descricao);

    QStringList v2Detalhes = consultarDetalhesVideo(cliente, id);
    v2Detalhes[1] = u"X"_s;
    if (!duracao.isEmpty())
        v2Detalhes[3] = duracao;
    QCOMPARE(v3(chaveUsada).consultarDetalhes(cliente, id), v2Detalhes);
}

void TesteYouTubeV3::semChave_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("toca");
    QTest::newRow("normal") << idNormal() << true;
    QTest::newRow("rtl") << idRtl() << true;
    QTest::newRow("nao existe (404)") << u"naoExiste01"_s << false;
    QTest::newRow("incorporacao proibida (401)") << idSemEmbed() << false;
}

void TesteYouTubeV3::semChave() {
    QFETCH(QString, id);
    QFETCH(bool, toca);
    ServicoV3 semChaveAlguma = v3(QString());
    DadosVideo video;
    if (!toca) {
        // Said as what it is, not as a network failure.
        try {
            semChaveAlguma.carregarVideo(cliente, id, video);
            QFAIL("the lookup should have failed");
        } catch (const ErroVideoIndisponivel& e) {
            QCOMPARE(e.mensagem(), id == idSemEmbed() ? 251 : 250);
        }
    } else {
        semChaveAlguma.carregarVideo(cliente, id, video);
        const VideoAmostra* v = ServidorYouTube::video(id);
        QCOMPARE(video.titulo, v->titulo);
        QCOMPARE(video.autor, v->autor);
        QCOMPARE(video.id, id);
        // What oEmbed does not say stays unknown.
        QCOMPARE(video.duracao, u"0"_s);
        QCOMPARE(video.visualizacoes, u"X"_s);
        QCOMPARE(video.dataEnvio, QString());
        QCOMPARE(video.gostei, u"X"_s);
        QCOMPARE(video.naoGostei, u"X"_s);
        QVERIFY(video.parcial);
        // The channel as its handle, which the channel listing takes.
        const QString handle = u"@"_s + ServidorYouTube::usuarioDoCanal(v->canalId);
        QCOMPARE(video.idCanal, handle);
        const QStringList detalhes = semChaveAlguma.consultarDetalhes(cliente, id);
        QCOMPARE(detalhes,
                 (QStringList{u"X"_s, u"X"_s, v->titulo, u"X"_s, id, u"X"_s, u"X"_s, v->autor, {}, handle}));
        servidor.limparRequisicoes();
        semChaveAlguma.carregarVideo(cliente, id, video);
    }
    // Only oEmbed was asked, with the watch address of the video.
    QCOMPARE(servidor.requisicoes().size(), 1);
    const Requisicao pedido = servidor.requisicoes().constFirst();
    QCOMPARE(pedido.caminho, u"/youtube.com/oembed"_s);
    QCOMPARE(pedido.parametros().queryItemValue(u"url"_s, QUrl::FullyDecoded), enderecoAssistir(id));
    QCOMPARE(pedido.parametros().queryItemValue(u"format"_s), u"json"_s);

    // Search and channel listing need a key: they say so before asking anything.
    servidor.limparRequisicoes();
    try {
        pesquisarV3(cliente, QString(), u"rock"_s, 0, 2, ServidorYouTube::agora(), TextosPesquisa{});
        QFAIL("a search without a key should fail");
    } catch (const ErroYouTube& e) {
        QCOMPARE(e.mensagem(), 173);
    }
    const FimListagem semChaveNaListagem = listar(cliente, QString(), canal25(), 0);
    QVERIFY(semChaveNaListagem.terminou);
    QCOMPARE(semChaveNaListagem.mensagem, 173);
    QCOMPARE(servidor.requisicoes().size(), 0);
}

void TesteYouTubeV3::respostaDeOutroVideo() {
    // Asked for one video, the answer is about another: the library must not keep the other id.
    Falha outro;
    outro.corpo =
        R"({"kind":"youtube#videoListResponse","items":[{"kind":"youtube#video","id":"zzzzzzzzzzz",)"
        R"("snippet":{"title":"Outro","channelId":"UCx","channelTitle":"X","description":"",)"
        R"("publishedAt":"2015-01-01T00:00:00Z"},"contentDetails":{"duration":"PT1M"}}]})";
    servidor.definirFalha(u"/youtube/v3/videos"_s, outro);
    DadosVideo video;
    QVERIFY_THROWS_EXCEPTION(Erro, v3().carregarVideo(cliente, u"abcdefghijk"_s, video));
    QVERIFY(video.id.isEmpty());
    QVERIFY_THROWS_EXCEPTION(Erro, v3().consultarDetalhes(cliente, u"abcdefghijk"_s));

    // The 2015 feed the same way.
    Falha outroV2;
    outroV2.corpo = servidor.corpoFeedVideo(idLongo());
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idNormal(), outroV2);
    QVERIFY_THROWS_EXCEPTION(Erro, carregarVideoFeed(cliente, idNormal(), video));
    QVERIFY_THROWS_EXCEPTION(Erro, consultarDetalhesVideo(cliente, idNormal()));
}

void TesteYouTubeV3::chaveNaoSaiDoHost() {
    // The API answers a redirect to another port: the key must never get there, whoever asks.
    ServidorYouTube outro;
    QVERIFY(outro.iniciar());
    Falha redirecionada;
    redirecionada.redirecionar = (outro.base() + u"/youtube/v3/videos?part=id&id=mvNormal001"_s).toUtf8();
    servidor.definirFalha(u"/youtube/v3/videos"_s, redirecionada);
    servidor.definirFalha(u"/youtube/v3/channels"_s, redirecionada);

    DadosVideo video;
    QVERIFY_THROWS_EXCEPTION(Erro, carregarVideoV3(cliente, chave, idNormal(), video));
    QVERIFY_THROWS_EXCEPTION(Erro, v3().consultarDetalhes(cliente, idNormal()));
    std::optional<ResultadoChave> resultado;
    QObject contexto;
    testarChave(cliente, chave, &contexto, [&](ResultadoChave r) { resultado = r; });
    QTRY_VERIFY_WITH_TIMEOUT(resultado.has_value(), 5000);
    QCOMPARE(*resultado, ResultadoChave::semResposta);
    const FimListagem listagem = listar(cliente, chave, canal25(), 0);
    QVERIFY(listagem.terminou);
    QCOMPARE(listagem.mensagem, 117);

    QCOMPARE(pedidosV3().size(), 4); // each one asked the API, which redirected it
    QTest::qWait(100);
    QCOMPARE(outro.requisicoes().size(), 0);

    // Without a key (oEmbed) a redirect is followed as before.
    Falha oembed;
    oembed.redirecionar =
        (outro.base() + u"/youtube.com/oembed?url="_s +
         QString::fromLatin1(QUrl::toPercentEncoding(enderecoAssistir(idNormal()))) + u"&format=json"_s)
            .toUtf8();
    servidor.definirFalha(u"/youtube.com/oembed"_s, oembed);
    v3(QString()).carregarVideo(cliente, idNormal(), video);
    QCOMPARE(video.titulo, ServidorYouTube::video(idNormal())->titulo);
    QCOMPARE(outro.requisicoes().size(), 1);
}

void TesteYouTubeV3::respostaGrandeDemais() {
    // An endless body is given up while it downloads, a little past the limit, not read whole.
    constexpr qint64 enviado = 512LL * 1024 * 1024;
    Falha enorme;
    enorme.corpoSemFim = enviado;
    for (const QString& caminho : {u"/youtube/v3/videos"_s, u"/youtube.com/oembed"_s}) {
        servidor.limparFalhas();
        servidor.definirFalha(caminho, enorme);
        const qint64 antes = servidor.bytesCorpoEnviados();
        DadosVideo video;
        const QString k = caminho.startsWith(u"/youtube/"_s) ? chave : QString();
        try {
            v3(k).carregarVideo(cliente, idNormal(), video);
            QFAIL("an endless answer should fail");
        } catch (const Erro& e) {
            QVERIFY2(e.texto().contains(u"larger than"_s), qPrintable(e.texto()));
        }
        QTest::qWait(50);
        const qint64 mandados = servidor.bytesCorpoEnviados() - antes;
        // The system's buffers on both ends and the network thread's reading ahead come on top of it.
        QVERIFY2(mandados < 4 * tamanhoMaximoResposta, qPrintable(QString::number(mandados)));
        QVERIFY(mandados > tamanhoMaximoResposta);
    }

    // An answer that announces more than the limit is refused before its body.
    Falha anunciada;
    anunciada.corpo = QByteArray(tamanhoMaximoResposta + 1, ' ');
    anunciada.soCabecalhos = true;
    servidor.limparFalhas();
    servidor.definirFalha(u"/youtube/v3/videos"_s, anunciada);
    DadosVideo video;
    try {
        v3().carregarVideo(cliente, idNormal(), video);
        QFAIL("an answer announced too long should fail");
    } catch (const Erro& e) {
        QVERIFY2(e.texto().contains(u"larger than"_s), qPrintable(e.texto()));
    }
}

void TesteYouTubeV3::pesquisaDeCem() {
    // An answer with 100 results makes a page of 50, and only they are asked for their durations.
    QByteArray itens;
    // The number is padded to eight digits, so each id has 3 + 8 = 11 characters, the length of a
    // real one: vid00000000 to vid00000099.
    for (int i = 0; i < 100; ++i)
        itens += (i ? "," : "") + QByteArray(R"({"id":{"kind":"youtube#video","videoId":"vid)") +
                 QByteArray::number(i).rightJustified(8, '0') +
                 R"("},"snippet":{"title":"T","channelTitle":"C"}})";
    Falha cem;
    cem.corpo = R"({"kind":"youtube#searchListResponse","items":[)" + itens + "]}";
    servidor.definirFalha(u"/youtube/v3/search"_s, cem);
    const QList<EntradaPesquisa> entradas =
        pesquisarV3(cliente, chave, u"rock"_s, 0, 2, ServidorYouTube::agora(), textosComoV2);
    QCOMPARE(entradas.size(), maximoResultadosPesquisa);
    // The ids count from 0, so the fiftieth result ends in 49. This shows that the first fifty
    // were kept in the order they came, not just that fifty were kept.
    QCOMPARE(entradas.last().id, u"vid00000049"_s);
    const QList<Requisicao> pedidos = pedidosV3();
    QCOMPARE(pedidos.size(), 2);
    // The ids travel in one parameter, separated by commas that may be percent-encoded, so the
    // value is decoded before it is split.
    QCOMPARE(pedidos[1].parametros().queryItemValue(u"id"_s, QUrl::FullyDecoded).split(u',').size(),
             maximoResultadosPesquisa);
}

void TesteYouTubeV3::canalDoAutor_data() {
    QTest::addColumn<QString>("autor");
    QTest::addColumn<QString>("canal");
    QTest::newRow("handle") << u"https://www.youtube.com/@NightOwl"_s << u"@NightOwl"_s;
    // The handle comes back decoded: %C3%BA is the UTF-8 form of ú.
    QTest::newRow("handle com acento") << u"https://www.youtube.com/@est%C3%BAdio"_s << u"@estúdio"_s;
    QTest::newRow("channel") << u"https://www.youtube.com/channel/UCabc_DEF-123"_s << u"UCabc_DEF-123"_s;
    // The old user address gives the bare name, without @, and its final slash is not part of it.
    QTest::newRow("user") << u"http://www.youtube.com/user/nightowl/"_s << u"nightowl"_s;
    // The /c/ form yields no channel, and neither does an @ with nothing after it. An empty result
    // means that the channel is unknown; it is not an error.
    QTest::newRow("nome proprio") << u"https://www.youtube.com/c/NightOwl"_s << QString();
    QTest::newRow("so arroba") << u"https://www.youtube.com/@"_s << QString();
    QTest::newRow("vazio") << QString() << QString();
}

void TesteYouTubeV3::canalDoAutor() {
    QFETCH(QString, autor);
    QFETCH(QString, canal);
    QCOMPARE(canalAutorOembed(autor), canal);
}

void TesteYouTubeV3::paginaComoV2_data() {
    QTest::addColumn<QString>("palavras");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("ordem");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("ordemV3");
    QTest::addColumn<QString>("desde"); // publishedAfter; empty: none
    // Titles with & < > " ' and accents, emoji, zero and hour-long durations, a missing thumbnail.
    QTest::newRow("canal com acentos")
        << u"Estúdio Aurora"_s << 0 << 2 << u"Est%C3%BAdio%20Aurora"_s << u"relevance"_s << QString();
    QTest::newRow("50 por visualizacoes") << u"rock"_s << 0 << 1 << u"rock"_s << u"viewCount"_s << QString();
    // The limit is counted back from the server's fixed clock, noon of 10 March 2015 UTC: seven
    // days earlier is 3 March at the same hour.
    QTest::newRow("semana por data") << u"Jam"_s << 2 << 0 << u"Jam"_s << u"date"_s
                                     << u"2015-03-03T12:00:00Z"_s;
    QTest::newRow("hoje por nota") << u"jam"_s << 1 << 3 << u"jam"_s << u"rating"_s
                                   << u"2015-03-09T12:00:00Z"_s;
    // A month is 30 days and not a calendar month: 10 days back from 10 March is 28 February, and
    // 20 more is 8 February. One calendar month would have given 10 February.
    QTest::newRow("mes") << u"session"_s << 3 << 2 << u"session"_s << u"relevance"_s
                         << u"2015-02-08T12:00:00Z"_s;
    QTest::newRow("nada") << u"xyzzy"_s << 0 << 2 << u"xyzzy"_s << u"relevance"_s << QString();
}

void TesteYouTubeV3::paginaComoV2() {
    QFETCH(QString, palavras);
    QFETCH(int, data);
    QFETCH(int, ordem);
    QFETCH(QString, q);
    QFETCH(QString, ordemV3);
    QFETCH(QString, desde);
    const ModeloPesquisa modelo = lerModeloPesquisa(qEnvironmentVariable("MIRVANE_DADOS_FONTE") +
                                                    u"/templates_search/lista_compacta.html"_s);

    const QString paginaV3 = montarPaginaEntradas(
        modelo, pesquisarV3(cliente, chave, palavras, data, ordem, ServidorYouTube::agora(), textosComoV2));
    const QList<Requisicao> pedidos = pedidosV3();
    const QString paginaV2 = montarPaginaPesquisa(
        modelo, obterTextoUrl(cliente, montarUrlPesquisa(1, textoAscii(palavras), data, ordem)));
    QCOMPARE(paginaV3, paginaV2);

    // search.list, then one videos.list for the ids it gave, in its order: 101 quota units.
    const QUrlQuery busca = pedidos.value(0).parametros();
    QCOMPARE(pedidos.value(0).caminho, u"/youtube/v3/search"_s);
    QCOMPARE(busca.queryItemValue(u"type"_s), u"video"_s);
    QCOMPARE(busca.queryItemValue(u"maxResults"_s), u"50"_s);
    QCOMPARE(busca.queryItemValue(u"order"_s), ordemV3);
    QCOMPARE(parametroBruto(pedidos.value(0).parametrosBrutos, u"q"_s), q);
    QCOMPARE(busca.queryItemValue(u"publishedAfter"_s, QUrl::FullyDecoded), desde);
    const qsizetype resultados = paginaV2.count(u"#navegador"_s);
    if (resultados == 0) {
        QCOMPARE(pedidos.size(), 1);
        return;
    }
    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(pedidos[1].caminho, u"/youtube/v3/videos"_s);
    const QStringList ids = pedidos[1].parametros().queryItemValue(u"id"_s, QUrl::FullyDecoded).split(u',');
    QCOMPARE(ids.size(), resultados);
    for (qsizetype i = 1; i < ids.size(); ++i)
        QVERIFY(paginaV3.indexOf(ids[i - 1]) < paginaV3.indexOf(ids[i]));
    QCOMPARE(ServidorYouTube::unidadesCota(pedidos[0]) + ServidorYouTube::unidadesCota(pedidos[1]), 101);
}

void TesteYouTubeV3::listagemCanal_data() {
    QTest::addColumn<QString>("canal");
    QTest::addColumn<QString>("canalReal"); // whose uploads are expected; empty: not found
    QTest::addColumn<int>("posicao");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("paginas"); // first position of each page, as the progress gives them
    QTest::addColumn<int>("pedidosCanal");
    // 60 videos in pages of 50 make two pages, whose first videos are numbers 1 and 51. Positions
    // count from 1.
    QTest::newRow("60, todos") << canal60() << canal60() << 0 << 60 << QList<int>{1, 51} << 1;
    QTest::newRow("60, ultimos 25") << canal60() << canal60() << 1 << 25 << QList<int>{1} << 1;
    QTest::newRow("60, ultimos 50") << canal60() << canal60() << 2 << 50 << QList<int>{1} << 1;
    QTest::newRow("exatamente 25: uma pagina") << canal25() << canal25() << 0 << 25 << QList<int>{1} << 1;
    // An empty channel still reports one page at position 1 and ends well with an empty list, but
    // no videos request follows, as there are no ids to send.
    QTest::newRow("vazio") << canalVazio() << canalVazio() << 0 << 0 << QList<int>{1} << 1;
    // A user name of the old service takes two channel requests, while an id that exists or a
    // handle takes one. The unknown channel in the last row also takes two before it is given up.
    QTest::newRow("usuario da v2") << ServidorYouTube::usuarioDoCanal(canal26()) << canal26() << 0 << 26
                                   << QList<int>{1} << 2;
    QTest::newRow("handle") << u"@"_s + ServidorYouTube::usuarioDoCanal(canalAurora()) << canalAurora() << 0
                            << 7 << QList<int>{1} << 1;
    QTest::newRow("desconhecido") << u"UCninguemAqui"_s << QString() << 0 << 0 << QList<int>{} << 2;
}

void TesteYouTubeV3::listagemCanal() {
    QFETCH(QString, canal);
    QFETCH(QString, canalReal);
    QFETCH(int, posicao);
    QFETCH(int, total);
    QFETCH(QList<int>, paginas);
    QFETCH(int, pedidosCanal);
    const auto contar = [this](const QString& caminho) {
        int n = 0;
        // The comparison adds 1 or 0. The requests are read afresh at each call, so the count is
        // right at the moment it is asked for.
        for (const Requisicao& r : pedidosV3())
            n += r.caminho == caminho;
        return n;
    };
    const FimListagem fim = listar(cliente, chave, canal, posicao);
    QVERIFY(fim.terminou);
    QCOMPARE(contar(u"/youtube/v3/channels"_s), pedidosCanal);
    // An unknown channel has to fail before its uploads are asked for, so no playlistItems request
    // may have been recorded.
    if (canalReal.isEmpty()) {
        QCOMPARE(fim.mensagem, 117);
        QCOMPARE(contar(u"/youtube/v3/playlistItems"_s), 0);
        return;
    }
    QCOMPARE(fim.mensagem, 0);
    QVERIFY(fim.videos.has_value());
    const QList<VideoCanal>& lista = *fim.videos;
    QCOMPARE(lista.size(), total);
    QCOMPARE(fim.paginas, paginas);
    QCOMPARE(contar(u"/youtube/v3/playlistItems"_s), paginas.size());
    // Each page of uploads takes one more request for the details of its videos, except in the
    // empty channel.
    QCOMPARE(contar(u"/youtube/v3/videos"_s), total == 0 ? 0 : int(paginas.size()));
    // Pages of 50 (25 for the latest 25), the next one by its token.
    const QList<Requisicao> pedidos = pedidosV3();
    QString tokenAnterior;
    for (const Requisicao& r : pedidos) {
        if (r.caminho != u"/youtube/v3/playlistItems"_s)
            continue;
        QCOMPARE(r.parametros().queryItemValue(u"maxResults"_s), posicao == 1 ? u"25"_s : u"50"_s);
        // Only the presence of a token is compared. The first page must go without one and each
        // later page with one, so the word kept in tokenAnterior just marks that a page has
        // already gone by.
        QCOMPARE(r.parametros().queryItemValue(u"pageToken"_s).isEmpty(), tokenAnterior.isEmpty());
        tokenAnterior = u"next"_s;
    }

    // Newest first, each row as the 2015 listing gave it: date, whole seconds, description.
    const QList<VideoAmostra> esperados = ServidorYouTube::videosDoCanal(canalReal).mid(0, total);
    // The sample list is cut to the expected total, so "latest 25" is compared with the first 25
    // of the channel. Comparing row by row also checks the order.
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        const VideoCanal& v = lista.at(i);
        QCOMPARE(v.id, esperados[i].id);
        QCOMPARE(v.titulo, esperados[i].titulo);
        QCOMPARE(v.data, dataEnvioLocal(esperados[i].publicado));
        QCOMPARE(v.tempo, QString::number(esperados[i].segundos));
        QCOMPARE(v.descricao, esperados[i].descricao);
    }
}

void TesteYouTubeV3::cancelarEntrePaginas() {
    // Given up once its first page is in: no further page is asked for and nothing is said.
    const FimListagem cancelada = listar(cliente, chave, canal60(), 0, 1);
    // Neither end was reported in the 300 milliseconds that listar() waits after the cancel. The
    // page count and the request count below show that the listing also did no more work unseen.
    QVERIFY(!cancelada.terminou);
    QCOMPARE(cancelada.paginas, QList<int>{1});
    int itens = 0;
    for (const Requisicao& r : pedidosV3())
        itens += r.caminho == u"/youtube/v3/playlistItems"_s;
    QCOMPARE(itens, 1);

    // A refused key, a page that fails and a page that never ends stop the listing, each with the
    // message of its reason.
    QCOMPARE(listar(cliente, chaveSemCota(), canal60(), 0).mensagem, 171);
    QCOMPARE(listar(cliente, chaveInvalida(), canal60(), 0).mensagem, 170);
    Falha quebrada;
    quebrada.status = 500;
    servidor.definirFalha(u"/youtube/v3/playlistItems"_s, quebrada);
    QCOMPARE(listar(cliente, chave, canal60(), 0).mensagem, 117);
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/youtube/v3/playlistItems"_s, travada);
    const FimListagem semFim = listar(cliente, chave, canal60(), 0);
    // A page that hangs is ended by the 2 second transfer limit. Checking terminou shows that the
    // listing reported the failure itself and was not just cut off by the guard in listar().
    QVERIFY(semFim.terminou);
    QCOMPARE(semFim.mensagem, 117);
}

// Runs the tests with a QCoreApplication: the network and the timers need its event loop, but
// nothing here needs a display.
QTEST_GUILESS_MAIN(TesteYouTubeV3)
#include "teste_youtube_v3.moc"
