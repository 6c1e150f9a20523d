// The library window's commands on other players' lists, driven in-process against a real library
// file and the fake YouTube server: a Takeout playlist of ids imported with its titles looked up, a
// NewPipe backup with its watch history, a subscription list opening the channel import window on its
// channels, and exports in the other programs' formats.
#include "apoioFormatos.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "biblioteca/retomada.h"
#include "formatos/exportacao.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "frmVideoCanal.h"
#include "gui/apoioGui.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

namespace {

void exigir(bool ok, const char* oque) {
    if (!ok)
        qFatal("fixture: %s", oque);
}

bool gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Today's layout of a Takeout playlist: ids only, three the service knows and one it does not.
QStringList idsFavoritos() {
    return {idNormal(), idAcentos(), idDesconhecido(), idLongo()};
}

QByteArray csvTakeout(const QStringList& ids) {
    QByteArray csv = "Video ID,Playlist Video Creation Timestamp\n";
    for (const QString& id : ids)
        csv += id.toLatin1() + ",2023-12-07T15:57:57+00:00\n";
    return csv + "\n\n\n\n\n\n";
}

// Answers the category dialog of an import with that text (a category's name, or a new one).
void responderCategoria(const QString& texto) {
    quandoModalAbrir([texto](QWidget* w) {
        auto* lista = w->findChild<QComboBox*>(u"cmbCategoria"_s);
        QVERIFY(lista);
        lista->setCurrentText(texto);
        w->findChild<QPushButton*>(u"btnOK"_s)->click();
    });
}

} // namespace

class TesteOutrosPlayers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void importarTakeout_data();
    void importarTakeout();
    void importarParado();
    void importarHistoricoNewPipe();
    void servicoSemResposta();
    void cancelarConsulta_data();
    void cancelarConsulta();
    void cancelarGravando();
    void inscricoesAbremCanal();
    void exportar();

private:
    QSqlDatabase bd() const { return bibliotecaDe(*nucleo); }
    const Catalogo& t() const { return idiomaDe(*nucleo); }
    qint64 abrirCom(const QStringList& categorias);
    qint64 codigoCategoria(const QString& nome) const;
    QString playlistTakeout() const;

    ServidorYouTube servidor;
    Gravador gravador;
    QString pasta;
    qint64 biblioteca = 0;
    std::unique_ptr<Nucleo> nucleo;
    std::unique_ptr<TformPrincipalYTB> principal;
    std::unique_ptr<TformBiblioteca> janela;
};

void TesteOutrosPlayers::initTestCase() {
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
    Navegador::definirFabrica([](QWidget* pai) { return new NavegadorSimples(pai); });
    gravador.instalar();
    abrirPrograma(nucleo, principal);
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    pasta = pastaTemporaria();
}

void TesteOutrosPlayers::cleanupTestCase() {
    janela.reset();
    fecharPrograma(nucleo, principal);
    dialogos::definirRespondedor({});
}

void TesteOutrosPlayers::init() {
    for (const QString& nome : listarBibliotecas(bd()))
        removerBiblioteca(
            bd(), buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome));
    gravador.limpar();
    gravador.respostas.clear();
    servidor.limparRequisicoes();
}

void TesteOutrosPlayers::cleanup() {
    janela.reset();
    QSqlQuery(bd()).exec(u"PRAGMA query_only = 0"_s);
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::servico, QString());
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, QString());
    QVERIFY(!formAguarde());
    QVERIFY(!nucleo->ocupado());
}

qint64 TesteOutrosPlayers::abrirCom(const QStringList& categorias) {
    exigir(inserirBiblioteca(bd(), u"Biblioteca"_s), "library");
    biblioteca =
        buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, u"Biblioteca"_s);
    for (const QString& nome : categorias)
        exigir(inserirCategoria(bd(), nome, biblioteca), "category");
    janela = std::make_unique<TformBiblioteca>(*nucleo, principal.get());
    janela->prepararAbertura();
    janela->show();
    return biblioteca;
}

