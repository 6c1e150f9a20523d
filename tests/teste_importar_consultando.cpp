// `mirvane import FILE --lookup`, run in this process so that the services' addresses are the local
// fake server's: the titles looked up through the service the settings choose, and the summary's lines.
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "nucleo/linhaComando.h"
#include "nucleo/nucleo.h"
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

struct Execucao {
    int status = -1;
    QStringList saida;
};

// The command's standard output, line by line; what it writes to the error stream is left out.
Execucao rodar(const QStringList& argumentos) {
    FILE* saida = std::tmpfile();
    FILE* erros = std::tmpfile();
    Execucao e;
    // As main() runs it: a core made for the command line, with the settings as they are now.
    Nucleo nucleo(Nucleo::Uso::linhaComando);
    e.status = executarComandoBiblioteca(nucleo, argumentos, saida, erros);
    std::fflush(saida);
    std::rewind(saida);
    QByteArray texto;
    char pedaco[4096];
    for (size_t n; (n = std::fread(pedaco, 1, sizeof pedaco, saida)) > 0;)
        texto.append(pedaco, qsizetype(n));
    std::fclose(saida);
    std::fclose(erros);
    e.saida = QString::fromLocal8Bit(texto).split(u'\n', Qt::SkipEmptyParts);
    return e;
}

} // namespace

class TesteImportarConsultando : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void titulosDoServicoEscolhido_data();
    void titulosDoServicoEscolhido();
    void servicoSemResposta();
    void servicoQueTrava();
    void muitosPedidos_data();
    void muitosPedidos();
    void transmissoesGuardadas_data();
    void transmissoesGuardadas();

private:
    QString playlist() const { return dir_->filePath(u"Favoritos-videos.csv"_s); }
    QStringList titulosGuardados(const QString& biblioteca);
    ServidorYouTube servidor_;
    std::unique_ptr<QTemporaryDir> dir_;
    Catalogo ingles_;
};

void TesteImportarConsultando::initTestCase() {
    QVERIFY(servidor_.iniciar());
    definirEnderecos(servidor_.enderecos());
    definirPastaAplicativo(qEnvironmentVariable("MIRVANE_DADOS_FONTE"));
    ingles_.carregar(pastaAplicativo() + u"lang/en.ini"_s);
    QVERIFY(!ingles_.texto(320).isEmpty());
}

void TesteImportarConsultando::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", dir_->filePath(u"data"_s).toLocal8Bit());
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    // Today's layout of a Takeout playlist: ids only.
    QFile f(playlist());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray csv = "Video ID,Playlist Video Creation Timestamp\n";
    for (const QString& id : {idNormal(), idDesconhecido(), idLongo()})
        csv += id.toLatin1() + ",2023-12-07T15:57:57+00:00\n";
    QVERIFY(f.write(csv) == csv.size());
    servidor_.limparRequisicoes();
}

QStringList TesteImportarConsultando::titulosGuardados(const QString& biblioteca) {
    QSqlDatabase bd = abrirBancoDados(arquivoBiblioteca());
    QSqlQuery q(bd);
    q.prepare(u"SELECT biblioteca_codigo FROM tb_biblioteca WHERE biblioteca_nome = ?"_s);
    q.addBindValue(biblioteca);
    if (!q.exec() || !q.next())
        return {};
    QStringList titulos;
    for (const LinhaCategoria& c : listarCategorias(bd, q.value(0).toLongLong()))
        for (const LinhaVideo& v : listarVideosCategoria(bd, c.codigo))
            titulos.append(v.titulo + u'|' + QString::number(v.tempo));
    return titulos;
}

void TesteImportarConsultando::titulosDoServicoEscolhido_data() {
    QTest::addColumn<QByteArray>("config"); // config.ini's [youtube] lines; none: a fresh install
    QTest::addColumn<QString>("caminho");   // of the lookup requests
    QTest::newRow("web, fresh install") << QByteArray() << u"/youtubei/v1/player"_s;
    QTest::newRow("invidious") << QByteArray("servico=invidious\ninstancia=%1\n")
                               << u"/invidious/api/v1/videos/"_s;
}

