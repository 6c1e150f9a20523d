// The main window talking to today's YouTube through the real web engine: the embed framed in a page
// of ours carries a Referer, keyless play, the messages of a refused key, search and a result link.
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "rotuloElidido.h"
#include "secaoYouTube.h"
#include "unitFuncoes.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TestePlayerV3 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void refererNoMotorReal();
    void mensagensProprias_data();
    void mensagensProprias();
    void chaveRecusadaNaoImpedePlay();
    void playQueFalhaMantemOVideo();
    void tituloLongoEMarcacao();
    void pesquisaEResultado();
    void paginaNoIdiomaDoUsuario();
    void opcoesDoServico();

private:
    void definirChave(const QString& chave);
    // The request the engine made for the embed of a video (recorded by the server).
    Requisicao pedidoEmbed(const QString& id) const;

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TestePlayerV3::initTestCase() {
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QVERIFY(servidor.iniciar());
    // The fake server speaks plain http, and a browser sends no Referer from an https page to an http
    // address: here the page of ours gets an http address of its own. The shipped one is https, as
    // the embed of YouTube is.
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    definirTempoLimiteTransferencia(3000);
    gravador.instalar();
    // The Data API service, no key.
    abrirPrograma(nucleo, janela);
    usarServicoV3(configuracaoDe(*nucleo));
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QCOMPARE(servicoEscolhidoDe(*nucleo).servico, u"v3"_s);
    QVERIFY(servicoEscolhidoDe(*nucleo).chave.isEmpty());
}

void TestePlayerV3::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
}

void TestePlayerV3::init() {
    gravador.limpar();
    servidor.limparFalhas();
    servidor.limparRequisicoes();
    definirChave(QString());
}

void TestePlayerV3::definirChave(const QString& chave) {
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, chave);
}

Requisicao TestePlayerV3::pedidoEmbed(const QString& id) const {
    for (const Requisicao& r : servidor.requisicoes())
        if (r.caminho == u"/youtube.com/embed/"_s + id)
            return r;
    return {};
}

void TestePlayerV3::refererNoMotorReal() {
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    // A short link is a video address here, so the button plays it.
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/"_s + v->id + u"?si=Xy_12&t=42"_s);
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());

    // Without a key the title and channel come from oEmbed; the API is not asked.
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s + v->titulo);
    auto* htmlInformacaoVideo = controle<QLabel>("htmlInformacaoVideo");
    QVERIFY(htmlInformacaoVideo->text().contains(v->autor.toHtmlEscaped()));
    // The date is unknown too, not an empty place.
    QVERIFY2(htmlInformacaoVideo->text().contains(u"</i> X \u203A"_s),
             qPrintable(htmlInformacaoVideo->text()));
    QCOMPARE(videoAtualDe(*nucleo).gostei, u"X"_s);
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY2(!r.caminho.startsWith(u"/youtube/v3/"_s), qPrintable(r.caminho));

    // The engine loaded our page from our own https address and the embed inside it, with a Referer
    // that names our origin.
    QCOMPARE(controle<Navegador>("webNavega")->endereco(), QUrl(enderecos().paginaPlayer));
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/embed/"_s + v->id, 20000));
    const Requisicao embed = pedidoEmbed(v->id);
    QCOMPARE(embed.cabecalhos.value("referer"), (origemDe(enderecos().paginaPlayer) + u'/').toUtf8());
    const QUrlQuery q = embed.parametros();
    QCOMPARE(q.queryItemValue(u"autoplay"_s), u"1"_s);
    QCOMPARE(q.queryItemValue(u"start"_s), u"42"_s);
    QCOMPARE(q.queryItemValue(u"rel"_s), u"0"_s);
    // The player's own full-screen button asks the engine, which the window grants.
    QCOMPARE(q.queryItemValue(u"fs"_s), u"1"_s);
    QCOMPARE(q.queryItemValue(u"enablejsapi"_s), u"1"_s);
    QCOMPARE(q.queryItemValue(u"origin"_s, QUrl::FullyDecoded), origemDe(enderecos().paginaPlayer));
    // The player API put its frame in place of ours, and the page has no scroll bars.
    QWebEngineView* visao = controle<Navegador>("webNavega")->visao();
    QVERIFY(visao);
    QTRY_COMPARE_WITH_TIMEOUT(rodarScript(visao, u"document.getElementById('player').tagName"_s).toString(),
                              u"IFRAME"_s, 10000);
    guardarImagem(janela.get(), u"player_v3"_s);
}