qint64 TesteOutrosPlayers::codigoCategoria(const QString& nome) const {
    for (const LinhaCategoria& c : listarCategorias(bd(), biblioteca))
        if (c.nome == nome)
            return c.codigo;
    return 0;
}

QString TesteOutrosPlayers::playlistTakeout() const {
    const QString arquivo = pasta + u"Favoritos-videos.csv"_s;
    exigir(gravar(arquivo, csvTakeout(idsFavoritos())), "playlist");
    return arquivo;
}

void TesteOutrosPlayers::importarTakeout_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("daPasta");    // an unpacked Takeout export of two playlists, not a file
    QTest::addColumn<QString>("caminho"); // of the lookup requests
    QTest::addColumn<int>("pedidos");
    QTest::addColumn<bool>("comDuracao");
    // A fresh install: the keyless web service, one player request a video (the likes are not stored).
    QTest::newRow("web") << QString() << QString() << false << u"/youtubei/v1/"_s << 4 << true;
    // Six ids in two lists, each asked once.
    QTest::newRow("web, pasta") << QString() << QString() << true << u"/youtubei/v1/"_s << 6 << true;
    // One videos.list for the whole batch.
    QTest::newRow("v3 com chave") << u"v3"_s << u"chave-boa"_s << false << u"/youtube/v3/videos"_s << 1
                                  << true;
    QTest::newRow("v3 com chave, pasta")
        << u"v3"_s << u"chave-boa"_s << true << u"/youtube/v3/videos"_s << 1 << true;
    // Without a key, one oEmbed request a video (no duration); a key refused at the first batch goes on
    // the same way, as play does.
    QTest::newRow("v3 sem chave") << u"v3"_s << QString() << false << u"/youtube.com/oembed"_s << 4 << false;
    QTest::newRow("v3 chave recusada")
        << u"v3"_s << chaveInvalida() << false << u"/youtube.com/oembed"_s << 4 << false;
    QTest::newRow("v2") << u"v2"_s << QString() << false << u"/api/feeds/api/videos/"_s << 4 << true;
}

