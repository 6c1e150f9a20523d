// Address recognition, text helpers, display formats and the information strip.
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "programa/versaoMotor.h"
#include "youtube/metadados.h"
#include "youtube/player.h"
#include "youtube/videoEndereco.h"

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

class TesteTexto : public QObject {
    Q_OBJECT

private slots:
    void enderecos_data();
    void enderecos();
    void valorLinha_data();
    void valorLinha();
    void valorLinhaFalha_data();
    void valorLinhaFalha();
    void partes();
    void ascii_data();
    void ascii();
    void dataEnvio_data();
    void dataEnvio();
    void duracao_data();
    void duracao();
    void milhares_data();
    void milhares();
    void retryAfter_data();
    void retryAfter();
    void caminhoJson();
    void enderecoPlayer();
    void informacao();
    void versaoMotor_data();
    void versaoMotor();
};

// The two expected columns are independent: an address can yield some text as id and still not
// count as a video address.
void TesteTexto::enderecos_data() {
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("video");
    const QString d = QStringLiteral("http://www.youtube.com");
    QTest::newRow("simples") << d + u"/watch?v=abcdefghijk" << u"abcdefghijk"_s << true;
    QTest::newRow("com lista") << d + u"/watch?v=abcdefghijk&list=xyz" << u"abcdefghijk"_s << true;
    // The ampersand falls within the eleven characters after v=, so the result is empty, not a
    // shortened "abc". In the row before, it comes right after the eleventh character and does no
    // harm.
    QTest::newRow("e comercial no candidato") << d + u"/watch?v=abc&t=30" << QString() << false;
    // A short candidate is still returned as it is; only the video test turns it down, for having
    // ten characters where eleven are needed.
    QTest::newRow("dez caracteres") << d + u"/watch?v=abcdefghij" << u"abcdefghij"_s << false;
    // A hash does not end the id: the first eleven characters of "abcdefgh#t=1" are "abcdefgh#t=",
    // and that counts as a video.
    QTest::newRow("cerquilha") << d + u"/watch?v=abcdefgh#t=1" << u"abcdefgh#t="_s << true;
    QTest::newRow("video_id") << d + u"/get_video_info?video_id=abcdefghijk" << u"abcdefghijk"_s << true;
    QTest::newRow("v depois de outro") << d + u"/watch?feature=x&v=abcdefghijk" << u"abcdefghijk"_s << true;
    // The result fits a search that stops at the first "v=", here the one inside "nav=": the next
    // eleven characters are "1&v=abcdefg", and the ampersand among them leaves no id.
    QTest::newRow("nav=") << d + u"/watch?nav=1&v=abcdefghijk" << QString() << false;
    // Letter case matters in the parameter name, as V= is not found, but not in the host, as the
    // next row shows.
    QTest::newRow("maiusculas") << u"HTTP://WWW.YOUTUBE.COM/WATCH?V=abcdefghijk"_s << QString() << false;
    QTest::newRow("dominio maiusculo")
        << u"http://WWW.YOUTUBE.COM/watch?v=abcdefghijk"_s << u"abcdefghijk"_s << true;
    // An id in the path, with neither v= nor video_id= before it, is not picked up; the short
    // address below behaves the same.
    QTest::newRow("player embutido") << d + u"/v/abcdefghijk" << QString() << false;
    QTest::newRow("endereco curto") << u"http://youtu.be/abcdefghijk"_s << QString() << false;
    // The host itself is not compared: "youtube.com" further along in the address is enough.
    QTest::newRow("outro site") << u"http://example.org/youtube.com?v=abcdefghijk"_s << u"abcdefghijk"_s
                                << true;
    QTest::newRow("palavras") << u"cats and dogs"_s << QString() << false;
    QTest::newRow("vazio") << QString() << QString() << false;
    // When both parameters are present v= wins, even though video_id= stands first.
    QTest::newRow("v= antes de video_id")
        << u"youtube.com/x?video_id=zzzzzzzzzzz&v=abcdefghijk"_s << u"abcdefghijk"_s << true;
}

