// Readers of the lists other players keep: each fixture in tests/dados/formatos/ is written in the shape
// the program that makes it writes; archives are built here with libzip.
#include "apoioFormatos.h"
#include "formatos/arquivoTroca.h"
#include "formatos/importacao.h"

#include <QElapsedTimer>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

using namespace mirvane;
using namespace Qt::StringLiterals;

class TesteImportacao : public QObject {
    Q_OBJECT

private slots:
    void leituraDeCadaFormato_data();
    void leituraDeCadaFormato();
    void recusaDizOQueEsperava_data();
    void recusaDizOQueEsperava();
    void nomesDasPlaylists_data();
    void nomesDasPlaylists();
    void zipTakeoutIgualAPasta();
    void zipMembroGrandeDemaisRecusado();
    void newPipeDoZip();
    void newPipeQueFalhaRecusado_data();
    void newPipeQueFalhaRecusado();
    void newPipeNomesCortados();
    void formatoForcado();
    void soArquivosComunsSaoLidos_data();
    void soArquivosComunsSaoLidos();
    void arquivoLidoEmPedacosAteOLimite();
    void csvLimitado();
    void zipDeVirgulasRecusado();
    void importacaoGrandeDemaisRecusada_data();
    void importacaoGrandeDemaisRecusada();
};

namespace {

// A newpipe.db in Room's layout as NewPipe 0.2x writes it, with the statements given run after the
// tables are made; its bytes.
QByteArray bancoNewPipe(const QString& pasta, const QStringList& mais) {
    const QString banco = pasta + u"/newpipe.db"_s;
    QFile::remove(banco);
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"newpipe"_s);
        bd.setDatabaseName(banco);
        if (!bd.open())
            qFatal("newpipe.db could not be made");
        QSqlQuery q(bd);
        QStringList comandos = {
            u"CREATE TABLE playlists (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name TEXT,"
            " is_thumbnail_permanent INTEGER NOT NULL, thumbnail_stream_id INTEGER NOT NULL,"
            " display_index INTEGER NOT NULL DEFAULT -1)"_s,
            u"CREATE TABLE streams (uid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, service_id INTEGER NOT "
            u"NULL,"
            " url TEXT NOT NULL, title TEXT NOT NULL, stream_type TEXT NOT NULL, duration INTEGER NOT NULL,"
            " uploader TEXT NOT NULL, uploader_url TEXT, thumbnail_url TEXT, view_count INTEGER,"
            " textual_upload_date TEXT, upload_date INTEGER, is_upload_date_approximation INTEGER)"_s,
            u"CREATE TABLE playlist_stream_join (playlist_id INTEGER NOT NULL, stream_id INTEGER NOT NULL,"
            " join_index INTEGER NOT NULL, PRIMARY KEY(playlist_id, join_index))"_s,
            u"CREATE TABLE stream_state (stream_id INTEGER NOT NULL, progress_time INTEGER NOT NULL,"
            " PRIMARY KEY(stream_id))"_s,
        };
        comandos += mais;
        for (const QString& sql : comandos)
            if (!q.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"newpipe"_s);
    return apoio::ler(banco);
}

// Three videos, the first two in playlist 1, as rows of streams.
const QString tresVideos =
    u"INSERT INTO streams VALUES"
    " (1, 0, 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'Never', 'VIDEO_STREAM', 213, 'Rick', NULL, NULL,"
    "  1, NULL, NULL, 0),"
    " (2, 0, 'https://www.youtube.com/watch?v=jNQXAC9IVRw', 'Zoo', 'VIDEO_STREAM', 19, 'jawed', NULL, NULL,"
    "  1, NULL, NULL, 0),"
    " (3, 0, 'https://www.youtube.com/watch?v=9bZkp7q19f0', 'Gangnam', 'VIDEO_STREAM', 253, 'psy', NULL, "
    "NULL,"
    "  1, NULL, NULL, 0)"_s;

int mensagemDe(const std::function<void()>& ler) {
    try {
        ler();
    } catch (const ErroImportacao& e) {
        return e.mensagem();
    }
    return 0;
}

} // namespace