void TestePlayerV3::mensagensProprias_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("ambiente"); // MIRVANE_YOUTUBE_KEY
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("mensagens"); // the sentences of the one message, in order
    QTest::newRow("pesquisa, api desativada")
        << chaveSemAcesso() << QString() << u"rock"_s << QList<int>{172};
    QTest::newRow("pesquisa sem chave") << QString() << QString() << u"rock"_s << QList<int>{173};
    // A key of the environment is mended there, not in Options.
    QTest::newRow("pesquisa, chave do ambiente sem cota")
        << QString() << chaveSemCota() << u"rock"_s << QList<int>{254, 257};
    QTest::newRow("play sem chave de video que nao existe")
        << QString() << QString() << u"https://youtu.be/naoExiste01"_s << QList<int>{250};
    QTest::newRow("play com chave de video que nao existe")
        << u"chave-de-teste"_s << QString() << u"https://youtu.be/naoExiste01"_s << QList<int>{250};
    QTest::newRow("play sem chave, incorporacao proibida")
        << QString() << QString() << u"https://youtu.be/mvSemEmbed1"_s << QList<int>{251};
}

void TestePlayerV3::mensagensProprias() {
    QFETCH(QString, chave);
    QFETCH(QString, ambiente);
    QFETCH(QString, texto);
    QFETCH(QList<int>, mensagens);
    definirChave(chave);
    if (!ambiente.isEmpty())
        qputenv("MIRVANE_YOUTUBE_KEY", ambiente.toUtf8());
    controle<QLineEdit>("txtVideo")->setText(texto);
    clicar("btnPlay");
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QStringList frases;
    for (int m : mensagens) {
        QVERIFY(!idiomaDe(*nucleo).texto(m).isEmpty());
        frases.append(idiomaDe(*nucleo).texto(m));
    }
    QCOMPARE(gravador.textos(), QStringList{frases.join(u' ')});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
    // A search without a key asks nothing of the network.
    if (mensagens == QList<int>{173})
        QVERIFY(servidor.requisicoes().isEmpty());
}

void TestePlayerV3::chaveRecusadaNaoImpedePlay() {
    // Playing needs no key: a refused one is told once, and the video plays through oEmbed.
    definirChave(chaveInvalida());
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/"_s + v->id);
    clicar("btnPlay");
    const Catalogo& t = idiomaDe(*nucleo);
    QCOMPARE(gravador.textos(), QStringList{t.texto(253) + u' ' + t.texto(252) + u' ' + t.texto(256)});
    QCOMPARE(videoAtualDe(*nucleo).id, v->id);
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s + v->titulo);
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/embed/"_s + v->id, 20000));

    // Said once a run: the next play goes on without a word.
    gravador.limpar();
    const VideoAmostra* outro = ServidorYouTube::video(idLongo());
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/"_s + outro->id);
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    QCOMPARE(videoAtualDe(*nucleo).id, outro->id);
}

void TestePlayerV3::playQueFalhaMantemOVideo() {
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/"_s + v->id);
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    const QString titulo = janela->windowTitle();
    const QString faixa = controle<QLabel>("htmlInformacaoVideo")->text();
    Navegador* player = controle<Navegador>("webNavega");
    const QString tocado = idTocadoDe(*nucleo);

    // A video that does not exist changes nothing of what plays; the caption's title part is empty, as
    // after any failed lookup.
    QCOMPARE(titulo, u"Mirvane 1.5 - "_s + v->titulo);
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/naoExiste01"_s);
    clicar("btnPlay");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(250)});
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s);
    QCOMPARE(controle<RotuloElidido>("tituloJanela")->textoCompleto(), u"Mirvane 1.5 - "_s);
    QCOMPARE(controle<QLabel>("htmlInformacaoVideo")->text(), faixa);
    QCOMPARE(videoAtualDe(*nucleo).id, v->id);
    QCOMPARE(idTocadoDe(*nucleo), tocado);
    QCOMPARE(controle<Navegador>("webNavega"), player);
}