void TesteTexto::enderecos() {
    QFETCH(QString, endereco);
    QFETCH(QString, id);
    QFETCH(bool, video);
    QCOMPARE(extrairIdVideo(endereco), id);
    QCOMPARE(ehEnderecoVideo(endereco), video);
}

// Each row is a single line of indented JSON, not a whole document. The value comes back with its
// escapes decoded, whether or not a comma follows it.
void TesteTexto::valorLinha_data() {
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("valor");
    QTest::newRow("titulo com virgula") << u"   \"$t\": \"Rock, \\\"Live\\\"\","_s << u"Rock, \"Live\""_s;
    QTest::newRow("titulo sem virgula") << u"   \"$t\": \"Rock, \\\"Live\\\"\""_s << u"Rock, \"Live\""_s;
    QTest::newRow("segundos") << u"    \"seconds\": \"215\""_s << u"215"_s;
    // An unquoted number gives the same digits as a quoted one.
    QTest::newRow("segundos numero") << u"\"seconds\": 215,"_s << u"215"_s;
    QTest::newRow("url") << u"      \"url\": \"http://i.ytimg.com/vi/x/0.jpg\","_s
                         << u"http://i.ytimg.com/vi/x/0.jpg"_s;
    QTest::newRow("viewCount") << u"    \"viewCount\": \"3500000000\""_s << u"3500000000"_s;
    // The escaped letter is decoded, while the emoji, written directly in the line, passes through
    // unchanged.
    QTest::newRow("acentos e emoji") << u"\"$t\": \"M\\u00fasica \U0001F3B5\""_s << u"Música \U0001F3B5"_s;
}

void TesteTexto::valorLinha() {
    QFETCH(QString, linha);
    QFETCH(QString, valor);
    QCOMPARE(valorLinhaJson(linha), valor);
}

void TesteTexto::valorLinhaFalha_data() {
    QTest::addColumn<QString>("linha");
    // This line is well formed but refused: the member name counts too, and the names accepted in
    // the table above are $t, seconds, url and viewCount.
    QTest::newRow("outro membro") << u"   \"type\": \"text\","_s;
    QTest::newRow("abre objeto") << u"   \"title\": {"_s;
    QTest::newRow("vazia") << QString();
    QTest::newRow("json quebrado") << u"\"$t\": \"sem fim"_s;
}

// A line without a usable value throws Erro, so a caller can tell it from a value that is really
// empty.
void TesteTexto::valorLinhaFalha() {
    QFETCH(QString, linha);
    QVERIFY_THROWS_EXCEPTION(Erro, valorLinhaJson(linha));
}

void TesteTexto::partes() {
    // Takes characters from the right end, here the eleven of the id; a text shorter than that
    // comes back whole.
    QCOMPARE(textoDireita(u"http://gdata.youtube.com/feeds/api/videos/abcdefghijk"_s, 11), u"abcdefghijk"_s);
    QCOMPARE(textoDireita(u"abcde"_s, 11), u"abcde"_s);
    QCOMPARE(parteTexto(u"http://x/watch?v=1#navegador"_s, u'#', 0), u"http://x/watch?v=1"_s);
    QCOMPARE(parteTexto(u"sem separador"_s, u'#', 0), u"sem separador"_s);
    // Pieces are counted from 0 and neighbouring separators enclose an empty one, so "a==c" splits
    // into "a", "" and "c".
    QCOMPARE(parteTexto(u"a==c"_s, u'=', 1), QString());
    QCOMPARE(parteTexto(u"a==c"_s, u'=', 2), u"c"_s);
    // An index past the last piece gives an empty text, not an error.
    QCOMPARE(parteTexto(u"a=b"_s, u'=', 5), QString());
    QCOMPARE(parteTexto(QString(), u'=', 0), QString());
}

