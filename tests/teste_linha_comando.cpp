// The library commands, run through the built program with its data folder in a temporary folder; those
// that ask YouTube (follow, feed) through a program that points at the fake server of this test; and the
// window's arguments that it refuses without a display.
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs the built program as a separate process and checks its exit status, its two output streams
// and the files it writes. The function rodar points each run at the temporary folder in dir_,
// which init replaces before every test. Runs inside one test therefore share a library, and their
// order matters, while each test starts with an empty one.
const QString fixtures = QStringLiteral(MIRVANE_FORMATOS_FONTE "/");

struct Execucao {
    // Also the value rodar gives for a crash. The tests expect 0, 1 or 2, so a crash cannot match.
    int status = -1;
    QString saida, erros;
};

void escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(caminho));
}

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TesteLinhaComando : public QObject {
    Q_OBJECT

private slots:
    void init();
    void importarListarExportar();
    void importacoesAoMesmoTempo_data();
    void importacoesAoMesmoTempo();
    void falhasNumaLinha_data();
    void falhasNumaLinha();
    void inscricoesSaoListadas();
    void controlesEscritosVisiveis();
    void mensagensNoIdiomaDasOpcoes();
    void seguirFeedEExportar();

private:
    Execucao rodar(const QStringList& argumentos);
    // The commands against the fake server, which answers while the program runs.
    Execucao rodarNoFake(const QStringList& argumentos);
    mirvane::teste::ServidorYouTube servidor_;
    QProcessEnvironment ambiente() const;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TesteLinhaComando::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    if (servidor_.porta() == 0)
        QVERIFY(servidor_.iniciar());
}

Execucao TesteLinhaComando::rodarNoFake(const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment e = ambiente();
    e.insert(u"MIRVANE_TESTE_SERVIDOR"_s, servidor_.base());
    p.setProcessEnvironment(e);
    QEventLoop laco;
    connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    p.start(QStringLiteral(MIRVANE_LINHA_NO_FAKE), argumentos);
    laco.exec();
    if (p.state() != QProcess::NotRunning)
        qFatal("the program did not end");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QProcessEnvironment TesteLinhaComando::ambiente() const {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"HOME"_s, dir_->path());
    ambiente.insert(u"XDG_DATA_HOME"_s, dir_->filePath(u"data"_s));
    ambiente.insert(u"XDG_CONFIG_HOME"_s, dir_->filePath(u"config"_s));
    ambiente.insert(u"LANG"_s, u"en_US.UTF-8"_s);
    ambiente.insert(u"LC_ALL"_s, u"en_US.UTF-8"_s);
    ambiente.remove(u"DISPLAY"_s); // no window may be needed
    ambiente.remove(u"WAYLAND_DISPLAY"_s);
    ambiente.remove(u"QT_QPA_PLATFORM"_s);
    return ambiente;
}

