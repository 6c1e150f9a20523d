// Writers of the formats other players read (bytes against golden files), the round trips through each
// format the program both reads and writes, and the storing of an import into the library.
#include "apoioFormatos.h"
#include "base/gravacaoSegura.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "biblioteca/retomada.h"
#include "formatos/arquivoTroca.h"
#include "formatos/exportacao.h"
#include "formatos/importacao.h"
#include "formatos/importacaoBiblioteca.h"
#include "sistemaArquivosPequeno.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

QString dataCurta(int a, int m, int d) {
    return QLocale().toString(QDate(a, m, d), formatoDataCurta());
}

LinhaVideo video(const QString& id, const QString& titulo, const QString& canal, const QString& canalId,
                 qint64 tempo, const QString& data) {
    LinhaVideo v;
    v.codigo = id;
    v.titulo = titulo;
    v.canal = canal;
    v.canalId = canalId;
    v.tempo = tempo;
    v.data = data;
    return v;
}

// Two categories with what makes writers slip: quotes, a backslash, a line break and a tab, accents,
// an emoji and a lone surrogate half, a video without channel, date or duration.
QList<ListaExportada> listasExemplo() {
    return {
        {u"Road trip"_s,
         {video(u"dQw4w9WgXcQ"_s, u"Never Gonna Give You Up"_s, u"Rick Astley"_s,
                u"UCuAXFkgsw1L7xaCfnd5JJOw"_s, 213, dataCurta(2009, 10, 25)),
          video(u"jNQXAC9IVRw"_s, u"Me at the \"zoo\"\\\n\tação 🎵"_s + QChar(0xD83D), u"jawed"_s,
                u"UC4QobU6STFB0P71PMvOGN5A"_s, 19, dataCurta(2005, 4, 23))}},
        {u"Música: 2/3"_s, {video(u"9bZkp7q19f0"_s, QString(), QString(), QString(), 0, QString())}},
    };
}

const QDateTime quandoExemplo = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);

} // namespace

class TesteExportacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bytesDeCadaFormato_data();
    void bytesDeCadaFormato();
    void idaEVolta_data();
    void idaEVolta();
    void idaEVoltaPelaBiblioteca();
    void celulasCsvSeguras_data();
    void celulasCsvSeguras();
    void codigosEstranhosNumaLinhaSo();
    void pastaGuardaOsNomes();
    void pastaSegueAposFalha();
    void nomesQueParecemFormulasVoltam();
    void armazenaCadaListaEmSuaCategoria();
    void discoCheioDizOQueFicou();
    void consultaDeTitulosEmLotes();
    void retomarEDataGuardados();
    void textosLongosCortadosAoGuardar();
    void inscricoesIdaEVolta_data();
    void inscricoesIdaEVolta();
    void inscricoesViramSeguidos_data();
    void inscricoesViramSeguidos();

private:
    QTemporaryDir dir_;
    QSqlDatabase bd_;
    qint64 biblioteca_ = 0;
};

void TesteExportacao::init() {
    QVERIFY(dir_.isValid());
    bd_ = abrirBancoDados(dir_.filePath(u"bd_library.abs"_s), u"teste"_s);
    QVERIFY(inserirBiblioteca(bd_, u"Mine"_s));
    biblioteca_ =
        buscarCodigo(bd_, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Mine"_s);
    QVERIFY(biblioteca_ > 0);
}

void TesteExportacao::cleanup() {
    bd_ = QSqlDatabase();
    fecharBancoDados(u"teste"_s);
    QFile::remove(dir_.filePath(u"bd_library.abs"_s));
}

void TesteExportacao::bytesDeCadaFormato_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("golden");
    QTest::newRow("takeout") << u"takeout"_s << u"esperado_takeout.csv"_s;
    QTest::newRow("freetube") << u"freetube"_s << u"esperado_freetube.db"_s;
    QTest::newRow("addresses") << u"addresses"_s << u"esperado_enderecos.txt"_s;
}