void TestePlayerV3::tituloLongoEMarcacao() {
    // 300 characters of title with markup in it, and a long channel name: the window keeps its size,
    // every text shows as written, cut short where it does not fit and whole in the hint.
    const QString titulo = u"<b>Tom & Jerry's \"Best\" Bits</b> "_s + QString(267, u'x');
    QCOMPARE(titulo.size(), 300);
    const QString autor = u"<i>Canal</i> "_s + QString(120, u'y');
    Falha oembed;
    oembed.corpo = QJsonDocument(QJsonObject{{u"title"_s, titulo},
                                             {u"author_name"_s, autor},
                                             {u"author_url"_s, QString(enderecos().site + u"/@longo"_s)}})
                       .toJson();
    servidor.definirFalha(u"/youtube.com/oembed"_s, oembed);
    const QSize antes = janela->size();
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/mvNormal001"_s);
    clicar("btnPlay");
    QVERIFY(gravador.pedidos.isEmpty());
    QApplication::processEvents();
    QCOMPARE(janela->size(), antes);
    QCOMPARE(janela->minimumSizeHint().width() <= antes.width(), true);

    RotuloElidido* legenda = controle<RotuloElidido>("tituloJanela");
    QCOMPARE(legenda->textFormat(), Qt::PlainText);
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s + titulo);
    QVERIFY(legenda->text().startsWith(u"Mirvane 1.5 - <b>Tom & Jerry's"_s));
    QVERIFY(legenda->text().endsWith(u'\u2026'));
    QVERIFY(legenda->fontMetrics().horizontalAdvance(legenda->text()) <= legenda->width());
    QCOMPARE(legenda->toolTip(), dicaTexto(janela->windowTitle()));
    // The botton row is still in the window.
    QVERIFY(controle<QPushButton>("btnPlay")->geometry().right() <
            controle<QWidget>("painelControles")->width());

    // The strip keeps its figures in sight: the channel's name gives way, the names stay escaped.
    QLabel* faixa = controle<QLabel>("htmlInformacaoVideo");
    QVERIFY(faixa->text().contains(u"&lt;i&gt;Canal"_s));
    QTextDocument medida;
    medida.setDefaultFont(faixa->font());
    medida.setDocumentMargin(0);
    medida.setHtml(faixa->text());
    QVERIFY2(medida.idealWidth() <= faixa->contentsRect().width(), qPrintable(faixa->text()));
    QVERIFY(faixa->toolTip().contains(autor.toHtmlEscaped()));
    guardarImagem(janela.get(), u"titulo_longo_v3"_s);
}

void TestePlayerV3::pesquisaEResultado() {
    definirChave(u"chave-de-teste"_s);
    controle<QLineEdit>("txtVideo")->setText(u"Estúdio Aurora"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    clicar("btnPlay");
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'\n')));
    TformPesquisa* resultados = resultadosDe();
    QVERIFY(resultados->isVisible());
    QWebEngineView* visao = resultados->webPesquisa();
    QCOMPARE(rodarScript(visao, u"document.querySelectorAll('a[href*=navegador]').length"_s).toInt(),
             int(ServidorYouTube::videosDoCanal(canalAurora()).size()));
    guardarImagem(resultados, u"pesquisa_v3"_s);

    // A click on a result plays it from today's service too.
    servidor.limparRequisicoes();
    const QString primeiro =
        rodarScript(visao, u"document.querySelector('a[href*=navegador]').getAttribute('href')"_s).toString();
    const QString id = QUrlQuery(QUrl(primeiro)).queryItemValue(u"v"_s).left(11);
    rodarScript(visao, u"document.querySelector('a[href*=navegador]').click(); true"_s);
    QTRY_COMPARE_WITH_TIMEOUT(videoAtualDe(*nucleo).id, id, 10000);
    QVERIFY(gravador.pedidos.isEmpty());
    QVERIFY(servidor.esperarRequisicao(u"/youtube.com/embed/"_s + id, 20000));
    const Requisicao embed = pedidoEmbed(id);
    QCOMPARE(embed.cabecalhos.value("referer"), (origemDe(enderecos().paginaPlayer) + u'/').toUtf8());
}

void TestePlayerV3::paginaNoIdiomaDoUsuario() {
    // Broadcasts, view counts and an empty page in the words of the language files.
    definirChave(u"chave-de-teste"_s);
    const Catalogo& t = idiomaDe(*nucleo);
    const auto pesquisar = [&](const QString& palavras) {
        controle<QLineEdit>("txtVideo")->setText(palavras);
        clicar("btnPlay");
        return rodarScript(resultadosDe()->webPesquisa(), u"document.body.innerText"_s).toString();
    };
    const QString aoVivo = pesquisar(u"Ao Vivo Hoje"_s);
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'\n')));
    QVERIFY2(aoVivo.contains(t.texto(258)) && aoVivo.contains(t.texto(259)), qPrintable(aoVivo));
    // No length of its own reads 00:00 (25:00:00 is the day-long recording's).
    QVERIFY(!aoVivo.contains(QRegularExpression(u"(^|[^:\\d])00:00($|[^:])"_s)));
    QVERIFY2(aoVivo.contains(t.formatar(261, {u"812"_s})), qPrintable(aoVivo));
    QVERIFY(!aoVivo.contains(u"visualizações"_s));
    const QString nada = pesquisar(u"xyzzy"_s);
    QCOMPARE(nada.trimmed(), t.texto(260));
}

