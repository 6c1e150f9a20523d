// Metadata lookups and the feed fetch against the fake YouTube server.
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "servidorYouTube.h"
#include "youtube/metadados.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QTest>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteMetadados : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() {
        servidor.limparFalhas();
        servidor.limparRequisicoes();
    }
    void detalhes_data();
    void detalhes();
    void duasConsultasSeguidas();
    void falhasDaConsulta_data();
    void falhasDaConsulta();

private:
    ServidorYouTube servidor;
    QNetworkAccessManager cliente;
};

void TesteMetadados::initTestCase() {
    // QVERIFY returns on failure, so the addresses are taken only from a server that has started.
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    // The stalled row of falhasDaBusca waits for this limit, so a short one keeps the run quick.
    definirTempoLimiteTransferencia(800);
    // The expected counts are grouped with commas, as in "1,000"; the machine's own locale could
    // group them otherwise.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TesteMetadados::detalhes_data() {
    QTest::addColumn<QString>("id");
    // An empty "gostei" or "visualizacoes" means detalhes() does not check that field for the row.
    QTest::addColumn<QString>("gostei");
    QTest::addColumn<QString>("visualizacoes");
    QTest::newRow("sem avaliacao") << idSemAvaliacao() << u"X"_s << QString();
    QTest::newRow("sem visualizacoes") << idSemVisualizacoes() << QString() << u"0"_s;
    // 3,500,000,000 is above 2,147,483,647, the largest signed 32-bit value.
    QTest::newRow("alem de 32 bits") << idBilhoes() << QString() << u"3,500,000,000"_s;
    // The two sides of the first separator: 999 has none, 1,000 has one.
    QTest::newRow("limites do milhar") << idMil() << u"1,000"_s << u"999"_s;
}

void TesteMetadados::detalhes() {
    QFETCH(QString, id);
    QFETCH(QString, gostei);
    QFETCH(QString, visualizacoes);
    const VideoAmostra* v = ServidorYouTube::video(id);
    QVERIFY(v);
    const QStringList d = consultarDetalhesVideo(cliente, id);
    QCOMPARE(d.size(), 10);
    if (!gostei.isEmpty()) {
        QCOMPARE(d[0], gostei);
        if (gostei == u"X"_s)
            QCOMPARE(d[1], u"X"_s);
    }
    QCOMPARE(d[2], v->titulo);
    QCOMPARE(d[3], QString::number(v->segundos));
    QCOMPARE(d[4], id);
    if (!visualizacoes.isEmpty())
        QCOMPARE(d[5], visualizacoes);
    QCOMPARE(d[7], v->autor);
    QCOMPARE(d[8], v->descricao);
    QCOMPARE(d[9], v->canalId);

    // The record of the play command: no view count leaves the field empty, no rating leaves "X".
    DadosVideo atual;
    carregarVideoFeed(cliente, id, atual);
    QCOMPARE(atual.visualizacoes, v->visualizacoes.isEmpty() ? QString() : d[5]);
    QCOMPARE(atual.gostei, d[0]);
    QCOMPARE(atual.naoGostei, d[1]);
    QCOMPARE(atual.dataEnvio, d[6]);
}

void TesteMetadados::duasConsultasSeguidas() {
    DadosVideo atual;
    carregarVideoFeed(cliente, idNormal(), atual);
    QVERIFY(!atual.autor.isEmpty());
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idAcentos(), Falha{404, 0, false, -1, false, {}, {}});
    QVERIFY_THROWS_EXCEPTION(Erro, carregarVideoFeed(cliente, idAcentos(), atual));
    // Nothing of the first lookup survives the second.
    QCOMPARE(atual.autor, QString());
    QCOMPARE(atual.titulo, QString());
    QCOMPARE(atual.duracao, u"0"_s);
    QCOMPARE(atual.gostei, u"X"_s);
}

void TesteMetadados::falhasDaConsulta_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("travar");
    QTest::addColumn<int>("cortar");
    QTest::newRow("500") << 500 << false << -1;
    QTest::newRow("400") << 400 << false << -1;
    QTest::newRow("travada") << 0 << true << -1;
    QTest::newRow("cortada") << 0 << false << 50;
}

void TesteMetadados::falhasDaConsulta() {
    QFETCH(int, status);
    QFETCH(bool, travar);
    QFETCH(int, cortar);
    Falha f;
    f.status = status;
    f.travar = travar;
    f.cortarEm = cortar;
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idNormal(), f);
    QVERIFY_THROWS_EXCEPTION(Erro, obterTextoUrl(cliente, enderecoFeedVideo(idNormal())));
    // An unknown video is a 404 of the server itself.
    QVERIFY_THROWS_EXCEPTION(Erro, consultarDetalhesVideo(cliente, u"naoexiste01"_s));
}

QTEST_GUILESS_MAIN(TesteMetadados)
#include "teste_metadados.moc"