void TesteExportacao::bytesDeCadaFormato() {
    QFETCH(QString, formato);
    QFETCH(QString, golden);
    const auto f = formatoExportacaoPorNome(formato);
    QVERIFY(f);
    const QByteArray bytes = montarExportacao(*f, listasExemplo(), quandoExemplo);
    // Through the atomic writer, as the command writes it.
    const QString arquivo = dir_.filePath(golden);
    gravarArquivoSeguro(arquivo, bytes);
    QCOMPARE(apoio::ler(arquivo), apoio::ler(apoio::pastaFormatos() + golden));
}

void TesteExportacao::idaEVolta_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("nomeArquivo");
    QTest::addColumn<bool>("comDetalhes"); // titles, channels, durations and dates survive
    QTest::newRow("takeout") << u"takeout"_s << u"Road trip-videos.csv"_s << false;
    QTest::newRow("freetube") << u"freetube"_s << u"freetube-playlists-2025-01-02.db"_s << true;
    QTest::newRow("addresses") << u"addresses"_s << u"Road trip.txt"_s << false;
    QTest::newRow("exchange file") << u"mrv"_s << u"Road trip.mrv"_s << true;
}

void TesteExportacao::idaEVolta() {
    QFETCH(QString, formato);
    QFETCH(QString, nomeArquivo);
    QFETCH(bool, comDetalhes);
    const auto f = formatoExportacaoPorNome(formato);
    QVERIFY(f);
    // The surrogate half is left out: the exchange file keeps it, the others write what JSON and UTF-8
    // can hold.
    QList<ListaExportada> listas = listasExemplo();
    listas[0].videos[1].titulo.chop(1);
    if (umaListaPorArquivo(*f) || *f == FormatoExportacao::enderecos)
        listas = listas.mid(0, 1);
    const ResultadoImportacao r = lerImportacao(montarExportacao(*f, listas, quandoExemplo), nomeArquivo);
    QCOMPARE(r.listas.size(), listas.size());
    for (qsizetype i = 0; i < listas.size(); ++i) {
        QCOMPARE(r.listas[i].nome, listas[i].nome);
        QCOMPARE(r.listas[i].entradas.size(), listas[i].videos.size());
        for (qsizetype j = 0; j < listas[i].videos.size(); ++j) {
            const LinhaVideo& v = listas[i].videos[j];
            const EntradaImportada& e = r.listas[i].entradas[j];
            QCOMPARE(e.id, v.codigo);
            if (!comDetalhes)
                continue;
            QCOMPARE(e.titulo, v.titulo.isEmpty() ? v.codigo : v.titulo);
            QCOMPARE(e.canal, v.canal);
            QCOMPARE(e.canalId, v.canalId);
            QCOMPARE(std::max<qint64>(0, e.duracao), v.tempo);
            QCOMPARE(e.data, QLocale().toDate(v.data, formatoDataCurta()).toString(Qt::ISODate));
        }
    }
}

void TesteExportacao::idaEVoltaPelaBiblioteca() {
    // FreeTube file -> library -> FreeTube file: the same bytes.
    QList<ListaExportada> listas = listasExemplo();
    listas[0].videos[1].titulo.chop(1);
    const QByteArray primeiro = montarPlaylistsFreeTube(listas, quandoExemplo);
    const ResumoArmazenamento resumo =
        armazenarImportacao(bd_, lerImportacao(primeiro, u"x.db"_s), biblioteca_, QString(), u"History"_s);
    QCOMPARE(resumo.copiados, 3);
    QList<ListaExportada> lidas;
    for (const LinhaCategoria& c : listarCategorias(bd_, biblioteca_))
        lidas.append({c.nome, listarVideosCategoria(bd_, c.codigo)});
    std::sort(lidas.begin(), lidas.end(), [](const auto& a, const auto& b) { return a.nome > b.nome; });
    // The video without a title was written with its id as title, and is stored so.
    QCOMPARE(montarPlaylistsFreeTube(lidas, quandoExemplo), primeiro);
}

