// Start-up with damaged or foreign settings and language files, built by hand as a user could leave
// them: the program starts with its texts, never crashes or hangs, and the user's files stay as they were.
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dados), dados.size());
}

// A copy of the program's data folder whose language files the test may damage.
void copiarDados(const QString& origem, const QString& destino) {
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + u'/' + QDir(origem).relativeFilePath(arquivo);
        QDir().mkpath(QFileInfo(alvo).path());
        QFile::copy(arquivo, alvo);
    }
}

} // namespace

class TesteInicioDanificado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void contagemDeMensagens_data();
    void contagemDeMensagens();
    void contagemAbsurdaNoArquivoDeIdioma();
    void configuracaoSemIdioma_data();
    void configuracaoSemIdioma();
    void bibliotecaDanificadaNoMeio();
    void arquivoDeIdiomaEnorme();

private:
    // Starts the main window and checks that it speaks English.
    void iniciarEVerificar();

    Gravador gravador;
    QString dadosOriginais;
    std::unique_ptr<QTemporaryDir> casa;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteInicioDanificado::initTestCase() {
    dadosOriginais = pastaAplicativo();
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
}

void TesteInicioDanificado::cleanupTestCase() {
    dialogos::definirRespondedor({});
}

void TesteInicioDanificado::init() {
    // A data folder and a program folder of their own for every case.
    casa = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", casa->filePath(u"dados"_s).toUtf8());
    copiarDados(dadosOriginais, casa->filePath(u"programa"_s));
    definirPastaAplicativo(casa->filePath(u"programa"_s));
    gravador.limpar();
}

void TesteInicioDanificado::cleanup() {
    fecharPrograma(nucleo, janela);
    definirPastaAplicativo(dadosOriginais);
}

