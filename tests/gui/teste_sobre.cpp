// The about window, the help page and the update check, driven through the main window's menu against
// the fake server; addresses that would open in the system's browser are recorded instead.
#include "abrirEndereco.h"
#include "frmSobre.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>

// Lets a Falha travel in a QVariant, which a test data column needs. The macro has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(mirvane::teste::Falha)

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteSobre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sobre_data();
    void sobre();
    void enderecoAjuda_data();
    void enderecoAjuda();
    void atualizacao_data();
    void atualizacao();
    void navegadorDoSistema();

private:
    // Rewrites [version] of the settings: an empty text leaves that key out.
    void definirVersao(const QString& versao, const QString& build);

    ServidorYouTube servidor;
    Gravador gravador;
    QList<QUrl> abertos;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteSobre::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    definirTempoLimiteTransferencia(1500);
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    definirAbridorEnderecos([this](const QUrl& u) { abertos.append(u); });
    gravador.instalar();
    abrirPrograma(nucleo, janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
}

void TesteSobre::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
    definirAbridorEnderecos({});
    Navegador::definirFabrica({});
}

// Runs before each data row. The state is put back here and not at the end of a test, because a
// failed check returns early and would skip it.
void TesteSobre::init() {
    gravador.limpar();
    gravador.respostas.clear();
    abertos.clear();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
    servidor.definirBuild(12);
    // Undoes the unreachable maker's address that the "sem conexao" row sets.
    definirEnderecos(servidor.enderecos());
}

void TesteSobre::definirVersao(const QString& versao, const QString& build) {
    const QString caminho = configuracaoDe(*nucleo).caminho();
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(arquivo.readAll());
    arquivo.close();
    texto.remove(QRegularExpression(u"\\[version\\][^\\[]*"_s));
    texto += u"\n[version]\n"_s;
    if (!versao.isEmpty())
        texto += u"version="_s + versao + u'\n';
    if (!build.isEmpty())
        texto += u"update="_s + build + u'\n';
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(texto.toUtf8());
    arquivo.close();
    configuracaoDe(*nucleo).recarregar();
}

void TesteSobre::sobre_data() {
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("com versao") << u"1.5"_s
                                << u"Mirvane<br><br><b>Version: </b>1.5<br><b>Date: </b>3/10/2015<br>"_s;
    QTest::newRow("sem versao") << QString()
                                << u"Mirvane<br><br><b>Version: </b><br><b>Date: </b>3/10/2015<br>"_s;
    // The settings file is the user's to edit: what it holds is shown, not obeyed.
    QTest::newRow("marcacao na versao")
        << u"<img src=x>"_s
        << u"Mirvane<br><br><b>Version: </b>&lt;img src=x&gt;<br><b>Date: </b>3/10/2015<br>"_s;
}

void TesteSobre::sobre() {
    QFETCH(QString, versao);
    QFETCH(QString, texto);
    definirVersao(versao, u"150"_s);
    QString legenda, mostrado, ok;
    QImage logo;
    quandoModalAbrir([&](QWidget* w) {
        auto* sobre = qobject_cast<TformSobre*>(w);
        QVERIFY(sobre);
        legenda = sobre->windowTitle();
        mostrado = controle<QLabel>(sobre, "InfoSobre")->text();
        ok = controle<QPushButton>(sobre, "btnOK")->text();
        logo = controle<QLabel>(sobre, "sImage1")->pixmap().toImage();
        guardarImagem(sobre, u"sobre_"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        // The maker's link opens exactly the address it shows.
        QLabel* link = controle<QLabel>(sobre, "webLink2");
        QVERIFY(link->geometry().right() >= 129 + 130 - 1);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 6, link->height() / 2));
        controle<QPushButton>(sobre, "btnOK")->click();
    });
    acionar("mpopSobre");
    QCOMPARE(legenda, idiomaDe(*nucleo).texto(89));
    QCOMPARE(mostrado, texto);
    QCOMPARE(ok, idiomaDe(*nucleo).texto(54));
    QCOMPARE(abertos, QList<QUrl>{QUrl(enderecos().fabricante)});
    // The logo is drawn: red of the icon and light text on a clear ground.
    QCOMPARE(logo.size(), QSize(100, 41));
    int vermelhos = 0, claros = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QColor c = logo.pixelColor(x, y);
            vermelhos += c.alpha() > 200 && c.red() > 180 && c.green() < 90;
            claros += c.alpha() > 200 && c.red() > 200 && c.green() > 200 && x > 45;
        }
    QVERIFY2(vermelhos > 500 && claros > 50, qPrintable(u"%1 %2"_s.arg(vermelhos).arg(claros)));
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteSobre::enderecoAjuda_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("PT") << u"PT"_s << u"/ajuda"_s;
    QTest::newRow("ES") << u"ES"_s << u"/ajuda"_s;
    QTest::newRow("EN") << u"EN"_s << u"/en/ajuda"_s;
    // Any code other than PT and ES leads to the English page, including an empty one. The match
    // is case-sensitive, so pt goes there as well.
    QTest::newRow("outro") << u"FR"_s << u"/en/ajuda"_s;
    QTest::newRow("vazio") << QString() << u"/en/ajuda"_s;
    QTest::newRow("caixa diferente") << u"pt"_s << u"/en/ajuda"_s;
}

