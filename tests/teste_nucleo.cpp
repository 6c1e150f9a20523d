// The core without a window: its settings table, where next and previous lead, and its commands (play,
// search, the language) against the fake YouTube server.
#include "base/arquivoIni.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/manutencaoBanco.h"
#include "nucleo/linhaComando.h"
#include "nucleo/nucleo.h"
#include "servidorYouTube.h"
#include "youtube/servico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

using Chave = Configuracao::Chave;

namespace {

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravarArquivo(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

} // namespace

class TesteNucleo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabelaDaConfiguracao();
    void gravarAvisaQuandoMuda();
    void configuracaoSomenteLeitura();
    void escolhaServico_data();
    void escolhaServico();
    void servicoEChaveLidos_data();
    void servicoEChaveLidos();
    void escolhaGravadaFica();
    void quantidadeMensagens_data();
    void quantidadeMensagens();
    void linhaComandoNaoEscreve();

    void tocarPorId_data();
    void tocarPorId();
    void tocarFalhaDeixaOAtual();
    void tocarRecusadoEnquantoOcupado();
    void enderecoDeFora();
    void enderecoDeForaEsperaAVez();
    void argumentosDaJanela_data();
    void argumentosDaJanela();
    void pesquisaDaRegistros();
    void proximoEAnteriorPelosResultados();
    void proximoEAnteriorPelaCategoria();
    void listaDeUmFeed();

private:
    QString configuracao() const { return pastaDados() + u"config.ini"_s; }
    // A core on a fresh data folder, on the service named.
    std::unique_ptr<Nucleo> novoNucleo(const QString& servico);

    ServidorYouTube servidor;
    QTemporaryDir casa;
};

void TesteNucleo::initTestCase() {
    QVERIFY(casa.isValid());
    qputenv("XDG_DATA_HOME", casa.filePath(u"dados"_s).toUtf8());
    qputenv("TMPDIR", casa.path().toUtf8());
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    definirPastaAplicativo(QString::fromUtf8(qgetenv("MIRVANE_DADOS_FONTE")));
    QVERIFY(servidor.iniciar());
    definirEnderecos(servidor.enderecos());
}

void TesteNucleo::init() {
    servidor.limparFalhas();
    servidor.limparRequisicoes();
}

void TesteNucleo::cleanup() {
    fecharConexoesBiblioteca();
    QDir(pastaDados()).removeRecursively();
}

std::unique_ptr<Nucleo> TesteNucleo::novoNucleo(const QString& servico) {
    auto n = std::make_unique<Nucleo>();
    EscolhaServico e;
    e.servico = servico;
    n->configuracao().gravarEscolhaServico(e);
    return n;
}

// --- The settings ------------------------------------------------------------------------------------------

void TesteNucleo::tabelaDaConfiguracao() {
    // Each key reads from its own section and name; what the file lacks or cannot read is the default.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"config.ini"_s);
    gravarArquivo(caminho, "[Options]\nFieldClean=abc\ntemplate=\"cartoes.html\"\n[version]\nupdate=0x10\n"
                           "[language]\ndefault=pt.ini\n");
    const Configuracao config(caminho);
    QCOMPARE(config.booleano(Chave::limparCampo), true);
    QCOMPARE(config.texto(Chave::modeloPesquisa), u"cartoes.html"_s);
    QCOMPARE(config.inteiro(Chave::versaoAtualizacao), 16);
    QCOMPARE(config.texto(Chave::idioma), u"pt.ini"_s);
    QCOMPARE(config.texto(Chave::versao), QString());
    QVERIFY(!config.contem(Chave::versao));
    QVERIFY(config.contem(Chave::limparCampo));
    QCOMPARE(config.texto(Chave::servico), QString());

    const Configuracao vazia(pasta.filePath(u"nenhum.ini"_s));
    QCOMPARE(vazia.booleano(Chave::limparCampo), true);
    QCOMPARE(vazia.inteiro(Chave::versaoAtualizacao), 0);
}

