// Exchange files: the exact bytes written, what the reader accepts, mends and refuses, the atomic
// write, and storing the entries in a library file (round trip, twice, failures counted).
#include "base/erro.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "formatos/arquivoTroca.h"
#include "formatos/importacao.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

// Gives an empty array when the file cannot be opened, the same as for an empty file, so a test
// that relies on the content must check for that first.
QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Leaves categoria unset; a row meant for the library needs it filled in before inserirVideo, as
// idaEVolta does.
LinhaVideo linha(const QString& codigo, const QString& titulo, const QString& canal, qint64 tempo,
                 const QString& data, const QString& descricao, const QString& canalId, qint64 salvo) {
    LinhaVideo v;
    v.codigo = codigo;
    v.titulo = titulo;
    v.canal = canal;
    v.tempo = tempo;
    v.data = data;
    v.descricao = descricao;
    v.canalId = canalId;
    v.tempoSalvo = salvo;
    return v;
}

// The two rows of the hand-written file tests/dados/troca_dois.mrv.
QList<LinhaVideo> linhasDoArquivoDois() {
    // Together the rows cover markup characters, quotes, letters outside ASCII, an emoji beyond
    // U+FFFF, a tab, control characters, a CRLF inside a value and an empty description. Changing
    // a field here means changing the hand-written file too, as arquivoExato compares them byte
    // for byte.
    return {linha(u"abcDEF12345"_s, u"Rock <Live> & Café €5 😀"_s, u"Estúdio \"Aurora\""_s, 215,
                  u"20/12/2014"_s, QString(), u"UCestudioAurora"_s, 0),
            linha(u"xyz_-987654"_s, u"It's a\ttab \x01 and ~DEL\x7f"_s, u"Night Owl"_s, 3725, u"06/03/2015"_s,
                  u"Line one\r\nLine two"_s, u"UCnightOwl"_s, 95)};
}

// A pair as the program writes it, without the line layout (readers must not need it).
QByteArray par(const QByteArray& chave, const QByteArray& valor) {
    // The value goes in unescaped, so a row can pass references, CDATA or broken bytes.
    // par("total", "1") gives <total><total>1</total></total>.
    return '<' + chave + "><" + chave + '>' + valor + "</" + chave + "></" + chave + '>';
}

// Declares no encoding and adds no byte-order mark, which in XML means UTF-8.
QByteArray documento(const QByteArray& pares) {
    return "<?xml version=\"1.0\"?>\n<exportacao>\n" + pares + "\n</exportacao>\n";
}

// One line per entry read: "n codigo|titulo|descricao|saved start time".
QStringList resumo(const QList<EntradaTroca>& entradas) {
    QStringList r;
    // The last arg() call searches the text already filled in, so the texts of a row must not
    // contain a percent sign followed by a digit.
    for (const EntradaTroca& e : entradas)
        r.append(u"%1 %2|%3|%4|%5"_s.arg(e.numero).arg(e.codigo, e.titulo, e.descricao).arg(e.tempoSalvo));
    return r;
}

// Opening and closing must use the same connection name, since cleanup() finds the connection by
// it.
const QString conexao = u"bdTroca"_s;

} // namespace

class TesteTroca : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with all its content at the end; the library
    // files and the exported file share it.
    QTemporaryDir pasta_;
    QSqlDatabase bd_;
    // Numbers the sub-folders bd1, bd2 and so on, so that no run opens the library file of an
    // earlier one.
    int execucao_ = 0;

    // Returns the code of the new category, or 0 when it is not found afterwards. The library
    // "Troca" is added on the first call in a run and shared by later ones, which lets idaEVolta
    // have two categories side by side.
    qint64 novaCategoria(const QString& nome) {
        if (!bibliotecaExiste(bd_, u"Troca"_s))
            inserirBiblioteca(bd_, u"Troca"_s);
        const qint64 b =
            buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Troca"_s);
        inserirCategoria(bd_, nome, b);
        // The code is looked up by name after the insert, so names must differ within a test.
        for (const LinhaCategoria& c : listarCategorias(bd_, b))
            if (c.nome == nome)
                return c.codigo;
        return 0;
    }