void TesteImportacao::leituraDeCadaFormato_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("esperado");
    const QString takeout = u"takeout/Takeout/YouTube and YouTube Music/playlists/"_s;
    QTest::newRow("takeout folder: playlists.csv names, subscriptions")
        << u"takeout"_s
        << u"format takeout\n"
           "list Road-trip\n  dQw4w9WgXcQ||||-1||-1\n  jNQXAC9IVRw||||-1||-1\n"
           "list Watch later\n  9bZkp7q19f0||||-1||-1\n"
           "channel "
           "UC1JTQBa5QxZCpXrFSkMxmPw|Raycevick|http://www.youtube.com/channel/UC1JTQBa5QxZCpXrFSkMxmPw\n"
           "channel UCuAXFkgsw1L7xaCfnd5JJOw|Astley, Rick|http://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw"_s;
    // Today's names: "<title> videos.csv", an apostrophe written "_"; a playlist without videos has no
    // file; the export's other CSVs (video metadata, music, the user's own channel) are no lists.
    QTest::newRow("takeout 2025 folder: titles from playlists.csv, empty playlist, other CSVs")
        << u"takeout-2025"_s
        << u"format takeout\n"
           "list Rock 'n' roll\n  fJ9rUzIMcZQ||||-1||-1\n  kJQP7kiw5Fk||||-1||-1\n"
           "list Road-trip\n  dQw4w9WgXcQ||||-1||-1\n"
           "list Not yet\n"
           "channel UC1JTQBa5QxZCpXrFSkMxmPw|Raycevick|http://www.youtube.com/channel/UC1JTQBa5QxZCpXrFSkMxmPw"_s;
    QTest::newRow("takeout one file, blank rows at the end")
        << takeout + u"Watch later-videos.csv"_s
        << u"format takeout\nlist Watch later\n  9bZkp7q19f0||||-1||-1"_s;
    QTest::newRow("takeout German header, BOM, CRLF")
        << u"Musik-Videos.csv"_s << u"format takeout\nlist Musik\n  kJQP7kiw5Fk||||-1||-1"_s;
    QTest::newRow("takeout older layout, Italian, comma-only rows")
        << u"swing.csv"_s
        << u"format takeout\nlist swing\n  etGP2rjsqIw||||-1||-1\n  OPf0YbXqDm0||||-1||-1"_s;
    QTest::newRow("takeout older layout, blank separator, quoted title")
        << u"Old songs.csv"_s << u"format takeout\nlist Songs, old\n  fJ9rUzIMcZQ||||-1||-1"_s;
    QTest::newRow("takeout older layout, no videos")
        << u"Vazia.csv"_s << u"format takeout\nlist Nothing yet"_s;
    QTest::newRow("takeout subscriptions, German header")
        << u"abonnements.csv"_s
        << u"format takeout-subscriptions\n"
           "channel UCBR8-60-B28hp2BmDPdntcQ|YouTube|http://www.youtube.com/channel/UCBR8-60-B28hp2BmDPdntcQ"_s;
    QTest::newRow("opml of Invidious and of YouTube")
        << u"invidious.opml"_s
        << u"format opml\n"
           "channel UCuAXFkgsw1L7xaCfnd5JJOw|Rick "
           "Astley|https://yewtu.be/feed/channel/UCuAXFkgsw1L7xaCfnd5JJOw\n"
           "channel UC1JTQBa5QxZCpXrFSkMxmPw|Raycevick|"
           "https://www.youtube.com/feeds/videos.xml?channel_id=UC1JTQBa5QxZCpXrFSkMxmPw"_s;
    QTest::newRow("watch history JSON: ads, removed, posts skipped, newest view kept")
        << u"watch-history.json"_s
        << u"format takeout-history\nlist \n"
           "  rtTWtzWav8I|An Addictive Alternative To DAWs|Benn Jordan|UCshObcm-nLhbu8MY50EZ5Ng|-1||-1\n"
           "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|-1||-1\nskipped 3"_s;
    QTest::newRow("watch history HTML: the address as title is no title")
        << u"watch-history.html"_s
        << u"format takeout-history\nlist \n"
           "  hDFHzpO5yC4|Video & Title|Chase Quality|UCNeRPfMPgW0Wo4To6ILWaZA|-1||-1\n"
           "  OPf0YbXqDm0||||-1||-1\nskipped 1"_s;
    QTest::newRow("freetube playlists.db: last line per _id, deleted, index lines")
        << u"playlists.db"_s
        << u"format freetube\nlist Favorites\nlist Watch Later\n"
           "  dQw4w9WgXcQ|Never Gonna Give You Up|Rick Astley|UCuAXFkgsw1L7xaCfnd5JJOw|213|2009-10-25|-1\n"
           "  YbJOTdZBX1g|YouTube Rewind 2018: Everyone Controls Rewind \\| #YouTubeRewind|||505||-1"_s;
    QTest::newRow("freetube single playlist export")
        << u"freetube-playlist-Road_trip-2025-01-01.db"_s
        << u"format freetube\nlist Road trip\n"
           "  jNQXAC9IVRw|Me at the zoo \"1\"\\n|jawed|UC4QobU6STFB0P71PMvOGN5A|19|2005-04-21|-1"_s;
    QTest::newRow("freetube older array form")
        << u"freetube-playlists-antigo.db"_s
        << u"format freetube\nlist Favorites\n"
           "  9bZkp7q19f0|PSY - GANGNAM STYLE|officialpsy|UCrDkAvwZum-UTjHmzDI2iIw|253||-1"_s;
    QTest::newRow("freetube history: newest first, progress as resume")
        << u"history.db"_s
        << u"format freetube-history\nlist \n"
           "  dQw4w9WgXcQ|Never Gonna Give You Up|Rick Astley|UCuAXFkgsw1L7xaCfnd5JJOw|213|2009-10-25|120\n"
           "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|19|2005-04-21|0"_s;
    QTest::newRow("freetube profiles.db: every profile's channels once, deleted profile and index lines")
        << u"profiles.db"_s
        << u"format freetube-subscriptions\n"
           "channel UCuAXFkgsw1L7xaCfnd5JJOw|Rick "
           "Astley|https://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw\n"
           "channel "
           "UC1JTQBa5QxZCpXrFSkMxmPw|Raycevick|https://www.youtube.com/channel/UC1JTQBa5QxZCpXrFSkMxmPw\n"
           "channel UCshObcm-nLhbu8MY50EZ5Ng|Benn Jordan|https://www.youtube.com/channel/UCshObcm-nLhbu8MY50EZ5Ng"_s;
    QTest::newRow("newpipe subscriptions: other sites and empty addresses dropped")
        << u"newpipe_subscriptions_202501011200.json"_s
        << u"format newpipe-subscriptions\n"
           "channel UCuAXFkgsw1L7xaCfnd5JJOw|Rick "
           "Astley|https://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw\n"
           "channel |jawed|https://www.youtube.com/@jawed"_s;
    QTest::newRow("invidious export: the watch history oldest first, read newest first")
        << u"invidious.json"_s
        << u"format invidious\nlist Road trip\n  dQw4w9WgXcQ||||-1||-1\n  jNQXAC9IVRw||||-1||-1\nlist Empty\n"
           "list \n  dQw4w9WgXcQ||||-1||-1\n  9bZkp7q19f0||||-1||-1\n  jNQXAC9IVRw||||-1||-1\n"
           "channel UCuAXFkgsw1L7xaCfnd5JJOw||"_s;
    QTest::newRow("piped playlists")
        << u"piped.json"_s
        << u"format piped\nlist Road trip\n  dQw4w9WgXcQ||||-1||-1\n  jNQXAC9IVRw||||-1||-1\nskipped 1"_s;
    QTest::newRow("piped watch history: newest first, where each was left")
        << u"piped_history_2024-12-06T14_00_00.json"_s
        << u"format piped\nlist \n"
           "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|19||12\n"
           "  dQw4w9WgXcQ|Never Gonna Give You Up|Rick Astley|UCuAXFkgsw1L7xaCfnd5JJOw|213||97"_s;
    QTest::newRow("addresses in every form the address box takes")
        << u"enderecos.txt"_s
        << u"format addresses\nlist enderecos\n  dQw4w9WgXcQ||||-1||-1\n  jNQXAC9IVRw||||-1||90\n"
           "  9bZkp7q19f0||||-1||-1\n  kJQP7kiw5Fk||||-1||-1\n  OPf0YbXqDm0||||-1||-1\nskipped 1"_s;
}