void TesteNucleo::gravarAvisaQuandoMuda() {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"config.ini"_s);
    gravarArquivo(caminho, "; mine\n[options]\nfieldclean=1\n");
    Configuracao config(caminho);
    QSignalSpy mudancas(&config, &Configuracao::mudou);
    QVERIFY(config.gravarBooleano(Chave::limparCampo, true)); // the same value: written, nothing changed
    QCOMPARE(mudancas.count(), 0);
    QVERIFY(config.gravarBooleano(Chave::limparCampo, false));
    QVERIFY(config.gravarInteiro(Chave::versaoAtualizacao, 12));
    QCOMPARE(mudancas.count(), 2);
    QCOMPARE(mudancas.at(0).at(0).value<Chave>(), Chave::limparCampo);
    QCOMPARE(mudancas.at(1).at(0).value<Chave>(), Chave::versaoAtualizacao);
    // The file keeps its other lines, is its owner's alone (it may hold the key), and reads back.
    QCOMPARE(lerArquivo(caminho),
             QByteArray("; mine\r\n[options]\r\nfieldclean=0\r\n\r\n[version]\r\nupdate=12\r\n"));
    QCOMPARE(QFile::permissions(caminho) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const Configuracao relida(caminho);
    QCOMPARE(relida.booleano(Chave::limparCampo), false);
    QCOMPARE(relida.inteiro(Chave::versaoAtualizacao), 12);
}

void TesteNucleo::configuracaoSomenteLeitura() {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"config.ini"_s);
    const QByteArray antes = "[language]\ndefault=xx.ini\n";
    gravarArquivo(caminho, antes);
    Configuracao config(caminho, true);
    QSignalSpy mudancas(&config, &Configuracao::mudou);
    QVERIFY(!config.gravarTexto(Chave::idioma, u"en.ini"_s));
    QCOMPARE(config.texto(Chave::idioma), u"en.ini"_s); // in memory, for this run
    QCOMPARE(mudancas.count(), 1);
    QCOMPARE(lerArquivo(caminho), antes);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"config.ini"_s});
}

void TesteNucleo::escolhaServico_data() {
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("ambiente");
    QTest::addColumn<QString>("servico");  // what the commands use
    QTest::addColumn<QString>("guardado"); // what Options shows
    const QString chave = u"AIzaMinha"_s;
    QTest::newRow("fresh install") << QStringList{u"servico="_s, u"chave="_s} << QString() << u"web"_s
                                   << u"web"_s;
    QTest::newRow("no section at all") << QStringList{} << QString() << u"web"_s << u"web"_s;
    QTest::newRow("old default: v3, empty key")
        << QStringList{u"servico=v3"_s, u"chave="_s} << QString() << u"web"_s << u"web"_s;
    QTest::newRow("old default, a key in the environment")
        << QStringList{u"servico=v3"_s, u"chave="_s} << chave << u"v3"_s << u"v3"_s;
    QTest::newRow("old Options: v3 and a key")
        << QStringList{u"servico=v3"_s, u"chave="_s + chave} << QString() << u"v3"_s << u"v3"_s;
    QTest::newRow("v3 without a key chosen today")
        << QStringList{u"servico=v3"_s, u"chave="_s, u"instancia="_s} << QString() << u"v3"_s << u"v3"_s;
    QTest::newRow("a key and no service")
        << QStringList{u"servico="_s, u"chave="_s + chave} << QString() << u"v3"_s << u"v3"_s;
    QTest::newRow("only the environment's key, no service")
        << QStringList{u"servico="_s, u"chave="_s} << chave << u"v3"_s << u"v3"_s;
    QTest::newRow("v2 stays v2") << QStringList{u"servico=v2"_s, u"chave="_s} << QString() << u"v2"_s
                                 << u"v2"_s;
    QTest::newRow("web chosen with a key kept")
        << QStringList{u"servico=web"_s, u"chave="_s + chave, u"instancia="_s} << chave << u"web"_s
        << u"web"_s;
}

void TesteNucleo::escolhaServico() {
    QFETCH(QStringList, linhas);
    QFETCH(QString, ambiente);
    QFETCH(QString, servico);
    QFETCH(QString, guardado);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"config.ini"_s);
    gravarArquivo(caminho, (QStringList{u"[youtube]"_s} + linhas).join(u'\n').toUtf8());
    if (ambiente.isEmpty())
        qunsetenv("MIRVANE_YOUTUBE_KEY");
    else
        qputenv("MIRVANE_YOUTUBE_KEY", ambiente.toUtf8());
    const Configuracao config(caminho);
    const EscolhaServico lida = config.escolhaServico();
    const EscolhaServico mostrada = config.escolhaServico(false);
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QCOMPARE(lida.servico, servico);
    QCOMPARE(mostrada.servico, guardado);
    QCOMPARE(lida.chaveDoAmbiente, !ambiente.isEmpty());
    if (!ambiente.isEmpty())
        QCOMPARE(lida.chave, ambiente);
}

