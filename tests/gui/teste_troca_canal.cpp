// The library window's exchange-file commands and the channel import window, driven in-process
// against a real library file and the fake YouTube server.
#include "base/gravacaoSegura.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/manutencaoBanco.h"
#include "feedsYouTube.h"
#include "formatos/arquivoTroca.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "frmVideoCanal.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "sistemaArquivosPequeno.h"
#include "youtube/pesquisa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// Ends the process when a fixture step fails. It serves helpers that return a value, where QVERIFY
// cannot stand because it expands to a plain return. It also keeps a broken setup from being read
// as a failure of the code under test.
void exigir(bool ok, const char* oque) {
    if (!ok)
        qFatal("fixture: %s", oque);
}

// Builds a row with fixed defaults that tests override where it matters: 100 seconds, channel
// canal25(), saved position 0. The date is put in text with the default locale and
// formatoDataCurta(), so the stored string depends on the locale the test runs in.
LinhaVideo video(const QString& id, const QString& titulo, qint64 categoria, qint64 salvo = 0) {
    LinhaVideo v;
    v.codigo = id;
    v.titulo = titulo;
    v.tempo = 100;
    v.data = QLocale().toString(QDate(2014, 5, 1), formatoDataCurta());
    v.canal = u"Canal"_s;
    v.descricao = u"Descrição de "_s + titulo;
    v.categoria = categoria;
    v.canalId = canal25();
    v.tempoSalvo = salvo;
    return v;
}

// n videos "x0001".. that belong to no channel of the fake server.
void encher(QSqlDatabase bd, qint64 categoria, int n) {
    // arg pads the number to ten decimal digits, so i = 1 gives "x0000000001": eleven characters,
    // the length of a YouTube id, and distinct for each i.
    for (int i = 1; i <= n; ++i)
        exigir(inserirVideo(
                   bd, video(u"x%1"_s.arg(i, 10, 10, QChar(u'0')), u"Enchimento %1"_s.arg(i), categoria)),
               "video");
}

// Reads the rows the grid shows now, which is one page of a longer category. A row without an item
// in column c would be a null dereference, so c must be a column the window fills.
QStringList coluna(const QTableWidget* grade, int c) {
    QStringList t;
    for (int r = 0; r < grade->rowCount(); ++r)
        t.append(grade->item(r, c)->text());
    return t;
}

// Keeps the order of the rows, so comparing the result also checks the order in which the videos
// were stored.
QStringList codigos(const QList<LinhaVideo>& linhas) {
    QStringList r;
    for (const LinhaVideo& v : linhas)
        r.append(v.codigo);
    return r;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// the result with content they know is not empty.
QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts the bytes on disk exactly as given, through a plain QFile. WriteOnly truncates the old
// content, so the data rows of importarRecusados can reuse one file name. A failed open or a short
// write gives false.
bool gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// A channel whose every page is paginaSemTitulos().
QString canalSemTitulos() {
    return u"UCsemTitulos"_s;
}

// A page in the feed's printed layout whose entry holds every line a video is read from, but no
// "media$title": a page past the last upload, whose lines are never read.
QByteArray paginaSemTitulos() {
    // Kept as one string per line because the layout matters here, not just the JSON. The entry
    // has an id, a date, a title and a duration, yet listar expects zero rows and a single request
    // from it.
    const QStringList linhas{
        u"{"_s,
        u" \"version\": \"1.0\","_s,
        u" \"encoding\": \"UTF-8\","_s,
        u" \"feed\": {"_s,
        u"  \"id\": {"_s,
        u"   \"$t\": \"http://gdata.youtube.com/feeds/api/users/UCsemTitulos/uploads\""_s,
        u"  },"_s,
        u"  \"entry\": ["_s,
        u"   {"_s,
        u"    \"id\": {"_s,
        u"     \"$t\": \"http://gdata.youtube.com/feeds/api/videos/mvFantasma1\""_s,
        u"    },"_s,
        u"    \"published\": {"_s,
        u"     \"$t\": \"2014-05-01T10:00:00.000Z\""_s,
        u"    },"_s,
        u"    \"title\": {"_s,
        u"     \"$t\": \"Fantasma\","_s,
        u"     \"type\": \"text\""_s,
        u"    },"_s,
        u"    \"content\": {"_s,
        u"     \"$t\": \"Nunca listado\","_s,
        u"     \"type\": \"text\""_s,
        u"    },"_s,
        u"    \"yt$duration\": {"_s,
        u"     \"seconds\": \"61\""_s,
        u"    }"_s,
        u"   }"_s,
        u"  ]"_s,
        u" }"_s,
        u"}"_s,
    };
    return linhas.join(u'\n').toUtf8() + '\n';
}

// The pretty-printed page of canalAurora() whose second entry has no "yt$duration".
QString canalSemDuracao() {
    return u"UCsemDuracao"_s;
}

// Takes the fake server's own page for canalAurora(), prints it in the feed's layout and cuts one
// object out of the text. The total stays at the full number of uploads, so one request is still
// enough to end the listing.
QByteArray paginaSemDuracao(const Enderecos& e) {
    PaginaFeed p;
    p.idFeed = u"http://gdata.youtube.com/feeds/api/users/UCsemDuracao/uploads"_s;
    p.titulo = u"Uploads by Aurora"_s;
    const QList<VideoAmostra> videos = ServidorYouTube::videosDoCanal(canalAurora());
    p.total = videos.size();
    QStringList linhas = QString::fromUtf8(documentoFeed(p, videos, e).bonito()).split(u'\n');
    int vistas = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // The counter moves only on a matching line, because && stops at the first false operand.
        // At the second match three lines go: the one that opens the object, its "seconds" line
        // and the closing brace.
        if (linhas[i].trimmed() == u"\"yt$duration\": {"_s && ++vistas == 2) {
            linhas.remove(i, 3);
            break;
        }
    }
    // If the printed layout changes and the line is no longer found twice, the fixture stops here
    // instead of serving an uncut page that would test nothing.
    exigir(vistas == 2, "a second duration");
    return linhas.join(u'\n').toUtf8();
}

// Records the texts the wait window showed.
class VigiaAguarde : public QObject {
public:
    QStringList titulos;
    int mudancas = 0;

protected:
    // Installed on qApp, so it sees the events of all objects in the GUI thread. It notes the
    // title at the moment of the Show event, which means the text must be set before the window is
    // shown. Returning false lets the event go on to its receiver.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && qobject_cast<TformAguarde*>(objeto))
            titulos.append(static_cast<QWidget*>(objeto)->windowTitle());
        return false;
    }
};

} // namespace

class TesteTrocaCanal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void exportar();
    void gravacaoFalha_data();
    void gravacaoFalha();
    void importar();
    void importarRecusados_data();
    void importarRecusados();
    void importarBloqueado_data();
    void importarBloqueado();
    void abrirCanal();
    void listar_data();
    void listar();
    void cancelarEsperando();
    void listarHoje_data();
    void listarHoje();
    void copiar();
    void copiarBloqueado();
    void copiarSemRepetidosEEsvaziando();
    void outroComandoOcupado();

    // Last: its 3,000 rows leave the file larger than the write-limit tests expect.
    void importarCancelado();

private:
    QSqlDatabase bd() const { return bibliotecaDe(*nucleo); }
    const Catalogo& t() const { return idiomaDe(*nucleo); }
    // A library "Biblioteca" with the categories given, the window open on it with the first one selected.
    QList<qint64> abrirCom(const QStringList& categorias);
    void selecionarCategoria(int linha);
    TformVideoCanal* abrirCanal(const QString& canal);
    QList<int> inicios() const; // start-index of every uploads request, in order

    ServidorYouTube servidor;
    Gravador gravador;
    QString pasta;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
    std::unique_ptr<TformBiblioteca> janela;
    std::unique_ptr<TformVideoCanal> canal;
};