Execucao TesteLinhaComando::rodar(const QStringList& argumentos) {
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(QStringLiteral(MIRVANE_PROGRAMA), argumentos);
    if (!p.waitForFinished(60000))
        qFatal("the program did not end");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TesteLinhaComando::importarListarExportar() {
    Execucao e = rodar({u"import"_s, fixtures + u"playlists.db"_s, u"--library"_s, u"Music"_s});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida,
             u"playlists.db: 2 categories, 2 videos stored, 0 already there, 0 failed, 0 without a title "
             "(stored with their ID), 0 entries skipped.\n"_s);
    QCOMPARE(e.erros, QString()); // no progress line off a terminal
    // Into one category of another library (made), with the format named; the ids stay as titles. The
    // playlists and the watch history together hold three videos.
    e = rodar({u"import"_s, fixtures + u"invidious.json"_s, u"--library=Other"_s, u"--category"_s, u"Road"_s,
               u"--format"_s, u"invidious"_s});
    QCOMPARE(e.status, 0);
    QVERIFY2(e.saida.contains(u"3 videos stored, 2 already there"_s) &&
                 e.saida.contains(u"3 without a title"_s),
             qPrintable(e.saida));
    e = rodar({u"list"_s});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, u"Music\n\tFavorites\t0\n\tWatch Later\t2\nOther\n\tRoad\t3\n"_s);

    const QString csv = dir_->filePath(u"Watch later-videos.csv"_s);
    e = rodar({u"export"_s, u"--library"_s, u"music"_s, u"--category"_s, u"watch later"_s, u"--format"_s,
               u"takeout"_s, csv});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, u"2 videos exported to "_s + csv + u'\n');
    const QByteArray bytes = ler(csv);
    QVERIFY2(bytes.startsWith("Video ID,Playlist Video Creation Timestamp\ndQw4w9WgXcQ,"), bytes.constData());
    QVERIFY(bytes.contains("\nYbJOTdZBX1g,"));
    QVERIFY(bytes.endsWith("+00:00\n\n\n\n\n\n\n"));

    // A whole library as Takeout files: one per category, in the folder named, with their names in
    // playlists.csv.
    const QString pasta = dir_->filePath(u"takeout"_s);
    QCOMPARE(rodar({u"export"_s, u"--library"_s, u"Music"_s, u"--format"_s, u"takeout"_s, pasta}).status, 0);
    QCOMPARE(QDir(pasta).entryList(QDir::Files),
             (QStringList{u"Favorites-videos.csv"_s, u"playlists.csv"_s, u"Watch Later-videos.csv"_s}));
    // A file that cannot be written is said, and the others are written.
    QVERIFY(QFile::remove(pasta + u"/Watch Later-videos.csv"_s));
    QVERIFY(QDir().mkpath(pasta + u"/Watch Later-videos.csv/x"_s));
    e = rodar({u"export"_s, u"--library"_s, u"Music"_s, u"--format"_s, u"takeout"_s, pasta});
    QCOMPARE(e.status, 1);
    QCOMPARE(e.saida, u"0 videos exported to "_s + pasta + u'\n');
    QVERIFY2(e.erros.startsWith(u"mirvane: "_s + pasta + u"/Watch Later-videos.csv could not be written: "_s),
             qPrintable(e.erros));

    // FreeTube's file of the library read back into a third library holds the same.
    const QString db = dir_->filePath(u"freetube.db"_s);
    QCOMPARE(rodar({u"export"_s, u"--library"_s, u"Music"_s, u"--format"_s, u"freetube"_s, db}).status, 0);
    QCOMPARE(rodar({u"import"_s, db, u"--library"_s, u"Back"_s}).status, 0);
    e = rodar({u"list"_s, u"--library"_s, u"Back"_s});
    QCOMPARE(e.saida, u"Back\n\tFavorites\t0\n\tWatch Later\t2\n"_s);
}

// Four imports of a list of the same name into a library that does not exist yet, started together (in a
// library file that does not exist yet either, the first round): one library, one category, every video.
void TesteLinhaComando::importacoesAoMesmoTempo_data() {
    QTest::addColumn<bool>("mesmosVideos");
    QTest::newRow("each its own videos") << false;
    // Each presence test and insert is one step for the file: a video another copy stored meanwhile is
    // already there, never a failure.
    QTest::newRow("the same videos") << true;
}