// The first line of the expected text serves twice: mid(7) cuts the seven characters of "format ",
// so "format takeout-history" leaves "takeout-history" to compare with the detector's answer. The
// detector works on bytes, so the folder row goes through the reader alone.
void TesteImportacao::leituraDeCadaFormato() {
    QFETCH(QString, arquivo);
    QFETCH(QString, esperado);
    const QString caminho = apoio::pastaFormatos() + arquivo;
    QCOMPARE(apoio::resumir(abrirImportacao(caminho)), esperado);
    // The detector agrees with the reader on every file.
    if (QFileInfo(caminho).isFile())
        QCOMPARE(nomeFormato(detectarFormato(apoio::ler(caminho))), esperado.section(u'\n', 0, 0).mid(7));
}

void TesteImportacao::recusaDizOQueEsperava_data() {
    QTest::addColumn<int>("formato");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("mensagem");
    const auto f = [](FormatoImportacao x) { return static_cast<int>(x); };
    const QByteArray inscricoes = apoio::ler(apoio::pastaFormatos() + u"abonnements.csv"_s);
    const QByteArray playlist = apoio::ler(apoio::pastaFormatos() + u"swing.csv"_s);
    const QByteArray invidious = apoio::ler(apoio::pastaFormatos() + u"invidious.json"_s);
    const QByteArray historico = apoio::ler(apoio::pastaFormatos() + u"history.db"_s);
    const QByteArray playlists = apoio::ler(apoio::pastaFormatos() + u"playlists.db"_s);
    QTest::newRow("takeout playlist given subscriptions")
        << f(FormatoImportacao::takeoutPlaylists) << inscricoes << 300;
    QTest::newRow("takeout playlist given an empty file")
        << f(FormatoImportacao::takeoutPlaylists) << QByteArray() << 300;
    QTest::newRow("subscriptions given a playlist")
        << f(FormatoImportacao::takeoutInscricoes) << playlist << 301;
    QTest::newRow("opml given JSON") << f(FormatoImportacao::opml) << invidious << 302;
    QTest::newRow("opml with a DTD")
        << f(FormatoImportacao::opml)
        << QByteArray("<!DOCTYPE opml [<!ENTITY x \"UCuAXFkgsw1L7xaCfnd5JJOw\">]><opml><body><outline "
                      "xmlUrl=\"https://www.youtube.com/channel/&x;\"/></body></opml>")
        << 302;
    QTest::newRow("watch history given an object")
        << f(FormatoImportacao::takeoutHistorico) << invidious << 303;
    // Takeout's other activity lists have the history's shape and no watched video.
    QTest::newRow("watch history given a search history")
        << f(FormatoImportacao::desconhecido) << apoio::ler(apoio::pastaFormatos() + u"search-history.json"_s)
        << 400;
    QTest::newRow("watch history given a search history page")
        << f(FormatoImportacao::takeoutHistorico)
        << QByteArray(
               "<html><body><div class=\"outer-cell mdl-cell\"><div class=\"content-cell\">Searched "
               "for&nbsp;<a href=\"https://www.youtube.com/results?search_query=cats\">cats</a><br>Apr 11, "
               "2022, 9:15:24 PM BST</div></div></body></html>")
        << 400;
    QTest::newRow("freetube playlists given a history") << f(FormatoImportacao::freeTube) << historico << 304;
    QTest::newRow("freetube playlists given a broken line")
        << f(FormatoImportacao::freeTube) << QByteArray("{\"playlistName\":\"a\",\"videos\":[]}\n{\"play")
        << 304;
    QTest::newRow("freetube history given playlists")
        << f(FormatoImportacao::freeTubeHistorico) << playlists << 305;
    QTest::newRow("freetube subscriptions given playlists")
        << f(FormatoImportacao::freeTubeInscricoes) << playlists << 563;
    QTest::newRow("newpipe given a damaged database")
        << f(FormatoImportacao::newPipe) << QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x7f')
        << 306;
    QTest::newRow("newpipe subscriptions given invidious")
        << f(FormatoImportacao::newPipeInscricoes) << invidious << 307;
    QTest::newRow("invidious given FreeTube") << f(FormatoImportacao::invidious) << playlists << 308;
    QTest::newRow("piped given invidious") << f(FormatoImportacao::piped) << invidious << 309;
    QTest::newRow("addresses given words")
        << f(FormatoImportacao::enderecos) << QByteArray("hello\nworld\n") << 310;
    QTest::newRow("exchange file not well-formed")
        << f(FormatoImportacao::troca) << QByteArray("<a><b></a>") << 311;
    QTest::newRow("nothing recognised")
        << f(FormatoImportacao::desconhecido) << QByteArray("just words") << 312;
    QTest::newRow("a zip that is not one")
        << f(FormatoImportacao::desconhecido) << QByteArray("PK\x03\x04 this is no archive") << 313;
}

