// The matcher of the title search, on its own: a search text against a title, letter case ignored for
// all of Unicode, "%" any run and "_" one character, as LIKE '%text%' on the lowered texts.
#include "biblioteca/buscaTitulos.h"

#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

class TesteBuscaTitulos : public QObject {
    Q_OBJECT

private slots:
    void casa_data() {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("casa");
        QTest::newRow("contido, outra caixa") << u"abc"_s << u"xABCy"_s << true;
        QTest::newRow("acentos em outra caixa") << u"ação"_s << u"AÇÃO total"_s << true;
        QTest::newRow("maiúsculas acentuadas na busca") << u"MÚSICA"_s << u"Música boa"_s << true;
        QTest::newRow("sem acento é outra letra") << u"musica"_s << u"Música"_s << false;
        QTest::newRow("cirílico e grego") << u"ПРИВЕТ σοφία"_s << u"привет ΣΟΦΊΑ"_s << true;
        QTest::newRow("vazia acha tudo") << QString() << u"qualquer"_s << true;
        QTest::newRow("vazia acha título vazio") << QString() << QString() << true;
        QTest::newRow("% é curinga") << u"50%"_s << u"500 songs"_s << true;
        QTest::newRow("% de ponta a ponta") << u"%"_s << u""_s << true;
        QTest::newRow("_ é um caractere") << u"a_b"_s << u"aXb"_s << true;
        QTest::newRow("_ é um caractere acentuado") << u"m_sica"_s << u"Música"_s << true;
        QTest::newRow("_ é um caractere fora do plano básico") << u"a_b"_s << u"a😀b"_s << true;
        QTest::newRow("_ não é nenhum") << u"a_b"_s << u"ab"_s << false;
        QTest::newRow("__ não é um") << u"a__b"_s << u"aXb"_s << false;
        QTest::newRow("dois trechos em ordem") << u"ação%fim"_s << u"Ação e fim"_s << true;
        QTest::newRow("dois trechos fora de ordem") << u"fim%ação"_s << u"Ação e fim"_s << false;
        QTest::newRow("trecho repetido") << u"xyz%xyz"_s << u"xyz"_s << false;
        QTest::newRow("trecho repetido duas vezes") << u"xyz%xyz"_s << u"xyz xyz"_s << true;
        QTest::newRow("volta depois de falso começo") << u"aab"_s << u"aaab"_s << true;
        QTest::newRow("curingas que precisam voltar") << u"a%b_c"_s << u"ab bxc"_s << true;
        QTest::newRow("mais longa que o título") << u"abcdef"_s << u"abc"_s << false;
        QTest::newRow("quebra de linha") << u"\n"_s << u"Linha\nquebrada"_s << true;
        QTest::newRow("aspas e ponto e vírgula") << u"'; DROP"_s << u"x'; drop table"_s << true;
        QTest::newRow("ß fica ß") << u"STRASSE"_s << u"Straße"_s << false;
        QTest::newRow("ß em maiúscula") << u"ß"_s << u"GROß"_s << true;
    }

    void casa() {
        QFETCH(QString, busca);
        QFETCH(QString, titulo);
        QFETCH(bool, casa);
        QCOMPARE(PadraoBusca(busca).casa(minusculasBusca(titulo)), casa);
    }

    // Titles are lowered from UTF-8 by a table of code points; it must give what QString gives, for
    // every code point of the plane alone and among others, and for text beyond it or not UTF-8 at all.
    void minusculasComoQString() {
        QString todos;
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString s(QChar(static_cast<char16_t>(c)));
            QCOMPARE(minusculasUtf8(s.toUtf8()), minusculasBusca(s));
            todos += s;
        }
        QCOMPARE(minusculasUtf8(todos.toUtf8()), minusculasBusca(todos));
        for (const QString& s : {u"ΣΑΣ ΟΔΟΣ İstanbul"_s, u"Émoji 😀 FORA do plano"_s, u"AÇÃO\0NUL"_s})
            QCOMPARE(minusculasUtf8(s.toUtf8()), minusculasBusca(s));
        for (const QByteArray& ruim : {QByteArray("A\xC3"), QByteArray("B\xC0\xAF"),
                                       QByteArray("C\xED\xA0\x80"
                                                  "D"),
                                       QByteArray("D\xFF")})
            QCOMPARE(minusculasUtf8(ruim), minusculasBusca(QString::fromUtf8(ruim)));
    }

    // The pattern keeps the longest run without wildcards apart: the index jumps straight to it.
    void literal() {
        QCOMPARE(PadraoBusca(u"Ab%cdE_f"_s).literal(), QByteArrayView("cde"));
        QCOMPARE(PadraoBusca(u"Ação"_s).texto(), QByteArray("%ação%"));
        QVERIFY(PadraoBusca(u"%_%"_s).literal().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TesteBuscaTitulos)
#include "teste_busca_titulos.moc"
