// Settings and language files: Windows profile rules, encodings, atomic writes; the catalogue.
#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "base/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {
// Checks the settings reader and writer, the message catalogue, the choice of language, the
// filling of placeholders and the listing of files. The tests that need files write exact bytes
// into a temporary folder of their own through gravar, so no state passes from one test to the
// next. Reads are compared with values worked out by hand from those bytes. Writes are checked
// through the raw file, through a second ArquivoIni on the same path, or both, so that a value
// held only in the memory of the writing object cannot pass for a saved one.
QString gravar(const QTemporaryDir& pasta, const QString& nome, const QByteArray& conteudo) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    // The path is returned as f is destroyed, which closes and flushes the file, so a reader
    // opened by the caller finds all the bytes.
    return caminho;
}
} // namespace

class TesteIni : public QObject {
    Q_OBJECT

private slots:
    void regras_data();
    void regras();
    void codificacoes_data();
    void codificacoes();
    void gravacaoMantemOutrasLinhas();
    void gravacaoCriaArquivo();
    void gravacaoEmLinkESigilo();
    void catalogo();
    void localDoIdioma_data();
    void localDoIdioma();
    void formatar();
    void listarArquivosRecursivo();
    void pastaExportacaoCriada();
};

// Rows hold a key, the text expected when the default is "padrao" and the integer expected when
// the default is -1. An integer of -1 therefore means that the value was not accepted as a number.
void TesteIni::regras_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inteiro");
    // The file spells the key in lower case and also has fieldclean=7 in [Outra]; getting 0 shows
    // that case is ignored and that the section still counts.
    QTest::newRow("nome em outra caixa") << u"Fieldclean"_s << u"0"_s << 0;
    QTest::newRow("aparado") << u"espacos"_s << u"12"_s << 12;
    // Only the outer pair of quotes goes. The spaces inside it stay, unlike those around an
    // unquoted value.
    QTest::newRow("aspas duplas") << u"aspas"_s << u" com espaco "_s << -1;
    QTest::newRow("aspas simples") << u"simples"_s << u"x"_s << -1;
    // An opening quote with no partner is part of the value, so it comes back with the text.
    QTest::newRow("aspas sem par") << u"meia"_s << u"\"abc"_s << -1;
    // The text stays as written while the integer is read in base 16: 1 * 16 + 15 = 31.
    QTest::newRow("hexadecimal") << u"hex"_s << u"0x1F"_s << 31;
    QTest::newRow("inteiro ruim") << u"msg_count"_s << u"abc"_s << -1;
    // A number followed by letters is refused whole; 12 would mean that the leading digits had
    // been taken.
    QTest::newRow("inteiro com lixo") << u"lixo"_s << u"12abc"_s << -1;
    QTest::newRow("primeira duplicata") << u"dup"_s << u"primeira"_s << -1;
    // The key does exist, but under a second [options] section, and only the first section of that
    // name is searched.
    QTest::newRow("ausente") << u"nada"_s << u"padrao"_s << -1;
    QTest::newRow("negativo") << u"neg"_s << u"-5"_s << -5;
}

void TesteIni::regras() {
    QFETCH(QString, chave);
    QFETCH(QString, texto);
    QFETCH(int, inteiro);
    QTemporaryDir pasta;
    const QString caminho =
        gravar(pasta, u"c.ini"_s,
               "; comment\n[Outra]\nfieldclean=7\n[OPTIONS]\nfieldclean=0\n  espacos  =   12   \n"
               "aspas=\" com espaco \"\nsimples='x'\nmeia=\"abc\nhex=0x1F\nmsg_count=abc\n"
               "lixo=12abc\ndup=primeira\ndup=segunda\nneg=-5\n[options]\nnada=x\n");
    const ArquivoIni ini(caminho);
    // The section is asked for as "options" here and as "Options" below, while the file has
    // [OPTIONS].
    QCOMPARE(ini.lerTexto(u"options"_s, chave, u"padrao"_s), texto);
    QCOMPARE(ini.lerInteiro(u"Options"_s, chave, -1), inteiro);
}

