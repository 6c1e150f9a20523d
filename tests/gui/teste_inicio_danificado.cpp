// Start-up with damaged or foreign settings and language files, built by hand as a user could leave
// them: the program starts with its texts, never crashes or hangs, and the user's files stay as they were.
#include "apoioGui.h"
#include "navegador.h"
#include "unitFuncoes.h"
#include "unitPrincipal.h"

#include <QDirIterator>
#include <QFile>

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
    void arquivoDeIdiomaEnorme();

private:
    // Starts the main window and checks that it speaks English.
    void iniciarEVerificar();

    Gravador gravador;
    QString dadosOriginais;
    std::unique_ptr<QTemporaryDir> casa;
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
    janela.reset();
    definirPastaAplicativo(dadosOriginais);
}

void TesteInicioDanificado::iniciarEVerificar() {
    janela = std::make_unique<TformPrincipalYTB>();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QCOMPARE(janela->idIdioma, u"EN"_s);
    QCOMPARE(janela->langIdioma.texto(1), u"Play"_s);
    QCOMPARE(janela->mpopBiblioteca->text(), u"Library"_s);
    QVERIFY(!janela->langIdioma.texto(163).isEmpty());
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteInicioDanificado::contagemDeMensagens_data() {
    QTest::addColumn<QByteArray>("contagem");
    QTest::newRow("maior inteiro") << QByteArray("2147483647");
    QTest::newRow("um milhao") << QByteArray("1000000");
    QTest::newRow("dez milhoes") << QByteArray("10000000");
    QTest::newRow("hexadecimal enorme") << QByteArray("0x7FFFFFFF");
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
    janela.reset();
    gravar(idioma, original);
    const QByteArray config = ler(pastaDados() + u"config.ini"_s);
    iniciarEVerificar();
    QCOMPARE(ler(pastaDados() + u"config.ini"_s), config);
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