void TesteTexto::ascii_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("ascii");
    QTest::newRow("cedilha e til") << u"canção"_s << u"cancao"_s;
    QTest::newRow("maiusculas") << u"AÇÃO Ñandú Über"_s << u"ACAO Nandu Uber"_s;
    QTest::newRow("ascii intacto") << u"Rock & Roll <\"'#%+>"_s << u"Rock & Roll <\"'#%+>"_s;
    QTest::newRow("aspas tipograficas") << u"\u201Cola\u201D \u2013 it\u2019s"_s << u"\"ola\" - it's"_s;
    // There is one question mark for each character, not for each UTF-16 unit: the emoji takes two
    // units in a QString but gives a single mark.
    QTest::newRow("sem equivalente") << u"日本 \U0001F3B5"_s << u"?? ?"_s;
    // Ø and Ł have no Unicode decomposition into a base letter and an accent, so stripping accents
    // alone would not give O and L.
    QTest::newRow("letras especiais") << u"Øre Łódź"_s << u"Ore Lodz"_s;
}

void TesteTexto::ascii() {
    QFETCH(QString, texto);
    QFETCH(QString, ascii);
    QCOMPARE(textoAscii(texto), ascii);
}

// The day shown is the one written in the stamp, whatever the time zone. In Tokyo 23:30 UTC is
// already 1 January, and in Los Angeles 00:10 UTC is still 31 December, yet neither row moves.
void TesteTexto::dataEnvio_data() {
    QTest::addColumn<QByteArray>("fuso");
    QTest::addColumn<QString>("carimbo");
    QTest::addColumn<QString>("data");
    QTest::newRow("leste") << QByteArray("Asia/Tokyo") << u"2014-12-31T23:30:00.000Z"_s << u"31/12/2014"_s;
    QTest::newRow("oeste") << QByteArray("America/Sao_Paulo") << u"2014-12-31T23:30:00.000Z"_s
                           << u"31/12/2014"_s;
    QTest::newRow("oeste inicio do dia")
        << QByteArray("America/Los_Angeles") << u"2015-01-01T00:10:00.000Z"_s << u"01/01/2015"_s;
    QTest::newRow("so a data") << QByteArray("UTC") << u"2009-02-28"_s << u"28/02/2009"_s;
}

void TesteTexto::dataEnvio() {
    QFETCH(QByteArray, fuso);
    QFETCH(QString, carimbo);
    QFETCH(QString, data);
    // The zone is set before the call, so that a conversion to local time would show up as a
    // different day.
    qputenv("TZ", fuso);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(dataEnvioLocal(carimbo), data);
    // The order of day and month and the leading zeros follow the default locale: 5 December reads
    // 12/5/2014 here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(dataEnvioLocal(u"2014-12-05T10:00:00.000Z"_s), u"12/5/2014"_s);
    QLocale::setDefault(QLocale::c());
    // A day that does not exist, a letter in the year, a month of one digit and an empty text are
    // all refused.
    for (const auto& ruim : {u"2014-02-30T00:00:00Z"_s, u"20x4-01-01"_s, u"2014-1-05"_s, QString()})
        QVERIFY_THROWS_EXCEPTION(Erro, dataEnvioLocal(ruim));
}

// Hours appear from 3600 seconds on and are never turned into days: 360000 seconds read 100:00:00.
// Minutes and seconds keep two digits, so 3725 = 3600 + 2 * 60 + 5 gives 01:02:05.
void TesteTexto::duracao_data() {
    QTest::addColumn<qint64>("segundos");
    QTest::addColumn<QString>("texto");
    QTest::newRow("0") << qint64(0) << u"00:00"_s;
    QTest::newRow("59") << qint64(59) << u"00:59"_s;
    QTest::newRow("61") << qint64(61) << u"01:01"_s;
    QTest::newRow("3599") << qint64(3599) << u"59:59"_s;
    QTest::newRow("3600") << qint64(3600) << u"01:00:00"_s;
    QTest::newRow("3725") << qint64(3725) << u"01:02:05"_s;
    QTest::newRow("36000") << qint64(36000) << u"10:00:00"_s;
    QTest::newRow("360000") << qint64(360000) << u"100:00:00"_s;
}

