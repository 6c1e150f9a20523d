// The keyless services from the windows, against the fake server: a play, its refusals, a search with
// the order the instance lacks and a channel listing.
#include "frmPesquisa.h"
#include "gui/apoioGui.h"
#include "gui/apoioMotor.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "secaoYouTube.h"
#include "unitFuncoes.h"
#include "youtubeWebFake.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

class TesteServicosSemChave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void play_data();
    void play();
    void recusas_data();
    void recusas();
    void pesquisa_data();
    void pesquisa();
    void listagemCanal_data();
    void listagemCanal();
    void testarInstancia_data();
    void testarInstancia();
    void instanciaQueNaoEHttp();
    void guardaTocadosDaBiblioteca();

private:
    void escolher(const QString& servico);
    void tocar(const QString& texto);

    ServidorYouTube servidor;
    Gravador gravador;
    std::unique_ptr<Nucleo> nucleo;
    // Declared last, so it would be destroyed before the recorder and the server it uses.
    std::unique_ptr<TformPrincipalYTB> janela;
};

void TesteServicosSemChave::initTestCase() {
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QVERIFY(servidor.iniciar());
    Enderecos e = servidor.enderecos();
    e.paginaPlayer = u"http://player.mirvane.test/pagina"_s;
    definirEnderecos(e);
    definirTempoLimiteTransferencia(2000);
    // The maker's page never comes, as from most machines.
    Falha travada;
    travada.travar = true;
    servidor.definirFalha(u"/maker/update/mirvane/index.php"_s, travada);
    gravador.instalar();
    abrirPrograma(nucleo, janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    // The maker's start page is asked for once the window is up, before the tests' own requests.
    QVERIFY(servidor.esperarRequisicao(u"/maker/update/mirvane/index.php"_s));
}

void TesteServicosSemChave::cleanupTestCase() {
    fecharPrograma(nucleo, janela);
    dialogos::definirRespondedor({});
}

void TesteServicosSemChave::init() {
    gravador.limpar();
    // play() looks at the first request logged, so those of earlier slots and rows have to be
    // gone.
    servidor.limparRequisicoes();
}

void TesteServicosSemChave::escolher(const QString& servico) {
    EscolhaServico e;
    e.servico = servico;
    e.instancia = instanciaInvidious(servidor.base());
    QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(e));
}

void TesteServicosSemChave::tocar(const QString& texto) {
    controle<QLineEdit>("txtVideo")->setText(texto);
    QCOMPARE(modoDe(*nucleo), u"PLAY"_s);
    clicar("btnPlay");
}

void TesteServicosSemChave::play_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("consulta"); // the path the lookup goes to
    QTest::newRow("web") << u"web"_s << u"/youtubei/v1/player"_s;
    // The instance takes the video id in the path, while the web service has one path for all
    // videos.
    QTest::newRow("invidious") << u"invidious"_s << u"/invidious/api/v1/videos/mvNormal001"_s;
}

void TesteServicosSemChave::play() {
    QFETCH(QString, servico);
    QFETCH(QString, consulta);
    escolher(servico);
    const VideoAmostra* v = ServidorYouTube::video(idNormal());
    tocar(u"https://youtu.be/"_s + v->id);
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s + v->titulo);
    QCOMPARE(videoAtualDe(*nucleo).autor, v->autor);
    QCOMPARE(videoAtualDe(*nucleo).duracao, QString::number(v->segundos));
    QVERIFY(!videoAtualDe(*nucleo).dataEnvio.isEmpty());
    // Likes where the service gives them; dislikes no longer published.
    QCOMPARE(videoAtualDe(*nucleo).gostei, formatarMilhares(v->gostei));
    QCOMPARE(videoAtualDe(*nucleo).naoGostei, u"X"_s);
    QCOMPARE(servidor.requisicoes().constFirst().caminho, consulta);
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY2(!r.caminho.startsWith(u"/youtube/v3/"_s) && !r.caminho.startsWith(u"/api/"_s),
                 qPrintable(r.caminho));
    // The embed in our page, as for today's service.
    QCOMPARE(controle<Navegador>("webNavega")->endereco(), QUrl(enderecos().paginaPlayer));
}

