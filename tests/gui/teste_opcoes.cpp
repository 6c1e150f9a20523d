// The options dialog driven through the main window's menu: the template list and what OK stores, the
// two settings on disk and in use, and the upkeep buttons of the library file.
#include "frmAguarde.h"
#include "frmOpcao.h"
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "limiteTamanhoArquivo.h"
#include "navegador.h"
#include "unitFuncoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravarArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString configuracao() {
    return pastaDados() + u"config.ini"_s;
}

QString biblioteca() {
    return arquivoBiblioteca();
}

qint64 tamanhoBiblioteca() {
    return QFileInfo(biblioteca()).size() + QFileInfo(biblioteca() + u"-wal"_s).size();
}

// A statement's first value on a connection of the test's own.
QVariant consultarAParte(const QString& sql) {
    QVariant valor;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"aParte"_s);
        bd.setDatabaseName(biblioteca());
        if (bd.open()) {
            QSqlQuery q(bd);
            if (q.exec(sql) && q.next())
                valor = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"aParte"_s);
    return valor;
}

// What the options dialog showed when it opened.
struct Visto {
    QStringList itens;
    int selecionado = -2;
    bool limpar = false;
};

} // namespace

class TesteOpcoes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void templates_data();
    void templates();
    void nomesNoIdioma_data();
    void nomesNoIdioma();
    void configuracoesIdaEVolta();
    void falhaAoGravar();
    void compactarPeloBotao();
    void repararPeloBotao_data();
    void repararPeloBotao();
    void falhaNaManutencao();
    void reparoSemCopia();

private:
    // Opens the options, lets mexer change them, then presses OK (or Cancel); returns what was shown.
    Visto abrirOpcoes(const std::function<void(TformOpcao*)>& mexer, bool confirmar);
    // Presses a button of the options' library box, then Cancel; returns what was seen while it ran.
    struct Durante {
        QString rotulo;
        bool outrasDesabilitadas = false;
        bool ocupado = false; // the program's busy state was held
    };
    // aberta: the library is expected open afterwards (a file left damaged is refused again).
    Durante manutencao(QPushButton* TformOpcao::*botao, bool aberta = true);
    // A category of its own in the main window's library, with quantos videos titled "Mantido N".
    qint64 categoriaCom(const QString& nome, int quantos);
    // Fills templates_search/ with "file|title|more setup lines" entries ("file" alone: no title).
    void definirTemplates(const QStringList& arquivos);

    QTemporaryDir pastaPrograma;
    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteOpcoes::initTestCase() {
    // The order of the template list follows the user's language, whatever the shell running this says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A program folder of this test's own, so that its templates can be changed freely.
    const QString fonte = pastaAplicativo();
    QDir().mkpath(pastaPrograma.filePath(u"lang"_s));
    QDir().mkpath(pastaPrograma.filePath(u"templates_search"_s));
    for (const QString& arquivo : QDir(fonte + u"lang"_s).entryList({u"*.ini"_s}, QDir::Files))
        QVERIFY(QFile::copy(fonte + u"lang/"_s + arquivo, pastaPrograma.filePath(u"lang/"_s + arquivo)));
    QVERIFY(QFile::copy(fonte + u"config.ini"_s, pastaPrograma.filePath(u"config.ini"_s)));
    definirPastaAplicativo(pastaPrograma.path());
    definirTemplates({});

    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, janela);
    usarServicoV2(configuracaoDe(*nucleo));
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
}

void TesteOpcoes::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
    Navegador::definirFabrica({});
}

void TesteOpcoes::init() {
    gravador.limpar();
}

void TesteOpcoes::definirTemplates(const QStringList& arquivos) {
    QDir pasta(pastaPrograma.filePath(u"templates_search"_s));
    QVERIFY(pasta.removeRecursively());
    QVERIFY(QDir().mkpath(pasta.path()));
    for (const QString& entrada : arquivos) {
        const QString arquivo = parteTexto(entrada, u'|', 0);
        QByteArray conteudo = "<!DOCTYPE html>\n<!--\n[setup]\n";
        if (entrada.contains(u'|'))
            conteudo += "title=" + parteTexto(entrada, u'|', 1).toUtf8() + '\n';
        conteudo += parteTexto(entrada, u'|', 2).replace(u';', u'\n').toUtf8() + '\n';
        conteudo +=
            "width_form=250\n-->\n<html><body>\n<thumbnails_source>\n</thumbnails_source>\n</body></html>\n";
        gravarArquivo(pasta.filePath(arquivo), conteudo);
    }
}