void TesteTrocaCanal::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    usarServicoV2(configuracaoDe(*nucleo));
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    pasta = pastaTemporaria();
}

void TesteTrocaCanal::cleanupTestCase() {
    canal.reset();
    janela.reset();
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

// Removes each library by looking its code up from its name, so that abrirCom can create
// "Biblioteca" afresh for each test and data row. Scripted answers left over from the last test
// are dropped too, otherwise the next dialog would consume them.
void TesteTrocaCanal::init() {
    for (const QString& nome : listarBibliotecas(bd()))
        removerBiblioteca(
            bd(), buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome));
    gravador.limpar();
    gravador.respostas.clear();
    servidor.limparRequisicoes();
}

void TesteTrocaCanal::cleanup() {
    servidor.limparFalhas();
    canal.reset();
    janela.reset();
    usarServicoV2(configuracaoDe(*nucleo));
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, QString());
    definirTempoLimiteTransferencia(60000);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!formAguarde());
    fecharAguarde();
}

QList<qint64> TesteTrocaCanal::abrirCom(const QStringList& categorias) {
    exigir(inserirBiblioteca(bd(), u"Biblioteca"_s), "library");
    const qint64 b =
        buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Biblioteca"_s);
    QList<qint64> codigos;
    for (const QString& nome : categorias) {
        exigir(inserirCategoria(bd(), nome, b), "category");
        for (const LinhaCategoria& c : listarCategorias(bd(), b))
            if (c.nome == nome)
                codigos.append(c.codigo);
    }
    janela = std::make_unique<TformBiblioteca>(*nucleo, principal.get());
    janela->prepararAbertura();
    janela->show();
    return codigos;
}

// Categories are listed by name: the tests name them so that this order is the order given.
void TesteTrocaCanal::selecionarCategoria(int linha) {
    // Selected anew, so that its videos are read again.
    controle<QTableWidget>(janela, "gridCategorias")->clearSelection();
    controle<QTableWidget>(janela, "gridCategorias")->selectRow(linha);
    QCOMPARE(janela->linhaCategoria(), linha);
}

TformVideoCanal* TesteTrocaCanal::abrirCanal(const QString& idCanal) {
    // As the library window opens it: on the category selected there, showing what was copied once a
    // copy is done.
    auto* categorias = controle<QTableWidget>(janela, "gridCategorias");
    const QModelIndexList escolhidas = categorias->selectionModel()->selectedRows();
    const int linha = escolhidas.isEmpty() ? -1 : escolhidas.constFirst().row();
    const auto celula = [&](int coluna) {
        return linha < 0 ? QString() : categorias->item(linha, coluna)->text();
    };
    canal = std::make_unique<TformVideoCanal>(
        *nucleo, janela.get(), celula(TformBiblioteca::colCategoriaID).toLongLong(),
        celula(TformBiblioteca::colCategoriaTitulo), [this] { janela->mostrarUltimaPagina(); });
    canal->prepararAbertura();
    controle<QLineEdit>(canal, "txtUserName")->setText(idCanal);
    canal->autorCanal = u"Autor do canal"_s;
    canal->show();
    return canal.get();
}

// Picks the requests whose path ends in "/uploads", the form of the 2015 feeds. With the v3
// service the list stays empty, which is what listarHoje checks. A request without a start-index
// would appear as 0.
QList<int> TesteTrocaCanal::inicios() const {
    QList<int> r;
    for (const Requisicao& q : servidor.requisicoes())
        if (q.caminho.endsWith(u"/uploads"_s))
            r.append(q.parametros().queryItemValue(u"start-index"_s).toInt());
    return r;
}

void TesteTrocaCanal::exportar() {
    const QList<qint64> c = abrirCom({u"A vazia"_s, u"B cheia"_s, u"C uma"_s});
    selecionarCategoria(0);
    acionar(janela, "mpopVideoExportar");
    QCOMPARE(gravador.textos(), QStringList{t().texto(82)});

    exigir(inserirVideo(bd(), video(u"primeiro001"_s, u"Rock <Live> & Café € 😀"_s, c[1], 42)), "v");
    exigir(inserirVideo(bd(), video(u"segundo0002"_s, u"Dois"_s, c[1])), "v");
    exigir(inserirVideo(bd(), video(u"terceiro003"_s, u"Três"_s, c[1])), "v");
    exigir(inserirVideo(bd(), video(u"sozinho0001"_s, u"Só"_s, c[2])), "v");
    selecionarCategoria(1);
    // The list shows the newest upload first; the file holds the videos in the order they were added.
    escolherItem(janela, "cmbTipoOrdem", 1);

    // Cancelled: nothing is written, nothing said.
    const QString arquivo = pasta + u"exportada.mrv"_s;
    gravador.limpar();
    gravador.respostas = {QString()};
    acionar(janela, "mpopVideoExportar");
    QCOMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::salvarArquivo);
    QVERIFY(gravador.pedidos[0].texto.contains(u"(*.mrv)"_s));
    QCOMPARE(gravador.pedidos[0].pasta, pastaExportacao());
    QVERIFY(!QFile::exists(arquivo));

    VigiaAguarde vigia;
    qApp->installEventFilter(&vigia);
    gravador.limpar();
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoExportar");
    qApp->removeEventFilter(&vigia);
    QCOMPARE(gravador.textos().mid(1), QStringList{t().texto(83)});
    QCOMPARE(vigia.titulos, QStringList{t().texto(97)});
    const QList<LinhaVideo> linhas = listarVideosCategoria(bd(), c[1]);
    QCOMPARE(lerArquivo(arquivo), montarArquivoTroca(linhas));
    QList<EntradaTroca> lidas = lerArquivoTroca(lerArquivo(arquivo));
    QCOMPARE(lidas.size(), 3);
    QCOMPARE(lidas[0].codigo, u"primeiro001"_s);
    QCOMPARE(lidas[0].titulo, u"Rock <Live> & Café € 😀"_s);
    QCOMPARE(lidas[0].tempoSalvo, 42);
    QCOMPARE(lidas[2].codigo, u"terceiro003"_s);

    // The same name again, from a category with fewer videos: only the new entries are left.
    selecionarCategoria(2);
    gravador.limpar();
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoExportar");
    QCOMPARE(gravador.textos().mid(1), QStringList{t().texto(83)});
    lidas = lerArquivoTroca(lerArquivo(arquivo));
    QCOMPARE(lidas.size(), 1);
    QCOMPARE(lidas[0].codigo, u"sozinho0001"_s);

    // A file that cannot be written: message 84.
    gravador.limpar();
    gravador.respostas = {pasta + u"nao/existe.mrv"_s};
    acionar(janela, "mpopVideoExportar");
    QCOMPARE(gravador.textos().size(), 2);
    QVERIFY2(gravador.textos().at(1).startsWith(t().texto(84) + u"\r\n\r\n"_s),
             qPrintable(gravador.textos().at(1)));
    QVERIFY(janela->isEnabled() && principal->isEnabled());
}

