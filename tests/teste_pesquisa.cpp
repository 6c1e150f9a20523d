// Search feed address, search templates, the results page and its file.
#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "youtube/pesquisa.h"

#include "geradorFeedPesquisa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

// Fixed addresses that initTestCase hands to the library. The tests here build and compare text
// and use no network client, so nothing has to listen on this port.
const QString site = u"http://127.0.0.1:8123/youtube.com"_s;
const QString api = u"http://127.0.0.1:8123/gdata"_s;

// The link a results page must hold for a video id, including the "#navegador" fragment after the
// query.
QString assistir(const QString& id) {
    return site + u"/watch?v=" + id + u"#navegador";
}

// QVERIFY2 leaves only this helper when the file cannot be opened; the calling test goes on. The
// file is flushed and closed when f goes out of scope, so it can be read back right after the
// call.
void gravar(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(caminho));
    f.write(dados);
}

// A file that cannot be opened gives the same empty array as an empty file, so the comparison in
// the caller is what fails.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Looks the name up in the "dados" folder of the test data and decodes it as UTF-8. A fixture that
// is not found ends up as an empty string.
QString fixture(const char* nome) {
    return QString::fromUtf8(ler(QFINDTESTDATA(QStringLiteral("dados/") + QLatin1String(nome))));
}

// A template in the shipped form: settings in a comment, the entry block in between.
const QByteArray modeloTeste = "<html>\r\n"
                               "<!--\r\n"
                               "[setup]\r\n"
                               "title=Teste\r\n"
                               "width_form=300\r\n"
                               "-->\r\n"
                               "<ul>\r\n"
                               "<thumbnails_source>\r\n"
                               "<li><a href='%ytbvideolink%' title='%ytbvideotitle%'>%ytbvideotitle%</a> "
                               "%ytbvideochannel% [%ytbvideotime%] (%ytbvideoviews%)</li>\r\n"
                               "</thumbnails_source>\r\n"
                               "</ul>\r\n"
                               "</html>\r\n";
// What modeloTeste must leave ahead of the entries. The line with the opening marker belongs to
// neither the head nor the entry block.
const QString cabecaTeste =
    u"<html>\r\n<!--\r\n[setup]\r\ntitle=Teste\r\nwidth_form=300\r\n-->\r\n<ul>\r\n"_s;
const QString caudaTeste = u"</ul>\r\n</html>\r\n"_s;

} // namespace

class TestePesquisa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void urlPesquisa_data();
    void urlPesquisa();
    void modelo_data();
    void modelo();
    void modeloIlegivel();
    void paginaDoFeed();
    void paginaCinquentaEntradas_data();
    void paginaCinquentaEntradas();
    void feedSemEntradas();
    void idiomaDaPagina_data();
    void idiomaDaPagina();
    void entradaFalha_data();
    void entradaFalha();
    void escapes();
    void gravarPagina();
    void pastaRecusada_data();
    void pastaRecusada();
    void modelosInstalados_data();
    void modelosInstalados();

private:
    // Shared by the tests of one run. modelo() overwrites the same modelo.html for each row, and
    // "falta.html" must not be created here because modeloIlegivel() needs it missing.
    QTemporaryDir pasta_;
};

void TestePesquisa::initTestCase() {
    QVERIFY(pasta_.isValid());
    // Brazilian grouping uses dots, so the expected pages show 1.234.567 rather than 1,234,567.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Starts from the default addresses so that only the site and the API change.
    Enderecos e = enderecosPadrao();
    e.site = site;
    e.api = api;
    definirEnderecos(e);
}