void TesteServicosSemChave::recusas_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("status");       // of the lookup's answer, set on the server; 0: as it answers
    QTest::addColumn<QByteArray>("corpo"); // of the lookup's answer; empty: as it answers
    QTest::addColumn<QString>("esperado");
    const Catalogo& t = idiomaDe(*nucleo);
    const QString entrar = t.texto(430) + u"\r\n\r\nSign in to confirm your age"_s;
    QTest::newRow("web, entrar") << u"web"_s << idEntrarWeb() << 0 << QByteArray() << entrar;
    QTest::newRow("invidious, entrar") << u"invidious"_s << idEntrarWeb() << 0 << QByteArray() << entrar;
    // Described but refused: the site's reason, not a play without a word.
    QTest::newRow("web, recusado com detalhes")
        << u"web"_s << idRecusadoWeb() << 0 << QByteArray()
        << t.texto(430) + u"\r\n\r\nVideo unavailable\n"_s + motivoRecusadoWeb();
    QTest::newRow("web, nao existe") << u"web"_s << u"mvNaoExiste"_s << 0 << QByteArray()
                                     << t.texto(430) + u"\r\n\r\nThis video is unavailable"_s;
    QTest::newRow("invidious, nao existe")
        << u"invidious"_s << u"mvNaoExiste"_s << 0 << QByteArray() << t.texto(250);
    QTest::newRow("web, pagina mudou") << u"web"_s << idPaginaMudou() << 0 << QByteArray() << t.texto(270);
    QTest::newRow("invidious, pagina mudou")
        << u"invidious"_s << idPaginaMudou() << 0 << QByteArray() << t.texto(270);
    // Answers that are not the video each say what they are, never that the connection failed.
    const QByteArray consentimento =
        "<!DOCTYPE html><html><head><title>Before you continue to YouTube</title></head><body>"
        "<form action=\"https://consent.youtube.com/save\" method=\"POST\"><button>Accept all</button>"
        "</form></body></html>";
    QTest::newRow("web, consentimento") << u"web"_s << idNormal() << 0 << consentimento << t.texto(431);
    QTest::newRow("web, 429") << u"web"_s << idNormal() << 429 << QByteArray() << t.texto(432);
    QTest::newRow("web, cortada") << u"web"_s << idNormal() << 0
                                  << QByteArray("{\"playabilityStatus\":{\"status\":\"OK\"},\"videoDe")
                                  << t.texto(433);
    QTest::newRow("web, outro video")
        << u"web"_s << idNormal() << 0
        << QByteArray("{\"playabilityStatus\":{\"status\":\"OK\"},\"videoDetails\":{\"videoId\":"
                      "\"mvAcentos01\",\"title\":\"Outro\"}}")
        << t.texto(435);
    QTest::newRow("invidious, pagina da web")
        << u"invidious"_s << idNormal() << 0
        << QByteArray("<!DOCTYPE html><html><head><title>Invidious</title></head><body></body></html>")
        << t.texto(436);
    QTest::newRow("invidious, 429") << u"invidious"_s << idNormal() << 429 << QByteArray() << t.texto(439);
    QTest::newRow("invidious, sem YouTube")
        << u"invidious"_s << idNormal() << 500
        << QByteArray(
               "{\"error\":\"Invidious companion is not available. <a href=\\\"https://docs.invidious.io/"
               "\\\">Read the docs</a>\"}")
        << t.texto(438) + u"\r\n\r\nInvidious companion is not available. Read the docs"_s;
}