// Every writer on a full file system (nothing free, or 8 KiB free and more to write), a read-only one,
// and a device that is always full: the old file stays byte for byte, nothing is left beside it, and
// the failure is told (the function's error; the window's message for the export and the settings).
void TesteTrocaCanal::gravacaoFalha_data() {
    QTest::addColumn<QString>("escritor");
    QTest::addColumn<QString>("falha");
    // Four writers times three faults give twelve rows. The /dev/full row is added separately,
    // because it tests the lowest write function and needs no small file system.
    for (const QString& escritor : {u"exportacao"_s, u"configuracao"_s, u"pagina"_s, u"copiaAoLado"_s})
        for (const QString& falha : {u"cheio"_s, u"oitoKiB"_s, u"somenteLeitura"_s})
            QTest::newRow(qPrintable(escritor + u' ' + falha)) << escritor << falha;
    QTest::newRow("escreverTudo /dev/full") << u"escreverTudo"_s << u"devFull"_s;
}

void TesteTrocaCanal::gravacaoFalha() {
    QFETCH(QString, escritor);
    QFETCH(QString, falha);
    if (falha == u"devFull"_s) {
        const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            QSKIP("no /dev/full here");
        int codigo = 0;
        try {
            escreverTudo(fd, QByteArray(20000, 'x'), u"/dev/full"_s);
        } catch (const ErroGravacao& e) {
            codigo = e.codigo();
        }
        ::close(fd);
        QCOMPARE(codigo, ENOSPC);
        return;
    }
    QTemporaryDir raiz;
    const QString pastaFs = raiz.filePath(u"fs"_s);
    SistemaArquivosPequeno fs(pastaFs, 1024 * 1024);
    if (!fs.montado()) {
        // Without root only a folder's permissions can refuse, and only a user who is not root.
        if (falha != u"somenteLeitura"_s)
            QSKIP(qPrintable(fs.motivo()));
        QVERIFY(QDir().mkpath(pastaFs));
    }

    // The old file, and the new content, longer than 8 KiB.
    QString alvo;
    QByteArray antigo;
    std::function<void()> escrever;
    QList<qint64> c;
    std::unique_ptr<ArquivoIni> config;
    if (escritor == u"exportacao"_s) {
        c = abrirCom({u"A cheia"_s});
        for (int i = 1; i <= 40; ++i)
            exigir(inserirVideo(bd(),
                                video(u"cheio%1"_s.arg(i, 6, 10, QChar(u'0')), u"Vídeo %1"_s.arg(i), c[0])),
                   "v");
        selecionarCategoria(0);
        alvo = pastaFs + u"/boa.mrv"_s;
        antigo = montarArquivoTroca({video(u"antigo00001"_s, u"Antigo"_s, c[0])});
        QVERIFY(montarArquivoTroca(listarVideosCategoria(bd(), c[0])).size() > 8192);
        gravarArquivoTroca(alvo, antigo);
        escrever = [&] {
            gravador.limpar();
            gravador.respostas = {alvo};
            acionar(janela, "mpopVideoExportar");
        };
    } else if (escritor == u"configuracao"_s) {
        alvo = pastaFs + u"/config.ini"_s;
        config = std::make_unique<ArquivoIni>(alvo);
        QVERIFY(config->gravarTexto(u"language"_s, u"default"_s, u"en.ini"_s));
        antigo = lerArquivo(alvo);
        escrever = [&] {
            QVERIFY(!config->gravarTexto(u"youtube"_s, u"chave"_s, QString(20000, u'k')));
            QVERIFY(config->ultimaFalha());
            // These settings in place of the program's: the language chooser writes its choice there, and
            // says why it could not.
            config = configuracaoDe(*nucleo).trocarArquivo(std::move(config));
            gravador.limpar();
            quandoModalAbrir([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
            acionar("mpopIdiomas");
            config = configuracaoDe(*nucleo).trocarArquivo(std::move(config));
        };
    } else if (escritor == u"pagina"_s) {
        const QByteArray tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(pastaFs));
        alvo = gravarPaginaPesquisa(u"<p>antiga</p>"_s);
        antigo = lerArquivo(alvo);
        escrever = [&, tmpAntes] {
            QVERIFY_THROWS_EXCEPTION(ErroGravacao, gravarPaginaPesquisa(QString(20000, u'p')));
            qputenv("TMPDIR", tmpAntes);
        };
    } else {
        // A damaged library: the repair must copy it aside before anything else.
        alvo = pastaFs + u"/bd_library.abs"_s;
        {
            QSqlDatabase outra = abrirBancoDados(alvo, u"gravacaoFalha"_s);
            exigir(inserirBiblioteca(outra, u"B"_s), "library");
            exigir(inserirCategoria(outra, u"C"_s, 1), "category");
            // One transaction: the log of 300 single inserts would not fit in the small file system.
            exigir(outra.transaction(), "begin");
            for (int i = 1; i <= 300; ++i)
                exigir(
                    inserirVideo(outra, video(u"r%1"_s.arg(i, 10, 10, QChar(u'0')), u"Linha %1"_s.arg(i), 1)),
                    "v");
            exigir(outra.commit(), "commit");
        }
        fecharBancoDados(u"gravacaoFalha"_s);
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 16 * 1024);
        QVERIFY(f.seek(f.size() - 4096));
        f.write(QByteArray(4096, '\xff'));
        f.close();
        antigo = lerArquivo(alvo);
        escrever = [&] { QVERIFY_THROWS_EXCEPTION(Erro, repararBancoDados(alvo)); };
    }
    QCOMPARE(lerArquivo(alvo), antigo);

    int motivo = 0;
    if (falha == u"cheio"_s) {
        QVERIFY(fs.encher(0));
        motivo = 231;
    } else if (falha == u"oitoKiB"_s) {
        QVERIFY(fs.encher(8192));
        QCOMPARE(fs.livre(), 8192);
        motivo = 231;
    } else if (fs.montado()) {
        QVERIFY(fs.somenteLeitura());
        motivo = 232;
    } else {
        if (::geteuid() == 0)
            QSKIP("root writes into a folder whatever its permissions say");
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(alvo).path()).constData(), 0555) == 0);
        motivo = 233;
    }
    const QStringList antes =
        QDir(QFileInfo(alvo).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    escrever();

    ::chmod(QFile::encodeName(QFileInfo(alvo).path()).constData(), 0755);
    QVERIFY(lerArquivo(alvo) == antigo);
    // Nothing half-written beside it (a read-only connection may leave SQLite's empty shared memory).
    QStringList depois =
        QDir(QFileInfo(alvo).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    depois.removeAll(u"bd_library.abs-shm"_s);
    depois.removeAll(u"bd_library.abs-wal"_s);
    QCOMPARE(depois, antes);
    if (escritor == u"exportacao"_s)
        QCOMPARE(gravador.textos().mid(1), QStringList{t().texto(84) + u"\r\n\r\n"_s + t().texto(motivo)});
    else if (escritor == u"configuracao"_s)
        QCOMPARE(gravador.textos(),
                 QStringList{t().formatar(190, {alvo}) + u"\r\n\r\n"_s + t().texto(motivo)});
}

void TesteTrocaCanal::importar() {
    const QList<qint64> c = abrirCom({u"A origem"_s, u"B destino"_s});
    exigir(inserirVideo(bd(), video(u"primeiro001"_s, u"Um"_s, c[0], 30)), "v");
    exigir(inserirVideo(bd(), video(u"segundo0002"_s, u"Dois"_s, c[0])), "v");
    exigir(inserirVideo(bd(), video(u"terceiro003"_s, u"Três"_s, c[0])), "v");
    const QString arquivo = pasta + u"importada.mrv"_s;
    gravarArquivoTroca(arquivo, montarArquivoTroca(listarVideosCategoria(bd(), c[0])));
    // The destination holds 50 videos, one of them also in the file.
    encher(bd(), c[1], 49);
    exigir(inserirVideo(bd(), video(u"segundo0002"_s, u"Dois já"_s, c[1])), "v");

    escolherItem(janela, "cmbTipoOrdem", 0); // insertion order: the last page holds what is added
    selecionarCategoria(1);
    auto* cmbTotalPaginas = controle<QComboBox>(janela, "cmbTotalPaginas");
    QCOMPARE(cmbTotalPaginas->count(), 1);
    VigiaAguarde vigia;
    qApp->installEventFilter(&vigia);
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoImportar");
    qApp->removeEventFilter(&vigia);
    QCOMPARE(gravador.pedidos.size(), 3);
    QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::abrirArquivo);
    QVERIFY(gravador.pedidos[0].texto.contains(u"(*.mrv)"_s));
    QCOMPARE(gravador.pedidos[0].pasta, pastaExportacao());
    const QString q = u"\r\n"_s;
    QCOMPARE(gravador.textos().mid(1),
             (QStringList{t().formatar(112, {q, q, u"2"_s, q, u"0"_s, q, u"1"_s}), t().texto(67)}));
    QCOMPARE(vigia.titulos, QStringList{t().texto(97)});
    // 52 videos: the last page is shown, with the two added.
    QCOMPARE(contarVideos(bd(), c[1]), 52);
    QCOMPARE(cmbTotalPaginas->count(), 2);
    QCOMPARE(cmbTotalPaginas->currentIndex(), 1);
    QStringList esperados{u"primeiro001"_s, u"terceiro003"_s};
    QStringList vistos = coluna(controle<QTableWidget>(janela, "gridVideos"), TformBiblioteca::colVideoID);
    vistos.sort();
    QCOMPARE(vistos, esperados);
    QCOMPARE(lerVideo(bd(), u"primeiro001"_s, c[1])->tempoSalvo, 30);
    QCOMPARE(lerVideo(bd(), u"segundo0002"_s, c[1])->titulo, u"Dois já"_s);

    // Into the category it came from: everything is already there.
    selecionarCategoria(0);
    gravador.limpar();
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoImportar");
    QCOMPARE(gravador.textos().mid(1),
             (QStringList{t().formatar(112, {q, q, u"0"_s, q, u"0"_s, q, u"3"_s}), t().texto(67)}));

    // A name that does not exist imports nothing and says so.
    gravador.limpar();
    gravador.respostas = {pasta + u"nenhum.mrv"_s};
    acionar(janela, "mpopVideoImportar");
    QCOMPARE(gravador.textos().mid(1),
             (QStringList{t().formatar(112, {q, q, u"0"_s, q, u"0"_s, q, u"0"_s}), t().texto(67)}));
    QCOMPARE(contarVideos(bd(), c[0]), 3);
}