void TesteLinhaComando::importacoesAoMesmoTempo() {
    QFETCH(bool, mesmosVideos);
    constexpr int processos = 4;
    constexpr int videos = 3;
    QStringList arquivos;
    for (int i = 0; i < processos; ++i) {
        QVERIFY(QDir(dir_->path()).mkpath(u"lista%1"_s.arg(i)));
        arquivos.append(dir_->filePath(u"lista%1/Favoritos-videos.csv"_s.arg(i)));
        QFile f(arquivos.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Video ID,Playlist Video Creation Timestamp\n");
        for (int v = 0; v < videos; ++v)
            f.write(
                u"p%1video000%2,2023-12-07T15:57:57+00:00\n"_s.arg(mesmosVideos ? 0 : i).arg(v).toLatin1());
    }
    for (int rodada = 0; rodada < 3; ++rodada) {
        const QString biblioteca = u"Nova %1"_s.arg(rodada);
        std::vector<std::unique_ptr<QProcess>> rodando;
        for (const QString& arquivo : std::as_const(arquivos)) {
            auto& p = rodando.emplace_back(std::make_unique<QProcess>());
            p->setProcessEnvironment(ambiente());
            p->start(QStringLiteral(MIRVANE_PROGRAMA), {u"import"_s, arquivo, u"--library"_s, biblioteca});
        }
        int guardados = 0;
        for (auto& p : rodando) {
            QVERIFY(p->waitForFinished(60000));
            const QString saida = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(saida));
            QVERIFY2(saida.contains(u", 0 failed,"_s), qPrintable(saida));
            const QRegularExpressionMatch m = QRegularExpression(u"(\\d+) videos stored"_s).match(saida);
            QVERIFY2(m.hasMatch(), qPrintable(saida));
            guardados += m.captured(1).toInt();
        }
        const int naCategoria = mesmosVideos ? videos : processos * videos;
        QCOMPARE(guardados, naCategoria);
        QCOMPARE(rodar({u"list"_s, u"--library"_s, biblioteca}).saida,
                 u"%1\n\tFavoritos\t%2\n"_s.arg(biblioteca).arg(naCategoria));
    }
}

void TesteLinhaComando::falhasNumaLinha_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("file missing") << QStringList{u"import"_s, u"/nonexistent/x.csv"_s} << 1
                                  << u"could not be read: /nonexistent/x.csv"_s;
    QTest::newRow("format not recognised")
        << QStringList{u"import"_s, QStringLiteral(MIRVANE_PROGRAMA)} << 1 << u"format was not recognised"_s;
    QTest::newRow("wrong reader named")
        << QStringList{u"import"_s, fixtures + u"piped.json"_s, u"--format"_s, u"opml"_s} << 1
        << u"not an OPML subscription list"_s;
    QTest::newRow("unknown format") << QStringList{u"import"_s, fixtures + u"piped.json"_s, u"--format"_s,
                                                   u"xml"_s}
                                    << 2 << u"Unknown format \"xml\""_s;
    QTest::newRow("unknown option") << QStringList{u"import"_s, fixtures + u"piped.json"_s, u"--bogus"_s} << 2
                                    << u"Wrong arguments: --bogus"_s;
    QTest::newRow("export without format")
        << QStringList{u"export"_s, u"--library"_s, u"A"_s, u"f"_s} << 2 << u"Wrong arguments"_s;
    QTest::newRow("export of a format not written")
        << QStringList{u"export"_s, u"--library"_s, u"A"_s, u"--format"_s, u"opml"_s, u"f"_s} << 2
        << u"cannot be written: opml"_s;
    QTest::newRow("export of a library that is not there")
        << QStringList{u"export"_s, u"--library"_s, u"Nope"_s, u"--format"_s, u"takeout"_s, u"f"_s} << 1
        << u"Library not found or not created: Nope"_s;
    QTest::newRow("list with a file") << QStringList{u"list"_s, u"x"_s} << 2 << u"Wrong arguments"_s;
    // The window's arguments are read before anything needs a display, which this run has none of.
    QTest::newRow("unknown option of the window")
        << QStringList{u"-style"_s, u"fusion"_s, u"--bogus"_s} << 2 << u"unknown option --bogus"_s;
    QTest::newRow("unknown option alone") << QStringList{u"--bogus"_s} << 2 << u"unknown option --bogus"_s;
    QTest::newRow("two addresses") << QStringList{u"youtu.be/dQw4w9WgXcQ"_s, u"youtu.be/aaaaaaaaaaa"_s} << 2
                                   << u"one address at a time"_s;
}

