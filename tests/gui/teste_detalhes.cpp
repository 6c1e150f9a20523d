// The library's video details window driven in-process against the fake YouTube server: the live
// figures and the thumbnail, storing the edited title and description, the failures of the lookup
// and of the download, and requests that overlap or outlive their window.
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "frmBiblioteca.h"
#include "frmInfoVideo.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "rotuloElidido.h"
#include "youtube/miniatura.h"
#include "youtube/registros.h"
#include "youtube/servico.h"
#include "youtubeWebFake.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThreadPool>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

// The videos of the fixture category, in the order they are added.
const QStringList videosDaCategoria{idNormal(),       idSemAvaliacao(),     idSemVisualizacoes(),
                                    idLongo(),        idBilhoes(),          idSemMiniatura(),
                                    idMiniaturaPng(), idMiniaturaTravada(), idMiniaturaCortada(),
                                    idEntrarWeb(),    idPaginaMudou(),      idAoVivo(),
                                    idAgendado()};

// The title that init() stores for a video, such as "Guardado " followed by the id. It carries a
// prefix of its own so that a check can tell the library's title from the live one.
QString tituloGuardado(const QString& id) {
    return u"Guardado "_s + id;
}

// The path as the fake server records it. The same text sets a delay with definirFalha, waits for
// the request and appears in the expected list of requests, so the three must stay equal.
QString caminhoMiniatura(const QString& id) {
    return u"/thumbs/vi/"_s + id + u"/mqdefault.jpg"_s;
}

// QImage's comparison takes the pixel format into account, and a trip through a QPixmap may change
// it. Converting both sides to one format leaves the pixels to decide.
QImage comoRgb(const QImage& i) {
    return i.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TesteDetalhes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void figuras_data();
    void figuras();
    void textosLongos();
    void gravar_data();
    void gravar();
    void falhasDaMiniatura_data();
    void falhasDaMiniatura();
    void pedidosSobrepostos();
    void bibliotecaFechadaAntesDaMiniatura();
    void consultaFalha();
    void servicoDeHoje_data();
    void servicoDeHoje();
    void semChave_data();
    void semChave();
    void recusas();
    void ocupado();
    void seguirCanalDoDetalhe();

private:
    QSqlDatabase bd() const { return bibliotecaDe(*nucleo); }
    const Catalogo& t() const { return idiomaDe(*nucleo); }
    int linhaDe(const QString& id) const;
    // Selects the video and starts the command; the window shows once the picture has come.
    void pedirDetalhes(const QString& id);
    TformInfoVideo* esperarJanela();

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    // Members are destroyed in reverse order, so the library window, which is built on this
    // window's pointer, goes first even if cleanupTestCase() never ran.
    std::unique_ptr<TformPrincipalYTB> principal;
    std::unique_ptr<TformBiblioteca> janela;
    qint64 categoria = 0;
};

void TesteDetalhes::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    definirTempoLimiteTransferencia(1500);
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
}

void TesteDetalhes::cleanupTestCase() {
    janela.reset();
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteDetalhes::init() {
    // The figures of the 2015 feeds, unless a test chooses today's service.
    usarServicoV2(configuracaoDe(*nucleo));
    for (const QString& nome : listarBibliotecas(bd()))
        removerBiblioteca(
            bd(), buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome));
    QVERIFY(inserirBiblioteca(bd(), u"Música"_s));
    const qint64 biblioteca =
        buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Música"_s);
    QVERIFY(inserirCategoria(bd(), u"Rock"_s, biblioteca));
    categoria = listarCategorias(bd(), biblioteca).constFirst().codigo;
    for (const QString& id : videosDaCategoria) {
        LinhaVideo v;
        v.codigo = id;
        v.titulo = tituloGuardado(id);
        v.descricao = u"Descrição guardada de "_s + id;
        v.categoria = categoria;
        v.tempo = 10;
        QVERIFY(inserirVideo(bd(), v));
    }
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();

    janela = std::make_unique<TformBiblioteca>(*nucleo, principal.get());
    janela->prepararAbertura();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    controle<QComboBox>(janela, "cmbListagemBiblioteca")->setCurrentIndex(0);
    emit controle<QComboBox>(janela, "cmbListagemBiblioteca")->activated(0);
    controle<QTableWidget>(janela, "gridCategorias")->selectRow(0);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), int(videosDaCategoria.size()));
}