void TesteNucleo::servicoEChaveLidos_data() {
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<QString>("ambiente");
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("chaveLida");
    QTest::newRow("instalacao nova") << QString() << QString() << u"web"_s << QString();
    QTest::newRow("v2") << u"[youtube]\nservico=v2\n"_s << QString() << u"v2"_s << QString();
    QTest::newRow("V2 com brancos") << u"[YouTube]\nServico= V2 \n"_s << QString() << u"v2"_s << QString();
    QTest::newRow("desconhecido") << u"[youtube]\nservico=v9\n"_s << QString() << u"web"_s << QString();
    QTest::newRow("chave") << u"[youtube]\nchave=AIzaMinha\n"_s << QString() << u"v3"_s << u"AIzaMinha"_s;
    QTest::newRow("ambiente vence") << u"[youtube]\nchave=AIzaMinha\n"_s << u"AIzaDoAmbiente"_s << u"v3"_s
                                    << u"AIzaDoAmbiente"_s;
}

void TesteNucleo::servicoEChaveLidos() {
    QFETCH(QString, conteudo);
    QFETCH(QString, ambiente);
    QFETCH(QString, servico);
    QFETCH(QString, chaveLida);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"config.ini"_s);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo.toUtf8());
    f.close();
    qputenv("MIRVANE_YOUTUBE_KEY", ambiente.toUtf8());
    Configuracao config(arquivo);
    const EscolhaServico e = config.escolhaServico();
    qunsetenv("MIRVANE_YOUTUBE_KEY");
    QCOMPARE(e.servico, servico);
    QCOMPARE(e.chave, chaveLida);
    QCOMPARE(e.chaveDoAmbiente, !ambiente.isEmpty());

    // Writing a key leaves the file to its owner alone.
    QVERIFY(config.gravarEscolhaServico(EscolhaServico{u"v2"_s, u" nova "_s, false, QString()}));
    const EscolhaServico relido = Configuracao(arquivo).escolhaServico();
    QCOMPARE(relido.servico, u"v2"_s);
    QCOMPARE(relido.chave, u"nova"_s);
    QCOMPARE(QFile::permissions(arquivo) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void TesteNucleo::escolhaGravadaFica() {
    // What Options stores reads back as chosen, a v3 without a key included, trimmed.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"config.ini"_s);
    for (const QString& s : nomesServicos()) {
        gravarArquivo(caminho, "[youtube]\nservico=v3\nchave=\n");
        Configuracao config(caminho);
        EscolhaServico e;
        e.servico = s;
        e.chave = u" chave "_s;
        e.instancia = u" http://inv.example/ "_s;
        QVERIFY(config.gravarEscolhaServico(e));
        const EscolhaServico relida = Configuracao(caminho).escolhaServico();
        QCOMPARE(relida.servico, s);
        QCOMPARE(relida.chave, u"chave"_s);
        QCOMPARE(relida.instancia, u"http://inv.example"_s);
    }
}

// Settings without a language, or naming one that cannot be read, get the system's; every message of its
// file shows, and no bad count reaches the settings.
void TesteNucleo::quantidadeMensagens_data() {
    QTest::addColumn<QByteArray>("config"); // "<pasta>": config.ini is a folder
    QTest::addColumn<QByteArray>("contagemIdioma");
    QTest::addColumn<int>("sistema");
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("contagemGravada"); // null: no msg_count line
    const int en = QLocale::English;
    const int pt = QLocale::Portuguese;
    QTest::newRow("sem secao de idioma")
        << QByteArray("[youtube]\nchave=k\n") << QByteArray("2") << pt << u"pt.ini"_s << u"2"_s;
    QTest::newRow("sistema alemao") << QByteArray("") << QByteArray("2") << int(QLocale::German)
                                    << u"de.ini"_s << u"2"_s;
    QTest::newRow("sistema sem arquivo")
        << QByteArray("") << QByteArray("2") << int(QLocale::Japanese) << u"en.ini"_s << u"2"_s;
    QTest::newRow("contagem 0 no idioma")
        << QByteArray("[youtube]\nchave=k\n") << QByteArray("0") << en << u"en.ini"_s << QString();
    QTest::newRow("contagem negativa no idioma")
        << QByteArray("") << QByteArray("-7") << en << u"en.ini"_s << QString();
    QTest::newRow("contagem 0 no config") << QByteArray("[language]\ndefault=pt.ini\nmsg_count=0\n")
                                          << QByteArray("2") << en << u"pt.ini"_s << u"0"_s;
    QTest::newRow("contagem curta no config") << QByteArray("[language]\ndefault=pt.ini\nmsg_count=1\n")
                                              << QByteArray("2") << en << u"pt.ini"_s << u"1"_s;
    QTest::newRow("idioma que nao existe") << QByteArray("[language]\ndefault=xx.ini\nmsg_count=-1\n")
                                           << QByteArray("abc") << en << u"en.ini"_s << u"-1"_s;
    QTest::newRow("idioma que e pasta")
        << QByteArray("[language]\ndefault=sub\n") << QByteArray("2") << en << u"en.ini"_s << u"2"_s;
    QTest::newRow("lixo") << QByteArray("\x00\xff\xfe garbage ]]][\n=") << QByteArray("2") << en
                          << u"en.ini"_s << u"2"_s;
    QTest::newRow("config e pasta") << QByteArray("<pasta>") << QByteArray("0") << pt << u"pt.ini"_s
                                    << QString();
}

void TesteNucleo::quantidadeMensagens() {
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, contagemIdioma);
    QFETCH(int, sistema);
    QFETCH(QString, idioma);
    QFETCH(QString, contagemGravada);
    QTemporaryDir pasta;
    QVERIFY(QDir(pasta.path()).mkpath(u"lang/sub"_s));
    for (const char* nome : {"lang/en.ini", "lang/pt.ini", "lang/de.ini"})
        gravarArquivo(pasta.filePath(QString::fromLatin1(nome)),
                      "[config]\nid=X\nmsg_count=" + contagemIdioma +
                          "\n[messages]\nmsg1=Um\nmsg200=Longe\n");
    const QString caminho = pasta.filePath(u"config.ini"_s);
    if (config == "<pasta>")
        QVERIFY(QDir().mkdir(caminho));
    else
        gravarArquivo(caminho, config);

    Configuracao ini(caminho);
    const QString lang = pasta.filePath(u"lang/"_s);
    QCOMPARE(idiomaConfigurado(ini, lang, QLocale::Language(sistema)), idioma);
    Catalogo c;
    c.carregar(lang + idioma);
    QCOMPARE(c.texto(1), u"Um"_s);
    QCOMPARE(c.texto(200), u"Longe"_s);

    if (config == "<pasta>") {
        QVERIFY(QFileInfo(caminho).isDir());
        QCOMPARE(ini.texto(Chave::idioma), idioma); // kept in memory
        return;
    }
    // Written, and read back the same way at the next start.
    const Configuracao relido(caminho);
    QCOMPARE(relido.texto(Chave::idioma), idioma);
    QCOMPARE(relido.texto(Chave::quantidadeMensagens), contagemGravada);
    Configuracao denovo(caminho);
    QCOMPARE(idiomaConfigurado(denovo, lang, QLocale::Language(sistema)), idioma);
}