void TesteTrocaCanal::importarRecusados_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("motivo"); // said after message 68
    const QByteArray par = "<codigo1><codigo1>aaaaaaaaaaa</codigo1></codigo1><total><total>1</total></total>";
    const Catalogo& t = idiomaDe(*nucleo);
    QTest::newRow("not well-formed, on the last line")
        << QByteArray("<exportacao>\r\n" + par + "\r\n</exportacao") << t.formatar(245, {u"3"_s});
    QTest::newRow("an end tag that does not match, on line 2")
        << QByteArray("<exportacao>\n<codigo1><codigo1>a</codigo1></CODIGO1>\n</exportacao>")
        << t.formatar(245, {u"2"_s});
    QTest::newRow("empty file") << QByteArray() << t.texto(243);
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18) << t.texto(243);
    QTest::newRow("entity declared")
        << QByteArray("<!DOCTYPE e [<!ENTITY c "
                      "\"aaaaaaaaaaa\">]><exportacao><codigo1><codigo1>&c;</codigo1></codigo1>"
                      "<total><total>1</total></total></exportacao>")
        << t.texto(244);
    QTest::newRow("external DTD") << QByteArray("<!DOCTYPE exportacao SYSTEM \"http://127.0.0.1:1/x.dtd\">"
                                                "<exportacao>" +
                                                par + "</exportacao>")
                                  << t.texto(244);
}

void TesteTrocaCanal::importarRecusados() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, motivo);
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    // No library chosen, no category selected: refused before any dialog.
    controle<QComboBox>(janela, "cmbListagemBiblioteca")->setCurrentIndex(-1);
    acionar(janela, "mpopVideoImportar");
    controle<QComboBox>(janela, "cmbListagemBiblioteca")->setCurrentIndex(0);
    acionar(janela, "mpopVideoImportar");
    QCOMPARE(gravador.textos(), (QStringList{t().texto(69), t().texto(70)}));

    selecionarCategoria(0);
    const QString arquivo = pasta + u"recusado.mrv"_s;
    QVERIFY(gravar(arquivo, conteudo));
    gravador.limpar();
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoImportar");
    QCOMPARE(gravador.textos().mid(1), QStringList{t().texto(68) + u"\r\n\r\n"_s + motivo});
    QCOMPARE(contarVideos(bd(), c[0]), 0);
}

// The library file refuses every write from the third entry on (another program takes the write
// lock, the connection turns read-only, the file may not grow): the import stops there at once
// with the reason, keeps what it stored and counts it, instead of waiting seconds for every entry.
void TesteTrocaCanal::importarBloqueado_data() {
    QTest::addColumn<QString>("falha");
    QTest::addColumn<int>("mensagem");
    QTest::newRow("locked by another program") << u"trava"_s << 240;
    QTest::newRow("read-only") << u"somenteLeitura"_s << 241;
    QTest::newRow("disk full") << u"cheio"_s << 242;
}

void TesteTrocaCanal::importarBloqueado() {
    QFETCH(QString, falha);
    QFETCH(int, mensagem);
    const QList<qint64> c = abrirCom({u"A origem"_s, u"B destino"_s});
    // 40 entries, the first of them already in the destination.
    // Long descriptions, so that every insert needs pages of its own.
    for (int i = 1; i <= 40; ++i) {
        LinhaVideo v = video(u"imp%1"_s.arg(i, 8, 10, QChar(u'0')), u"Entrada %1"_s.arg(i), c[0]);
        v.descricao = QString(3000, QChar(u'a' + i % 26));
        exigir(inserirVideo(bd(), v), "v");
    }
    exigir(inserirVideo(bd(), video(u"imp00000001"_s, u"Já estava"_s, c[1])), "v");
    const QString arquivo = pasta + u"bloqueada.mrv"_s;
    gravarArquivoTroca(arquivo, montarArquivoTroca(listarVideosCategoria(bd(), c[0])));
    selecionarCategoria(1);

    // A second connection to the same file, as another program would hold it.
    const QString nomeOutra = u"outroPrograma"_s;
    bool feito = false;
    {
        QSqlDatabase outra = QSqlDatabase::addDatabase(u"QSQLITE"_s, nomeOutra);
        outra.setDatabaseName(bd().databaseName());
        QVERIFY(outra.open());
        QSqlQuery(outra).exec(u"PRAGMA busy_timeout = 0"_s);
        // Once two entries are stored, between two entries (the import lets events run at each).
        QTimer relogio;
        relogio.setInterval(0);
        connect(&relogio, &QTimer::timeout, this, [&] {
            if (feito || contarVideos(bd(), c[1]) < 3)
                return;
            feito = true;
            if (falha == u"trava"_s)
                exigir(QSqlQuery(outra).exec(u"BEGIN IMMEDIATE"_s), "write lock");
            else if (falha == u"somenteLeitura"_s)
                exigir(QSqlQuery(bd()).exec(u"PRAGMA query_only = 1"_s), "query only");
            else
                exigir(QSqlQuery(bd()).exec(u"PRAGMA max_page_count = 1"_s), "no growth");
        });
        relogio.start();
        QElapsedTimer tempo;
        tempo.start();
        gravador.respostas = {arquivo};
        acionar(janela, "mpopVideoImportar");
        const qint64 ms = tempo.elapsed();
        relogio.stop();
        QSqlQuery(outra).exec(u"ROLLBACK"_s);
        QSqlQuery(bd()).exec(u"PRAGMA query_only = 0"_s);
        QSqlQuery(bd()).exec(u"PRAGMA max_page_count = 1073741823"_s);
        outra.close();
        QVERIFY(feito);
        // One short wait for the lock at most, not one for each of the 38 entries left.
        QVERIFY2(ms < 20000, qPrintable(QString::number(ms)));
    }
    QSqlDatabase::removeDatabase(nomeOutra);

    const qint64 guardados = contarVideos(bd(), c[1]) - 1;
    QVERIFY(guardados >= 2 && guardados < 39);
    const QString q = u"\r\n"_s;
    // Entry 1 was there, entries 2.. were stored, the next one was refused.
    QCOMPARE(gravador.textos().mid(1),
             QStringList{t().formatar(mensagem, {QString::number(guardados + 2)}) + q + q +
                         t().formatar(112, {q, q, QString::number(guardados), q, u"0"_s, q, u"1"_s})});
    // What was stored is shown: the last page of the destination.
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), int(guardados + 1));
    QVERIFY(janela->isEnabled() && !nucleo->ocupado());
}