Visto TesteOpcoes::abrirOpcoes(const std::function<void(TformOpcao*)>& mexer, bool confirmar) {
    Visto visto;
    quandoModalAbrir([&](QWidget* w) {
        auto* dialogo = qobject_cast<TformOpcao*>(w);
        if (!dialogo) {
            w->close();
            return;
        }
        auto* cmbTemplate = controle<QComboBox>(dialogo, "cmbTemplate");
        for (int i = 0; i < cmbTemplate->count(); ++i)
            visto.itens.append(cmbTemplate->itemText(i));
        visto.selecionado = cmbTemplate->currentIndex();
        visto.limpar = controle<QCheckBox>(dialogo, "ckbLimpar")->isChecked();
        if (mexer)
            mexer(dialogo);
        controle<QPushButton>(dialogo, confirmar ? "btnOK" : "btnCancelar")->click();
    });
    acionar("mpopOpcao");
    return visto;
}

void TesteOpcoes::templates_data() {
    QTest::addColumn<QStringList>("arquivos");
    QTest::addColumn<QString>("guardado");  // [options] template before the dialog opens
    QTest::addColumn<QStringList>("itens"); // the list as shown
    QTest::addColumn<int>("selecionado");   // the item selected when it opens
    QTest::addColumn<int>("escolher");      // the item chosen before OK; -1 leaves the selection alone
    QTest::addColumn<QString>("gravado");   // [options] template after OK
    // clang-format off
    QTest::newRow("ordem alfabetica, so html")
        << QStringList{u"b.html|Zebra"_s, u"a.html|alpha"_s, u"c.html|Beta"_s, u"d.html|Árvore"_s, u"notas.txt|Notas"_s}
        << u"c.html"_s << QStringList{u"alpha"_s, u"Árvore"_s, u"Beta"_s, u"Zebra"_s} << 2 << 3 << u"b.html"_s;
    QTest::newRow("mesmo titulo: o primeiro arquivo")
        << QStringList{u"a.html|Mesmo"_s, u"b.html|Mesmo"_s, u"c.html|Outro"_s}
        << u"b.html"_s << QStringList{u"Mesmo"_s, u"Mesmo"_s, u"Outro"_s} << 0 << 1 << u"a.html"_s;
    QTest::newRow("arroba no titulo")
        << QStringList{u"a.html|Foo"_s, u"b.html|Foo@Bar"_s, u"x@y.html|Arroba"_s}
        << u"x@y.html"_s << QStringList{u"Arroba"_s, u"Foo"_s, u"Foo@Bar"_s} << 0 << 2 << u"b.html"_s;
    QTest::newRow("arroba no nome do arquivo")
        << QStringList{u"a.html|Foo"_s, u"x@y.html|Arroba"_s}
        << u"a.html"_s << QStringList{u"Arroba"_s, u"Foo"_s} << 1 << 0 << u"x@y.html"_s;
    QTest::newRow("guardado que nao existe mais")
        << QStringList{u"a.html|A"_s} << u"velho.html"_s << QStringList{u"A"_s} << -1 << -1 << u"velho.html"_s;
    QTest::newRow("guardado com outra caixa")
        << QStringList{u"lista.html|Lista"_s} << u"Lista.html"_s << QStringList{u"Lista"_s} << -1 << -1 << u"Lista.html"_s;
    QTest::newRow("nenhum template")
        << QStringList{} << u"x.html"_s << QStringList{} << -1 << -1 << u"x.html"_s;
    QTest::newRow("template sem titulo")
        << QStringList{u"b.html|B"_s, u"a.html"_s} << u"a.html"_s << QStringList{QString(), u"B"_s} << 0 << -1 << u"a.html"_s;
    QTest::newRow("nada guardado")
        << QStringList{u"a.html"_s, u"b.html|B"_s} << QString() << QStringList{QString(), u"B"_s} << -1 << -1 << QString();
    // clang-format on
}