void TesteExportacao::celulasCsvSeguras_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("celula");
    QTest::newRow("an id") << u"dQw4w9WgXcQ"_s << QByteArray("dQw4w9WgXcQ");
    QTest::newRow("plain text") << u"Road trip"_s << QByteArray("Road trip");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("comma, quote") << u"a,\"b\""_s << QByteArray("\"a,\"\"b\"\"\"");
    QTest::newRow("line break") << u"a\nb"_s << QByteArray("\"a\nb\"");
    QTest::newRow("formula") << u"=HYPERLINK(\"http://x/\",\"a\")"_s
                             << QByteArray("\"'=HYPERLINK(\"\"http://x/\"\",\"\"a\"\")\"");
    QTest::newRow("plus") << u"+1+1"_s << QByteArray("\"'+1+1\"");
    QTest::newRow("minus") << u"-1+1"_s << QByteArray("\"'-1+1\"");
    QTest::newRow("at") << u"@SUM(A1)"_s << QByteArray("\"'@SUM(A1)\"");
    QTest::newRow("tab") << u"\t=1"_s << QByteArray("\"'\t=1\"");
    QTest::newRow("carriage return") << u"\r=1"_s << QByteArray("\"'\r=1\"");
    QTest::newRow("apostrophe and formula") << u"'=1"_s << QByteArray("\"''=1\"");
    QTest::newRow("apostrophe alone") << u"'quoted'"_s << QByteArray("'quoted'");
    QTest::newRow("accents") << u"Música"_s << QByteArray("M\xC3\xBAsica");
}

void TesteExportacao::celulasCsvSeguras() {
    QFETCH(QString, texto);
    QFETCH(QByteArray, celula);
    QCOMPARE(celulaCsv(texto), celula);
    // The cell reads back as the text it was written from (with the guard, when it has one).
    const bool guarda = celula.startsWith("\"'") && !texto.startsWith(u"'q"_s);
    QCOMPARE(lerCsv(celula + ",x\n").value(0).value(0), guarda ? u'\'' + texto : texto);
}

void TesteExportacao::codigosEstranhosNumaLinhaSo() {
    // Codes a library may still hold from before they were checked: each stays in its own row or line.
    const QList<LinhaVideo> videos = {
        video(u"=HYPERLINK(\"http://x/\")"_s, {}, {}, {}, 0, {}), video(u"ab\ncd,e"_s, {}, {}, {}, 0, {}),
        video(u"dQw4w9WgXcQ"_s, {}, {}, {}, 0, {}), video(u"-abc_DEF-12"_s, {}, {}, {}, 0, {})};
    const QList<QStringList> linhas = lerCsv(montarPlaylistTakeout(videos, quandoExemplo));
    QCOMPARE(linhas.size(), 1 + 4 + 6);
    QCOMPARE(linhas[1].value(0), u"'=HYPERLINK(\"http://x/\")"_s);
    QCOMPARE(linhas[2].value(0), u"ab\ncd,e"_s);
    QCOMPARE(linhas[3], (QStringList{u"dQw4w9WgXcQ"_s, u"2025-01-02T03:04:05+00:00"_s}));
    QCOMPARE(linhas[4].value(0), u"-abc_DEF-12"_s); // an id bare, even starting with a hyphen
    QCOMPARE(montarEnderecos(videos),
             QByteArray("https://www.youtube.com/watch?v=%3DHYPERLINK%28%22http%3A%2F%2Fx%2F%22%29\n"
                        "https://www.youtube.com/watch?v=ab%0Acd%2Ce\n"
                        "https://www.youtube.com/watch?v=dQw4w9WgXcQ\n"
                        "https://www.youtube.com/watch?v=-abc_DEF-12\n"));
}

namespace {

// One list a name, each with a video whose id numbers it.
QList<ListaExportada> listasNomeadas(const QStringList& nomes) {
    QList<ListaExportada> listas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        listas.append(
            {nomes[i],
             {video(u"lista%1"_s.arg(i, 6, 10, QChar(u'0')), u"T"_s, QString(), QString(), 1, QString())}});
    return listas;
}

QStringList lidasDaPasta(const QString& pasta) {
    QStringList lidas;
    for (const ListaImportada& l : abrirImportacao(pasta).listas)
        lidas.append(l.nome + u'=' + (l.entradas.isEmpty() ? QString() : l.entradas[0].id));
    return lidas;
}

} // namespace