MIRVANE_TESTE_GUI(TestePlayerV3, "en_US.UTF-8")
#include "teste_player_v3.moc"

void TestePlayerV3::opcoesDoServico() {
    // The button says what YouTube thinks of the key in the box, without storing it.
    const QList<QPair<QString, int>> casos{
        {u"chave-de-teste"_s, 181}, {chaveInvalida(), 182}, {chaveSemCota(), 183},
        {chaveSemAcesso(), 184},    {u"   "_s, 185},        {u"sem-resposta"_s, 186}};
    QStringList vistos;
    bool aberto = false;
    bool esperando = true;
    quandoModalAbrir([&](QWidget* w) {
        auto* secao = w->findChild<SecaoYouTube*>();
        aberto = secao != nullptr;
        if (secao) {
            for (const auto& [chave, mensagem] : casos) {
                if (mensagem == 186)
                    servidor.definirFalha(u"/youtube/v3/videos"_s, Falha{503, 0, false, -1, false, {}, {}});
                controle<QLineEdit>(secao, "txtChave")->setText(chave);
                controle<QPushButton>(secao, "btnTestarChave")->click();
                // The answer is awaited from the event loop, under the busy state and the hourglass.
                esperando &=
                    !controle<QPushButton>(secao, "btnTestarChave")->isEnabled() && nucleo->ocupado() &&
                    QGuiApplication::overrideCursor() != nullptr &&
                    controle<QLabel>(secao, "labelResultadoChave")->text() == idiomaDe(*nucleo).texto(180);
                (void)QTest::qWaitFor(
                    [&] { return controle<QPushButton>(secao, "btnTestarChave")->isEnabled(); }, 5000);
                esperando &= !nucleo->ocupado() && QGuiApplication::overrideCursor() == nullptr;
                vistos.append(controle<QLabel>(secao, "labelResultadoChave")->text());
            }
            guardarImagem(w, u"opcoes_youtube"_s);
            controle<QComboBox>(secao, "cmbServico")->setCurrentIndex(1);
            controle<QLineEdit>(secao, "txtChave")->setText(u" AIzaNova "_s);
        }
        static_cast<QDialog*>(w)->accept();
    });
    acionar("mpopOpcao");
    QVERIFY(aberto);
    QStringList esperados;
    for (const auto& caso : casos)
        esperados.append(idiomaDe(*nucleo).texto(caso.second));
    QCOMPARE(vistos, esperados);
    QVERIFY(esperando);
    QVERIFY(gravador.pedidos.isEmpty());
    // One request of one quota unit for each key that was there to try.
    int pedidos = 0;
    for (const Requisicao& r : servidor.requisicoes())
        if (r.caminho == u"/youtube/v3/videos"_s) {
            ++pedidos;
            QCOMPARE(r.parametros().queryItemValue(u"part"_s), u"id"_s);
        }
    QCOMPARE(pedidos, int(casos.size()) - 1);

    // OK stores the service and the key, the file readable by its owner alone, and the address box
    // follows the service at once: a short link is search words for the 2015 service.
    const ArquivoIni config(pastaDados() + u"config.ini"_s);
    QCOMPARE(config.lerTexto(u"youtube"_s, u"servico"_s), u"v2"_s);
    QCOMPARE(config.lerTexto(u"youtube"_s, u"chave"_s), u"AIzaNova"_s);
    QCOMPARE(QFile::permissions(config.caminho()) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QCOMPARE(servicoEscolhidoDe(*nucleo).servico, u"v2"_s);
    controle<QLineEdit>("txtVideo")->setText(u"https://youtu.be/mvNormal001"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::servico, u"v3"_s);
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, QString());

    // Options closed while the answer never comes: the request is given up, the busy state and the
    // arrow come back, and nothing is stored.
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/youtube/v3/videos"_s, travada);
    servidor.limparRequisicoes();
    bool pedido = false;
    quandoModalAbrir([&](QWidget* w) {
        if (auto* secao = w->findChild<SecaoYouTube*>()) {
            controle<QLineEdit>(secao, "txtChave")->setText(u"chave-de-teste"_s);
            controle<QPushButton>(secao, "btnTestarChave")->click();
            pedido = servidor.esperarRequisicao(u"/youtube/v3/videos"_s, 5000) && nucleo->ocupado();
        }
        static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopOpcao");
    QVERIFY(pedido);
    QTRY_VERIFY_WITH_TIMEOUT(!nucleo->ocupado(), 2000);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(ArquivoIni(pastaDados() + u"config.ini"_s).lerTexto(u"youtube"_s, u"chave"_s), QString());
    QVERIFY(gravador.pedidos.isEmpty());
}