void TestePesquisa::urlPesquisa_data() {
    QTest::addColumn<QString>("palavras"); // as typed: the test folds them like the search command
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("ordem");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("fim");
    const QString rel = u"&orderby=relevance"_s;
    QTest::newRow("acentos e maiusculas") << u"Rock Ação"_s << 1 << 0 << 2 << u"rock+acao"_s << rel;
    QTest::newRow("apostrofo some") << u"don't stop"_s << 1 << 0 << 2 << u"dont+stop"_s << rel;
    QTest::newRow("dois espacos") << u"a  b"_s << 1 << 0 << 2 << u"a++b"_s << rel;
    QTest::newRow("so espacos") << u"   "_s << 1 << 0 << 2 << u"+++"_s << rel;
    QTest::newRow("hoje, publicado") << u"rock"_s << 1 << 1 << 0 << u"rock"_s
                                     << u"&orderby=published&time=today"_s;
    QTest::newRow("semana, visualizacoes")
        << u"rock"_s << 1 << 2 << 1 << u"rock"_s << u"&orderby=viewCount&time=this_week"_s;
    QTest::newRow("mes, avaliacao") << u"rock"_s << 51 << 3 << 3 << u"rock"_s
                                    << u"&orderby=rating&time=this_month"_s;
    QTest::newRow("caracteres das palavras") << u"AC/DC & Queen #1 100% c++ a=b?"_s << 1 << 0 << 2
                                             << u"ac%2Fdc+%26+queen+%231+100%25+c%2B%2B+a%3Db%3F"_s << rel;
    QTest::newRow("sem equivalente ascii") << u"日本 rock"_s << 1 << 0 << 2 << u"%3F%3F+rock"_s << rel;
    QTest::newRow("nao reservados ficam") << u"a-b.c_d~e"_s << 1 << 0 << 2 << u"a-b.c_d~e"_s << rel;
}

void TestePesquisa::urlPesquisa() {
    QFETCH(QString, palavras);
    QFETCH(int, inicio);
    QFETCH(int, data);
    QFETCH(int, ordem);
    QFETCH(QString, q);
    QFETCH(QString, fim);
    // montarUrlPesquisa is given words already folded by textoAscii, in the order the search
    // command uses.
    QCOMPARE(montarUrlPesquisa(inicio, textoAscii(palavras), data, ordem),
             api + u"/feeds/api/videos?q=" + q + u"&prettyprint=true&alt=json&max-results=50&start-index=" +
                 QString::number(inicio) + fim);
}

void TestePesquisa::modelo_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("cabeca");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QStringList>("cauda");
    // Text sharing a line with a marker is dropped on both sides: "<ol>", " ignored" and "</ol>"
    // appear in no expected part. The lines between the markers are kept and end in CRLF, although
    // the block is written with LF.
    const QByteArray bloco = "<ol><thumbnails_source> ignored\n<li>%ytbvideotitle%</li>\n<li>2</li>\n"
                             "</thumbnails_source></ol>\n<p>fim</p>\n";
    const QString entrada = u"<li>%ytbvideotitle%</li>\r\n<li>2</li>\r\n"_s;
    const QStringList cauda{u"<p>fim</p>"_s};
    // With no width_form the width falls back to 230.
    QTest::newRow("sem width_form") << "<!--\n[setup]\ntitle=A\n-->\n" + bloco << 230 << u"A"_s
                                    << QStringList{u"<!--"_s, u"[setup]"_s, u"title=A"_s, u"-->"_s} << entrada
                                    << cauda;
    // Section and key names match in either case, spaces around "=" are allowed, and 0x140 is read
    // as 320. The head still keeps the lines as they were written.
    QTest::newRow("hexadecimal") << "[SETUP]\nWidth_Form = 0x140\n" + bloco << 320 << QString()
                                 << QStringList{u"[SETUP]"_s, u"Width_Form = 0x140"_s} << entrada << cauda;
    // A width that is no number also falls back to 230. The quotes come off the title value but
    // stay in the head line.
    QTest::newRow("nao numero") << "[setup]\nwidth_form=largo\ntitle=\"B\"\n" + bloco << 230 << u"B"_s
                                << QStringList{u"[setup]"_s, u"width_form=largo"_s, u"title=\"B\""_s}
                                << entrada << cauda;
    // Only [setup] counts: the 400 in another section is ignored and the width stays 230.
    QTest::newRow("em outra secao") << "[outra]\nwidth_form=400\n" + bloco << 230 << QString()
                                    << QStringList{u"[outra]"_s, u"width_form=400"_s} << entrada << cauda;
    // The bytes E7 E3 followed by "o" are not valid UTF-8, so the text has to be read as
    // Windows-1252 to give "Canção".
    QTest::newRow("windows-1252") << "[setup]\ntitle=Can\xe7\xe3o\nwidth_form=250\n" + bloco << 250
                                  << u"Canção"_s
                                  << QStringList{u"[setup]"_s, u"title=Canção"_s, u"width_form=250"_s}
                                  << entrada << cauda;
    // The byte order mark FF FE announces little-endian UTF-16.
    QByteArray utf16("\xFF\xFE");
    const QString texto16 = u"[setup]\r\ntitle=Vídeos\r\n"_s + QString::fromUtf8(bloco);
    // size() counts 16-bit units, hence twice as many bytes.
    utf16.append(reinterpret_cast<const char*>(texto16.utf16()), texto16.size() * 2);
    QTest::newRow("utf-16") << utf16 << 230 << u"Vídeos"_s << QStringList{u"[setup]"_s, u"title=Vídeos"_s}
                            << entrada << cauda;
    // With no opening marker the whole file becomes the head, and the entry and tail stay empty
    // without an error.
    QTest::newRow("sem marcadores") << QByteArray("<p>a</p>\n<p>b</p>\n") << 230 << QString()
                                    << QStringList{u"<p>a</p>"_s, u"<p>b</p>"_s} << QString()
                                    << QStringList();
}

