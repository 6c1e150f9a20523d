// Compacting and repairing the library file, on files built and damaged here: a shrunk file with the
// same rows, and a repair that brings back every row that could still be read, keeps the damaged file
// beside the new one and leaves the title search agreeing with LIKE.
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/canaisSeguidos.h"
#include "biblioteca/retomada.h"
#include "biblioteca/manutencaoBanco.h"
#include "limiteTamanhoArquivo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace mirvane;
using mirvane::teste::LimiteTamanhoArquivo;
using namespace Qt::StringLiterals;

namespace {

const QString conexao = u"bdTeste"_s;
constexpr int tamanhoPagina = 4096;
const QStringList tabelas = {u"tb_biblioteca"_s, u"tb_categoria"_s, u"tb_videos"_s};

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

void estragarPagina(const QString& arquivo, qint64 pagina) {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((pagina - 1) * tamanhoPagina));
    QCOMPARE(f.write(QByteArray(tamanhoPagina, '\xff')), tamanhoPagina);
}

// Every row of the three tables, as text, by "table rowid".
using Linhas = QMap<QString, QString>;

// The names' upper-case keys are left out, as todasLinhas leaves them.
QString textoLinha(const QSqlQuery& q) {
    QStringList campos;
    for (int i = 0; i < q.record().count(); ++i)
        if (!q.record().fieldName(i).endsWith(u"_chave"_s))
            campos.append(q.value(i).toString());
    return campos.join(u'|');
}

// The rows a reader can still get one by one by their row numbers, up to maior in each table. The
// schema checks are relaxed as any recovery tool relaxes them: a cut file is otherwise refused whole.
// foraDoLayout: those with nothing in a column the layout requires (a row cut in half by a truncation
// reads so), which a library file cannot hold.
struct Legiveis {
    Linhas linhas;
    QSet<QString> foraDoLayout;
};

