// The library database against a real SQLite file: paging, names, search, cascades, dates, layout
// upgrade and two running copies of the program on one file.
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/buscaTitulos.h"

#include <QHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

// init() opens this connection name and cleanup() removes it, so each test can register it afresh.
// Tests that need a second connection on the same file must give it another name.
const QString conexao = u"bdTeste"_s;

// Tests lean on these defaults. The title contains "título", which duasCopiasDoPrograma counts,
// and the fixed date gives paginas() rows that tie when sorted by date. tempoSalvo is left as
// LinhaVideo sets it, and tempoVideo() expects that to read back as 0.
LinhaVideo video(const QString& codigo, qint64 categoria, const QString& titulo = u"título"_s,
                 const QString& data = u"01/01/2015"_s) {
    LinhaVideo v;
    v.codigo = codigo;
    v.titulo = titulo;
    v.tempo = 300;
    v.data = data;
    v.canal = u"canal"_s;
    v.descricao = u"descrição"_s;
    v.categoria = categoria;
    v.canalId = u"UCcanal"_s;
    return v;
}

// Keeps the order of the rows, so a caller can compare a listing with an expected sequence and not
// just with a set.
QStringList codigos(const QList<LinhaVideo>& linhas) {
    QStringList r;
    for (const LinhaVideo& v : linhas)
        r.append(v.codigo);
    return r;
}

// Gives the first column of the first row. A statement that fails or finds no row gives -999,
// which no count or row number expected here equals, so the caller's comparison fails instead of
// passing on a plausible 0.
qint64 umValor(const QSqlDatabase& bd, const QString& sql) {
    QSqlQuery q(bd);
    if (!q.exec(sql) || !q.next())
        return -999;
    return q.value(0).toLongLong();
}

// Every search of the list finds, by count and page after page, exactly the rows of LIKE over the
// lowered titles, in the order they were added.
void conferirComoLike(const QSqlDatabase& bd, const QStringList& buscas, const QString& quando) {
    // The reference query runs on the connection passed in and so uses the lower() that this
    // connection has. ORDER BY video_id is the order in which the pages are expected too. By
    // default a failed QVERIFY in a helper only returns from the helper: the test is marked as
    // failed but its later steps still run.
    QSqlQuery like(bd);
    QVERIFY(like.prepare(u"SELECT video_codigo FROM tb_videos"
                         " WHERE lower(video_titulo) LIKE lower('%' || ? || '%') ORDER BY video_id"_s));
    for (const QString& busca : buscas) {
        // After exec() the binding position starts again at the first placeholder, so the one
        // prepared query serves the whole list of searches.
        like.addBindValue(busca);
        QVERIFY(like.exec());
        QStringList esperados;
        while (like.next())
            esperados.append(like.value(0).toString());
        // The two-argument arg() fills both places in one pass, so a % inside the search text is
        // not taken for a place marker.
        const QString onde = u"%1, %2"_s.arg(quando, busca);
        QVERIFY2(contarBusca(bd, busca) == esperados.size(), qPrintable(onde));
        QStringList achados;
        // Row positions count from 1 and move on by a whole page. With 120 matches and 50 rows a
        // page the calls start at 1, 51 and 101. With no match the loop does not run and achados
        // stays empty, as expected.
        for (qint64 linha = 1; linha <= esperados.size(); linha += videosPorPagina)
            achados += codigos(listarPaginaBusca(bd, busca, linha));
        QVERIFY2(achados == esperados, qPrintable(onde));
    }
}

// Runs sql on a plain connection of its own, without the program's functions: another tool.
void comoOutraFerramenta(const QString& arquivo, const QString& sql) {
    {
        // The inner block destroys the query and the connection handle before removeDatabase()
        // below. Qt warns about a connection that is still in use when it is removed, and the name
        // is registered again on the next call.
        QSqlDatabase f = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"ferramenta"_s);
        f.setDatabaseName(arquivo);
        QVERIFY(f.open());
        QSqlQuery fq(f);
        QVERIFY2(fq.exec(sql), qPrintable(fq.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"ferramenta"_s);
}

} // namespace

class TesteBanco : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole run. It is removed with the test object, so files of
    // earlier rows stay beside the current one until the end.
    QTemporaryDir pasta_;
    QString arquivo_;
    QSqlDatabase bd_;
    // Counts the calls of init() and goes into the folder name (dados1, dados2 and so on), which
    // keeps the rows from sharing a file.
    int execucao_ = 0;

    // Creates the library when missing and a category in it; returns the category's code.
    qint64 novaCategoria(const QString& biblioteca, const QString& categoria) {
        // The library is created only once, so calls with the same library name put several
        // categories side by side in it.
        if (!bibliotecaExiste(bd_, biblioteca))
            inserirBiblioteca(bd_, biblioteca);
        // The lookup compares names exactly, so it finds the library only under the same spelling
        // and letter case as it was stored.
        const qint64 codigoBiblioteca =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, biblioteca);
        inserirCategoria(bd_, categoria, codigoBiblioteca);
        // The new code is found by reading the list back and comparing names. A result of 0 means
        // the category was not stored, and the calling test then fails on its own checks.
        for (const LinhaCategoria& c : listarCategorias(bd_, codigoBiblioteca))
            if (c.nome == categoria)
                return c.codigo;
        return 0;
    }