void TesteNucleo::linhaComandoNaoEscreve() {
    // The command line reads the settings as the window would, and never makes or changes them.
    {
        const Nucleo nucleo(Nucleo::Uso::linhaComando);
        QVERIFY(!nucleo.catalogo().texto(1).isEmpty());
        QVERIFY(!nucleo.bd().isOpen());
    }
    QVERIFY(!QFile::exists(configuracao()));
    QVERIFY(!QFile::exists(arquivoBiblioteca()));
}

// --- The commands -----------------------------------------------------------------------------------------

void TesteNucleo::tocarPorId_data() {
    QTest::addColumn<QString>("servico");
    QTest::addColumn<QString>("pedidoDoVideo"); // the request that looks it up names its id
    QTest::newRow("v2") << u"v2"_s << u"/api/feeds/api/videos/"_s;
    QTest::newRow("web") << u"web"_s << u"/youtubei/v1/player"_s;
}

void TesteNucleo::tocarPorId() {
    QFETCH(QString, servico);
    QFETCH(QString, pedidoDoVideo);
    auto nucleo = novoNucleo(servico);
    const VideoAmostra* v = ServidorYouTube::video(idLongo());
    QVERIFY(v);
    QList<PedidoTocar> comecos;
    QList<VideoPronto> prontos;
    bool ocupadoAoFicarPronto = false;
    connect(nucleo.get(), &Nucleo::tocarComecou, this, [&](const PedidoTocar& p) { comecos.append(p); });
    connect(nucleo.get(), &Nucleo::videoPronto, this, [&](const VideoPronto& p) {
        prontos.append(p);
        ocupadoAoFicarPronto = nucleo->ocupado();
    });
    QSignalSpy falhas(nucleo.get(), &Nucleo::falhou);

    PedidoTocar pedido;
    pedido.id = v->id;
    pedido.inicio = 90;
    QVERIFY(nucleo->tocar(pedido));
    QCOMPARE(falhas.count(), 0);
    QCOMPARE(comecos.size(), 1);
    QCOMPARE(prontos.size(), 1);
    QVERIFY(ocupadoAoFicarPronto);
    QVERIFY(!nucleo->ocupado());
    const VideoPronto& pronto = prontos.constFirst();
    QCOMPARE(pronto.video.id, v->id);
    QCOMPARE(pronto.video.titulo, v->titulo);
    QCOMPARE(pronto.video.autor, v->autor);
    QCOMPARE(pronto.pedido.inicio, 90);
    QCOMPARE(pronto.tempoSalvo, -1); // in no category
    QCOMPARE(nucleo->videoAtual().id, v->id);
    QCOMPARE(nucleo->pedidoAtual().id, v->id);
    bool pedido1 = false;
    for (const Requisicao& r : servidor.requisicoes())
        pedido1 |= r.caminho.startsWith(pedidoDoVideo) &&
                   (r.caminho.contains(v->id) || r.corpo.contains(v->id.toUtf8()));
    QVERIFY(pedido1);
    // The 2015 service plays in the site's own page; the others in ours.
    if (servico == u"v2"_s)
        QVERIFY(pronto.paginaSite.toString().contains(u"/v/"_s + v->id));
    else
        QVERIFY(pronto.paginaSite.isEmpty());
}