void TesteServicosSemChave::recusas() {
    QFETCH(QString, servico);
    QFETCH(QString, id);
    QFETCH(int, status);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, esperado);
    escolher(servico);
    // Something plays first, so that what a failure leaves can be seen.
    tocar(u"https://youtu.be/"_s + idLongo());
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    const QString faixa = controle<QLabel>("htmlInformacaoVideo")->text();
    if (status != 0 || !corpo.isEmpty()) {
        Falha f;
        f.status = status;
        f.corpo = corpo;
        servidor.definirFalha(
            servico == u"web"_s ? u"/youtubei/v1/player"_s : u"/invidious/api/v1/videos/"_s + id, f);
    }
    tocar(u"https://www.youtube.com/watch?v="_s + id);
    servidor.limparFalhas();
    QCOMPARE(gravador.textos(), QStringList{esperado});
    QCOMPARE(gravador.pedidos.constFirst().icone, dialogos::Icone::erro);
    // A play that fails leaves the video playing and its strip as they were; the caption has no title.
    QCOMPARE(janela->windowTitle(), u"Mirvane 1.5 - "_s);
    QCOMPARE(controle<QLabel>("htmlInformacaoVideo")->text(), faixa);
    QCOMPARE(videoAtualDe(*nucleo).id, idLongo());
    QVERIFY(controle<QPushButton>("btnPlay")->isEnabled());
}

void TesteServicosSemChave::pesquisa_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("web") << u"web"_s << u"/youtubei/v1/search"_s;
    QTest::newRow("invidious") << u"invidious"_s << u"/invidious/api/v1/search"_s;
}

void TesteServicosSemChave::pesquisa() {
    QFETCH(QString, servico);
    QFETCH(QString, caminho);
    escolher(servico);
    TformPesquisa* resultados = resultadosDe();
    // Rating is the order the instance lacks: picked before, it goes as relevance.
    auto* cmbClassificacao = controle<QComboBox>(resultados, "cmbClassificacao");
    cmbClassificacao->setCurrentIndex(3);
    auto* txtVideo = controle<QLineEdit>("txtVideo");
    txtVideo->setText(u"Rock"_s);
    QCOMPARE(modoDe(*nucleo), u"SEARCH"_s);
    clicar("btnPlay");
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    QVERIFY(resultados->isVisible());
    int pedidos = 0;
    for (const Requisicao& r : servidor.requisicoes())
        if (r.caminho == caminho)
            ++pedidos;
    QVERIFY(pedidos >= 1);
    auto* modelo = qobject_cast<QStandardItemModel*>(cmbClassificacao->model());
    QVERIFY(modelo);
    const bool invidious = servico == u"invidious"_s;
    // Today's instances sort by relevance and views only: the upload date and the rating are greyed
    // out, each with its hint.
    QCOMPARE(modelo->item(0)->isEnabled(), !invidious);
    QCOMPARE(modelo->item(0)->toolTip(), invidious ? idiomaDe(*nucleo).texto(443) : QString());
    QCOMPARE(modelo->item(1)->isEnabled(), true);
    QCOMPARE(modelo->item(3)->isEnabled(), !invidious);
    QCOMPARE(modelo->item(3)->toolTip(), invidious ? idiomaDe(*nucleo).texto(340) : QString());
    QCOMPARE(cmbClassificacao->currentIndex(), invidious ? 2 : 3);
    for (const Requisicao& r : servidor.requisicoes()) {
        if (invidious && r.caminho == caminho) {
            QCOMPARE(r.parametros().queryItemValue(u"sort"_s), u"relevance"_s);
            QVERIFY(!r.parametros().hasQueryItem(u"sort_by"_s));
        }
    }
    // The page lists the catalogue's rock videos by title.
    QWebEngineView* visao = resultados->webPesquisa();
    const QString texto = rodarScript(visao, u"document.body.innerText"_s).toString();
    QVERIFY2(texto.contains(u"Lição de Rock"_s), qPrintable(texto.left(300)));

    // An answer in which nothing is known says the site changed, not "no results".
    gravador.limpar();
    txtVideo->setText(palavrasPaginaMudou());
    clicar("btnPlay");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(270)});
    if (invidious) {
        // A search the instance refuses keeps the instance's reason.
        gravador.limpar();
        Falha recusa;
        recusa.status = 500;
        recusa.corpo = "{\"error\":\"Could not fetch search results from YouTube\"}";
        servidor.definirFalha(caminho, recusa);
        txtVideo->setText(u"Rock"_s);
        clicar("btnPlay");
        servidor.limparFalhas();
        QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(437) +
                                                u"\r\n\r\nCould not fetch search results from YouTube"_s});
    }
    cmbClassificacao->setCurrentIndex(2);
}