void TesteIni::codificacoes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf-8") << QByteArray("[config]\nlanguage=Portugu\xC3\xAAs\n");
    QTest::newRow("utf-8 com bom") << QByteArray("\xEF\xBB\xBF[config]\nlanguage=Portugu\xC3\xAAs\n");
    // The single byte EA followed by "s" is not valid UTF-8, so the reader must fall back to the
    // Windows code page to get "ê".
    QTest::newRow("windows-1252") << QByteArray("[config]\r\nlanguage=Portugu\xEAs\r\n");
    QByteArray utf16("\xFF\xFE");
    const QString t = u"[config]\r\nlanguage=Português\r\n"_s;
    // Each UTF-16 unit takes two bytes, hence the doubled size. The units are copied in the
    // machine's own order, which matches the FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    QTest::newRow("utf-16 com bom") << utf16;
}

void TesteIni::codificacoes() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir pasta;
    const ArquivoIni ini(gravar(pasta, u"l.ini"_s, bytes));
    QCOMPARE(ini.lerTexto(u"config"_s, u"language"_s), u"Português"_s);
}

// Covers the three places a write can land: over an existing key, at the end of an existing
// section, and in a new section at the end of the file.
void TesteIni::gravacaoMantemOutrasLinhas() {
    QTemporaryDir pasta;
    const QByteArray original =
        "; settings\r\n[language]\r\nDEFAULT=pt.ini\r\nmsg_count=163\r\n\r\n[options]\r\n"
        "template=lista.html\r\n";
    const QString caminho = gravar(pasta, u"config.ini"_s, original);
    ArquivoIni ini(caminho);
    QVERIFY(ini.gravarTexto(u"language"_s, u"default"_s, u"es.ini"_s));
    QVERIFY(ini.gravarBooleano(u"options"_s, u"fieldclean"_s, false));
    QVERIFY(ini.gravarTexto(u"version"_s, u"update"_s, u"150"_s));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // DEFAULT keeps its place but takes the caller's spelling, false is stored as 0, and the new
    // section is set off by a blank line. The comment, the untouched keys and the CRLF line ends
    // must survive byte for byte.
    QCOMPARE(f.readAll(),
             QByteArray("; settings\r\n[language]\r\ndefault=es.ini\r\nmsg_count=163\r\n\r\n[options]\r\n"
                        "template=lista.html\r\nfieldclean=0\r\n\r\n[version]\r\nupdate=150\r\n"));
    // Nothing but the final file is left behind.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{u"config.ini"_s});
    const ArquivoIni relido(caminho);
    QCOMPARE(relido.lerTexto(u"language"_s, u"default"_s), u"es.ini"_s);
    // The default is true, so false can only have come from the file.
    QCOMPARE(relido.lerBooleano(u"options"_s, u"fieldclean"_s, true), false);
}

void TesteIni::gravacaoCriaArquivo() {
    QTemporaryDir pasta;
    ArquivoIni ini(pasta.filePath(u"novo.ini"_s));
    // An object on a file that does not exist is usable: reads give the default, and the first
    // write makes the file.
    QCOMPARE(ini.lerInteiro(u"language"_s, u"msg_count"_s, 0), 0);
    QVERIFY(ini.gravarTexto(u"language"_s, u"default"_s, u"Ação \"x\""_s));
    // The value ends in a quote but does not begin with one, so reading must not strip anything
    // from it.
    QCOMPARE(ArquivoIni(ini.caminho()).lerTexto(u"language"_s, u"default"_s), u"Ação \"x\""_s);
    ArquivoIni semPasta(pasta.filePath(u"nao/existe/novo.ini"_s));
    // Missing folders are not made; the write reports failure by returning false.
    QVERIFY(!semPasta.gravarTexto(u"a"_s, u"b"_s, u"c"_s));
}