void TesteImportacao::recusaDizOQueEsperava() {
    QFETCH(int, formato);
    QFETCH(QByteArray, conteudo);
    QFETCH(int, mensagem);
    try {
        const ResultadoImportacao r =
            lerImportacao(conteudo, u"x.txt"_s, static_cast<FormatoImportacao>(formato));
        // Reached only if the reader threw nothing; the summary in the failure text then shows
        // what it made of the content.
        QFAIL(qPrintable(u"accepted as: "_s + apoio::resumir(r)));
    } catch (const ErroImportacao& e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
}

void TesteImportacao::nomesDasPlaylists_data() {
    // Each playlist file (in the playlists folder of an export) holds one video naming the file's place
    // in the list; titulos is playlists.csv (none when empty); esperado is "name: file" in the order
    // the lists come, with no file for an empty playlist.
    QTest::addColumn<QStringList>("arquivos");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("2025: space before the suffix, apostrophe as _, empty playlist listed")
        << QStringList{u"Rock _n_ roll videos.csv"_s, u"Road-trip videos.csv"_s}
        << QStringList{u"Rock 'n' roll"_s, u"Road-trip"_s, u"Not yet"_s}
        << QStringList{u"Rock 'n' roll: 0"_s, u"Road-trip: 1"_s, u"Not yet:"_s};
    QTest::newRow("2024: a title that starts another")
        << QStringList{u"Road-trip-videos.csv"_s, u"Road-videos.csv"_s}
        << QStringList{u"Road"_s, u"Road-trip"_s} << QStringList{u"Road: 1"_s, u"Road-trip: 0"_s};
    QTest::newRow("a file playlists.csv does not name keeps its file's name")
        << QStringList{u"Other-videos.csv"_s, u"A-videos.csv"_s} << QStringList{u"A"_s}
        << QStringList{u"A: 1"_s, u"Other: 0"_s};
    // Without playlists.csv: a known translation of the suffix goes, a hyphen of the title stays.
    QTest::newRow("no playlists.csv: known suffixes, hyphens kept")
        << QStringList{u"Rock-Pop-videos.csv"_s, u"Cat videos videos.csv"_s, u"Rock-Pop.csv"_s,
                       u"Musik-Videos.csv"_s}
        << QStringList{}
        << QStringList{u"Cat videos: 1"_s, u"Musik: 3"_s, u"Rock-Pop: 0"_s, u"Rock-Pop: 2"_s};
    QTest::newRow("no playlists.csv: the suffix every file shares")
        << QStringList{u"Jazz-Clips.csv"_s, u"Rock and roll-Clips.csv"_s} << QStringList{}
        << QStringList{u"Jazz: 0"_s, u"Rock and roll: 1"_s};
    // What our own folder exports write: names cut to the file system's limit, " (2)" for a name met
    // twice (cut a little shorter to make room for it, and sorting before the first), characters a file
    // name cannot hold as "_". The numbers follow playlists.csv's order.
    const QString longo = QString(120, u'長');
    QTest::newRow("our exports: cut names, names met twice")
        << QStringList{longo.left(75) + u"-videos.csv"_s, longo.left(73) + u" (2)-videos.csv"_s,
                       u"Rock_Pop-videos.csv"_s, u"Rock_Pop (2)-videos.csv"_s}
        << QStringList{longo + u'2', longo + u'1', u"Rock:Pop"_s, u"Rock/Pop"_s}
        << QStringList{longo + u"2: 0"_s, longo + u"1: 1"_s, u"Rock:Pop: 2"_s, u"Rock/Pop: 3"_s};
}

void TesteImportacao::nomesDasPlaylists() {
    QFETCH(QStringList, arquivos);
    QFETCH(QStringList, titulos);
    QFETCH(QStringList, esperado);
    const QString pasta = u"Takeout/YouTube and YouTube Music/playlists/"_s;
    QList<std::pair<QString, QByteArray>> membros;
    for (qsizetype i = 0; i < arquivos.size(); ++i)
        membros.append({pasta + arquivos[i], "Video ID,Playlist Video Creation Timestamp\n" +
                                                 u"arq%1"_s.arg(i, 8, 10, QChar(u'0')).toLatin1() +
                                                 ",2025-01-02T10:00:00+00:00\n\n\n\n\n\n\n"});
    if (!titulos.isEmpty()) {
        QByteArray indice =
            "Playlist ID,Add new videos to top,Playlist image 1 Create timestamp,Playlist image 1 "
            "URL,Playlist image 1 Height,Playlist image 1 Width,Playlist title (original),Playlist "
            "title (original) language,Playlist create timestamp,Playlist update "
            "timestamp,Playlist video order,Playlist visibility\n";
        for (const QString& t : titulos)
            indice += "PLc5oiabcabcabcabcabcrOvXgzabcabcm,False,,,,,\"" + t.toUtf8() +
                      "\",,2015-01-01T01:02:03+00:00,2022-10-28T02:23:15+00:00,Manual,Public\n";
        membros.append({pasta + u"playlists.csv"_s, indice});
    }
    QStringList vistos;
    for (const ListaImportada& l : lerTakeoutArquivos(membros).listas)
        vistos.append(
            l.nome + u':' +
            (l.entradas.isEmpty() ? QString() : u' ' + QString::number(l.entradas[0].id.mid(3).toInt())));
    QCOMPARE(vistos, esperado);
}

void TesteImportacao::zipTakeoutIgualAPasta() {
    const QString pasta = apoio::pastaFormatos() + u"takeout/"_s;
    QList<std::pair<QString, QByteArray>> membros;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        membros.append({QDir(pasta).relativeFilePath(arquivo), apoio::ler(arquivo)});
    }
    // A member name that climbs out of any folder is only a name here: nothing is written anywhere.
    membros.append({u"../../fora-videos.csv"_s, "Video ID,Playlist Video Creation Timestamp\n"
                                                "OPf0YbXqDm0,2024-01-01T00:00:00+00:00\n"});
    membros.append({u"Takeout/notes.txt"_s, "dQw4w9WgXcQ\n"});
    const QByteArray zip = apoio::montarZip(membros);
    QCOMPARE(detectarFormato(zip), FormatoImportacao::takeoutPlaylists);
    const ResultadoImportacao r = lerImportacao(zip, u"takeout-20250101.zip"_s);
    QString esperado = apoio::resumir(abrirImportacao(pasta));
    // The file playlists.csv does not name comes after those it names.
    esperado.insert(esperado.indexOf(u"\nchannel "_s), u"\nlist fora\n  OPf0YbXqDm0||||-1||-1"_s);
    QCOMPARE(apoio::resumir(r), esperado);
}