void TesteServicosSemChave::listagemCanal_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("canal");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<int>("esperados");
    QTest::addColumn<int>("mensagem"); // of a failure; 0: it lists
    for (const QString& s : {u"web"_s, u"invidious"_s}) {
        QTest::addRow("%s, todos", qPrintable(s)) << s << canal60() << 0 << 60 << 0;
        QTest::addRow("%s, ultimos 25", qPrintable(s)) << s << canal60() << 1 << 25 << 0;
        QTest::addRow("%s, ultimos 50", qPrintable(s)) << s << canal60() << 2 << 50 << 0;
        QTest::addRow("%s, handle", qPrintable(s)) << s << handleDoCanal(canal60()) << 0 << 60 << 0;
        QTest::addRow("%s, vazio", qPrintable(s)) << s << canalVazio() << 0 << 0 << 0;
        QTest::addRow("%s, sem fim: 1.000", qPrintable(s))
            << s << canalSemFim() << 0 << limiteUploadsCanal << 0;
    }
    // Its later pages fail: the web pages hold 20, the instance's 30, all of its uploads.
    QTest::newRow("web, segunda falha") << u"web"_s << canalSegundaFalha() << 0 << 0 << 117;
    QTest::newRow("invidious, segunda falha") << u"invidious"_s << canalSegundaFalha() << 0 << 30 << 0;
    QTest::newRow("invidious, canal nao existe")
        << u"invidious"_s << u"UCnaoExiste000000000000"_s << 0 << 0 << 117;
    {}
}

void TesteServicosSemChave::listagemCanal() {
    QFETCH(QString, servico);
    QFETCH(QString, canal);
    QFETCH(int, quantidade);
    QFETCH(int, esperados);
    QFETCH(int, mensagem);
    escolher(servico);
    // The listing the channel window asks for, from the settings.
    std::unique_ptr<ListagemCanal> listagem =
        servicoYouTubeDe(*nucleo)->listarCanal(clienteHttpDe(*nucleo), canal, QuantidadeCanal(quantidade));
    QSignalSpy concluida(listagem.get(), &ListagemCanal::concluida);
    QSignalSpy falhou(listagem.get(), &ListagemCanal::falhou);
    listagem->iniciar();
    QTRY_VERIFY_WITH_TIMEOUT(concluida.size() + falhou.size() == 1, 30000);
    if (mensagem != 0) {
        QCOMPARE(falhou.size(), 1);
        QCOMPARE(listagem->mensagemFalha(), mensagem);
        return;
    }
    QCOMPARE(concluida.size(), 1);
    const auto videos = concluida.constFirst().constFirst().value<QList<VideoCanal>>();
    QCOMPARE(videos.size(), esperados);
    if (canal == canal60() || canal == handleDoCanal(canal60())) {
        // Newest first, each with its title and duration.
        for (const VideoCanal& v : videos) {
            QVERIFY(v.titulo.startsWith(u"Lição de Rock"_s));
            QVERIFY(v.tempo.toLongLong() > 0);
        }
    }
    if (canal == canalSemFim()) {
        // Every page has a token: the listing stops itself at its cap, asking no page past it.
        for (qsizetype i = 0; i < videos.size(); ++i)
            QCOMPARE(videos[i].id, u"sf%1"_s.arg(i + 1, 9, 10, QLatin1Char('0')));
        const bool web = servico == u"web"_s;
        const int porPagina = web ? videosPorPaginaWeb : videosPorPaginaCanalInvidious;
        const QString caminho =
            web ? u"/youtubei/v1/browse"_s : u"/invidious/api/v1/channels/"_s + canalSemFim() + u"/videos"_s;
        int paginas = 0;
        for (const Requisicao& r : servidor.requisicoes())
            paginas += r.caminho == caminho;
        QCOMPARE(paginas, (limiteUploadsCanal + porPagina - 1) / porPagina);
    }
}