Legiveis linhasLegiveis(const QString& arquivo, qint64 maior) {
    Legiveis legiveis;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"leitor"_s);
        bd.setDatabaseName(arquivo);
        bd.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (bd.open()) {
            QSqlQuery(bd).exec(u"PRAGMA writable_schema = ON"_s);
            for (const QString& t : tabelas) {
                QSqlQuery q(bd);
                if (!q.prepare(u"SELECT * FROM %1 WHERE rowid = ?"_s.arg(t)))
                    continue;
                QSet<QString> exigidas;
                QSqlQuery colunas(bd);
                if (colunas.exec(u"SELECT name FROM pragma_table_info('%1') WHERE \"notnull\""_s.arg(t)))
                    while (colunas.next())
                        exigidas.insert(colunas.value(0).toString());
                for (qint64 id = 1; id <= maior; ++id) {
                    q.addBindValue(id);
                    if (!q.exec() || !q.next())
                        continue;
                    const QString chave = t + u' ' + QString::number(id);
                    legiveis.linhas.insert(chave, textoLinha(q));
                    for (int i = 0; i < q.record().count(); ++i)
                        if (q.value(i).isNull() && exigidas.contains(q.record().fieldName(i)))
                            legiveis.foraDoLayout.insert(chave);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(u"leitor"_s);
    return legiveis;
}

// The names' upper-case keys are left out: they are made from the names, and older layouts lack them.
Linhas todasLinhas(const QSqlDatabase& bd) {
    Linhas linhas;
    for (const QString& t : tabelas) {
        QSqlQuery q(bd);
        if (!q.exec(u"SELECT rowid, * FROM %1"_s.arg(t)))
            qFatal("%s", qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList campos;
            for (int i = 1; i < q.record().count(); ++i)
                if (!q.record().fieldName(i).endsWith(u"_chave"_s))
                    campos.append(q.value(i).toString());
            linhas.insert(t + u' ' + q.value(0).toString(), campos.join(u'|'));
        }
    }
    return linhas;
}

qint64 umValor(const QSqlDatabase& bd, const QString& sql) {
    QSqlQuery q(bd);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -999;
}

// Every search of the list finds, count and pages, exactly the rows of LIKE over the lowered titles.
void conferirBusca(const QSqlDatabase& bd) {
    const QStringList buscas = {u"marca"_s, u"VÍDEO 1"_s, u"1_3"_s, u"ação%7"_s, u"nada disso"_s};
    QSqlQuery like(bd);
    QVERIFY(like.prepare(u"SELECT video_codigo FROM tb_videos"
                         " WHERE lower(video_titulo) LIKE lower('%' || ? || '%') ORDER BY video_id"_s));
    for (const QString& b : buscas) {
        like.addBindValue(b);
        QVERIFY(like.exec());
        QStringList esperados;
        while (like.next())
            esperados.append(like.value(0).toString());
        QCOMPARE(contarBusca(bd, b), esperados.size());
        QStringList achados;
        for (qint64 linha = 1; linha <= esperados.size(); linha += videosPorPagina)
            for (const LinhaVideo& v : listarPaginaBusca(bd, b, linha))
                achados.append(v.codigo);
        QCOMPARE(achados, esperados);
    }
}

QStringList arquivosDaPasta(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TesteManutencao : public QObject {
    Q_OBJECT

private:
    QTemporaryDir raiz_;
    QString pasta_;
    QString arquivo_;
    int vez_ = 0;

    // A library of three categories and `videos` videos, the last five removed again, closed.
    // Video `marcado` has "MARCA DO MEIO" in its title.
    void construir(int videos, qint64 marcado = 0) {
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QVERIFY(inserirBiblioteca(bd, u"Música"_s));
        QVERIFY(inserirBiblioteca(bd, u"Filmes"_s));
        for (int c = 1; c <= 3; ++c)
            QVERIFY(inserirCategoria(bd, u"Categoria %1"_s.arg(c), c == 3 ? 2 : 1));
        QSqlQuery q(bd);
        QVERIFY(q.exec(u"BEGIN"_s));
        for (int i = 1; i <= videos; ++i) {
            LinhaVideo v;
            v.codigo = u"v%1"_s.arg(i, 10, 10, QLatin1Char('0'));
            v.titulo = u"Vídeo %1 de Ação %2"_s.arg(i).arg(i == marcado ? u"MARCA DO MEIO"_s : u"comum"_s);
            v.tempo = i;
            v.data = u"0%1/02/2015"_s.arg(i % 9 + 1);
            v.canal = u"Canal %1"_s.arg(i % 17);
            v.descricao = u"Descrição longa o bastante para encher as páginas, número %1."_s.arg(i);
            v.categoria = i % 3 + 1;
            v.canalId = u"UC%1"_s.arg(i % 17);
            v.tempoSalvo = i % 5;
            QVERIFY(inserirVideo(bd, v));
        }
        QVERIFY(q.exec(u"COMMIT"_s));
        QVERIFY(q.exec(u"DELETE FROM tb_videos WHERE video_id > %1"_s.arg(videos - 5)));
        q = QSqlQuery();
        bd = QSqlDatabase();
        fecharBancoDados(conexao);
        QVERIFY(!QFile::exists(arquivo_ + u"-wal"_s));
    }

    qint64 paginaDe(const QByteArray& marca) {
        const qsizetype onde = conteudo(arquivo_).indexOf(marca);
        return onde < 0 ? -1 : onde / tamanhoPagina + 1;
    }

    qint64 raizDoIndice(const QString& indice) {
        qint64 raiz = -1;
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"raiz"_s);
            bd.setDatabaseName(arquivo_);
            if (bd.open())
                raiz = umValor(bd, u"SELECT rootpage FROM sqlite_master WHERE name = '%1'"_s.arg(indice));
        }
        QSqlDatabase::removeDatabase(u"raiz"_s);
        return raiz;
    }

private slots:
    void initTestCase() {
        QVERIFY(raiz_.isValid());
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void init() {
        pasta_ = raiz_.filePath(u"caso%1"_s.arg(++vez_));
        QVERIFY(QDir().mkpath(pasta_));
        arquivo_ = pasta_ + u"/bd_library.abs"_s;
    }

    void cleanup() { fecharBancoDados(conexao); }

    void compactar() {
        construir(50);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QSqlQuery q(bd);
        QVERIFY(q.exec(u"BEGIN"_s));
        for (int i = 0; i < 3000; ++i) {
            LinhaVideo v;
            v.codigo = u"temporario%1"_s.arg(i);
            v.titulo = u"Passageiro %1"_s.arg(i);
            v.descricao = QString(300, u'd');
            v.categoria = 3;
            QVERIFY(inserirVideo(bd, v));
        }
        QVERIFY(q.exec(u"COMMIT"_s));
        QVERIFY(q.exec(u"DELETE FROM tb_videos WHERE video_codigo LIKE 'temporario%'"_s));
        q = QSqlQuery();
        const Linhas antes = todasLinhas(bd);
        bd = QSqlDatabase();
        fecharConexoesBiblioteca(conexao);
        const qint64 tamanhoAntes = QFileInfo(arquivo_).size() + QFileInfo(arquivo_ + u"-wal"_s).size();

        compactarBancoDados(arquivo_);

        QVERIFY2(QFileInfo(arquivo_).size() < tamanhoAntes / 4,
                 qPrintable(u"%1 -> %2"_s.arg(tamanhoAntes).arg(QFileInfo(arquivo_).size())));
        QCOMPARE(QFileInfo(arquivo_ + u"-wal"_s).size(), 0);
        bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(todasLinhas(bd), antes);
        conferirBusca(bd);
        bd = QSqlDatabase();
        fecharBancoDados(conexao);

        // A file that is not there is not made by compacting.
        QVERIFY_THROWS_EXCEPTION(Erro, compactarBancoDados(pasta_ + u"/nenhum.abs"_s));
        QVERIFY(!QFile::exists(pasta_ + u"/nenhum.abs"_s));
    }

    // comBancoFechado runs the step with the main connection closed and opens it again, also when the
    // step fails.
    void comOBancoFechado() {
        construir(20);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        bool aberto = true;
        comBancoFechado(
            bd, arquivo_, [&] { aberto = QSqlDatabase::contains(conexao); }, conexao);
        QVERIFY(!aberto);
        QVERIFY(bd.isOpen());
        QCOMPARE(contarVideos(bd, 1), 5);
        QVERIFY_THROWS_EXCEPTION(Erro, comBancoFechado(
                                           bd, arquivo_, [] { throw Erro(u"falhou"_s); }, conexao));
        QVERIFY(bd.isOpen());
        QCOMPARE(contarVideos(bd, 1), 5);
        bd = QSqlDatabase();
    }

    void repararDanificado_data() {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<bool>("perdeLinhas");
        QTest::newRow("página de índice") << u"indice"_s << false;
        QTest::newRow("página da tabela no meio dos vídeos") << u"tabela"_s << true;
        QTest::newRow("arquivo cortado") << u"cortado"_s << true;
        QTest::newRow("página da tabela, com o log ao lado") << u"log"_s << true;
        QTest::newRow("tabela apagada") << u"apagada"_s << true;
    }

    void repararDanificado() {
        QFETCH(QString, dano);
        QFETCH(bool, perdeLinhas);
        constexpr int videos = 3000;
        construir(videos, videos / 2);
        Linhas antes;
        {
            QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
            antes = todasLinhas(bd);
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        if (dano == u"indice"_s) {
            estragarPagina(arquivo_, raizDoIndice(u"ix_videos_categoria"_s));
        } else if (dano == u"tabela"_s) {
            estragarPagina(arquivo_, paginaDe("MARCA DO MEIO"));
        } else if (dano == u"cortado"_s) {
            const QByteArray bytes = conteudo(arquivo_);
            gravar(arquivo_, bytes.left(bytes.size() * 6 / 10));
        } else if (dano == u"log"_s) {
            // The program stopped with rows still only in the log, and a page of the file is bad.
            const QString salvo = pasta_ + u"/salvo"_s;
            QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
            QSqlQuery q(bd);
            QVERIFY(q.exec(u"PRAGMA wal_autocheckpoint = 0"_s));
            LinhaVideo v;
            v.codigo = u"so_no_log01"_s;
            v.titulo = u"Só no log"_s;
            v.categoria = 2;
            QVERIFY(inserirVideo(bd, v));
            QVERIFY(QFile::copy(arquivo_, salvo));
            QVERIFY(QFile::copy(arquivo_ + u"-wal"_s, salvo + u"-wal"_s));
            antes = todasLinhas(bd);
            q = QSqlQuery();
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
            QFile::remove(arquivo_);
            QVERIFY(QFile::rename(salvo, arquivo_));
            QVERIFY(QFile::rename(salvo + u"-wal"_s, arquivo_ + u"-wal"_s));
            estragarPagina(arquivo_, paginaDe("MARCA DO MEIO"));
        } else {
            QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"apagar"_s);
            bd.setDatabaseName(arquivo_);
            QVERIFY(bd.open());
            QVERIFY(QSqlQuery(bd).exec(u"DROP TABLE tb_videos"_s));
            bd.close();
            bd = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"apagar"_s);
        }
        const Legiveis lidas = linhasLegiveis(arquivo_, videos + 10);
        const Linhas& legiveis = lidas.linhas;
        QCOMPARE(legiveis.size() < antes.size(), perdeLinhas);
        QVERIFY(legiveis.size() >= 5); // the libraries and categories at least
        const QByteArray danificado = conteudo(arquivo_);
        const QByteArray logDanificado = conteudo(arquivo_ + u"-wal"_s);

        const ResultadoReparo r = repararBancoDados(arquivo_);

        QVERIFY(r.refeito);
        QVERIFY(!r.problemas.isEmpty());
        // The damaged file, byte for byte, beside the new one, with its log.
        QCOMPARE(QFileInfo(r.copia).absolutePath(), QFileInfo(arquivo_).absolutePath());
        QVERIFY2(QFileInfo(r.copia).fileName().contains(QDate::currentDate().toString(u"yyyy-MM-dd"_s)),
                 qPrintable(r.copia));
        QVERIFY(conteudo(r.copia) == danificado);
        QVERIFY(conteudo(r.copia + u"-wal"_s) == logDanificado);
        QVERIFY(!QFile::exists(arquivo_ + u".novo"_s));

        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(umValor(bd, u"SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"_s),
                 0);
        const Linhas depois = todasLinhas(bd);
        // Every row read before is there as it was read, but for those the layout cannot hold, which the
        // repair counts as refused (the damaged file beside keeps them).
        qint64 foraDoLayout = 0;
        for (auto l = legiveis.cbegin(); l != legiveis.cend(); ++l) {
            if (lidas.foraDoLayout.contains(l.key()) && !depois.contains(l.key()))
                ++foraDoLayout;
            else
                QVERIFY2(depois.value(l.key()) == l.value(), qPrintable(l.key()));
        }
        QVERIFY(foraDoLayout <= r.linhasRecusadas);
        // Nothing made up: a row is as it was, or as the damaged file itself shows it (the half of a
        // page that a cut left).
        for (auto l = depois.cbegin(); l != depois.cend(); ++l)
            QVERIFY2(antes.value(l.key()) == l.value() || legiveis.value(l.key()) == l.value(),
                     qPrintable(l.key()));
        qInfo("antes %lld legiveis %lld depois %lld ilegiveis %lld recusadas %lld", (long long)antes.size(),
              (long long)legiveis.size(), (long long)depois.size(), (long long)r.linhasIlegiveis,
              (long long)r.linhasRecusadas);
        QCOMPARE(r.linhasCopiadas, depois.size());
        if (!perdeLinhas)
            QCOMPARE(depois.size(), antes.size());
        // What the options say could not be recovered: exactly the lost rows where a page in the middle
        // went bad; something for a cut file. A table gone whole leaves no row numbers to count.
        const qint64 naoRecuperadas = r.linhasIlegiveis + r.linhasRecusadas;
        if (dano == u"tabela"_s || dano == u"log"_s)
            QCOMPARE(naoRecuperadas, antes.size() - depois.size());
        else if (dano == u"cortado"_s)
            QVERIFY(naoRecuperadas > 0);
        else if (!perdeLinhas)
            QCOMPARE(naoRecuperadas, 0);
        conferirBusca(bd);

        // Row numbers of rows removed before the damage are not handed out again (a dropped table took
        // its count with it).
        if (dano == u"apagada"_s) {
            bd = QSqlDatabase();
            return;
        }
        LinhaVideo novo;
        novo.codigo = u"depois00001"_s;
        novo.categoria = 1;
        QVERIFY(inserirVideo(bd, novo));
        QVERIFY(umValor(bd, u"SELECT video_id FROM tb_videos WHERE video_codigo = 'depois00001'"_s) > videos);
        bd = QSqlDatabase();
    }

    // A damaged file of the layout before the title search moved into memory: the repair brings back its
    // rows and leaves the old search tables and triggers behind; the usual upgrade then runs on it.
    void repararVersaoAntiga() {
        const QString antigo = QFINDTESTDATA("dados/bd_library_v5.abs");
        QVERIFY(!antigo.isEmpty());
        QVERIFY(QFile::copy(antigo, arquivo_));
        QFile(arquivo_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const Linhas antes = linhasLegiveis(arquivo_, 5000).linhas;
        QCOMPARE(antes.size(), 2 + 2 + 5);
        estragarPagina(arquivo_, raizDoIndice(u"tb_busca_blocos"_s));

        const ResultadoReparo r = repararBancoDados(arquivo_);

        QVERIFY(r.refeito);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(todasLinhas(bd), antes);
        QCOMPARE(umValor(bd, u"SELECT count(*) FROM sqlite_master WHERE name LIKE '%busca%'"_s), 0);
        QCOMPARE(umValor(bd, u"PRAGMA user_version"_s), interno::versaoEstrutura());
        conferirBusca(bd);
        bd = QSqlDatabase();
    }

    // What the layout keeps beside the library (followed channels, their feed, watched marks, resume places
    // and the videos last played) comes through a rebuild with its rows; the words of the feed's titles,
    // which are not copied, are made again.
    void repararGuardaCanaisSeguidos_data() {
        QTest::addColumn<int>("versao");
        QTest::newRow("versão atual") << 0;
        // Rebuilt at its own version, whose title words have no marks, and brought up to date after.
        QTest::newRow("versão 10") << 10;
    }
    void repararGuardaCanaisSeguidos() {
        QFETCH(int, versao);
        construir(300);
        const QDateTime agora(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
        const QStringList tabelasGuardadas = interno::tabelasGuardadasNoReparo();
        const auto conteudoGuardado = [&](const QSqlDatabase& bd) {
            QStringList linhas;
            for (const QString& t : tabelasGuardadas) {
                QSqlQuery q(bd);
                if (!q.exec(u"SELECT * FROM %1 ORDER BY 1"_s.arg(t)))
                    qFatal("%s", qPrintable(q.lastError().text()));
                while (q.next())
                    linhas.append(t + u' ' + textoLinha(q));
            }
            return linhas;
        };
        QStringList antes;
        {
            QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
            QVERIFY(seguirCanal(bd, {u"UCum"_s, u"Canal Um"_s, u"@um"_s}, agora) == EstadoSeguir::novo);
            QList<EntradaFeed> entradas;
            for (int i = 0; i < 40; ++i)
                entradas.append({u"f%1"_s.arg(i, 10, 10, QLatin1Char('0')), u"Título número %1"_s.arg(i),
                                 agora.addSecs(-60 * i), i % 2 ? std::optional<qint64>(i) : std::nullopt,
                                 std::nullopt, TipoVideoFeed::normal});
            gravarFeedCanal(bd, u"UCum"_s, {}, entradas, {546, {}, false}, agora);
            QVERIFY(marcarAssistido(bd, u"f0000000003"_s, agora));
            QVERIFY(gravarRetomar(bd, u"v0000000007"_s, 95));
            QVERIFY(registrarTocado(bd, u"v0000000007"_s, u"Sete"_s, 2));
            if (versao == 10) {
                QSqlQuery q(bd);
                for (const QString& c : {u"DROP TRIGGER tr_feed_palavras_marcas"_s,
                                         u"ALTER TABLE tb_feed_palavras DROP COLUMN palavra_novo"_s,
                                         u"ALTER TABLE tb_feed_palavras DROP COLUMN palavra_curto"_s,
                                         u"PRAGMA user_version = 10"_s})
                    QVERIFY2(q.exec(c), qPrintable(q.lastError().text()));
            }
            antes = conteudoGuardado(bd);
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        QCOMPARE(antes.size(), 1 + 40 + 1 + 1 + 1);
        estragarPagina(arquivo_, raizDoIndice(u"ix_videos_categoria"_s));

        QVERIFY(repararBancoDados(arquivo_).refeito);

        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(conteudoGuardado(bd), antes);
        QCOMPARE(contarFeed(bd, {{}, false, u"NUMERO"_s, false}), 40);
        QCOMPARE(contarFeed(bd, {{}, true, u"titulo"_s, false}), 39);
        QCOMPARE(lerRetomar(bd, u"v0000000007"_s), 95);
        bd = QSqlDatabase();
    }

    // Names made twice survive a rebuild into one: in a damaged file of version 8 the rows come back at
    // that version and its upgrade merges them; in a file of version 9 whose index another tool dropped
    // before writing repeated keys, the rebuild merges them itself, where its index would refuse them.
    void repararNomesRepetidos_data() {
        QTest::addColumn<int>("versao");
        QTest::newRow("versão 8 danificada") << 8;
        QTest::newRow("versão 9 sem o índice") << 9;
    }

    void repararNomesRepetidos() {
        QFETCH(int, versao);
        {
            QSqlDatabase bd = interno::abrirConexaoSimples(arquivo_, conexao);
            interno::atualizarEstrutura(bd, versao);
            QSqlQuery q(bd);
            QStringList comandos;
            if (versao == 9)
                comandos
                    << u"DROP INDEX ux_biblioteca_chave"_s << u"DROP INDEX ux_categoria_chave"_s
                    << u"INSERT INTO tb_biblioteca VALUES (1, 'Música', 'MÚSICA'), (2, 'MÚSICA', 'MÚSICA'),"
                       " (3, 'música', 'MÚSICA')"_s
                    << u"INSERT INTO tb_categoria VALUES (1, 'Rock', 1, 'ROCK'), (2, 'ROCK', 2, 'ROCK'),"
                       " (3, 'rock', 3, 'ROCK')"_s;
            else
                comandos
                    << u"INSERT INTO tb_biblioteca VALUES (1, 'Música'), (2, 'MÚSICA'), (3, 'música')"_s
                    << u"INSERT INTO tb_categoria VALUES (1, 'Rock', 1), (2, 'ROCK', 2), (3, 'rock', 3)"_s;
            for (int i = 1; i <= 300; ++i)
                comandos << u"INSERT INTO tb_videos (video_codigo, video_titulo, video_categoria_codigo)"
                            " VALUES ('v%1', 'Vídeo %1 ação', %2)"_s.arg(i)
                                .arg(i % 3 + 1);
            for (const QString& sql : std::as_const(comandos))
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
            q = QSqlQuery();
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
        }
        if (versao == 8)
            estragarPagina(arquivo_, raizDoIndice(u"ix_videos_titulos"_s));

        const ResultadoReparo r = repararBancoDados(arquivo_);

        QVERIFY(r.refeito);
        QCOMPARE(r.linhasRecusadas, 0);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(listarBibliotecas(bd), QStringList{u"Música"_s});
        const QList<LinhaCategoria> categorias = listarCategorias(bd, 1);
        QCOMPARE(categorias.size(), 1);
        QCOMPARE(contarVideos(bd, categorias.first().codigo), 300);
        QCOMPARE(umValor(bd, u"SELECT count(*) FROM sqlite_master WHERE name LIKE 'ux_%'"_s), 2);
        QCOMPARE(criarCategoria(bd, u"rOCK"_s, 1).codigo, categorias.first().codigo);
        conferirBusca(bd);
        bd = QSqlDatabase();
    }

    // A file that is not a database at all: kept aside, and an empty library in its place.
    void repararQueNaoEBanco() {
        QByteArray lixo;
        for (int i = 0; i < 20000; ++i)
            lixo.append(static_cast<char>((i * 7919) % 251));
        gravar(arquivo_, lixo);
        const ResultadoReparo r = repararBancoDados(arquivo_);
        QVERIFY(r.refeito);
        QCOMPARE(r.linhasCopiadas, 0);
        QVERIFY(conteudo(r.copia) == lixo);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        QVERIFY(listarBibliotecas(bd).isEmpty());
        QVERIFY(inserirBiblioteca(bd, u"Nova"_s));
        bd = QSqlDatabase();
    }

    // A sound file: its indexes rebuilt, no copy, every row and the search as they were.
    void repararSao() {
        construir(200);
        QSqlDatabase bd = abrirBancoDados(arquivo_, conexao);
        const Linhas antes = todasLinhas(bd);
        bd = QSqlDatabase();
        fecharBancoDados(conexao);
        const QStringList arquivos = arquivosDaPasta(pasta_);

        const ResultadoReparo r = repararBancoDados(arquivo_);

        QVERIFY(!r.refeito);
        QVERIFY(r.copia.isEmpty());
        QVERIFY2(r.problemas.isEmpty(), qPrintable(r.problemas.join(u'\n')));
        QCOMPARE(arquivosDaPasta(pasta_), arquivos);
        bd = abrirBancoDados(arquivo_, conexao);
        QCOMPARE(todasLinhas(bd), antes);
        conferirBusca(bd);
        bd = QSqlDatabase();
    }

    // The damaged file cannot be copied aside (no room for it): the repair gives up with an error and
    // leaves the file and its folder exactly as they were.
    void repararSemCopia() {
        construir(3000);
        estragarPagina(arquivo_, raizDoIndice(u"ix_videos_categoria"_s));
        const QByteArray danificado = conteudo(arquivo_);
        const QStringList arquivos = arquivosDaPasta(pasta_);
        {
            const LimiteTamanhoArquivo limite(static_cast<rlim_t>(danificado.size() / 2));
            QVERIFY_THROWS_EXCEPTION(Erro, repararBancoDados(arquivo_));
        }
        QVERIFY(conteudo(arquivo_) == danificado);
        // No copy, whole or in part, and no fresh file; the check's read-only connection may leave the
        // empty log and shared memory SQLite keeps beside a file.
        QStringList depois = arquivosDaPasta(pasta_);
        depois.removeAll(u"bd_library.abs-shm"_s);
        if (depois.removeAll(u"bd_library.abs-wal"_s))
            QCOMPARE(QFileInfo(arquivo_ + u"-wal"_s).size(), 0);
        QCOMPARE(depois, arquivos);
        // With room again, the same file is repaired.
        const ResultadoReparo r = repararBancoDados(arquivo_);
        QVERIFY(r.refeito);
        QVERIFY(conteudo(r.copia) == danificado);
    }

    // Each repair of a damaged file keeps a copy aside; those of earlier repairs beyond the last three go,
    // with the files SQLite kept beside them, and nothing else in the folder is touched.
    void tresCopiasAoLado() {
        construir(300);
        const QStringList antigas = {
            u"bd_library-damaged-2020-01-01_100000.abs"_s, u"bd_library-damaged-2020-01-02_100000.abs"_s,
            u"bd_library-damaged-2020-01-02_100000-2.abs"_s, u"bd_library-damaged-2020-01-03_090000.abs"_s};
        for (const QString& nome : antigas)
            gravar(pasta_ + u'/' + nome, nome.toUtf8());
        gravar(pasta_ + u"/bd_library-damaged-2020-01-01_100000.abs-wal"_s, "log");
        const QStringList alheios = {u"bd_library-damaged-notas.txt"_s,
                                     u"outro-damaged-2019-01-01_100000.abs"_s};
        for (const QString& nome : alheios)
            gravar(pasta_ + u'/' + nome, "x");
        estragarPagina(arquivo_, raizDoIndice(u"ix_videos_categoria"_s));

        const ResultadoReparo r = repararBancoDados(arquivo_);

        QVERIFY(r.refeito);
        QStringList esperado = {QFileInfo(r.copia).fileName(), antigas[3], antigas[2]};
        esperado += alheios;
        esperado.append(QFileInfo(arquivo_).fileName());
        esperado.sort();
        QStringList ficaram = arquivosDaPasta(pasta_);
        ficaram.removeAll(u"bd_library.abs-shm"_s);
        ficaram.removeAll(u"bd_library.abs-wal"_s);
        // Reading the copy in WAL mode leaves SQLite's files beside it.
        ficaram.removeAll(QFileInfo(r.copia).fileName() + u"-shm"_s);
        ficaram.removeAll(QFileInfo(r.copia).fileName() + u"-wal"_s);
        QVERIFY2(ficaram == esperado, qPrintable(ficaram.join(u' ')));
    }

    // A file of a newer version is refused before anything is copied or changed.
    void repararMaisNovo() {
        construir(20);
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"versao"_s);
            bd.setDatabaseName(arquivo_);
            QVERIFY(bd.open());
            QVERIFY(QSqlQuery(bd).exec(u"PRAGMA user_version = 99"_s));
            bd.close();
        }
        QSqlDatabase::removeDatabase(u"versao"_s);
        const QByteArray bytes = conteudo(arquivo_);
        const QStringList arquivos = arquivosDaPasta(pasta_);
        QVERIFY_THROWS_EXCEPTION(Erro, repararBancoDados(arquivo_));
        QVERIFY(conteudo(arquivo_) == bytes);
        QCOMPARE(arquivosDaPasta(pasta_), arquivos);
    }
};

QTEST_GUILESS_MAIN(TesteManutencao)
#include "teste_manutencao.moc"
