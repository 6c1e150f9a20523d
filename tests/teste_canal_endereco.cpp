// What the user types to follow a channel, and the channel each service finds for it on the fake server.
#include "base/enderecos.h"
#include "servidorYouTube.h"
#include "youtube/canalEndereco.h"
#include "youtube/servico.h"
#include "youtube/servicos.h"
#include "youtubeWebFake.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace mirvane;
using namespace mirvane::teste;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PedidoCanal::Tipo)

class TesteCanalEndereco : public QObject {
    Q_OBJECT

    ServidorYouTube servidor_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(servidor_.iniciar());
        definirEnderecos(servidor_.enderecos());
    }

    void reconhecer_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("reconhece");
        QTest::addColumn<PedidoCanal::Tipo>("tipo");
        QTest::addColumn<QString>("valor");
        using T = PedidoCanal::Tipo;
        const QString id = u"UCq3Ci-h945sbEYXpVlw7rJg"_s;
        QTest::newRow("id") << u"  "_s + id + u" "_s << true << T::id << id;
        QTest::newRow("handle") << u"@oficina.radio"_s << true << T::handle << u"@oficina.radio"_s;
        QTest::newRow("handle de outra escrita") << u"@ورشة"_s << true << T::handle << u"@ورشة"_s;
        QTest::newRow("endereco do canal")
            << u"https://www.youtube.com/channel/"_s + id + u"/videos"_s << true << T::id << id;
        QTest::newRow("endereco do handle, movel, sem esquema")
            << u"m.youtube.com/@oficina?si=abc"_s << true << T::handle << u"@oficina"_s;
        QTest::newRow("c") << u"http://youtube.com/c/OficinaRadio"_s << true << T::personalizado
                           << u"OficinaRadio"_s;
        QTest::newRow("user") << u"https://www.youtube.com/user/oficina/featured"_s << true << T::usuario
                              << u"oficina"_s;
        QTest::newRow("feed") << u"https://www.youtube.com/feeds/videos.xml?channel_id="_s + id << true
                              << T::id << id;
        QTest::newRow("site do servidor de testes") << u"http://127.0.0.1:8765/youtube.com/@sessentaaulas"_s
                                                    << true << T::handle << u"@sessentaaulas"_s;
        QTest::newRow("video") << u"https://www.youtube.com/watch?v=aB3dE5gH7j_"_s << false << T::id
                               << QString();
        QTest::newRow("outro site") << u"https://notyoutube.com/@x"_s << false << T::id << QString();
        QTest::newRow("nome solto") << u"Oficina Radio"_s << false << T::id << QString();
        QTest::newRow("handle com barra") << u"@a/../b"_s << false << T::id << QString();
        QTest::newRow("c sem nome") << u"youtube.com/c/"_s << false << T::id << QString();
        QTest::newRow("vazio") << QString() << false << T::id << QString();
    }
    void reconhecer() {
        QFETCH(QString, texto);
        QFETCH(bool, reconhece);
        QFETCH(PedidoCanal::Tipo, tipo);
        QFETCH(QString, valor);
        const std::optional<PedidoCanal> p = reconhecerCanal(texto);
        QCOMPARE(p.has_value(), reconhece);
        if (p) {
            QCOMPARE(p->tipo, tipo);
            QCOMPARE(p->valor, valor);
        }
    }

    // Each service finds the channel of a handle, a user name and a custom address, or says it has none.
    void resolver_data() {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("id");   // empty: ErroCanal with mensagem
        QTest::addColumn<QString>("nome"); // as the service gives it (web and invidious give none)
        QTest::addColumn<int>("mensagem");
        const QString handle = handleDoCanal(canal60());
        const QString usuario = ServidorYouTube::usuarioDoCanal(canal60());
        for (const QString& s : {u"web"_s, u"invidious"_s, u"v3"_s}) {
            const QString nome = s == u"v3"_s ? u"Sessenta Aulas"_s : QString();
            QTest::addRow("%s handle", qPrintable(s)) << s << handle << canal60() << nome << 0;
            QTest::addRow("%s user", qPrintable(s))
                << s << u"youtube.com/user/"_s + usuario << canal60() << nome << 0;
            QTest::addRow("%s c", qPrintable(s))
                << s << u"youtube.com/c/"_s + usuario << canal60() << nome << 0;
            QTest::addRow("%s ninguem", qPrintable(s))
                << s << u"@ninguemtemesse"_s << QString() << QString() << 560;
        }
        QTest::newRow("v2 id") << u"v2"_s << canal60() << canal60() << QString() << 0;
        QTest::newRow("v2 handle") << u"v2"_s << handle << QString() << QString() << 559;
    }
    void resolver() {
        QFETCH(QString, servico);
        QFETCH(QString, texto);
        QFETCH(QString, id);
        QFETCH(QString, nome);
        QFETCH(int, mensagem);
        EscolhaServico e;
        e.servico = servico;
        e.chave = u"uma-chave"_s;
        e.instancia = instanciaInvidious(servidor_.base());
        QNetworkAccessManager cliente;
        const std::optional<PedidoCanal> pedido = reconhecerCanal(texto);
        QVERIFY(pedido);
        try {
            const CanalResolvido r = novoServicoYouTube(e)->resolverCanal(cliente, *pedido);
            QCOMPARE(r.id, id);
            QCOMPARE(r.nome, nome);
            QCOMPARE(r.handle, pedido->tipo == PedidoCanal::Tipo::handle ? texto : QString());
            QCOMPARE(0, mensagem);
        } catch (const ErroCanal& erro) {
            QCOMPARE(erro.mensagem(), mensagem);
        }
    }
};

QTEST_GUILESS_MAIN(TesteCanalEndereco)
#include "teste_canal_endereco.moc"
