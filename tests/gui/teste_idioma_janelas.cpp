// The program's language in what Qt draws and in what a screen reader reads: Qt's own buttons and file
// dialogs in the language chosen, at start and after a change; and every control of every window, walked
// through QAccessible as a screen reader walks it, named by a text of the language in use.
#include "biblioteca/bancoDados.h"
#include "ancoras.h"
#include "frmBiblioteca.h"
#include "frmInfoVideo.h"
#include "frmPesquisa.h"
#include "frmSound.h"
#include "sessaoPlayer.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "nomesAcessiveis.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStyle>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// A control as a screen reader finds it: where, what it is, and the name it says.
struct Controle {
    QString onde; // "formBiblioteca/cmbListagemBiblioteca"
    QAccessible::Role papel;
    QString nome;
};

QSet<QString> nomesDoCatalogo(const Catalogo& catalogo) {
    QSet<QString> nomes;
    for (int n = 1; n < 1000; ++n)
        if (const QString t = comoNomeAcessivel(catalogo.texto(n)); !t.isEmpty())
            nomes.insert(t);
    return nomes;
}

// What a user works with, as against text, pictures and frames.
bool ehControle(const QAccessibleInterface* i) {
    static const QSet<QAccessible::Role> papeis{
        QAccessible::PushButton, QAccessible::CheckBox,       QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText,   QAccessible::SpinBox,
        QAccessible::Slider,     QAccessible::Dial,           QAccessible::List,
        QAccessible::Table,      QAccessible::Tree,           QAccessible::PageTabList,
        QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::MenuItem,
        QAccessible::Link};
    return papeis.contains(i->role()) || i->state().focusable;
}

QString caminhoDe(const QObject* o) {
    QStringList partes;
    for (; o; o = o->parent()) {
        partes.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                 : o->objectName());
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return partes.join(u'/');
}

// What a screen reader says the control is. A list box's name, as Qt gives it on this system, is the item
// chosen: the reader says what the list is from the label that names it, else from its own name.
QString nomeDe(QAccessibleInterface* i) {
    if (i->role() != QAccessible::ComboBox)
        return comoNomeAcessivel(i->text(QAccessible::Name)); // a label tied to it gives its colon too
    for (const auto& [rotulo, relacao] : i->relations(QAccessible::Labelled))
        if (const QString t = rotulo->text(QAccessible::Name); !t.isEmpty())
            return comoNomeAcessivel(t);
    return static_cast<const QWidget*>(i->object())->accessibleName();
}

// Every control under i (its own: Qt's parts of a control, nameless, are the control's).
void juntar(QAccessibleInterface* i, QList<Controle>& achados, int profundidade = 0) {
    if (!i || profundidade > 40)
        return;
    const QObject* o = i->object();
    // Qt's own parts are named by Qt, in its own translation (a tab bar's scroll buttons).
    static const QSet<QString> doQt{u"ScrollLeftButton"_s, u"ScrollRightButton"_s};
    const bool nosso = o && !o->objectName().isEmpty() && !o->objectName().startsWith(u"qt_"_s) &&
                       !doQt.contains(o->objectName());
    if (nosso && ehControle(i) && i->role() != QAccessible::MenuItem)
        achados.append({caminhoDe(o), i->role(), nomeDe(i)});
    if (i->role() == QAccessible::MenuItem)
        achados.append({caminhoDe(o) + u" (menu item)"_s, i->role(), i->text(QAccessible::Name)});
    for (int c = 0; c < i->childCount(); ++c)
        juntar(i->child(c), achados, profundidade + 1);
}

QList<Controle> controlesDe(QWidget* janela) {
    QList<Controle> achados;
    juntar(QAccessible::queryAccessibleInterface(janela), achados);
    // Its menus are windows of their own, which its buttons and right clicks open.
    for (QMenu* menu : janela->findChildren<QMenu*>())
        if (!menu->actions().isEmpty())
            juntar(QAccessible::queryAccessibleInterface(menu), achados);
    return achados;
}

} // namespace