void TesteOutrosPlayers::importarTakeout() {
    QFETCH(QString, servico);
    QFETCH(QString, chave);
    QFETCH(bool, daPasta);
    QFETCH(QString, caminho);
    QFETCH(int, pedidos);
    QFETCH(bool, comDuracao);
    // v3 as a user chooses it today (a keyless v3 of the old settings reads as web).
    if (servico == u"v3"_s)
        usarServicoV3(configuracaoDe(*nucleo));
    else
        configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::servico, servico);
    configuracaoDe(*nucleo).gravarTexto(Configuracao::Chave::chaveApi, chave);
    abrirCom({u"Antiga"_s});

    // What is imported, and the categories it should end in (each list into one named after it, for
    // the folder), in the order the lists are stored.
    QString origem;
    QString categoriaEscolhida;
    QList<std::pair<QString, QStringList>> esperadas;
    QAction* entrada = controle<QAction>(janela, "mpopImportarOutros");
    if (daPasta) {
        origem = pasta + u"Takeout "_s + QString::fromLatin1(QTest::currentDataTag());
        const QString playlists = origem + u"/YouTube and YouTube Music/playlists/"_s;
        exigir(QDir().mkpath(playlists), "folder");
        const QStringList estrada{idMil(), idSemana()};
        exigir(gravar(playlists + u"Favoritos-videos.csv"_s, csvTakeout(idsFavoritos())), "playlist");
        exigir(gravar(playlists + u"Estrada-videos.csv"_s, csvTakeout(estrada)), "playlist");
        categoriaEscolhida = t().texto(376);
        esperadas = {{u"Estrada"_s, estrada}, {u"Favoritos"_s, idsFavoritos()}};
        entrada = controle<QAction>(janela, "mpopImportarPasta");
    } else {
        origem = playlistTakeout();
        categoriaEscolhida = u"Minha playlist"_s;
        esperadas = {{u"Minha playlist"_s, idsFavoritos()}};
    }
    int videos = 0;
    for (const auto& [nome, ids] : std::as_const(esperadas))
        videos += static_cast<int>(ids.size());

    // Cancelled at the file or folder dialog: nothing asked, nothing stored.
    gravador.respostas = {QString()};
    entrada->trigger();
    QCOMPARE(gravador.pedidos.size(), 1);
    if (daPasta) {
        QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::abrirPasta);
        QCOMPARE(gravador.pedidos[0].texto, t().texto(382));
    } else {
        QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::abrirArquivo);
        QVERIFY(gravador.pedidos[0].texto.contains(u"*.zip"_s));
    }
    QCOMPARE(listarCategorias(bd(), biblioteca).size(), 1);

    // Into a new category typed in the dialog (a file), or one category per list (the folder).
    gravador.limpar();
    gravador.respostas = {origem};
    responderCategoria(categoriaEscolhida);
    entrada->trigger();
    for (const auto& [nome, ids] : std::as_const(esperadas)) {
        const qint64 categoria = codigoCategoria(nome);
        QVERIFY2(categoria != 0, qPrintable(nome));
        const QList<LinhaVideo> linhas = listarVideosCategoria(bd(), categoria);
        QStringList guardados;
        for (const LinhaVideo& v : linhas) {
            guardados.append(v.codigo);
            const VideoAmostra* amostra = ServidorYouTube::video(v.codigo);
            if (!amostra) {
                // Not found by the service: stored with its id as title.
                QCOMPARE(v.codigo, idDesconhecido());
                QCOMPARE(v.titulo, idDesconhecido());
                continue;
            }
            QCOMPARE(v.titulo, amostra->titulo);
            QCOMPARE(v.canal, amostra->autor);
            QCOMPARE(v.tempo, comDuracao ? amostra->segundos : 0);
        }
        QCOMPARE(guardados, ids);
    }
    int feitos = 0;
    for (const Requisicao& q : servidor.requisicoes())
        if (q.caminho.startsWith(caminho))
            ++feitos;
    QCOMPARE(feitos, pedidos);

    const auto resumo = [this, &esperadas](int copiados, int existentes, int consultados, int semTitulo) {
        const QString q = u"\r\n"_s;
        return t().formatar(374, {q, q, QString::number(esperadas.size()), q, QString::number(copiados), q,
                                  QString::number(existentes), q, QString::number(consultados), q,
                                  QString::number(semTitulo), q, u"0"_s, q, u"0"_s});
    };
    QCOMPARE(gravador.textos().mid(1), QStringList{resumo(videos, 0, videos - 1, 1)});
    // The (first) category imported into is the one shown.
    const qint64 primeira = codigoCategoria(esperadas[0].first);
    QCOMPARE(janela->codigoCategoria, QString::number(primeira));
    QCOMPARE(controle<QTableWidget>(janela, "gridVideos")->rowCount(), esperadas[0].second.size());

    // The same again, the same choice: everything is there already.
    gravador.limpar();
    gravador.respostas = {origem};
    responderCategoria(categoriaEscolhida);
    entrada->trigger();
    QCOMPARE(gravador.textos().mid(1), QStringList{resumo(0, videos, 0, 0)});
    QCOMPARE(contarVideos(bd(), primeira), esperadas[0].second.size());
    QVERIFY(janela->isEnabled() && principal->isEnabled());
}

// The service answers no lookup: the videos keep their ids as titles, and the summary says they were
// not looked up rather than counting them as videos the service did not find.
void TesteOutrosPlayers::servicoSemResposta() {
    abrirCom({u"Destino"_s});
    Falha fora;
    fora.status = 503;
    servidor.definirFalha(u"/youtubei/v1/player"_s, fora);
    gravador.respostas = {playlistTakeout()};
    responderCategoria(u"Destino"_s);
    acionar(janela, "mpopImportarOutros");
    servidor.limparFalhas();
    const qint64 categoria = codigoCategoria(u"Destino"_s);
    QStringList titulos;
    for (const LinhaVideo& v : listarVideosCategoria(bd(), categoria))
        titulos.append(v.titulo);
    QCOMPARE(titulos, idsFavoritos());
    const QString q = u"\r\n"_s;
    const QString contagem =
        t().formatar(374, {q, q, u"1"_s, q, u"4"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s});
    QCOMPARE(gravador.textos().mid(1), QStringList{t().formatar(380, {u"4"_s}) + q + q + contagem});
}

