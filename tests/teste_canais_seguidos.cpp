// The followed channels and their feed in the library file: new and known videos, watched marks, the
// filters and pages of the feed list, unfollowing, and a file of the layout before them.
#include "biblioteca/bancoDados.h"
#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/canaisSeguidos.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {

const QString conexao = u"bdTeste"_s;
const QDateTime agora(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);

EntradaFeed entrada(const QString& id, const QString& titulo, int horasAtras,
                    TipoVideoFeed tipo = TipoVideoFeed::normal) {
    EntradaFeed e;
    e.id = id;
    e.titulo = titulo;
    e.publicado = agora.addSecs(-3600LL * horasAtras);
    e.tipo = tipo;
    return e;
}

const ResultadoCanal atualizado{546, QString(), false};

QStringList ids(const QList<LinhaFeed>& linhas) {
    QStringList r;
    for (const LinhaFeed& l : linhas)
        r.append(l.id);
    return r;
}

} // namespace

class TesteCanaisSeguidos : public QObject {
    Q_OBJECT

    QTemporaryDir pasta_;
    QSqlDatabase bd_;

    QString arquivo() const { return pasta_.filePath(u"bd_library.abs"_s); }

private Q_SLOTS:
    void init() {
        QFile::remove(arquivo());
        bd_ = abrirBancoDados(arquivo(), conexao);
    }
    void cleanup() {
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao);
    }

    void seguirDuasVezes() {
        QCOMPARE(seguirCanal(bd_, {u"UCum"_s, QString(), u"@um"_s}, agora), EstadoSeguir::novo);
        // Again: nothing changes, but the name it lacked is filled in.
        QCOMPARE(seguirCanal(bd_, {u"UCum"_s, u"Canal Um"_s, u"@outro"_s}, agora.addDays(1)),
                 EstadoSeguir::existente);
        const auto c = lerCanalSeguido(bd_, u"UCum"_s);
        QVERIFY(c);
        QCOMPARE(c->nome, u"Canal Um"_s);
        QCOMPARE(c->handle, u"@um"_s);
        QCOMPARE(c->desde, agora);
        QVERIFY(!c->atualizado.isValid());

        const ResumoSeguir r = seguirCanais(
            bd_, {{u"UCum"_s, {}, {}}, {u"UCdois"_s, u"Dois"_s, {}}, {u"UCdois"_s, {}, {}}}, agora);
        QCOMPARE(r.novos, 1);
        QCOMPARE(r.existentes, 2);
        QCOMPARE(idsCanaisSeguidos(bd_), (QStringList{u"UCum"_s, u"UCdois"_s}));
    }

    void novosEConhecidos() {
        seguirCanal(bd_, {u"UCum"_s, {}, {}}, agora);
        GravacaoFeed g = gravarFeedCanal(
            bd_, u"UCum"_s, u"Canal Um"_s,
            {entrada(u"aaaaaaaaaa1"_s, u"Primeiro vídeo"_s, 3), entrada(u"aaaaaaaaaa2"_s, u"Segundo"_s, 2)},
            atualizado, agora);
        QVERIFY(g.seguido);
        QVERIFY(g.primeira);
        QCOMPARE(g.novos, (QStringList{u"aaaaaaaaaa1"_s, u"aaaaaaaaaa2"_s}));

        // Later: one new, one known whose title changed, one known as it was.
        EntradaFeed mudado = entrada(u"aaaaaaaaaa1"_s, u"Primeiro vídeo (remasterizado)"_s, 3);
        mudado.visualizacoes = 10;
        g = gravarFeedCanal(
            bd_, u"UCum"_s, QString(),
            {entrada(u"aaaaaaaaaa3"_s, u"Terceiro"_s, 1), mudado, entrada(u"aaaaaaaaaa2"_s, u"Segundo"_s, 2)},
            atualizado, agora.addSecs(7200));
        QVERIFY(!g.primeira);
        QCOMPARE(g.novos, QStringList{u"aaaaaaaaaa3"_s});
        QCOMPARE(g.conhecidos, 2);

        const QList<LinhaFeed> feed = listarPaginaFeed(bd_, {}, 1);
        QCOMPARE(ids(feed), (QStringList{u"aaaaaaaaaa3"_s, u"aaaaaaaaaa2"_s, u"aaaaaaaaaa1"_s}));
        QCOMPARE(feed[2].titulo, u"Primeiro vídeo (remasterizado)"_s);
        QCOMPARE(feed[2].visualizacoes, 10);
        QCOMPARE(feed[2].vistoEm, agora); // first seen stays
        QCOMPARE(feed[0].vistoEm, agora.addSecs(7200));
        QVERIFY(!feed[0].duracao); // unknown, not 0
        QCOMPARE(feed[0].canalNome, u"Canal Um"_s);
        // The words follow the new title.
        QCOMPARE(contarFeed(bd_, {{}, false, u"remasterizado"_s, false}), 1);

        const auto c = lerCanalSeguido(bd_, u"UCum"_s);
        QCOMPARE(c->atualizado, agora.addSecs(7200));
        QCOMPARE(c->resultado.mensagem, 546);
        QCOMPARE(c->videos, 3);
        QCOMPARE(c->novos, 3);

        // A channel unfollowed while its refresh ran stores nothing.
        QVERIFY(!gravarFeedCanal(bd_, u"UCoutro"_s, u"X"_s, {entrada(u"bbbbbbbbbb1"_s, u"x"_s, 1)},
                                 atualizado, agora)
                     .seguido);
        QCOMPARE(contarFeed(bd_, {}), 3);
    }

    void assistidosSobrevivem() {
        seguirCanal(bd_, {u"UCum"_s, {}, {}}, agora);
        // Played from the library before the feed brought it: it comes in as watched.
        QVERIFY(marcarAssistido(bd_, u"aaaaaaaaaa2"_s, agora));
        gravarFeedCanal(bd_, u"UCum"_s, {},
                        {entrada(u"aaaaaaaaaa1"_s, u"Um"_s, 2), entrada(u"aaaaaaaaaa2"_s, u"Dois"_s, 1)},
                        atualizado, agora);
        QVERIFY(marcarAssistido(bd_, u"aaaaaaaaaa1"_s, agora));
        QVERIFY(marcarAssistido(bd_, u"aaaaaaaaaa1"_s, agora)); // twice is once
        gravarFeedCanal(bd_, u"UCum"_s, {},
                        {entrada(u"aaaaaaaaaa1"_s, u"Um"_s, 2), entrada(u"aaaaaaaaaa3"_s, u"Três"_s, 0)},
                        atualizado, agora);
        QCOMPARE(ids(listarPaginaFeed(bd_, {{}, true, {}, false}, 1)), QStringList{u"aaaaaaaaaa3"_s});
        QCOMPARE(lerCanalSeguido(bd_, u"UCum"_s)->novos, 1);

        QCOMPARE(marcarFeedAssistido(bd_, {}, agora), 1);
        QCOMPARE(contarFeed(bd_, {{}, true, {}, false}), 0);
        QVERIFY(assistido(bd_, u"aaaaaaaaaa3"_s));
    }

    void deixarDeSeguirGuardaBiblioteca() {
        seguirCanal(bd_, {u"UCum"_s, {}, {}}, agora);
        seguirCanal(bd_, {u"UCdois"_s, {}, {}}, agora);
        gravarFeedCanal(bd_, u"UCum"_s, {}, {entrada(u"aaaaaaaaaa1"_s, u"Comum"_s, 1)}, atualizado, agora);
        gravarFeedCanal(bd_, u"UCdois"_s, {}, {entrada(u"bbbbbbbbbb1"_s, u"Comum"_s, 2)}, atualizado, agora);
        QVERIFY(inserirBiblioteca(bd_, u"B"_s));
        QVERIFY(inserirCategoria(bd_, u"C"_s, 1));
        LinhaVideo v;
        v.codigo = u"aaaaaaaaaa1"_s;
        v.titulo = u"Comum"_s;
        v.categoria = 1;
        QVERIFY(inserirVideo(bd_, v));
        QVERIFY(marcarAssistido(bd_, u"aaaaaaaaaa1"_s, agora));

        QVERIFY(deixarDeSeguir(bd_, u"UCum"_s));
        QVERIFY(!deixarDeSeguir(bd_, u"UCum"_s));
        QVERIFY(!segueCanal(bd_, u"UCum"_s));
        QCOMPARE(ids(listarPaginaFeed(bd_, {}, 1)), QStringList{u"bbbbbbbbbb1"_s});
        QCOMPARE(contarFeed(bd_, {{}, false, u"comum"_s, false}), 1);
        QVERIFY(videoNaCategoria(bd_, u"aaaaaaaaaa1"_s, 1));
        QVERIFY(assistido(bd_, u"aaaaaaaaaa1"_s));
        QSqlQuery q(bd_);
        QVERIFY(q.exec(u"SELECT count(*) FROM tb_feed_palavras"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void filtrosEPaginas_data() {
        QTest::addColumn<QString>("canal");
        QTest::addColumn<bool>("soNovos");
        QTest::addColumn<QString>("palavras");
        QTest::addColumn<bool>("semCurtos");
        QTest::newRow("tudo") << QString() << false << QString() << false;
        QTest::newRow("um canal") << u"UCdois"_s << false << QString() << false;
        QTest::newRow("so novos") << QString() << true << QString() << false;
        QTest::newRow("sem curtos") << QString() << false << QString() << true;
        QTest::newRow("palavra sem acento nem caixa") << QString() << false << u"MUSICA"_s << false;
        QTest::newRow("duas palavras") << QString() << false << u"música, par"_s << false;
        QTest::newRow("tudo junto") << u"UCum"_s << true << u"musica"_s << true;
        QTest::newRow("palavra so novos") << QString() << true << u"par"_s << false;
        QTest::newRow("palavra so novos sem curtos") << QString() << true << u"musica"_s << true;
        QTest::newRow("palavra sem curtos") << QString() << false << u"musica"_s << true;
        QTest::newRow("palavra que nao ha") << QString() << false << u"nenhuma"_s << false;
    }

    // Against the same list made in memory: the order (newest first, ties by arrival), the 50 a page with
    // nothing twice or left out, the count, and next and previous along the list.
    void filtrosEPaginas() {
        QFETCH(QString, canal);
        QFETCH(bool, soNovos);
        QFETCH(QString, palavras);
        QFETCH(bool, semCurtos);
        struct Esperada {
            QString id, canal, titulo;
            int horas;
            bool curto, assistido;
        };
        QList<Esperada> todas;
        for (const QString& c : {u"UCum"_s, u"UCdois"_s})
            seguirCanal(bd_, {c, {}, {}}, agora);
        for (int i = 0; i < 130; ++i) {
            const QString c = i % 3 == 0 ? u"UCdois"_s : u"UCum"_s;
            // Every fifth shares its hour with the one before: the tie goes by arrival.
            const int horas = 500 - i + (i % 5 == 0 ? 1 : 0);
            const QString titulo = i % 2 ? u"Música %1 par"_s.arg(i) : u"Ímpar %1"_s.arg(i);
            todas.append(
                {u"v%1"_s.arg(i, 10, 10, QLatin1Char('0')), c, titulo, horas, i % 7 == 0, i % 4 == 0});
        }
        for (const Esperada& e : todas) {
            gravarFeedCanal(
                bd_, e.canal, {},
                {entrada(e.id, e.titulo, e.horas, e.curto ? TipoVideoFeed::curto : TipoVideoFeed::normal)},
                atualizado, agora);
            if (e.assistido)
                marcarAssistido(bd_, e.id, agora);
        }
        // Marks and kinds changed after the words were written: another tool takes marks away, a later
        // refresh tells a short.
        QSqlQuery outra(bd_);
        for (Esperada& e : todas) {
            const int i = e.id.mid(1).toInt();
            if (e.assistido && i % 8 == 0) {
                QVERIFY(outra.exec(u"DELETE FROM tb_assistidos WHERE video_codigo = '%1'"_s.arg(e.id)));
                e.assistido = false;
            }
            if (!e.curto && i % 11 == 0) {
                gravarFeedCanal(bd_, e.canal, {}, {entrada(e.id, e.titulo, e.horas, TipoVideoFeed::curto)},
                                atualizado, agora);
                e.curto = true;
            }
        }
        QStringList esperados;
        QList<Esperada> ordem = todas;
        std::stable_sort(ordem.begin(), ordem.end(),
                         [](const Esperada& a, const Esperada& b) { return a.horas < b.horas; });
        // Among the same hour, the later arrival first.
        for (qsizetype i = 1; i < ordem.size(); ++i)
            if (ordem[i].horas == ordem[i - 1].horas)
                std::swap(ordem[i], ordem[i - 1]);
        const QStringList procuradas = palavrasTitulo(palavras);
        for (const Esperada& e : ordem) {
            const QStringList doTitulo = palavrasTitulo(e.titulo);
            if ((!canal.isEmpty() && e.canal != canal) || (soNovos && e.assistido) ||
                (semCurtos && e.curto) ||
                !std::all_of(procuradas.begin(), procuradas.end(),
                             [&](const QString& p) { return doTitulo.contains(p); }))
                continue;
            esperados.append(e.id);
        }

        const FiltroFeed filtro{canal, soNovos, palavras, semCurtos};
        QCOMPARE(contarFeed(bd_, filtro), esperados.size());
        QStringList achados;
        for (int p = 1; p <= 4; ++p) {
            const QList<LinhaFeed> pagina = listarPaginaFeed(bd_, filtro, p);
            QVERIFY(pagina.size() <= entradasPorPaginaFeed);
            achados += ids(pagina);
        }
        QCOMPARE(achados, esperados);
        for (qsizetype i = 0; i < esperados.size(); ++i) {
            QCOMPARE(vizinhoNoFeed(bd_, filtro, esperados[i], +1),
                     i + 1 < esperados.size() ? std::optional(esperados[i + 1]) : std::nullopt);
            QCOMPARE(vizinhoNoFeed(bd_, filtro, esperados[i], -1),
                     i > 0 ? std::optional(esperados[i - 1]) : std::nullopt);
        }
    }

    void duracoes() {
        seguirCanal(bd_, {u"UCum"_s, {}, {}}, agora);
        EntradaFeed conhecida = entrada(u"aaaaaaaaaa1"_s, u"Com duração"_s, 5);
        conhecida.duracao = 61;
        gravarFeedCanal(bd_, u"UCum"_s, {},
                        {conhecida, entrada(u"aaaaaaaaaa2"_s, u"Estreia"_s, 4),
                         entrada(u"aaaaaaaaaa3"_s, u"Sumido"_s, 3),
                         entrada(u"aaaaaaaaaa4"_s, u"Curto"_s, 2, TipoVideoFeed::curto)},
                        atualizado, agora);
        QCOMPARE(idsSemDuracao(bd_, 10), (QStringList{u"aaaaaaaaaa4"_s, u"aaaaaaaaaa3"_s, u"aaaaaaaaaa2"_s}));
        QCOMPARE(idsSemDuracao(bd_, 2).size(), 2);
        // The premiere comes back upcoming; the short keeps its kind; the third was not given.
        for (int vez = 0; vez < 3; ++vez)
            QVERIFY(gravarDuracoesFeed(bd_, idsSemDuracao(bd_, 10),
                                       {{u"aaaaaaaaaa2"_s, std::nullopt, TipoVideoFeed::agendado},
                                        {u"aaaaaaaaaa4"_s, 42, TipoVideoFeed::normal}}));
        // Asked three times and never given: left alone; the broadcast is asked again at every refresh.
        QCOMPARE(idsSemDuracao(bd_, 10), QStringList{u"aaaaaaaaaa2"_s});
        const QList<LinhaFeed> feed = listarPaginaFeed(bd_, {}, 1);
        QCOMPARE(feed[0].tipo, TipoVideoFeed::curto);
        QCOMPARE(feed[0].duracao, 42);
        QCOMPARE(feed[2].tipo, TipoVideoFeed::agendado);
        QCOMPARE(feed[3].duracao, 61);
        // A refresh does not put an unknown duration over a known one.
        gravarFeedCanal(bd_, u"UCum"_s, {}, {entrada(u"aaaaaaaaaa1"_s, u"Com duração"_s, 5)}, atualizado,
                        agora);
        QCOMPARE(listarPaginaFeed(bd_, {}, 1)[3].duracao, 61);
    }

    // A file of the layout before: the new tables come in, the library stays as it was.
    void atualizarDaVersao9() {
        cleanup();
        QFile::remove(arquivo());
        {
            QSqlDatabase bd = interno::abrirConexaoSimples(arquivo(), conexao);
            interno::atualizarEstrutura(bd, 9);
            QSqlQuery q(bd);
            QVERIFY(
                q.exec(u"INSERT INTO tb_biblioteca (biblioteca_nome, biblioteca_chave) VALUES ('B', 'B')"_s));
            QVERIFY(q.exec(
                u"INSERT INTO tb_categoria (categoria_nome, categoria_codigo_biblioteca, categoria_chave)"
                " VALUES ('C', 1, 'C')"_s));
            QVERIFY(q.exec(u"INSERT INTO tb_videos (video_codigo, video_titulo, video_categoria_codigo)"
                           " VALUES ('aaaaaaaaaa1', 'Velho', 1)"_s));
            q = QSqlQuery();
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        bd_ = abrirBancoDados(arquivo(), conexao);
        QSqlQuery q(bd_);
        QVERIFY(q.exec(u"PRAGMA user_version"_s) && q.next());
        QCOMPARE(q.value(0).toInt(), interno::versaoEstrutura());
        QVERIFY(videoNaCategoria(bd_, u"aaaaaaaaaa1"_s, 1));
        QCOMPARE(seguirCanal(bd_, {u"UCum"_s, {}, {}}, agora), EstadoSeguir::novo);
        QCOMPARE(
            gravarFeedCanal(bd_, u"UCum"_s, {}, {entrada(u"aaaaaaaaaa1"_s, u"Velho"_s, 1)}, atualizado, agora)
                .novos.size(),
            1);
    }

    // A file whose title words lack the marks: the upgrade gives them, and the filters see them.
    void atualizarDaVersao10() {
        cleanup();
        QFile::remove(arquivo());
        {
            QSqlDatabase bd = interno::abrirConexaoSimples(arquivo(), conexao);
            interno::atualizarEstrutura(bd, 10);
            QSqlQuery q(bd);
            QVERIFY(q.exec(u"INSERT INTO tb_canais_seguidos (canal_id, canal_desde) VALUES ('UCum', 'x')"_s));
            const char* const linhas[] = {
                "(1, 'aaaaaaaaaa1', 'UCum', 'Piano novo', '2026-11-30T10:00:00Z', 0, 'x')",
                "(2, 'aaaaaaaaaa2', 'UCum', 'Piano visto', '2026-11-30T11:00:00Z', 0, 'x')",
                "(3, 'aaaaaaaaaa3', 'UCum', 'Piano curto', '2026-11-30T12:00:00Z', 1, 'x')"};
            for (const char* linha : linhas) {
                QVERIFY(q.exec(u"INSERT INTO tb_feed (feed_codigo, feed_video, feed_canal, feed_titulo,"
                               " feed_publicado, feed_tipo, feed_visto_em) VALUES "_s +
                               QLatin1String(linha)));
                QVERIFY(q.exec(u"INSERT INTO tb_feed_palavras (palavra, feed_publicado, feed_codigo)"
                               " SELECT 'piano', feed_publicado, feed_codigo FROM tb_feed"
                               " WHERE feed_codigo = (SELECT max(feed_codigo) FROM tb_feed)"_s));
            }
            QVERIFY(q.exec(
                u"INSERT INTO tb_assistidos (video_codigo, assistido_em) VALUES ('aaaaaaaaaa2', 'x')"_s));
            q = QSqlQuery();
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        bd_ = abrirBancoDados(arquivo(), conexao);
        QCOMPARE(ids(listarPaginaFeed(bd_, {{}, true, u"piano"_s, true}, 1)), QStringList{u"aaaaaaaaaa1"_s});
        QCOMPARE(contarFeed(bd_, {{}, true, u"piano"_s, false}), 2);
        QCOMPARE(contarFeed(bd_, {{}, false, u"piano"_s, true}), 2);
    }
};

QTEST_GUILESS_MAIN(TesteCanaisSeguidos)
#include "teste_canais_seguidos.moc"
