// The pictures of the program that its AppStream file shows: the real windows, offscreen, against the
// fake YouTube server. The main window plays with the results window docked beside it, the library
// window shows a category, the compact window shows the video that plays on. With MIRVANE_CAPTURAS set, the
// pictures are written there (scripts/capturas.sh writes dados/capturas/); without it, into a folder
// that goes away, so that the suite sees that every window still comes up as the pictures need it.
// MIRVANE_CAPTURAS_IDIOMA names a language file ("ar.ini"): the pictures show that language, and their
// names say which ("principal-ar.png").
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "biblioteca/bancoDados.h"
#include "controlePlayer.h"
#include "frmBiblioteca.h"
#include "frmPesquisa.h"
#include "frmSound.h"
#include "youtube/metadados.h"
#include "sessaoPlayer.h"
#include "base/textoJson.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// What a user pastes: the site's own address, whatever server stands in for it.
QString enderecoPublico(const QString& id) {
    return u"https://www.youtube.com/watch?v="_s + id;
}

// The windows as the screen shows them, each at its place, on a transparent ground, at the screen's
// pixel density (QT_SCALE_FACTOR=2 makes the pictures of a high-density screen).
QImage juntarJanelas(const QList<QWidget*>& janelas) {
    QRect todas;
    qreal densidade = 1;
    for (const QWidget* w : janelas) {
        todas = todas.united(w->geometry());
        densidade = std::max(densidade, w->devicePixelRatioF());
    }
    QImage imagem(todas.size() * densidade, QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(densidade);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    for (QWidget* w : janelas)
        pintor.drawPixmap(w->geometry().topLeft() - todas.topLeft(), w->grab());
    return imagem;
}

// Chosen videos of the catalogue, with the texts the service gives for them, in a category.
void guardarNaCategoria(QSqlDatabase bd, qint64 categoria, const QStringList& ids) {
    for (const QString& id : ids) {
        const VideoAmostra* amostra = ServidorYouTube::video(id);
        QVERIFY2(amostra, qPrintable(id));
        LinhaVideo v;
        v.codigo = id;
        v.titulo = amostra->titulo;
        v.tempo = amostra->segundos;
        v.data = QLocale().toString(QDateTime::fromString(amostra->publicado, Qt::ISODateWithMs).date(),
                                    formatoDataCurta());
        v.canal = amostra->autor;
        v.canalId = amostra->canalId;
        v.descricao = amostra->descricao;
        v.categoria = categoria;
        QVERIFY2(inserirVideo(bd, v), qPrintable(id));
    }
}

qint64 novaCategoria(QSqlDatabase bd, qint64 biblioteca, const QString& nome) {
    if (!inserirCategoria(bd, nome, biblioteca))
        return 0;
    for (const LinhaCategoria& c : listarCategorias(bd, biblioteca))
        if (c.nome == nome)
            return c.codigo;
    return 0;
}

} // namespace

class TesteCapturas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void principalComResultados();
    void biblioteca();
    void compacto();

private:
    void guardar(const QImage& imagem, const QString& nome);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
    QTemporaryDir pastaTemporaria;
    QString pasta;
    QString sufixo; // "-ar" for the pictures of a language chosen by MIRVANE_CAPTURAS_IDIOMA
};