void TesteServicosSemChave::testarInstancia_data() {
    QTest::addColumn<QString>("instancia"); // as typed; "$base" the fake server's, "$morta" a closed port
    QTest::addColumn<QString>("preparo");   // "semYouTube": the instance cannot reach YouTube; "429"
    QTest::addColumn<int>("mensagem");
    QTest::addColumn<int>("pesquisas");    // search requests it made
    QTest::addColumn<int>("estatisticas"); // stats requests it made
    QTest::newRow("funciona, com barra e espacos") << u" $base/invidious/ "_s << QString() << 335 << 1 << 0;
    QTest::newRow("vazia: nada a pedir") << u"   "_s << QString() << 336 << 0 << 0;
    QTest::newRow("ninguem responde") << u"$morta/invidious"_s << QString() << 337 << 0 << 0;
    QTest::newRow("responde, mas nao e instancia") << u"$base/maker"_s << QString() << 338 << 1 << 1;
    // Its stats say Invidious: an instance, only not able to reach YouTube now.
    QTest::newRow("instancia sem YouTube") << u"$base/invidious"_s << u"semYouTube"_s << 440 << 1 << 1;
    QTest::newRow("429") << u"$base/invidious"_s << u"429"_s << 444 << 1 << 0;
    // Nothing but http and https is asked.
    QTest::newRow("arquivo") << u"file:///etc/passwd"_s << QString() << 441 << 0 << 0;
    QTest::newRow("data") << u"data:application/json,[]"_s << QString() << 441 << 0 << 0;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString() << 441 << 0 << 0;
}

void TesteServicosSemChave::testarInstancia() {
    // Options' button tries the instance in the box (one search page, then its stats when the search
    // fails) without storing it; OK stores it.
    QFETCH(QString, instancia);
    QFETCH(QString, preparo);
    QFETCH(int, mensagem);
    QFETCH(int, pesquisas);
    QFETCH(int, estatisticas);
    const PortaFechada fechada;
    const QString morta = fechada.base();
    instancia.replace(u"$base"_s, servidor.base()).replace(u"$morta"_s, morta);
    if (preparo == u"semYouTube"_s)
        servidor.definirInvidiousSemYouTube(true);
    if (preparo == u"429"_s) {
        Falha muitos;
        muitos.status = 429;
        servidor.definirFalha(u"/invidious/api/v1/search"_s, muitos);
    }
    escolher(u"web"_s);
    const Catalogo& t = idiomaDe(*nucleo);
    bool aberto = false, esperando = false, botaoNoWeb = true;
    QString visto;
    quandoModalAbrir([&](QWidget* w) {
        auto* secao = w->findChild<SecaoYouTube*>();
        aberto = secao != nullptr;
        if (secao) {
            // On web there is nothing to try.
            auto* btnTestarChave = controle<QPushButton>(secao, "btnTestarChave");
            botaoNoWeb = btnTestarChave->isVisible();
            controle<QComboBox>(secao, "cmbServico")
                ->setCurrentIndex(int(nomesServicos().indexOf(u"invidious"_s)));
            controle<QLineEdit>(secao, "txtInstancia")->setText(instancia);
            QCOMPARE(btnTestarChave->text(), t.texto(333));
            btnTestarChave->click();
            esperando = !btnTestarChave->isEnabled() && nucleo->ocupado() &&
                        controle<QLabel>(secao, "labelResultadoChave")->text() == t.texto(334);
            (void)QTest::qWaitFor([&] { return btnTestarChave->isEnabled(); }, 5000);
            visto = controle<QLabel>(secao, "labelResultadoChave")->text();
            guardarImagem(w, u"opcoes_instancia_"_s + QString::number(mensagem));
        }
        if (mensagem == 335)
            static_cast<QDialog*>(w)->accept();
        else
            static_cast<QDialog*>(w)->reject();
    });
    acionar("mpopOpcao");
    servidor.limparFalhas();
    QVERIFY(aberto);
    QVERIFY(!botaoNoWeb);
    QVERIFY(esperando);
    QCOMPARE(visto, t.texto(mensagem));
    QVERIFY(!nucleo->ocupado());
    QVERIFY(gravador.pedidos.isEmpty());
    int pedidos = 0, stats = 0;
    for (const Requisicao& r : servidor.requisicoes()) {
        pedidos += r.caminho.endsWith(u"/api/v1/search"_s);
        stats += r.caminho.endsWith(u"/api/v1/stats"_s);
    }
    QCOMPARE(pedidos, pesquisas);
    QCOMPARE(stats, estatisticas);
    // Only OK stores, the address as the service asks it.
    const EscolhaServico guardada = servicoEscolhidoDe(*nucleo);
    QCOMPARE(guardada.servico, mensagem == 335 ? u"invidious"_s : u"web"_s);
    if (mensagem == 335)
        QCOMPARE(guardada.instancia, instanciaInvidious(servidor.base()));
}