void TesteNucleo::tocarFalhaDeixaOAtual() {
    auto nucleo = novoNucleo(u"v2"_s);
    PedidoTocar bom;
    bom.id = idNormal();
    QVERIFY(nucleo->tocar(bom));
    QSignalSpy prontos(nucleo.get(), &Nucleo::videoPronto);
    QSignalSpy falhas(nucleo.get(), &Nucleo::falhou);
    PedidoTocar ruim;
    ruim.id = idDesconhecido();
    ruim.categoria = 7;
    QVERIFY(nucleo->tocar(ruim));
    QCOMPARE(prontos.count(), 0);
    QCOMPARE(falhas.count(), 1);
    QCOMPARE(falhas.at(0).at(0).value<Nucleo::Comando>(), Nucleo::Comando::tocar);
    QCOMPARE(falhas.at(0).at(1).toString(), nucleo->catalogo().texto(128));
    QCOMPARE(nucleo->videoAtual().id, idNormal());
    QCOMPARE(nucleo->pedidoAtual().id, idNormal());
    // The category a play names is the current one from its start, as the play button always took it.
    QCOMPARE(nucleo->categoriaAtual(), 7);
    QVERIFY(!nucleo->ocupado());
}

void TesteNucleo::tocarRecusadoEnquantoOcupado() {
    auto nucleo = novoNucleo(u"v2"_s);
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    QSignalSpy comecos(nucleo.get(), &Nucleo::tocarComecou);
    auto outro = nucleo->ocupacao().ocupar(u"outro"_s);
    QVERIFY(outro);
    PedidoTocar pedido;
    pedido.id = idNormal();
    pedido.categoria = 3;
    QVERIFY(!nucleo->tocar(pedido));
    QCOMPARE(recusas.count(), 1);
    QCOMPARE(comecos.count(), 0);
    QCOMPARE(nucleo->categoriaAtual(), 0);
    QVERIFY(servidor.requisicoes().isEmpty());
    outro.reset();
    QVERIFY(!nucleo->ocupado());
}