class TesteIdiomaJanelas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nomesDeCadaControle_data();
    void nomesDeCadaControle();
    void textosDoQt();
    void direitaParaEsquerda();

private:
    // The controls of janela whose name is empty or not a text of the language in use.
    QStringList semNome(QWidget* janela);
    // Those of every window of the program: the main, results and compact windows, and the windows its
    // menu opens (the library and its window for a name, the feed, the languages, the options, about).
    void semNomeEmTodas(QStringList& faltam);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
};

void TesteIdiomaJanelas::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteIdiomaJanelas::cleanupTestCase() {
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

QStringList TesteIdiomaJanelas::semNome(QWidget* janela) {
    const QSet<QString> nomes = nomesDoCatalogo(idiomaDe(*nucleo));
    QStringList faltam;
    for (const Controle& c : controlesDe(janela))
        if (!nomes.contains(c.nome))
            faltam.append(c.onde + u" (role "_s + QString::number(c.papel) + u"): \""_s + c.nome + u'"');
    return faltam;
}

void TesteIdiomaJanelas::semNomeEmTodas(QStringList& faltam) {
    faltam = semNome(principal.get()) + semNome(resultadosDe());
    // The compact window as compact mode makes it, named as it shows.
    {
        TformSound compacto(*nucleo, sessaoDe(*principal)->controle(), principal.get(), resultadosDe());
        compacto.show();
        QVERIFY(QTest::qWaitForWindowExposed(&compacto));
        faltam += semNome(&compacto);
    }
    for (const char* entrada : {"mpopBiblioteca", "mpopFeed", "mpopIdiomas", "mpopOpcao", "mpopSobre"}) {
        bool aberta = false;
        quandoModalAbrir([&](QWidget* w) {
            aberta = true;
            faltam += semNome(w);
            // The library's window for a name, over it.
            if (qobject_cast<TformBiblioteca*>(w)) {
                bool nome = false;
                quandoModalAbrir([&](QWidget* pedido) {
                    nome = pedido != w;
                    if (nome)
                        faltam += semNome(pedido);
                    static_cast<QDialog*>(pedido)->reject();
                });
                acionar(w, "mpopBibliotecaAdicionar");
                QVERIFY(nome);
            }
            static_cast<QDialog*>(w)->reject();
        });
        acionar(entrada);
        QTRY_VERIFY2(aberta, entrada);
    }
}

void TesteIdiomaJanelas::nomesDeCadaControle_data() {
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("id");
    QTest::newRow("English") << u"English"_s << u"EN"_s;
    QTest::newRow("Arabic") << u"العربية"_s << u"AR"_s;
    QTest::newRow("Japanese") << u"日本語"_s << u"JA"_s;
}

// Every control a screen reader reaches says what it is, in the language chosen.
void TesteIdiomaJanelas::nomesDeCadaControle() {
    QFETCH(QString, idioma);
    QFETCH(QString, id);
    escolherIdioma(idioma);
    QTRY_COMPARE(idIdiomaDe(*nucleo), id);
    QStringList faltam;
    semNomeEmTodas(faltam);
    for (const QString& f : std::as_const(faltam))
        qWarning("without a name: %s", qPrintable(f));
    QVERIFY2(faltam.isEmpty(), qPrintable(QString::number(faltam.size()) + u" controls without a name"_s));
}

// Qt's own buttons and dialogs in the language chosen, and back in English after a change.
void TesteIdiomaJanelas::textosDoQt() {
    const auto cancelar = []() -> QString {
        QDialogButtonBox caixa(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        return caixa.button(QDialogButtonBox::Cancel)->text() + u'|' +
               caixa.button(QDialogButtonBox::Yes)->text();
    };
    escolherIdioma(u"Deutsch"_s);
    QTRY_COMPARE(idIdiomaDe(*nucleo), u"DE"_s);
    QCOMPARE(cancelar(), u"Abbrechen|&Ja"_s);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), u"&Öffnen"_s);
    escolherIdioma(u"Português"_s);
    QTRY_COMPARE(idIdiomaDe(*nucleo), u"PT"_s);
    QCOMPARE(cancelar(), u"Cancelar|&Sim"_s);
    escolherIdioma(u"English"_s);
    QTRY_COMPARE(idIdiomaDe(*nucleo), u"EN"_s);
    QCOMPARE(cancelar(), u"Cancel|&Yes"_s);
}