// A library as Takeout files in a folder comes back with its names: characters a file name cannot
// hold, a hyphen, names past the file system's limit (90 CJK characters are 270 bytes; letters with
// combining accents are cut whole), two names that meet once made fit.
void TesteExportacao::pastaGuardaOsNomes() {
    const QString acentos = QString(u"e\u0301"_s).repeated(90);
    const QStringList nomes{u"Rock/Pop"_s,      u"Rock:Pop"_s,       u"Road-trip"_s,
                            QString(90, u'歌'), acentos + u" one"_s, acentos + u" two"_s};
    const QString pasta = dir_.filePath(u"takeout"_s);
    const ResultadoExportacao r =
        gravarExportacao(FormatoExportacao::takeout, listasNomeadas(nomes), pasta, quandoExemplo);
    QVERIFY(r.falhas.isEmpty());
    QCOMPARE(r.escritos.size(), nomes.size() + 1);
    QCOMPARE(r.videos, nomes.size());
    QSet<QString> arquivos;
    for (const QString& caminho : r.escritos) {
        const QString nome = QFileInfo(caminho).fileName();
        QVERIFY2(QFile::encodeName(nome).size() <= maiorNomeArquivo(pasta), qPrintable(nome));
        // A cut name keeps each letter with its accent.
        if (nome.startsWith(u'e'))
            QVERIFY2(nome.endsWith(u"\u0301-videos.csv"_s) || nome.endsWith(u"\u0301 (2)-videos.csv"_s),
                     qPrintable(nome));
        arquivos.insert(nome);
    }
    QCOMPARE(arquivos.size(), r.escritos.size());
    QVERIFY(arquivos.contains(u"Rock_Pop-videos.csv"_s) && arquivos.contains(u"Rock_Pop (2)-videos.csv"_s));
    QCOMPARE(apoio::ler(QDir(pasta).filePath(u"playlists.csv"_s)).left(24),
             QByteArray("Playlist ID,Add new vide"));
    QStringList esperado;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        esperado.append(nomes[i] + u"=lista"_s + QString::number(i).rightJustified(6, u'0'));
    QCOMPARE(lidasDaPasta(pasta), esperado);
    // One file picked from the folder is named from playlists.csv too.
    QCOMPARE(lidasDaPasta(QDir(pasta).filePath(u"Rock_Pop (2)-videos.csv"_s)), QStringList{esperado[1]});
}

// A file that cannot be written (a folder stands in its place) is said, and the others are written;
// playlists.csv names only the lists written.
void TesteExportacao::pastaSegueAposFalha() {
    const QString pasta = dir_.filePath(u"parcial"_s);
    QVERIFY(QDir().mkpath(pasta + u"/B-videos.csv/dentro"_s));
    const ResultadoExportacao r = gravarExportacao(
        FormatoExportacao::takeout, listasNomeadas({u"A"_s, u"B"_s, u"C"_s}), pasta, quandoExemplo);
    QCOMPARE(r.falhas.size(), 1);
    QCOMPARE(r.falhas[0].caminho, QDir(pasta).filePath(u"B-videos.csv"_s));
    QVERIFY(r.falhas[0].erro.codigo() != 0);
    QStringList escritos;
    for (const QString& caminho : r.escritos)
        escritos.append(QFileInfo(caminho).fileName());
    QCOMPARE(escritos, (QStringList{u"A-videos.csv"_s, u"C-videos.csv"_s, u"playlists.csv"_s}));
    QCOMPARE(r.videos, 2);
    QCOMPARE(lidasDaPasta(pasta), (QStringList{u"A=lista000000"_s, u"C=lista000002"_s}));
}