// Runs acao on the wait window once it shows its Cancel and pronto() answers true, from a timer of this
// thread: the import handles its events while it waits on the network and at every entry it stores.
void quandoPuderCancelar(QObject* contexto, std::function<bool()> pronto,
                         std::function<void(TformAguarde*)> acao) {
    auto* relogio = new QTimer(contexto);
    relogio->setInterval(0);
    QObject::connect(relogio, &QTimer::timeout, contexto, [relogio, pronto, acao] {
        TformAguarde* aguarde = formAguarde();
        if (!aguarde || !controle<QPushButton>(aguarde, "btnCancelar")->isVisible() || !pronto())
            return;
        relogio->deleteLater();
        relogio->stop();
        acao(aguarde);
    });
    relogio->start();
}

void TesteOutrosPlayers::cancelarConsulta_data() {
    QTest::addColumn<bool>("comEsc");
    QTest::newRow("botão") << false;
    QTest::newRow("Esc") << true;
}

// The service never answers a lookup (its time-out is the full minute): Cancel in the wait window, or
// Esc, gives the import up at once. Nothing was stored yet, nothing more is asked, and the summary says it
// was cancelled.
void TesteOutrosPlayers::cancelarConsulta() {
    QFETCH(bool, comEsc);
    abrirCom({u"Destino"_s});
    Falha parado;
    parado.travar = true;
    servidor.definirFalha(u"/youtubei/v1/player"_s, parado);
    gravador.respostas = {playlistTakeout()};
    responderCategoria(u"Destino"_s);
    QString texto;
    bool cabe = false;
    quandoPuderCancelar(
        this, [this] { return !servidor.requisicoes().isEmpty(); },
        [&](TformAguarde* aguarde) {
            const auto* cancelar = controle<QPushButton>(aguarde, "btnCancelar");
            texto = cancelar->text();
            // Whole inside the window, under the text.
            cabe = aguarde->rect().contains(cancelar->geometry()) &&
                   cancelar->y() >= controle<QLabel>(aguarde, "labelInfo")->geometry().bottom();
            if (comEsc)
                QTest::keyClick(aguarde, Qt::Key_Escape);
            else
                clicar(aguarde, "btnCancelar");
        });
    QElapsedTimer relogio;
    relogio.start();
    acionar(janela, "mpopImportarOutros");
    servidor.limparFalhas();
    QVERIFY2(relogio.elapsed() < tempoLimiteTransferencia(), qPrintable(QString::number(relogio.elapsed())));
    QCOMPARE(texto, t().texto(55));
    QVERIFY(cabe);
    QCOMPARE(servidor.requisicoes().size(), 1);
    QCOMPARE(contarVideos(bd(), codigoCategoria(u"Destino"_s)), 0);
    QCOMPARE(gravador.textos().size(), 2);
    QVERIFY2(gravador.textos().at(1).startsWith(t().texto(471) + u"\r\n\r\n"_s),
             qPrintable(gravador.textos().at(1)));
    QVERIFY(janela->isEnabled() && principal->isEnabled());
}