void TestePesquisa::modelo() {
    QFETCH(QByteArray, conteudo);
    const QString arquivo = pasta_.filePath(u"modelo.html"_s);
    gravar(arquivo, conteudo);
    const ModeloPesquisa m = lerModeloPesquisa(arquivo);
    // QTEST compares with the column of that name in the current row.
    QTEST(m.largura, "largura");
    QTEST(m.titulo, "titulo");
    QTEST(m.cabeca, "cabeca");
    QTEST(m.entrada, "entrada");
    QTEST(m.cauda, "cauda");
}

void TestePesquisa::modeloIlegivel() {
    // An empty template name leaves the folder itself as the path.
    QVERIFY_THROWS_EXCEPTION(Erro, lerModeloPesquisa(pasta_.path() + u'/'));
    QVERIFY_THROWS_EXCEPTION(Erro, lerModeloPesquisa(pasta_.filePath(u"falta.html"_s)));
}

void TestePesquisa::paginaDoFeed() {
    const QString arquivo = pasta_.filePath(u"teste.html"_s);
    gravar(arquivo, modeloTeste);
    int linhasVistas = 0;
    const ModeloPesquisa m = lerModeloPesquisa(arquivo, [&] { ++linhasVistas; });
    QCOMPARE(linhasVistas, 10); // up to the closing marker
    QCOMPARE(m.largura, 300);
    // The title is used twice, the thumbnail not at all; the second video has neither duration nor
    // statistics; the third has markup in its title and channel.
    const QString esperado =
        cabecaTeste + u"<li><a href='"_s + assistir(u"aBcDeFgHiJk"_s) +
        u"' title='Canção do Mar'>Canção do Mar</a> Banda Ária [03:35] (1.234.567 visualizações)</li>\r\n\r\n"_s +
        u"<li><a href='"_s + assistir(u"ZyXwVuTsRqP"_s) +
        u"' title='Ensaio recém enviado'>Ensaio recém enviado</a> estudio7 [] (0)</li>\r\n\r\n"_s +
        u"<li><a href='"_s + assistir(u"Q1w2E3r4T5y"_s) +
        u"' title='Tom &amp; Jerry &lt;ao vivo&gt; &quot;oficial&quot; don&#39;t %ytbvideolink%'>"
        u"Tom &amp; Jerry &lt;ao vivo&gt; &quot;oficial&quot; don&#39;t %ytbvideolink%</a> "
        u"R&amp;B &lt;Arquivo&gt; [01:02:05] (999 visualizações)</li>\r\n\r\n"_s +
        caudaTeste;
    QList<EntradaPesquisa> entradas;
    QCOMPARE(montarPaginaPesquisa(m, fixture("pesquisa_tres.json"), {}, &entradas), esperado);
    // The records of what the page shows, in its order: next and previous follow them.
    QStringList ids, titulos;
    for (const EntradaPesquisa& e : entradas) {
        ids.append(e.id);
        titulos.append(e.titulo);
    }
    QCOMPARE(ids, (QStringList{u"aBcDeFgHiJk"_s, u"ZyXwVuTsRqP"_s, u"Q1w2E3r4T5y"_s}));
    QCOMPARE(titulos.constFirst(), u"Canção do Mar"_s);
    QCOMPARE(entradas.at(2).canal, u"R&B <Arquivo>"_s);
}

void TestePesquisa::paginaCinquentaEntradas_data() {
    QTest::addColumn<int>("noFeed");
    QTest::newRow("50") << 50;
    // A feed with more than a page does not make the page longer.
    QTest::newRow("100") << 100;
}