void TesteOpcoes::templates() {
    QFETCH(QStringList, arquivos);
    QFETCH(QString, guardado);
    QFETCH(QStringList, itens);
    QFETCH(int, selecionado);
    QFETCH(int, escolher);
    QFETCH(QString, gravado);
    definirTemplates(arquivos);
    QVERIFY(configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::modeloPesquisa, guardado));
    const Visto visto = abrirOpcoes(
        [escolher](TformOpcao* d) {
            if (escolher >= 0)
                controle<QComboBox>(d, "cmbTemplate")->setCurrentIndex(escolher);
        },
        true);
    QCOMPARE(visto.itens, itens);
    QCOMPARE(visto.selecionado, selecionado);
    QCOMPARE(ArquivoIni(configuracao()).lerTexto(u"options"_s, u"template"_s), gravado);
    QVERIFY(gravador.pedidos.isEmpty());
}

// Each template's name in the language in use, its plain title where it has none for it; the list in the
// language's alphabetical order, and the choice by that name.
void TesteOpcoes::nomesNoIdioma_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QStringList>("itens");
    QTest::addColumn<QString>("escolher");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("alemao") << u"Deutsch"_s << QStringList{u"Cartões"_s, u"Liste"_s, u"Raster"_s}
                            << u"Liste"_s << u"a.html"_s;
    QTest::newRow("japones") << u"日本語"_s << QStringList{u"Cartões"_s, u"Grade"_s, u"リスト"_s}
                             << u"Grade"_s << u"c.html"_s;
    QTest::newRow("ingles") << u"English"_s << QStringList{u"Cartões"_s, u"Grade"_s, u"Lista"_s}
                            << u"Cartões"_s << u"b.html"_s;
}

void TesteOpcoes::nomesNoIdioma() {
    QFETCH(QString, idioma);
    QFETCH(QStringList, itens);
    QFETCH(QString, escolher);
    QFETCH(QString, gravado);
    definirTemplates({u"a.html|Lista|title_de=Liste;TITLE_JA=リスト"_s, u"b.html|Cartões|title_de="_s,
                      u"c.html|Grade|title_de=Raster;title_ja"_s});
    escolherIdioma(idioma);
    const Visto visto = abrirOpcoes(
        [escolher](TformOpcao* d) {
            auto* lista = controle<QComboBox>(d, "cmbTemplate");
            lista->setCurrentIndex(lista->findText(escolher));
            guardarImagem(d, u"opcoes_"_s + QLatin1String(QTest::currentDataTag()));
        },
        true);
    escolherIdioma(u"English"_s);
    QCOMPARE(visto.itens, itens);
    QCOMPARE(ArquivoIni(configuracao()).lerTexto(u"options"_s, u"template"_s), gravado);
}