void TesteTrocaCanal::importarCancelado() {
    const QList<qint64> c = abrirCom({u"A origem"_s, u"B destino"_s});
    encher(bd(), c[0], 3000);
    const QString arquivo = pasta + u"grande.mrv"_s;
    gravarArquivoTroca(arquivo, montarArquivoTroca(listarVideosCategoria(bd(), c[0])));
    selecionarCategoria(1);
    // Cancel in the wait window as soon as it offers it: the storing stops, what was stored stays.
    bool cancelou = false;
    QTimer relogio;
    relogio.setInterval(5);
    connect(&relogio, &QTimer::timeout, this, [&] {
        TformAguarde* aguarde = formAguarde();
        if (!cancelou && aguarde && controle<QPushButton>(aguarde, "btnCancelar")->isVisible()) {
            cancelou = true;
            clicar(aguarde, "btnCancelar");
        }
    });
    relogio.start();
    gravador.respostas = {arquivo};
    acionar(janela, "mpopVideoImportar");
    relogio.stop();
    QVERIFY(cancelou);
    QCOMPARE(gravador.pedidos.size(), 2); // the file dialog and the summary, no "imported"
    QVERIFY2(gravador.textos().at(1).startsWith(t().texto(471)), qPrintable(gravador.textos().at(1)));
    QCOMPARE(gravador.pedidos.at(1).icone, dialogos::Icone::aviso);
    QVERIFY(contarVideos(bd(), c[1]) < 3000);
    QVERIFY(!formAguarde());
}

void TesteTrocaCanal::abrirCanal() {
    // Without a category, and with one but no video chosen, there is no channel to import.
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    QVERIFY(!controle<QAction>(janela, "mpopImportarCanal")->isEnabled());
    selecionarCategoria(0);
    QVERIFY(!controle<QAction>(janela, "mpopImportarCanal")->isEnabled());
    acionar(janela, "mpopImportarCanal");
    QVERIFY(gravador.textos().isEmpty());

    LinhaVideo v = video(u"mvAlgum0001"_s, u"Algum"_s, c[0]);
    v.canal = u"Estúdio Aurora"_s;
    v.canalId = canalAurora();
    exigir(inserirVideo(bd(), v), "v");
    selecionarCategoria(0);
    controle<QTableWidget>(janela, "gridVideos")->selectRow(0);
    // What the window showed, read while it is open; it is closed before anything is compared.
    struct Visto {
        bool aberta = false;
        QString titulo, canal, autor, itemUltimo, botao, rotulo, total;
        bool caixaLigada = true, listarVisivel = false, cancelarVisivel = true;
        int escolha = -1;
        QSize tamanho;
        QPoint centro;
    } visto;
    quandoModalAbrir([&](QWidget* w) {
        auto* j = qobject_cast<TformVideoCanal*>(w);
        if (j) {
            // Placed over the library window once shown, in an event of its own.
            (void)QTest::qWaitFor(
                [&] {
                    return (j->frameGeometry().center() - janela->frameGeometry().center())
                               .manhattanLength() <= 2;
                },
                2000);
            visto.aberta = true;
            visto.titulo = j->windowTitle();
            visto.canal = controle<QLineEdit>(j, "txtUserName")->text();
            visto.caixaLigada = controle<QLineEdit>(j, "txtUserName")->isEnabled();
            visto.autor = j->autorCanal;
            visto.escolha = controle<QComboBox>(j, "cmbQtdeListagem")->currentIndex();
            visto.itemUltimo = controle<QComboBox>(j, "cmbQtdeListagem")->itemText(2);
            visto.botao = controle<QPushButton>(j, "btnListarVideos")->text();
            visto.rotulo = controle<QLabel>(j, "labelUserID")->text();
            visto.listarVisivel = controle<QPushButton>(j, "btnListarVideos")->isVisible();
            visto.cancelarVisivel = controle<QPushButton>(j, "btnCancelar")->isVisible();
            visto.total = controle<QLabel>(j, "labelTotalVideos")->text();
            visto.tamanho = j->size();
            visto.centro = j->frameGeometry().center();
            guardarImagem(j, u"canal_aberto"_s);
        }
        static_cast<QDialog*>(w)->reject();
    });
    acionar(janela, "mpopImportarCanal");
    QVERIFY(visto.aberta);
    QCOMPARE(visto.titulo, t().texto(126));
    QCOMPARE(visto.canal, canalAurora());
    QVERIFY(!visto.caixaLigada);
    QCOMPARE(visto.autor, u"Estúdio Aurora"_s);
    QCOMPARE(visto.escolha, 0);
    QCOMPARE(visto.itemUltimo, t().texto(108));
    QCOMPARE(visto.botao, t().texto(101));
    QCOMPARE(visto.rotulo, t().texto(210));
    QVERIFY(visto.listarVisivel && !visto.cancelarVisivel);
    QCOMPARE(visto.total, t().texto(32));
    QCOMPARE(visto.tamanho, QSize(721, 341));
    const QPoint sobre = janela->frameGeometry().center();
    QVERIFY2(
        (visto.centro - sobre).manhattanLength() <= 2,
        qPrintable(
            u"%1,%2 / %3,%4"_s.arg(visto.centro.x()).arg(visto.centro.y()).arg(sobre.x()).arg(sobre.y())));
}