// Names a spreadsheet would run are guarded in playlists.csv, and read back as they were.
void TesteExportacao::nomesQueParecemFormulasVoltam() {
    const QStringList nomes{u"=1+2"_s, u"-Nightcore-"_s, u"'=quoted"_s, u"@home"_s};
    const QString pasta = dir_.filePath(u"formulas"_s);
    QVERIFY(gravarExportacao(FormatoExportacao::takeout, listasNomeadas(nomes), pasta, quandoExemplo)
                .falhas.isEmpty());
    const QByteArray indice = apoio::ler(QDir(pasta).filePath(u"playlists.csv"_s));
    QVERIFY2(indice.contains(",\"'=1+2\",") && indice.contains(",\"''=quoted\",") &&
                 indice.contains(",\"'-Nightcore-\",") && !indice.contains(",=") && !indice.contains(",-") &&
                 !indice.contains(",@"),
             indice.constData());
    QStringList esperado;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        esperado.append(nomes[i] + u"=lista"_s + QString::number(i).rightJustified(6, u'0'));
    QStringList lidas = lidasDaPasta(pasta);
    lidas.sort();
    esperado.sort();
    QCOMPARE(lidas, esperado);
}

void TesteExportacao::armazenaCadaListaEmSuaCategoria() {
    // A category of the same name in another letter case is the list's category.
    QVERIFY(inserirCategoria(bd_, u"WATCH LATER"_s, biblioteca_));
    const ResultadoImportacao r = abrirImportacao(apoio::pastaFormatos() + u"playlists.db"_s);
    QList<int> andamento;
    ResumoArmazenamento s = armazenarImportacao(bd_, r, biblioteca_, QString(), u"History"_s, {},
                                                [&andamento](int feitos, int) { andamento.append(feitos); });
    QCOMPARE(s.listas, 2);
    QCOMPARE(s.copiados, 2);
    QCOMPARE(s.existentes, 0);
    // The empty list reports too, so that the window handles its events through thousands of them.
    QCOMPARE(andamento, (QList<int>{0, 0, 1, 2}));
    QStringList nomes;
    for (const LinhaCategoria& c : listarCategorias(bd_, biblioteca_))
        nomes.append(c.nome + u'=' + QString::number(contarVideos(bd_, c.codigo)));
    nomes.sort();
    QCOMPARE(nomes, (QStringList{u"Favorites=0"_s, u"WATCH LATER=2"_s}));
    // Again: every entry is there already.
    s = armazenarImportacao(bd_, r, biblioteca_, QString(), u"History"_s);
    QCOMPARE(s.copiados, 0);
    QCOMPARE(s.existentes, 2);
    // Into one category the user names; a list without a name into the default one.
    s = armazenarImportacao(bd_, abrirImportacao(apoio::pastaFormatos() + u"invidious.json"_s), biblioteca_,
                            u"From Invidious"_s, u"History"_s);
    QCOMPARE(s.listas, 1);
    QCOMPARE(s.copiados, 3); // its two playlists and its watch history hold three videos
    QCOMPARE(s.semTitulo, 3);
    const qint64 invidious = categoriaImportacao(bd_, biblioteca_, u"from invidious"_s);
    QCOMPARE(listarVideosCategoria(bd_, invidious).value(0).titulo, u"dQw4w9WgXcQ"_s);
    armazenarImportacao(bd_, abrirImportacao(apoio::pastaFormatos() + u"history.db"_s), biblioteca_,
                        QString(), u"History"_s);
    QCOMPARE(contarVideos(bd_, categoriaImportacao(bd_, biblioteca_, u"History"_s)), 2);
    // Names met again in one import in another letter case (accents too) are the same category.
    ResultadoImportacao varias;
    for (const QString& nome : {u"Música"_s, u"MÚSICA"_s, u"música"_s}) {
        EntradaImportada e;
        e.id = u"9bZkp7q19f"_s + QString::number(varias.listas.size());
        varias.listas.append({nome, {e}});
    }
    s = armazenarImportacao(bd_, varias, biblioteca_, QString(), u"History"_s);
    QCOMPARE(s.listas, 1);
    QCOMPARE(s.copiados, 3);
    QCOMPARE(contarVideos(bd_, categoriaImportacao(bd_, biblioteca_, u"MúSiCa"_s)), 3);
}