void TesteSobre::enderecoAjuda() {
    QFETCH(QString, idioma);
    QFETCH(QString, caminho);
    // A language of that id is loaded, from a language file of its own.
    QTemporaryDir programa;
    QVERIFY(QDir(programa.path()).mkpath(u"lang"_s));
    QFile arquivo(programa.filePath(u"lang/teste.ini"_s));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[config]\nid=" + idioma.toUtf8() + "\n");
    arquivo.close();
    const QString dados = pastaAplicativo();
    definirPastaAplicativo(programa.path());
    nucleo->carregarIdioma(u"teste.ini"_s);
    definirPastaAplicativo(dados);
    QCOMPARE(idIdiomaDe(*nucleo), idioma);
    // The entry is never shown, but its command works.
    QVERIFY(!controle<QAction>("mpopAjuda")->isVisible());
    acionar("mpopAjuda");
    nucleo->carregarIdioma(configuracaoDe(*nucleo).texto(Configuracao::Chave::idioma));
    QCOMPARE(abertos, QList<QUrl>{QUrl(enderecos().produto + caminho)});
}

void TesteSobre::atualizacao_data() {
    QTest::addColumn<int>("build");         // the document's build; -1 leaves it out
    QTest::addColumn<Falha>("falha");       // how the server answers instead
    QTest::addColumn<bool>("semServidor");  // nothing listens at the maker's address
    QTest::addColumn<QString>("instalado"); // [version] update; empty leaves the key out
    QTest::addColumn<QString>("resposta");  // answer to the question
    // 144 asks about a newer build, 145 says there is none and 146 says the check got no usable
    // answer.
    QTest::addColumn<int>("mensagem");
    QTest::addColumn<bool>("abreProduto");
    // Holds a valid, newer build in more than 2 MiB of text. The expected 146 therefore comes from
    // its size, not from its content.
    const QByteArray gigante = "{\"build\": 151, \"x\": \"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}";
    const auto com = [](const auto& mudar) {
        Falha f;
        mudar(f);
        return f;
    };
    // The given body replaces the server's own document, so the build column has no say: "com BOM"
    // has 0 there and still finds the 151 of its body.
    const auto comCorpo = [](const QByteArray& corpo) {
        Falha f;
        f.corpo = corpo;
        return f;
    };
    // clang-format off
    QTest::newRow("nova, sim")          << 151 << Falha{} << false << u"150"_s << u"yes"_s << 144 << true;
    QTest::newRow("nova, nao")          << 151 << Falha{} << false << u"150"_s << u"no"_s  << 144 << false;
    // A missing key counts as build 0, so 1 is newer; two rows down, 0 against 0 is not.
    QTest::newRow("sem chave, build 1") << 1   << Falha{} << false << QString() << u"yes"_s << 144 << true;
    QTest::newRow("igual")              << 150 << Falha{} << false << u"150"_s << QString() << 145 << false;
    QTest::newRow("zero e sem chave")   << 0   << Falha{} << false << QString() << QString() << 145 << false;
    // Compared as numbers: 9 is below 150, though as text "9" would sort after "150".
    QTest::newRow("mais velha")         << 9   << Falha{} << false << u"150"_s << QString() << 145 << false;
    // A value that is not a number counts as 0, like a missing key, so build 1 is offered.
    QTest::newRow("instalado invalido") << 1   << Falha{} << false << u"abc"_s << u"no"_s  << 144 << false;
    QTest::newRow("com BOM")            << 0   << comCorpo("\xEF\xBB\xBF{\"build\": 151}") << false << u"150"_s << u"no"_s << 144 << false;
    QTest::newRow("sem build")          << -1  << Falha{} << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("documento vazio")    << 151 << com([](Falha& f) { f.vazio = true; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("build em texto")     << 0   << comCorpo("{\"build\": \"151\"}") << false << u"150"_s << QString() << 146 << false;
    // Refused, not rounded down to 151, which would have been offered as new.
    QTest::newRow("build fracionario")  << 0   << comCorpo("{\"build\": 151.5}") << false << u"150"_s << QString() << 146 << false;
    // With 0 installed, -3 would merely be older and give 145; the 146 shows that a negative build
    // is refused as invalid.
    QTest::newRow("build negativo")     << 0   << comCorpo("{\"build\": -3}") << false << u"0"_s << QString() << 146 << false;
    // Far beyond any integer type, so it has to be refused before it is converted.
    QTest::newRow("build enorme")       << 0   << comCorpo("{\"build\": 1e40}") << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("lista")              << 0   << comCorpo("[{\"build\": 151}]") << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("nao e json")         << 0   << comCorpo("<html>build 151</html>") << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("corpo gigante")      << 0   << comCorpo(gigante) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("404")                << 151 << com([](Falha& f) { f.status = 404; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("500")                << 151 << com([](Falha& f) { f.status = 500; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("cortado")            << 151 << com([](Falha& f) { f.cortarEm = 5; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("travado")            << 151 << com([](Falha& f) { f.travar = true; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("so cabecalhos")      << 151 << com([](Falha& f) { f.soCabecalhos = true; }) << false << u"150"_s << QString() << 146 << false;
    // Each byte keeps the connection alive, but the whole answer takes longer than the time-out.
    QTest::newRow("gotejando")          << 151 << com([](Falha& f) { f.gotejarMs = 300; }) << false << u"150"_s << QString() << 146 << false;
    QTest::newRow("sem conexao")        << 151 << Falha{} << true << u"150"_s << QString() << 146 << false;
    // clang-format on
}

void TesteSobre::atualizacao() {
    QFETCH(int, build);
    QFETCH(Falha, falha);
    QFETCH(bool, semServidor);
    QFETCH(QString, instalado);
    QFETCH(QString, resposta);
    QFETCH(int, mensagem);
    QFETCH(bool, abreProduto);
    definirVersao(u"1.5"_s, instalado);
    servidor.definirBuild(build);
    const QString documento = u"/maker/update/mirvane/mirvane.json"_s;
    servidor.definirFalha(documento, falha);
    if (semServidor) {
        Enderecos e = servidor.enderecos();
        e.fabricante = u"http://127.0.0.1:1/maker"_s;
        definirEnderecos(e);
    }
    if (!resposta.isEmpty())
        gravador.respostas.append(resposta);

    acionar("mpopVerificarAtualizacoes");
    // The check waits without blocking: the hourglass is up and the window goes on working.
    QVERIFY(gravador.pedidos.isEmpty());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // It holds the program's busy state: the commands that wait cannot start meanwhile.
    QVERIFY(nucleo->ocupado());
    QVERIFY(!controle<QAction>("mpopVerificarAtualizacoes")->isEnabled());
    QVERIFY(!controle<QPushButton>("btnPlay")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(gravador.pedidos.size(), 1, 10000);
    QTest::qWait(50);
    QCOMPARE(gravador.pedidos.size(), 1);
    const dialogos::Pedido& p = gravador.pedidos.constFirst();
    QCOMPARE(p.texto, idiomaDe(*nucleo).texto(mensagem));
    QCOMPARE(p.titulo, u"Mirvane 1.5"_s);
    // Up to date is good news, a check that failed an error, a newer build a question.
    QCOMPARE(p.icone, mensagem == 145   ? dialogos::Icone::informacao
                      : mensagem == 146 ? dialogos::Icone::erro
                                        : dialogos::Icone::aviso);
    QCOMPARE(p.tipo, mensagem == 144 ? dialogos::Pedido::Tipo::pergunta : dialogos::Pedido::Tipo::mensagem);
    QCOMPARE(abertos, abreProduto ? QList<QUrl>{QUrl(enderecos().fabricante + u"/produtos/mirvane"_s)}
                                  : QList<QUrl>{});
    QVERIFY(!QGuiApplication::overrideCursor());
    if (!semServidor)
        QVERIFY(servidor.esperarRequisicao(documento, 100));
    QVERIFY(!nucleo->ocupado());
    QVERIFY(controle<QAction>("mpopVerificarAtualizacoes")->isEnabled());
}

// The system's browser is started through xdg-open with the user's environment, not with what the
// program set for its own web engine and platform.
void TesteSobre::navegadorDoSistema() {
    QVERIFY(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("MediaSessionService"));
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString saida = pasta.filePath(u"visto.txt"_s);
    QFile script(pasta.filePath(u"xdg-open"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ printf '%s\\n' \"$1\"; printf 'gl=%s\\n' \"${QT_XCB_GL_INTEGRATION-unset}\"; "
                 "printf 'flags=%s\\n' \"$QTWEBENGINE_CHROMIUM_FLAGS\"; } > \"$(dirname \"$0\")/visto.tmp\"\n"
                 "mv \"$(dirname \"$0\")/visto.tmp\" \"$(dirname \"$0\")/visto.txt\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(pasta.path()) + ':' + caminho);
    definirAbridorEnderecos({});
    abrirEndereco(QUrl(u"https://example.invalid/ajuda?x=a b"_s));
    qputenv("PATH", caminho);
    definirAbridorEnderecos([this](const QUrl& u) { abertos.append(u); });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saida), 10000);
    QFile visto(saida);
    QVERIFY(visto.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(visto.readAll()).split(u'\n');
    QCOMPARE(linhas.value(0), u"https://example.invalid/ajuda?x=a%20b"_s);
    QCOMPARE(linhas.value(1), u"gl=unset"_s);
    QVERIFY2(linhas.value(2).startsWith(u"flags=--no-sandbox"_s), qPrintable(linhas.value(2)));
    QVERIFY2(!linhas.value(2).contains(u"MediaSessionService"_s) && !linhas.value(2).contains(u"zygote"_s),
             qPrintable(linhas.value(2)));
}

MIRVANE_TESTE_GUI(TesteSobre, "en_US.UTF-8")
#include "teste_sobre.moc"