void TesteOpcoes::configuracoesIdaEVolta() {
    // The program's own templates.
    definirTemplates({});
    const QString modelos = QString::fromUtf8(qgetenv("MIRVANE_DADOS_FONTE")) + u"/templates_search/"_s;
    for (const QString& arquivo : QDir(modelos).entryList({u"*.html"_s}, QDir::Files))
        QVERIFY(QFile::copy(modelos + arquivo, pastaPrograma.filePath(u"templates_search/"_s + arquivo)));
    QVERIFY(
        configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::modeloPesquisa, u"lista_compacta.html"_s));
    QVERIFY(configuracaoDe(*nucleo).gravarBooleano(Configuracao::Chave::limparCampo, true));
    definirLimpaCampo(*nucleo, true);
    const auto mudar = [](TformOpcao* d) {
        controle<QCheckBox>(d, "ckbLimpar")->setChecked(false);
        controle<QComboBox>(d, "cmbTemplate")
            ->setCurrentIndex(controle<QComboBox>(d, "cmbTemplate")->findText(u"Large cards"_s));
    };

    // Cancel stores nothing and changes nothing in use.
    const QByteArray antes = lerArquivo(configuracao());
    Visto visto = abrirOpcoes(mudar, false);
    QCOMPARE(visto.itens, (QStringList{u"Compact list"_s, u"Large cards"_s}));
    QCOMPARE(visto.selecionado, 0);
    QVERIFY(visto.limpar);
    QCOMPARE(lerArquivo(configuracao()), antes);
    QVERIFY(limpaCampoDe(*nucleo));

    // OK writes both, keeps every other line, and both take effect at once.
    visto = abrirOpcoes(
        [&](TformOpcao* d) {
            mudar(d);
            guardarImagem(d, u"opcoes"_s);
        },
        true);
    const ArquivoIni depois(configuracao());
    QCOMPARE(depois.lerTexto(u"options"_s, u"fieldclean"_s), u"0"_s);
    QCOMPARE(depois.lerTexto(u"options"_s, u"template"_s), u"cartoes.html"_s);
    QCOMPARE(depois.lerTexto(u"language"_s, u"default"_s),
             ArquivoIni(QString(), ArquivoIni::dividirLinhas(QString::fromUtf8(antes)))
                 .lerTexto(u"language"_s, u"default"_s));
    QVERIFY(!limpaCampoDe(*nucleo));
    controle<QLineEdit>("txtVideo")->setText(u"cats"_s);
    QTest::mouseClick(controle<QLineEdit>("txtVideo"), Qt::LeftButton);
    QCOMPARE(controle<QLineEdit>("txtVideo")->text(), u"cats"_s);

    // The next search renders through the chosen template.
    clicar("btnPlay");
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'\n')));
    QCOMPARE(resultadosDe()->width(), 280);
    QVERIFY(lerArquivo(pastaPaginaPesquisa() + u"search.html"_s).contains("a.cartao"));

    // Opening again shows what was stored; turning clearing back on works at the next click.
    visto = abrirOpcoes([](TformOpcao* d) { controle<QCheckBox>(d, "ckbLimpar")->setChecked(true); }, true);
    QCOMPARE(visto.selecionado, 1);
    QVERIFY(!visto.limpar);
    QVERIFY(limpaCampoDe(*nucleo));
    QCOMPARE(ArquivoIni(configuracao()).lerTexto(u"options"_s, u"fieldclean"_s), u"1"_s);
    QTest::mouseClick(controle<QLineEdit>("txtVideo"), Qt::LeftButton);
    QCOMPARE(controle<QLineEdit>("txtVideo")->selectedText(), u"cats"_s);
}

void TesteOpcoes::falhaAoGravar() {
    // A settings file that cannot be replaced: the choice holds for this run and the user is told.
    const QByteArray antes = lerArquivo(configuracao());
    QVERIFY(QFile::remove(configuracao()));
    QVERIFY(QDir().mkpath(configuracao()));
    abrirOpcoes([](TformOpcao* d) { controle<QCheckBox>(d, "ckbLimpar")->setChecked(false); }, true);
    QVERIFY(QDir(configuracao()).removeRecursively());
    gravarArquivo(configuracao(), antes);
    // With the system's reason after it.
    QCOMPARE(gravador.textos().size(), 1);
    QVERIFY2(gravador.textos().constFirst().startsWith(idiomaDe(*nucleo).formatar(190, {configuracao()}) +
                                                       u"\r\n\r\n"_s),
             qPrintable(gravador.textos().constFirst()));
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QVERIFY(!limpaCampoDe(*nucleo));
}

qint64 TesteOpcoes::categoriaCom(const QString& nome, int quantos) {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    if (!bibliotecaExiste(bd, u"Testes"_s))
        inserirBiblioteca(bd, u"Testes"_s);
    const qint64 codigoBiblioteca =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Testes"_s);
    inserirCategoria(bd, nome, codigoBiblioteca);
    qint64 codigo = 0;
    for (const LinhaCategoria& c : listarCategorias(bd, codigoBiblioteca))
        if (c.nome == nome)
            codigo = c.codigo;
    for (int i = 1; i <= quantos; ++i) {
        LinhaVideo v;
        v.codigo = u"%1%2"_s.arg(nome.left(3)).arg(i, 8, 10, QLatin1Char('0'));
        v.titulo = u"Mantido %1 %2"_s.arg(nome).arg(i);
        v.categoria = codigo;
        inserirVideo(bd, v);
    }
    return codigo;
}

