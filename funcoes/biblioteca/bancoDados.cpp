#include "biblioteca/bancoDados.h"

#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/buscaTitulos.h"

#include "base/erro.h"
#include "base/pastas.h"
#include "base/textoJson.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirvane {

using interno::executar;
using interno::falhar;
using interno::tentar;
using interno::texto;
using interno::Transacao;

namespace {

// Layout version written to PRAGMA user_version; passos[v - 1] brings a file from v - 1 to v.
constexpr int versaoAtual = 11;

// What earlier layouts kept in the file for the title search, triggers first; version 6 drops it, and a
// repair leaves it out of the fresh file.
struct ObjetoAntigo {
    const char* tipo;
    const char* nome;
};
constexpr ObjetoAntigo objetosBuscaAntiga[] = {
    {"TRIGGER", "tr_videos_busca_inserir"},
    {"TRIGGER", "tr_videos_busca_titulo"},
    {"TRIGGER", "tr_videos_busca_remover"},
    {"TRIGGER", "tr_busca_versao_inserir"},
    {"TRIGGER", "tr_busca_versao_alterar"},
    {"TRIGGER", "tr_busca_versao_remover"},
    {"TRIGGER", "tr_busca_blocos_inserir"},
    {"TRIGGER", "tr_busca_blocos_alterar"},
    {"TRIGGER", "tr_busca_blocos_remover"},
    {"TRIGGER", "tr_busca_alterar"},
    {"TRIGGER", "tr_busca_remover"},
    {"INDEX", "ix_videos_busca"},
    {"INDEX", "ix_busca_mudancas_alteracao"},
    {"TABLE", "tb_busca_mudancas"},
    {"TABLE", "tb_busca_blocos"},
    {"TABLE", "tb_busca_versao"},
    {"TABLE", "tb_videos_busca"},
};

const QString colunasVideo =
    QStringLiteral("video_codigo, video_titulo, video_tempo, video_data, video_canal, video_descricao, "
                   "video_categoria_codigo, video_canalid, video_tempo_salvo");

// The clause texts the window keeps, and what each one runs. The date orders break ties by insertion
// so that a date shared by many videos never lets a row slip between two pages; so do the orders by
// title, channel and duration (the columns' headers), whose key is an expression (chavesOrdem).
const std::array<QString, 10> clausulas = {
    QStringLiteral("ORDER BY video_id ASC"),     QStringLiteral("ORDER BY video_id DESC"),
    QStringLiteral("ORDER BY video_data ASC"),   QStringLiteral("ORDER BY video_data DESC"),
    QStringLiteral("ORDER BY video_titulo ASC"), QStringLiteral("ORDER BY video_titulo DESC"),
    QStringLiteral("ORDER BY video_canal ASC"),  QStringLiteral("ORDER BY video_canal DESC"),
    QStringLiteral("ORDER BY video_tempo ASC"),  QStringLiteral("ORDER BY video_tempo DESC")};
// Titles and channels by the program's collation, letter case and accents aside (a NULL another tool
// wrote as empty); durations as numbers (a broadcast's -1 and -2 first).
const std::array<QString, 3> chavesOrdem = {
    QStringLiteral("coalesce(video_titulo, '') COLLATE mirvane_texto"),
    QStringLiteral("coalesce(video_canal, '') COLLATE mirvane_texto"),
    QStringLiteral("coalesce(video_tempo, 0)")};
// The key expression of an order past the four of the row number and the date.
const QString& chaveDaOrdem(std::size_t escolha) {
    return chavesOrdem[(escolha - 4) / 2];
}
QString ordemExecutada(std::size_t escolha) {
    static const std::array<QString, 4> fixas = {QStringLiteral("ORDER BY video_id ASC"),
                                                 QStringLiteral("ORDER BY video_id DESC"),
                                                 QStringLiteral("ORDER BY video_data ASC, video_id ASC"),
                                                 QStringLiteral("ORDER BY video_data DESC, video_id DESC")};
    if (escolha < fixas.size())
        return fixas[escolha];
    const QString sentido = escolha % 2 == 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    return QStringLiteral("ORDER BY ") + chaveDaOrdem(escolha) + sentido + QStringLiteral(", video_id") +
           sentido;
}

// Which of the clausulaOrdem() orders the text is; Erro for any other.
std::size_t escolhaOrdem(const QString& tipoOrdem) {
    const auto it = std::find(clausulas.begin(), clausulas.end(), tipoOrdem);
    if (it == clausulas.end())
        throw Erro(QStringLiteral("unknown video order: %1").arg(tipoOrdem));
    return static_cast<std::size_t>(it - clausulas.begin());
}

sqlite3* manipulador(const QSqlDatabase& bd);

qint64 lerContadorTitulos(const QSqlDatabase& bd) {
    QSqlQuery q = executar(bd, QStringLiteral("SELECT alteracoes FROM tb_contador_titulos WHERE id = 1"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Runs a change that removes videos or sets titles in one transaction, and tells the title search what
// it did once it is committed (inside a transaction of the caller, the search sees it by the file's
// counter when that one is committed).
void mudarTitulos(const QSqlDatabase& bd, const std::function<void(MudancaTitulos&)>& passo) {
    Transacao transacao(bd);
    MudancaTitulos mudanca;
    mudanca.antes = lerContadorTitulos(bd);
    passo(mudanca);
    mudanca.depois = lerContadorTitulos(bd);
    transacao.confirmar();
    if (transacao.propria())
        registrarMudancaTitulos(bd.databaseName(), std::move(mudanca));
}

// Runs a DELETE ... RETURNING video_id and notes the row numbers it removed.
void removerNotando(const QSqlDatabase& bd, const QString& sql, const QVariantList& valores,
                    MudancaTitulos& m) {
    QSqlQuery q = executar(bd, sql + QStringLiteral(" RETURNING video_id"), valores);
    while (q.next())
        m.removidos.push_back(q.value(0).toLongLong());
}

// Dates are kept as ISO YYYY-MM-DD so that text order is date order. Only a text that is exactly the
// short date of some day in the program's locale (or local) is converted, so anything else comes back as
// it was given.
QString dataParaBanco(const QString& data, const QLocale& local = QLocale()) {
    if (data.isEmpty())
        return data;
    const QString formato = formatoDataCurta(local);
    const QDate dia = local.toDate(data, formato);
    if (!dia.isValid() || dia.year() < 1000 || local.toString(dia, formato) != data)
        return data;
    return dia.toString(Qt::ISODate);
}

QString dataDoSistemaParaBanco(const QString& data) {
    return dataParaBanco(data, QLocale::system());
}

QString dataDoBanco(const QString& data) {
    if (data.size() != 10 || data.at(4) != u'-' || data.at(7) != u'-')
        return data;
    const QDate dia = QDate::fromString(data, Qt::ISODate);
    return dia.isValid() ? QLocale().toString(dia, formatoDataCurta()) : data;
}

LinhaVideo lerLinha(const QSqlQuery& q) {
    LinhaVideo v;
    v.codigo = q.value(0).toString();
    v.titulo = q.value(1).toString();
    v.tempo = q.value(2).toLongLong();
    v.data = dataDoBanco(q.value(3).toString());
    v.canal = q.value(4).toString();
    v.descricao = q.value(5).toString();
    v.categoria = q.value(6).toLongLong();
    v.canalId = q.value(7).toString();
    v.tempoSalvo = q.value(8).toLongLong();
    return v;
}

QList<LinhaVideo> lerLinhas(QSqlQuery& q) {
    QList<LinhaVideo> linhas;
    while (q.next())
        linhas.append(lerLinha(q));
    return linhas;
}

// --- SQL functions registered on every connection -------------------------------------------------

QString argumentoTexto(sqlite3_value* valor) {
    const void* dados = sqlite3_value_text16(valor);
    const int bytes = sqlite3_value_bytes16(valor);
    return QString::fromRawData(static_cast<const QChar*>(dados), bytes / 2);
}

void resultadoTexto(sqlite3_context* contexto, const QString& s) {
    sqlite3_result_text16(contexto, s.constData(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
}

template <QString (*conversao)(const QString&)>
void funcaoTexto(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    try {
        resultadoTexto(contexto, conversao(argumentoTexto(argumentos[0])));
    } catch (...) {
        sqlite3_result_error_nomem(contexto);
    }
}

QString minusculas(const QString& s) {
    return s.toLower();
}
QString maiusculas(const QString& s) {
    return s.toUpper();
}

// Titles and channels sort as a reader expects: letter case and accents aside ("ácido" between "abc" and
// "beta"), then by the text itself, so that only equal texts compare equal (the pages' keys need a
// total order).
QString textoDeOrdem(const QString& s) {
    const QString decomposto = s.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r.toCaseFolded();
}

int compararTextos(void*, int bytesA, const void* a, int bytesB, const void* b) {
    try {
        const QString x = QString::fromUtf16(static_cast<const char16_t*>(a), bytesA / 2);
        const QString y = QString::fromUtf16(static_cast<const char16_t*>(b), bytesB / 2);
        int c = textoDeOrdem(x).compare(textoDeOrdem(y));
        if (c == 0)
            c = x.compare(y);
        return (c > 0) - (c < 0);
    } catch (...) {
        return 0;
    }
}

sqlite3* manipulador(const QSqlDatabase& bd) {
    const QVariant v = bd.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Erro(QStringLiteral("the library database is not an SQLite connection"));
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    if (!h)
        throw Erro(QStringLiteral("the library database is not open"));
    return h;
}

void registrarFuncoes(const QSqlDatabase& bd) {
    sqlite3* h = manipulador(bd);
    // Deterministic and innocuous: files of earlier layouts call lower() in triggers until their upgrade.
    constexpr int fixa = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Funcao {
        const char* nome;
        int opcoes;
        void (*corpo)(sqlite3_context*, int, sqlite3_value**);
    };
    const Funcao funcoes[] = {
        {"lower", fixa, &funcaoTexto<minusculas>},
        {"upper", fixa, &funcaoTexto<maiusculas>},
        // Used by the upgrade that converts stored short dates: in the system's locale, as the program
        // wrote them before it showed the language's forms.
        {"mirvane_data_iso", SQLITE_UTF16, &funcaoTexto<dataDoSistemaParaBanco>},
    };
    for (const Funcao& f : funcoes) {
        if (sqlite3_create_function_v2(h, f.nome, 1, f.opcoes, nullptr, f.corpo, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw Erro(QString::fromUtf8(sqlite3_errmsg(h)));
    }
    // The library window's orders by title and channel; no index or stored value depends on it.
    if (sqlite3_create_collation_v2(h, "mirvane_texto", SQLITE_UTF16, nullptr, &compararTextos, nullptr) !=
        SQLITE_OK)
        throw Erro(QString::fromUtf8(sqlite3_errmsg(h)));
}

constexpr int esperaOcupadoMs = 5000;
constexpr const char* tamanhoCache = "PRAGMA cache_size = -65536";
// Files up to this size (with their log) are read whole by quick_check before use: about 2.3 ms of
// processor time per MiB on the measuring machine (bench/bench_verificacao), so some 20 ms at most at
// start, where a library of 10,000 videos takes about 6 MiB. Larger files rely on the other checks.
constexpr qint64 limiteVerificacaoCompleta = qint64(8) << 20;

// --- Layout versions --------------------------------------------------------------------------------

void executarTodos(const QSqlDatabase& bd, std::initializer_list<const char*> comandos) {
    for (const char* sql : comandos)
        executar(bd, QString::fromLatin1(sql));
}

// Version 1: the three plain tables, dates as the user's short date text, no constraints on videos.
void passoVersao1(const QSqlDatabase& bd) {
    executarTodos(bd, {
                          "CREATE TABLE IF NOT EXISTS tb_biblioteca ("
                          " biblioteca_codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " biblioteca_nome TEXT NOT NULL)",
                          "CREATE TABLE IF NOT EXISTS tb_categoria ("
                          " categoria_codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " categoria_nome TEXT NOT NULL,"
                          " categoria_codigo_biblioteca INTEGER NOT NULL)",
                          "CREATE TABLE IF NOT EXISTS tb_videos ("
                          " video_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " video_codigo TEXT, video_titulo TEXT, video_tempo INTEGER, video_data TEXT,"
                          " video_canal TEXT, video_descricao TEXT, video_categoria_codigo INTEGER,"
                          " video_canalid TEXT, video_tempo_salvo INTEGER DEFAULT 0)",
                      });
}

// Version 2: one row per video and category, ISO dates, and the indexes every statement uses. tb_videos
// is rebuilt because SQLite cannot add constraints. (Files written by earlier builds of this step also
// hold a lowered copy of every title for the search; version 6 drops it.)
void passoVersao2(const QSqlDatabase& bd) {
    qint64 sequencia = 0;
    {
        QSqlQuery q =
            executar(bd, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'tb_videos'"));
        if (q.next())
            sequencia = q.value(0).toLongLong();
    }
    executarTodos(
        bd, {
                "CREATE TABLE tb_videos_nova ("
                " video_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " video_codigo TEXT NOT NULL,"
                " video_titulo TEXT,"
                " video_tempo INTEGER,"
                " video_data TEXT,"
                " video_canal TEXT,"
                " video_descricao TEXT,"
                " video_categoria_codigo INTEGER NOT NULL,"
                " video_canalid TEXT,"
                " video_tempo_salvo INTEGER NOT NULL DEFAULT 0,"
                " UNIQUE (video_codigo, video_categoria_codigo))",
                // Of repeated (video, category) pairs the first one added is kept.
                "INSERT OR IGNORE INTO tb_videos_nova (video_id, video_codigo, video_titulo, video_tempo,"
                " video_data, video_canal, video_descricao, video_categoria_codigo, video_canalid,"
                " video_tempo_salvo)"
                " SELECT video_id, coalesce(video_codigo, ''), video_titulo, video_tempo,"
                " mirvane_data_iso(video_data), video_canal, video_descricao,"
                " coalesce(video_categoria_codigo, 0), video_canalid, coalesce(video_tempo_salvo, 0)"
                " FROM tb_videos ORDER BY video_id",
                "DROP TABLE tb_videos",
                "ALTER TABLE tb_videos_nova RENAME TO tb_videos",
                // The row identifiers stay in their table: category pages in insertion order and counts.
                "CREATE INDEX ix_videos_categoria ON tb_videos (video_categoria_codigo)",
                "CREATE INDEX ix_videos_categoria_data ON tb_videos (video_categoria_codigo, video_data)",
                "CREATE INDEX ix_categoria_biblioteca ON tb_categoria (categoria_codigo_biblioteca, "
                "categoria_nome)",
                "CREATE INDEX ix_biblioteca_nome ON tb_biblioteca (biblioteca_nome)",
            });
    // Identifiers of deleted rows are never handed out again, also not after the rebuild.
    QSqlQuery q =
        executar(bd, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = 'tb_videos'"),
                 {sequencia});
    if (q.numRowsAffected() == 0 && sequencia > 0)
        executar(bd, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('tb_videos', ?)"),
                 {sequencia});
}

// The tables whose rows have names unique within their parent: libraries in the file, categories in
// their library. Each row keeps its name's upper-case key (the program's upper(), QString's Unicode case
// mapping), which the unique index holds; a row another tool wrote or renamed has none (NULL) and is
// compared by its name.
struct TabelaNomes {
    const char* tabela;
    const char* codigo;
    const char* nome;
    const char* chave;
    const char* pai; // nullptr: unique in the file
};
constexpr TabelaNomes bibliotecas = {"tb_biblioteca", "biblioteca_codigo", "biblioteca_nome",
                                     "biblioteca_chave", nullptr};
constexpr TabelaNomes categorias = {"tb_categoria", "categoria_codigo", "categoria_nome", "categoria_chave",
                                    "categoria_codigo_biblioteca"};

// The SQL of a statement on one of those tables: %T the table, %C the code, %N the name, %K the key, %P
// "parent = ? AND " (nothing for libraries).
QString sqlNomes(const TabelaNomes& t, QString sql) {
    return sql.replace(QLatin1String("%T"), QLatin1String(t.tabela))
        .replace(QLatin1String("%C"), QLatin1String(t.codigo))
        .replace(QLatin1String("%N"), QLatin1String(t.nome))
        .replace(QLatin1String("%K"), QLatin1String(t.chave))
        .replace(QLatin1String("%P"), t.pai ? QLatin1String(t.pai) + QLatin1String(" = ? AND ") : QString());
}

const char* const indicesNomes[][2] = {
    {"ux_biblioteca_chave", "CREATE UNIQUE INDEX ux_biblioteca_chave ON tb_biblioteca (biblioteca_chave)"},
    {"ux_categoria_chave",
     "CREATE UNIQUE INDEX ux_categoria_chave ON tb_categoria (categoria_codigo_biblioteca, categoria_chave)"},
};

void criarIndicesUnicos(const QSqlDatabase& bd) {
    for (const auto& indice : indicesNomes)
        executar(bd, QString::fromLatin1(indice[1]));
}

// Groups the rows (code, parent, name) by parent and upper-case name: for every row of a group but its
// first (the lowest code), that row's code and the first one's.
std::vector<std::pair<qint64, qint64>> repetidos(const QSqlDatabase& bd, const QString& sql) {
    std::map<std::pair<qint64, QString>, qint64> primeiros;
    std::vector<std::pair<qint64, qint64>> r;
    QSqlQuery q = executar(bd, sql);
    while (q.next()) {
        const auto chave = std::make_pair(q.value(1).toLongLong(), q.value(2).toString().toUpper());
        const qint64 codigo = q.value(0).toLongLong();
        const auto [onde, nova] = primeiros.emplace(chave, codigo);
        if (!nova)
            r.emplace_back(codigo, onde->second);
    }
    return r;
}

// Libraries of the same name become the first one made, with every category of the others; then the
// categories of the same name in a library become the first one, with every video of the others. A video
// in both is kept once, the first category's row, which takes the other's saved start time when it has
// none; the videos last played follow their category.
void mesclarRepetidos(const QSqlDatabase& bd) {
    for (const auto& [de, para] :
         repetidos(bd, QStringLiteral("SELECT biblioteca_codigo, 0, biblioteca_nome"
                                      " FROM tb_biblioteca ORDER BY biblioteca_codigo"))) {
        executar(bd,
                 QStringLiteral("UPDATE tb_categoria SET categoria_codigo_biblioteca = ?"
                                " WHERE categoria_codigo_biblioteca = ?"),
                 {para, de});
        executar(bd, QStringLiteral("DELETE FROM tb_biblioteca WHERE biblioteca_codigo = ?"), {de});
    }
    for (const auto& [de, para] :
         repetidos(bd, QStringLiteral("SELECT categoria_codigo, categoria_codigo_biblioteca, categoria_nome"
                                      " FROM tb_categoria ORDER BY categoria_codigo"))) {
        executar(bd,
                 QStringLiteral("UPDATE tb_videos SET video_tempo_salvo = (SELECT o.video_tempo_salvo"
                                " FROM tb_videos o WHERE o.video_categoria_codigo = ?"
                                " AND o.video_codigo = tb_videos.video_codigo)"
                                " WHERE video_categoria_codigo = ? AND coalesce(video_tempo_salvo, 0) = 0"
                                " AND EXISTS (SELECT 1 FROM tb_videos o WHERE o.video_categoria_codigo = ?"
                                " AND o.video_codigo = tb_videos.video_codigo AND o.video_tempo_salvo <> 0)"),
                 {de, para, de});
        executar(bd,
                 QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo = ? AND video_codigo IN"
                                " (SELECT video_codigo FROM tb_videos WHERE video_categoria_codigo = ?)"),
                 {de, para});
        executar(bd,
                 QStringLiteral(
                     "UPDATE tb_videos SET video_categoria_codigo = ? WHERE video_categoria_codigo = ?"),
                 {para, de});
        executar(bd, QStringLiteral("UPDATE tb_tocados SET categoria_codigo = ? WHERE categoria_codigo = ?"),
                 {para, de});
        executar(bd, QStringLiteral("DELETE FROM tb_categoria WHERE categoria_codigo = ?"), {de});
    }
}

// Merges the names that repeat and gives every row its key.
void unirNomes(const QSqlDatabase& bd) {
    mesclarRepetidos(bd);
    for (const TabelaNomes& t : {bibliotecas, categorias})
        executar(bd, sqlNomes(t, QStringLiteral("UPDATE %T SET %K = upper(%N)")));
}

// Versions 3 to 5 kept what an earlier title search needed in the file: a counter of changed titles,
// the lowered titles packed by pieces of row numbers and notes of their changes, all kept by triggers,
// some of which called this program's own lower(). Nothing of that is made any more; files that have it
// lose it at version 6.
void passoSemMudanca(const QSqlDatabase&) {}

// Version 6: the title search keeps its titles in memory only (buscaTitulos.h). The file keeps what the
// search needs to see changes made by other copies of the program or other tools: one counter of changed
// or removed titles, raised by triggers of plain SQL (rows added out of order count too; the others are
// told by the highest row number), and a narrow index of row numbers and titles from which the search
// reads every title at start in a quarter of the pages the rows take.
void passoVersao6(const QSqlDatabase& bd) {
    for (const ObjetoAntigo& o : objetosBuscaAntiga)
        executar(bd,
                 QStringLiteral("DROP %1 IF EXISTS %2").arg(QLatin1String(o.tipo), QLatin1String(o.nome)));
    executarTodos(bd,
                  {
                      "CREATE INDEX ix_videos_titulos ON tb_videos (video_id, video_titulo)",
                      "CREATE TABLE tb_contador_titulos (id INTEGER PRIMARY KEY CHECK (id = 1),"
                      " alteracoes INTEGER NOT NULL)",
                      "INSERT INTO tb_contador_titulos (id, alteracoes) VALUES (1, 0)",
                      "CREATE TRIGGER tr_titulos_removido AFTER DELETE ON tb_videos BEGIN"
                      " UPDATE tb_contador_titulos SET alteracoes = alteracoes + 1 WHERE id = 1; END",
                      "CREATE TRIGGER tr_titulos_alterado AFTER UPDATE ON tb_videos"
                      " WHEN old.video_titulo IS NOT new.video_titulo OR old.video_id <> new.video_id BEGIN"
                      " UPDATE tb_contador_titulos SET alteracoes = alteracoes + 1 WHERE id = 1; END",
                      "CREATE TRIGGER tr_titulos_fora_de_ordem AFTER INSERT ON tb_videos"
                      " WHEN new.video_id < (SELECT max(video_id) FROM tb_videos) BEGIN"
                      " UPDATE tb_contador_titulos SET alteracoes = alteracoes + 1 WHERE id = 1; END",
                  });
}

// Version 7: where playback resumes a video, by its YouTube identifier in every category (imports from
// other players bring it).
void passoVersao7(const QSqlDatabase& bd) {
    executarTodos(bd, {
                          "CREATE TABLE tb_retomar (video_codigo TEXT PRIMARY KEY NOT NULL,"
                          " segundos INTEGER NOT NULL)",
                      });
}

// Version 8: the videos last played from the library, newest the highest ordem, for the start page.
void passoVersao8(const QSqlDatabase& bd) {
    executarTodos(bd, {
                          "CREATE TABLE tb_tocados (ordem INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " video_codigo TEXT NOT NULL UNIQUE, video_titulo TEXT NOT NULL,"
                          " categoria_codigo INTEGER NOT NULL)",
                      });
}

// Version 9: names unique within their parent, letter case ignored for all of Unicode. Every row keeps
// its upper-case key, written by the program with the name, and a unique index holds the keys. Another
// tool cannot compute this program's upper(): a row it adds has no key, and plain triggers take the key
// away when it renames one, so that a key never disagrees with its name. Names that repeat in files of
// earlier versions (two imports at once made them) are merged first.
void passoVersao9(const QSqlDatabase& bd) {
    executarTodos(bd, {
                          "ALTER TABLE tb_biblioteca ADD COLUMN biblioteca_chave TEXT",
                          "ALTER TABLE tb_categoria ADD COLUMN categoria_chave TEXT",
                      });
    unirNomes(bd);
    criarIndicesUnicos(bd);
    for (const TabelaNomes& t : {bibliotecas, categorias})
        executar(bd, sqlNomes(t, QStringLiteral("CREATE TRIGGER tr_%T_nome AFTER UPDATE OF %N ON %T"
                                                " WHEN new.%N IS NOT old.%N AND new.%K IS old.%K BEGIN"
                                                " UPDATE %T SET %K = NULL WHERE %C = new.%C; END")));
}

// Version 10: the channels the user follows, the feed of their videos (and the words of its titles, which
// the feed's title filter seeks) and the videos played from anywhere. feed_novo says a video was never
// played; plain SQL triggers keep it with the marks, also when another tool changes them.
void passoVersao10(const QSqlDatabase& bd) {
    executarTodos(
        bd,
        {
            "CREATE TABLE tb_canais_seguidos (canal_codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
            " canal_id TEXT NOT NULL UNIQUE, canal_nome TEXT NOT NULL DEFAULT '',"
            " canal_handle TEXT NOT NULL DEFAULT '', canal_desde TEXT NOT NULL, canal_atualizado TEXT,"
            " canal_resultado INTEGER NOT NULL DEFAULT 0, canal_resultado_texto TEXT NOT NULL DEFAULT '',"
            " canal_falhou INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE tb_feed (feed_codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
            " feed_video TEXT NOT NULL UNIQUE, feed_canal TEXT NOT NULL, feed_titulo TEXT NOT NULL,"
            " feed_publicado TEXT NOT NULL, feed_duracao INTEGER, feed_visualizacoes INTEGER,"
            " feed_tipo INTEGER NOT NULL DEFAULT 0, feed_visto_em TEXT NOT NULL,"
            " feed_novo INTEGER NOT NULL DEFAULT 1, feed_consultas INTEGER NOT NULL DEFAULT 0)",
            // The pages and counts of the feed are read from these alone: each holds what the
            // filters test.
            "CREATE INDEX ix_feed_publicado ON tb_feed (feed_publicado, feed_codigo, feed_tipo, feed_novo)",
            "CREATE INDEX ix_feed_canal ON tb_feed (feed_canal, feed_publicado, feed_codigo, feed_tipo,"
            " feed_novo)",
            "CREATE INDEX ix_feed_novos ON tb_feed (feed_publicado, feed_codigo, feed_tipo) WHERE feed_novo "
            "= 1",
            "CREATE INDEX ix_feed_sem_duracao ON tb_feed (feed_publicado, feed_codigo)"
            " WHERE feed_duracao IS NULL",
            "CREATE TABLE tb_feed_palavras (palavra TEXT NOT NULL, feed_publicado TEXT NOT NULL,"
            " feed_codigo INTEGER NOT NULL, PRIMARY KEY (palavra, feed_publicado, feed_codigo))"
            " WITHOUT ROWID",
            "CREATE INDEX ix_feed_palavras_codigo ON tb_feed_palavras (feed_codigo)",
            "CREATE TABLE tb_assistidos (assistido_codigo INTEGER PRIMARY KEY AUTOINCREMENT,"
            " video_codigo TEXT NOT NULL UNIQUE, assistido_em TEXT NOT NULL)",
            "CREATE TRIGGER tr_feed_assistido AFTER INSERT ON tb_feed"
            " WHEN EXISTS (SELECT 1 FROM tb_assistidos WHERE video_codigo = new.feed_video) BEGIN"
            " UPDATE tb_feed SET feed_novo = 0 WHERE feed_codigo = new.feed_codigo; END",
            "CREATE TRIGGER tr_assistido_marcado AFTER INSERT ON tb_assistidos BEGIN"
            " UPDATE tb_feed SET feed_novo = 0 WHERE feed_video = new.video_codigo; END",
            "CREATE TRIGGER tr_assistido_desmarcado AFTER DELETE ON tb_assistidos BEGIN"
            " UPDATE tb_feed SET feed_novo = 1 WHERE feed_video = old.video_codigo; END",
            "CREATE TRIGGER tr_assistido_trocado AFTER UPDATE OF video_codigo ON tb_assistidos BEGIN"
            " UPDATE tb_feed SET feed_novo = 1 WHERE feed_video = old.video_codigo;"
            " UPDATE tb_feed SET feed_novo = 0 WHERE feed_video = new.video_codigo; END",
            "CREATE TRIGGER tr_feed_removido AFTER DELETE ON tb_feed BEGIN"
            " DELETE FROM tb_feed_palavras WHERE feed_codigo = old.feed_codigo; END",
        });
}

// Version 11: each word of a feed title carries the marks the other filters test (never played, a short),
// so that a title word with "only new" or "hide shorts" is answered from the words alone, read in their
// order, with no row of the feed read to test them. A plain SQL trigger keeps the marks with the feed's
// rows, also when another tool changes them; the program writes them with the words.
void passoVersao11(const QSqlDatabase& bd) {
    executarTodos(
        bd,
        {
            "ALTER TABLE tb_feed_palavras ADD COLUMN palavra_novo INTEGER NOT NULL DEFAULT 1",
            "ALTER TABLE tb_feed_palavras ADD COLUMN palavra_curto INTEGER NOT NULL DEFAULT 0",
            "UPDATE tb_feed_palavras SET"
            " palavra_novo = coalesce((SELECT f.feed_novo FROM tb_feed f"
            " WHERE f.feed_codigo = tb_feed_palavras.feed_codigo), 1),"
            " palavra_curto = coalesce((SELECT f.feed_tipo = 1 FROM tb_feed f"
            " WHERE f.feed_codigo = tb_feed_palavras.feed_codigo), 0)",
            "CREATE TRIGGER tr_feed_palavras_marcas AFTER UPDATE OF feed_novo, feed_tipo ON tb_feed"
            " WHEN old.feed_novo IS NOT new.feed_novo OR (old.feed_tipo = 1) IS NOT (new.feed_tipo = 1) BEGIN"
            " UPDATE tb_feed_palavras SET palavra_novo = new.feed_novo, palavra_curto = (new.feed_tipo = 1)"
            " WHERE feed_codigo = new.feed_codigo; END",
        });
}

int lerVersao(const QSqlDatabase& bd) {
    QSqlQuery q = executar(bd, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

void atualizarAte(const QSqlDatabase& bd, int ate) {
    using Passo = void (*)(const QSqlDatabase&);
    const std::array<Passo, versaoAtual> passos = {
        &passoVersao1, &passoVersao2, &passoSemMudanca, &passoSemMudanca, &passoSemMudanca, &passoVersao6,
        &passoVersao7, &passoVersao8, &passoVersao9,    &passoVersao10,   &passoVersao11};
    const int versao = lerVersao(bd);
    if (versao > versaoAtual)
        throw Erro(QStringLiteral("the library database was made by a newer version of the program"));
    for (int v = versao + 1; v <= std::min(ate, versaoAtual); ++v) {
        Transacao transacao(bd);
        // Another copy of the program may have done this step while we waited for the lock.
        if (lerVersao(bd) >= v)
            continue;
        passos[static_cast<std::size_t>(v - 1)](bd);
        executar(bd, QStringLiteral("PRAGMA user_version = %1").arg(v));
        transacao.confirmar();
    }
}

// The columns of the three tables, as every version of the layout has them.
const std::array<std::pair<const char*, QStringList>, 3> tabelasBiblioteca = {{
    {"tb_biblioteca", {QStringLiteral("biblioteca_codigo"), QStringLiteral("biblioteca_nome")}},
    {"tb_categoria",
     {QStringLiteral("categoria_codigo"), QStringLiteral("categoria_nome"),
      QStringLiteral("categoria_codigo_biblioteca")}},
    {"tb_videos", QString(QStringLiteral("video_id, ") + colunasVideo).split(QLatin1String(", "))},
}};

[[noreturn]] void danificado(const QString& porque) {
    throw ErroBancoDados(ErroBancoDados::Motivo::danificado, porque);
}

// What the first bytes of the file say, read before SQLite touches it: not a database, a page size no
// SQLite writes, fewer pages than the header counts (the file was cut), a newer layout.
void verificarCabecalho(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.exists() || f.size() == 0)
        return; // a new library is made in it
    if (!f.open(QIODevice::ReadOnly))
        return; // SQLite says why
    const QByteArray c = f.read(100);
    if (c.size() < 100 || !c.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        danificado(QStringLiteral("not an SQLite database"));
    const auto* b = reinterpret_cast<const uchar*>(c.constData());
    const auto numero = [b](int i) { return qFromBigEndian<quint32>(b + i); };
    const qint64 tamanhoPagina = b[16] == 0 && b[17] == 1 ? 65536 : (qint64(b[16]) << 8 | b[17]);
    if (tamanhoPagina < 512 || (tamanhoPagina & (tamanhoPagina - 1)) != 0)
        danificado(QStringLiteral("the page size in the header is wrong"));
    if (static_cast<qint32>(numero(60)) > versaoAtual)
        throw ErroBancoDados(ErroBancoDados::Motivo::maisNovo,
                             QStringLiteral("the file was made by a newer version of the program"));
    // The page count is good when the change counter agrees with it. A log with pages not yet written
    // back may hold the pages the file lacks.
    const qint64 paginas = numero(28);
    if (paginas > 0 && numero(24) == numero(92) && QFileInfo(arquivo + QStringLiteral("-wal")).size() == 0 &&
        f.size() < paginas * tamanhoPagina)
        danificado(QStringLiteral("the file is shorter than its pages (%1 of %2 bytes)")
                       .arg(f.size())
                       .arg(paginas * tamanhoPagina));
}

// The three tables with their columns, and their last pages readable. A file without a version must be
// an empty one or one of the very first libraries, not some other database.
void verificarEstrutura(const QSqlDatabase& bd, int versao) {
    QStringList tabelas;
    {
        QSqlQuery q = executar(bd, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            tabelas.append(q.value(0).toString());
    }
    for (const auto& [nome, colunas] : tabelasBiblioteca) {
        const QString tabela = QString::fromLatin1(nome);
        if (!tabelas.contains(tabela)) {
            if (versao == 0)
                continue;
            danificado(QStringLiteral("the table %1 is missing").arg(tabela));
        }
        QStringList tem;
        QSqlQuery q = executar(bd, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela});
        while (q.next())
            tem.append(q.value(0).toString());
        for (const QString& coluna : colunas)
            if (!tem.contains(coluna))
                danificado(QStringLiteral("the column %1.%2 is missing").arg(tabela, coluna));
        executar(bd, QStringLiteral("SELECT max(rowid) FROM ") + tabela);
    }
    if (versao == 0)
        for (const QString& t : std::as_const(tabelas))
            if (!t.startsWith(QLatin1String("sqlite_")) &&
                std::none_of(tabelasBiblioteca.begin(), tabelasBiblioteca.end(),
                             [&t](const auto& b) { return t == QLatin1String(b.first); }))
                danificado(QStringLiteral("the file holds other tables than a library's (%1)").arg(t));
}

// Pages damaged in the middle of a small file, which the header and the tables' ends do not show.
void verificarPaginas(const QSqlDatabase& bd) {
    const QString arquivo = bd.databaseName();
    if (QFileInfo(arquivo).size() + QFileInfo(arquivo + QStringLiteral("-wal")).size() >
        limiteVerificacaoCompleta)
        return;
    QSqlQuery q = executar(bd, QStringLiteral("PRAGMA quick_check(1)"));
    if (q.next() && q.value(0).toString() != QLatin1String("ok"))
        danificado(q.value(0).toString());
}

// Switching a file to WAL needs it alone for a moment, and SQLite answers busy at once instead of
// waiting: another copy of the program opening a new file at the same time is waited for here.
void passarParaWal(const QSqlDatabase& bd) {
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        QSqlQuery q(bd);
        if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            return;
        if (bloqueioEscrita(q.lastError()) != BloqueioEscrita::ocupado || relogio.elapsed() > esperaOcupadoMs)
            falhar(q.lastError());
        q = QSqlQuery();
        QThread::msleep(20);
    }
}

// A read transaction for the checks: they see one state of the file, not the tables another copy of the
// program is making meanwhile after a version read before.
class Leitura {
public:
    explicit Leitura(const QSqlDatabase& bd) : bd_(bd) { executar(bd_, QStringLiteral("BEGIN")); }
    ~Leitura() { QSqlQuery(bd_).exec(QStringLiteral("ROLLBACK")); }
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

private:
    QSqlDatabase bd_;
};

// Everything is read and checked before anything is written: a damaged or newer file stays as it was.
void prepararConexao(const QSqlDatabase& bd) {
    registrarFuncoes(bd);
    {
        const Leitura leitura(bd);
        const int versao = lerVersao(bd);
        if (versao > versaoAtual)
            throw ErroBancoDados(ErroBancoDados::Motivo::maisNovo,
                                 QStringLiteral("the file was made by a newer version of the program"));
        verificarEstrutura(bd, versao);
        verificarPaginas(bd);
    }
    if (sqlite3_db_readonly(manipulador(bd), "main") == 1) {
        executarTodos(bd, {tamanhoCache});
    } else {
        passarParaWal(bd);
        executarTodos(bd, {"PRAGMA synchronous = NORMAL", tamanhoCache, "PRAGMA wal_autocheckpoint = 10000"});
    }
    atualizarAte(bd, versaoAtual);
}

// Adds the connection and opens the file (read-only when its permissions allow nobody to write it);
// Erro with the driver's text when it cannot.
QSqlDatabase novaConexao(const QString& arquivo, const QString& nomeConexao) {
    if (QSqlDatabase::contains(nomeConexao))
        fecharBancoDados(nomeConexao);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(pasta)));
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    bd.setDatabaseName(arquivo);
    QString opcoes = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaOcupadoMs);
    constexpr auto escrita = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (QFileInfo::exists(arquivo) && !(QFile::permissions(arquivo) & escrita))
        opcoes += QStringLiteral(";QSQLITE_OPEN_READONLY");
    bd.setConnectOptions(opcoes);
    if (!bd.open()) {
        const QString falha = bd.lastError().text();
        bd = QSqlDatabase();
        fecharBancoDados(nomeConexao);
        throw Erro(falha);
    }
    return bd;
}

// Only the library tables and their columns may name what buscarCodigo reads.
bool colunaDaTabela(const QString& tabela, const QString& coluna) {
    static const QStringList biblioteca = {QStringLiteral("biblioteca_codigo"),
                                           QStringLiteral("biblioteca_nome")};
    static const QStringList categoria = {QStringLiteral("categoria_codigo"),
                                          QStringLiteral("categoria_nome"),
                                          QStringLiteral("categoria_codigo_biblioteca")};
    static const QStringList videos =
        QString(colunasVideo + QLatin1String(", video_id")).split(QLatin1String(", "));
    if (tabela == QLatin1String("tb_biblioteca"))
        return biblioteca.contains(coluna);
    if (tabela == QLatin1String("tb_categoria"))
        return categoria.contains(coluna);
    if (tabela == QLatin1String("tb_videos"))
        return videos.contains(coluna);
    return false;
}

} // namespace

BloqueioEscrita bloqueioEscrita(int codigoSqlite) {
    switch (codigoSqlite & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return BloqueioEscrita::ocupado;
    case SQLITE_READONLY:
        return BloqueioEscrita::somenteLeitura;
    case SQLITE_FULL:
        return BloqueioEscrita::discoCheio;
    default:
        return BloqueioEscrita::nenhum;
    }
}

BloqueioEscrita bloqueioEscrita(const QSqlError& erro) {
    bool numero = false;
    const int codigo = erro.nativeErrorCode().toInt(&numero);
    return numero ? bloqueioEscrita(codigo) : BloqueioEscrita::nenhum;
}

int totalPaginas(qint64 linhas) {
    return linhas <= 0 ? 0 : static_cast<int>((linhas + videosPorPagina - 1) / videosPorPagina);
}

qint64 primeiraLinhaPagina(int pagina) {
    return static_cast<qint64>(pagina) * videosPorPagina - (videosPorPagina - 1);
}

QString clausulaOrdem(int escolha) {
    if (escolha < 0 || escolha >= static_cast<int>(clausulas.size()))
        throw Erro(QStringLiteral("unknown video order %1").arg(escolha));
    return clausulas[static_cast<std::size_t>(escolha)];
}

QString arquivoBiblioteca() {
    return pastaDados() + QStringLiteral("bd/bd_library.abs");
}

QSqlDatabase abrirBancoDados(const QString& arquivo, const QString& nomeConexao) {
    QString falha;
    auto motivo = ErroBancoDados::Motivo::outro;
    try {
        verificarCabecalho(arquivo);
        QSqlDatabase bd = novaConexao(arquivo, nomeConexao);
        prepararConexao(bd);
        return bd;
    } catch (const ErroBancoDados& e) {
        falha = e.texto();
        motivo = e.motivo();
    } catch (const Erro& e) {
        falha = e.texto();
    }
    fecharBancoDados(nomeConexao);
    throw ErroBancoDados(motivo,
                         QStringLiteral("cannot open %1: %2").arg(QDir::toNativeSeparators(arquivo), falha));
}

void fecharBancoDados(const QString& nomeConexao) {
    {
        QSqlDatabase bd = QSqlDatabase::database(nomeConexao, false);
        if (bd.isOpen())
            bd.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
}

// --- Libraries ---------------------------------------------------------------------------------------

namespace {

// Finds and makes rows of one of the tables by name within one parent, each statement prepared once, at
// its first use.
class NomesDoPai {
public:
    NomesDoPai(const QSqlDatabase& bd, const TabelaNomes& t, qint64 pai) : bd_(bd), t_(t), pai_(pai) {}

    // The row of that name, letter case ignored: by its key, else among the rows without one.
    std::optional<std::pair<qint64, QString>> procurar(const QString& nome) {
        const QString chave = nome.toUpper();
        QVariantList valores;
        if (t_.pai)
            valores.append(pai_);
        valores.append(chave);
        for (auto* q : {&porChave_, &semChave_}) {
            if (q->lastQuery().isEmpty())
                preparar(*q, q == &porChave_
                                 ? QStringLiteral("SELECT %C, %N FROM %T WHERE %P%K = ? ORDER BY %C LIMIT 1")
                                 : QStringLiteral("SELECT %C, %N FROM %T WHERE %P%K IS NULL AND upper(%N) = ?"
                                                  " ORDER BY %C LIMIT 1"));
            rodar(*q, valores);
            if (q->next()) {
                const auto achado = std::make_pair(q->value(0).toLongLong(), q->value(1).toString());
                q->finish();
                return achado;
            }
            q->finish();
        }
        return std::nullopt;
    }

    // The row of that name, else the one the insert makes (in a file that refuses writes, the row found).
    ResultadoCriacao criar(const QString& nome) {
        ResultadoCriacao r;
        try {
            if (inserir_.lastQuery().isEmpty()) {
                // One statement, so that the write lock is held from its test to its insert: another copy
                // of the program cannot make the same name in between. The unique index on the key tests the
                // program's rows, the condition the rows without a key.
                const QString pai = t_.pai ? QStringLiteral(", ") + QLatin1String(t_.pai) : QString();
                preparar(inserir_,
                         QStringLiteral("INSERT INTO %T (%N, %K") + pai + QStringLiteral(") SELECT ?, ?") +
                             (t_.pai ? QStringLiteral(", ?") : QString()) +
                             QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %T WHERE %P%K IS NULL AND"
                                            " upper(%N) = ?) ON CONFLICT DO NOTHING RETURNING %C"));
            }
            const QString chave = nome.toUpper();
            QVariantList valores{texto(nome), chave};
            if (t_.pai)
                valores << pai_ << pai_;
            valores.append(chave);
            // A write the file refuses is no answer: the name may still be found.
            const bool feita = rodar(inserir_, valores, false) && inserir_.next();
            const qint64 codigo = feita ? inserir_.value(0).toLongLong() : 0;
            inserir_.finish();
            if (feita) {
                r.estado = ResultadoCriacao::Estado::criada;
                r.codigo = codigo;
                r.nome = nome;
                return r;
            }
            if (const auto achado = procurar(nome)) {
                r.estado = ResultadoCriacao::Estado::existente;
                r.codigo = achado->first;
                r.nome = achado->second;
            }
        } catch (const Erro&) {
            r = ResultadoCriacao{};
        }
        return r;
    }

private:
    void preparar(QSqlQuery& q, const QString& sql) {
        q = QSqlQuery(bd_);
        q.setForwardOnly(true);
        if (!q.prepare(sqlNomes(t_, sql)))
            falhar(q.lastError());
    }

    // Runs the statement with the values in order; false (or Erro, when obrigatoria) when it fails.
    bool rodar(QSqlQuery& q, const QVariantList& valores, bool obrigatoria = true) {
        for (qsizetype i = 0; i < valores.size(); ++i)
            q.bindValue(static_cast<int>(i), valores[i]);
        if (q.exec())
            return true;
        if (obrigatoria)
            falhar(q.lastError());
        return false;
    }

    QSqlDatabase bd_;
    const TabelaNomes& t_;
    qint64 pai_;
    QSqlQuery porChave_, semChave_, inserir_;
};

std::optional<std::pair<qint64, QString>> procurarNome(const QSqlDatabase& bd, const TabelaNomes& t,
                                                       qint64 pai, const QString& nome) {
    return NomesDoPai(bd, t, pai).procurar(nome);
}

// Renames the row unless another of its parent has the name: the name, then its key (a trigger takes the
// key away when a name changes under an unchanged key, as another tool's rename does).
void renomearPorCodigo(const QSqlDatabase& bd, const TabelaNomes& t, qint64 codigo, const QString& nomeNovo) {
    Transacao transacao(bd);
    qint64 pai = 0;
    if (t.pai) {
        QSqlQuery q = executar(bd,
                               sqlNomes(t, QStringLiteral("SELECT ") + QLatin1String(t.pai) +
                                               QStringLiteral(" FROM %T WHERE %C = ?")),
                               {codigo});
        if (!q.next())
            throw Erro(QStringLiteral("no such row"));
        pai = q.value(0).toLongLong();
    }
    QVariantList valores;
    if (t.pai)
        valores.append(pai);
    valores << codigo << nomeNovo.toUpper() << nomeNovo.toUpper();
    if (executar(bd,
                 sqlNomes(t, QStringLiteral("SELECT 1 FROM %T WHERE %P%C <> ? AND (%K = ? OR (%K IS NULL AND"
                                            " upper(%N) = ?)) LIMIT 1")),
                 valores)
            .next())
        throw Erro(QStringLiteral("the name is taken: ") + nomeNovo);
    executar(bd, sqlNomes(t, QStringLiteral("UPDATE %T SET %N = ?, %K = NULL WHERE %C = ?")),
             {texto(nomeNovo), codigo});
    executar(bd, sqlNomes(t, QStringLiteral("UPDATE %T SET %K = ? WHERE %C = ?")),
             {nomeNovo.toUpper(), codigo});
    transacao.confirmar();
}

} // namespace

QStringList listarBibliotecas(QSqlDatabase bd) {
    QSqlQuery q = executar(
        bd, QStringLiteral(
                "SELECT biblioteca_nome FROM tb_biblioteca ORDER BY biblioteca_nome ASC, biblioteca_codigo"));
    QStringList nomes;
    while (q.next())
        nomes.append(q.value(0).toString());
    return nomes;
}

qint64 buscarCodigo(QSqlDatabase bd, const QString& tabela, const QString& colunaBusca,
                    const QString& colunaCodigo, const QString& valor) {
    if (!colunaDaTabela(tabela, colunaBusca) || !colunaDaTabela(tabela, colunaCodigo))
        throw Erro(
            QStringLiteral("unknown table or column: %1.%2, %1.%3").arg(tabela, colunaBusca, colunaCodigo));
    // The names were checked against the fixed list above; only the value comes from outside.
    QSqlQuery q = executar(
        bd, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1").arg(colunaCodigo, tabela, colunaBusca),
        {texto(valor)});
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool bibliotecaExiste(QSqlDatabase bd, const QString& nome) {
    return procurarNome(bd, bibliotecas, 0, nome).has_value();
}

ResultadoCriacao criarBiblioteca(QSqlDatabase bd, const QString& nome) {
    return NomesDoPai(bd, bibliotecas, 0).criar(nome);
}

bool inserirBiblioteca(QSqlDatabase bd, const QString& nome) {
    return criarBiblioteca(bd, nome).estado == ResultadoCriacao::Estado::criada;
}

bool renomearBiblioteca(QSqlDatabase bd, const QString& nomeAntigo, const QString& nomeNovo) {
    return tentar([&] {
        const qint64 codigo =
            buscarCodigo(bd, QLatin1String(bibliotecas.tabela), QLatin1String(bibliotecas.nome),
                         QLatin1String(bibliotecas.codigo), nomeAntigo);
        if (codigo == 0)
            throw Erro(QStringLiteral("no library named ") + nomeAntigo);
        renomearPorCodigo(bd, bibliotecas, codigo, nomeNovo);
    });
}

bool removerBiblioteca(QSqlDatabase bd, qint64 codigoBiblioteca) {
    return tentar([&] {
        mudarTitulos(bd, [&](MudancaTitulos& m) {
            removerNotando(bd,
                           QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo IN"
                                          " (SELECT categoria_codigo FROM tb_categoria"
                                          " WHERE categoria_codigo_biblioteca = ?)"),
                           {codigoBiblioteca}, m);
            executar(bd, QStringLiteral("DELETE FROM tb_categoria WHERE categoria_codigo_biblioteca = ?"),
                     {codigoBiblioteca});
            executar(bd, QStringLiteral("DELETE FROM tb_biblioteca WHERE biblioteca_codigo = ?"),
                     {codigoBiblioteca});
        });
    });
}

// --- Categories --------------------------------------------------------------------------------------

QList<LinhaCategoria> listarCategorias(QSqlDatabase bd, qint64 codigoBiblioteca) {
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT categoria_codigo, categoria_nome FROM tb_categoria"
                                          " WHERE categoria_codigo_biblioteca = ?"
                                          " ORDER BY categoria_nome ASC, categoria_codigo"),
                           {codigoBiblioteca});
    QList<LinhaCategoria> linhas;
    while (q.next())
        linhas.append({q.value(0).toLongLong(), q.value(1).toString()});
    return linhas;
}

bool categoriaExiste(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca) {
    return procurarNome(bd, categorias, codigoBiblioteca, nome).has_value();
}

ResultadoCriacao criarCategoria(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca) {
    return NomesDoPai(bd, categorias, codigoBiblioteca).criar(nome);
}

struct CriacaoCategorias::Comandos {
    NomesDoPai nomes;
};

CriacaoCategorias::CriacaoCategorias(QSqlDatabase bd, qint64 codigoBiblioteca)
    : comandos_(new Comandos{NomesDoPai(bd, categorias, codigoBiblioteca)}) {}

CriacaoCategorias::~CriacaoCategorias() = default;

ResultadoCriacao CriacaoCategorias::criar(const QString& nome) {
    return comandos_->nomes.criar(nome);
}

bool inserirCategoria(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca) {
    return criarCategoria(bd, nome, codigoBiblioteca).estado == ResultadoCriacao::Estado::criada;
}

bool renomearCategoria(QSqlDatabase bd, qint64 codigoCategoria, const QString& nomeNovo) {
    return tentar([&] { renomearPorCodigo(bd, categorias, codigoCategoria, nomeNovo); });
}

bool removerCategoria(QSqlDatabase bd, qint64 codigoCategoria) {
    return tentar([&] {
        mudarTitulos(bd, [&](MudancaTitulos& m) {
            removerNotando(bd, QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo = ?"),
                           {codigoCategoria}, m);
            executar(bd, QStringLiteral("DELETE FROM tb_categoria WHERE categoria_codigo = ?"),
                     {codigoCategoria});
        });
    });
}

QList<Destino> listarDestinos(QSqlDatabase bd, qint64 codigoCategoria) {
    QSqlQuery q =
        executar(bd,
                 QStringLiteral("SELECT c.categoria_codigo, c.categoria_nome || ' -> ' || b.biblioteca_nome"
                                " FROM tb_categoria c"
                                " JOIN tb_biblioteca b ON b.biblioteca_codigo = c.categoria_codigo_biblioteca"
                                " WHERE c.categoria_codigo <> ?"
                                " ORDER BY c.categoria_nome ASC, c.categoria_codigo"),
                 {codigoCategoria});
    QList<Destino> linhas;
    while (q.next())
        linhas.append({q.value(0).toLongLong(), q.value(1).toString()});
    return linhas;
}

// --- Videos ------------------------------------------------------------------------------------------

qint64 contarVideos(QSqlDatabase bd, qint64 codigoCategoria) {
    QSqlQuery q =
        executar(bd, QStringLiteral("SELECT count(*) FROM tb_videos WHERE video_categoria_codigo = ?"),
                 {codigoCategoria});
    return q.next() ? q.value(0).toLongLong() : 0;
}

void prepararBuscaTitulos(QSqlDatabase bd) {
    prepararIndiceTitulos(bd);
}

qint64 contarBusca(QSqlDatabase bd, const QString& busca) {
    return static_cast<qint64>(buscarTitulos(bd, busca)->size());
}

QList<LinhaVideo> listarPaginaBusca(QSqlDatabase bd, const QString& busca, qint64 primeiraLinha) {
    const std::shared_ptr<const std::vector<qint64>> achados = buscarTitulos(bd, busca);
    const qsizetype primeiro = static_cast<qsizetype>(qMax<qint64>(primeiraLinha - 1, 0));
    if (primeiro >= static_cast<qsizetype>(achados->size()))
        return {};
    const qsizetype fim =
        qMin<qsizetype>(primeiro + videosPorPagina, static_cast<qsizetype>(achados->size()));
    QVariantList ids;
    QStringList marcas;
    for (qsizetype i = primeiro; i < fim; ++i) {
        ids.append((*achados)[static_cast<std::size_t>(i)]);
        marcas.append(QStringLiteral("?"));
    }
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT ") + colunasVideo +
                               QStringLiteral(", video_id FROM tb_videos WHERE video_id IN (") +
                               marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                           ids);
    QHash<qint64, LinhaVideo> porId;
    while (q.next())
        porId.insert(q.value(9).toLongLong(), lerLinha(q));
    QList<LinhaVideo> linhas;
    for (const QVariant& id : std::as_const(ids)) {
        const auto it = porId.constFind(id.toLongLong());
        if (it != porId.cend())
            linhas.append(*it);
    }
    return linhas;
}

QList<LinhaVideo> listarPaginaVideos(QSqlDatabase bd, qint64 codigoCategoria, qint64 primeiraLinha,
                                     const QString& tipoOrdem) {
    const QString ordem = ordemExecutada(escolhaOrdem(tipoOrdem));
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT ") + colunasVideo +
                               QStringLiteral(" FROM tb_videos WHERE video_categoria_codigo = ? ") + ordem +
                               QStringLiteral(" LIMIT ? OFFSET ?"),
                           {codigoCategoria, videosPorPagina, qMax<qint64>(primeiraLinha - 1, 0)});
    return lerLinhas(q);
}

