// Where playback resumes a video: the rules that keep or clear a position, the time shown in the
// notice, and the neighbours of a video in its category for next and previous.
#include "biblioteca/bancoDados.h"
#include "biblioteca/retomada.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(mirvane::DecisaoRetomada)

class TesteRetomada : public QObject {
    Q_OBJECT

private slots:
    void decisao_data() {
        QTest::addColumn<double>("posicao");
        QTest::addColumn<double>("duracao");
        QTest::addColumn<DecisaoRetomada>("esperada");
        using D = DecisaoRetomada;
        QTest::newRow("inicio") << 0.0 << 600.0 << D::ignorar;
        QTest::newRow("5 s exatos") << 5.0 << 600.0 << D::ignorar;
        QTest::newRow("pouco mais de 5 s") << 5.5 << 600.0 << D::guardar;
        QTest::newRow("meio") << 300.0 << 600.0 << D::guardar;
        // A short video: a quarter is less than 5 s and is enough.
        QTest::newRow("quarto de curto") << 4.0 << 12.0 << D::guardar;
        QTest::newRow("menos de um quarto de curto") << 2.0 << 12.0 << D::ignorar;
        // Less than 60 s left, but not three quarters watched: kept.
        QTest::newRow("60 s restantes de curto") << 50.0 << 100.0 << D::guardar;
        // Three quarters watched, but 60 s or more left: kept.
        QTest::newRow("3/4 com 60 s restantes") << 540.0 << 600.0 << D::guardar;
        QTest::newRow("3/4 com 59 s restantes") << 541.0 << 600.0 << D::limpar;
        QTest::newRow("fim") << 600.0 << 600.0 << D::limpar;
        QTest::newRow("exatamente 3/4 de curto") << 75.0 << 100.0 << D::limpar;
        QTest::newRow("pouco menos de 3/4 de curto") << 74.0 << 100.0 << D::guardar;
        // The length is not known yet (or a broadcast): only the 5 s count.
        QTest::newRow("sem duracao") << 30.0 << 0.0 << D::guardar;
        QTest::newRow("sem duracao no inicio") << 3.0 << 0.0 << D::ignorar;
        QTest::newRow("ao vivo") << 30.0 << -1.0 << D::guardar;
    }
    void decisao() {
        QFETCH(double, posicao);
        QFETCH(double, duracao);
        QFETCH(DecisaoRetomada, esperada);
        QCOMPARE(decidirRetomada(posicao, duracao), esperada);
    }

    // After a jump the first seconds forget the place, also where a quarter of a short video would
    // keep it; elsewhere the jump decides as a stop would.
    void decisaoAposSalto_data() {
        QTest::addColumn<double>("posicao");
        QTest::addColumn<double>("duracao");
        QTest::addColumn<DecisaoRetomada>("esperada");
        using D = DecisaoRetomada;
        QTest::newRow("inicio") << 0.0 << 600.0 << D::limpar;
        QTest::newRow("5 s exatos") << 5.0 << 600.0 << D::limpar;
        QTest::newRow("pouco mais de 5 s") << 5.5 << 600.0 << D::guardar;
        QTest::newRow("quarto de curto") << 4.0 << 12.0 << D::limpar;
        QTest::newRow("perto do fim") << 590.0 << 600.0 << D::limpar;
        QTest::newRow("sem duracao no inicio") << 3.0 << 0.0 << D::limpar;
    }
    void decisaoAposSalto() {
        QFETCH(double, posicao);
        QFETCH(double, duracao);
        QFETCH(DecisaoRetomada, esperada);
        QCOMPARE(decidirRetomadaAposSalto(posicao, duracao), esperada);
    }

    void tempo_data() {
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << qint64(0) << u"0:00"_s;
        QTest::newRow("12:34") << qint64(754) << u"12:34"_s;
        QTest::newRow("59:59") << qint64(3599) << u"59:59"_s;
        QTest::newRow("hora") << qint64(3600) << u"1:00:00"_s;
        QTest::newRow("hora e pouco") << qint64(3725) << u"1:02:05"_s;
        QTest::newRow("negativo") << qint64(-3) << u"0:00"_s;
    }
    void tempo() {
        QFETCH(qint64, segundos);
        QFETCH(QString, texto);
        QCOMPARE(textoTempo(segundos), texto);
    }

    // Next and previous follow the order the library lists the category in, and stop at its ends.
    void vizinhos() {
        QTemporaryDir pasta;
        QSqlDatabase bd = abrirBancoDados(pasta.filePath(u"bd.abs"_s), u"retomada"_s);
        QVERIFY(inserirBiblioteca(bd, u"B"_s));
        const qint64 biblioteca =
            buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"B"_s);
        QVERIFY(inserirCategoria(bd, u"C"_s, biblioteca));
        const qint64 categoria = listarCategorias(bd, biblioteca).first().codigo;
        const QStringList ids{u"aaaaaaaaaa1"_s, u"aaaaaaaaaa2"_s, u"aaaaaaaaaa3"_s};
        for (int i = 0; i < ids.size(); ++i) {
            LinhaVideo v;
            v.codigo = ids[i];
            v.titulo = ids[i];
            v.data = u"2015-01-0%1"_s.arg(i + 1);
            v.categoria = categoria;
            QVERIFY(inserirVideo(bd, v));
        }
        const QString crescente = clausulaOrdem(0);
        QCOMPARE(vizinhoNaCategoria(bd, ids[0], categoria, crescente, 1), std::optional<QString>(ids[1]));
        QCOMPARE(vizinhoNaCategoria(bd, ids[1], categoria, crescente, -1), std::optional<QString>(ids[0]));
        QCOMPARE(vizinhoNaCategoria(bd, ids[0], categoria, crescente, -1), std::nullopt);
        QCOMPARE(vizinhoNaCategoria(bd, ids[2], categoria, crescente, 1), std::nullopt);
        // Newest first turns it round.
        QCOMPARE(vizinhoNaCategoria(bd, ids[0], categoria, clausulaOrdem(3), -1),
                 std::optional<QString>(ids[1]));
        QCOMPARE(vizinhoNaCategoria(bd, u"naoestaaqui"_s, categoria, crescente, 1), std::nullopt);

        QVERIFY(gravarRetomar(bd, ids[0], 90));
        QVERIFY(apagarRetomar(bd, ids[0]));
        QCOMPARE(lerRetomar(bd, ids[0]), qint64(-1));
        bd = QSqlDatabase();
        fecharBancoDados(u"retomada"_s);
    }
};

QTEST_GUILESS_MAIN(TesteRetomada)
#include "teste_retomada.moc"