// A settings file that is a symbolic link is replaced as a link: its target stays as it was. The file
// holding the key is 0600 from its first byte, whatever the umask; another keeps the mode it had.
void TesteIni::gravacaoEmLinkESigilo() {
    QTemporaryDir pasta;
    const QString alvoLink = gravar(pasta, u"alvo.ini"_s, "[youtube]\r\nservico=v3\r\n");
    QVERIFY(::chmod(QFile::encodeName(alvoLink).constData(), 0644) == 0);
    const QString link = pasta.filePath(u"config.ini"_s);
    QVERIFY(QFile::link(alvoLink, link));
    ArquivoIni config(link);
    QCOMPARE(config.lerTexto(u"youtube"_s, u"servico"_s), u"v3"_s);
    QVERIFY(config.gravarTexto(u"youtube"_s, u"servico"_s, u"v2"_s));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(ArquivoIni(link).lerTexto(u"youtube"_s, u"servico"_s), u"v2"_s);
    QFile alvo(alvoLink);
    QVERIFY(alvo.open(QIODevice::ReadOnly));
    QCOMPARE(alvo.readAll(), QByteArray("[youtube]\r\nservico=v3\r\n"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(alvoLink).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0644u);

    // Created with a umask of 022: the secret file is never 0644, not even for a moment (the temporary
    // file is made 0600); a plain one gets 0644 and keeps a mode given to it later.
    const mode_t umaskAntes = ::umask(022);
    ArquivoIni sigiloso(pasta.filePath(u"chave.ini"_s));
    sigiloso.definirSigiloso(true);
    QVERIFY(sigiloso.gravarTexto(u"youtube"_s, u"chave"_s, u"segredo"_s));
    ArquivoIni comum(pasta.filePath(u"comum.ini"_s));
    QVERIFY(comum.gravarTexto(u"a"_s, u"b"_s, u"c"_s));
    ::umask(umaskAntes);
    QCOMPARE(::stat(QFile::encodeName(sigiloso.caminho()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0600u);
    QCOMPARE(::stat(QFile::encodeName(comum.caminho()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0644u);
    QVERIFY(::chmod(QFile::encodeName(comum.caminho()).constData(), 0640) == 0);
    QVERIFY(comum.gravarTexto(u"a"_s, u"b"_s, u"d"_s));
    QCOMPARE(::stat(QFile::encodeName(comum.caminho()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0640u);
    // A file that already held the key with wider permissions is narrowed by the next write.
    QVERIFY(::chmod(QFile::encodeName(sigiloso.caminho()).constData(), 0644) == 0);
    QVERIFY(sigiloso.gravarTexto(u"youtube"_s, u"chave"_s, u"outro"_s));
    QCOMPARE(::stat(QFile::encodeName(sigiloso.caminho()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0600u);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
}

void TesteIni::catalogo() {
    QTemporaryDir pasta;
    const QString caminho =
        gravar(pasta, u"en.ini"_s, "[config]\nid=EN\n[messages]\nmsg1=Play\nmsg163=Last\nmsg164=Beyond\n");
    Catalogo c;
    // Every message the file holds, whatever a count says.
    c.carregar(caminho);
    QCOMPARE(c.id(), u"EN"_s);
    // The result is the highest message number, not how many there are: the file holds three
    // messages, numbered 1, 163 and 164.
    QCOMPARE(c.quantidade(), 164);
    QCOMPARE(c.texto(1), u"Play"_s);
    QCOMPARE(c.texto(163), u"Last"_s);
    QCOMPARE(c.texto(164), u"Beyond"_s);
    QCOMPARE(c.texto(2), QString());
    QCOMPARE(c.texto(0), QString());
    // Loading into the same object must drop what it held, even when the new file is missing.
    c.carregar(pasta.filePath(u"missing.ini"_s));
    QCOMPARE(c.id(), QString());
    QCOMPARE(c.texto(1), QString());

    // Sparse or odd keys cost nothing.
    const QString estranho = gravar(pasta, u"odd.ini"_s,
                                    "[messages]\nmsg1=Play\nMSG2=Two\nmsg03=zero\nmsg-4=neg\n"
                                    "msg2000000000=Far\nmsg1=Second\n[messages]\nmsg5=Later\n");
    // Here msg1 keeps its first value, MSG2 is matched in any case, and msg03 is not taken for
    // message 3. The key msg2000000000 still fits an int, but storage indexed by number would need
    // two billion places.
    c.carregar(estranho);
    QCOMPARE(c.texto(1), u"Play"_s);
    QCOMPARE(c.texto(2), u"Two"_s);
    QCOMPARE(c.texto(3), QString());
    QCOMPARE(c.texto(5), QString()); // only the first section of a name is read
    QCOMPARE(c.texto(2000000000), u"Far"_s);
    QCOMPARE(c.quantidade(), 2000000000);
}

// Numbers and dates follow the language file; a system of the same language keeps its country's forms.
void TesteIni::localDoIdioma_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("sistema");
    QTest::addColumn<QString>("local");
    QTest::newRow("o do arquivo") << QByteArray("id=DE\nlocale=de_DE") << u"en_US"_s << u"de_DE"_s;
    QTest::newRow("mesma lingua: o do sistema")
        << QByteArray("id=EN\nlocale=en_US") << u"en_GB"_s << u"en_GB"_s;
    QTest::newRow("pelo id") << QByteArray("id=JA") << u"pt_BR"_s << u"ja_JP"_s;
    QTest::newRow("locale desconhecido") << QByteArray("id=XX\nlocale=xx_YY") << u"fr_FR"_s << u"fr_FR"_s;
    QTest::newRow("sem nada") << QByteArray() << u"ru_RU"_s << u"ru_RU"_s;
}

void TesteIni::localDoIdioma() {
    QFETCH(QByteArray, config);
    QFETCH(QString, sistema);
    QFETCH(QString, local);
    QTemporaryDir pasta;
    Catalogo c;
    c.carregar(gravar(pasta, u"x.ini"_s, "[config]\n" + config + "\n[messages]\nmsg1=Um\n"));
    QCOMPARE(c.local(QLocale(sistema)).name(), local);
}

void TesteIni::formatar() {
    QCOMPARE(formatarMensagem(u"%d videos"_s, {u"20"_s}), u"20 videos"_s);
    // Seven placeholders take the seven arguments in order, %s and %d alike, and %% becomes a
    // single percent sign.
    QCOMPARE(formatarMensagem(u"Done.%s%sCopied: %d%sFailed: %d%sPresent: %d 100%%"_s,
                              {u"\r\n"_s, u"\r\n"_s, u"3"_s, u"\r\n"_s, u"0"_s, u"\r\n"_s, u"2"_s}),
             u"Done.\r\n\r\nCopied: 3\r\nFailed: 0\r\nPresent: 2 100%"_s);
    // Inserted text is not scanned again: the %d inside the argument stays as it is.
    QCOMPARE(formatarMensagem(u"Remove \"%s\"?"_s, {u"50% %d"_s}), u"Remove \"50% %d\"?"_s);
}

void TesteIni::listarArquivosRecursivo() {
    QTemporaryDir pasta;
    QDir d(pasta.path());
    d.mkpath(u"sub/inner"_s);
    d.mkpath(u".oculta"_s);
    // A folder whose name matches the pattern must not be listed as a file.
    d.mkpath(u"pasta.ini"_s);
    gravar(pasta, u"b.ini"_s, "");
    gravar(pasta, u".a.ini"_s, "");
    gravar(pasta, u"x.txt"_s, "");
    gravar(pasta, u"sub/c.ini"_s, "");
    gravar(pasta, u"sub/inner/d.ini"_s, "");
    // Hidden files are listed, but hidden folders are not entered, so this file must not appear.
    gravar(pasta, u".oculta/e.ini"_s, "");
    const QString base = pasta.path();
    QStringList lista{u"ja estava"_s};
    // Results are appended, so the entry already in the list has to stay first.
    listarArquivos(base, u"*.ini"_s, false, lista);
    QCOMPARE(lista, (QStringList{u"ja estava"_s, base + u"/.a.ini", base + u"/b.ini"}));
    lista.clear();
    // The trailing slash must not give doubled slashes in the paths. A folder's own files come
    // before those of its subfolders.
    listarArquivos(base + u'/', u"*.ini"_s, true, lista);
    QCOMPARE(lista, (QStringList{base + u"/.a.ini", base + u"/b.ini", base + u"/sub/c.ini",
                                 base + u"/sub/inner/d.ini"}));
}

// The exchange folder is made on first use, so that the file dialogs open in it; where it cannot be
// made (a file holds the documents folder's name), the home folder stands in.
void TesteIni::pastaExportacaoCriada() {
    QTemporaryDir casa;
    QVERIFY(casa.isValid());
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(u".config"_s)));
    const QString documentos = casa.filePath(u"Documents"_s);
    const QString criada = pastaExportacao();
    const bool feita = QFileInfo(criada).isDir();
    const QString semPasta = [&] {
        QDir(documentos + u"/Mirvane"_s).removeRecursively();
        QDir().rmdir(documentos);
        gravar(casa, u"Documents"_s, "not a folder");
        return pastaExportacao();
    }();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    QCOMPARE(criada, documentos + u"/Mirvane/"_s);
    QVERIFY(feita);
    QCOMPARE(semPasta, casa.path() + u'/');
}

QTEST_GUILESS_MAIN(TesteIni)
#include "teste_ini.moc"