void TestePesquisa::paginaCinquentaEntradas() {
    QFETCH(int, noFeed);
    // The model is filled by hand, so a failure here points at the page builder and not at the
    // template reader.
    ModeloPesquisa m;
    m.cabeca = QStringList{u"<body>"_s};
    // The bars separate the fields for the expression below, which works only while no generated
    // title or channel contains one.
    m.entrada =
        u"<a href='%ytbvideolink%'>\r\n%ytbvideotitle%|%ytbvideochannel%|%ytbvideotime%|%ytbvideoviews%|"
        u"%ytbvideoimage%</a>\r\n"_s;
    m.cauda = QStringList{u"</body>"_s};
    int entradas = 0;
    const QString pagina =
        montarPaginaPesquisa(m, feedgerado::gerarFeedPesquisa(noFeed), [&] { ++entradas; });
    // The callback runs once per entry put on the page, so a feed of 100 still counts 50.
    QCOMPARE(entradas, 50);

    QVERIFY(pagina.startsWith(u"<body>\r\n<a href="));
    QVERIFY(pagina.endsWith(u"</a>\r\n\r\n</body>\r\n"));
    // Groups 1 to 6 are link, title, channel, duration, views and thumbnail, in the order of
    // m.entrada.
    static const QRegularExpression link(
        u"<a href='([^']*)'>\r\n([^|]*)\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|([^<]*)</a>"_s);
    int i = 0;
    for (auto it = link.globalMatch(pagina); it.hasNext();) {
        const auto r = it.next();
        // Counted up before use, because the generator numbers its videos from 1. Comparing by
        // this number also proves that the page keeps the feed's order.
        ++i;
        const QString id = feedgerado::idVideo(i);
        QCOMPARE(r.captured(1), assistir(id));
        QCOMPARE(r.captured(2), feedgerado::tituloVideo(i));
        QCOMPARE(r.captured(3), feedgerado::canalVideo(i));
        QCOMPARE(r.captured(6), u"http://i.ytimg.com/vi/"_s + id + u"/0.jpg");
        // The first and last entries are checked against literal values: 127 seconds print as
        // 02:07 without hours, 4880 seconds as 01:21:20.
        if (i == 1) {
            QCOMPARE(r.captured(4), u"02:07"_s);
            QCOMPARE(r.captured(5), u"48.271 visualizações"_s);
        }
        if (i == 50) {
            QCOMPARE(r.captured(4), u"01:21:20"_s);
            QCOMPARE(r.captured(5), u"3.677.500 visualizações"_s);
        }
    }
    // If the expression matched nothing, the loop body would never run and the checks in it would
    // pass unnoticed; this count rules that out.
    QCOMPARE(i, 50);
}

void TestePesquisa::feedSemEntradas() {
    ModeloPesquisa m;
    m.cabeca = QStringList{u"<body>"_s, u"<ul>"_s};
    m.entrada = u"<li>%ytbvideotitle%</li>\r\n"_s;
    m.cauda = QStringList{u"</ul>"_s};
    const QString semEntry =
        u"{\n \"version\": \"1.0\",\n \"encoding\": \"UTF-8\",\n \"feed\": {\n  \"id\": {\n"
        u"   \"$t\": \"http://gdata.youtube.com/feeds/api/videos\"\n  },\n"
        u"  \"openSearch$totalResults\": {\n   \"$t\": 0\n  }\n }\n}\n"_s;
    // With no entries the page is head and tail directly after each other, and the entry block is
    // left out altogether. An empty feed text gives the same page and no error.
    QCOMPARE(montarPaginaPesquisa(m, semEntry), u"<body>\r\n<ul>\r\n</ul>\r\n"_s);
    QCOMPARE(montarPaginaPesquisa(m, QString()), u"<body>\r\n<ul>\r\n</ul>\r\n"_s);

    // The template's "no results" line in the user's words, as plain text.
    m.cauda = QStringList{u"<p>%ytbnoresults%</p>"_s, u"</ul>"_s};
    TextosPesquisa textos;
    textos.semResultados = u"Nada <aqui> & ali"_s;
    // Has to run before the page is built, since it puts the text into the template lines of the
    // model. The text is escaped on the way, so "<aqui>" shows as words and not as a tag.
    aplicarTextosModelo(m, textos);
    QCOMPARE(montarPaginaPesquisa(m, semEntry),
             u"<body>\r\n<ul>\r\n<p>Nada &lt;aqui&gt; &amp; ali</p>\r\n</ul>\r\n"_s);
}