// Cancel while the videos are stored: those stored before it stay, and the summary counts them.
void TesteOutrosPlayers::cancelarGravando() {
    abrirCom({u"Destino"_s});
    QByteArray lista = R"({"playlistName":"Cinco","protected":false,"description":"","videos":[)";
    for (int i = 0; i < 5; ++i)
        lista +=
            (i ? "," : "") + QByteArray(R"({"videoId":"cinco00000)") + QByteArray::number(i) +
            R"(","title":"Vídeo )" + QByteArray::number(i) +
            R"(","author":"Canal","authorId":"UCcanal","lengthSeconds":60,"timeAdded":1733000000000,"type":"video"})";
    lista += R"(],"_id":"ft-playlist--cinco","createdAt":1733000000000,"lastUpdatedAt":1733000000000})"
             "\n";
    const QString arquivo = pasta + u"cinco.db"_s;
    exigir(gravar(arquivo, lista), "playlists");
    gravador.respostas = {arquivo};
    responderCategoria(u"Destino"_s);
    const qint64 destino = codigoCategoria(u"Destino"_s);
    quandoPuderCancelar(
        this, [this, destino] { return contarVideos(bd(), destino) >= 2; },
        [](TformAguarde* aguarde) { clicar(aguarde, "btnCancelar"); });
    acionar(janela, "mpopImportarOutros");
    QCOMPARE(contarVideos(bd(), destino), 2);
    QCOMPARE(servidor.requisicoes().size(), 0);
    const QString q = u"\r\n"_s;
    const QString contagem =
        t().formatar(374, {q, q, u"1"_s, q, u"2"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s});
    QCOMPARE(gravador.textos().mid(1), QStringList{t().texto(471) + q + q + contagem});
}

// The library file refuses every write (read-only): the import stops at the first entry and says so
// before the counts; a file that is no list is refused naming what was expected.
void TesteOutrosPlayers::importarParado() {
    abrirCom({u"Destino"_s});
    const QString arquivo = playlistTakeout();
    QVERIFY(QSqlQuery(bd()).exec(u"PRAGMA query_only = 1"_s));
    gravador.respostas = {arquivo};
    responderCategoria(u"Destino"_s);
    acionar(janela, "mpopImportarOutros");
    QVERIFY(QSqlQuery(bd()).exec(u"PRAGMA query_only = 0"_s));
    QCOMPARE(gravador.textos().size(), 2);
    QVERIFY2(gravador.textos().at(1).startsWith(t().formatar(241, {u"1"_s}) + u"\r\n\r\n"_s),
             qPrintable(gravador.textos().at(1)));
    QCOMPARE(contarVideos(bd(), codigoCategoria(u"Destino"_s)), 0);

    const QString lixo = pasta + u"lixo.csv"_s;
    exigir(gravar(lixo, "a,b,c\n1,2,3\n"), "not a list");
    gravador.limpar();
    gravador.respostas = {lixo};
    acionar(janela, "mpopImportarOutros");
    QCOMPARE(gravador.textos().size(), 2);
    QVERIFY2(gravador.textos().at(1).startsWith(t().texto(68) + u"\r\n\r\n"_s),
             qPrintable(gravador.textos().at(1)));
    QVERIFY(gravador.textos().at(1).size() > t().texto(68).size() + 4);
}