void TesteInicioDanificado::iniciarEVerificar() {
    abrirPrograma(nucleo, janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QCOMPARE(idIdiomaDe(*nucleo), u"EN"_s);
    QCOMPARE(idiomaDe(*nucleo).texto(1), u"Play"_s);
    QCOMPARE(controle<QAction>("mpopBiblioteca")->text(), u"Library"_s);
    QVERIFY(!idiomaDe(*nucleo).texto(163).isEmpty());
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteInicioDanificado::contagemDeMensagens_data() {
    QTest::addColumn<QByteArray>("contagem");
    QTest::newRow("maior inteiro") << QByteArray("2147483647");
    QTest::newRow("um milhao") << QByteArray("1000000");
    QTest::newRow("dez milhoes") << QByteArray("10000000");
    QTest::newRow("hexadecimal enorme") << QByteArray("0x7FFFFFFF");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("negativa") << QByteArray("-163");
    QTest::newRow("lixo") << QByteArray("abc");
}

void TesteInicioDanificado::contagemDeMensagens() {
    QFETCH(QByteArray, contagem);
    const QString config = pastaDados() + u"config.ini"_s;
    const QByteArray conteudo = "[language]\r\ndefault=en.ini\r\nmsg_count=" + contagem +
                                "\r\n\r\n[options]\r\nfieldclean=1\r\ntemplate=lista_compacta.html\r\n"
                                "\r\n[version]\r\nversion=1.5\r\n";
    gravar(config, conteudo);
    iniciarEVerificar();
    QCOMPARE(ler(config), conteudo);
}

void TesteInicioDanificado::contagemAbsurdaNoArquivoDeIdioma() {
    // The first start copies the language file's count into the settings.
    const QString idioma = pastaAplicativo() + u"lang/en.ini"_s;
    const QByteArray original = ler(idioma);
    QByteArray estragado = original;
    const qsizetype inicio = estragado.indexOf("msg_count=");
    estragado.replace(inicio, estragado.indexOf('\n', inicio) - inicio, "msg_count=2147483647");
    gravar(idioma, estragado);
    iniciarEVerificar();
    QCOMPARE(ArquivoIni(pastaDados() + u"config.ini"_s).lerTexto(u"language"_s, u"msg_count"_s),
             u"2147483647"_s);

    // Mending the language file later does not touch the settings: the next start must still work.
    fecharPrograma(nucleo, janela);
    gravar(idioma, original);
    const QByteArray config = ler(pastaDados() + u"config.ini"_s);
    iniciarEVerificar();
    QCOMPARE(ler(pastaDados() + u"config.ini"_s), config);
}

// Settings present before the first start that name no usable language: the system's language is
// chosen (English here) and written, and the captions show. A language file counting 0 messages is
// read all the same, and its count is not copied.
void TesteInicioDanificado::configuracaoSemIdioma_data() {
    QTest::addColumn<QByteArray>("config"); // "<pasta>": config.ini is a folder
    QTest::addColumn<QByteArray>("contagemIdioma");
    QTest::newRow("so youtube") << QByteArray("[youtube]\r\nservico=v2\r\n") << QByteArray();
    QTest::newRow("idioma que nao existe")
        << QByteArray("[language]\r\ndefault=klingon.ini\r\n") << QByteArray();
    QTest::newRow("lixo") << QByteArray("\x00\x01\xff[[[\r\n===\r\n") << QByteArray();
    QTest::newRow("config e pasta") << QByteArray("<pasta>") << QByteArray();
    QTest::newRow("idioma contando 0") << QByteArray("[youtube]\r\nservico=v2\r\n") << QByteArray("0");
    QTest::newRow("idioma contando -1") << QByteArray() << QByteArray("-1");
}

void TesteInicioDanificado::configuracaoSemIdioma() {
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, contagemIdioma);
    const QString caminho = pastaDados() + u"config.ini"_s;
    if (config == "<pasta>")
        QVERIFY(QDir().mkpath(caminho));
    else if (!config.isEmpty())
        gravar(caminho, config);
    if (!contagemIdioma.isEmpty()) {
        const QString idioma = pastaAplicativo() + u"lang/en.ini"_s;
        QByteArray dados = ler(idioma);
        const qsizetype inicio = dados.indexOf("msg_count=");
        dados.replace(inicio, dados.indexOf('\n', inicio) - inicio,
                      QByteArray("msg_count=" + contagemIdioma));
        gravar(idioma, dados);
    }
    iniciarEVerificar();
    QCOMPARE(controle<QPushButton>("btnPlay")->text().isEmpty(), false);
    if (config == "<pasta>") {
        QVERIFY(QFileInfo(caminho).isDir());
        return;
    }
    const ArquivoIni gravado(caminho);
    QCOMPARE(gravado.lerTexto(u"language"_s, u"default"_s), u"en.ini"_s);
    const QString contagem = gravado.lerTexto(u"language"_s, u"msg_count"_s);
    QVERIFY2(contagem.isEmpty() || contagem.toInt() > 0, qPrintable(contagem));
    if (config.startsWith("[youtube]"))
        QCOMPARE(gravado.lerTexto(u"youtube"_s, u"servico"_s), u"v2"_s);
}

// A library whose pages are damaged only in the middle: the start-up check reads a small file whole,
// says once that it is damaged, and leaves it byte for byte.
void TesteInicioDanificado::bibliotecaDanificadaNoMeio() {
    const QString arquivo = arquivoBiblioteca();
    {
        QSqlDatabase bd = abrirBancoDados(arquivo, u"preparo"_s);
        QVERIFY(inserirBiblioteca(bd, u"B"_s));
        QVERIFY(inserirCategoria(bd, u"C"_s, 1));
        QVERIFY(bd.transaction());
        for (int i = 1; i <= 2000; ++i) {
            LinhaVideo v;
            v.codigo = u"v%1"_s.arg(i, 10, 10, QChar(u'0'));
            v.titulo = i == 1000 ? u"MARCA DO MEIO"_s : u"Vídeo %1"_s.arg(i);
            v.descricao = QString(100, u'd');
            v.categoria = 1;
            QVERIFY(inserirVideo(bd, v));
        }
        QVERIFY(bd.commit());
    }
    fecharBancoDados(u"preparo"_s);
    QByteArray bytes = ler(arquivo);
    const qsizetype onde = bytes.indexOf("MARCA DO MEIO");
    QVERIFY(onde > 0);
    const qsizetype pagina = onde / 4096 * 4096;
    QVERIFY(pagina > 4096 && pagina + 4096 * 4 < bytes.size()); // neither the first nor the last pages
    bytes.replace(pagina, 4096, QByteArray(4096, '\xff'));
    gravar(arquivo, bytes);

    abrirPrograma(nucleo, janela);
    QCOMPARE(gravador.textos(),
             QStringList{idiomaDe(*nucleo).formatar(220, {QDir::toNativeSeparators(arquivo)})});
    QVERIFY(!bibliotecaDe(*nucleo).isOpen());
    fecharPrograma(nucleo, janela);
    QVERIFY(ler(arquivo) == bytes);
}

void TesteInicioDanificado::arquivoDeIdiomaEnorme() {
    // 50 MB of lines after the messages, in the messages section itself.
    const QString idioma = pastaAplicativo() + u"lang/en.ini"_s;
    QByteArray dados = ler(idioma);
    QVERIFY(dados.contains("msg163="));
    const QByteArray linha = "extra_key_that_no_one_reads=" + QByteArray(40, 'x') + "\r\n";
    dados.reserve(dados.size() + 50 * 1024 * 1024 + linha.size());
    while (dados.size() < 50 * 1024 * 1024)
        dados += linha;
    gravar(idioma, dados);
    iniciarEVerificar();
    QCOMPARE(ler(idioma).size(), dados.size());
}

MIRVANE_TESTE_GUI(TesteInicioDanificado, "en_US.UTF-8")
#include "teste_inicio_danificado.moc"