void TestePesquisa::idiomaDaPagina_data() {
    QTest::addColumn<QString>("arquivo"); // the language file the page is shown in
    QTest::addColumn<QString>("cabeca");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("arabe") << u"ar.ini"_s << u"<html lang='pt'>"_s << u"<html lang='ar' dir='rtl'>"_s;
    QTest::newRow("seus atributos ficam")
        << u"ar.ini"_s << u"  <HTML class=\"x\" DIR=\"ltr\" lang=pt data-lang='y'><head>"_s
        << u"  <html lang='ar' dir='rtl' class=\"x\" data-lang='y'><head>"_s;
    QTest::newRow("japones") << u"ja.ini"_s << u"<html lang='pt' dir='rtl'>"_s
                             << u"<html lang='ja' dir='ltr'>"_s;
    QTest::newRow("sem html") << u"ar.ini"_s << u"<body>"_s << u"<body>"_s;
}

// The page says its language and its direction, so that an Arabic page reads from the right.
void TestePesquisa::idiomaDaPagina() {
    QFETCH(QString, arquivo);
    QFETCH(QString, cabeca);
    QFETCH(QString, esperada);
    Catalogo catalogo;
    catalogo.carregar(qEnvironmentVariable("MIRVANE_DADOS_FONTE") + u"/lang/"_s + arquivo);
    ModeloPesquisa m;
    m.cabeca = QStringList{u"<!DOCTYPE html>"_s, cabeca, u"<html>"_s};
    aplicarTextosModelo(m, textosPesquisa(catalogo));
    // The first tag only: a second one in a comment or a script stays as written.
    QCOMPARE(m.cabeca, (QStringList{u"<!DOCTYPE html>"_s, esperada,
                                    cabeca.contains(u"html"_s, Qt::CaseInsensitive)
                                        ? u"<html>"_s
                                        : u"<html lang='ar' dir='rtl'>"_s}));
}

void TestePesquisa::entradaFalha_data() {
    // Lines of one feed entry that stop too early or hold a value of the wrong kind. Each row must
    // raise an Erro, not yield an empty field.
    QTest::addColumn<QStringList>("linhas");
    // The value of "id" stands on the line after it, and here there is no such line.
    QTest::newRow("id na ultima linha") << QStringList{u"\"id\": {"_s};
    QTest::newRow("autor cortado") << QStringList{u"\"id\": {"_s, u"\"$t\": \"x/abcdefghijk\""_s,
                                                  u"\"author\": ["_s, u"{"_s, u"\"name\": {"_s};
    // The view count comes after favoriteCount, and the lines end before it.
    QTest::newRow("visualizacoes cortadas")
        << QStringList{u"\"yt$statistics\": {"_s, u"\"favoriteCount\": \"0\","_s};
    QTest::newRow("linha sem valor") << QStringList{u"\"title\": {"_s, u"\"type\": \"text\""_s};
    // "3m" has to fail as a whole; reading its leading 3 would show a wrong duration.
    QTest::newRow("duracao nao numero") << QStringList{u"\"yt$duration\": {"_s, u"\"seconds\": \"3m\""_s};
    QTest::newRow("contagem nao numero") << QStringList{
        u"\"yt$statistics\": {"_s, u"\"favoriteCount\": \"0\","_s, u"\"viewCount\": \"12x\""_s};
}

void TestePesquisa::entradaFalha() {
    QFETCH(QStringList, linhas);
    QVERIFY_THROWS_EXCEPTION(Erro, montarEntradaPesquisa(u"%ytbvideotitle%"_s, linhas));
    // The same failure ends the whole page.
    ModeloPesquisa m;
    m.entrada = u"%ytbvideotitle%"_s;
    QString feed = u"{\n \"feed\": {\n  \"entry\": [\n   {\n"_s;
    // Rows that do not begin with an id get a complete one first, so the failure comes from the
    // row's own lines.
    if (linhas.first() != u"\"id\": {")
        feed += u"    \"id\": {\n     \"$t\": \"x/abcdefghijk\"\n    },\n"_s;
    // The entry and the feed are left unclosed, so the text ends right where the row does.
    feed += linhas.join(u'\n');
    QVERIFY_THROWS_EXCEPTION(Erro, montarPaginaPesquisa(m, feed));
}