// A NewPipe backup, one category per list: its playlists, and its watch history in the history's
// category, newest first, with where each video was left kept for playback; the summary counts them.
void TesteOutrosPlayers::importarHistoricoNewPipe() {
    abrirCom({u"Antiga"_s});
    const QString arquivo = pasta + u"NewPipeData-20250101_120000.zip"_s;
    exigir(gravar(arquivo, apoio::montarZip(
                               {{u"preferences.json"_s, "{}"}, {u"newpipe.db"_s, apoio::bancoNewPipe()}})),
           "backup");
    gravador.respostas = {arquivo};
    responderCategoria(t().texto(376));
    acionar(janela, "mpopImportarOutros");

    const qint64 historico = codigoCategoria(t().texto(324));
    QVERIFY(historico != 0);
    QStringList vistos;
    for (const LinhaVideo& v : listarVideosCategoria(bd(), historico))
        vistos.append(v.codigo + u'|' + v.titulo + u'|' + QString::number(v.tempo));
    QCOMPARE(vistos,
             (QStringList{u"jNQXAC9IVRw|Me at the zoo|19"_s, u"dQw4w9WgXcQ|Never Gonna Give You Up|213"_s,
                          u"9bZkp7q19f0|PSY - GANGNAM STYLE|253"_s}));
    QCOMPARE(lerRetomar(bd(), u"dQw4w9WgXcQ"_s), qint64(97));
    QCOMPARE(lerRetomar(bd(), u"9bZkp7q19f0"_s), qint64(30));
    QCOMPARE(lerRetomar(bd(), u"jNQXAC9IVRw"_s), qint64(-1));
    QStringList categorias;
    for (const LinhaCategoria& c : listarCategorias(bd(), biblioteca))
        categorias.append(c.nome + u'=' + QString::number(contarVideos(bd(), c.codigo)));
    categorias.sort();
    QCOMPARE(categorias,
             (QStringList{u"Alpha=1"_s, u"Antiga=0"_s, u"Empty=0"_s, t().texto(324) + u"=3"_s, u"Zeta=2"_s}));
    // Every title came in the file: nothing was looked up (the feed of the channel it followed is fetched).
    for (const Requisicao& r : servidor.requisicoes())
        QVERIFY2(r.caminho == u"/youtube.com/feeds/videos.xml"_s, qPrintable(r.caminho));
    const QString q = u"\r\n"_s;
    // Its subscriptions are followed: the one with a channel's address, not the one by handle.
    QCOMPARE(gravador.textos().mid(1),
             QStringList{t().formatar(374, {q, q, u"4"_s, q, u"6"_s, q, u"0"_s, q, u"0"_s, q, u"0"_s, q,
                                            u"0"_s, q, u"2"_s}) +
                         q + q + t().formatar(553, {u"1"_s, u"0"_s, u"1"_s})});
    // The category grid lists them, the first imported shown.
    QCOMPARE(controle<QTableWidget>(janela, "gridCategorias")->rowCount(), 5);
    QCOMPARE(janela->codigoCategoria, QString::number(codigoCategoria(u"Alpha"_s)));
}

void TesteOutrosPlayers::inscricoesAbremCanal() {
    abrirCom({u"A"_s, u"B"_s});
    for (const QString& id : idsCanaisSeguidos(bd()))
        QVERIFY(deixarDeSeguir(bd(), id));
    const QString arquivo = pasta + u"subscriptions.csv"_s;
    exigir(gravar(arquivo, "Channel Id,Channel Url,Channel Title\n"
                           "UC1JTQBa5QxZCpXrFSkMxmPw,http://www.youtube.com/channel/"
                           "UC1JTQBa5QxZCpXrFSkMxmPw,Raycevick\n"
                           "UCuAXFkgsw1L7xaCfnd5JJOw,http://www.youtube.com/channel/"
                           "UCuAXFkgsw1L7xaCfnd5JJOw,\"Canal, com vírgula\"\n"),
           "subscriptions");
    gravador.respostas = {arquivo};
    QStringList vistos, dados;
    QString canal, autor, rotulo, categoriaAberta;
    bool caixaVisivel = true;
    quandoModalAbrir([&](QWidget* w) {
        w->findChild<QComboBox*>(u"cmbCategoria"_s)->setCurrentText(u"Inscrições"_s);
        w->findChild<QPushButton*>(u"btnOK"_s)->click();
        // Then the channel window, on the file's channels.
        quandoModalAbrir([&](QWidget* j) {
            auto* janelaCanal = qobject_cast<TformVideoCanal*>(j);
            // The list of channels is made only for a subscription list.
            auto* cmbCanais = janelaCanal ? janelaCanal->findChild<QComboBox*>(u"cmbCanais"_s) : nullptr;
            if (!cmbCanais) {
                j->close();
                return;
            }
            for (int i = 0; i < cmbCanais->count(); ++i) {
                vistos.append(cmbCanais->itemText(i));
                dados.append(cmbCanais->itemData(i).toString());
            }
            auto* txtUserName = controle<QLineEdit>(janelaCanal, "txtUserName");
            canal = txtUserName->text();
            autor = janelaCanal->autorCanal;
            rotulo = controle<QLabel>(janelaCanal, "labelUserID")->text();
            caixaVisivel = txtUserName->isVisible();
            categoriaAberta = janela->codigoCategoria;
            cmbCanais->setCurrentIndex(1);
            vistos.append(txtUserName->text() + u'|' + janelaCanal->autorCanal);
            janelaCanal->reject();
        });
    });
    acionar(janela, "mpopImportarOutros");
    QCOMPARE(vistos, (QStringList{u"Raycevick"_s, u"Canal, com vírgula"_s,
                                  u"UCuAXFkgsw1L7xaCfnd5JJOw|Canal, com vírgula"_s}));
    QCOMPARE(dados, (QStringList{u"UC1JTQBa5QxZCpXrFSkMxmPw"_s, u"UCuAXFkgsw1L7xaCfnd5JJOw"_s}));
    QCOMPARE(canal, u"UC1JTQBa5QxZCpXrFSkMxmPw"_s);
    QCOMPARE(autor, u"Raycevick"_s);
    QCOMPARE(rotulo, t().formatar(379, {u"2"_s}));
    QVERIFY(!caixaVisivel);
    // The copies go to the category chosen, made for it.
    QVERIFY(codigoCategoria(u"Inscrições"_s) != 0);
    QCOMPARE(categoriaAberta, QString::number(codigoCategoria(u"Inscrições"_s)));
    // The channels are followed, which the summary says; no video is stored.
    QCOMPARE(gravador.textos().size(), 2);
    QCOMPARE(gravador.textos().at(1), t().formatar(553, {u"2"_s, u"0"_s, u"0"_s}));
    QCOMPARE(idsCanaisSeguidos(bd()),
             (QStringList{u"UC1JTQBa5QxZCpXrFSkMxmPw"_s, u"UCuAXFkgsw1L7xaCfnd5JJOw"_s}));
    QCOMPARE(contarVideos(bd(), codigoCategoria(u"Inscrições"_s)), 0);
}