TesteOpcoes::Durante TesteOpcoes::manutencao(QPushButton* TformOpcao::*botao, bool aberta) {
    Durante durante;
    QPointer<TformOpcao> dialogo;
    QTimer espia;
    espia.setInterval(0);
    connect(&espia, &QTimer::timeout, this, [&] {
        if (TformAguarde* aguarde = formAguarde(); aguarde && dialogo) {
            durante.rotulo = controle<QLabel>(aguarde, "labelInfo")->text();
            durante.outrasDesabilitadas = !janela->isEnabled() && !dialogo->isEnabled();
            durante.ocupado = nucleo->ocupado();
        }
    });
    bool dialogoDeVolta = false;
    abrirOpcoes(
        [&](TformOpcao* d) {
            dialogo = d;
            espia.start();
            QTest::mouseClick(d->*botao, Qt::LeftButton);
            espia.stop();
            dialogoDeVolta = d->isEnabled() && d->isVisible();
        },
        false);
    // The wait is over and every window is usable again.
    [&] {
        QVERIFY(dialogoDeVolta);
        QVERIFY(!formAguarde());
        QVERIFY(janela->isEnabled());
        QCOMPARE(bibliotecaDe(*nucleo).isOpen(), aberta);
        QVERIFY(!nucleo->ocupado());
    }();
    return durante;
}

void TesteOpcoes::compactarPeloBotao() {
    const qint64 categoria = categoriaCom(u"Compactar"_s, 10);
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QSqlQuery q(bd);
    QVERIFY(q.exec(u"BEGIN"_s));
    for (int i = 0; i < 3000; ++i) {
        LinhaVideo v;
        v.codigo = u"passa%1"_s.arg(i, 6, 10, QLatin1Char('0'));
        v.titulo = u"Passageiro %1"_s.arg(i);
        v.descricao = QString(300, u'd');
        v.categoria = categoria;
        QVERIFY(inserirVideo(bd, v));
    }
    QVERIFY(q.exec(u"COMMIT"_s));
    QVERIFY(q.exec(u"DELETE FROM tb_videos WHERE video_codigo LIKE 'passa%'"_s));
    q = QSqlQuery();
    const qint64 antes = tamanhoBiblioteca();
    const QByteArray configAntes = lerArquivo(configuracao());

    const Durante durante = manutencao(&TformOpcao::btnCompatar);

    QCOMPARE(durante.rotulo, idiomaDe(*nucleo).texto(158));
    QVERIFY(durante.outrasDesabilitadas);
    QVERIFY(durante.ocupado);
    QVERIFY2(tamanhoBiblioteca() < antes / 4, qPrintable(u"%1 -> %2"_s.arg(antes).arg(tamanhoBiblioteca())));
    // The reopened library answers as before, title search included; Cancel kept the settings.
    QCOMPARE(contarVideos(bibliotecaDe(*nucleo), categoria), 10);
    QCOMPARE(contarBusca(bibliotecaDe(*nucleo), u"mantido compactar"_s), 10);
    QCOMPARE(contarBusca(bibliotecaDe(*nucleo), u"passageiro"_s), 0);
    // It says what it did, in the file's sizes (before: once the program had let go of it).
    QCOMPARE(gravador.textos().size(), 1);
    const QStringList partes = idiomaDe(*nucleo).texto(636).split(u"%s"_s);
    QCOMPARE(partes.size(), 3);
    const QString dito = gravador.textos().constFirst();
    QVERIFY2(dito.startsWith(partes[0]) &&
                 dito.endsWith(partes[1] + QLocale().formattedDataSize(tamanhoBiblioteca()) + partes[2]),
             qPrintable(dito));
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::informacao);
    QCOMPARE(lerArquivo(configuracao()), configAntes);
}