void TesteDetalhes::cleanup() {
    for (TformInfoVideo* d : janelasAbertas<TformInfoVideo>())
        d->reject();
    janela.reset();
    // Every request gives the arrow back, leaves no window behind and no download running.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QThreadPool::globalInstance()->waitForDone(3000));
}

int TesteDetalhes::linhaDe(const QString& id) const {
    for (int r = 0; r < controle<QTableWidget>(janela, "gridVideos")->rowCount(); ++r)
        if (controle<QTableWidget>(janela, "gridVideos")->item(r, TformBiblioteca::colVideoID)->text() == id)
            return r;
    return -1;
}

void TesteDetalhes::pedirDetalhes(const QString& id) {
    controle<QTableWidget>(janela, "gridVideos")->selectRow(linhaDe(id));
    acionar(janela, "mpopVideoInfo");
}

TformInfoVideo* TesteDetalhes::esperarJanela() {
    TformInfoVideo* d = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            const auto abertas = janelasAbertas<TformInfoVideo>();
            d = abertas.isEmpty() ? nullptr : abertas.constFirst();
            return d != nullptr;
        },
        10000);
    return d;
}

void TesteDetalhes::figuras_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("visualizacoes");
    QTest::addColumn<QString>("gostei");
    QTest::addColumn<QString>("naoGostei");
    QTest::addColumn<QString>("tempo");
    QTest::newRow("completo") << idNormal() << u"1.234.567"_s << u"4.321"_s << u"123"_s << u"03:35"_s;
    // A rating the service does not give is shown as X, which differs from a real zero: the next
    // row expects 0 for both its views and its dislikes.
    QTest::newRow("sem avaliacao") << idSemAvaliacao() << u"5.230"_s << u"X"_s << u"X"_s << u"30:00"_s;
    QTest::newRow("sem visualizacoes") << idSemVisualizacoes() << u"0"_s << u"3"_s << u"0"_s << u"01:35"_s;
    QTest::newRow("mais de uma hora") << idLongo() << u"45.678"_s << u"900"_s << u"12"_s << u"01:02:05"_s;
    // 3,500,000,000 is above 2,147,483,647, the largest signed 32-bit value, so this row fails if
    // the count passes through an int anywhere on its way.
    QTest::newRow("bilhoes") << idBilhoes() << u"3.500.000.000"_s << u"25.000.000"_s << u"3.100.000"_s
                             << u"04:13"_s;
}