void TesteImportacao::zipMembroGrandeDemaisRecusado() {
    // Two MiB of blanks compress to a few kilobytes: the cap is checked on what comes out.
    const QByteArray grande =
        "Video ID,Playlist Video Creation Timestamp\n" + QByteArray(2 << 20, ' ') + "\n";
    const QByteArray zip = apoio::montarZip({{u"playlists/a-videos.csv"_s, grande}});
    // Keeps the test honest: the archive is under 64 KiB, far below the cap of 1 MiB, so a check
    // of the compressed size could never cause the refusal expected below.
    QVERIFY(zip.size() < 64 * 1024);
    try {
        lerZip(zip, FormatoImportacao::desconhecido, 1 << 20);
        QFAIL("a member past the cap was read");
    } catch (const ErroImportacao& e) {
        QCOMPARE(e.mensagem(), 314);
        // The error carries the member's name as its first value, for the message shown to the
        // user. value(0) gives an empty string if there is none, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(e.valores().value(0), u"playlists/a-videos.csv"_s);
    }
    // The same archive under a cap of 4 MiB is read, which proves that the size alone was the
    // reason for the refusal. The long row of blanks adds no second list.
    QCOMPARE(lerZip(zip, FormatoImportacao::desconhecido, 4 << 20).listas.size(), 1);
}