void TesteOpcoes::repararPeloBotao_data() {
    QTest::addColumn<bool>("cortado");
    // An index page spoilt: the start-up check reads a file this small whole and refuses it too.
    QTest::newRow("pagina de indice") << false;
    // A file cut short: refused at opening, with the advice to repair it from here.
    QTest::newRow("arquivo cortado") << true;
}

void TesteOpcoes::repararPeloBotao() {
    QFETCH(bool, cortado);
    const QString nome = cortado ? u"Cortado"_s : u"Indice"_s;
    const qint64 categoria = categoriaCom(nome, 40);
    const QList<LinhaVideo> linhas = listarVideosCategoria(bibliotecaDe(*nucleo), categoria);
    const qsizetype copiasAntes =
        QDir(pastaDados() + u"bd"_s).entryList({u"bd_library-damaged-*.abs"_s}, QDir::Files).size();
    // The damage is done while the program is away from the file.
    fecharBibliotecaDe(*nucleo);
    fecharConexoesBiblioteca();
    QFile arquivo(biblioteca());
    if (cortado) {
        QVERIFY(arquivo.resize(arquivo.size() * 6 / 10));
    } else {
        const qint64 pagina =
            consultarAParte(u"SELECT rootpage FROM sqlite_master WHERE name = 'ix_videos_categoria'"_s)
                .toLongLong();
        const qint64 tamanhoPagina = consultarAParte(u"PRAGMA page_size"_s).toLongLong();
        QVERIFY(pagina > 1 && tamanhoPagina > 0);
        QVERIFY(arquivo.open(QIODevice::ReadWrite));
        QVERIFY(arquivo.seek((pagina - 1) * tamanhoPagina));
        arquivo.write(QByteArray(tamanhoPagina, '\xff'));
        arquivo.close();
    }
    QVERIFY(consultarAParte(u"PRAGMA integrity_check"_s).toString() != u"ok"_s);
    // What a command that needs the library tells before it gives up.
    QVERIFY(!nucleo->biblioteca().disponivel());
    QCOMPARE(nucleo->motivoBibliotecaFechada(),
             idiomaDe(*nucleo).formatar(220, {QDir::toNativeSeparators(biblioteca())}));
    gravador.limpar();
    const QStringList copiasDeAntes =
        QDir(pastaDados() + u"bd"_s).entryList({u"bd_library-damaged-*.abs"_s}, QDir::Files);

    const Durante durante = manutencao(&TformOpcao::btnReparar);

    QCOMPARE(durante.rotulo, idiomaDe(*nucleo).texto(156));
    QVERIFY(durante.outrasDesabilitadas);
    QCOMPARE(consultarAParte(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    // What was rebuilt, what could not be, and where the damaged file went.
    QStringList copiaNova =
        QDir(pastaDados() + u"bd"_s).entryList({u"bd_library-damaged-*.abs"_s}, QDir::Files);
    for (const QString& c : copiasDeAntes)
        copiaNova.removeAll(c);
    QCOMPARE(copiaNova.size(), 1);
    const QString quebra = u"\r\n"_s;
    QCOMPARE(gravador.textos().size(), 1);
    const QString copia = QDir::toNativeSeparators(pastaDados() + u"bd/"_s + copiaNova.constFirst());
    const QString recuperadas =
        consultarAParte(
            u"SELECT (SELECT count(*) FROM tb_biblioteca) + (SELECT count(*) FROM tb_categoria) + "
            "(SELECT count(*) FROM tb_videos)"_s)
            .toString();
    // A spoilt index page loses no row. A cut file may lose rows past its end that nothing left in it
    // counts: only the form of the message is checked then.
    const QString perdidas =
        cortado ? gravador.textos().constFirst().section(quebra, 3, 3).section(u' ', -1) : u"0"_s;
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).formatar(
                                    230, {quebra, quebra, recuperadas, quebra, perdidas, quebra, copia})});
    QVERIFY(nucleo->biblioteca().disponivel());
    // The damaged file is kept beside the new one.
    QCOMPARE(QDir(pastaDados() + u"bd"_s).entryList({u"bd_library-damaged-*.abs"_s}, QDir::Files).size(),
             copiasAntes + 1);
    if (cortado)
        return; // what a cut file still holds is the repair's own tests' business
    const QList<LinhaVideo> depois = listarVideosCategoria(bibliotecaDe(*nucleo), categoria);
    QCOMPARE(depois.size(), linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        QCOMPARE(depois.at(i).titulo, linhas.at(i).titulo);
    QCOMPARE(contarBusca(bibliotecaDe(*nucleo), u"mantido indice"_s), 40);
}