void TesteImportarConsultando::titulosDoServicoEscolhido() {
    QFETCH(QByteArray, config);
    QFETCH(QString, caminho);
    if (!config.isEmpty()) {
        QVERIFY(QDir().mkpath(pastaDados()));
        QFile f(pastaDados() + u"config.ini"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[youtube]\n" +
                QString::fromLatin1(config).arg(instanciaInvidious(servidor_.base())).toLatin1());
    }
    const Execucao e = rodar({u"import"_s, playlist(), u"--library"_s, u"Music"_s, u"--lookup"_s});
    QCOMPARE(e.status, 0);
    // One list, three videos stored, none there before, no failure, one left with its id as title.
    QCOMPARE(e.saida, QStringList{ingles_.formatar(
                          320, {u"Favoritos-videos.csv"_s, u"1"_s, u"3"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s})});
    const VideoAmostra* normal = ServidorYouTube::video(idNormal());
    const VideoAmostra* longo = ServidorYouTube::video(idLongo());
    QCOMPARE(
        titulosGuardados(u"Music"_s),
        (QStringList{normal->titulo + u'|' + QString::number(normal->segundos), idDesconhecido() + u"|0"_s,
                     longo->titulo + u'|' + QString::number(longo->segundos)}));
    int pedidos = 0;
    for (const Requisicao& q : servidor_.requisicoes())
        pedidos += q.caminho.startsWith(caminho) ? 1 : 0;
    QCOMPARE(pedidos, 3);

    // Without --lookup nothing is asked and the ids stay as titles.
    servidor_.limparRequisicoes();
    QCOMPARE(rodar({u"import"_s, playlist(), u"--library"_s, u"Other"_s}).status, 0);
    QCOMPARE(titulosGuardados(u"Other"_s),
             (QStringList{idNormal() + u"|0"_s, idDesconhecido() + u"|0"_s, idLongo() + u"|0"_s}));
    QVERIFY(servidor_.requisicoes().isEmpty());
}

// The service answers no lookup: the ids stay as titles (counted among those without a title) and a line
// of its own says the service was never asked about them.
void TesteImportarConsultando::servicoSemResposta() {
    Falha fora;
    fora.status = 503;
    servidor_.definirFalha(u"/youtubei/v1/player"_s, fora);
    const Execucao e = rodar({u"import"_s, playlist(), u"--library"_s, u"Music"_s, u"--lookup"_s});
    servidor_.limparFalhas();
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, (QStringList{ingles_.formatar(320, {u"Favoritos-videos.csv"_s, u"1"_s, u"3"_s, u"0"_s,
                                                          u"0"_s, u"3"_s, u"0"_s}),
                                   ingles_.formatar(380, {u"3"_s})}));
    QCOMPARE(titulosGuardados(u"Music"_s),
             (QStringList{idNormal() + u"|0"_s, idDesconhecido() + u"|0"_s, idLongo() + u"|0"_s}));
}

// The service takes every request and never answers: the first time-out makes it count as down for the
// rest of the import, so one request is waited out and not one a video (60 here).
void TesteImportarConsultando::servicoQueTrava() {
    QFile f(playlist());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Video ID,Playlist Video Creation Timestamp\n");
    QStringList ids;
    for (int i = 0; i < 60; ++i) {
        ids.append(u"trava%1"_s.arg(i, 6, 10, QLatin1Char('0')));
        f.write(ids.last().toLatin1() + ",2023-12-07T15:57:57+00:00\n");
    }
    f.close();
    Falha parado;
    parado.travar = true;
    servidor_.definirFalha(u"/youtubei/v1/player"_s, parado);
    const int limiteAntes = tempoLimiteTransferencia();
    definirTempoLimiteTransferencia(300);
    const Execucao e = rodar({u"import"_s, playlist(), u"--library"_s, u"Music"_s, u"--lookup"_s});
    definirTempoLimiteTransferencia(limiteAntes);
    servidor_.limparFalhas();
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, (QStringList{ingles_.formatar(320, {u"Favoritos-videos.csv"_s, u"1"_s, u"60"_s, u"0"_s,
                                                          u"0"_s, u"60"_s, u"0"_s}),
                                   ingles_.formatar(380, {u"60"_s})}));
    QCOMPARE(servidor_.requisicoes().size(), 1);
    QStringList titulos;
    for (const QString& id : std::as_const(ids))
        titulos.append(id + u"|0"_s);
    QCOMPARE(titulosGuardados(u"Music"_s), titulos);
}