void TesteLinhaComando::falhasNumaLinha() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, status);
    QFETCH(QString, motivo);
    const Execucao e = rodar(argumentos);
    QCOMPARE(e.status, status);
    QCOMPARE(e.saida, QString());
    // Starting with the program's name, ending in a line break and holding just one break together
    // mean exactly one line.
    QVERIFY2(e.erros.startsWith(u"mirvane: "_s) && e.erros.endsWith(u'\n') && e.erros.count(u'\n') == 1,
             qPrintable(e.erros));
    QVERIFY2(e.erros.contains(motivo), qPrintable(e.erros));
}

void TesteLinhaComando::inscricoesSaoListadas() {
    // A subscription list is followed, each channel once; again, they are followed already.
    Execucao e = rodar({u"import"_s, fixtures + u"invidious.opml"_s});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida,
             u"Channels: 2 followed now, 0 already followed, 0 named only by an address without their ID "
             "(not followed).\n"_s);
    QCOMPARE(rodar({u"list"_s}).saida, QString()); // no library made
    e = rodar({u"channels"_s});
    QCOMPARE(
        e.saida,
        u"UC1JTQBa5QxZCpXrFSkMxmPw\tRaycevick\t0\t0\t\t\nUCuAXFkgsw1L7xaCfnd5JJOw\tRick Astley\t0\t0\t\t\n"_s);
    e = rodar({u"import"_s, fixtures + u"newpipe_subscriptions_202501011200.json"_s});
    QCOMPARE(e.saida,
             u"Channels: 0 followed now, 1 already followed, 1 named only by an address without their ID "
             "(not followed).\n"_s);
}

void TesteLinhaComando::controlesEscritosVisiveis() {
    // A name that would set the terminal's title, a colour in the file's name, a tab and a line break
    // that would break the tab-separated lines, and a backslash.
    const QString lista = dir_->filePath(u"lista\x1b[31m.db"_s);
    escrever(lista,
             "{\"playlistName\":\"\\u001b]0;pwned\\u0007Mix\\tA\\nB\\\\C\\u009b\",\"videos\":[{\"videoId\":"
             "\"dQw4w9WgXcQ\",\"title\":\"x\"}],\"_id\":\"1\"}\n");
    Execucao e = rodar({u"import"_s, lista, u"--library"_s, u"Lib\tX"_s});
    QCOMPARE(e.status, 0);
    QVERIFY2(e.saida.startsWith(u"lista\\x1b[31m.db: 1 categories"_s), qPrintable(e.saida));
    e = rodar({u"list"_s});
    QCOMPARE(e.saida, u"Lib\\tX\n\t\\x1b]0;pwned\\x07Mix\\tA\\nB\\\\C\\x9b\t1\n"_s);

    const QString inscricoes = dir_->filePath(u"newpipe_subscriptions.json"_s);
    escrever(inscricoes,
             "{\"app_version\":\"0.28.0\",\"app_version_int\":1006,\"subscriptions\":[{\"service_id\":0,"
             "\"url\":\"https://www.youtube.com/channel/"
             "UCuAXFkgsw1L7xaCfnd5JJOw\",\"name\":\"\\u001b[2JEvil\\tName\\nX\"}]}");
    QCOMPARE(rodar({u"import"_s, inscricoes}).status, 0);
    e = rodar({u"channels"_s});
    QCOMPARE(e.saida, u"UCuAXFkgsw1L7xaCfnd5JJOw\t\\x1b[2JEvil\\tName\\nX\t0\t0\t\t\n"_s);
}

// The environment set by rodar asks for English, so Portuguese output can only come from the
// settings file written here.
void TesteLinhaComando::mensagensNoIdiomaDasOpcoes() {
    const QString pasta = dir_->filePath(u"data/Holvantek/Mirvane"_s);
    QVERIFY(QDir().mkpath(pasta));
    QFile config(pasta + u"/config.ini"_s);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[language]\ndefault=pt.ini\n");
    // Closing writes out the buffered text; the program started below could otherwise find an
    // empty file.
    config.close();
    const QByteArray antes = ler(config.fileName());
    // No library or category is named, so the program has to choose both names itself.
    const Execucao e = rodar({u"import"_s, fixtures + u"history.db"_s});
    QCOMPARE(e.status, 0);
    QVERIFY2(e.saida.startsWith(u"history.db: 1 categorias, 2 vídeos gravados"_s), qPrintable(e.saida));
    // The history went to the category and library named in that language.
    QCOMPARE(rodar({u"list"_s}).saida, u"Importados\n\tHistórico de exibição\t2\n"_s);
    QCOMPARE(ler(config.fileName()), antes); // the settings are only read
}