void TesteCapturas::initTestCase() {
    pasta = qEnvironmentVariable("MIRVANE_CAPTURAS");
    if (pasta.isEmpty())
        pasta = pastaTemporaria.path();
    QVERIFY(QDir().mkpath(pasta));
    QVERIFY(servidor.iniciar());
    // The fake server speaks plain http: the page of ours gets an http address too.
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    if (const QString idioma = qEnvironmentVariable("MIRVANE_CAPTURAS_IDIOMA"); !idioma.isEmpty()) {
        QVERIFY(nucleo->escolherIdioma(idioma, QString()));
        QCOMPARE(idiomaDe(*nucleo).id().toLower() + u".ini"_s, idioma);
        sufixo = u'-' + QFileInfo(idioma).completeBaseName();
    }
    principal->show();
    // Room on the left for the results window, which docks there.
    principal->move(340, 40);
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteCapturas::cleanupTestCase() {
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteCapturas::guardar(const QImage& imagem, const QString& nome) {
    const QString arquivo = pasta + u'/' + nome + sufixo + u".png"_s;
    QVERIFY2(imagem.save(arquivo), qPrintable(arquivo));
    QCOMPARE(QImage(arquivo).size(), imagem.size());
    qInfo("%s: %dx%d", qPrintable(arquivo), imagem.width(), imagem.height());
}

void TesteCapturas::principalComResultados() {
    // A search shows the results beside the player; then one of them plays.
    controle<QLineEdit>("txtVideo")->setText(u"owl"_s);
    clicar("btnPlay");
    TformPesquisa* resultados = resultadosDe();
    QTRY_VERIFY_WITH_TIMEOUT(resultados->isVisible(), 20000);
    QVERIFY(servidor.esperarRequisicao(u"/thumbs/vi/"_s, 10000));

    controle<QLineEdit>("txtVideo")->setText(enderecoPublico(idNormal()));
    clicar("btnPlay");
    ControlePlayer* player = sessaoDe(*principal)->controle();
    QTRY_VERIFY_WITH_TIMEOUT(player->estado() == ControlePlayer::Estado::tocando, 20000);
    QCOMPARE(player->video().id, idNormal());
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QTest::qWait(1500); // the pages paint a moment after they are complete, the thumbnails after that
    QVERIFY(resultados->isVisible());
    const QImage imagem = juntarJanelas({resultados, principal.get()});
    guardar(imagem, u"principal"_s);
}

void TesteCapturas::biblioteca() {
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QVERIFY(inserirBiblioteca(bd, u"Music"_s));
    const qint64 musica =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Music"_s);
    const qint64 favoritos = novaCategoria(bd, musica, u"Favourites"_s);
    QVERIFY(favoritos > 0);
    QVERIFY(novaCategoria(bd, musica, u"Acoustic"_s) > 0);
    QVERIFY(novaCategoria(bd, musica, u"Live concerts"_s) > 0);
    guardarNaCategoria(bd, favoritos,
                       {idNormal(), idBilhoes(), idMil(), idSemana(), idMes(), idHoje(), idSemAvaliacao(),
                        idAcentos(), idLongo()});

    bool mostrou = false;
    quandoModalAbrir([&](QWidget* w) {
        auto* janela = qobject_cast<TformBiblioteca*>(w);
        if (!janela) {
            w->close();
            return;
        }
        auto* grade = controle<QTableWidget>(w, "gridCategorias");
        const auto linhas = grade->findItems(u"Favourites"_s, Qt::MatchExactly);
        if (linhas.size() == 1)
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualItemRect(linhas.constFirst()).center());
        auto* videos = controle<QTableWidget>(w, "gridVideos");
        (void)QTest::qWaitFor([&] { return videos->rowCount() == 9; }, 10000);
        QTest::qWait(500); // the grid paints after its rows are filled
        mostrou = videos->rowCount() == 9;
        if (mostrou)
            guardar(juntarJanelas({w}), u"biblioteca"_s);
        janela->reject();
    });
    acionar("mpopBiblioteca");
    QVERIFY2(mostrou, "the library window did not show the category's nine videos");
}

void TesteCapturas::compacto() {
    principal->activateWindow();
    QTest::keyClick(controle<QLineEdit>("txtVideo"), Qt::Key_F3);
    QTRY_VERIFY_WITH_TIMEOUT(compactoDe() && compactoDe()->isVisible(), 10000);
    TformSound* compacto = compactoDe();
    QTRY_VERIFY_WITH_TIMEOUT(!controle<QLabel>(compacto, "imagemVideo")->pixmap().isNull(), 10000);
    QTest::qWait(2500); // the title scrolls in from the right
    guardar(juntarJanelas({compacto}), u"compacto"_s);
}

MIRVANE_TESTE_GUI(TesteCapturas, "en_US.UTF-8")

#include "teste_capturas.moc"