// Arabic lays every window out from the right: the strip's controls, the library's grids, the results
// page; a language written from the left puts each control back where the window placed it.
void TesteIdiomaJanelas::direitaParaEsquerda() {
    auto* painel = controle<QWidget>(principal, "painelControles");
    auto* play = controle<QWidget>(principal, "btnPlay");
    const QRect lugarLtr = play->geometry();
    // A control placed and anchored by hand, in a window that grows.
    QWidget janela;
    janela.setObjectName(u"janela"_s);
    janela.resize(300, 100);
    auto* ancorado = new QWidget(&janela);
    ancorado->setObjectName(u"ancorado"_s);
    ancorado->setGeometry(10, 5, 50, 20);
    Ancoras::ancorar(ancorado, ancoraEsquerda | ancoraTopo | ancoraDireita);
    janela.show();

    escolherIdioma(u"العربية"_s);
    QTRY_COMPARE(idIdiomaDe(*nucleo), u"AR"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ancorado->geometry(), QRect(240, 5, 50, 20));
    janela.resize(400, 100);
    QCOMPARE(ancorado->geometry(), QRect(240, 5, 150, 20));
    ancorado->setGeometry(20, 5, 50, 20); // placed again by its window
    QCOMPARE(ancorado->geometry(), QRect(330, 5, 50, 20));
    QCOMPARE(play->geometry(), QStyle::visualRect(Qt::RightToLeft, painel->rect(), lugarLtr));
    QVERIFY(play->geometry().right() < painel->width() / 2);
    // The results window docks on the player's right, with room there.
    principal->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    TformPesquisa* resultados = resultadosDe();
    resultados->AparecerFormulario();
    QCOMPARE(resultados->frameGeometry().left(), principal->frameGeometry().right() + 1 + 4);
    resultados->hide();

    bool aberta = false;
    quandoModalAbrir([&](QWidget* w) {
        aberta = true;
        auto* categorias = controle<QWidget>(w, "gridCategorias");
        auto* videos = controle<QWidget>(w, "gridVideos");
        QCOMPARE(categorias->layoutDirection(), Qt::RightToLeft);
        QVERIFY2(categorias->geometry().left() > videos->geometry().right(),
                 "the categories are on the right");
        static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopBiblioteca");
    QTRY_VERIFY(aberta);

    // A dialog whose controls stand on a scrolling content: they mirror inside it, all of it in view.
    TformInfoVideo detalhes(principal.get());
    detalhes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detalhes));
    auto* rolagem = controle<QScrollArea>(&detalhes, "rolagemConteudo");
    QCOMPARE(rolagem->widget()->geometry(), QRect(QPoint(), detalhes.size()));
    QCOMPARE(controle<QWidget>(&detalhes, "btnSeguirCanal")->geometry(),
             QStyle::visualRect(Qt::RightToLeft, rolagem->widget()->rect(), QRect(218, 112, 170, 18)));
    detalhes.close();

    escolherIdioma(u"English"_s);
    QTRY_COMPARE(idIdiomaDe(*nucleo), u"EN"_s);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(play->geometry(), lugarLtr);
    QCOMPARE(ancorado->geometry(), QRect(20, 5, 50, 20));
}

MIRVANE_TESTE_GUI(TesteIdiomaJanelas, "en_US.UTF-8")
#include "teste_idioma_janelas.moc"