void TesteImportacao::newPipeDoZip() {
    const QByteArray bytes = apoio::bancoNewPipe();
    QCOMPARE(bytes.at(18), '\x02'); // still WAL in the header
    const QByteArray zip = apoio::montarZip({{u"preferences.json"_s, "{}"}, {u"newpipe.db"_s, bytes}});
    // The watch history after the playlists: each video once, by its latest view, where it was left.
    const QString playlists =
        u"format newpipe\nlist Alpha\n"
        "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|19||-1\n"
        "list Zeta\n"
        "  dQw4w9WgXcQ|Never Gonna Give You Up|Rick Astley|UCuAXFkgsw1L7xaCfnd5JJOw|213|2009-10-25|97\n"
        "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|19||-1\n"
        "list Empty\n"_s;
    const QString esperado =
        playlists +
        u"list \n"
        "  jNQXAC9IVRw|Me at the zoo|jawed|UC4QobU6STFB0P71PMvOGN5A|19||-1\n"
        "  dQw4w9WgXcQ|Never Gonna Give You Up|Rick Astley|UCuAXFkgsw1L7xaCfnd5JJOw|213|2009-10-25|97\n"
        "  9bZkp7q19f0|PSY - GANGNAM STYLE|officialpsy|UCrDkAvwZum-UTjHmzDI2iIw|253|2012-07-13|30\n"
        "channel UCuAXFkgsw1L7xaCfnd5JJOw|Rick "
        "Astley|https://www.youtube.com/channel/UCuAXFkgsw1L7xaCfnd5JJOw\n"
        "channel |jawed|https://www.youtube.com/@jawed\n"
        "skipped 2"_s;
    QCOMPARE(apoio::resumir(lerImportacao(zip, u"NewPipeData-20250101_120000.zip"_s)), esperado);
    QCOMPARE(apoio::resumir(lerImportacao(zip, u"x.zip"_s, FormatoImportacao::newPipe)), esperado);
    // The database on its own is read the same way.
    QCOMPARE(apoio::resumir(lerImportacao(bytes, u"newpipe.db"_s)), esperado);
    // A layout without the history table: the playlists.
    QCOMPARE(apoio::resumir(lerBancoNewPipe(apoio::bancoNewPipe(false))), playlists + u"skipped 1"_s);
    // A Takeout archive is not a NewPipe backup.
    const QByteArray takeout = apoio::montarZip({{u"a-videos.csv"_s, "Video ID,T\ndQw4w9WgXcQ,x\n"}});
    QVERIFY_THROWS_EXCEPTION(ErroImportacao, lerImportacao(takeout, u"x.zip"_s, FormatoImportacao::newPipe));
}

void TesteImportacao::newPipeQueFalhaRecusado_data() {
    QTest::addColumn<QStringList>("comandos");
    // The playlists table stands behind a view of the same name, as a crafted backup can have it.
    const QString vista = u"ALTER TABLE playlists RENAME TO p"_s;
    QTest::newRow("a name stored past the cap on values")
        << QStringList{u"INSERT INTO playlists VALUES (1, printf('%.*c', 1000000, 'x'), 0, -1, 0)"_s};
    QTest::newRow("the list of playlists fails at its third row") << QStringList{
        vista,
        u"CREATE VIEW playlists AS SELECT uid, CASE WHEN uid = 3 THEN abs(-9223372036854775807 - 1)"
        " ELSE name END AS name, display_index FROM p"_s,
        u"INSERT INTO p VALUES (1, 'A', 0, -1, 0), (2, 'B', 0, -1, 1), (3, 'C', 0, -1, 2),"
        " (4, 'D', 0, -1, 3)"_s};
    QTest::newRow("the videos fail in the middle")
        << QStringList{u"ALTER TABLE streams RENAME TO s"_s,
                       u"CREATE VIEW streams AS SELECT uid, service_id, url, CASE WHEN uid = 2 THEN"
                       " abs(-9223372036854775807 - 1) ELSE title END AS title, uploader, uploader_url, "
                       "duration, upload_date"
                       " FROM s"_s,
                       QString(tresVideos).replace(u"INTO streams"_s, u"INTO s"_s),
                       u"INSERT INTO playlists VALUES (1, 'A', 0, -1, 0)"_s,
                       u"INSERT INTO playlist_stream_join VALUES (1, 1, 0), (1, 2, 1), (1, 3, 2)"_s};
}

void TesteImportacao::newPipeQueFalhaRecusado() {
    QFETCH(QStringList, comandos);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray banco = bancoNewPipe(dir.path(), comandos);
    // A backup whose reading stops early is refused, never taken as the rows read before the failure.
    QCOMPARE(mensagemDe([&] { lerBancoNewPipe(banco); }), 501);
}