void TesteTexto::duracao() {
    QFETCH(qint64, segundos);
    QFETCH(QString, texto);
    QCOMPARE(formatarDuracao(segundos), texto);
}

void TesteTexto::milhares_data() {
    QTest::addColumn<QString>("contagem");
    QTest::addColumn<QString>("ponto");
    QTest::addColumn<QString>("virgula");
    QTest::newRow("0") << u"0"_s << u"0"_s << u"0"_s;
    QTest::newRow("999") << u"999"_s << u"999"_s << u"999"_s;
    // The text is kept as given when the value is below 1000: four digits alone do not bring in a
    // separator, and the leading zero stays.
    QTest::newRow("zeros a esquerda") << u"0999"_s << u"0999"_s << u"0999"_s;
    QTest::newRow("1000") << u"1000"_s << u"1.000"_s << u"1,000"_s;
    QTest::newRow("1234567") << u"1234567"_s << u"1.234.567"_s << u"1,234,567"_s;
    QTest::newRow("alem de 32 bits") << u"3500000000"_s << u"3.500.000.000"_s << u"3,500,000,000"_s;
    // This is the largest signed 64-bit value; one more is refused in milhares().
    QTest::newRow("maximo de 64 bits")
        << u"9223372036854775807"_s << u"9.223.372.036.854.775.807"_s << u"9,223,372,036,854,775,807"_s;
}

void TesteTexto::milhares() {
    QFETCH(QString, contagem);
    QFETCH(QString, ponto);
    QFETCH(QString, virgula);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(formatarMilhares(contagem), ponto);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(formatarMilhares(contagem), virgula);
    QLocale::setDefault(QLocale::c());
    // Unlike a leading zero, a leading space is an error, as are letters, an empty text and a
    // value past 64 bits.
    for (const auto& ruim : {u"12a"_s, QString(), u"9223372036854775808"_s, u" 12"_s})
        QVERIFY_THROWS_EXCEPTION(Erro, formatarMilhares(ruim));
}

void TesteTexto::retryAfter_data() {
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<qint64>("segundos");
    QTest::newRow("segundos") << QByteArray("120") << qint64(120);
    QTest::newRow("zero, com espaços") << QByteArray(" 0 ") << qint64(0);
    QTest::newRow("data daqui a 90 s") << QByteArray("Sun, 06 Nov 1994 08:50:30 GMT") << qint64(90);
    QTest::newRow("data passada") << QByteArray("Sun, 06 Nov 1994 08:40:00 GMT") << qint64(0);
    QTest::newRow("negativo") << QByteArray("-5") << qint64(-1);
    QTest::newRow("lixo") << QByteArray("soon") << qint64(-1);
    QTest::newRow("vazio") << QByteArray() << qint64(-1);
}

void TesteTexto::retryAfter() {
    QFETCH(QByteArray, valor);
    QFETCH(qint64, segundos);
    const QDateTime agora(QDate(1994, 11, 6), QTime(8, 49, 0), Qt::UTC);
    QCOMPARE(segundosRetryAfter(valor, agora), segundos);
}