private slots:
    // Dates in the tests are written as day/month/year, and ordemDasDatas shows that the default
    // locale decides how a date is read. Fixing it here makes the results independent of the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // When a check in init() fails, Qt Test skips the test function itself, so the tests can take
    // an open bd_ for granted.
    void init() {
        QVERIFY(pasta_.isValid());
        // A folder that does not exist yet: the first start creates it, the file and the tables.
        arquivo_ = pasta_.filePath(u"dados%1/bd/bd_library.abs"_s.arg(++execucao_));
        bd_ = abrirBancoDados(arquivo_, conexao);
        QVERIFY(QFile::exists(arquivo_));
    }

    // Also called from inside tests that must close the file before they alter or replace it. Qt
    // Test then calls it once more at the end, so it has to work when the connection is already
    // closed or was not opened at all.
    void cleanup() {
        // The member is a handle on the same connection and has to let go before the connection is
        // closed and its name removed.
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao);
        // ordemDasDatas changes the default locale for the whole process. Without this the
        // following tests would read their dates in the wrong format.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // The rows sit on the borders of the page count: no videos give 0 pages rather than 1, a full
    // page of 50 gives 1, and one more video opens a second page.
    void paginas_data() {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        QTest::newRow("vazia") << 0 << 0;
        QTest::newRow("uma página cheia") << 50 << 1;
        QTest::newRow("uma linha a mais") << 51 << 2;
    }

    // Every video has the same date, so the date orders only stay apart by their tie-breaker.
    void paginas() {
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        // Row positions count from 1 and a page holds 50, so page p starts at (p - 1) * 50 + 1:
        // page 3 starts at 101.
        QCOMPARE(primeiraLinhaPagina(1), 1);
        QCOMPARE(primeiraLinhaPagina(2), 51);
        QCOMPARE(primeiraLinhaPagina(3), 101);
        const qint64 categoria = novaCategoria(u"Biblioteca"_s, u"Categoria"_s);
        QStringList inseridos;
        for (int i = 1; i <= linhas; ++i) {
            // The number is padded to four digits so that sorting as text keeps the insertion
            // order. Unpadded, video10 would sort before video2 and the comparison with the sorted
            // list below would fail.
            inseridos.append(u"video%1"_s.arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(inserirVideo(bd_, video(inseridos.last(), categoria)));
        }
        QCOMPARE(contarVideos(bd_, categoria), linhas);
        QCOMPARE(totalPaginas(contarVideos(bd_, categoria)), paginas);

        // A start past the last row is allowed and gives an empty list. With 0 or 50 videos page 2
        // has no rows, with 51 it has exactly the last one inserted.
        const QList<LinhaVideo> pagina2 =
            listarPaginaVideos(bd_, categoria, primeiraLinhaPagina(2), clausulaOrdem(0));
        QCOMPARE(pagina2.size(), qMax(0, linhas - 50));
        if (linhas == 51)
            QCOMPARE(pagina2.first().codigo, inseridos.last());

        // Walks through the four sort orders and one page past the last. For 51 videos the pages
        // hold 50, 1 and 0 rows. A row that was skipped, repeated between pages or returned by the
        // extra page would make the collected codes differ from the inserted ones.
        for (int escolha = 0; escolha < 4; ++escolha) {
            QStringList vistos;
            for (int p = 1; p <= paginas + 1; ++p)
                vistos += codigos(
                    listarPaginaVideos(bd_, categoria, primeiraLinhaPagina(p), clausulaOrdem(escolha)));
            // The four orders return the codes in different sequences, so they are sorted before
            // the comparison, which looks only for missing and repeated rows.
            vistos.sort();
            QCOMPARE(vistos, inseridos);
        }
    }

    // Two names count as the same when they differ only in letter case, accented letters included.
    // A missing accent or a trailing space makes a different name.
    void nomesRepetidos_data() {
        QTest::addColumn<QString>("existente");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<bool>("repetido");
        QTest::newRow("ASCII") << u"MUSIC"_s << u"Music"_s << true;
        QTest::newRow("acento maiúsculo") << u"Música"_s << u"MÚSICA"_s << true;
        QTest::newRow("cedilha e til") << u"ação"_s << u"AÇÃO"_s << true;
        QTest::newRow("sem acento é outro") << u"Música"_s << u"Musica"_s << false;
        QTest::newRow("espaço é outro") << u"Rock"_s << u"Rock "_s << false;
    }

    void nomesRepetidos() {
        QFETCH(QString, existente);
        QFETCH(QString, novo);
        QFETCH(bool, repetido);
        QVERIFY(inserirBiblioteca(bd_, existente));
        QCOMPARE(bibliotecaExiste(bd_, novo), repetido);
        const qint64 primeira =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, existente);
        QVERIFY(primeira > 0);
        // Exact comparison: only the name as stored finds the code.
        QCOMPARE(buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, novo),
                 0);

        QVERIFY(inserirCategoria(bd_, existente, primeira));
        QCOMPARE(categoriaExiste(bd_, novo, primeira), repetido);
        // The same category name is free in another library.
        QVERIFY(inserirBiblioteca(bd_, u"Outra"_s));
        const qint64 outra =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Outra"_s);
        QVERIFY(!categoriaExiste(bd_, existente, outra));
        QVERIFY(inserirCategoria(bd_, existente, outra));
        QCOMPARE(listarCategorias(bd_, outra).size(), 1);

        // Making by name finds the one stored, letter case ignored, and makes no second one.
        const ResultadoCriacao b = criarBiblioteca(bd_, novo);
        QCOMPARE(b.estado, repetido ? ResultadoCriacao::Estado::existente : ResultadoCriacao::Estado::criada);
        QCOMPARE(b.codigo, repetido ? primeira
                                    : buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                                   u"biblioteca_codigo"_s, novo));
        QCOMPARE(b.nome, repetido ? existente : novo);
        QCOMPARE(criarCategoria(bd_, novo, primeira).estado,
                 repetido ? ResultadoCriacao::Estado::existente : ResultadoCriacao::Estado::criada);
        QCOMPARE(listarCategorias(bd_, primeira).size(), repetido ? 1 : 2);
        // A rename onto another's name is refused; onto its own name in another letter case it is not.
        QVERIFY(!renomearBiblioteca(bd_, u"Outra"_s, novo));
        QCOMPARE(renomearBiblioteca(bd_, existente, novo), repetido);
        qint64 categoria = 0;
        for (const LinhaCategoria& c : listarCategorias(bd_, primeira))
            if (c.nome == existente)
                categoria = c.codigo;
        QCOMPARE(renomearCategoria(bd_, categoria, novo), repetido);
    }

    void textosComoDigitados() {
        // The name holds both kinds of quotes, a semicolon, an SQL comment mark and a line break.
        // It must come back character for character, which works only if it reaches SQLite as a
        // value and not as part of the statement.
        const QString nome = u"O'Brien \"Best\"; DROP TABLE tb_videos;--\nsegunda linha"_s;
        QVERIFY(inserirBiblioteca(bd_, nome));
        QCOMPARE(listarBibliotecas(bd_), QStringList{nome});
        QVERIFY(bibliotecaExiste(bd_, nome));
        // The rename finds the row by its old name and adds one more quote, so both the value
        // searched for and the value written contain characters that mean something in SQL.
        QVERIFY(renomearBiblioteca(bd_, nome, nome + u"'"_s));
        QCOMPARE(listarBibliotecas(bd_), QStringList{nome + u"'"_s});
        const qint64 biblioteca = buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                               u"biblioteca_codigo"_s, nome + u"'"_s);
        QVERIFY(inserirCategoria(bd_, nome, biblioteca));
        QVERIFY(categoriaExiste(bd_, nome, biblioteca));
        const qint64 categoria = listarCategorias(bd_, biblioteca).first().codigo;
        QVERIFY(renomearCategoria(bd_, categoria, u"Nova; 'categoria'"_s));
        QCOMPARE(listarCategorias(bd_, biblioteca).first().nome, u"Nova; 'categoria'"_s);

        // The date is plain words on purpose. Text that is not a date has to be stored and read
        // back as it is, here together with a title full of quotes.
        LinhaVideo v = video(u"abcdefghijk"_s, categoria, nome, u"sem data"_s);
        // The mix of CR LF and a later comparison of the whole text shows that line ends are not
        // normalised on the way in or out.
        v.descricao = u"linha 1\r\nlinha 2; 'três' \"quatro\""_s;
        QVERIFY(inserirVideo(bd_, v));
        const std::optional<LinhaVideo> lido = lerVideo(bd_, v.codigo, categoria);
        QVERIFY(lido);
        QCOMPARE(lido->titulo, v.titulo);
        QCOMPARE(lido->descricao, v.descricao);
        QCOMPARE(lido->data, v.data);
        // The stored title has "Best" and DROP in other letter case, so this finds it only if the
        // quotes and the semicolon are searched as ordinary characters.
        QCOMPARE(contarBusca(bd_, u"\"best\"; drop"_s), 1);

        gravarTituloDescricao(bd_, u"a'b\"c"_s, u"x;\ny"_s, v.codigo, categoria);
        QCOMPARE(lerTituloDescricao(bd_, v.codigo, categoria), std::make_pair(u"a'b\"c"_s, u"x;\ny"_s));
        // The code exists but not in that category. A row that is not found gives a pair of empty
        // texts, not an error, so a caller cannot tell it from a video whose texts are empty.
        QCOMPARE(lerTituloDescricao(bd_, v.codigo, categoria + 1), std::make_pair(QString(), QString()));

        // Empty texts are stored as empty texts, not as NULL.
        LinhaVideo vazio;
        vazio.codigo = u"vazio123456"_s;
        vazio.categoria = categoria;
        QVERIFY(inserirVideo(bd_, vazio));
        // In SQL a comparison of NULL with '' is not true, so the count reaches 1 only when all
        // five columns hold real empty text.
        QCOMPARE(umValor(bd_, u"SELECT count(*) FROM tb_videos WHERE video_titulo = '' AND video_data = ''"
                              " AND video_canal = '' AND video_descricao = '' AND video_canalid = ''"_s),
                 1);
    }

    // The expected titles are listed in the order QStringList::sort() gives, by character code:
    // digits, then capitals, then small letters. That is why "500 songs" comes first and "xABCy"
    // last, whatever the order of insertion.
    void busca_data() {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("contido, outra caixa") << u"abc"_s << QStringList{u"xABCy"_s};
        QTest::newRow("acentos em outra caixa") << u"ação"_s << QStringList{u"AÇÃO total"_s};
        QTest::newRow("maiúsculas acentuadas") << u"MÚSICA"_s << QStringList{u"Música boa"_s};
        // The % stands for any run of characters, even none, so the search comes down to "50" and
        // finds "500 songs", which has no percent sign.
        QTest::newRow("% é curinga") << u"50%"_s << QStringList{u"500 songs"_s};
        // The underscore stands for exactly one character. "Música boa" matches through the a, the
        // space and the b, while "xABCy" does not, as its a and b are next to each other.
        QTest::newRow("_ é curinga") << u"a_b"_s << QStringList{u"Música boa"_s, u"a_b"_s};
        QTest::newRow("vazia acha tudo")
            << QString()
            << QStringList{u"500 songs"_s, u"AÇÃO total"_s, u"Música boa"_s, u"a_b"_s, u"xABCy"_s};
        // The ú takes two bytes in UTF-8 but counts as one character for the wildcard.
        QTest::newRow("_ é um caractere acentuado") << u"m_sica"_s << QStringList{u"Música boa"_s};
        // Both pieces must occur in this order, with anything between them. "Música boa" matches
        // from the a that ends its first word to the o of "boa".
        QTest::newRow("dois trechos") << u"A%O"_s << QStringList{u"AÇÃO total"_s, u"Música boa"_s};
        // In insertion order "500 songs" is followed by "AÇÃO total". If titles were searched as
        // one joined text, the end of the first and the start of the second would form "gsa" and
        // give a false match.
        QTest::newRow("não emenda dois títulos") << u"gsa"_s << QStringList{};
        QTest::newRow("nada") << u"zzz"_s << QStringList{};
    }

    void busca() {
        QFETCH(QString, busca);
        QFETCH(QStringList, titulos);
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Dois"_s, u"B"_s);
        const QStringList todos = {u"xABCy"_s, u"500 songs"_s, u"AÇÃO total"_s, u"Música boa"_s, u"a_b"_s};
        // Odd positions go to one library and even ones to the other, so a search that looked in a
        // single category or library would miss titles.
        for (int i = 0; i < todos.size(); ++i)
            QVERIFY(inserirVideo(bd_, video(u"v%1"_s.arg(i), i % 2 ? a : b, todos[i])));
        QCOMPARE(contarBusca(bd_, busca), titulos.size());
        QStringList achados;
        // The listing comes in the order of insertion, so it is sorted before the comparison. The
        // five titles fit on the first page.
        for (const LinhaVideo& v : listarPaginaBusca(bd_, busca, 1))
            achados.append(v.titulo);
        achados.sort();
        QCOMPARE(achados, titulos);
    }

    // The search agrees with SQLite's LIKE on the lowered texts for any mix of wildcards.
    void buscaComoLike() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        // The titles include an empty one, one of a single character, one with a line break and
        // one with real percent signs and underscores, which a wildcard must match like other
        // characters.
        const QStringList titulos = {
            u"Ação e Reação"_s, u"100% Música"_s, u"a_b_c"_s,           u""_s,    u"ÉPICO: über"_s,    u"x"_s,
            u"xyz xyz"_s,       u"Ünïcödé ß"_s,   u"50 %% por cento"_s, u"aaa"_s, u"Linha\nquebrada"_s};
        for (int i = 0; i < titulos.size(); ++i)
            QVERIFY(inserirVideo(bd_, video(u"c%1"_s.arg(i), a, titulos[i])));
        // The searches differ in how much text they demand. Of the 11 titles "%" finds all, "_"
        // finds 10 because the empty title has no character to give, and "__" finds 9 because "x"
        // falls out as well.
        const QStringList buscas = {u"%"_s,   u"_"_s,   u"__"_s,  u"%%"_s,      u"a%"_s,
                                    u"ã_"_s,  u"0%"_s,  u"_%_"_s, u"x_z"_s,     u"%z"_s,
                                    u"a_a"_s, u"É%Ü"_s, u"ß"_s,   u"ção e r"_s, u"aa"_s,
                                    u"_b_"_s, u"\n"_s,  u" "_s,   u"y%x%z"_s,   u"xyz%xyz"_s};
        QSqlQuery q(bd_);
        QVERIFY(q.prepare(
            u"SELECT count(*) FROM tb_videos WHERE lower(video_titulo) LIKE lower('%' || ? || '%')"_s));
        for (const QString& b : buscas) {
            q.addBindValue(b);
            QVERIFY(q.exec() && q.next());
            // Only the counts are compared here. conferirComoLike() also compares the rows and
            // their order, page by page.
            QVERIFY2(contarBusca(bd_, b) == q.value(0).toLongLong(), qPrintable(b));
        }
    }

    // The 120 titles match in a letter case other than the stored one. The pages start at rows 1,
    // 51 and 101 and hold 50, 50 and 20 rows.
    void buscaPaginada() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        for (int i = 0; i < 120; ++i)
            QVERIFY(inserirVideo(
                bd_, video(u"v%1"_s.arg(i, 3, 10, QLatin1Char('0')), a, u"Tema %1"_s.arg(i % 7))));
        QCOMPARE(contarBusca(bd_, u"TEMA"_s), 120);
        QStringList vistos;
        for (int p = 1; p <= 3; ++p)
            vistos += codigos(listarPaginaBusca(bd_, u"tema"_s, primeiraLinhaPagina(p)));
        QCOMPARE(vistos.size(), 120);
        // The size was already 120 before the duplicates are dropped, so staying at 120 proves
        // that no row came up on two pages. A total alone could hide one row repeated and another
        // missing.
        vistos.removeDuplicates();
        QCOMPARE(vistos.size(), 120);
    }

    // The search works on one index of titles in memory for the whole program. Whatever this program
    // changes through any of its connections, and whatever another tool changes in the file, the next
    // search of every connection agrees with SQLite's LIKE, row for row; inside a write transaction it
    // sees that transaction's own changes, and after a rollback the file as it is.
    void buscaAcompanhaMudancas() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Um"_s, u"B"_s);
        const qint64 c = novaCategoria(u"Dois"_s, u"C"_s);
        QSqlQuery q(bd_);
        // The inserts run inside one outer transaction, so SQLite commits once instead of 9000
        // times. It also means that inserirVideo() has to work while a transaction is already
        // open.
        QVERIFY(q.exec(u"BEGIN"_s));
        // Each 90th video goes to category c, which makes 100 of them spread over the file. Each
        // 7th title says RARO, so that search has matches in many places but far from everywhere.
        for (int i = 1; i <= 9000; ++i)
            QVERIFY(inserirVideo(bd_, video(u"v%1"_s.arg(i, 5, 10, QLatin1Char('0')), i % 90 ? a : c,
                                            u"Título %1 %2"_s.arg(i % 7 ? u"comum"_s : u"RARO"_s).arg(i))));
        QVERIFY(q.exec(u"COMMIT"_s));
        // A second connection of the same process to the same file. Changes made through one of
        // the two must show up in the searches of the other.
        QSqlDatabase outra = abrirBancoDados(arquivo_, u"outraJanela"_s);
        // "raro" and "título" lose and gain rows as the test goes on. "novo" and "fora" match
        // nothing at first and only find titles written later. "x" has no match in any step.
        const QStringList buscas = {u"raro"_s, u"título"_s, u"1_3"_s, u"novo"_s, u"fora"_s, u"x"_s};
        const auto conferir = [&](const QSqlDatabase& bd, const char* quando) {
            conferirComoLike(bd, buscas, QLatin1String(quando));
        };
        const auto ferramenta = [&](const QString& sql) { comoOutraFerramenta(arquivo_, sql); };

        conferir(bd_, "first search");
        conferir(outra, "another connection");

        // This program's own changes, through either connection.
        gravarTituloDescricao(outra, u"Novo título"_s, {}, u"v00010"_s, a);
        // Row 5000 is removed here so that its number is free for the row which the other tool
        // inserts further down.
        QVERIFY(removerVideo(bd_, u"v05000"_s, a));
        // The qualified name is needed because the test class has a slot called moverVideo, which
        // hides the function of the library inside the class.
        QVERIFY(mirvane::moverVideo(bd_, u"v00014"_s, a, b));
        QVERIFY(inserirVideo(outra, video(u"v09001"_s, a, u"Bem NOVO"_s)));
        // One call takes away many titles in scattered places, unlike the single changes before
        // it.
        QVERIFY(removerCategoria(bd_, c)); // 100 videos spread over the library
        conferir(bd_, "own changes");
        conferir(outra, "own changes, other connection");

        // Another tool changes a title, removes a video and adds one with an old row number.
        ferramenta(u"UPDATE tb_videos SET video_titulo = 'Trocado por FORA' WHERE video_codigo = 'v00003'"_s);
        conferir(outra, "title changed by another tool");
        ferramenta(u"DELETE FROM tb_videos WHERE video_codigo = 'v00007'"_s);
        // Both connections are checked after changes from outside, alternately, so neither can
        // rely on the other having noticed the change first.
        conferir(bd_, "video removed by another tool");
        // The row takes number 5000 again, so it belongs in the middle of the results, where ORDER
        // BY video_id puts it, and not at the end. An index that only looked for rows above the
        // highest known number would miss it. Category 1 is the first one created in this file.
        ferramenta(u"INSERT INTO tb_videos (video_id, video_codigo, video_titulo, video_categoria_codigo)"
                   " VALUES (5000, 'v05000', 'De volta, raro', 1)"_s);
        conferir(bd_, "row added with an old row number");

        // Inside a write transaction, and after it was rolled back while the other connection then made
        // as many changes.
        QVERIFY(q.exec(u"BEGIN"_s));
        // Row 21 is a RARO title that disappears, and the next line turns row 28 from RARO into a
        // title with "Novo". Two searches therefore change their answers inside the transaction
        // and must change back after the rollback.
        QVERIFY(removerVideo(bd_, u"v00021"_s, a));
        gravarTituloDescricao(bd_, u"Novo dentro"_s, {}, u"v00028"_s, a);
        conferir(bd_, "inside a transaction");
        QVERIFY(q.exec(u"ROLLBACK"_s));
        conferir(bd_, "after the rollback");
        // Again one removal and one changed title, as many as were rolled back, but on other rows.
        // A check that only compared the number of changes would see the same figure as inside the
        // transaction and keep titles that no longer agree with the file.
        QVERIFY(removerVideo(outra, u"v06000"_s, a));
        gravarTituloDescricao(outra, u"Outro novo"_s, {}, u"v00035"_s, a);
        conferir(bd_, "after the rollback and as many changes");
        // The handle goes first, so that the connection is no longer in use when its name is
        // closed.
        outra = QSqlDatabase();
        fecharBancoDados(u"outraJanela"_s);
    }

    // The index is shared by threads: a window searches on a thread of its own while the index fills,
    // while this program changes titles on its thread and another tool changes the file. No search
    // fails, and once all is still every connection's search agrees with LIKE: nothing was lost or
    // counted twice on the way. (The sanitizer builds run it too.)
    void buscaEmOutraThread() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Um"_s, u"B"_s);
        QSqlQuery q(bd_);
        // One transaction for the 6000 inserts, so the setup costs one commit.
        QVERIFY(q.exec(u"BEGIN"_s));
        for (int i = 1; i <= 6000; ++i)
            QVERIFY(inserirVideo(bd_, video(u"t%1"_s.arg(i, 6, 10, QLatin1Char('0')), a,
                                            u"Tema %1 número %2"_s.arg(i % 11).arg(i))));
        QVERIFY(q.exec(u"COMMIT"_s));
        // Releases the statement so that the main connection has no query left over from the setup
        // while the threads run.
        q = QSqlQuery();
        // Forgetting the index and starting it again makes the thread below begin its searches
        // while the titles are still being read, not on an index that is already complete.
        esquecerIndiceTitulos();
        iniciarIndiceTitulos(arquivo_);

        const QStringList buscas = {u"tema 3"_s, u"1_"_s, u"novo"_s, u"número 5%9"_s, u""_s};
        // parar and feitas are used by both threads at the same time and are therefore atomic.
        // falha needs no lock: only the thread writes it, and it is read after join().
        std::atomic<bool> parar{false};
        std::atomic<int> feitas{0};
        QString falha;
        std::thread janela([&] {
            // A Qt SQL connection may be used only in the thread that created it, so the thread
            // opens, uses and closes one of its own.
            const QString nome = u"buscaDaJanela"_s;
            try {
                QSqlDatabase bd = abrirBancoDados(arquivo_, nome);
                // Goes on until the main thread is done, but for at least 20 rounds. If the 400
                // changes end very early, searches still run and the check of feitas holds.
                for (int i = 0; !parar || i < 20; ++i) {
                    const QString& busca = buscas[i % buscas.size()];
                    // Every third round prepares the search first, while the others go straight to
                    // it, so both ways of starting meet an index in change.
                    if (i % 3 == 0)
                        prepararBuscaTitulos(bd);
                    // The count and the page are two separate calls and the data may change
                    // between them, so they need not agree. A page may not be longer than its
                    // limit, though, and an empty search matches each title: since at most 80 of
                    // the 6000 videos are removed, its first page cannot be empty when the count
                    // is above 0.
                    const qint64 n = contarBusca(bd, busca);
                    const qsizetype linhas = listarPaginaBusca(bd, busca, 1).size();
                    if (n < 0 || linhas > videosPorPagina || (n > 0 && linhas == 0 && busca.isEmpty()))
                        throw Erro(u"%1: %2 found, %3 on the first page"_s.arg(busca).arg(n).arg(linhas));
                    ++feitas;
                }
            } catch (const Erro& e) {
                // An exception that left the thread function would end the whole process, so the
                // error becomes a text that the main thread checks.
                falha = e.texto();
            }
            // Runs after success and after an error alike. The handle bd lives inside the try
            // block and is gone by now.
            fecharBancoDados(nome);
        });
        for (int i = 1; i <= 400; ++i) {
            // Steps through the library in strides of 13: round 1 takes t000014, round 400 takes
            // t005201. The product stays below 6000, so no two rounds pick the same code.
            const QString codigo = u"t%1"_s.arg(i * 13 % 6000 + 1, 6, 10, QLatin1Char('0'));
            // The rounds share out evenly, 80 for each remainder. Removals and moves are not
            // checked one by one, because the comparison with LIKE at the end reads the file as it
            // is, whichever of them went through.
            switch (i % 5) {
            case 0:
                removerVideo(bd_, codigo, a);
                break;
            case 1:
                gravarTituloDescricao(bd_, u"Novo título %1"_s.arg(i), {}, codigo, a);
                break;
            case 2:
                QVERIFY(inserirVideo(
                    bd_, video(u"n%1"_s.arg(i, 6, 10, QLatin1Char('0')), a, u"Bem NOVO %1"_s.arg(i))));
                break;
            case 3:
                mirvane::moverVideo(bd_, codigo, a, b);
                break;
            default:
                // The remainder 4 leaves most of its rounds idle: only 4, 54, 104 and so on up to
                // 354, eight in total, open a connection without the program's functions and
                // change a title by its row number.
                if (i % 50 == 4)
                    comoOutraFerramenta(arquivo_, u"UPDATE tb_videos SET video_titulo = 'Fora, novo'"
                                                  " WHERE video_id = %1"_s.arg(i));
                break;
            }
        }
        // The thread must have ended before falha is read and before the results are compared,
        // because the comparison needs a file and an index that no longer change.
        parar = true;
        janela.join();
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        QVERIFY(feitas >= 20);
        conferirComoLike(bd_, buscas, u"after the changes"_s);
        QSqlDatabase outra = abrirBancoDados(arquivo_, u"outraJanela"_s);
        conferirComoLike(outra, buscas, u"after the changes, another connection"_s);
        outra = QSqlDatabase();
        fecharBancoDados(u"outraJanela"_s);
    }

    // Removing a library takes its categories and their videos; other libraries keep their copies.
    void remocaoEmCascata() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Um"_s, u"B"_s);
        const qint64 c = novaCategoria(u"Dois"_s, u"C"_s);
        const qint64 d = novaCategoria(u"Dois"_s, u"D"_s);
        // The same video code may be in several categories. Only the pair of code and category has
        // to be unique.
        for (qint64 categoria : {a, b, c, d})
            QVERIFY(inserirVideo(bd_, video(u"mesmovideo1"_s, categoria)));
        QVERIFY(inserirVideo(bd_, video(u"outrovideo1"_s, a)));

        // The list of targets for a move leaves out the category given and shows each of the
        // others as category -> library, those of the same library included.
        const QList<Destino> destinos = listarDestinos(bd_, a);
        QStringList textos;
        for (const Destino& x : destinos)
            textos.append(x.resultado);
        QCOMPARE(textos, (QStringList{u"B -> Um"_s, u"C -> Dois"_s, u"D -> Dois"_s}));
        QCOMPARE(destinos.first().codigo, b);

        const qint64 um =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Um"_s);
        QVERIFY(removerBiblioteca(bd_, um));
        QCOMPARE(listarBibliotecas(bd_), QStringList{u"Dois"_s});
        QVERIFY(listarCategorias(bd_, um).isEmpty());
        // Neither count can be negative, so a sum of 0 means that both categories are empty.
        QCOMPARE(contarVideos(bd_, a) + contarVideos(bd_, b), 0);
        // The copy in the other library has the same code. A cascade that deleted by code alone
        // would have taken it too.
        QVERIFY(videoNaCategoria(bd_, u"mesmovideo1"_s, c));

        // The same rule one level down: removing one category leaves the copy in its neighbour of
        // the same library.
        QVERIFY(removerCategoria(bd_, c));
        QVERIFY(!videoNaCategoria(bd_, u"mesmovideo1"_s, c));
        QVERIFY(videoNaCategoria(bd_, u"mesmovideo1"_s, d));
        QCOMPARE(listarCategorias(bd_, buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                                    u"biblioteca_codigo"_s, u"Dois"_s))
                     .size(),
                 1);
    }

    // The category deletion fails after the videos were deleted: everything comes back.
    void remocaoTudoOuNada() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        QVERIFY(inserirVideo(bd_, video(u"video000001"_s, a)));
        QVERIFY(inserirVideo(bd_, video(u"video000002"_s, a)));
        QSqlQuery q(bd_);
        // A temporary trigger belongs to this connection and is not written to the file.
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
        // videos come back only if the removal itself rolls back.
        QVERIFY(q.exec(u"CREATE TEMP TRIGGER falha BEFORE DELETE ON tb_categoria"
                       " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"_s));
        const qint64 um =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Um"_s);
        // The removal of a library has to pass through its categories and so meets the same
        // trigger as the removal of the category alone.
        QVERIFY(!removerBiblioteca(bd_, um));
        QVERIFY(!removerCategoria(bd_, a));
        QCOMPARE(contarVideos(bd_, a), 2);
        QCOMPARE(listarCategorias(bd_, um).size(), 1);
        QCOMPARE(listarBibliotecas(bd_), QStringList{u"Um"_s});
        // No transaction was left open: the next change goes through.
        QVERIFY(q.exec(u"DROP TRIGGER temp.falha"_s));
        // SQLite refuses to begin a transaction inside an open one, so a missing rollback in the
        // failed attempts would show here at the latest.
        QVERIFY(removerBiblioteca(bd_, um));
        QCOMPARE(contarVideos(bd_, a), 0);
    }

    // The expected value is -1 when no such video is in the category, which keeps a missing row
    // apart from 0, a video without a saved time. The last column is the category text after the
    // call, since the function may rewrite it.
    void tempoVideo_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<bool>("duracao");
        QTest::addColumn<qint64>("esperado");
        QTest::addColumn<QString>("categoriaDepois");
        // The video "guardado123" is in category 1 (duration 300, no saved time) and the video "0" in
        // category 0 with a saved time of 7.
        QTest::newRow("nunca salvo") << u"guardado123"_s << u"1"_s << false << qint64(0) << u"1"_s;
        QTest::newRow("duração") << u"guardado123"_s << u"1"_s << true << qint64(300) << u"1"_s;
        QTest::newRow("outra categoria") << u"guardado123"_s << u"2"_s << false << qint64(-1) << u"2"_s;
        // The empty category is replaced by 0 and the caller sees that. guardado123 is only in
        // category 1, so nothing is found and the answer is -1.
        QTest::newRow("categoria vazia vira 0")
            << u"guardado123"_s << QString() << false << qint64(-1) << u"0"_s;
        // Both texts are empty and both become 0, which leads to the video "0" in category 0 and
        // its saved time of 7.
        QTest::newRow("identificador vazio vira 0") << QString() << QString() << false << qint64(7) << u"0"_s;
    }

    void tempoVideo() {
        QFETCH(QString, id);
        QFETCH(QString, categoria);
        QFETCH(bool, duracao);
        QFETCH(qint64, esperado);
        QFETCH(QString, categoriaDepois);
        // Category 1 is written out in the data rows, so the first code of a new file has to be 1.
        QCOMPARE(novaCategoria(u"Um"_s, u"A"_s), 1);
        QVERIFY(inserirVideo(bd_, video(u"guardado123"_s, 1)));
        // Category 0 has no row of its own. A video can be stored under a category number that
        // does not exist.
        QVERIFY(inserirVideo(bd_, video(u"0"_s, 0)));
        gravarTempoSalvo(bd_, 7, u"0"_s, 0);
        // categoria is passed as a variable that the function can change, not as a temporary. The
        // qualified name is needed because this slot hides the function of the same name.
        QCOMPARE(mirvane::tempoVideo(bd_, id, categoria, duracao), esperado);
        QCOMPARE(categoria, categoriaDepois);
    }

    // Both rows name the same three days, 20 December 2014, 5 January 2015 and 1 March 2014, each
    // in the format of its locale.
    void ordemDasDatas_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QStringList>("datas"); // in insertion order
        QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil)
                               << QStringList{u"20/12/2014"_s, u"05/01/2015"_s, u"01/03/2014"_s};
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << QStringList{u"12/20/2014"_s, u"1/5/2015"_s, u"3/1/2014"_s};
    }

    void ordemDasDatas() {
        QFETCH(QLocale, local);
        QFETCH(QStringList, datas);
        // Has to come before the videos are stored and read, because the default locale decides
        // how their dates are understood and written out.
        QLocale::setDefault(local);
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const QStringList ids = {u"dezembro014"_s, u"janeiro2015"_s, u"marco201400"_s};
        for (int i = 0; i < 3; ++i)
            QVERIFY(inserirVideo(bd_, video(ids[i], a, u"t"_s, datas[i])));
        const auto ordem = [&](int escolha) {
            return codigos(listarPaginaVideos(bd_, a, 1, clausulaOrdem(escolha)));
        };
        // Choices 0 and 1 are insertion order forwards and backwards, 2 and 3 are by date, oldest
        // and newest first. By date the order is March 2014, December 2014, January 2015. Sorting
        // the pt_BR texts as they stand would put 05/01/2015 before 20/12/2014, so the test tells
        // real dates from text.
        QCOMPARE(ordem(0), ids);
        QCOMPARE(ordem(1), (QStringList{ids[2], ids[1], ids[0]}));
        QCOMPARE(ordem(2), (QStringList{ids[2], ids[0], ids[1]}));
        QCOMPARE(ordem(3), (QStringList{ids[1], ids[0], ids[2]}));
        // However a date is kept for sorting, it comes back in the form in which it was typed.
        QCOMPARE(listarPaginaVideos(bd_, a, 1, clausulaOrdem(0)).at(1).data, datas[1]);
    }

    // Next, previous and the position follow the order the pages list, ties broken by insertion: rows of
    // one date, rows without a date (another tool's NULL, first in the ascending order) and a text that is
    // no date (after every date), with another category's rows in between.
    void vizinhosNasOrdens_data() {
        QTest::addColumn<int>("escolha");
        QTest::addColumn<QString>("esperada"); // the category's videos, one letter each, in that order
        QTest::newRow("inserção") << 0 << u"abcdefgh"_s;
        QTest::newRow("inserção, do fim") << 1 << u"hgfedcba"_s;
        QTest::newRow("data") << 2 << u"dgbfache"_s;
        QTest::newRow("data, do fim") << 3 << u"ehcafbgd"_s;
        // Titles with letter case and accents aside, then the text itself; durations as numbers (a live
        // broadcast's -1 first); channels all the same: insertion.
        QTest::newRow("título") << 4 << u"gcfbdhae"_s;
        QTest::newRow("título, do fim") << 5 << u"eahdbfcg"_s;
        QTest::newRow("canal") << 6 << u"abcdefgh"_s;
        QTest::newRow("canal, do fim") << 7 << u"hgfedcba"_s;
        QTest::newRow("duração") << 8 << u"egfbdcha"_s;
        QTest::newRow("duração, do fim") << 9 << u"ahcdbfge"_s;
    }

    void vizinhosNasOrdens() {
        QFETCH(int, escolha);
        QFETCH(QString, esperada);
        const qint64 c = novaCategoria(u"Um"_s, u"C"_s);
        const qint64 outra = novaCategoria(u"Um"_s, u"Outra"_s);
        const auto id = [](QChar letra) { return QString(11, letra); };
        const QList<std::pair<QChar, QString>> datas = {{u'a', u"01/03/2015"_s}, {u'b', u"01/01/2014"_s},
                                                        {u'c', u"01/03/2015"_s}, {u'd', QString()},
                                                        {u'e', u"sem data"_s},   {u'f', u"01/01/2014"_s},
                                                        {u'g', QString()},       {u'h', u"01/03/2015"_s}};
        const QHash<QChar, std::pair<QString, qint64>> titulos = {
            {u'a', {u"beta"_s, 300}}, {u'b', {u"Ácido"_s, 100}}, {u'c', {u"abc"_s, 200}},
            {u'd', {u"BETA"_s, 100}}, {u'e', {u"gama"_s, -1}},   {u'f', {u"ação"_s, 50}},
            {u'g', {QString(), 0}},   {u'h', {u"Beta"_s, 200}}};
        for (const auto& [letra, data] : datas) {
            LinhaVideo v = video(id(letra), c, titulos[letra].first, data);
            v.tempo = titulos[letra].second;
            QVERIFY(inserirVideo(bd_, v));
            QVERIFY(inserirVideo(bd_, video(id(letra).toUpper() + u'x', outra, u"t"_s, u"01/02/2014"_s)));
        }
        QVERIFY(QSqlQuery(bd_).exec(u"UPDATE tb_videos SET video_data = NULL WHERE video_data = ''"_s));
        const QString ordem = clausulaOrdem(escolha);
        QStringList esperados;
        for (const QChar letra : esperada)
            esperados.append(id(letra));
        QCOMPARE(codigos(listarPaginaVideos(bd_, c, 1, ordem)), esperados);

        for (qsizetype i = 0; i < esperados.size(); ++i) {
            const QString& v = esperados[i];
            const auto proximo = i + 1 < esperados.size() ? std::optional(esperados[i + 1]) : std::nullopt;
            const auto anterior = i > 0 ? std::optional(esperados[i - 1]) : std::nullopt;
            QCOMPARE(vizinhoNaCategoria(bd_, v, c, ordem, 1), proximo);
            QCOMPARE(vizinhoNaCategoria(bd_, v, c, ordem, -1), anterior);
            QCOMPARE(posicaoVideo(bd_, v, c, ordem), i + 1);
        }
        // A video of another category, or of none, has no place here.
        QCOMPARE(vizinhoNaCategoria(bd_, id(u'A') + u'x', c, ordem, 1), std::nullopt);
        QCOMPARE(posicaoVideo(bd_, u"naoestaaqui"_s, c, ordem), 0);
        QVERIFY_THROWS_EXCEPTION(Erro, vizinhoNaCategoria(bd_, id(u'a'), c, u"ORDER BY video_titulo"_s, 1));
        QVERIFY_THROWS_EXCEPTION(Erro, posicaoVideo(bd_, id(u'a'), c, u"ORDER BY video_titulo"_s));
    }

    // Two copies of the program making the same name at once: the second waits for the first one's
    // transaction and finds what it made, instead of testing before it committed and making a second.
    void criacaoNumSoPasso_data() {
        QTest::addColumn<bool>("categoria");
        QTest::newRow("biblioteca") << false;
        QTest::newRow("categoria") << true;
    }

    void criacaoNumSoPasso() {
        QFETCH(bool, categoria);
        QVERIFY(inserirBiblioteca(bd_, u"Mãe"_s));
        const qint64 mae =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Mãe"_s);
        const auto criar = [&](const QSqlDatabase& bd, const QString& nome) {
            return categoria ? criarCategoria(bd, nome, mae) : criarBiblioteca(bd, nome);
        };
        QSqlQuery primeira(bd_);
        QVERIFY(primeira.exec(u"BEGIN IMMEDIATE"_s));
        const ResultadoCriacao feita = criar(bd_, u"Ação"_s);
        QCOMPARE(feita.estado, ResultadoCriacao::Estado::criada);
        ResultadoCriacao daOutra;
        std::thread outra([&] {
            {
                QSqlDatabase bd = abrirBancoDados(arquivo_, u"outraCopia"_s);
                daOutra = criar(bd, u"AÇÃO"_s);
            }
            fecharBancoDados(u"outraCopia"_s);
        });
        // Long enough for the other copy to be waiting for the lock.
        QThread::msleep(300);
        QVERIFY(primeira.exec(u"COMMIT"_s));
        outra.join();
        QCOMPARE(daOutra.estado, ResultadoCriacao::Estado::existente);
        QCOMPARE(daOutra.codigo, feita.codigo);
        QCOMPARE(daOutra.nome, u"Ação"_s);
        if (categoria)
            QCOMPARE(listarCategorias(bd_, mae).size(), 1);
        else
            QCOMPARE(listarBibliotecas(bd_), (QStringList{u"Ação"_s, u"Mãe"_s}));
    }

    // Another tool cannot compute the program's keys: the names it adds or changes are compared by
    // themselves, and a key it leaves behind a rename never stands for the old name.
    void nomesDeOutraFerramenta() {
        QVERIFY(inserirBiblioteca(bd_, u"Ação"_s));
        QVERIFY(inserirBiblioteca(bd_, u"Jazz"_s));
        comoOutraFerramenta(arquivo_, u"INSERT INTO tb_biblioteca (biblioteca_nome) VALUES ('Música')"_s);
        comoOutraFerramenta(
            arquivo_, u"UPDATE tb_biblioteca SET biblioteca_nome = 'Blues' WHERE biblioteca_nome = 'Jazz'"_s);
        QCOMPARE(criarBiblioteca(bd_, u"MÚSICA"_s).estado, ResultadoCriacao::Estado::existente);
        QCOMPARE(criarBiblioteca(bd_, u"BLUES"_s).nome, u"Blues"_s);
        QVERIFY(bibliotecaExiste(bd_, u"ação"_s));
        QCOMPARE(criarBiblioteca(bd_, u"jazz"_s).estado, ResultadoCriacao::Estado::criada);
        QVERIFY(!renomearBiblioteca(bd_, u"Ação"_s, u"música"_s));
        // A rename by the program keeps the key: the new name is found by it, the old one is free.
        QVERIFY(renomearBiblioteca(bd_, u"Música"_s, u"MPB"_s));
        QCOMPARE(criarBiblioteca(bd_, u"mpb"_s).estado, ResultadoCriacao::Estado::existente);
        QCOMPARE(criarBiblioteca(bd_, u"música"_s).estado, ResultadoCriacao::Estado::criada);
        QCOMPARE(listarBibliotecas(bd_),
                 (QStringList{u"Ação"_s, u"Blues"_s, u"MPB"_s, u"jazz"_s, u"música"_s}));
    }

    // Files of version 8 may hold names made twice by two imports at once: the upgrade merges them into the
    // first one made, with everything the others held; the same name in another library stays apart.
    void atualizacaoComNomesRepetidos() {
        cleanup();
        arquivo_ = pasta_.filePath(u"v8.abs"_s);
        {
            QSqlDatabase bd = interno::abrirConexaoSimples(arquivo_, conexao);
            interno::atualizarEstrutura(bd, 8);
            QSqlQuery q(bd);
            for (const char* sql : {
                     "INSERT INTO tb_biblioteca VALUES (1, 'Música'), (2, 'MÚSICA'), (3, 'Filmes'), (4, "
                     "'música')",
                     "INSERT INTO tb_categoria VALUES (1, 'Rock', 1), (2, 'ROCK', 2), (3, 'Jazz', 2), (4, "
                     "'rock', 4),"
                     " (5, 'Rock', 3), (6, 'Pop', 1), (7, 'POP', 1)",
                     "INSERT INTO tb_videos (video_id, video_codigo, video_titulo, video_categoria_codigo,"
                     " video_tempo_salvo) VALUES (1, 'v1', 'um', 1, 0), (2, 'v2', 'dois', 1, 10),"
                     " (3, 'v1', 'um de novo', 2, 25), (4, 'v3', 'três', 2, 0), (5, 'v4', 'quatro', 4, 0),"
                     " (6, 'v5', 'cinco', 6, 3), (7, 'v5', 'cinco de novo', 7, 7), (8, 'v6', 'seis', 7, 0),"
                     " (9, 'v1', 'um em filmes', 5, 0)",
                     "INSERT INTO tb_tocados (video_codigo, video_titulo, categoria_codigo) VALUES ('v3', "
                     "'três', 2)",
                 })
                QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
            q = QSqlQuery();
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        bd_ = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(umValor(bd_, u"PRAGMA user_version"_s), interno::versaoEstrutura());
        QCOMPARE(listarBibliotecas(bd_), (QStringList{u"Filmes"_s, u"Música"_s}));
        QStringList categorias;
        for (qint64 b : {1, 3})
            for (const LinhaCategoria& c : listarCategorias(bd_, b)) {
                QStringList videos;
                for (const LinhaVideo& v : listarVideosCategoria(bd_, c.codigo))
                    videos.append(u"%1 %2 %3"_s.arg(v.codigo, v.titulo).arg(v.tempoSalvo));
                categorias.append(u"%1/%2: %3"_s.arg(b).arg(c.nome, videos.join(u", "_s)));
            }
        // A video in both is kept once, the first one's row with the other's saved time when it had none.
        QCOMPARE(categorias, (QStringList{u"1/Jazz: "_s, u"1/Pop: v5 cinco 3, v6 seis 0"_s,
                                          u"1/Rock: v1 um 25, v2 dois 10, v3 três 0, v4 quatro 0"_s,
                                          u"3/Rock: v1 um em filmes 0"_s}));
        QCOMPARE(ultimosTocados(bd_).first().categoria, 1);
        QCOMPARE(criarCategoria(bd_, u"ROCK"_s, 1).codigo, 1);
    }

    // Under the Brazilian locale these texts are not full dates, either in form or because the day
    // does not exist. They come back unchanged: 5/1/2015 does not turn into 05/01/2015.
    void textoQueNaoEData_data() {
        QTest::addColumn<QString>("data");
        QTest::newRow("vazia") << QString();
        QTest::newRow("palavras") << u"sem data"_s;
        QTest::newRow("dia que não existe") << u"31/02/2015"_s;
        QTest::newRow("sem zeros") << u"5/1/2015"_s;
        QTest::newRow("ano curto") << u"05/01/15"_s;
    }

    void textoQueNaoEData() {
        QFETCH(QString, data);
        // No category was created in this test. The video is stored under number 1 all the same.
        QVERIFY(inserirVideo(bd_, video(u"qualquer123"_s, 1, u"t"_s, data)));
        QCOMPARE(lerVideo(bd_, u"qualquer123"_s, 1)->data, data);
    }

    void atualizacaoDaPrimeiraVersao() {
        cleanup();
        const QString antigo = QFINDTESTDATA("dados/bd_library_v1.abs");
        QVERIFY(!antigo.isEmpty());
        arquivo_ = pasta_.filePath(u"v1.abs"_s);
        QVERIFY(QFile::copy(antigo, arquivo_));
        QFile(arquivo_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Its short dates are the system's (pt_BR), whatever language the program shows now.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        bd_ = abrirBancoDados(arquivo_, conexao);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(umValor(bd_, u"PRAGMA user_version"_s), interno::versaoEstrutura());
        QCOMPARE(umValor(bd_, u"SELECT count(*) FROM tb_videos WHERE video_data = '2015-01-05'"_s), 1);
        // The three tables, one counter for the search, the resume positions, the videos last played and
        // the followed channels with their feed; nothing derived from the library's titles.
        QSqlQuery tabelas(bd_);
        QVERIFY(tabelas.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s));
        QStringList nomes;
        while (tabelas.next())
            nomes.append(tabelas.value(0).toString());
        QCOMPARE(nomes, (QStringList{u"sqlite_sequence"_s, u"tb_assistidos"_s, u"tb_biblioteca"_s,
                                     u"tb_canais_seguidos"_s, u"tb_categoria"_s, u"tb_contador_titulos"_s,
                                     u"tb_feed"_s, u"tb_feed_palavras"_s, u"tb_retomar"_s, u"tb_tocados"_s,
                                     u"tb_videos"_s}));
        QCOMPARE(umValor(bd_, u"SELECT count(*) FROM sqlite_master WHERE sql LIKE '%lower(%'"_s), 0);

        QCOMPARE(listarBibliotecas(bd_), (QStringList{u"Filmes"_s, u"Música"_s}));
        QCOMPARE(listarCategorias(bd_, 1).first().nome, u"Rock"_s);
        // Of the repeated pair the first row stays; the row deleted before stays deleted.
        QCOMPARE(contarVideos(bd_, 1), 3);
        QCOMPARE(contarVideos(bd_, 2), 1);
        const std::optional<LinhaVideo> a = lerVideo(bd_, u"aaaaaaaaaaa"_s, 1);
        QVERIFY(a);
        QCOMPARE(a->titulo, u"Ação no AÇÚCAR"_s);
        QCOMPARE(a->descricao, u"linha 1\nlinha 2"_s);
        QCOMPARE(a->data, u"05/01/2015"_s);
        QCOMPARE(a->tempo, 100);
        QCOMPARE(lerVideo(bd_, u"bbbbbbbbbbb"_s, 1)->tempoSalvo, 30);
        QCOMPARE(codigos(listarPaginaVideos(bd_, 1, 1, clausulaOrdem(2))),
                 (QStringList{u"bbbbbbbbbbb"_s, u"aaaaaaaaaaa"_s, u"ccccccccccc"_s}));
        QCOMPARE(lerVideo(bd_, u"ccccccccccc"_s, 1)->data, u"sem data"_s);
        QCOMPARE(contarBusca(bd_, u"açúcar"_s), 1);

        // The pair is now unique, and identifiers of old rows are not handed out again.
        QVERIFY(!inserirVideo(bd_, video(u"aaaaaaaaaaa"_s, 1)));
        QVERIFY(inserirVideo(bd_, video(u"novo1234567"_s, 1)));
        QCOMPARE(umValor(bd_, u"SELECT video_id FROM tb_videos WHERE video_codigo = 'novo1234567'"_s), 7);

        // Opening it again changes nothing.
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao);
        bd_ = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(contarVideos(bd_, 1), 4);
        QCOMPARE(lerVideo(bd_, u"aaaaaaaaaaa"_s, 1)->data, u"05/01/2015"_s);
    }

    // A file of the layout before the title search moved into memory, written by that program: its
    // lowered titles, packed pieces, notes and their triggers go; the rows, the row numbers handed out
    // and the titles as the file holds them stay, and another tool may change a title again.
    void atualizacaoDaVersao5() {
        cleanup();
        const QString antigo = QFINDTESTDATA("dados/bd_library_v5.abs");
        QVERIFY(!antigo.isEmpty());
        arquivo_ = pasta_.filePath(u"v5.abs"_s);
        QVERIFY(QFile::copy(antigo, arquivo_));
        QFile(arquivo_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        bd_ = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(umValor(bd_, u"PRAGMA user_version"_s), interno::versaoEstrutura());
        QSqlQuery objetos(bd_);
        QVERIFY(objetos.exec(u"SELECT type || ' ' || name FROM sqlite_master"
                             " WHERE name NOT LIKE 'sqlite%' ORDER BY type, name"_s));
        QStringList nomes;
        while (objetos.next())
            nomes.append(objetos.value(0).toString());
        QCOMPARE(nomes, (QStringList{u"index ix_biblioteca_nome"_s,
                                     u"index ix_categoria_biblioteca"_s,
                                     u"index ix_feed_canal"_s,
                                     u"index ix_feed_novos"_s,
                                     u"index ix_feed_palavras_codigo"_s,
                                     u"index ix_feed_publicado"_s,
                                     u"index ix_feed_sem_duracao"_s,
                                     u"index ix_videos_categoria"_s,
                                     u"index ix_videos_categoria_data"_s,
                                     u"index ix_videos_titulos"_s,
                                     u"index ux_biblioteca_chave"_s,
                                     u"index ux_categoria_chave"_s,
                                     u"table tb_assistidos"_s,
                                     u"table tb_biblioteca"_s,
                                     u"table tb_canais_seguidos"_s,
                                     u"table tb_categoria"_s,
                                     u"table tb_contador_titulos"_s,
                                     u"table tb_feed"_s,
                                     u"table tb_feed_palavras"_s,
                                     u"table tb_retomar"_s,
                                     u"table tb_tocados"_s,
                                     u"table tb_videos"_s,
                                     u"trigger tr_assistido_desmarcado"_s,
                                     u"trigger tr_assistido_marcado"_s,
                                     u"trigger tr_assistido_trocado"_s,
                                     u"trigger tr_feed_assistido"_s,
                                     u"trigger tr_feed_palavras_marcas"_s,
                                     u"trigger tr_feed_removido"_s,
                                     u"trigger tr_tb_biblioteca_nome"_s,
                                     u"trigger tr_tb_categoria_nome"_s,
                                     u"trigger tr_titulos_alterado"_s,
                                     u"trigger tr_titulos_fora_de_ordem"_s,
                                     u"trigger tr_titulos_removido"_s}));
        QCOMPARE(umValor(bd_, u"SELECT count(*) FROM sqlite_master WHERE sql LIKE '%lower(%'"_s), 0);

        QCOMPARE(listarBibliotecas(bd_), (QStringList{u"Filmes"_s, u"Música"_s}));
        QCOMPARE(codigos(listarPaginaVideos(bd_, 1, 1, clausulaOrdem(0))),
                 (QStringList{u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"fffffffffff"_s}));
        QCOMPARE(codigos(listarPaginaVideos(bd_, 2, 1, clausulaOrdem(0))),
                 (QStringList{u"ccccccccccc"_s, u"bbbbbbbbbbb"_s}));
        const std::optional<LinhaVideo> a = lerVideo(bd_, u"aaaaaaaaaaa"_s, 1);
        QVERIFY(a);
        QCOMPARE(a->titulo, u"Ação no AÇÚCAR"_s);
        QCOMPARE(a->descricao, u"linha 1\nlinha 2"_s);
        QCOMPARE(a->data, u"05/01/2015"_s);
        QCOMPARE(lerVideo(bd_, u"bbbbbbbbbbb"_s, 1)->tempoSalvo, 30);
        // The search reads the titles as the rows hold them, not the old packed copies.
        const QStringList buscas = {u"clássico"_s, u"piano"_s, u"removido"_s, u"à frente"_s,
                                    u"ação"_s,     u"época"_s, u""_s};
        QCOMPARE(contarBusca(bd_, u"CLÁSSICO TROCADO"_s), 1);
        QCOMPARE(contarBusca(bd_, u"removido"_s), 0);
        conferirComoLike(bd_, buscas, u"upgraded"_s);
        // Another tool changes a title: nothing in the file goes out of step with it.
        comoOutraFerramenta(arquivo_, u"UPDATE tb_videos SET video_titulo = 'ÉPOCA nova'"
                                      " WHERE video_codigo = 'ccccccccccc'"_s);
        QCOMPARE(contarBusca(bd_, u"época"_s), 1);
        conferirComoLike(bd_, buscas, u"changed by another tool"_s);
        // Row numbers handed out by the old program are not handed out again.
        QVERIFY(inserirVideo(bd_, video(u"novo1234567"_s, 1)));
        QCOMPARE(umValor(bd_, u"SELECT video_id FROM tb_videos WHERE video_codigo = 'novo1234567'"_s), 4201);
    }

    void duasCopiasDoPrograma() {
        // Two connections in one process stand for two running copies. Each has its own name but
        // both point to the same file.
        QSqlDatabase outra = abrirBancoDados(arquivo_, u"outraCopia"_s);
        QVERIFY(inserirBiblioteca(bd_, u"Vista pela outra"_s));
        QCOMPARE(listarBibliotecas(outra), QStringList{u"Vista pela outra"_s});
        QVERIFY(inserirVideo(outra, video(u"daoutra1234"_s, 5)));
        QVERIFY(videoNaCategoria(bd_, u"daoutra1234"_s, 5));
        // A search sees what either copy wrote after the previous search.
        QCOMPARE(contarBusca(bd_, u"título"_s), 1);
        QVERIFY(inserirVideo(outra, video(u"daoutra5678"_s, 5)));
        // The counts follow the default title of video(). The second video makes 2, renaming it
        // leaves 1, the program's own new video makes 2 again, and removing the renamed one no
        // longer changes that.
        QCOMPARE(contarBusca(bd_, u"título"_s), 2);
        const QList<LinhaVideo> achados = listarPaginaBusca(bd_, u"título"_s, 1);
        QCOMPARE(achados.size(), 2);
        // The listing follows the order of adding, so the video written last by the other copy is
        // the last row.
        QCOMPARE(achados.last().codigo, u"daoutra5678"_s);
        gravarTituloDescricao(bd_, u"Outro nome"_s, {}, u"daoutra5678"_s, 5);
        QCOMPARE(contarBusca(bd_, u"título"_s), 1);
        QCOMPARE(listarPaginaBusca(bd_, u"outro nome"_s, 1).first().codigo, u"daoutra5678"_s);
        QVERIFY(inserirVideo(bd_, video(u"proprio0001"_s, 5)));
        QCOMPARE(contarBusca(bd_, u"título"_s), 2);
        QVERIFY(removerVideo(outra, u"daoutra5678"_s, 5));
        QCOMPARE(contarBusca(bd_, u"outro nome"_s), 0);
        QCOMPARE(contarBusca(bd_, u"título"_s), 2);
        gravarTempoSalvo(bd_, 42, u"daoutra1234"_s, 5);
        // A variable is needed because tempoVideo() may write the category back into it.
        QString categoria = u"5"_s;
        QCOMPARE(mirvane::tempoVideo(outra, u"daoutra1234"_s, categoria, false), 42);
        outra = QSqlDatabase();
        fecharBancoDados(u"outraCopia"_s);
    }

    // A move copies the row and removes the source in one transaction: it either happens whole or
    // leaves both categories as they were.
    void moverVideo() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Um"_s, u"B"_s);
        LinhaVideo v = video(u"movido00001"_s, a, u"Título \"movido\""_s, u"05/01/2015"_s);
        // The resume position is part of the row, so a move has to take it along like the title
        // and the date.
        v.tempoSalvo = 42;
        QVERIFY(inserirVideo(bd_, v));
        // This video is put into both categories, which makes the target of the later move already
        // occupied.
        QVERIFY(inserirVideo(bd_, video(u"jaemb00001"_s, a)));
        QVERIFY(inserirVideo(bd_, video(u"jaemb00001"_s, b)));

        QVERIFY(mirvane::moverVideo(bd_, u"movido00001"_s, a, b));
        QVERIFY(!videoNaCategoria(bd_, u"movido00001"_s, a));
        LinhaVideo esperado = v;
        esperado.categoria = b;
        const std::optional<LinhaVideo> movido = lerVideo(bd_, u"movido00001"_s, b);
        QVERIFY(movido);
        QCOMPARE(movido->titulo, esperado.titulo);
        QCOMPARE(movido->descricao, esperado.descricao);
        QCOMPARE(movido->data, esperado.data);
        QCOMPARE(movido->tempoSalvo, 42);

        // Already in the target, or not in the source: refused, nothing changes.
        QVERIFY(!mirvane::moverVideo(bd_, u"jaemb00001"_s, a, b));
        // The refusal must not remove the source either, even though the target already has a
        // video with that code.
        QVERIFY(videoNaCategoria(bd_, u"jaemb00001"_s, a));
        QVERIFY(videoNaCategoria(bd_, u"jaemb00001"_s, b));
        QVERIFY(!mirvane::moverVideo(bd_, u"nenhum00001"_s, a, b));

        // The removal fails after the copy was made: the copy goes too.
        QSqlQuery q(bd_);
        // The trigger lets the copy into the target go through and stops the deletion that
        // follows, the one moment at which the video would be in both categories.
        QVERIFY(q.exec(u"CREATE TEMP TRIGGER falha BEFORE DELETE ON tb_videos"
                       " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"_s));
        QVERIFY(!mirvane::moverVideo(bd_, u"movido00001"_s, b, a));
        QVERIFY(videoNaCategoria(bd_, u"movido00001"_s, b));
        QVERIFY(!videoNaCategoria(bd_, u"movido00001"_s, a));
        QVERIFY(q.exec(u"DROP TRIGGER temp.falha"_s));
        // With the trigger gone the same move succeeds, so the failed attempt left neither a
        // transaction open nor a copy in the way.
        QVERIFY(mirvane::moverVideo(bd_, u"movido00001"_s, b, a));
    }

    // Files that are not a sound library of this version are refused before anything in them is
    // changed, and say why.
    void arquivosRecusados_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("motivo");
        // The reasons are turned into int so that they fit a plain test column. The test converts
        // the reason it catches in the same way.
        const int danificado = static_cast<int>(ErroBancoDados::Motivo::danificado);
        const int maisNovo = static_cast<int>(ErroBancoDados::Motivo::maisNovo);
        QTest::newRow("bytes ao acaso") << u"acaso"_s << danificado;
        QTest::newRow("cortado") << u"cortado"_s << danificado;
        QTest::newRow("tabela apagada") << u"sem tabela"_s << danificado;
        QTest::newRow("coluna a menos") << u"sem coluna"_s << danificado;
        QTest::newRow("outro banco sem versão") << u"outro"_s << danificado;
        QTest::newRow("mais novo, com diário") << u"novo diario"_s << maisNovo;
        QTest::newRow("mais novo, com log") << u"novo wal"_s << maisNovo;
    }

    void arquivosRecusados() {
        QFETCH(QString, caso);
        QFETCH(int, motivo);
        // 400 videos spread the file over many pages, so cutting it in half takes away pages that
        // the rest still refers to.
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        for (int i = 0; i < 400; ++i)
            QVERIFY(inserirVideo(bd_, video(u"v%1"_s.arg(i, 10, 10, QLatin1Char('0')), a)));
        // The file is altered from outside below, so the program's connection has to be closed
        // first.
        cleanup();
        const auto comando = [&](const QString& sql) {
            {
                QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"outra"_s);
                bd.setDatabaseName(arquivo_);
                QVERIFY(bd.open());
                QSqlQuery q(bd);
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
                // The statement is released before close(), and the handle at the end of the block
                // before the name is removed. The last connection to close also brings a
                // write-ahead log back into the main file, which matters because the bytes are
                // compared later.
                q = QSqlQuery();
                bd.close();
            }
            QSqlDatabase::removeDatabase(u"outra"_s);
        };
        QFile f(arquivo_);
        if (caso == u"acaso"_s) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The pattern looks random but is the same on each run, so a failure can be repeated.
            // It begins with a zero byte, not with the header of an SQLite file.
            for (int i = 0; i < 5000; ++i)
                f.putChar(static_cast<char>(i * 31 % 253));
            f.close();
        } else if (caso == u"cortado"_s) {
            QVERIFY(f.resize(f.size() / 2));
        } else if (caso == u"sem tabela"_s) {
            comando(u"DROP TABLE tb_categoria"_s);
        } else if (caso == u"sem coluna"_s) {
            comando(u"ALTER TABLE tb_videos DROP COLUMN video_canalid"_s);
        } else if (caso == u"outro"_s) {
            // With the file gone, SQLite creates a new one. It is a sound database with version
            // number 0 and a table that has nothing to do with the library.
            QVERIFY(f.remove());
            comando(u"CREATE TABLE notas (texto TEXT)"_s);
        } else {
            // The two cases of a newer file differ only in the journal mode stored in it. The
            // other one keeps the mode that the library left there.
            if (caso == u"novo diario"_s)
                comando(u"PRAGMA journal_mode = DELETE"_s);
            // 99 is above the 8 that this program writes, so the file counts as newer and must not
            // be taken for a damaged one.
            comando(u"PRAGMA user_version = 99"_s);
        }
        // Read after the damage was done and before the program opens the file, so the later
        // comparison shows only what the program itself changed.
        const QByteArray antes = [&] {
            QFile l(arquivo_);
            return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
        }();
        try {
            bd_ = abrirBancoDados(arquivo_, conexao);
            QFAIL("opened");
        } catch (const ErroBancoDados& e) {
            QCOMPARE(static_cast<int>(e.motivo()), motivo);
            // The message must name the file in the platform's own path style.
            QVERIFY(e.texto().contains(QDir::toNativeSeparators(arquivo_)));
        }
        // A refused file must not leave its connection registered, or the next attempt would find
        // the name in use.
        QVERIFY(!QSqlDatabase::contains(conexao));
        QFile depois(arquivo_);
        QVERIFY(depois.open(QIODevice::ReadOnly));
        QVERIFY(depois.readAll() == antes);
        // Merely reading a file in write-ahead mode can create a log beside it, so the refusal has
        // to leave the folder clean as well.
        QVERIFY(!QFile::exists(arquivo_ + u"-wal"_s));
    }

    // A file nobody may write is read, and every change to it is refused without a trace.
    void somenteLeitura() {
        const qint64 a = novaCategoria(u"Um"_s, u"A"_s);
        const qint64 b = novaCategoria(u"Um"_s, u"B"_s);
        QVERIFY(inserirVideo(bd_, video(u"guardado001"_s, a, u"Guardado"_s)));
        // The permissions are changed only after the writing connection is closed, so that opening
        // the file again meets a file it may not write.
        cleanup();
        QFile::setPermissions(arquivo_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const auto bytes = [&] {
            QFile f(arquivo_);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray antes = bytes();
        bd_ = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(listarBibliotecas(bd_), QStringList{u"Um"_s});
        QCOMPARE(contarBusca(bd_, u"guardado"_s), 1);
        // Operations that answer a bool report the refusal as false. gravarTempoSalvo() has no
        // such answer and throws instead.
        QVERIFY(!inserirBiblioteca(bd_, u"Dois"_s));
        QVERIFY(!removerBiblioteca(bd_, 1));
        QVERIFY(!removerCategoria(bd_, a));
        QVERIFY(!removerVideo(bd_, u"guardado001"_s, a));
        QVERIFY(!mirvane::moverVideo(bd_, u"guardado001"_s, a, b));
        QVERIFY_THROWS_EXCEPTION(Erro, gravarTempoSalvo(bd_, 5, u"guardado001"_s, a));
        QCOMPARE(listarBibliotecas(bd_), QStringList{u"Um"_s});
        QVERIFY(videoNaCategoria(bd_, u"guardado001"_s, a));
        cleanup();
        // The comparison comes after closing, because that is when changes waiting in a log would
        // reach the main file.
        QVERIFY(bytes() == antes);
        // Some platforms do not delete a read-only file, and the temporary folder has to be
        // removable at the end.
        QFile::setPermissions(arquivo_, QFile::ReadOwner | QFile::WriteOwner);
    }

    void erros() {
        QVERIFY_THROWS_EXCEPTION(Erro, clausulaOrdem(quantidadeOrdens));
        QVERIFY_THROWS_EXCEPTION(Erro, listarPaginaVideos(bd_, 1, 1, u"ORDER BY video_titulo"_s));
        QVERIFY_THROWS_EXCEPTION(
            Erro, listarPaginaVideos(bd_, 1, 1, u"ORDER BY video_id ASC; DELETE FROM tb_videos"_s));
        QVERIFY_THROWS_EXCEPTION(Erro, buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome = '' OR 1"_s,
                                                    u"biblioteca_codigo"_s, {}));
        QVERIFY_THROWS_EXCEPTION(Erro, buscarCodigo(bd_, u"sqlite_master"_s, u"name"_s, u"rootpage"_s, {}));

        // A failing statement rises from the operations that do not answer a bool.
        QVERIFY(inserirVideo(bd_, video(u"video000001"_s, 1)));
        QSqlQuery q(bd_);
        QVERIFY(q.exec(u"CREATE TEMP TRIGGER falha BEFORE UPDATE ON tb_videos"
                       " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"_s));
        QVERIFY_THROWS_EXCEPTION(Erro, gravarTempoSalvo(bd_, 1, u"video000001"_s, 1));
        try {
            gravarTituloDescricao(bd_, u"t"_s, u"d"_s, u"video000001"_s, 1);
            QFAIL("no error");
        } catch (const Erro& e) {
            QVERIFY2(e.texto().contains(u"falha simulada"_s), qPrintable(e.texto()));
        }

        // A file that is not a database.
        QFile lixo(pasta_.filePath(u"lixo.abs"_s));
        QVERIFY(lixo.open(QIODevice::WriteOnly));
        lixo.write(QByteArray(4096, 'x'));
        lixo.close();
        QVERIFY_THROWS_EXCEPTION(Erro, abrirBancoDados(lixo.fileName(), u"lixo"_s));
        QVERIFY(!QSqlDatabase::contains(u"lixo"_s));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TesteBanco)
#include "teste_banco.moc"