void TesteImportacao::newPipeNomesCortados() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Names and titles far past YouTube's limits (but under the connection's cap on values) are cut, on a
    // character boundary.
    const QByteArray banco = bancoNewPipe(
        dir.path(), {tresVideos,
                     u"UPDATE streams SET title = printf('%.*c', 999, 'T') || '🎵🎵', uploader = printf('%.*c',"
                     " 5000, 'u') WHERE uid = 1"_s,
                     u"INSERT INTO playlists VALUES (1, printf('%.*c', 20000, 'n'), 0, -1, 0)"_s,
                     u"INSERT INTO playlist_stream_join VALUES (1, 1, 0)"_s});
    const ResultadoImportacao r = lerBancoNewPipe(banco);
    QCOMPARE(r.listas.size(), 1);
    QCOMPARE(r.listas[0].nome, QString(maximoTexto, u'n'));
    const EntradaImportada& e = r.listas[0].entradas.value(0);
    QCOMPARE(e.titulo, QString(999, u'T')); // not half an emoji
    QCOMPARE(e.canal, QString(maximoTexto, u'u'));

    // A view that makes 100 MB names makes none: the connection's cap on values leaves them empty.
    const QByteArray vista = bancoNewPipe(
        dir.path(), {u"ALTER TABLE playlists RENAME TO p"_s,
                     u"CREATE VIEW playlists AS SELECT uid, printf('%.*c', 100000000, 'x') AS name,"
                     " display_index FROM p"_s,
                     u"INSERT INTO p VALUES (1, 'A', 0, -1, 0), (2, 'B', 0, -1, 1)"_s});
    QCOMPARE(apoio::resumir(lerBancoNewPipe(vista)), u"format newpipe\nlist \nlist "_s);
}

void TesteImportacao::soArquivosComunsSaoLidos_data() {
    QTest::addColumn<QString>("caminho"); // "pasta/" stands for a temporary folder
    QTest::addColumn<QString>("ligacao"); // made in the folder as a link to the device, when given
    QTest::newRow("a device as the file") << u"/dev/zero"_s << QString();
    QTest::newRow("a link to a device") << u"pasta/lista.csv"_s << u"lista.csv"_s;
    QTest::newRow("a folder holding a link to a device")
        << u"pasta/"_s << u"Takeout/playlists/Mix-videos.csv"_s;
    QTest::newRow("a pipe with no writer") << u"pasta/fifo.csv"_s << u"*fifo"_s;
}

void TesteImportacao::soArquivosComunsSaoLidos() {
    QFETCH(QString, caminho);
    QFETCH(QString, ligacao);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    caminho.replace(u"pasta/"_s, dir.path() + u'/');
    if (ligacao == u"*fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    else if (!ligacao.isEmpty()) {
        const QString link = dir.filePath(ligacao);
        QVERIFY(QDir().mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(u"/dev/zero"_s, link));
        // A real playlist beside it: the folder is refused all the same, not read without the link.
        QFile real(QFileInfo(link).path() + u"/Real-videos.csv"_s);
        QVERIFY(real.open(QIODevice::WriteOnly));
        real.write("Video ID,Playlist Video Creation Timestamp\ndQw4w9WgXcQ,2024-01-01T00:00:00+00:00\n");
    }
    // Refused at once: neither read without end nor waited on.
    QElapsedTimer relogio;
    relogio.start();
    QCOMPARE(mensagemDe([&] { abrirImportacao(caminho); }), 500);
    if (!caminho.endsWith(u'/'))
        QCOMPARE(mensagemDe([&] { abrirArquivoTroca(caminho); }), 500);
    QVERIFY(relogio.elapsed() < 5000);
}

void TesteImportacao::arquivoLidoEmPedacosAteOLimite() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Three and a half pieces of the reader's size.
    QByteArray bytes(3 * (1 << 20) + (1 << 19), 'a');
    for (qsizetype i = 0; i < bytes.size(); i += 4093)
        bytes[i] = char('0' + i % 10);
    const QString arquivo = dir.filePath(u"grande.txt"_s);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    QCOMPARE(lerArquivoRegular(arquivo), bytes);
    QCOMPARE(lerArquivoRegular(arquivo, bytes.size()), bytes);
    QCOMPARE(mensagemDe([&] { lerArquivoRegular(arquivo, bytes.size() - 1); }), 314);
    QCOMPARE(mensagemDe([&] { lerArquivoRegular(dir.filePath(u"nada.txt"_s)); }), 315);
}

void TesteImportacao::csvLimitado() {
    // Cells are kept up to the cap on texts, whatever their length.
    const QByteArray longa = "\"" + QByteArray(3 * maximoTexto, 'x') + "\"\"y\",\"a,b\"\n";
    const QList<QStringList> linhas = lerCsv("h1,h2\r\n" + longa);
    QCOMPARE(linhas.size(), 2);
    QCOMPARE(linhas[1], (QStringList{QString(maximoTexto, u'x'), u"a,b"_s}));
    // A file of nothing but commas, a byte a cell: refused by its count of cells, with its name.
    const QByteArray virgulas(maximoCelulasCsv, ',');
    try {
        lerCsv(virgulas, u"Mix-videos.csv"_s);
        QFAIL("two million cells were kept");
    } catch (const ErroImportacao& e) {
        QCOMPARE(e.mensagem(), 502);
        QCOMPARE(e.valores().value(0), u"Mix-videos.csv"_s);
    }
    QCOMPARE(lerCsv(virgulas.first(maximoCelulasCsv - 1)).value(0).size(), maximoCelulasCsv);
}