void TesteOutrosPlayers::exportar() {
    abrirCom({u"Rock/Pop"_s, u"Vazia"_s, u"Jazz"_s});
    const auto video = [](const QString& id, const QString& titulo, qint64 categoria) {
        LinhaVideo v;
        v.codigo = id;
        v.titulo = titulo;
        v.tempo = 61;
        v.canal = u"Canal"_s;
        v.categoria = categoria;
        return v;
    };
    const qint64 rock = codigoCategoria(u"Rock/Pop"_s), jazz = codigoCategoria(u"Jazz"_s);
    exigir(inserirVideo(bd(), video(u"aaaaaaaaaa1"_s, u"Um"_s, rock)), "v");
    exigir(inserirVideo(bd(), video(u"aaaaaaaaaa2"_s, u"Dois"_s, rock)), "v");
    exigir(inserirVideo(bd(), video(u"bbbbbbbbbb1"_s, u"Três"_s, jazz)), "v");
    escolherItem(janela, "cmbListagemBiblioteca", 0);

    // The whole library as a file of addresses: one file, the categories in name order.
    const QString enderecos = pasta + u"biblioteca.txt"_s;
    gravador.respostas = {enderecos};
    acionar(janela, "mpopExportarBiblioteca");
    QCOMPARE(gravador.pedidos[0].tipo, dialogos::Pedido::Tipo::salvarArquivo);
    QVERIFY(gravador.pedidos[0].texto.contains(u"(*.csv)"_s) &&
            gravador.pedidos[0].texto.contains(u"(*.db)"_s));
    QCOMPARE(lerArquivo(enderecos), QByteArray("https://www.youtube.com/watch?v=bbbbbbbbbb1\n"
                                               "https://www.youtube.com/watch?v=aaaaaaaaaa1\n"
                                               "https://www.youtube.com/watch?v=aaaaaaaaaa2\n"));
    QCOMPARE(gravador.textos().mid(1), QStringList{t().formatar(321, {u"3"_s, enderecos})});

    // As Takeout playlists: one file a category in a folder named after the file; the empty category
    // makes none, and "/" cannot be in a file name: playlists.csv keeps the real names.
    gravador.limpar();
    gravador.respostas = {pasta + u"takeout.csv"_s};
    acionar(janela, "mpopExportarBiblioteca");
    const QDir pastaTakeout(pasta + u"takeout"_s);
    QCOMPARE(pastaTakeout.entryList(QDir::Files, QDir::Name),
             (QStringList{u"Jazz-videos.csv"_s, u"Rock_Pop-videos.csv"_s, u"playlists.csv"_s}));
    QStringList nomesLidos;
    for (const ListaImportada& l : abrirImportacao(pastaTakeout.path()).listas)
        nomesLidos.append(l.nome);
    QCOMPARE(nomesLidos, (QStringList{u"Jazz"_s, u"Rock/Pop"_s}));
    const QByteArray rockCsv = lerArquivo(pastaTakeout.filePath(u"Rock_Pop-videos.csv"_s));
    const QList<QByteArray> linhasCsv = rockCsv.split('\n');
    QVERIFY(linhasCsv.size() > 2);
    const QDateTime quando =
        QDateTime::fromString(QString::fromLatin1(linhasCsv[1].split(',').value(1)), Qt::ISODate);
    QVERIFY(quando.isValid());
    QCOMPARE(rockCsv, montarPlaylistTakeout(listarVideosCategoria(bd(), rock), quando));
    QCOMPARE(gravador.textos().mid(1), QStringList{t().formatar(321, {u"3"_s, pastaTakeout.path()})});

    // Again, with a folder where one file goes: the others are written, and the one that was not is
    // named with its reason.
    QVERIFY(QFile::remove(pastaTakeout.filePath(u"Jazz-videos.csv"_s)));
    QVERIFY(pastaTakeout.mkpath(u"Jazz-videos.csv/x"_s));
    gravador.limpar();
    gravador.respostas = {pasta + u"takeout.csv"_s};
    acionar(janela, "mpopExportarBiblioteca");
    const QString q = u"\r\n"_s;
    QCOMPARE(gravador.textos().size(), 2);
    const QString aviso = gravador.textos().at(1);
    QVERIFY2(aviso.startsWith(t().formatar(321, {u"2"_s, pastaTakeout.path()}) + q + q +
                              t().formatar(402, {u"1"_s, u"3"_s}) + q +
                              t().formatar(401, {u"Jazz-videos.csv"_s, QString()})) &&
                 !aviso.contains(u"Rock_Pop"_s),
             qPrintable(aviso));
    QVERIFY(QDir(pastaTakeout.path()).removeRecursively());

    // One category as a FreeTube file: read back, the list and its videos.
    controle<QTableWidget>(janela, "gridCategorias")->selectRow(1); // by name: Jazz, Rock/Pop, Vazia
    QCOMPARE(janela->codigoCategoria, QString::number(rock));
    gravador.limpar();
    gravador.respostas = {pasta + u"playlists.db"_s};
    acionar(janela, "mpopExportarCategoria");
    const QList<ListaImportada> lidas = lerPlaylistsFreeTube(lerArquivo(pasta + u"playlists.db"_s));
    QCOMPARE(lidas.size(), 1);
    QCOMPARE(lidas[0].nome, u"Rock/Pop"_s);
    QCOMPARE(lidas[0].entradas.size(), 2);
    QCOMPARE(lidas[0].entradas[1].titulo, u"Dois"_s);

    // A file that cannot be written: message 84 and the reason; the library's every file is not
    // touched.
    gravador.limpar();
    gravador.respostas = {pasta + u"nao/existe.txt"_s};
    acionar(janela, "mpopExportarTudo");
    QCOMPARE(gravador.textos().size(), 2);
    QVERIFY2(gravador.textos().at(1).startsWith(t().texto(84) + u"\r\n\r\n"_s),
             qPrintable(gravador.textos().at(1)));

    // An empty category has nothing to export: said before any file is asked for.
    controle<QTableWidget>(janela, "gridCategorias")->selectRow(2);
    gravador.limpar();
    acionar(janela, "mpopExportarCategoria");
    QCOMPARE(gravador.textos(), QStringList{t().texto(82)});
}

MIRVANE_TESTE_GUI(TesteOutrosPlayers, "en_US.UTF-8")
#include "teste_outros_players.moc"