void TesteDetalhes::figuras() {
    QFETCH(QString, id);
    QFETCH(QString, visualizacoes);
    QFETCH(QString, gostei);
    QFETCH(QString, naoGostei);
    QFETCH(QString, tempo);
    const VideoAmostra* v = ServidorYouTube::video(id);
    const QImage esperada = baixarMiniatura(enderecoMiniatura(id), 5000);
    servidor.limparRequisicoes();

    pedirDetalhes(id);
    // The command has returned; the window waits for its picture.
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    QVERIFY(d->isModal());
    QVERIFY(!QGuiApplication::overrideCursor());
    QTest::qWait(50); // placed again once shown
    QVERIFY(qAbs(d->frameGeometry().center().x() - janela->frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(d->frameGeometry().center().y() - janela->frameGeometry().center().y()) <= 1);
    QCOMPARE(d->size(), QSize(405, 527));

    const auto linha = [](const QString& palavra, const QString& valor) -> QString {
        return u"<b>"_s + palavra + u":</b> "_s + valor;
    };
    QCOMPARE(d->windowTitle(), t().texto(48));
    QCOMPARE(controle<QLabel>(d, "labelVisualizacao")->text(), linha(t().texto(5), visualizacoes));
    QCOMPARE(controle<QLabel>(d, "labelGostei")->text(), linha(t().texto(52), gostei));
    QCOMPARE(controle<QLabel>(d, "labelNaoGostei")->text(), linha(t().texto(53), naoGostei));
    QCOMPARE(controle<QLabel>(d, "labelTempo")->text(), linha(t().texto(28), tempo));
    QCOMPARE(controle<QLabel>(d, "labelCanal")->text(), linha(t().texto(27), v->autor.toHtmlEscaped()));
    QCOMPARE(controle<QLabel>(d, "labelPublicado")->text(),
             linha(t().texto(56), dataEnvioLocal(v->publicado)));
    QCOMPARE(controle<QLabel>(d, "labelTituloInfo")->text(), t().texto(25));
    QCOMPARE(controle<QLabel>(d, "labelDescricao")->text(), t().texto(57));
    QCOMPARE(controle<QPushButton>(d, "btnOK")->text(), t().texto(54));
    QCOMPARE(controle<QPushButton>(d, "btnCancelar")->text(), t().texto(55));
    // The library's own title and description, not the live ones.
    QCOMPARE(controle<QLabel>(d, "labelTitulo")->text(), tituloGuardado(id));
    QCOMPARE(controle<QLineEdit>(d, "txtTitulo")->text(), tituloGuardado(id));
    for (QLabel* r : {controle<QLabel>(d, "labelTitulo"), controle<QLabel>(d, "labelCanal"),
                      controle<QLabel>(d, "labelPublicado"), controle<QLabel>(d, "labelTempo")})
        QVERIFY2(r->toolTip().isEmpty(), qPrintable(r->objectName()));
    QCOMPARE(controle<QPlainTextEdit>(d, "txtDescricao")->toPlainText(), u"Descrição guardada de "_s + id);
    QCOMPARE(comoRgb(controle<QLabel>(d, "imgVideo")->pixmap().toImage()), comoRgb(esperada));
    QStringList caminhos;
    for (const Requisicao& r : servidor.requisicoes())
        caminhos.append(r.caminho);
    QCOMPARE(caminhos, (QStringList{u"/api/feeds/api/videos/"_s + id, caminhoMiniatura(id)}));
    // Every count shows whole.
    for (QLabel* r : {controle<QLabel>(d, "labelVisualizacao"), controle<QLabel>(d, "labelGostei"),
                      controle<QLabel>(d, "labelNaoGostei")}) {
        QVERIFY2(r->width() >= r->sizeHint().width(), qPrintable(r->text()));
        QVERIFY(r->geometry().right() < d->width() - 8 && r->x() >= 16);
    }
    if (id == idNormal() || id == idBilhoes())
        guardarImagem(d, u"detalhes_"_s + id);
    clicar(d, "btnCancelar");
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteDetalhes::textosLongos() {
    // What does not fit its place ends in an ellipsis inside it, and shows whole in the hint.
    const QString titulo = u"Um título comprido demais para o cabeçalho: não cabe numa linha, nem em duas, "
                           "porque as palavras continuam muito além do espaço que a janela lhes dá"_s;
    const QString canal = u"Orquestra Filarmônica Municipal de São José dos Campos"_s;
    QStringList d{u"1"_s, u"2"_s, titulo, u"3600"_s, idNormal(), u"3"_s, u"01/02/2014"_s, canal};
    TformInfoVideo janelaDireta(nullptr);
    janelaDireta.preencher(t(), d, titulo, u"Descrição"_s);
    const auto cabe = [](QLabel* r) {
        QTextDocument documento;
        documento.setDefaultFont(r->font());
        documento.setDocumentMargin(0);
        documento.setHtml(r->text());
        documento.setTextWidth(r->wordWrap() ? r->width() : -1);
        return r->textFormat() == Qt::PlainText
                   ? QFontMetrics(r->font())
                             .boundingRect(QRect(QPoint(), r->size()), Qt::TextWordWrap, r->text())
                             .height() <= r->height()
                   : documento.idealWidth() <= r->width();
    };
    auto* labelTitulo = controle<QLabel>(&janelaDireta, "labelTitulo");
    QVERIFY2(cabe(labelTitulo), qPrintable(labelTitulo->text()));
    QVERIFY(labelTitulo->text().startsWith(u"Um título comprido"_s));
    QVERIFY(labelTitulo->text().endsWith(u'…'));
    QCOMPARE(labelTitulo->toolTip(), dicaTexto(titulo));
    QCOMPARE(controle<QLineEdit>(&janelaDireta, "txtTitulo")->text(), titulo);
    auto* labelCanal = controle<QLabel>(&janelaDireta, "labelCanal");
    QVERIFY2(cabe(labelCanal), qPrintable(labelCanal->text()));
    QVERIFY(labelCanal->text().startsWith(u"<b>"_s + t().texto(27) + u":</b> Orquestra"_s));
    QVERIFY(labelCanal->text().endsWith(u'…'));
    QCOMPARE(labelCanal->toolTip(), dicaTexto(canal));
    QCOMPARE(controle<QLabel>(&janelaDireta, "labelTempo")->text(),
             u"<b>"_s + t().texto(28) + u":</b> 01:00:00"_s);
    QVERIFY(controle<QLabel>(&janelaDireta, "labelTempo")->toolTip().isEmpty());
    guardarImagem(&janelaDireta, u"detalhes_textos_longos"_s);
}

void TesteDetalhes::gravar_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("guardada");  // description in the library before
    QTest::addColumn<QString>("titulo");    // typed; null: left as shown
    QTest::addColumn<QString>("descricao"); // typed; null: left as shown
    QTest::addColumn<bool>("grava");
    const QString simples = u"Descrição"_s;
    // Quotes, an apostrophe and a double dash would break a statement put together from text, and
    // the final line break would be lost by trimming. All must come back unchanged.
    QTest::newRow("aspas e quebras") << u"ok"_s << simples << u"Ele disse \"oi\" e foi-se d'água; --"_s
                                     << u"Linha 1\nLinha \"2\"\n'três'\n"_s << true;
    // An empty string is not a null one: here the title is really cleared and the empty title
    // stored, while the null description leaves its field alone.
    QTest::newRow("titulo esvaziado") << u"ok"_s << simples << u""_s << QString() << true;
    // A QPlainTextEdit gives back \r\n and U+2029 as \n and a no-break space as a plain space.
    // Pressing OK without typing must therefore keep the stored description, not the text read
    // back from the field.
    QTest::newRow("intocado volta igual")
        << u"ok"_s << u"a\r\nb\u00a0c\u2029d"_s << QString() << QString() << true;
    QTest::newRow("cancelar") << u"cancelar"_s << simples << u"Outro"_s << u"Outra"_s << false;
    QTest::newRow("caixa fechar") << u"fechar"_s << simples << u"Outro"_s << u"Outra"_s << false;
}

void TesteDetalhes::gravar() {
    QFETCH(QString, acao);
    QFETCH(QString, guardada);
    QFETCH(QString, titulo);
    QFETCH(QString, descricao);
    QFETCH(bool, grava);
    const QString id = idLongo();
    gravarTituloDescricao(bd(), tituloGuardado(id), guardada, id, categoria);
    const int linha = linhaDe(id);

    pedirDetalhes(id);
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    if (!titulo.isNull())
        controle<QLineEdit>(d, "txtTitulo")->setText(titulo);
    if (!descricao.isNull())
        controle<QPlainTextEdit>(d, "txtDescricao")->setPlainText(descricao);
    // The selection moves meanwhile; the remembered row comes back either way.
    auto* gridVideos = controle<QTableWidget>(janela, "gridVideos");
    gridVideos->clearSelection();
    if (acao == u"ok"_s)
        clicar(d, "btnOK");
    else if (acao == u"cancelar"_s)
        clicar(d, "btnCancelar");
    else
        d->close();
    QTRY_VERIFY(janelasAbertas<TformInfoVideo>().isEmpty());

    const QString tituloEsperado = grava && !titulo.isNull() ? titulo : tituloGuardado(id);
    const QString descricaoEsperada = grava && !descricao.isNull() ? descricao : guardada;
    QCOMPARE(lerTituloDescricao(bd(), id, categoria), std::make_pair(tituloEsperado, descricaoEsperada));
    QCOMPARE(gridVideos->item(linha, TformBiblioteca::colVideoTitulo)->text(), tituloEsperado);
    QCOMPARE(janela->linhaVideo(), linha);
    QCOMPARE(janela->focusWidget(), gridVideos);
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteDetalhes::falhasDaMiniatura_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("404") << idSemMiniatura();
    // A picture does arrive here, but the case expects the same outcome as a missing one: no
    // pixmap and an error after closing.
    QTest::newRow("png") << idMiniaturaPng();
    QTest::newRow("parada") << idMiniaturaTravada();
    QTest::newRow("cortada") << idMiniaturaCortada();
}

void TesteDetalhes::falhasDaMiniatura() {
    QFETCH(QString, id);
    pedirDetalhes(id);
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    // The window opens all the same, without a picture, and the error waits until it has closed.
    QVERIFY(controle<QLabel>(d, "imgVideo")->pixmap().isNull());
    QCOMPARE(controle<QLineEdit>(d, "txtTitulo")->text(), tituloGuardado(id));
    QVERIFY(gravador.pedidos.isEmpty());
    if (id == idSemMiniatura())
        guardarImagem(d, u"detalhes_sem_miniatura"_s);
    clicar(d, "btnCancelar");
    QTRY_COMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QCOMPARE(gravador.pedidos.constFirst().pai, janela.get());
    const QString texto = gravador.pedidos.constFirst().texto;
    QVERIFY2(texto.startsWith(t().texto(200).section(u"%s"_s, 0, 0)) && texto.contains(id),
             qPrintable(texto));
    QCOMPARE(janela->linhaVideo(), linhaDe(id));
}

void TesteDetalhes::pedidosSobrepostos() {
    // The first request's picture is the slower one: each window still gets its own.
    const QString lento = idNormal(), rapido = idLongo();
    const QImage imagemLenta = baixarMiniatura(enderecoMiniatura(lento), 5000);
    const QImage imagemRapida = baixarMiniatura(enderecoMiniatura(rapido), 5000);
    Falha atraso;
    atraso.atrasoMs = 1200;
    servidor.definirFalha(caminhoMiniatura(lento), atraso);

    pedirDetalhes(lento);
    pedirDetalhes(rapido);
    QTRY_COMPARE_WITH_TIMEOUT(janelasAbertas<TformInfoVideo>().size(), 1, 5000);
    TformInfoVideo* primeira = janelaAberta<TformInfoVideo>();
    QCOMPARE(controle<QLineEdit>(primeira, "txtTitulo")->text(), tituloGuardado(rapido));
    QTRY_COMPARE_WITH_TIMEOUT(janelasAbertas<TformInfoVideo>().size(), 2, 5000);
    TformInfoVideo* segunda = janelasAbertas<TformInfoVideo>().constFirst() == primeira
                                  ? janelasAbertas<TformInfoVideo>().constLast()
                                  : janelasAbertas<TformInfoVideo>().constFirst();
    QCOMPARE(controle<QLineEdit>(segunda, "txtTitulo")->text(), tituloGuardado(lento));
    QVERIFY(controle<QLabel>(primeira, "labelTempo")->text().endsWith(u"01:02:05"_s));
    QVERIFY(controle<QLabel>(segunda, "labelTempo")->text().endsWith(u" 03:35"_s));
    QCOMPARE(comoRgb(controle<QLabel>(primeira, "imgVideo")->pixmap().toImage()), comoRgb(imagemRapida));
    QCOMPARE(comoRgb(controle<QLabel>(segunda, "imgVideo")->pixmap().toImage()), comoRgb(imagemLenta));
    QVERIFY(!QGuiApplication::overrideCursor());

    // Each stores into its own video.
    controle<QLineEdit>(segunda, "txtTitulo")->setText(u"Novo lento"_s);
    clicar(segunda, "btnOK");
    controle<QLineEdit>(primeira, "txtTitulo")->setText(u"Novo rápido"_s);
    clicar(primeira, "btnOK");
    QTRY_VERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
    QCOMPARE(lerTituloDescricao(bd(), lento, categoria).first, u"Novo lento"_s);
    QCOMPARE(lerTituloDescricao(bd(), rapido, categoria).first, u"Novo rápido"_s);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")
                 ->item(linhaDe(lento), TformBiblioteca::colVideoTitulo)
                 ->text(),
             u"Novo lento"_s);
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")
                 ->item(linhaDe(rapido), TformBiblioteca::colVideoTitulo)
                 ->text(),
             u"Novo rápido"_s);
}