// An instance address that is no http address, stored by hand or by an older version, is refused at
// use with its own message: nothing is asked of it.
void TesteServicosSemChave::instanciaQueNaoEHttp() {
    EscolhaServico e;
    e.servico = u"invidious"_s;
    e.instancia = u"file:///etc/passwd"_s;
    QVERIFY(configuracaoDe(*nucleo).gravarEscolhaServico(e));
    tocar(enderecoAssistir(idNormal()));
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(442)});
    gravador.limpar();
    controle<QLineEdit>("txtVideo")->setText(u"Rock"_s);
    clicar("btnPlay");
    QCOMPARE(gravador.textos(), QStringList{idiomaDe(*nucleo).texto(442)});
    QVERIFY(servidor.requisicoes().isEmpty());
}

// What the start page lists: a video played from the library is kept with its category, one played from
// elsewhere is not.
void TesteServicosSemChave::guardaTocadosDaBiblioteca() {
    escolher(u"web"_s);
    QSqlDatabase bd = bibliotecaDe(*nucleo);
    QVERIFY(inserirBiblioteca(bd, u"Aulas"_s));
    const qint64 biblioteca =
        buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Aulas"_s);
    QVERIFY(inserirCategoria(bd, u"Rock"_s, biblioteca));
    const qint64 categoria = listarCategorias(bd, biblioteca).constFirst().codigo;
    LinhaVideo linha;
    linha.codigo = idNormal();
    linha.titulo = u"Guardado na biblioteca"_s;
    linha.categoria = categoria;
    QVERIFY(inserirVideo(bd, linha));
    definirCategoriaTocada(*nucleo, QString::number(categoria));
    tocar(enderecoAssistir(idNormal()));
    QVERIFY2(gravador.pedidos.isEmpty(), qPrintable(gravador.textos().join(u'|')));
    const QList<VideoTocado> tocados = ultimosTocados(bd);
    QCOMPARE(tocados.size(), 1);
    QCOMPARE(tocados.constFirst().titulo, u"Guardado na biblioteca"_s);
    QCOMPARE(tocados.constFirst().categoria, categoria);
    definirCategoriaTocada(*nucleo, u"0"_s);
    tocar(enderecoAssistir(idAcentos()));
    QCOMPARE(ultimosTocados(bd).size(), 1);
}

MIRVANE_TESTE_GUI(TesteServicosSemChave, "en_US.UTF-8")
#include "teste_servicos_sem_chave.moc"