void TesteNucleo::enderecoDeFora() {
    auto nucleo = novoNucleo(u"web"_s);
    nucleo->definirCategoriaAtual(5);
    QList<PedidoTocar> comecos;
    connect(nucleo.get(), &Nucleo::tocarComecou, this, [&](const PedidoTocar& p) { comecos.append(p); });
    QSignalSpy avisos(nucleo.get(), &Nucleo::aviso);
    QSignalSpy prontos(nucleo.get(), &Nucleo::videoPronto);
    const QString endereco = u"youtu.be/"_s + idLongo() + u"?t=1m5s"_s;
    QVERIFY(nucleo->tocarEndereco(u"  "_s + endereco + u' '));
    // From the event loop: whoever handed it (a call on the bus) has had its answer.
    QCOMPARE(comecos.size(), 0);
    QTRY_COMPARE(prontos.count(), 1);
    QCOMPARE(comecos.size(), 1);
    QCOMPARE(comecos.constFirst().id, idLongo());
    QCOMPARE(comecos.constFirst().inicio, 65);
    QCOMPARE(comecos.constFirst().endereco, endereco);
    // Handed from outside, it plays from no category, whatever played before.
    QCOMPARE(comecos.constFirst().categoria, 0);
    QCOMPARE(nucleo->categoriaAtual(), 0);

    const QString outro = u"https://example.org/watch?v="_s + idLongo();
    QVERIFY(!nucleo->tocarEndereco(outro));
    QCOMPARE(avisos.count(), 0);
    QTRY_COMPARE(avisos.count(), 1);
    QCOMPARE(avisos.at(0).at(0).toString(), nucleo->textoNaoEnderecoVideo(outro));
    QVERIFY(avisos.at(0).at(0).toString().contains(outro));
    QCOMPARE(comecos.size(), 1);
}

void TesteNucleo::enderecoDeForaEsperaAVez() {
    auto nucleo = novoNucleo(u"web"_s);
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    QList<PedidoTocar> comecos;
    connect(nucleo.get(), &Nucleo::tocarComecou, this, [&](const PedidoTocar& p) { comecos.append(p); });
    auto outro = nucleo->ocupacao().ocupar(u"outro"_s);
    QVERIFY(outro);
    QVERIFY(nucleo->tocarEndereco(u"youtu.be/"_s + idNormal()));
    QVERIFY(nucleo->tocarEndereco(u"https://www.youtube.com/watch?v="_s + idLongo()));
    QTest::qWait(100);
    // Not refused as a click would be: it waits for the command that runs.
    QCOMPARE(recusas.count(), 0);
    QCOMPARE(comecos.size(), 0);
    outro.reset();
    QTRY_COMPARE(comecos.size(), 1);
    QCOMPARE(comecos.constFirst().id, idLongo()); // the last one handed
    QTest::qWait(100);
    QCOMPARE(comecos.size(), 1);
    QVERIFY(!nucleo->ocupado());
}

void TesteNucleo::argumentosDaJanela_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("erro"); // the start of the complaint; empty: none
    const QString curto = u"youtu.be/dQw4w9WgXcQ"_s;
    QTest::newRow("none") << QStringList{} << QString() << QString();
    QTest::newRow("an address") << QStringList{curto} << curto << QString();
    QTest::newRow("Qt's options and their values around it")
        << QStringList{u"-platform"_s, u"offscreen"_s,         u"--style"_s,  u"fusion"_s, curto,
                       u"-reverse"_s,  u"-stylesheet=a.qss"_s, u"-display"_s, u":1"_s}
        << curto << QString();
    QTest::newRow("an id that begins with a dash, after --")
        << QStringList{u"--"_s, u"-abcdefghij"_s} << u"-abcdefghij"_s << QString();
    QTest::newRow("an unknown option")
        << QStringList{curto, u"--bogus"_s} << QString() << u"unknown option --bogus"_s;
    QTest::newRow("a value left without its option's name")
        << QStringList{u"-style"_s} << QString() << u"unknown option -style"_s;
    QTest::newRow("two addresses") << QStringList{curto, u"youtu.be/aaaaaaaaaaa"_s} << QString()
                                   << u"one address at a time"_s;
}

