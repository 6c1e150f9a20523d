// The program started on a library file built here that it cannot use, or may only read: it says
// once why, keeps playing, refuses the commands that need the library with the same words, and
// leaves the file exactly as it was.
#include "biblioteca/bancoDados.h"
#include "frmAddEditaBiblioteca.h"
#include "frmBiblioteca.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plain connection for changes the program would never make.
void comando(const QString& arquivo, const QString& sql) {
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"outraFerramenta"_s);
        bd.setDatabaseName(arquivo);
        QVERIFY(bd.open());
        QSqlQuery q(bd);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        q = QSqlQuery();
        bd.close();
    }
    QSqlDatabase::removeDatabase(u"outraFerramenta"_s);
}

} // namespace

class TesteArquivoBiblioteca : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void arquivoInutilizavel_data();
    void arquivoInutilizavel();
    void somenteLeitura();

private:
    // A library with one category and a few videos, closed.
    void criarBiblioteca();
    void iniciar();

    ServidorYouTube servidor;
    Gravador gravador;
    QString arquivo;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
};

void TesteArquivoBiblioteca::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    arquivo = arquivoBiblioteca();
}

void TesteArquivoBiblioteca::cleanupTestCase() {
    dialogos::definirRespondedor({});
}

void TesteArquivoBiblioteca::init() {
    gravador.limpar();
    gravador.respostas.clear();
    QDir(pastaDados() + u"bd"_s).removeRecursively();
}

void TesteArquivoBiblioteca::cleanup() {
    fecharPrograma(nucleo, principal);
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
}

void TesteArquivoBiblioteca::criarBiblioteca() {
    {
        QSqlDatabase bd = abrirBancoDados(arquivo, u"preparo"_s);
        QVERIFY(inserirBiblioteca(bd, u"Música"_s));
        QVERIFY(inserirCategoria(bd, u"Rock"_s, 1));
        for (int i = 0; i < 300; ++i) {
            LinhaVideo v;
            v.codigo = u"v%1"_s.arg(i, 10, 10, QLatin1Char('0'));
            v.titulo = u"Vídeo %1"_s.arg(i);
            v.categoria = 1;
            QVERIFY(inserirVideo(bd, v));
        }
    }
    fecharBancoDados(u"preparo"_s);
}

void TesteArquivoBiblioteca::iniciar() {
    abrirPrograma(nucleo, principal);
    usarServicoV2(configuracaoDe(*nucleo));
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteArquivoBiblioteca::arquivoInutilizavel_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("mensagem");
    QTest::newRow("bytes ao acaso") << u"acaso"_s << 220;
    QTest::newRow("arquivo cortado") << u"cortado"_s << 220;
    QTest::newRow("tabelas apagadas") << u"apagadas"_s << 220;
    QTest::newRow("versão mais nova, com diário") << u"novo"_s << 221;
}

void TesteArquivoBiblioteca::arquivoInutilizavel() {
    QFETCH(QString, caso);
    QFETCH(int, mensagem);
    criarBiblioteca();
    if (caso == u"acaso"_s) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < 30000; ++i)
            f.putChar(static_cast<char>(i * 7 % 251));
    } else if (caso == u"cortado"_s) {
        QFile f(arquivo);
        QVERIFY(f.resize(f.size() * 2 / 3));
    } else if (caso == u"apagadas"_s) {
        comando(arquivo, u"DROP TABLE tb_videos"_s);
        comando(arquivo, u"DROP TABLE tb_categoria"_s);
    } else {
        comando(arquivo, u"PRAGMA journal_mode = DELETE"_s);
        comando(arquivo, u"PRAGMA user_version = 1000"_s);
    }
    const QByteArray antes = conteudo(arquivo);

    iniciar();
    // Said once, in the user's language, with the place of the file.
    const QString texto = idiomaDe(*nucleo).formatar(mensagem, {QDir::toNativeSeparators(arquivo)});
    QVERIFY(!idiomaDe(*nucleo).texto(mensagem).isEmpty());
    QCOMPARE(gravador.textos(), QStringList{texto});

    // The library window and the saved start time need the file: refused with the same words, no window.
    gravador.limpar();
    bool abriu = false;
    quandoModalAbrir([&](QWidget* w) {
        abriu = true;
        static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopBiblioteca");
    QVERIFY(!abriu);
    acionar("mpopSalvarTempo");
    QCOMPARE(gravador.textos(), (QStringList{texto, texto}));

    // Playing does not need the library.
    gravador.limpar();
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    QVERIFY(v);
    controle<QLineEdit>("txtVideo")->setText(enderecoAssistir(v->id));
    clicar("btnPlay");
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'\n')));
    QVERIFY(controle<Navegador>("webNavega")->endereco().toString().contains(u"/v/"_s + v->id));
    QCOMPARE(videoAtualDe(*nucleo).id, v->id);

    fecharPrograma(nucleo, principal);
    QVERIFY(conteudo(arquivo) == antes);
    QVERIFY(!QFile::exists(arquivo + u"-wal"_s));
}

// A library file nobody may write: the window shows it, and every change is refused with message 77
// while the lists keep what the file holds.
void TesteArquivoBiblioteca::somenteLeitura() {
    criarBiblioteca();
    QVERIFY(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray antes = conteudo(arquivo);
    iniciar();
    QVERIFY(gravador.pedidos.isEmpty());

    auto janela = std::make_unique<TformBiblioteca>(*nucleo, principal.get());
    janela->prepararAbertura();
    janela->show();
    auto* cmbListagemBiblioteca = controle<QComboBox>(janela, "cmbListagemBiblioteca");
    QCOMPARE(cmbListagemBiblioteca->count(), 1);
    QCOMPARE(cmbListagemBiblioteca->currentText(), u"Música"_s);

    gravador.respostas = {u"yes"_s};
    acionar(janela, "mpopBibliotecaRemover");
    QCOMPARE(gravador.textos().last(), idiomaDe(*nucleo).texto(77));
    QCOMPARE(cmbListagemBiblioteca->count(), 1);
    QCOMPARE(cmbListagemBiblioteca->currentText(), u"Música"_s);
    QCOMPARE(controle<QTableWidget>(janela, "gridCategorias")->rowCount(), 1);

    gravador.limpar();
    quandoModalAbrir([](QWidget* w) {
        auto* d = qobject_cast<TformAddEditaBiblioteca*>(w);
        if (d)
            controle<QLineEdit>(d, "txtNomeBiblioteca")->setText(u"Filmes"_s);
        static_cast<QDialog*>(w)->accept();
    });
    acionar(janela, "mpopBibliotecaAdicionar");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(77)});
    QCOMPARE(cmbListagemBiblioteca->count(), 1);

    janela.reset();
    fecharPrograma(nucleo, principal);
    QVERIFY(conteudo(arquivo) == antes);
}

MIRVANE_TESTE_GUI(TesteArquivoBiblioteca, "en_US.UTF-8")
#include "teste_arquivo_biblioteca.moc"