void TesteExportacao::discoCheioDizOQueFicou() {
    // The library on a small file system that fills up while an import is stored: the summary counts
    // exactly the videos the file kept, whichever transaction the full disk cut short.
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath(u"fs"_s);
    teste::SistemaArquivosPequeno fs(pasta, 2 * 1024 * 1024);
    if (!fs.montado())
        QSKIP(qPrintable(fs.motivo()));
    QSqlDatabase bd = abrirBancoDados(pasta + u"/bd_library.abs"_s, u"cheio"_s);
    QVERIFY(inserirBiblioteca(bd, u"Mine"_s));
    const qint64 biblioteca =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Mine"_s);
    ResultadoImportacao r;
    for (int l = 0; l < 40; ++l) {
        ListaImportada lista;
        lista.nome = u"List %1"_s.arg(l);
        for (int i = 0; i < 100; ++i) {
            EntradaImportada e;
            e.id = u"v%1%2"_s.arg(l, 4, 10, QChar(u'0')).arg(i, 6, 10, QChar(u'0'));
            e.titulo = u"Title %1"_s.arg(i);
            e.descricao = QString(2000, QChar(u'a' + i % 26));
            lista.entradas.append(e);
        }
        r.listas.append(lista);
    }
    const ResumoArmazenamento s = armazenarImportacao(bd, r, biblioteca, QString(), u"History"_s);
    QCOMPARE(s.parada, BloqueioEscrita::discoCheio);
    QVERIFY2(s.copiados > 0 && s.copiados < s.paradaEm,
             qPrintable(u"%1 %2"_s.arg(s.copiados).arg(s.paradaEm)));
    qint64 guardados = 0;
    int categorias = 0;
    for (const LinhaCategoria& c : listarCategorias(bd, biblioteca)) {
        guardados += contarVideos(bd, c.codigo);
        ++categorias;
    }
    QCOMPARE(guardados, qint64(s.copiados));
    // Every entry before the one it stopped at is stored: nothing kept is left out of the count, and
    // nothing counted is missing.
    QCOMPARE(s.copiados, s.paradaEm - 1);
    QVERIFY(s.listas <= categorias);
    bd = QSqlDatabase();
    fecharBancoDados(u"cheio"_s);
}

void TesteExportacao::consultaDeTitulosEmLotes() {
    ResultadoImportacao r;
    ListaImportada lista;
    lista.nome = u"Many"_s;
    for (int i = 0; i < 120; ++i) {
        EntradaImportada e;
        e.id = u"video%1"_s.arg(i, 6, 10, QChar(u'0'));
        if (i == 7)
            e.titulo = u"Known"_s; // a title from the file is never looked up
        lista.entradas.append(e);
    }
    lista.entradas.append(lista.entradas[3]); // asked once
    r.listas.append(lista);
    QList<qsizetype> lotes;
    const ConsultaDetalhes consulta = [&lotes](const QStringList& ids,
                                               const std::function<void(int)>& consultados) {
        lotes.append(ids.size());
        consultados(10); // a service asking one at a time tells of each
        consultados(int(ids.size()));
        if (lotes.size() == 2)
            throw Erro(u"quota"_s); // this batch keeps its ids as titles
        QList<DetalhesVideo> achados;
        for (const QString& id : ids)
            if (id.back().digitValue() % 2 == 0)
                achados.append(
                    {id, u"T "_s + id, u"C"_s, u"UCuAXFkgsw1L7xaCfnd5JJOw"_s, 61, u"2020-02-03"_s});
        return achados;
    };
    QList<int> contados;
    const ResumoArmazenamento s = armazenarImportacao(bd_, r, biblioteca_, QString(), QString(), consulta, {},
                                                      [&contados](int feitos, int total) {
                                                          QCOMPARE(total, 119);
                                                          contados.append(feitos);
                                                      });
    QCOMPARE(lotes, (QList<qsizetype>{50, 50, 19}));
    // Counted within each batch as its lookups go, not only between batches.
    QCOMPARE(contados, (QList<int>{0, 10, 50, 50, 60, 100, 100, 110, 119, 119}));
    QCOMPARE(s.copiados, 120);
    QCOMPARE(s.existentes, 1);
    // Found: the ids ending in an even digit of the first and third batches (26 + 9).
    QCOMPARE(s.semTitulo, 120 - 1 - 25 - 10);
    // Of them, the 50 of the batch that failed were never looked up.
    QCOMPARE(s.naoConsultados, 50);
    const qint64 categoria = categoriaImportacao(bd_, biblioteca_, u"Many"_s);
    const auto v = lerVideo(bd_, u"video000002"_s, categoria);
    QVERIFY(v);
    QCOMPARE(v->titulo, u"T video000002"_s);
    QCOMPARE(v->canal, u"C"_s);
    QCOMPARE(v->tempo, qint64(61));
    QCOMPARE(v->data, dataCurta(2020, 2, 3));
    QCOMPARE(lerVideo(bd_, u"video000052"_s, categoria)->titulo, u"video000052"_s);
    QCOMPARE(lerVideo(bd_, u"video000007"_s, categoria)->titulo, u"Known"_s);
}