// Following by handle and by id, twice; the feed with one channel whose feed fails; the subscriptions
// exported and read back by the import; unfollowing.
void TesteLinhaComando::seguirFeedEExportar() {
    using namespace mirvane::teste;
    Execucao e = rodarNoFake({u"follow"_s, handleDoCanal(canalAurora()), canalAoVivo(), u"nada disso"_s});
    QCOMPARE(e.status, 1);
    QCOMPARE(e.saida,
             u"Following Estúdio Aurora (UCestudioAurora).\nFollowing Ao Vivo Hoje (UCaoVivoHoje).\n"_s);
    QVERIFY2(e.erros.contains(u"That is not a channel"_s), qPrintable(e.erros));
    e = rodarNoFake({u"follow"_s, u"https://www.youtube.com/channel/"_s + canalAurora()});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, u"Already following Estúdio Aurora (UCestudioAurora).\n"_s);

    e = rodarNoFake({u"feed"_s, u"--limit"_s, u"3"_s});
    QCOMPARE(e.status, 0);
    const QStringList linhas = e.saida.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 3);
    // date, channel, title, id; newest first; a title's line break shown as an escape.
    QCOMPARE(linhas[0],
             u"2015-03-09T23:00:00Z\tAo Vivo Hoje\tTransmissão ao vivo da madrugada\tmvAoVivo001"_s);
    QVERIFY2(linhas[1].startsWith(u"2015-03-08T23:00:00Z\tAo Vivo Hoje\t"_s), qPrintable(linhas[1]));

    // A channel whose feed is a web page: the others are refreshed, it is said, the status is 1.
    e = rodarNoFake({u"follow"_s, canalFeedNaoFeed()});
    QVERIFY2(e.erros.contains(u"The channel's feed is not a feed"_s), qPrintable(e.erros));
    e = rodarNoFake({u"feed"_s, u"--refresh"_s, u"--new"_s, u"--limit=100"_s});
    QCOMPARE(e.status, 1);
    QCOMPARE(e.saida.count(u'\n'), 12); // the 7 and 5 videos of the two, none played
    QCOMPARE(e.erros.count(u'\n'), 1);
    e = rodarNoFake({u"channels"_s});
    QCOMPARE(e.saida.count(u'\n'), 3);
    QVERIFY2(e.saida.contains(u"UCestudioAurora\tEstúdio Aurora\t7\t7\t"_s), qPrintable(e.saida));

    const QString opml = dir_->filePath(u"canais.opml"_s);
    e = rodar({u"export"_s, u"--subscriptions"_s, u"--format"_s, u"opml"_s, opml});
    QCOMPARE(e.status, 0);
    QCOMPARE(e.saida, u"3 channels exported to "_s + opml + u'\n');
    QVERIFY(
        ler(opml).contains("xmlUrl=\"https://www.youtube.com/feeds/videos.xml?channel_id=UCaoVivoHoje\""));
    QCOMPARE(rodar({u"export"_s, u"--subscriptions"_s, u"--format"_s, u"mrv"_s, opml}).status, 2);

    e = rodarNoFake({u"unfollow"_s, handleDoCanal(canalAurora()), canal60()});
    QCOMPARE(e.status, 1);
    QCOMPARE(e.saida, u"Estúdio Aurora (UCestudioAurora) is no longer followed.\n"_s);
    QVERIFY2(e.erros.contains(u"Not following"_s), qPrintable(e.erros));
}

QTEST_GUILESS_MAIN(TesteLinhaComando)
#include "teste_linha_comando.moc"