void TesteTrocaCanal::listar_data() {
    QTest::addColumn<QString>("idCanal");
    // Index in cmbQtdeListagem: 0 lists all uploads, 1 the latest 25 and 2 the latest 50.
    QTest::addColumn<int>("escolha");
    // The exact start-index values expected, in order. A page too many or too few therefore fails
    // even when the rows are right, and an empty list means no request may be sent.
    QTest::addColumn<QList<int>>("pedidos");
    QTest::addColumn<int>("linhas"); // -1: the listing failed
    QList<int> ateMil;
    // Starts 1, 26, 51 and so on up to 976: 40 pages of 25, which makes the 1000 uploads where a
    // channel that always returns a full page has to stop.
    for (int inicio = 1; inicio <= 976; inicio += 25)
        ateMil.append(inicio);
    QTest::newRow("25 uploads, all: the feed's total ends it") << canal25() << 0 << QList<int>{1} << 25;
    QTest::newRow("26 uploads, all: a short page ends it") << canal26() << 0 << QList<int>{1, 26} << 26;
    QTest::newRow("60 uploads, all") << canal60() << 0 << QList<int>{1, 26, 51} << 60;
    QTest::newRow("60 uploads, latest 25") << canal60() << 1 << QList<int>{1} << 25;
    QTest::newRow("60 uploads, latest 50") << canal60() << 2 << QList<int>{1, 26} << 50;
    QTest::newRow("26 uploads, latest 50") << canal26() << 2 << QList<int>{1, 26} << 26;
    QTest::newRow("no uploads") << canalVazio() << 0 << QList<int>{1} << 0;
    QTest::newRow("one upload") << canal1() << 0 << QList<int>{1} << 1;
    QTest::newRow("accents, emoji, empty description") << canalAurora() << 0 << QList<int>{1} << 7;
    QTest::newRow("second page fails") << canalSegundaFalha() << 0 << QList<int>{1, 26} << -1;
    QTest::newRow("second page fails, latest 25") << canalSegundaFalha() << 1 << QList<int>{1} << 25;
    QTest::newRow("unknown channel") << u"UCninguem"_s << 0 << QList<int>{1} << -1;
    QTest::newRow("a page without media$title is never read") << canalSemTitulos() << 0 << QList<int>{1} << 0;
    QTest::newRow("an entry without yt$duration keeps the others' fields")
        << canalSemDuracao() << 0 << QList<int>{1} << 7;
    QTest::newRow("a full page for every start: 1,000 uploads at most")
        << canalSemFim() << 0 << ateMil << 1000;
    QTest::newRow("\"..\" is refused before any request") << u".."_s << 0 << QList<int>{} << -1;
}

void TesteTrocaCanal::listar() {
    QFETCH(QString, idCanal);
    QFETCH(int, escolha);
    QFETCH(QList<int>, pedidos);
    QFETCH(int, linhas);
    abrirCom({u"Categoria"_s});
    selecionarCategoria(0);
    if (idCanal == canalSemTitulos())
        servidor.definirConteudo(u"/api/feeds/api/users/"_s + idCanal + u"/uploads"_s,
                                 "application/json; charset=UTF-8", paginaSemTitulos());
    if (idCanal == canalSemDuracao())
        servidor.definirConteudo(u"/api/feeds/api/users/"_s + idCanal + u"/uploads"_s,
                                 "application/json; charset=UTF-8", paginaSemDuracao(servidor.enderecos()));
    TformVideoCanal* j = abrirCanal(idCanal);
    controle<QComboBox>(j, "cmbQtdeListagem")->setCurrentIndex(escolha);
    clicar(j, "btnListarVideos");
    QVERIFY(j->listando());
    QVERIFY(!controle<QPushButton>(j, "btnListarVideos")->isVisible() &&
            controle<QPushButton>(j, "btnCancelar")->isVisible());
    auto* btnCopiarVideos = controle<QPushButton>(j, "btnCopiarVideos");
    auto* ckbSelecionaTudo = controle<QCheckBox>(j, "ckbSelecionaTudo");
    QVERIFY(!btnCopiarVideos->isEnabled() && !ckbSelecionaTudo->isEnabled());
    QVERIFY(controle<AnimacaoProgresso>(j, "animacaoProgresso")->ativa());
    auto* labelInfoProgresso = controle<QLabel>(j, "labelInfoProgresso");
    QCOMPARE(labelInfoProgresso->text(), t().texto(115));
    QVERIFY(nucleo->ocupado());
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    QVERIFY(!nucleo->ocupado());

    QCOMPARE(inicios(), pedidos);
    for (const Requisicao& r : servidor.requisicoes())
        QCOMPARE(r.parametrosBrutos.section(u'&', 0, 0) + u'&' + r.parametrosBrutos.section(u'&', 2),
                 u"max-query=25&alt=json&prettyprint=true"_s);
    QVERIFY(controle<QPushButton>(j, "btnListarVideos")->isVisible() &&
            !controle<QPushButton>(j, "btnCancelar")->isVisible());
    QVERIFY(!controle<AnimacaoProgresso>(j, "animacaoProgresso")->isVisible());
    if (linhas < 0) {
        QCOMPARE(labelInfoProgresso->text(), t().texto(117));
        QCOMPARE(gravador.textos(), pedidos.isEmpty() ? QStringList{t().texto(247)} : QStringList());
        QCOMPARE(controle<QTableWidget>(j, "gridVideosCanal")->rowCount(), 0);
        QVERIFY(!btnCopiarVideos->isEnabled() && !ckbSelecionaTudo->isEnabled());
        QVERIFY(j->cancelar);
        return;
    }
    QCOMPARE(labelInfoProgresso->text(), t().texto(120));
    QVERIFY(btnCopiarVideos->isEnabled() && ckbSelecionaTudo->isEnabled());
    QCOMPARE(controle<QTableWidget>(j, "gridVideosCanal")->rowCount(), linhas);
    QCOMPARE(controle<QLabel>(j, "labelTotalVideos")->text(),
             linhas == 0   ? t().texto(32)
             : linhas == 1 ? t().formatar(33, {u"1"_s})
                           : t().formatar(34, {QString::number(linhas)}));
    // Every row is the upload of the feed, newest first, read from its lines.
    QList<VideoAmostra> esperados = ServidorYouTube::videosDoCanal(idCanal).mid(0, linhas);
    if (idCanal == canalSemDuracao()) {
        esperados = ServidorYouTube::videosDoCanal(canalAurora());
        esperados[1].segundos = 0;
    }
    if (idCanal == canalSemFim())
        for (const int inicio : pedidos)
            esperados += ServidorYouTube::paginaSemFim(inicio);
    for (int r = 0; r < linhas; ++r) {
        const VideoAmostra& v = esperados[r];
        const auto texto = [&](int coluna) {
            return controle<QTableWidget>(j, "gridVideosCanal")->item(r, coluna)->text();
        };
        QCOMPARE(texto(TformVideoCanal::colVideoID), v.id);
        QCOMPARE(texto(TformVideoCanal::colVideoTitulo), v.titulo);
        QCOMPARE(texto(TformVideoCanal::colVideoData), dataEnvioLocal(v.publicado));
        QCOMPARE(texto(TformVideoCanal::colVideoTempo), QString::number(v.segundos));
        QCOMPARE(texto(TformVideoCanal::colVideoDescricao), v.descricao);
        QCOMPARE(controle<QTableWidget>(j, "gridVideosCanal")
                     ->item(r, TformVideoCanal::colVideoCopia)
                     ->checkState(),
                 Qt::Unchecked);
    }
    const QModelIndexList selecionadas =
        controle<QTableWidget>(j, "gridVideosCanal")->selectionModel()->selectedRows();
    QCOMPARE(selecionadas.size(), linhas > 0 ? 1 : 0);
    if (linhas > 0)
        QCOMPARE(selecionadas[0].row(), linhas - 1);
    if (idCanal == canalAurora())
        guardarImagem(j, u"canal_listado"_s);
}