void TesteDetalhes::bibliotecaFechadaAntesDaMiniatura() {
    // A long time-out: only giving up the download can end it soon.
    definirTempoLimiteTransferencia(60000);
    pedirDetalhes(idMiniaturaTravada());
    QVERIFY(servidor.esperarRequisicao(caminhoMiniatura(idMiniaturaTravada())));
    QVERIFY(QGuiApplication::overrideCursor());
    janela.reset();
    definirTempoLimiteTransferencia(1500);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(QThreadPool::globalInstance()->waitForDone(1000));
    QTest::qWait(100);
    QVERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteDetalhes::consultaFalha() {
    Falha erro;
    erro.status = 503;
    servidor.definirFalha(u"/api/feeds/api/videos/"_s + idNormal(), erro);
    pedirDetalhes(idNormal());
    // The error is shown and no window opens: no picture was even asked for.
    QCOMPARE(gravador.pedidos.size(), 1);
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QCOMPARE(gravador.pedidos.constFirst().pai, janela.get());
    const QString texto = gravador.pedidos.constFirst().texto;
    QVERIFY2(texto.startsWith(t().texto(201).section(u"%s"_s, 0, 0)) && texto.contains(u"503"_s),
             qPrintable(texto));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(janela->findChildren<TformInfoVideo*>().isEmpty());
    QTest::qWait(200);
    QVERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY(!r.caminho.startsWith(u"/thumbs/"_s));
}

void TesteDetalhes::servicoDeHoje_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("consulta"); // path the live lookup goes to
    QTest::addColumn<int>("recusa");       // message of a refused key; 0: the window opens
    QTest::newRow("com chave") << u"minha-chave"_s << u"/youtube/v3/videos"_s << 0;
    QTest::newRow("sem chave") << QString() << u"/youtube.com/oembed"_s << 0;
    QTest::newRow("chave recusada") << chaveInvalida() << u"/youtube/v3/videos"_s << 170;
    QTest::newRow("sem cota") << chaveSemCota() << u"/youtube/v3/videos"_s << 171;
}