// A 429: waited out when its Retry-After asks for a short wait, then the lookups go on; without one, with
// one longer than a request's time-out, or again and again, the lookups end with a line of their own.
void TesteImportarConsultando::muitosPedidos_data() {
    QTest::addColumn<QByteArray>("espera"); // Retry-After
    QTest::addColumn<int>("vezes");         // of the 429; 0: every request
    QTest::addColumn<int>("pedidos");       // to the service
    QTest::addColumn<bool>("consultou");    // the titles were looked up in the end
    QTest::newRow("espera curta, uma vez") << QByteArray("1") << 1 << 4 << true;
    QTest::newRow("sem Retry-After") << QByteArray() << 0 << 1 << false;
    QTest::newRow("espera longa demais") << QByteArray("3600") << 0 << 1 << false;
    QTest::newRow("de novo depois de cada espera") << QByteArray("0") << 0 << 4 << false;
}

void TesteImportarConsultando::muitosPedidos() {
    QFETCH(QByteArray, espera);
    QFETCH(int, vezes);
    QFETCH(int, pedidos);
    QFETCH(bool, consultou);
    Falha devagar;
    devagar.status = 429;
    devagar.espera = espera;
    devagar.vezes = vezes;
    servidor_.definirFalha(u"/youtubei/v1/player"_s, devagar);
    const Execucao e = rodar({u"import"_s, playlist(), u"--library"_s, u"Music"_s, u"--lookup"_s});
    servidor_.limparFalhas();
    QCOMPARE(e.status, 0);
    QCOMPARE(servidor_.requisicoes().size(), pedidos);
    if (consultou) {
        QCOMPARE(e.saida, QStringList{ingles_.formatar(320, {u"Favoritos-videos.csv"_s, u"1"_s, u"3"_s,
                                                             u"0"_s, u"0"_s, u"1"_s, u"0"_s})});
        QCOMPARE(titulosGuardados(u"Music"_s).first(),
                 ServidorYouTube::video(idNormal())->titulo + u'|' +
                     QString::number(ServidorYouTube::video(idNormal())->segundos));
    } else {
        QCOMPARE(e.saida, (QStringList{ingles_.formatar(320, {u"Favoritos-videos.csv"_s, u"1"_s, u"3"_s,
                                                              u"0"_s, u"0"_s, u"3"_s, u"0"_s}),
                                       ingles_.formatar(470, {u"3"_s})}));
        QCOMPARE(titulosGuardados(u"Music"_s),
                 (QStringList{idNormal() + u"|0"_s, idDesconhecido() + u"|0"_s, idLongo() + u"|0"_s}));
    }
}

// A live and an upcoming broadcast looked up keep their marks in the library, not a length of 0.
void TesteImportarConsultando::transmissoesGuardadas_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("web") << QByteArray();
    QTest::newRow("invidious") << QByteArray("servico=invidious\ninstancia=%1\n");
}

void TesteImportarConsultando::transmissoesGuardadas() {
    QFETCH(QByteArray, config);
    QVERIFY(QDir().mkpath(pastaDados()));
    QFile c(pastaDados() + u"config.ini"_s);
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write("[youtube]\n" + QString::fromLatin1(config).arg(instanciaInvidious(servidor_.base())).toLatin1());
    c.close();
    const QString arquivo = dir_->filePath(u"Ao vivo-videos.csv"_s);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Video ID,Playlist Video Creation Timestamp\n" + idAoVivo().toLatin1() +
            ",2023-12-07T15:57:57+00:00\n" + idAgendado().toLatin1() + ",2023-12-07T15:58:57+00:00\n");
    f.close();
    QCOMPARE(rodar({u"import"_s, arquivo, u"--library"_s, u"Live"_s, u"--lookup"_s}).status, 0);
    QCOMPARE(titulosGuardados(u"Live"_s),
             (QStringList{ServidorYouTube::video(idAoVivo())->titulo + u"|-1"_s,
                          ServidorYouTube::video(idAgendado())->titulo + u"|-2"_s}));
}

QTEST_GUILESS_MAIN(TesteImportarConsultando)
#include "teste_importar_consultando.moc"