void TesteNucleo::argumentosDaJanela() {
    QFETCH(QStringList, argumentos);
    QFETCH(QString, endereco);
    QFETCH(QString, erro);
    const ArgumentosJanela lido = lerArgumentosJanela(argumentos);
    QCOMPARE(lido.endereco, endereco);
    QVERIFY2(erro.isEmpty() ? lido.erro.isEmpty() : lido.erro.startsWith(erro), qPrintable(lido.erro));
}

void TesteNucleo::pesquisaDaRegistros() {
    auto nucleo = novoNucleo(u"web"_s);
    QList<ResultadosPesquisa> resultados;
    connect(nucleo.get(), &Nucleo::resultadosProntos, this,
            [&](const ResultadosPesquisa& r) { resultados.append(r); });
    PedidoPesquisa pedido;
    pedido.palavras = u"rock"_s;
    pedido.modelo = u"cartoes.html"_s;
    QVERIFY(nucleo->pesquisar(pedido));
    QCOMPARE(resultados.size(), 1);
    const ResultadosPesquisa& r = resultados.constFirst();
    QVERIFY(r.entradas.size() >= 3);
    QCOMPARE(r.largura, ArquivoIni(pastaAplicativo() + u"templates_search/cartoes.html"_s)
                            .lerInteiro(u"setup"_s, u"width_form"_s, 230));
    // The page shows the records, and was written where the results window reads it.
    QVERIFY(r.pagina.contains(enderecoAssistir(r.entradas.constFirst().id)));
    QCOMPARE(QString::fromUtf8(lerArquivo(r.arquivo)).remove(QChar(0xFEFF)), r.pagina);
    QStringList ids;
    for (const EntradaPesquisa& e : r.entradas)
        ids.append(e.id);
    QCOMPARE(nucleo->lista().ids(), ids);

    // A template that is missing fails the search with the message of a failed search.
    QSignalSpy falhas(nucleo.get(), &Nucleo::falhou);
    pedido.modelo = u"nao_existe.html"_s;
    QVERIFY(nucleo->pesquisar(pedido));
    QCOMPARE(falhas.count(), 1);
    QCOMPARE(falhas.at(0).at(1).toString(), nucleo->catalogo().texto(128));
    QCOMPARE(resultados.size(), 1);
}

void TesteNucleo::proximoEAnteriorPelosResultados() {
    auto nucleo = novoNucleo(u"web"_s);
    PedidoPesquisa pesquisa;
    pesquisa.palavras = u"rock"_s;
    pesquisa.modelo = u"cartoes.html"_s;
    QVERIFY(nucleo->pesquisar(pesquisa));
    const QStringList ids = nucleo->lista().ids();
    QVERIFY(ids.size() >= 3);

    QSignalSpy mudancas(nucleo.get(), &Nucleo::listaMudou);
    PedidoTocar segundo;
    segundo.id = ids.at(1);
    QVERIFY(nucleo->tocar(segundo));
    QCOMPARE(mudancas.count(), 1);
    QCOMPARE(nucleo->lista().anterior(), ids.at(0));
    QCOMPARE(nucleo->lista().proximo(), ids.at(2));
    QVERIFY(nucleo->proximo());
    QCOMPARE(nucleo->videoAtual().id, ids.at(2));
    QVERIFY(nucleo->anterior());
    QVERIFY(nucleo->anterior());
    QCOMPARE(nucleo->videoAtual().id, ids.at(0));
    // At the ends there is nothing further.
    QVERIFY(!nucleo->podeAnterior());
    QVERIFY(!nucleo->anterior());
    PedidoTocar ultimo;
    ultimo.id = ids.constLast();
    QVERIFY(nucleo->tocar(ultimo));
    QVERIFY(!nucleo->podeProximo());

    // While another command runs, next does nothing and says nothing.
    PedidoTocar primeiro;
    primeiro.id = ids.at(0);
    QVERIFY(nucleo->tocar(primeiro));
    QSignalSpy recusas(&nucleo->ocupacao(), &EstadoOcupado::recusado);
    auto outro = nucleo->ocupacao().ocupar(u"outro"_s);
    QVERIFY(!nucleo->proximo());
    QCOMPARE(recusas.count(), 0);
    outro.reset();
    QCOMPARE(nucleo->videoAtual().id, ids.at(0));

    // A video in no list has neither.
    PedidoTocar solto;
    solto.id = idDescricaoVazia();
    if (!ids.contains(solto.id)) {
        QVERIFY(nucleo->tocar(solto));
        QVERIFY(!nucleo->podeProximo() && !nucleo->podeAnterior());
    }
}