void TestePesquisa::escapes() {
    // An entry with no lines is not an error: the placeholder is replaced by nothing. Only a field
    // that has begun and is then cut short throws.
    QCOMPARE(montarEntradaPesquisa(u"%ytbvideotitle%"_s, {}), QString());
    const QStringList linhas{u"\"media$thumbnail\": ["_s, u"{"_s,
                             u"\"url\": \"http://x/vi/a.jpg?a=1&b='2'\","_s};
    // The address stands once in single and once in double quotes. Escaping both "&" and the
    // apostrophe keeps it inside the attribute either way. "%ytbvideo%" is no known placeholder,
    // though known ones start with the same letters, and stays as it is.
    QCOMPARE(montarEntradaPesquisa(u"<img src='%ytbvideoimage%'><img src=\"%ytbvideoimage%\">%ytbvideo%"_s,
                                   linhas),
             u"<img src='http://x/vi/a.jpg?a=1&amp;b=&#39;2&#39;'><img "
             u"src=\"http://x/vi/a.jpg?a=1&amp;b=&#39;2&#39;\">"
             u"%ytbvideo%"_s);
    QCOMPARE(escaparHtml(u"<a href=\"x\">R&B's</a>"_s),
             u"&lt;a href=&quot;x&quot;&gt;R&amp;B&#39;s&lt;/a&gt;"_s);
}

void TestePesquisa::gravarPagina() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The page's folder is created under TMPDIR, so the test stays out of the user's real
    // temporary folder.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // The user id in the folder name keeps the pages of different users apart.
    const QString esperado = temp.path() + u"/mirvane-" + QString::number(::getuid()) + u"/search.html";

    // The three lines end in LF, CRLF and nothing. In the file each must end in exactly one CRLF,
    // so an existing CR is not doubled.
    QCOMPARE(gravarPaginaPesquisa(u"<p>Canção</p>\n<p>b</p>\r\n<p>c</p>"_s), esperado);
    // The file starts with the UTF-8 mark EF BB BF, followed by the text as UTF-8.
    QCOMPARE(ler(esperado),
             QByteArray("\xEF\xBB\xBF<p>Can\xC3\xA7\xC3\xA3o</p>\r\n<p>b</p>\r\n<p>c</p>\r\n"));
    struct stat info {};
    // lstat describes the name itself and would not follow a link, so the mode checked next
    // belongs to the folder.
    QCOMPARE(::lstat(QFile::encodeName(QFileInfo(esperado).path()).constData(), &info), 0);
    // The mask 0777 strips the file type bits; 0700 leaves access to the owner alone.
    QCOMPARE(info.st_mode & 0777, 0700u);

    // A second page takes the same path and replaces the first completely, though it is shorter.
    QCOMPARE(gravarPaginaPesquisa(u"<p>nova</p>\r\n"_s), esperado);
    QCOMPARE(ler(esperado), QByteArray("\xEF\xBB\xBF<p>nova</p>\r\n"));
    // search.html is the one file left, so writing leaves no temporary file behind.
    QCOMPARE(QDir(QFileInfo(esperado).path()).entryList(QDir::Files), QStringList{u"search.html"_s});
    qunsetenv("TMPDIR");
}

void TestePesquisa::pastaRecusada_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("link simbolico") << u"link"_s;
    QTest::newRow("aberta ao grupo") << u"grupo"_s;
    QTest::newRow("arquivo") << u"arquivo"_s;
    QTest::newRow("outro dono") << u"dono"_s;
}