void TesteTexto::caminhoJson() {
    const auto doc = analisarJson(u"{\"entry\":{\"author\":[{\"name\":{\"$t\":\"Ana\"}}],\"media$group\":{"
                                  u"\"yt$duration\":{\"seconds\":\"215\"}},"
                                  "\"n\":12}}"_s);
    // Dots part the steps and [0] picks an array element; a dollar sign is an ordinary character
    // of a member name.
    QCOMPARE(textoValor(valorCaminho(doc, u"entry.author[0].name.$t"_s)), u"Ana"_s);
    QCOMPARE(textoValor(valorCaminho(doc, u"entry.media$group.yt$duration.seconds"_s)), u"215"_s);
    QCOMPARE(textoValor(valorCaminho(doc, u"entry.n"_s)), u"12"_s);
    // Numbers: whole ones as digits, the rest (and those beyond 64 bits) in full precision.
    const auto numeros =
        analisarJson(u"[-3, 1.5, -9223372036854775808, 9223372036854775808, 1e300, -1e300, 0.1]"_s).array();
    // The lowest 64-bit integer keeps all its digits. One above the highest becomes a double with
    // 17 significant digits, which is also why 0.1 ends in a 1.
    const QStringList textos{u"-3"_s,
                             u"1.5"_s,
                             u"-9223372036854775808"_s,
                             u"9.2233720368547758e+18"_s,
                             u"1.0000000000000001e+300"_s,
                             u"-1.0000000000000001e+300"_s,
                             u"0.10000000000000001"_s};
    for (qsizetype i = 0; i < textos.size(); ++i)
        QCOMPARE(textoValor(numeros.at(i)), textos.at(i));
    // An index past the end, an absent member and a step into a number all throw, instead of
    // giving an empty value.
    for (const auto& nenhum : {u"entry.author[1].name.$t"_s, u"entry.titulo"_s, u"entry.n.x"_s})
        QVERIFY_THROWS_EXCEPTION(Erro, valorCaminho(doc, nenhum));
    QVERIFY_THROWS_EXCEPTION(Erro, analisarJson(u"<html>not json</html>"_s));
}

void TesteTexto::enderecoPlayer() {
    const QString base =
        u"http://www.youtube.com/v/abcdefghijk?enablejsapi=1&modestbranding=1&showinfo=0&fs=0&rel=0"_s;
    const QString id = u"abcdefghijk"_s;
    QCOMPARE(montarEnderecoPlayer(id, true, -1), base + u"&autoplay=1");
    QCOMPARE(montarEnderecoPlayer(id, true, 0), base + u"&autoplay=1");
    QCOMPARE(montarEnderecoPlayer(id, true, 95), base + u"&autoplay=1&start=95");
    QCOMPARE(montarEnderecoPlayer(id, false, 95), base + u"&start=95");
}

void TesteTexto::informacao() {
    QTemporaryDir pasta;
    QFile f(pasta.filePath(u"x.ini"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[messages]\nmsg5=Views\nmsg6=By\nmsg7=on\n");
    f.close();
    Catalogo c;
    c.carregar(f.fileName());
    DadosVideo v;
    // With nothing filled in, the strip keeps its full frame: labels from the catalogue, gaps for
    // the missing texts and an X after each coloured bullet.
    QCOMPARE(montarInformacao(v, c),
             u"<font color=\"yellow\"><b>Views:</b></font>  \u203A <font color=\"yellow\"><b>By </b></font>  "
             "<i>on</i>  \u203A <font color=\"green\"><b>\u2022</b></font> X \u203A <font "
             "color=\"red\"><b>\u2022</b>"
             "</font> X"_s);
    // A later placeholder inside a value is filled in its turn; markup in a value stays text.
    v.autor = u"Ana [data] <img>"_s;
    v.dataEnvio = u"05/01/2015"_s;
    const QString faixa = montarInformacao(v, c);
    QVERIFY2(faixa.contains(u" Ana 05/01/2015 &lt;img&gt; <i>on</i> 05/01/2015 "_s), qPrintable(faixa));
}

// Only the number before the first dot decides, compared as a number: 89.9 is below 90, and so is
// 9.11.9600. A version without digits cannot be judged and is let through.
void TesteTexto::versaoMotor_data() {
    QTest::addColumn<QString>("versao");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("102 passa") << u"102.0.5005.177"_s << true;
    QTest::newRow("90 no limite") << u"90.0.1"_s << true;
    QTest::newRow("89 falha") << u"89.9"_s << false;
    QTest::newRow("9 nao e 90") << u"9.11.9600"_s << false;
    QTest::newRow("vazia passa") << QString() << true;
    QTest::newRow("sem digito passa") << u"dev"_s << true;
}

void TesteTexto::versaoMotor() {
    QFETCH(QString, versao);
    QFETCH(bool, aceita);
    QCOMPARE(versaoMotorAceita(versao, 90), aceita);
}

QTEST_GUILESS_MAIN(TesteTexto)
#include "teste_texto.moc"