void TesteNucleo::proximoEAnteriorPelaCategoria() {
    auto nucleo = novoNucleo(u"web"_s);
    QSqlDatabase bd = nucleo->bd();
    QVERIFY(bd.isOpen());
    QVERIFY(inserirBiblioteca(bd, u"Música"_s));
    QVERIFY(inserirCategoria(bd, u"Rock"_s, 1));
    const qint64 categoria = listarCategorias(bd, 1).constFirst().codigo;
    // Inserted in this order; listed newest upload first by default, in insertion order when asked.
    const QStringList ids{idNormal(), idLongo(), idMil()};
    const QStringList datas{u"2010-01-01"_s, u"2012-01-01"_s, u"2011-01-01"_s};
    for (int i = 0; i < ids.size(); ++i) {
        LinhaVideo v;
        v.codigo = ids.at(i);
        v.titulo = ids.at(i);
        v.categoria = categoria;
        v.data = QLocale().toString(QDate::fromString(datas.at(i), Qt::ISODate), QLocale::ShortFormat);
        QVERIFY(inserirVideo(bd, v));
    }
    PedidoTocar pedido;
    pedido.id = idMil();
    pedido.categoria = categoria;
    QVERIFY(nucleo->tocar(pedido));
    QCOMPARE(nucleo->lista().categoria(), categoria);
    QCOMPARE(nucleo->lista().anterior(), idLongo());
    QCOMPARE(nucleo->lista().proximo(), idNormal());

    // The order the library window shows is the one followed, also by the plays after it.
    pedido.ordem = clausulaOrdem(0);
    QVERIFY(nucleo->tocar(pedido));
    QCOMPARE(nucleo->lista().anterior(), idLongo());
    QVERIFY(!nucleo->lista().proximo());
    pedido.id = idNormal();
    pedido.ordem.reset();
    QVERIFY(nucleo->tocar(pedido));
    QVERIFY(!nucleo->lista().anterior());
    QCOMPARE(nucleo->lista().proximo(), idLongo());
    // Next keeps to the category, and counts as played from it (kept for the start page).
    QVERIFY(nucleo->proximo());
    QCOMPARE(nucleo->videoAtual().id, idLongo());
    QCOMPARE(nucleo->categoriaAtual(), categoria);
    QCOMPARE(ultimosTocados(bd).constFirst().id, idLongo());

    // A category that does not hold the video leads nowhere.
    PedidoTocar fora;
    fora.id = idSemAvaliacao();
    fora.categoria = categoria;
    QVERIFY(nucleo->tocar(fora));
    QCOMPARE(nucleo->lista().categoria(), 0);
    QVERIFY(!nucleo->podeProximo() && !nucleo->podeAnterior());
}

void TesteNucleo::listaDeUmFeed() {
    // A play from a list of its own (a feed) follows that list from then on.
    auto nucleo = novoNucleo(u"web"_s);
    PedidoTocar pedido;
    pedido.id = idLongo();
    pedido.lista = QStringList{idNormal(), idLongo(), idLongo(), idMil()};
    QVERIFY(nucleo->tocar(pedido));
    QCOMPARE(nucleo->lista().anterior(), idNormal());
    QCOMPARE(nucleo->lista().proximo(), idMil());
    QVERIFY(nucleo->proximo());
    QCOMPARE(nucleo->videoAtual().id, idMil());
    QCOMPARE(nucleo->lista().anterior(), idLongo());
}

QTEST_MAIN(TesteNucleo)
#include "teste_nucleo.moc"