void TesteExportacao::retomarEDataGuardados() {
    const ResumoArmazenamento s = armazenarImportacao(
        bd_, abrirImportacao(apoio::pastaFormatos() + u"history.db"_s), biblioteca_, QString(), u"History"_s);
    QCOMPARE(s.retomadas, 1);
    QCOMPARE(lerRetomar(bd_, u"dQw4w9WgXcQ"_s), qint64(120));
    QCOMPARE(lerRetomar(bd_, u"jNQXAC9IVRw"_s), qint64(-1)); // no progress, nothing to resume
    const auto v = lerVideo(bd_, u"dQw4w9WgXcQ"_s, categoriaImportacao(bd_, biblioteca_, u"History"_s));
    QVERIFY(v);
    QCOMPARE(v->data, dataCurta(2009, 10, 25));
    QCOMPARE(v->tempo, qint64(213));
    QCOMPARE(v->canalId, u"UCuAXFkgsw1L7xaCfnd5JJOw"_s);
    // A later import replaces the position.
    QVERIFY(gravarRetomar(bd_, u"dQw4w9WgXcQ"_s, 5));
    QCOMPARE(lerRetomar(bd_, u"dQw4w9WgXcQ"_s), qint64(5));
}

void TesteExportacao::textosLongosCortadosAoGuardar() {
    // Whatever the reader gave, names and titles far past YouTube's limits are stored cut.
    QList<ListaExportada> listas = {
        {QString(5000, u'n'),
         {video(u"dQw4w9WgXcQ"_s, QString(5000, u't'), QString(3000, u'c'), {}, 1, {})}}};
    const ResumoArmazenamento s =
        armazenarImportacao(bd_, lerImportacao(montarPlaylistsFreeTube(listas, quandoExemplo), u"x.db"_s),
                            biblioteca_, QString(), u"History"_s);
    QCOMPARE(s.copiados, 1);
    const QList<LinhaCategoria> categorias = listarCategorias(bd_, biblioteca_);
    QCOMPARE(categorias.size(), 1);
    QCOMPARE(categorias[0].nome, QString(maximoTexto, u'n'));
    const auto v = lerVideo(bd_, u"dQw4w9WgXcQ"_s, categorias[0].codigo);
    QVERIFY(v);
    QCOMPARE(v->titulo, QString(maximoTexto, u't'));
    QCOMPARE(v->canal, QString(maximoTexto, u'c'));
}

QTEST_GUILESS_MAIN(TesteExportacao)
#include "teste_exportacao.moc"

void TesteExportacao::inscricoesIdaEVolta_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("lido"); // the format the program's own importer finds in the file
    QTest::newRow("opml") << u"opml"_s << u"opml"_s;
    QTest::newRow("takeout") << u"takeout"_s << u"takeout-subscriptions"_s;
    QTest::newRow("newpipe") << u"newpipe"_s << u"newpipe-subscriptions"_s;
    QTest::newRow("freetube") << u"freetube"_s << u"freetube-subscriptions"_s;
}