private slots:
    void init() {
        QVERIFY(pasta_.isValid());
        bd_ = abrirBancoDados(pasta_.filePath(u"bd%1/bd_library.abs"_s.arg(++execucao_)), conexao);
    }

    void cleanup() {
        // The handle is dropped before the connection is closed by name: Qt expects no
        // QSqlDatabase object to be using a connection when it is removed.
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao);
    }

    // The bytes of a file written by hand from the layout, and of an empty category.
    void arquivoExato() {
        const QByteArray esperado = lerArquivo(QFINDTESTDATA("dados/troca_dois.mrv"));
        // Without this check a test file that is not found would only show up as a confusing
        // difference in the next comparison.
        QVERIFY(!esperado.isEmpty());
        QCOMPARE(montarArquivoTroca(linhasDoArquivoDois()), esperado);
        // Fixes the parts that do not depend on any video: the byte-order mark, CRLF line ends,
        // two-space indents and a total that is written even when it is 0.
        QCOMPARE(montarArquivoTroca({}),
                 QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" "
                            "standalone=\"no\"?>\r\n<exportacao>\r\n  <total>\r\n"
                            "    <total>0</total>\r\n  </total>\r\n</exportacao>\r\n"));

        // Read back, every field is what was written.
        const QList<EntradaTroca> lidas = lerArquivoTroca(esperado);
        const QList<LinhaVideo> linhas = linhasDoArquivoDois();
        QCOMPARE(lidas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Entries count from 1, as in the names codigo1 and titulo1, while both lists count
            // from 0.
            QCOMPARE(lidas[i].numero, i + 1);
            QCOMPARE(lidas[i].codigo, linhas[i].codigo);
            QCOMPARE(lidas[i].titulo, linhas[i].titulo);
            QCOMPARE(lidas[i].canal, linhas[i].canal);
            // An entry holds the duration as text; it becomes a number only when stored, which is
            // where falhaDeUmaEntrada tests one that is not numeric.
            QCOMPARE(lidas[i].duracao, QString::number(linhas[i].tempo));
            QCOMPARE(lidas[i].data, linhas[i].data);
            QCOMPARE(lidas[i].descricao, linhas[i].descricao);
            QCOMPARE(lidas[i].idCanal, linhas[i].canalId);
            QCOMPARE(lidas[i].tempoSalvo, linhas[i].tempoSalvo);
        }
    }

    void leitura_data() {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QStringList>("esperado"); // empty with recusado: refused
        QTest::addColumn<bool>("recusado");
        const QByteArray um = par("codigo1", "aaaaaaaaaaa") + par("titulo1", "Um");
        const QStringList soUm{u"1 aaaaaaaaaaa|Um||0"_s};

        QTest::newRow("any document element, names in any case")
            << QByteArray("<Lista><CODIGO1><Codigo1>aaaaaaaaaaa</Codigo1></CODIGO1>"
                          "<Titulo1><TITULO1>Um</TITULO1></Titulo1><TOTAL><Total>1</Total></TOTAL></Lista>")
            << soUm << false;
        QTest::newRow("the first matching child, the first inner element")
            << documento(
                   par("codigo1", "aaaaaaaaaaa") +
                   "<titulo1><outro>x</outro><TITULO1>Primeiro</TITULO1><titulo1>2</titulo1></titulo1>" +
                   par("titulo1", "Segundo") + par("total", "1"))
            << QStringList{u"1 aaaaaaaaaaa|Primeiro||0"_s} << false;
        QTest::newRow("references: pairs join, lone halves mended, beyond U+FFFF, decimal, CDATA")
            << documento(par("codigo1", "aaaaaaaaa&#x41;&#65;") +
                         par("titulo1", "&#xD83D;&#xDE00;|&#55357;&#56832;|&#x1F600;|&#xD83D;x|&#xDE00;") +
                         par("descricao1", "<![CDATA[<b>&amp;</b>]]>&#x9;&#x01;") + par("total", "1"))
            << QStringList{u"1 aaaaaaaaaAA|😀|😀|😀|\uFFFDx|\uFFFD|<b>&amp;</b>\t\x01|0"_s} << false;
        QTest::newRow("white space only reads as empty, other text is kept whole")
            << documento(um + par("descricao1", " \r\n\t ") + par("canal1", "  x  ") + par("total", " 1 "))
            << soUm << false;
        QTest::newRow("missing keys: empty texts and saved start time 0")
            << documento(par("codigo1", "aaaaaaaaaaa") + par("total", "1"))
            << QStringList{u"1 aaaaaaaaaaa|||0"_s} << false;
        QTest::newRow("no total imports nothing") << documento(um) << QStringList() << false;
        QTest::newRow("total not a number imports nothing")
            << documento(um + par("total", "1x")) << QStringList() << false;
        QTest::newRow("total -1 imports nothing")
            << documento(um + par("total", "-1")) << QStringList() << false;
        QTest::newRow("total smaller than the entries")
            << documento(um + par("codigo2", "bbbbbbbbbbb") + par("total", "1")) << soUm << false;
        QTest::newRow("negative or unreadable saved start times are stored as 0")
            << documento(par("codigo1", "aaaaaaaaaaa") + par("tempo_salvo1", "-1") +
                         par("codigo2", "bbbbbbbbbbb") + par("tempo_salvo2", "-7") +
                         par("codigo3", "ccccccccccc") + par("tempo_salvo3", "x9") +
                         par("codigo4", "ddddddddddd") + par("tempo_salvo4", "42") + par("total", "4"))
            << QStringList{u"1 aaaaaaaaaaa|||0"_s, u"2 bbbbbbbbbbb|||0"_s, u"3 ccccccccccc|||0"_s,
                           u"4 ddddddddddd|||42"_s}
            << false;
        QTest::newRow("total far beyond the entries: only those with a codigo, at once")
            << documento(par("codigo1", "aaaaaaaaaaa") + par("codigo2", "bbbbbbbbbbb") +
                         par("titulo3", "no code") + par("codigo4", "<![CDATA[ ]]>") +
                         par("codigo5", "eeeeeeeeeee") + par("codigo05", "zero") + par("total", "2147483647"))
            << QStringList{u"1 aaaaaaaaaaa|||0"_s, u"2 bbbbbbbbbbb|||0"_s, u"5 eeeeeeeeeee|||0"_s} << false;
        QTest::newRow("LF, no byte-order mark, Latin-1 declared, attributes ignored")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n<exportacao a=\"1\" b='&lt;'>\n"
                          "<codigo1 x=\"y\"><codigo1>aaaaaaaaaaa</codigo1></codigo1>\n"
                          "<titulo1><titulo1>Caf\xE9</titulo1></titulo1><total><total>1</total></total>\n"
                          "</exportacao>\n")
            << QStringList{u"1 aaaaaaaaaaa|Café||0"_s} << false;
        QTest::newRow("Windows-1252 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><e>" +
                          par("codigo1", "aaaaaaaaaaa") + par("titulo1", "\x80 5") + par("total", "1") +
                          "</e>")
            << QStringList{u"1 aaaaaaaaaaa|€ 5||0"_s} << false;
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with a byte-order mark")
            << QByteArray(utf16(QString::fromUtf8(documento(um + par("total", "1"))))) << soUm << false;

        // Refused: nothing is read from these.
        const QByteArray corpo = um + par("total", "1");
        QTest::newRow("internal entity") << QByteArray("<!DOCTYPE e [<!ENTITY x \"aaaaaaaaaaa\">]><e>" +
                                                       par("codigo1", "&x;") + par("total", "1") + "</e>")
                                         << QStringList() << true;
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE e SYSTEM \"file:///etc/passwd\"><e>" + corpo +
                          "</e>")
            << QStringList() << true;
        QTest::newRow("entity expansion")
            << QByteArray("<!DOCTYPE e [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><e>" +
                          par("codigo1", "&b;") + par("total", "1") + "</e>")
            << QStringList() << true;
        QTest::newRow("undeclared entity")
            << documento(um + par("canal1", "&nbsp;") + par("total", "1")) << QStringList() << true;
        QTest::newRow("mismatched end tag")
            << QByteArray("<e><codigo1><codigo1>a</CODIGO1></codigo1></e>") << QStringList() << true;
        QTest::newRow("cut short") << documento(corpo).chopped(8) << QStringList() << true;
        QTest::newRow("empty file") << QByteArray() << QStringList() << true;
        QTest::newRow("text after the document") << documento(corpo) + "x" << QStringList() << true;
        QTest::newRow("two document elements") << documento(corpo) + "<e/>" << QStringList() << true;
        QTest::newRow("invalid UTF-8")
            << QByteArray("\xEF\xBB\xBF<e>" + par("codigo1", "a\xC3") + "</e>") << QStringList() << true;
        QTest::newRow("bad character reference")
            << documento(um + par("canal1", "&#x110000;") + par("total", "1")) << QStringList() << true;
        QTest::newRow("attribute without quotes")
            << QByteArray("<e a=1>" + corpo + "</e>") << QStringList() << true;
    }

    // Each file is read and its entries stored in a category of their own: what the library then holds
    // is what was read (no half surrogate reaches the file), and only the entries present are visited.
    void leitura() {
        QFETCH(QByteArray, arquivo);
        QFETCH(QStringList, esperado);
        QFETCH(bool, recusado);
        QList<EntradaTroca> lidas;
        try {
            lidas = lerArquivoTroca(arquivo);
        } catch (const Erro& e) {
            // An Erro is right only in a row marked as refused; in other rows its text is printed
            // as the reason for the failure.
            QVERIFY2(recusado, qPrintable(e.texto()));
            return;
        }
        QVERIFY2(!recusado, "the file was read");
        QCOMPARE(resumo(lidas), esperado);

        const qint64 categoria = novaCategoria(u"Leitura"_s);
        QList<int> visitadas;
        // The callback gets the number of each entry visited. With the huge total in the table
        // this must be 1, 2 and 5, not a count through the gaps.
        const ResumoImportacao r =
            importarEntradas(bd_, lidas, categoria, [&visitadas](int n) { visitadas.append(n); });
        QCOMPARE(r.copiados, esperado.size());
        QStringList numeros, guardados;
        for (const QString& e : esperado) {
            // Splits at the first space only: "1 aaaaaaaaaaa|Um||0" gives "1" and
            // "aaaaaaaaaaa|Um||0", and later spaces stay in the second part.
            numeros.append(e.section(u' ', 0, 0));
            guardados.append(e.section(u' ', 1));
        }
        QStringList vistas;
        for (const int n : std::as_const(visitadas))
            vistas.append(QString::number(n));
        QCOMPARE(vistas, numeros);
        QStringList noBanco;
        for (const LinhaVideo& v : listarVideosCategoria(bd_, categoria))
            noBanco.append(u"%1|%2|%3|%4"_s.arg(v.codigo, v.titulo, v.descricao).arg(v.tempoSalvo));
        // The comparison includes the order: the category must list the videos in the order the
        // file had them.
        QCOMPARE(noBanco, guardados);
    }

    // A write that fails half-way (the disk is full) leaves the file that was there as it was.
    void gravacaoAtomica() {
        const QString alvo = pasta_.filePath(u"exportacao.mrv"_s);
        const QByteArray antigo = montarArquivoTroca(linhasDoArquivoDois());
        gravarArquivoTroca(alvo, antigo);
        QCOMPARE(lerArquivo(alvo), antigo);

        QList<LinhaVideo> muitas;
        for (int i = 0; i < 2000; ++i)
            muitas.append(linhasDoArquivoDois().value(i % 2));
        const QByteArray novo = montarArquivoTroca(muitas);
        // The new content has to be well above the 16 KiB limit set below, or the write would
        // succeed and nothing would be tested.
        QVERIFY(novo.size() > 64 * 1024);

        // Files may not grow beyond 16 KiB for a moment: the write runs out of room.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal
        // would end the process. The old limits are kept so they can be put back.
        rlimit antes{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &antes), 0);
        rlimit pouco = antes;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, but could not raise a lowered hard limit.
        pouco.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &pouco), 0);
        bool falhou = false;
        // The exception is caught by hand and noted in falhou, because a failing QVERIFY returns
        // at once and would leave the small limit in force for the tests that follow.
        try {
            gravarArquivoTroca(alvo, novo);
        } catch (const Erro&) {
            falhou = true;
        }
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &antes), 0);
        QVERIFY(falhou);
        QCOMPARE(lerArquivo(alvo), antigo);
        // Nothing half-written is left beside it either.
        QCOMPARE(QDir(pasta_.path()).entryList({u"exportacao*"_s}, QDir::Files),
                 QStringList{u"exportacao.mrv"_s});

        // With the limit restored the same call replaces the old file, which shows that the size
        // was the reason for the failure.
        gravarArquivoTroca(alvo, novo);
        QCOMPARE(lerArquivo(alvo), novo);
        // A missing folder is an error and is not created, whereas opening a missing file in the
        // next line simply gives an empty list.
        QVERIFY_THROWS_EXCEPTION(Erro, gravarArquivoTroca(pasta_.filePath(u"sem/pasta.mrv"_s), novo));
        QVERIFY(abrirArquivoTroca(pasta_.filePath(u"nao_existe.mrv"_s)).isEmpty());
        // The 2000 entries repeat only two codes: the reader keeps duplicates.
        QCOMPARE(abrirArquivoTroca(alvo).size(), 2000);
    }

    // Export a category and import it into another: every field, in order; the second time, and in
    // the category it came from, everything is already there.
    void idaEVolta() {
        const qint64 origem = novaCategoria(u"Origem"_s);
        const qint64 destino = novaCategoria(u"Destino"_s);
        QList<LinhaVideo> videos = linhasDoArquivoDois();
        videos.append(
            linha(u"mvOutra0001"_s, u"Outro dia"_s, u"Canal"_s, 60, u"20.12.2014"_s, u"d"_s, u"UCc"_s, 7));
        videos.append(
            linha(u"mvOutra0002"_s, u"Sem dia"_s, u"Canal"_s, 61, u"há 2 anos"_s, QString(), QString(), 0));
        for (LinhaVideo& v : videos) {
            v.categoria = origem;
            QVERIFY(inserirVideo(bd_, v));
        }
        const QList<LinhaVideo> escritas = listarVideosCategoria(bd_, origem);
        const QList<EntradaTroca> entradas = lerArquivoTroca(montarArquivoTroca(escritas));

        QList<int> vistos;
        const ResumoImportacao primeira =
            importarEntradas(bd_, entradas, destino, [&](int n) { vistos.append(n); });
        QCOMPARE(vistos, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(primeira.copiados, 4);
        QCOMPARE(primeira.falhas + primeira.existentes, 0);
        const QList<LinhaVideo> lidas = listarVideosCategoria(bd_, destino);
        QCOMPARE(lidas.size(), 4);
        // Dates written under other languages come in as the reader's dates (en_US here: the reader's
        // own order where both orders make one); text that is no date is not kept.
        const QStringList datas{QLocale().toString(QDate(2014, 12, 20), formatoDataCurta()),
                                QLocale().toString(QDate(2015, 6, 3), formatoDataCurta()),
                                QLocale().toString(QDate(2014, 12, 20), formatoDataCurta()), QString()};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lidas[i].codigo, escritas[i].codigo);
            QCOMPARE(lidas[i].titulo, escritas[i].titulo);
            QCOMPARE(lidas[i].canal, escritas[i].canal);
            QCOMPARE(lidas[i].tempo, escritas[i].tempo);
            QCOMPARE(lidas[i].data, datas[i]);
            QCOMPARE(lidas[i].descricao, escritas[i].descricao);
            QCOMPARE(lidas[i].categoria, destino);
            QCOMPARE(lidas[i].canalId, escritas[i].canalId);
            QCOMPARE(lidas[i].tempoSalvo, escritas[i].tempoSalvo);
        }
        QCOMPARE(escritas[3].data, u"há 2 anos"_s); // the library had kept it as text

        for (const qint64 categoria : {destino, origem}) {
            const ResumoImportacao outra = importarEntradas(bd_, entradas, categoria);
            QCOMPARE(outra.existentes, 4);
            QCOMPARE(outra.copiados + outra.falhas, 0);
        }
        QCOMPARE(contarVideos(bd_, destino), 4);
    }

    // The program shows its dates in its language's form (German here); exchange files keep the user's
    // own, the system's (en_US here), so that a file means the same day to older copies of the program.
    void datasNaFormaDoUsuario() {
        QCOMPARE(QLocale::system().name(), u"en_US"_s);
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const qint64 categoria = novaCategoria(u"Alemã"_s);
        const QList<LinhaVideo> escritas{
            linha(u"mvAlema0001"_s, u"Dia"_s, u"Canal"_s, 60, u"20.12.2014"_s, QString(), QString(), 0),
            linha(u"mvAlema0002"_s, u"Texto"_s, u"Canal"_s, 60, u"12/20/2014"_s, QString(), QString(), 0)};
        const QByteArray arquivo = montarArquivoTroca(escritas);
        const QList<EntradaTroca> entradas = lerArquivoTroca(arquivo);
        const ResumoImportacao resumo = importarEntradas(bd_, entradas, categoria);
        const QList<LinhaVideo> lidas = listarVideosCategoria(bd_, categoria);
        QLocale::setDefault(antes);
        QVERIFY(arquivo.contains("<data1>12/20/2014</data1>"));
        QCOMPARE(entradas.value(1).data, u"12/20/2014"_s); // no German date: written as it was
        QCOMPARE(resumo.copiados, 2);
        QCOMPARE(lidas.value(0).data, u"20.12.2014"_s);
        QCOMPARE(lidas.value(1).data, u"20.12.2014"_s);
    }

    // The date of an exchange file written under one language, read under another.
    void datasDeOutrosIdiomas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("leitor");   // the reader's locale
        QTest::addColumn<QString>("esperado"); // ISO, empty for no date
        QTest::newRow("the reader's own form") << u"3/16/2024"_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("day first under a month-first reader")
            << u"16/03/2024"_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("month first under a day-first reader")
            << u"3/16/2024"_s << u"pt_BR"_s << u"2024-03-16"_s;
        QTest::newRow("both orders: the reader's, month first")
            << u"03/04/2024"_s << u"en_US"_s << u"2024-03-04"_s;
        QTest::newRow("both orders: the reader's, day first")
            << u"03/04/2024"_s << u"pt_BR"_s << u"2024-04-03"_s;
        QTest::newRow("another separator, the reader's order")
            << u"03.04.2024"_s << u"en_GB"_s << u"2024-04-03"_s;
        QTest::newRow("German under English") << u"16.03.2024"_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("ISO under German") << u"2024-03-16"_s << u"de_DE"_s << u"2024-03-16"_s;
        QTest::newRow("year first, Korean dots") << u"2024. 3. 16."_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("Bulgarian word after") << u"16.03.2024 г."_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("two-digit year of an older writer") << u"16/03/24"_s << u"en_US"_s << u"2024-03-16"_s;
        QTest::newRow("no day in either order") << u"31/31/2024"_s << u"en_US"_s << QString();
        QTest::newRow("not a date") << u"há 2 anos"_s << u"pt_BR"_s << QString();
        QTest::newRow("three numbers that are no date")
            << u"2 years 3 months 4 days"_s << u"en_US"_s << QString();
        QTest::newRow("a time after the date") << u"16/03/2024 10:30"_s << u"en_US"_s << QString();
        QTest::newRow("empty") << QString() << u"en_US"_s << QString();
    }

    void datasDeOutrosIdiomas() {
        QFETCH(QString, texto);
        QFETCH(QString, leitor);
        QFETCH(QString, esperado);
        QCOMPARE(lerDataTroca(texto, QLocale(leitor)).toString(Qt::ISODate), esperado);
    }

    // Each entry is stored on its own: one that fails is counted and the others stay stored.
    void falhaDeUmaEntrada() {
        const qint64 categoria = novaCategoria(u"Falhas"_s);
        QSqlQuery q(bd_);
        QVERIFY(q.exec(u"CREATE TEMP TRIGGER tr_recusar BEFORE INSERT ON tb_videos "
                       "WHEN new.video_codigo = 'recusado000' BEGIN SELECT RAISE(ABORT, 'no'); END"_s));
        const QList<EntradaTroca> entradas = lerArquivoTroca(
            documento(par("codigo1", "primeiro000") + par("codigo2", "recusado000") +
                      par("codigo3", "terceiro000") + par("duracao3", "abc") + par("total", "3")));
        const ResumoImportacao r = importarEntradas(bd_, entradas, categoria);
        QCOMPARE(r.copiados, 2);
        QCOMPARE(r.falhas, 1);
        QCOMPARE(r.existentes, 0);
        const QList<LinhaVideo> lidas = listarVideosCategoria(bd_, categoria);
        QCOMPARE(lidas.size(), 2);
        QCOMPARE(lidas[0].codigo, u"primeiro000"_s);
        QCOMPARE(lidas[1].tempo, 0); // a duration that is not a number is unknown
        QVERIFY(q.exec(u"DROP TRIGGER tr_recusar"_s));
    }

    // Only video ids are stored: a formula or a line break in a code would be written out raw by the
    // exports. The others are counted apart, by the window's import and by the command's reader.
    void soIdsDeVideoSaoGuardados() {
        const qint64 categoria = novaCategoria(u"Ids"_s);
        const QByteArray arquivo =
            documento(par("codigo1", "dQw4w9WgXcQ") +
                      par("codigo2", "=HYPERLINK(&quot;http://x/&quot;;&quot;a&quot;)") +
                      par("codigo3", "ab&#10;cd") + par("codigo4", " jNQXAC9IVRw ") +
                      par("codigo5", "curto") + par("codigo6", "-abc_DEF-12") + par("total", "6"));
        const ResumoImportacao r = importarEntradas(bd_, lerArquivoTroca(arquivo), categoria);
        QCOMPARE(r.copiados, 3);
        QCOMPARE(r.ignorados, 3);
        QStringList codigos;
        for (const LinhaVideo& v : listarVideosCategoria(bd_, categoria))
            codigos.append(v.codigo);
        QCOMPARE(codigos, (QStringList{u"dQw4w9WgXcQ"_s, u"jNQXAC9IVRw"_s, u"-abc_DEF-12"_s}));

        const ResultadoImportacao lido = lerImportacao(arquivo, u"Ids.mrv"_s);
        QCOMPARE(lido.ignorados, 3);
        QStringList ids;
        for (const EntradaImportada& e : lido.listas.value(0).entradas)
            ids.append(e.id);
        QCOMPARE(ids, codigos);
    }
};

QTEST_GUILESS_MAIN(TesteTroca)
#include "teste_troca.moc"