// Today's service: the same rows from the Data API v3, and a missing or refused key said in its own
// words.
void TesteTrocaCanal::listarHoje_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("idCanal");
    QTest::addColumn<int>("escolha");
    QTest::addColumn<int>("linhas");
    // Number of the text that ends the listing. 120 is the success text shown in the label; the
    // others appear in a box while the label shows 117.
    QTest::addColumn<int>("mensagem");
    QTest::newRow("60 uploads, all") << u"chave-de-teste"_s << canal60() << 0 << 60 << 120;
    QTest::newRow("60 uploads, latest 25") << u"chave-de-teste"_s << canal60() << 1 << 25 << 120;
    QTest::newRow("a user name of 2015")
        << u"chave-de-teste"_s << ServidorYouTube::usuarioDoCanal(canal26()) << 0 << 26 << 120;
    QTest::newRow("no key") << QString() << canal60() << 0 << 0 << 173;
    QTest::newRow("out of quota") << chaveSemCota() << canal60() << 0 << 0 << 171;
    QTest::newRow("\"..\" refused before any request") << u"chave-de-teste"_s << u".."_s << 0 << 0 << 247;
}

void TesteTrocaCanal::listarHoje() {
    QFETCH(QString, chave);
    QFETCH(QString, idCanal);
    QFETCH(int, escolha);
    QFETCH(int, linhas);
    QFETCH(int, mensagem);
    usarServicoV3(configuracaoDe(*nucleo));
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, chave);
    abrirCom({u"Categoria"_s});
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(idCanal);
    controle<QComboBox>(j, "cmbQtdeListagem")->setCurrentIndex(escolha);
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    QVERIFY(!nucleo->ocupado());
    QVERIFY(inicios().isEmpty()); // nothing asked of the 2015 feeds
    if (mensagem == 247)
        QVERIFY(servidor.requisicoes().isEmpty());
    // A key that is missing or refused: the listing failed, and a box says why.
    QCOMPARE(controle<QLabel>(j, "labelInfoProgresso")->text(), t().texto(mensagem == 120 ? 120 : 117));
    QCOMPARE(gravador.textos(), mensagem == 120 ? QStringList() : QStringList{t().texto(mensagem)});
    auto* gridVideosCanal = controle<QTableWidget>(j, "gridVideosCanal");
    QCOMPARE(gridVideosCanal->rowCount(), linhas);
    QCOMPARE(controle<QPushButton>(j, "btnCopiarVideos")->isEnabled(), linhas > 0);
    const QList<VideoAmostra> esperados =
        ServidorYouTube::videosDoCanal(idCanal.startsWith(u"UC"_s) ? idCanal : canal26()).mid(0, linhas);
    for (int r = 0; r < linhas; ++r) {
        QCOMPARE(gridVideosCanal->item(r, TformVideoCanal::colVideoID)->text(), esperados[r].id);
        QCOMPARE(gridVideosCanal->item(r, TformVideoCanal::colVideoTempo)->text(),
                 QString::number(esperados[r].segundos));
    }
}

// Cancel while a page is awaited, a page that never comes or trickles in, and a channel name that
// is not a plain path segment.
void TesteTrocaCanal::cancelarEsperando() {
    abrirCom({u"Categoria"_s});
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(canalTrava());
    clicar(j, "btnListarVideos");
    QTRY_COMPARE(inicios(), (QList<int>{1, 26}));
    auto* labelInfoProgresso = controle<QLabel>(j, "labelInfoProgresso");
    QTRY_COMPARE(labelInfoProgresso->text(), t().formatar(127, {u"1"_s}));
    QVERIFY(j->listando());
    guardarImagem(j, u"canal_listando"_s);
    clicar(j, "btnCancelar");
    QVERIFY(!j->listando());
    QCOMPARE(labelInfoProgresso->text(), t().texto(116));
    auto* gridVideosCanal = controle<QTableWidget>(j, "gridVideosCanal");
    QCOMPARE(gridVideosCanal->rowCount(), 0);
    QVERIFY(controle<QPushButton>(j, "btnListarVideos")->isVisible() &&
            !controle<QPushButton>(j, "btnCancelar")->isVisible());
    QVERIFY(!controle<QPushButton>(j, "btnCopiarVideos")->isEnabled() &&
            !controle<AnimacaoProgresso>(j, "animacaoProgresso")->isVisible());

    // Without Cancel, the page that never comes fails after the transfer time-out.
    definirTempoLimiteTransferencia(300);
    servidor.limparRequisicoes();
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    QCOMPARE(labelInfoProgresso->text(), t().texto(117));
    QCOMPARE(gridVideosCanal->rowCount(), 0);

    // Nor does a page that trickles in, a byte every 50 ms, go on past its time-out: it counts
    // from the request, not from the last byte.
    Falha gotejando;
    gotejando.gotejarMs = 50;
    servidor.definirFalha(u"/api/feeds/api/users/"_s + canal25() + u"/uploads"_s, gotejando);
    auto* txtUserName = controle<QLineEdit>(j, "txtUserName");
    txtUserName->setText(canal25());
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    QCOMPARE(labelInfoProgresso->text(), t().texto(117));
    QCOMPARE(gridVideosCanal->rowCount(), 0);

    // A channel that is no id nor handle is refused before any request, in its own words.
    servidor.limparRequisicoes();
    gravador.limpar();
    txtUserName->setText(u"UC a/b?c&d#é"_s);
    clicar(j, "btnListarVideos");
    QTRY_VERIFY(!j->listando());
    QVERIFY(servidor.requisicoes().isEmpty());
    QCOMPARE(gravador.textos(), QStringList{t().texto(247)});
    QCOMPARE(labelInfoProgresso->text(), t().texto(117));

    // Closing during a listing gives it up.
    servidor.limparRequisicoes();
    txtUserName->setText(canalTrava());
    clicar(j, "btnListarVideos");
    QTRY_COMPARE(inicios(), (QList<int>{1, 26}));
    j->close();
    QVERIFY(!j->listando());
    QVERIFY(!j->isVisible());
}

void TesteTrocaCanal::copiar() {
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    // 28 videos, two of them uploads of the channel: after the copy 51, page 2 of 2.
    encher(bd(), c[0], 26);
    const QList<VideoAmostra> uploads = ServidorYouTube::videosDoCanal(canal25());
    exigir(inserirVideo(bd(), video(uploads[3].id, u"Já estava"_s, c[0])), "v");
    exigir(inserirVideo(bd(), video(uploads[7].id, u"Também"_s, c[0])), "v");
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(canal25());

    // Nothing to act on yet.
    auto* ckbSelecionaTudo = controle<QCheckBox>(j, "ckbSelecionaTudo");
    ckbSelecionaTudo->click();
    clicar(j, "btnCopiarVideos");
    QCOMPARE(gravador.textos(), (QStringList{t().texto(109), t().texto(109)}));
    ckbSelecionaTudo->setChecked(false);

    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    auto* gridVideosCanal = controle<QTableWidget>(j, "gridVideosCanal");
    QCOMPARE(gridVideosCanal->rowCount(), 25); // already present ones are listed when not left out
    gravador.limpar();
    clicar(j, "btnCopiarVideos");
    QCOMPARE(gravador.textos(), QStringList{t().texto(109)});

    ckbSelecionaTudo->click();
    for (int r = 0; r < 25; ++r)
        QCOMPARE(gridVideosCanal->item(r, TformVideoCanal::colVideoCopia)->checkState(), Qt::Checked);
    ckbSelecionaTudo->click();
    QCOMPARE(gridVideosCanal->item(0, TformVideoCanal::colVideoCopia)->checkState(), Qt::Unchecked);
    ckbSelecionaTudo->click();

    gravador.limpar();
    clicar(j, "btnCopiarVideos");
    const QString q = u"\r\n"_s;
    QCOMPARE(gravador.textos(), QStringList{t().formatar(112, {q, q, u"23"_s, q, u"0"_s, q, u"2"_s})});
    QCOMPARE(controle<QLabel>(j, "labelInfoProgresso")->text(), t().texto(113));
    QVERIFY(!j->isVisible());
    QCOMPARE(j->result(), int(QDialog::Accepted));

    QCOMPARE(contarVideos(bd(), c[0]), 51);
    QCOMPARE(controle<QComboBox>(janela, "cmbTotalPaginas")->count(), 2);
    QCOMPARE(controle<QComboBox>(janela, "cmbTotalPaginas")->currentIndex(), 1);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), 1);
    const VideoAmostra& v = uploads[0];
    const std::optional<LinhaVideo> guardado = lerVideo(bd(), v.id, c[0]);
    QVERIFY(guardado);
    QCOMPARE(guardado->titulo, v.titulo);
    QCOMPARE(guardado->tempo, v.segundos);
    QCOMPARE(guardado->data, dataEnvioLocal(v.publicado));
    QCOMPARE(guardado->canal, u"Autor do canal"_s);
    QCOMPARE(guardado->descricao, v.descricao);
    QCOMPARE(guardado->canalId, canal25());
    QCOMPARE(guardado->tempoSalvo, 0);
    QCOMPARE(lerVideo(bd(), uploads[3].id, c[0])->titulo, u"Já estava"_s);
}