// Each file the program writes is read back by its own importer with every channel and name, and following
// them again counts them all as followed already.
void TesteExportacao::inscricoesIdaEVolta() {
    QFETCH(QString, formato);
    QFETCH(QString, lido);
    const QList<CanalExportado> canais = {
        {u"UCuAXFkgsw1L7xaCfnd5JJOw"_s, u"Rick Astley"_s},
        {u"UC1JTQBa5QxZCpXrFSkMxmPw"_s, u"Astley, \"Rick\" & <Co> \\ 'x'"_s},
        {u"UCshObcm-nLhbu8MY50EZ5Ng"_s, u"=HYPERLINK(\"http://x\")"_s},
        {u"UC4QobU6STFB0P71PMvOGN5A"_s, u"ورشة الراديو 📻"_s},
        {u"UCBR8-60-B28hp2BmDPdntcQ"_s, QString()},
    };
    const auto f = formatoInscricoesPorNome(formato);
    QVERIFY(f);
    const QString arquivo = dir_.filePath(u"inscricoes."_s + extensaoInscricoes(*f));
    gravarInscricoes(*f, canais, arquivo);
    const ResultadoImportacao r = abrirImportacao(arquivo);
    QCOMPARE(nomeFormato(r.formato), lido);
    QCOMPARE(r.canais.size(), canais.size());
    for (qsizetype i = 0; i < canais.size(); ++i) {
        QCOMPARE(r.canais[i].id, canais[i].id);
        // A channel without a name goes with its id as its name.
        QCOMPARE(r.canais[i].nome, canais[i].nome.isEmpty() ? canais[i].id : canais[i].nome);
    }
    for (const CanalExportado& c : canais)
        QCOMPARE(seguirCanal(bd_, {c.id, c.nome, {}}, quandoExemplo), EstadoSeguir::novo);
    const ResumoCanaisImportados s = seguirCanaisImportados(bd_, r.canais, quandoExemplo);
    QCOMPARE(s.existentes, canais.size());
    QCOMPARE(s.novos, 0);
}

void TesteExportacao::inscricoesViramSeguidos_data() {
    QTest::addColumn<QString>("arquivo"); // in the fixtures' folder; empty: a NewPipe backup made here
    QTest::addColumn<int>("novos");
    QTest::addColumn<int>("semId");
    QTest::newRow("takeout subscriptions.csv") << u"abonnements.csv"_s << 1 << 0;
    QTest::newRow("takeout folder") << u"takeout"_s << 2 << 0;
    QTest::newRow("opml") << u"invidious.opml"_s << 2 << 0;
    QTest::newRow("newpipe subscriptions") << u"newpipe_subscriptions_202501011200.json"_s << 1 << 1;
    QTest::newRow("newpipe backup") << QString() << 1 << 1;
    QTest::newRow("freetube profiles.db") << u"profiles.db"_s << 3 << 0;
    QTest::newRow("invidious") << u"invidious.json"_s << 1 << 0;
}

// Every subscription list the program reads follows its channels, counted new the first time and followed
// already the second; a channel named only by its handle is counted apart.
void TesteExportacao::inscricoesViramSeguidos() {
    QFETCH(QString, arquivo);
    QFETCH(int, novos);
    QFETCH(int, semId);
    ResultadoImportacao r;
    if (arquivo.isEmpty())
        r = lerImportacao(apoio::montarZip({{u"newpipe.db"_s, apoio::bancoNewPipe()}}), u"NewPipeData.zip"_s);
    else
        r = abrirImportacao(apoio::pastaFormatos() + arquivo);
    // Through the whole storing, as the import commands run it, lists and all.
    const ResumoArmazenamento primeira = armazenarImportacao(bd_, r, biblioteca_, QString(), u"Histórico"_s);
    QCOMPARE(primeira.canais.novos, novos);
    QCOMPARE(primeira.canais.semId, semId);
    QCOMPARE(idsCanaisSeguidos(bd_).size(), novos);
    const ResumoCanaisImportados segunda = seguirCanaisImportados(bd_, r.canais, quandoExemplo);
    QCOMPARE(segunda.novos, 0);
    QCOMPARE(segunda.existentes, novos);
}