void TesteOpcoes::falhaNaManutencao() {
    // Another running copy of the program is writing: the file cannot be compacted now.
    const qint64 categoria = categoriaCom(u"Ocupado"_s, 3);
    {
        QSqlDatabase outra = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"outraCopia"_s);
        outra.setDatabaseName(biblioteca());
        QVERIFY(outra.open());
        QSqlQuery q(outra);
        QVERIFY(q.exec(u"BEGIN IMMEDIATE"_s));
        QVERIFY(q.exec(u"INSERT INTO tb_biblioteca (biblioteca_nome) VALUES ('Da outra copia')"_s));

        manutencao(&TformOpcao::btnCompatar);

        QVERIFY(q.exec(u"ROLLBACK"_s));
    }
    QSqlDatabase::removeDatabase(u"outraCopia"_s);
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(159)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QCOMPARE(gravador.pedidos.constFirst().titulo, u"Mirvane 1.5"_s);
    // The library was opened again all the same.
    QCOMPARE(contarVideos(bibliotecaDe(*nucleo), categoria), 3);
}

// The damaged file cannot be copied aside (no room): message 159, and the file stays as it was.
void TesteOpcoes::reparoSemCopia() {
    const qint64 categoria = categoriaCom(u"SemCopia"_s, 2000);
    fecharBibliotecaDe(*nucleo);
    fecharConexoesBiblioteca();
    const qint64 pagina =
        consultarAParte(u"SELECT rootpage FROM sqlite_master WHERE name = 'ix_videos_categoria'"_s)
            .toLongLong();
    const qint64 tamanhoPagina = consultarAParte(u"PRAGMA page_size"_s).toLongLong();
    QVERIFY(pagina > 1 && tamanhoPagina > 0);
    {
        QFile arquivo(biblioteca());
        QVERIFY(arquivo.open(QIODevice::ReadWrite));
        QVERIFY(arquivo.seek((pagina - 1) * tamanhoPagina));
        arquivo.write(QByteArray(tamanhoPagina, '\xff'));
    }
    // A file this small is read whole at opening: the damage is found there already.
    QVERIFY_THROWS_EXCEPTION(ErroBancoDados, abrirBancoDados(biblioteca()));
    const QByteArray danificado = lerArquivo(biblioteca());
    const QStringList arquivos = QDir(pastaDados() + u"bd"_s).entryList(QDir::Files, QDir::Name);
    QVERIFY(danificado.size() > 65536);
    gravador.limpar();
    {
        // Room for the files SQLite keeps beside it when it is opened again, not for a whole copy.
        const teste::LimiteTamanhoArquivo limite(static_cast<rlim_t>(danificado.size() - 1));
        manutencao(&TformOpcao::btnReparar, false);
    }
    // With the reason: the copy aside did not fit.
    QCOMPARE(gravador.textos(),
             QStringList{idiomaDe(*nucleo).texto(159) + u"\r\n\r\n"_s + idiomaDe(*nucleo).texto(231)});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QVERIFY(lerArquivo(biblioteca()) == danificado);
    QCOMPARE(QDir(pastaDados() + u"bd"_s).entryList(QDir::Files, QDir::Name), arquivos);
    // Still damaged, and mended once there is room.
    manutencao(&TformOpcao::btnReparar);
    QCOMPARE(consultarAParte(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    QCOMPARE(contarVideos(bibliotecaDe(*nucleo), categoria), 2000);
}

MIRVANE_TESTE_GUI(TesteOpcoes, "en_US.UTF-8")
#include "teste_opcoes.moc"