void TesteDetalhes::servicoDeHoje() {
    // A fresh install talks to today's service: the details ask it too, not the 2015 feed.
    QFETCH(QString, chave);
    QFETCH(QString, consulta);
    QFETCH(int, recusa);
    EscolhaServico escolha = configuracaoDe(*nucleo).escolhaServico(false);
    escolha.servico = u"v3"_s;
    escolha.chave = chave;
    QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(escolha));
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    pedirDetalhes(idNormal());
    QVERIFY(!servidor.requisicoes().isEmpty());
    QCOMPARE(servidor.requisicoes().constFirst().caminho, consulta);
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY2(!r.caminho.startsWith(u"/api/"_s), qPrintable(r.caminho));
    if (recusa != 0) {
        // The key's own message, over the library window; no window and no picture.
        QCOMPARE(gravador.textos(), QStringList{t().texto(recusa)});
        QCOMPARE(gravador.pedidos.constFirst().pai, janela.get());
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(200);
        QVERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
        QCOMPARE(servidor.requisicoes().size(), 1);
        return;
    }
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    const auto linha = [](const QString& palavra, const QString& valor) -> QString {
        return u"<b>"_s + palavra + u":</b> "_s + valor;
    };
    // Dislikes are no longer published; without a key oEmbed gives the channel and nothing to count.
    const bool comChave = !chave.isEmpty();
    QCOMPARE(controle<QLabel>(d, "labelNaoGostei")->text(), linha(t().texto(53), u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelGostei")->text(),
             linha(t().texto(52), comChave ? u"4.321"_s : u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelVisualizacao")->text(),
             linha(t().texto(5), comChave ? u"1.234.567"_s : u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelTempo")->text(), linha(t().texto(28), comChave ? u"03:35"_s : u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelPublicado")->text(),
             linha(t().texto(56), comChave ? dataEnvioLocal(v->publicado) : u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelCanal")->text(), linha(t().texto(27), v->autor.toHtmlEscaped()));
    QVERIFY(!controle<QLabel>(d, "imgVideo")->pixmap().isNull());
    QCOMPARE(controle<QLineEdit>(d, "txtTitulo")->text(), tituloGuardado(idNormal()));
    clicar(d, "btnCancelar");
    QVERIFY(gravador.pedidos.isEmpty());
}

void TesteDetalhes::semChave_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("visualizacoes");
    QTest::addColumn<QString>("gostei");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("erro"); // the box instead of the window; empty: the window opens
    const Catalogo& t = idiomaDe(*nucleo);
    const QString entrar = t.texto(430) + u"\r\n\r\nSign in to confirm your age"_s;
    for (const QString& s : {u"web"_s, u"invidious"_s}) {
        QTest::addRow("%s, completo", qPrintable(s))
            << s << idNormal() << u"1.234.567"_s << u"4.321"_s << u"03:35"_s << QString();
        QTest::addRow("%s, sem avaliacao", qPrintable(s))
            << s << idSemAvaliacao() << u"5.230"_s << u"X"_s << u"30:00"_s << QString();
        // A broadcast has no length: its word.
        QTest::addRow("%s, ao vivo", qPrintable(s))
            << s << idAoVivo() << u"812"_s << u"40"_s << t.texto(258) << QString();
        QTest::addRow("%s, agendado", qPrintable(s))
            << s << idAgendado() << u"0"_s << u"12"_s << t.texto(259) << QString();
        QTest::addRow("%s, pede para entrar", qPrintable(s))
            << s << idEntrarWeb() << QString() << QString() << QString() << entrar;
        QTest::addRow("%s, pagina mudou", qPrintable(s))
            << s << idPaginaMudou() << QString() << QString() << QString() << t.texto(270);
    }
}

void TesteDetalhes::semChave() {
    // A fresh install's services: the figures from the site's own API (likes from its next answer) or
    // from the instance; what they do not give is "X".
    QFETCH(QString, servico);
    QFETCH(QString, id);
    QFETCH(QString, visualizacoes);
    QFETCH(QString, gostei);
    QFETCH(QString, tempo);
    QFETCH(QString, erro);
    EscolhaServico escolha;
    escolha.servico = servico;
    escolha.instancia = instanciaInvidious(servidor.base());
    QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(escolha));
    const bool web = servico == u"web"_s;
    QStringList consultas = web ? QStringList{u"/youtubei/v1/player"_s, u"/youtubei/v1/next"_s}
                                : QStringList{u"/invidious/api/v1/videos/"_s + id};

    pedirDetalhes(id);
    if (!erro.isEmpty()) {
        // The service's reason or the changed page, over the library window; no window, no picture.
        QCOMPARE(gravador.textos(), QStringList{erro});
        QCOMPARE(gravador.pedidos.constFirst().pai, janela.get());
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(200);
        QVERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
        for (const Requisicao& r : servidor.requisicoes())
            QVERIFY2(!r.caminho.startsWith(u"/thumbs/"_s), qPrintable(r.caminho));
        return;
    }
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    const VideoAmostra* v = ServidorYouTube::video(id);
    const auto linha = [](const QString& palavra, const QString& valor) -> QString {
        return u"<b>"_s + palavra + u":</b> "_s + valor;
    };
    QCOMPARE(controle<QLabel>(d, "labelVisualizacao")->text(), linha(t().texto(5), visualizacoes));
    QCOMPARE(controle<QLabel>(d, "labelGostei")->text(), linha(t().texto(52), gostei));
    QCOMPARE(controle<QLabel>(d, "labelNaoGostei")->text(), linha(t().texto(53), u"X"_s));
    QCOMPARE(controle<QLabel>(d, "labelTempo")->text(), linha(t().texto(28), tempo));
    QCOMPARE(controle<QLabel>(d, "labelPublicado")->text(),
             linha(t().texto(56), dataEnvioLocal(v->publicado)));
    QCOMPARE(controle<QLabel>(d, "labelCanal")->text(), linha(t().texto(27), v->autor.toHtmlEscaped()));
    QCOMPARE(controle<QLineEdit>(d, "txtTitulo")->text(), tituloGuardado(id));
    QVERIFY(!controle<QLabel>(d, "imgVideo")->pixmap().isNull());
    QStringList caminhos;
    for (const Requisicao& r : servidor.requisicoes())
        caminhos.append(r.caminho);
    QCOMPARE(caminhos, consultas << caminhoMiniatura(id));
    clicar(d, "btnCancelar");
    QVERIFY(gravador.pedidos.isEmpty());

    // The whole list the window is filled from: the live title, description and channel id too.
    const QStringList detalhes = servicoYouTubeDe(*nucleo)->consultarDetalhes(clienteHttpDe(*nucleo), id);
    const qint64 duracao = v->aoVivo ? duracaoAoVivo : v->agendado ? duracaoAgendada : v->segundos;
    QCOMPARE(detalhes, (QStringList{gostei, u"X"_s, v->titulo, QString::number(duracao), id, visualizacoes,
                                    dataEnvioLocal(v->publicado), v->autor, v->descricao, v->canalId}));
}

void TesteDetalhes::recusas() {
    // With no video, no category or no library chosen, the details are not there to ask for.
    auto* info = controle<QAction>(janela, "mpopVideoInfo");
    controle<QTableWidget>(janela, "gridVideos")->clearSelection();
    QVERIFY(!info->isEnabled());
    acionar(janela, "mpopVideoInfo");
    controle<QTableWidget>(janela, "gridCategorias")->clearSelection();
    QVERIFY(!info->isEnabled());
    controle<QComboBox>(janela, "cmbListagemBiblioteca")->setCurrentIndex(-1);
    QVERIFY(!info->isEnabled());
    acionar(janela, "mpopVideoInfo");
    QVERIFY(gravador.textos().isEmpty());
    QTest::qWait(100);
    QVERIFY(janelasAbertas<TformInfoVideo>().isEmpty());
    QVERIFY(servidor.requisicoes().isEmpty());
}

void TesteDetalhes::ocupado() {
    // While another command waits, the details are refused before anything is looked up.
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    {
        auto outro = nucleo->ocupacao().ocupar(u"outro"_s);
        QVERIFY(outro);
        pedirDetalhes(idNormal());
    }
    QCOMPARE(recusas.size(), 1);
    QVERIFY(servidor.requisicoes().isEmpty());
    QVERIFY(gravador.pedidos.isEmpty());
    // The lookup holds the state; the download does not, so another request can follow at once.
    Falha atraso;
    atraso.atrasoMs = 800;
    servidor.definirFalha(caminhoMiniatura(idNormal()), atraso);
    bool ocupadoNaConsulta = false;
    connect(&servidor, &ServidorYouTube::requisicaoRecebida, this, [&](const Requisicao& r) {
        if (r.caminho.startsWith(u"/api/"_s))
            ocupadoNaConsulta = nucleo->ocupado();
    });
    pedirDetalhes(idNormal());
    disconnect(&servidor, &ServidorYouTube::requisicaoRecebida, this, nullptr);
    QVERIFY(ocupadoNaConsulta);
    QVERIFY(!nucleo->ocupado());
    QVERIFY(esperarJanela());
}

// "Follow This Channel" of the details follows the video's channel; again, it is followed already.
void TesteDetalhes::seguirCanalDoDetalhe() {
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    pedirDetalhes(idNormal());
    TformInfoVideo* d = esperarJanela();
    QVERIFY(d);
    QVERIFY(!segueCanal(bd(), v->canalId));
    clicar(d, "btnSeguirCanal");
    QVERIFY(segueCanal(bd(), v->canalId));
    clicar(d, "btnSeguirCanal");
    QCOMPARE(gravador.textos(), (QStringList{t().formatar(566, {v->autor}), t().formatar(567, {v->autor})}));
    QCOMPARE(listarCanaisSeguidos(bd()).size(), 1);
    clicar(d, "btnCancelar");
    nucleo->seguimento().cancelar();
    QVERIFY(deixarDeSeguir(bd(), v->canalId));
}

// The Brazilian locale goes with the figures expected above, which use points between thousands,
// as in 1.234.567.
MIRVANE_TESTE_GUI(TesteDetalhes, "pt_BR.UTF-8")
#include "teste_detalhes.moc"