void TesteImportacao::zipDeVirgulasRecusado() {
    // Two members of 125 MiB of commas (under both caps on what an archive gives) in half a megabyte: a
    // cell a byte would take gigabytes to keep.
    const QByteArray virgulas = "Video ID,Playlist Video Creation Timestamp\n" + QByteArray(125 << 20, ',');
    const QByteArray zip = apoio::montarZip(
        {{u"Takeout/playlists/A-videos.csv"_s, virgulas}, {u"Takeout/playlists/B-videos.csv"_s, virgulas}});
    QVERIFY2(zip.size() < 1 << 20, QByteArray::number(zip.size()).constData());
    QCOMPARE(mensagemDe([&] { lerImportacao(zip, u"takeout.zip"_s); }), 502);
}

void TesteImportacao::importacaoGrandeDemaisRecusada_data() {
    QTest::addColumn<QByteArray>("conteudo");
    // Three files each under the bound on a file's cells, over the import's together.
    const QByteArray virgulas = "Video ID,Playlist Video Creation Timestamp\n" +
                                QByteArray(maximoCelulasImportacao * 3 / 8, ',') + "\n";
    QTest::newRow("CSV files of an archive") << apoio::montarZip(
        {{u"a-videos.csv"_s, virgulas}, {u"b-videos.csv"_s, virgulas}, {u"c-videos.csv"_s, virgulas}});
    QTemporaryDir dir;
    QTest::newRow("a NewPipe view of many playlists") << bancoNewPipe(
        dir.path(), {u"ALTER TABLE playlists RENAME TO p"_s,
                     u"CREATE VIEW playlists AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT"
                     " i + 1 FROM n WHERE i <= %1) SELECT i AS uid, 'List' AS name,"
                     " i AS display_index FROM n"_s.arg(maximoListasImportacao)});
    QByteArray piped = "{\"format\":\"Piped\",\"version\":1,\"playlists\":[";
    for (qint64 i = 0; i <= maximoListasImportacao; ++i)
        piped += "{\"name\":\"a\",\"videos\":[]},";
    piped.back() = ']';
    QTest::newRow("a Piped file of empty playlists") << piped + '}';
}

void TesteImportacao::importacaoGrandeDemaisRecusada() {
    QFETCH(QByteArray, conteudo);
    QCOMPARE(mensagemDe([&] { lerImportacao(conteudo, u"x"_s); }), 504);
}

void TesteImportacao::formatoForcado() {
    // --format names the reader; a file that is not of that format is refused.
    const QByteArray ids = "dQw4w9WgXcQ\njNQXAC9IVRw\n";
    // Bare ids have no header: no Takeout file, and not read as one, which would lose the first.
    QCOMPARE(detectarFormato(ids), FormatoImportacao::desconhecido);
    QVERIFY_THROWS_EXCEPTION(ErroImportacao,
                             lerImportacao(ids, u"x.csv"_s, FormatoImportacao::takeoutPlaylists));
    // An address on the first line is no header either.
    const QByteArray enderecos = "https://www.youtube.com/watch?v=dQw4w9WgXcQ\njNQXAC9IVRw\n";
    // The first address is read as an entry and not lost as a header. The bare id on the second
    // line counts as skipped, since this reader takes addresses only.
    QCOMPARE(apoio::resumir(lerImportacao(enderecos, u"mix.txt"_s)),
             u"format addresses\nlist mix\n  dQw4w9WgXcQ||||-1||-1\nskipped 1"_s);
    // Names are matched without regard to letter case: the format's own name is "freetube".
    QCOMPARE(formatoPorNome(u"FreeTube"_s), FormatoImportacao::freeTube);
    // An unknown name gives desconhecido instead of an error. Readers take that same value as a
    // request to detect the format, so a caller has to check for it before passing it on.
    QCOMPARE(formatoPorNome(u"nothing"_s), FormatoImportacao::desconhecido);
    const QByteArray csv = "Video ID,Playlist Video Creation Timestamp\ndQw4w9WgXcQ,x\n";
    // The second column holds "x" where a timestamp belongs, and the row is still read: the entry
    // depends on its id alone.
    QCOMPARE(apoio::resumir(lerImportacao(csv, u"Mix-videos.csv"_s, FormatoImportacao::takeoutPlaylists)),
             u"format takeout\nlist Mix\n  dQw4w9WgXcQ||||-1||-1"_s);
    // A forced format is final: this is a good Takeout file, yet the call throws and doesn't fall
    // back on detection.
    QVERIFY_THROWS_EXCEPTION(ErroImportacao, lerImportacao(csv, u"x.csv"_s, FormatoImportacao::piped));
}

// A core application without a display is enough, as the readers need no window.
QTEST_GUILESS_MAIN(TesteImportacao)
#include "teste_importacao.moc"