// Another program holds the library's write lock for the whole copy: it stops at the first video
// to store, after a short wait, says why and counts the one already there.
void TesteTrocaCanal::copiarBloqueado() {
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    const QList<VideoAmostra> uploads = ServidorYouTube::videosDoCanal(canal25());
    exigir(inserirVideo(bd(), video(uploads[0].id, u"Já estava"_s, c[0])), "v");
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(canal25());
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    controle<QCheckBox>(j, "ckbSelecionaTudo")->click();

    const QString nomeOutra = u"outroPrograma"_s;
    qint64 ms = 0;
    {
        QSqlDatabase outra = QSqlDatabase::addDatabase(u"QSQLITE"_s, nomeOutra);
        outra.setDatabaseName(bd().databaseName());
        QVERIFY(outra.open());
        QVERIFY(QSqlQuery(outra).exec(u"BEGIN IMMEDIATE"_s));
        gravador.limpar();
        QElapsedTimer tempo;
        tempo.start();
        clicar(j, "btnCopiarVideos");
        ms = tempo.elapsed();
        QSqlQuery(outra).exec(u"ROLLBACK"_s);
        outra.close();
    }
    QSqlDatabase::removeDatabase(nomeOutra);
    QVERIFY2(ms < 20000, qPrintable(QString::number(ms)));
    const QString q = u"\r\n"_s;
    QCOMPARE(gravador.textos(), QStringList{t().formatar(240, {u"2"_s}) + q + q +
                                            t().formatar(112, {q, q, u"0"_s, q, u"0"_s, q, u"1"_s})});
    QCOMPARE(contarVideos(bd(), c[0]), 1);
    QVERIFY(!nucleo->ocupado());
}

void TesteTrocaCanal::copiarSemRepetidosEEsvaziando() {
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    encher(bd(), c[0], 3);
    const QList<VideoAmostra> uploads = ServidorYouTube::videosDoCanal(canalAurora());
    const QString vazia = idDescricaoVazia();
    exigir(inserirVideo(bd(), video(uploads[0].id, u"Já estava"_s, c[0])), "v");
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(canalAurora());

    // Videos the category holds are left out of the list.
    controle<QCheckBox>(j, "ckbDeletarRepetido")->setChecked(true);
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    auto* gridVideosCanal = controle<QTableWidget>(j, "gridVideosCanal");
    QCOMPARE(gridVideosCanal->rowCount(), 6);
    QVERIFY(!coluna(gridVideosCanal, TformVideoCanal::colVideoID).contains(uploads[0].id));

    // Emptying answered No keeps what was there.
    controle<QCheckBox>(j, "ckbDeletarRepetido")->setChecked(false);
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    QCOMPARE(gridVideosCanal->rowCount(), 7);
    gridVideosCanal->item(0, TformVideoCanal::colVideoCopia)->setCheckState(Qt::Checked);
    controle<QCheckBox>(j, "ckbExcluir")->setChecked(true);
    gravador.respostas = {u"no"_s};
    clicar(j, "btnCopiarVideos");
    const QString q = u"\r\n"_s;
    QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::pergunta);
    QCOMPARE(gravador.pedidos[0].icone, dialogos::Icone::aviso);
    QCOMPARE(gravador.textos(), (QStringList{t().formatar(110, {u"Categoria"_s}),
                                             t().formatar(112, {q, q, u"0"_s, q, u"0"_s, q, u"1"_s})}));
    QCOMPARE(contarVideos(bd(), c[0]), 4);

    // Answered Yes: the category holds the ticked videos and nothing else, none counted as present.
    j = abrirCanal(canalAurora());
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    controle<QCheckBox>(j, "ckbSelecionaTudo")->click();
    controle<QCheckBox>(j, "ckbExcluir")->setChecked(true);
    gravador.limpar();
    gravador.respostas = {u"yes"_s};
    clicar(j, "btnCopiarVideos");
    QCOMPARE(gravador.textos().mid(1), QStringList{t().formatar(112, {q, q, u"7"_s, q, u"0"_s, q, u"0"_s})});
    QStringList esperados;
    for (const VideoAmostra& v : uploads)
        esperados.append(v.id);
    QCOMPARE(codigos(listarVideosCategoria(bd(), c[0])), esperados);
    QVERIFY(lerVideo(bd(), vazia, c[0]));
    QCOMPARE(lerVideo(bd(), vazia, c[0])->descricao, QString());
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), 7);
}

// While another command waits, none of these commands starts: no dialog, no request, no change.
void TesteTrocaCanal::outroComandoOcupado() {
    const QList<qint64> c = abrirCom({u"Categoria"_s});
    exigir(inserirVideo(bd(), video(u"primeiro001"_s, u"Um"_s, c[0])), "v");
    selecionarCategoria(0);
    TformVideoCanal* j = abrirCanal(canal25());
    clicar(j, "btnListarVideos");
    QTRY_VERIFY_WITH_TIMEOUT(!j->listando(), 10000);
    controle<QTableWidget>(j, "gridVideosCanal")
        ->item(0, TformVideoCanal::colVideoCopia)
        ->setCheckState(Qt::Checked);
    servidor.limparRequisicoes();
    gravador.respostas = {pasta + u"ocupado.mrv"_s, pasta + u"ocupado.mrv"_s};

    auto outro = nucleo->ocupacao().ocupar(u"outro comando"_s);
    QVERIFY(outro);
    acionar(janela, "mpopVideoExportar");
    acionar(janela, "mpopVideoImportar");
    clicar(j, "btnListarVideos");
    QVERIFY(!j->listando());
    clicar(j, "btnCopiarVideos");
    QVERIFY(j->isVisible());
    QTest::qWait(100);
    outro->liberar();

    QVERIFY(gravador.pedidos.isEmpty());
    QVERIFY(servidor.requisicoes().isEmpty());
    QCOMPARE(contarVideos(bd(), c[0]), 1);
    QVERIFY(!QFile::exists(pasta + u"ocupado.mrv"_s));
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it, at the end of the file.
MIRVANE_TESTE_GUI(TesteTrocaCanal, "en_US.UTF-8")
#include "teste_troca_canal.moc"