// Puts something unacceptable under the name of the private folder before the page is written.
// gravarPaginaPesquisa must then throw and write nothing, neither under that name nor, in the link
// case, in the folder the link leads to.
void TestePesquisa::pastaRecusada() {
    QFETCH(QString, caso);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString privada = temp.path() + u"/mirvane-" + QString::number(::getuid());
    const QString alvo = temp.path() + u"/alvo";
    const QByteArray nome = QFile::encodeName(privada);
    if (caso == u"link") {
        QVERIFY(QDir().mkdir(alvo));
        // The target has the right owner and mode, so the link itself is the one thing left to
        // refuse.
        QVERIFY(::chmod(QFile::encodeName(alvo).constData(), 0700) == 0);
        QVERIFY(QFile::link(alvo, privada));
    } else if (caso == u"grupo") {
        QVERIFY(QDir().mkdir(privada));
        // 0750 lets the group list and enter the folder, which is enough for a refusal. chmod sets
        // the mode exactly, whatever the umask made of mkdir.
        QVERIFY(::chmod(nome.constData(), 0750) == 0);
    } else if (caso == u"arquivo") {
        gravar(privada, "x");
    } else {
        // Only root can give a folder away, so the row is skipped for other users.
        if (::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QVERIFY(QDir().mkdir(privada));
        // The mode is the accepted 0700, which leaves the foreign owner as the reason to refuse.
        QVERIFY(::chmod(nome.constData(), 0700) == 0);
        QVERIFY(::chown(nome.constData(), 65534, 65534) == 0);
    }
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QVERIFY_THROWS_EXCEPTION(Erro, gravarPaginaPesquisa(u"<p>x</p>"_s));
    qunsetenv("TMPDIR");
    // Would exist if the page had been written through the link.
    QVERIFY(!QFile::exists(alvo + u"/search.html"));
    QVERIFY(!QFile::exists(privada + u"/search.html"));
}

void TestePesquisa::modelosInstalados_data() {
    QTest::addColumn<QString>("arquivo");
    // The folder of the shipped data comes from the environment, so the test needs this variable
    // set by whoever starts it.
    const QString fonte = qEnvironmentVariable("MIRVANE_DADOS_FONTE");
    QVERIFY2(!fonte.isEmpty(), "MIRVANE_DADOS_FONTE is not set");
    const QDir pasta(fonte + u"/templates_search");
    const QStringList arquivos = pasta.entryList({u"*.html"_s}, QDir::Files, QDir::Name);
    // Fails on a wrong path; an empty list would otherwise give a test without rows.
    QVERIFY2(arquivos.size() >= 2, qPrintable(pasta.path()));
    for (const auto& a : arquivos)
        QTest::newRow(qPrintable(a)) << pasta.filePath(a);
}

void TestePesquisa::modelosInstalados() {
    QFETCH(QString, arquivo);
    const ModeloPesquisa m = lerModeloPesquisa(arquivo);
    QVERIFY(!m.titulo.isEmpty());
    // Asked of the file directly, because the reader quietly falls back to 230 for a missing key,
    // and 230 would pass the range check below.
    QVERIFY(ArquivoIni(arquivo).contemChave(u"setup"_s, u"width_form"_s));
    QVERIFY(m.largura >= 200 && m.largura <= 600);
    QVERIFY(m.entrada.contains(u"href='%ytbvideolink%'"));
    QVERIFY(!m.cauda.isEmpty());

    // The settings stay out of sight, inside a comment of the head.
    const auto secao = m.cabeca.indexOf(u"[setup]"_s);
    // Above 0, not just found: the line that opens the comment has to come before [setup].
    QVERIFY(secao > 0);
    // Walks back from [setup] to the nearest line with "<!--" and then forward to the first with
    // "-->". With no match the indexes end at -1 and at size(), which is what the check after the
    // loops looks for.
    qsizetype abre = secao;
    while (abre >= 0 && !m.cabeca.at(abre).contains(u"<!--"))
        --abre;
    qsizetype fecha = secao;
    while (fecha < m.cabeca.size() && !m.cabeca.at(fecha).contains(u"-->"))
        ++fecha;
    QVERIFY(abre >= 0 && fecha < m.cabeca.size());
    // The forward search began at [setup], so this catches a "-->" between the opening line and
    // [setup], which would end the comment early and show the settings on the page.
    for (qsizetype i = abre + 1; i < fecha; ++i)
        QVERIFY(!m.cabeca.at(i).contains(u"-->"));

    const QString pagina = montarPaginaPesquisa(m, fixture("pesquisa_tres.json"));
    // The first video's link must appear as often as the template asks for it, so no placeholder
    // is left out when a template links a video more than once.
    QCOMPARE(pagina.count(assistir(u"aBcDeFgHiJk"_s)), m.entrada.count(u"%ytbvideolink%"));
    QVERIFY(pagina.contains(assistir(u"Q1w2E3r4T5y"_s)));
    QVERIFY(pagina.contains(u"Tom &amp; Jerry &lt;ao vivo&gt;"));
    QVERIFY(!pagina.contains(u"<thumbnails_source>") && !pagina.contains(u"</thumbnails_source>"));
}

QTEST_GUILESS_MAIN(TestePesquisa)
#include "teste_pesquisa.moc"