namespace {

// Where a video stands in its category: its row number and its date as the file holds it (NULL, a text,
// at times a blob another tool wrote).
struct ChaveOrdem {
    qint64 id = 0;
    QVariant data;
    bool semData = false;
};

std::optional<ChaveOrdem> chaveOrdem(const QSqlDatabase& bd, const QString& idVideo, qint64 codigoCategoria) {
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT video_id, video_data, video_data IS NULL FROM tb_videos"
                                          " WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                           {texto(idVideo), codigoCategoria});
    if (!q.next())
        return std::nullopt;
    return ChaveOrdem{q.value(0).toLongLong(), q.value(1), q.value(2).toBool()};
}

// The first row of the category that meets the condition, in the order given; nothing when none does.
std::optional<QString> primeiroVideo(const QSqlDatabase& bd, qint64 codigoCategoria, const QString& condicao,
                                     const QString& ordem, QVariantList valores) {
    valores.prepend(codigoCategoria);
    QSqlQuery q =
        executar(bd,
                 QStringLiteral("SELECT video_codigo FROM tb_videos WHERE video_categoria_codigo = ? AND ") +
                     condicao + QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(" LIMIT 1"),
                 valores);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

qint64 contarOnde(const QSqlDatabase& bd, qint64 codigoCategoria, const QString& condicao,
                  QVariantList valores) {
    valores.prepend(codigoCategoria);
    QSqlQuery q = executar(
        bd, QStringLiteral("SELECT count(*) FROM tb_videos WHERE video_categoria_codigo = ? AND ") + condicao,
        valores);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The date orders list a category by (video_data, video_id), NULL dates first as SQLite sorts them, and
// the descending one is that list read backwards. Each step below is one seek on
// ix_videos_categoria_data, whose entries end with the row number: first the rows of the same date,
// then the dates after (or before), then, going back past the first date, the rows without one.
// Every text and blob is >= '', so that condition is "has a date" in a form the index can seek.
std::optional<QString> vizinhoPorData(const QSqlDatabase& bd, qint64 categoria, const ChaveOrdem& c,
                                      bool adiante) {
    const QString depois = adiante ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    const QString ordem =
        adiante ? QStringLiteral("video_data, video_id") : QStringLiteral("video_data DESC, video_id DESC");
    if (auto v = primeiroVideo(
            bd, categoria,
            (c.semData ? QStringLiteral("video_data IS NULL") : QStringLiteral("video_data = ?")) +
                QStringLiteral(" AND video_id") + depois,
            ordem, c.semData ? QVariantList{c.id} : QVariantList{c.data, c.id}))
        return v;
    if (c.semData)
        return adiante ? primeiroVideo(bd, categoria, QStringLiteral("video_data >= ''"), ordem, {})
                       : std::nullopt;
    if (auto v = primeiroVideo(bd, categoria, QStringLiteral("video_data") + depois, ordem, {c.data}))
        return v;
    return adiante ? std::nullopt
                   : primeiroVideo(bd, categoria, QStringLiteral("video_data IS NULL"),
                                   QStringLiteral("video_id DESC"), {});
}

// The value of an order's key for the video (its title lowered, its duration), or nothing when the video
// is not in the category.
std::optional<QVariant> valorChave(const QSqlDatabase& bd, const QString& chave, const QString& idVideo,
                                   qint64 codigoCategoria) {
    QSqlQuery q =
        executar(bd,
                 QStringLiteral("SELECT ") + chave +
                     QStringLiteral(" FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                 {texto(idVideo), codigoCategoria});
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

// The orders by a key: the rows before or after (key, row number) in the ascending list. These keys have
// no index of their own, so each step reads the category's rows (a category of a few thousand videos
// takes milliseconds).
std::optional<QString> vizinhoPorChave(const QSqlDatabase& bd, qint64 categoria, const QString& chave,
                                       const QVariant& valor, qint64 id, bool adiante) {
    const QString sinal = adiante ? QStringLiteral(" > ") : QStringLiteral(" < ");
    const QString ordem =
        adiante ? chave + QStringLiteral(", video_id") : chave + QStringLiteral(" DESC, video_id DESC");
    return primeiroVideo(bd, categoria,
                         QStringLiteral("(") + chave + sinal + QStringLiteral("? OR (") + chave +
                             QStringLiteral(" = ? AND video_id") + sinal + QStringLiteral("?))"),
                         ordem, {valor, valor, id});
}

} // namespace

qint64 posicaoVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria,
                    const QString& tipoOrdem) {
    const std::size_t escolha = escolhaOrdem(tipoOrdem);
    const std::optional<ChaveOrdem> c = chaveOrdem(bd, idVideo, codigoCategoria);
    if (!c)
        return 0;
    if (escolha >= 4) {
        const QString& chave = chaveDaOrdem(escolha);
        const QVariant valor = valorChave(bd, chave, idVideo, codigoCategoria).value_or(QVariant());
        const QString antes = escolha % 2 == 0 ? QStringLiteral(" < ") : QStringLiteral(" > ");
        return 1 + contarOnde(bd, codigoCategoria,
                              QStringLiteral("(") + chave + antes + QStringLiteral("? OR (") + chave +
                                  QStringLiteral(" = ? AND video_id") + antes + QStringLiteral("?))"),
                              {valor, valor, c->id});
    }
    // One more than the rows before it in the order shown, each part a range of the category's index: in
    // a descending order those are the rows after it in the ascending one.
    const bool crescente = escolha % 2 == 0;
    const QString antes = crescente ? QStringLiteral("<") : QStringLiteral(">");
    const auto contar = [&](const QString& condicao, const QVariantList& valores) {
        return contarOnde(bd, codigoCategoria, condicao, valores);
    };
    if (escolha < 2)
        return 1 + contar(QStringLiteral("video_id ") + antes + QStringLiteral(" ?"), {c->id});
    const qint64 mesmaData =
        c->semData ? contar(QStringLiteral("video_data IS NULL AND video_id ") + antes + QStringLiteral(" ?"),
                            {c->id})
                   : contar(QStringLiteral("video_data = ? AND video_id ") + antes + QStringLiteral(" ?"),
                            {c->data, c->id});
    // The rows without a date come first in the ascending order.
    qint64 outrasDatas = 0;
    if (crescente && !c->semData)
        outrasDatas = contar(QStringLiteral("video_data IS NULL"), {}) +
                      contar(QStringLiteral("video_data < ?"), {c->data});
    else if (!crescente)
        outrasDatas = c->semData ? contar(QStringLiteral("video_data >= ''"), {})
                                 : contar(QStringLiteral("video_data > ?"), {c->data});
    return 1 + mesmaData + outrasDatas;
}

std::optional<QString> vizinhoNaCategoria(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria,
                                          const QString& tipoOrdem, int passo) {
    const std::size_t escolha = escolhaOrdem(tipoOrdem);
    const std::optional<ChaveOrdem> c = chaveOrdem(bd, idVideo, codigoCategoria);
    if (!c || passo == 0)
        return std::nullopt;
    // Forward in an ascending order, or backward in a descending one, is forward in the ascending list.
    const bool adiante = (passo > 0) == (escolha % 2 == 0);
    if (escolha >= 4) {
        const QString& chave = chaveDaOrdem(escolha);
        const QVariant valor = valorChave(bd, chave, idVideo, codigoCategoria).value_or(QVariant());
        return vizinhoPorChave(bd, codigoCategoria, chave, valor, c->id, adiante);
    }
    if (escolha >= 2)
        return vizinhoPorData(bd, codigoCategoria, *c, adiante);
    return adiante ? primeiroVideo(bd, codigoCategoria, QStringLiteral("video_id > ?"),
                                   QStringLiteral("video_id"), {c->id})
                   : primeiroVideo(bd, codigoCategoria, QStringLiteral("video_id < ?"),
                                   QStringLiteral("video_id DESC"), {c->id});
}

bool videoNaCategoria(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria) {
    QSqlQuery q = executar(
        bd, QStringLiteral("SELECT 1 FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
        {texto(idVideo), codigoCategoria});
    return q.next();
}

bool inserirVideo(QSqlDatabase bd, const LinhaVideo& video) {
    return tentar([&] {
        executar(bd,
                 QStringLiteral("INSERT INTO tb_videos (") + colunasVideo +
                     QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {texto(video.codigo), texto(video.titulo), video.tempo, texto(dataParaBanco(video.data)),
                  texto(video.canal), texto(video.descricao), video.categoria, texto(video.canalId),
                  video.tempoSalvo});
    });
}

bool removerVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria) {
    return tentar([&] {
        mudarTitulos(bd, [&](MudancaTitulos& m) {
            removerNotando(
                bd,
                QStringLiteral("DELETE FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                {texto(idVideo), codigoCategoria}, m);
        });
    });
}

bool moverVideo(QSqlDatabase bd, const QString& idVideo, qint64 categoriaOrigem, qint64 categoriaDestino) {
    return tentar([&] {
        mudarTitulos(bd, [&](MudancaTitulos& m) {
            const QSqlQuery copia = executar(
                bd,
                QStringLiteral("INSERT INTO tb_videos (") + colunasVideo + QStringLiteral(") SELECT ") +
                    QString(colunasVideo)
                        .replace(QLatin1String("video_categoria_codigo"), QLatin1String("?")) +
                    QStringLiteral(" FROM tb_videos"
                                   " WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                {categoriaDestino, texto(idVideo), categoriaOrigem});
            if (copia.numRowsAffected() != 1)
                throw Erro(QStringLiteral("the video is not in the category"));
            removerNotando(
                bd,
                QStringLiteral("DELETE FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                {texto(idVideo), categoriaOrigem}, m);
        });
    });
}

std::optional<LinhaVideo> lerVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria) {
    QSqlQuery q =
        executar(bd,
                 QStringLiteral("SELECT ") + colunasVideo +
                     QStringLiteral(" FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                 {texto(idVideo), codigoCategoria});
    if (!q.next())
        return std::nullopt;
    return lerLinha(q);
}

void removerVideosCategoria(QSqlDatabase bd, qint64 codigoCategoria) {
    mudarTitulos(bd, [&](MudancaTitulos& m) {
        removerNotando(bd, QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo = ?"),
                       {codigoCategoria}, m);
    });
}

QList<LinhaVideo> listarVideosCategoria(QSqlDatabase bd, qint64 codigoCategoria) {
    QSqlQuery q =
        executar(bd,
                 QStringLiteral("SELECT ") + colunasVideo +
                     QStringLiteral(" FROM tb_videos WHERE video_categoria_codigo = ? ORDER BY video_id ASC"),
                 {codigoCategoria});
    return lerLinhas(q);
}

std::pair<QString, QString> lerTituloDescricao(QSqlDatabase bd, const QString& idVideo,
                                               qint64 codigoCategoria) {
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT video_titulo, video_descricao FROM tb_videos"
                                          " WHERE video_codigo = ? AND video_categoria_codigo = ? LIMIT 1"),
                           {texto(idVideo), codigoCategoria});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

void gravarTituloDescricao(QSqlDatabase bd, const QString& titulo, const QString& descricao,
                           const QString& idVideo, qint64 codigoCategoria) {
    mudarTitulos(bd, [&](MudancaTitulos& m) {
        QSqlQuery q = executar(bd,
                               QStringLiteral("UPDATE tb_videos SET video_titulo = ?, video_descricao = ?"
                                              " WHERE video_codigo = ? AND video_categoria_codigo = ?"
                                              " RETURNING video_id"),
                               {texto(titulo), texto(descricao), texto(idVideo), codigoCategoria});
        while (q.next())
            m.alterados.emplace_back(q.value(0).toLongLong(), titulo);
    });
}

qint64 tempoVideo(QSqlDatabase bd, const QString& idVideo, QString& codigoCategoria, bool duracao) {
    if (codigoCategoria.isEmpty())
        codigoCategoria = QStringLiteral("0");
    const QString id = idVideo.isEmpty() ? QStringLiteral("0") : idVideo;
    // The category goes in as the text it is; the column's integer affinity compares it as a number.
    QSqlQuery q = executar(bd,
                           duracao ? QStringLiteral("SELECT video_tempo FROM tb_videos"
                                                    " WHERE video_codigo = ? AND video_categoria_codigo = ?")
                                   : QStringLiteral("SELECT video_tempo_salvo FROM tb_videos"
                                                    " WHERE video_codigo = ? AND video_categoria_codigo = ?"),
                           {id, codigoCategoria});
    return q.next() ? q.value(0).toLongLong() : -1;
}

void gravarTempoSalvo(QSqlDatabase bd, qint64 segundos, const QString& idVideo, qint64 codigoCategoria) {
    executar(bd,
             QStringLiteral("UPDATE tb_videos SET video_tempo_salvo = ? WHERE video_codigo = ? AND "
                            "video_categoria_codigo = ?"),
             {segundos, texto(idVideo), codigoCategoria});
}

struct SerieVideos::Comandos {
    QSqlQuery presenca;
    QSqlQuery insercao;
    QSqlQuery retomar;
    sqlite3* h = nullptr;
};

namespace {

// A failure of a statement of the series: the file refusing as a whole stops it.
void pararSeBloqueada(const QSqlError& erro) {
    const BloqueioEscrita motivo = bloqueioEscrita(erro);
    if (motivo != BloqueioEscrita::nenhum)
        throw ErroEscritaBloqueada(motivo, erro.text());
}

} // namespace

SerieVideos::SerieVideos(QSqlDatabase bd)
    : comandos_(new Comandos{QSqlQuery(bd), QSqlQuery(bd), QSqlQuery(bd), manipulador(bd)}) {
    comandos_->presenca.setForwardOnly(true);
    if (!comandos_->presenca.prepare(
            QStringLiteral("SELECT 1 FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?")))
        falhar(comandos_->presenca.lastError());
    if (!comandos_->insercao.prepare(QStringLiteral("INSERT INTO tb_videos (") + colunasVideo +
                                     QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        falhar(comandos_->insercao.lastError());
    if (!comandos_->retomar.prepare(
            QStringLiteral("INSERT OR REPLACE INTO tb_retomar (video_codigo, segundos) VALUES (?, ?)")))
        falhar(comandos_->retomar.lastError());
    sqlite3_busy_timeout(comandos_->h, esperaSerieMs);
}

SerieVideos::~SerieVideos() {
    sqlite3_busy_timeout(comandos_->h, esperaOcupadoMs);
}

bool SerieVideos::videoNaCategoria(const QString& idVideo, qint64 codigoCategoria) {
    QSqlQuery& q = comandos_->presenca;
    q.bindValue(0, texto(idVideo));
    q.bindValue(1, codigoCategoria);
    if (!q.exec()) {
        pararSeBloqueada(q.lastError());
        falhar(q.lastError());
    }
    const bool presente = q.next();
    // Done with at once: a statement left open would keep the next insert from committing.
    q.finish();
    return presente;
}

bool SerieVideos::inserirVideo(const LinhaVideo& video) {
    QSqlQuery& q = comandos_->insercao;
    const QVariant valores[] = {
        texto(video.codigo), texto(video.titulo),    video.tempo,     texto(dataParaBanco(video.data)),
        texto(video.canal),  texto(video.descricao), video.categoria, texto(video.canalId),
        video.tempoSalvo};
    for (int i = 0; i < 9; ++i)
        q.bindValue(i, valores[i]);
    const bool ok = q.exec();
    const QSqlError erro = ok ? QSqlError() : q.lastError();
    q.finish();
    if (!ok)
        pararSeBloqueada(erro);
    return ok;
}

bool SerieVideos::gravarRetomar(const QString& idVideo, qint64 segundos) {
    QSqlQuery& q = comandos_->retomar;
    q.bindValue(0, idVideo);
    q.bindValue(1, segundos);
    return q.exec();
}

LoteEscrita::LoteEscrita(QSqlDatabase bd) : bd_(bd) {}

LoteEscrita::~LoteEscrita() {
    if (aberta()) {
        QSqlQuery q(bd_);
        if (!q.exec(QStringLiteral("COMMIT")))
            q.exec(QStringLiteral("ROLLBACK"));
    }
}

bool LoteEscrita::aberta() const {
    return desde_.isValid() && sqlite3_get_autocommit(manipulador(bd_)) == 0;
}

void LoteEscrita::abrir() {
    ++passos_;
    if (aberta())
        return;
    QSqlQuery q(bd_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        pararSeBloqueada(q.lastError());
        falhar(q.lastError());
    }
    desde_.start();
}

bool LoteEscrita::confirmarSeDevido() {
    return aberta() && (desde_.elapsed() >= intervaloMs || passos_ >= maximoPassos) && confirmar();
}

bool LoteEscrita::confirmar() {
    passos_ = 0;
    if (!aberta()) {
        desde_.invalidate();
        return false;
    }
    QSqlQuery q(bd_);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError erro = q.lastError();
        desfazer();
        pararSeBloqueada(erro);
        falhar(erro);
    }
    desde_.invalidate();
    return true;
}

void LoteEscrita::desfazer() {
    if (sqlite3_get_autocommit(manipulador(bd_)) == 0) {
        QSqlQuery q(bd_);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    desde_.invalidate();
    passos_ = 0;
}

namespace interno {

// Qt binds a null QString as SQL NULL; an empty text must be stored as an empty text.
QVariant texto(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// A statement's failure; one that shows the file damaged says so by its kind.
[[noreturn]] void falhar(const QSqlError& erro) {
    const int codigo = erro.nativeErrorCode().toInt() & 0xFF;
    if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
        throw ErroBancoDados(ErroBancoDados::Motivo::danificado, erro.text());
    throw Erro(erro.text());
}

QSqlQuery executar(const QSqlDatabase& bd, const QString& sql, const QVariantList& valores) {
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        falhar(q.lastError());
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(static_cast<int>(i), valores[i]);
    if (!q.exec())
        falhar(q.lastError());
    return q;
}

bool tentar(const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const Erro&) {
        return false;
    }
}

Transacao::Transacao(const QSqlDatabase& bd)
    : bd_(bd), dentro_(sqlite3_get_autocommit(manipuladorSqlite(bd)) == 0) {
    executar(bd_, dentro_ ? QStringLiteral("SAVEPOINT mirvane") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transacao::~Transacao() {
    if (!confirmada_) {
        QSqlQuery q(bd_);
        if (dentro_) {
            q.exec(QStringLiteral("ROLLBACK TO mirvane"));
            q.exec(QStringLiteral("RELEASE mirvane"));
        } else {
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
}

void Transacao::confirmar() {
    executar(bd_, dentro_ ? QStringLiteral("RELEASE mirvane") : QStringLiteral("COMMIT"));
    confirmada_ = true;
}

int versaoEstrutura() {
    return versaoAtual;
}

sqlite3* manipuladorSqlite(const QSqlDatabase& bd) {
    return manipulador(bd);
}

QSqlDatabase abrirConexaoSimples(const QString& arquivo, const QString& nomeConexao) {
    QSqlDatabase bd = novaConexao(arquivo, nomeConexao);
    try {
        registrarFuncoes(bd);
    } catch (const Erro&) {
        bd = QSqlDatabase();
        fecharBancoDados(nomeConexao);
        throw;
    }
    return bd;
}

void atualizarEstrutura(const QSqlDatabase& bd, int ate) {
    atualizarAte(bd, ate);
}

QStringList indicesUnicosNomes() {
    QStringList nomes;
    for (const auto& indice : indicesNomes)
        nomes.append(QString::fromLatin1(indice[0]));
    return nomes;
}

void unirNomesRepetidos(const QSqlDatabase& bd) {
    unirNomes(bd);
}

void criarIndicesNomes(const QSqlDatabase& bd) {
    criarIndicesUnicos(bd);
}

QStringList tabelasGuardadasNoReparo() {
    return {QStringLiteral("tb_retomar"), QStringLiteral("tb_tocados"), QStringLiteral("tb_canais_seguidos"),
            QStringLiteral("tb_feed"), QStringLiteral("tb_assistidos")};
}

bool objetoDeLayoutAntigo(const QString& nome) {
    return std::any_of(std::begin(objetosBuscaAntiga), std::end(objetosBuscaAntiga),
                       [&nome](const ObjetoAntigo& o) { return nome == QLatin1String(o.nome); });
}

} // namespace interno

bool registrarTocado(QSqlDatabase bd, const QString& idVideo, const QString& titulo, qint64 codigoCategoria) {
    QSqlQuery q(bd);
    // A video played again moves to the top: its old row goes and a new one comes in.
    if (!q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO tb_tocados (video_codigo, video_titulo, categoria_codigo)"
                           " VALUES (?, ?, ?)")))
        return false;
    q.addBindValue(idVideo);
    q.addBindValue(titulo);
    q.addBindValue(codigoCategoria);
    if (!q.exec())
        return false;
    // Only the last few are ever shown.
    QSqlQuery poda(bd);
    return poda.exec(QStringLiteral("DELETE FROM tb_tocados WHERE ordem NOT IN"
                                    " (SELECT ordem FROM tb_tocados ORDER BY ordem DESC LIMIT %1)")
                         .arg(maximoTocados));
}

QList<VideoTocado> ultimosTocados(QSqlDatabase bd) {
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT video_codigo, video_titulo, categoria_codigo FROM tb_tocados"
                               " ORDER BY ordem DESC LIMIT %1")
                    .arg(maximoTocados)))
        throw Erro(q.lastError().text());
    QList<VideoTocado> lista;
    while (q.next())
        lista.append(VideoTocado{q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return lista;
}

} // namespace mirvane
