#include "bancoDados.h"

#include "erro.h"
#include "textoJson.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace mirvane {

namespace {

// Layout version written to PRAGMA user_version; passos[v - 1] brings a file from v - 1 to v.
constexpr int versaoAtual = 3;

const QString colunasVideo =
    QStringLiteral("video_codigo, video_titulo, video_tempo, video_data, video_canal, video_descricao, "
                   "video_categoria_codigo, video_canalid, video_tempo_salvo");

// The clause texts the window keeps, and what each one runs. The date orders break ties by insertion
// so that a date shared by many videos never lets a row slip between two pages.
const std::array<QString, 4> clausulas = {
    QStringLiteral("ORDER BY video_id ASC"), QStringLiteral("ORDER BY video_id DESC"),
    QStringLiteral("ORDER BY video_data ASC"), QStringLiteral("ORDER BY video_data DESC")};
const std::array<QString, 4> ordensExecutadas = {QStringLiteral("ORDER BY video_id ASC"),
                                                 QStringLiteral("ORDER BY video_id DESC"),
                                                 QStringLiteral("ORDER BY video_data ASC, video_id ASC"),
                                                 QStringLiteral("ORDER BY video_data DESC, video_id DESC")};

// Qt binds a null QString as SQL NULL; an empty text must be stored as an empty text.
QVariant texto(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QSqlQuery executar(const QSqlDatabase& bd, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Erro(q.lastError().text());
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(static_cast<int>(i), valores[i]);
    if (!q.exec())
        throw Erro(q.lastError().text());
    return q;
}

// The changing operations answer false instead of throwing.
bool tentar(const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const Erro&) {
        return false;
    }
}

// BEGIN IMMEDIATE takes the write lock at once, so that a second copy of the program waits
// (busy_timeout) instead of failing half-way; anything not confirmed is rolled back.
class Transacao {
public:
    explicit Transacao(const QSqlDatabase& bd) : bd_(bd) { executar(bd_, QStringLiteral("BEGIN IMMEDIATE")); }
    ~Transacao() {
        if (!confirmada_) {
            QSqlQuery q(bd_);
            q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void confirmar() {
        executar(bd_, QStringLiteral("COMMIT"));
        confirmada_ = true;
    }

private:
    QSqlDatabase bd_;
    bool confirmada_ = false;
};

// Dates are kept as ISO YYYY-MM-DD so that text order is date order. Only a text that is exactly the
// user's short date of some day is converted, so anything else comes back as it was given.
QString dataParaBanco(const QString& data) {
    if (data.isEmpty())
        return data;
    const QLocale local;
    const QString formato = formatoDataCurta();
    const QDate dia = local.toDate(data, formato);
    if (!dia.isValid() || dia.year() < 1000 || local.toString(dia, formato) != data)
        return data;
    return dia.toString(Qt::ISODate);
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
    // lower() also runs in the triggers that keep the search titles: deterministic and innocuous.
    constexpr int fixa = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Funcao {
        const char* nome;
        int opcoes;
        void (*corpo)(sqlite3_context*, int, sqlite3_value**);
    };
    const Funcao funcoes[] = {
        {"lower", fixa, &funcaoTexto<minusculas>},
        {"upper", fixa, &funcaoTexto<maiusculas>},
        // Depends on the user's locale: used by the upgrade that converts stored short dates.
        {"mirvane_data_iso", SQLITE_UTF16, &funcaoTexto<dataParaBanco>},
    };
    for (const Funcao& f : funcoes) {
        if (sqlite3_create_function_v2(h, f.nome, 1, f.opcoes, nullptr, f.corpo, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw Erro(QString::fromUtf8(sqlite3_errmsg(h)));
    }
}

// --- Title search -----------------------------------------------------------------------------------
//
// A title search has to look at every title of the library, and stepping through a million rows in
// SQLite takes far longer than the window may wait. So each connection keeps the lowered titles
// (tb_videos_busca) in one block of memory, in insertion order. The highest row number and a counter of
// changed or removed titles, kept by triggers, say what happened to them since they were read, by this
// copy of the program or another: when titles were only added, the new ones are appended (row numbers
// only grow); when a title was changed or removed, all are read again; any other write leaves them. The
// matching is LIKE's own on the lowered texts: "%" any run of characters, "_" exactly one character,
// anything else itself.

struct TitulosEmMemoria {
    const sqlite3* dono = nullptr;  // the connection handle they were read through
    qint64 maiorId = -1;            // the highest row number read
    qint64 alteracoes = -1;         // tb_busca_versao as it was when the titles were read
    QByteArray texto;               // every lowered title in UTF-8, one after the other
    std::vector<qint64> ids;        // video_id of title k
    std::vector<qsizetype> inicios; // title k is texto[inicios[k], inicios[k + 1])
    // The last search and the titles it matched (indexes k), for the pages that follow the count.
    QByteArray padrao;
    std::vector<qsizetype> achados;
    bool temAchados = false;
};

QMutex mutexTitulos;
std::map<QString, std::shared_ptr<TitulosEmMemoria>> titulosPorConexao;

void esquecerTitulos(const QString& conexao) {
    const QMutexLocker trava(&mutexTitulos);
    titulosPorConexao.erase(conexao);
}

class Comando {
public:
    Comando(sqlite3* h, const char* sql) : h_(h) {
        if (sqlite3_prepare_v2(h_, sql, -1, &comando_, nullptr) != SQLITE_OK)
            throw Erro(QString::fromUtf8(sqlite3_errmsg(h_)));
    }
    ~Comando() { sqlite3_finalize(comando_); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    bool proxima() {
        const int rc = sqlite3_step(comando_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw Erro(QString::fromUtf8(sqlite3_errmsg(h_)));
        return false;
    }
    sqlite3_stmt* get() const { return comando_; }

private:
    sqlite3* h_;
    sqlite3_stmt* comando_ = nullptr;
};

std::shared_ptr<TitulosEmMemoria> titulosAtuais(const QSqlDatabase& bd) {
    sqlite3* h = manipulador(bd);
    std::shared_ptr<TitulosEmMemoria> titulos;
    {
        const QMutexLocker trava(&mutexTitulos);
        std::shared_ptr<TitulosEmMemoria>& t = titulosPorConexao[bd.connectionName()];
        if (!t)
            t = std::make_shared<TitulosEmMemoria>();
        titulos = t;
    }
    qint64 maiorId = 0, alteracoes = 0;
    {
        Comando c(h, "SELECT (SELECT max(video_id) FROM tb_videos_busca),"
                     " (SELECT alteracoes FROM tb_busca_versao WHERE id = 1)");
        if (c.proxima()) {
            maiorId = sqlite3_column_int64(c.get(), 0);
            alteracoes = sqlite3_column_int64(c.get(), 1);
        }
    }
    if (h == titulos->dono && alteracoes == titulos->alteracoes) {
        if (maiorId == titulos->maiorId)
            return titulos;
        // Only additions since the last reading: their row numbers are above every one held.
        TitulosEmMemoria& t = *titulos;
        t.temAchados = false;
        t.achados.clear();
        t.inicios.pop_back();
        Comando c(h, "SELECT video_id, titulo_minusculo FROM tb_videos_busca"
                     " WHERE video_id > ? AND titulo_minusculo IS NOT NULL ORDER BY video_id");
        sqlite3_bind_int64(c.get(), 1, t.maiorId);
        while (c.proxima()) {
            t.ids.push_back(sqlite3_column_int64(c.get(), 0));
            const char* titulo = reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1));
            t.inicios.push_back(t.texto.size());
            t.texto.append(titulo, sqlite3_column_bytes(c.get(), 1));
        }
        t.inicios.push_back(t.texto.size());
        // What was read, which may be more than the number asked before if another copy just added.
        t.maiorId = std::max(maiorId, t.ids.empty() ? 0 : t.ids.back());
        return titulos;
    }

    TitulosEmMemoria& t = *titulos;
    // Emptied, not freed: the next reading reuses the memory instead of growing it again.
    t.dono = nullptr;
    t.temAchados = false;
    t.achados.clear();
    t.ids.clear();
    t.inicios.clear();
    t.texto.resize(0);
    {
        // Room for as many titles as row numbers were handed out, so that a first reading does not
        // copy the block over and over while it grows. Reserved pages that are never written cost
        // nothing; the limit only guards against absurd row numbers.
        const auto linhas = static_cast<std::size_t>(std::clamp<qint64>(maiorId, 0, 4000000));
        t.ids.reserve(linhas);
        t.inicios.reserve(linhas + 1);
        t.texto.reserve(static_cast<qsizetype>(linhas) * 64);
    }
    Comando c(h, "SELECT video_id, titulo_minusculo FROM tb_videos_busca WHERE titulo_minusculo IS NOT NULL"
                 " ORDER BY video_id");
    while (c.proxima()) {
        t.ids.push_back(sqlite3_column_int64(c.get(), 0));
        const char* titulo = reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1));
        t.inicios.push_back(t.texto.size());
        t.texto.append(titulo, sqlite3_column_bytes(c.get(), 1));
    }
    t.inicios.push_back(t.texto.size());
    t.dono = h;
    t.maiorId = std::max(maiorId, t.ids.empty() ? 0 : t.ids.back());
    t.alteracoes = alteracoes;
    return titulos;
}

const char* proximoCaractere(const char* p, const char* fim) {
    ++p;
    while (p < fim && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        ++p;
    return p;
}

// LIKE of a whole lowered text against a lowered pattern, with one point to come back to per "%"
// (enough, because "%" matches any run).
bool casaPadrao(const char* t, const char* tFim, const char* p, const char* pFim) {
    const char* voltaP = nullptr;
    const char* voltaT = nullptr;
    while (t < tFim) {
        if (p < pFim && *p == '%') {
            voltaP = ++p;
            voltaT = t;
        } else if (p < pFim && *p == '_') {
            ++p;
            t = proximoCaractere(t, tFim);
        } else if (p < pFim && *p == *t) {
            ++p;
            ++t;
        } else if (voltaP) {
            p = voltaP;
            t = voltaT = proximoCaractere(voltaT, tFim);
        } else {
            return false;
        }
    }
    while (p < pFim && *p == '%')
        ++p;
    return p == pFim;
}

// The titles (indexes k) whose lowered text matches "%busca%" lowered.
const std::vector<qsizetype>& buscarTitulos(TitulosEmMemoria& t, const QString& busca) {
    const QString padraoTexto = QLatin1String("%") + busca + QLatin1String("%");
    const QByteArray padrao = padraoTexto.toLower().toUtf8();
    if (t.temAchados && t.padrao == padrao)
        return t.achados;

    // Every matching title contains the longest run of the pattern without wildcards.
    QByteArrayView literal;
    int curingas = 0;
    for (qsizetype i = 0; i < padrao.size();) {
        qsizetype j = i;
        while (j < padrao.size() && padrao[j] != '%' && padrao[j] != '_')
            ++j;
        if (j - i > literal.size())
            literal = QByteArrayView(padrao.constData() + i, j - i);
        if (j < padrao.size())
            ++curingas;
        i = j + 1;
    }
    const bool soLiteral = curingas == 2; // the two "%" around the search text
    const char* base = t.texto.constData();
    const qsizetype total = t.texto.size();
    const qsizetype quantos = static_cast<qsizetype>(t.ids.size());
    const auto inicio = [&](qsizetype k) { return t.inicios[static_cast<std::size_t>(k)]; };
    const auto casa = [&](qsizetype k) {
        return soLiteral || casaPadrao(base + inicio(k), base + inicio(k + 1), padrao.constData(),
                                       padrao.constData() + padrao.size());
    };

    std::vector<qsizetype> achados;
    if (literal.isEmpty()) {
        for (qsizetype k = 0; k < quantos; ++k)
            if (casa(k))
                achados.push_back(k);
    } else {
        qsizetype k = 0;
        qsizetype pos = 0;
        while (pos < total) {
            const void* onde = memmem(base + pos, static_cast<std::size_t>(total - pos), literal.data(),
                                      static_cast<std::size_t>(literal.size()));
            if (!onde)
                break;
            const qsizetype achado = static_cast<const char*>(onde) - base;
            while (inicio(k + 1) <= achado)
                ++k;
            if (achado + literal.size() > inicio(k + 1)) {
                pos = achado + 1; // it runs on into the next title
                continue;
            }
            if (casa(k))
                achados.push_back(k);
            pos = inicio(k + 1);
        }
    }
    t.padrao = padrao;
    t.achados = std::move(achados);
    t.temAchados = true;
    return t.achados;
}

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

// Version 2: one row per video and category, ISO dates, a lowered copy of the title for the search,
// and the indexes every statement uses. tb_videos is rebuilt because SQLite cannot add constraints.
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
                // The lowered titles of the title search, in insertion order. Kept apart from the wide
                // rows so that reading them all is quick, and by row number so that adding a video
                // only appends (an index on the titles made every insert write a page at random).
                "CREATE TABLE tb_videos_busca (video_id INTEGER PRIMARY KEY, titulo_minusculo TEXT)",
                "INSERT INTO tb_videos_busca (video_id, titulo_minusculo)"
                " SELECT video_id, lower(video_titulo) FROM tb_videos",
                "CREATE TRIGGER tr_videos_busca_inserir AFTER INSERT ON tb_videos BEGIN"
                " INSERT INTO tb_videos_busca (video_id, titulo_minusculo)"
                " VALUES (new.video_id, lower(new.video_titulo)); END",
                "CREATE TRIGGER tr_videos_busca_titulo AFTER UPDATE OF video_titulo ON tb_videos BEGIN"
                " UPDATE tb_videos_busca SET titulo_minusculo = lower(new.video_titulo)"
                " WHERE video_id = new.video_id; END",
                "CREATE TRIGGER tr_videos_busca_remover AFTER DELETE ON tb_videos BEGIN"
                " DELETE FROM tb_videos_busca WHERE video_id = old.video_id; END",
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

// Version 3: a counter of changed and removed search titles, so that a reader knows whether its copy
// of them is still good, needs only the added ones (row numbers only grow), or must be read again.
// Additions are not counted: the highest row number tells them, and an insert stays one page write.
void passoVersao3(const QSqlDatabase& bd) {
    executarTodos(bd, {
                          "CREATE TABLE tb_busca_versao (id INTEGER PRIMARY KEY CHECK (id = 1),"
                          " alteracoes INTEGER NOT NULL)",
                          "INSERT INTO tb_busca_versao (id, alteracoes) VALUES (1, 0)",
                          "CREATE TRIGGER tr_busca_versao_alterar AFTER UPDATE ON tb_videos_busca BEGIN"
                          " UPDATE tb_busca_versao SET alteracoes = alteracoes + 1 WHERE id = 1; END",
                          "CREATE TRIGGER tr_busca_versao_remover AFTER DELETE ON tb_videos_busca BEGIN"
                          " UPDATE tb_busca_versao SET alteracoes = alteracoes + 1 WHERE id = 1; END",
                      });
}

int lerVersao(const QSqlDatabase& bd) {
    QSqlQuery q = executar(bd, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

void atualizarEstrutura(const QSqlDatabase& bd) {
    using Passo = void (*)(const QSqlDatabase&);
    const std::array<Passo, versaoAtual> passos = {&passoVersao1, &passoVersao2, &passoVersao3};
    const int versao = lerVersao(bd);
    if (versao > versaoAtual)
        throw Erro(QStringLiteral("the library database was made by a newer version of the program"));
    for (int v = versao + 1; v <= versaoAtual; ++v) {
        Transacao transacao(bd);
        // Another copy of the program may have done this step while we waited for the lock.
        if (lerVersao(bd) >= v)
            continue;
        passos[static_cast<std::size_t>(v - 1)](bd);
        executar(bd, QStringLiteral("PRAGMA user_version = %1").arg(v));
        transacao.confirmar();
    }
}

void prepararConexao(const QSqlDatabase& bd) {
    registrarFuncoes(bd);
    executarTodos(bd, {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                       "PRAGMA cache_size = -65536", "PRAGMA wal_autocheckpoint = 10000"});
    atualizarEstrutura(bd);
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

QSqlDatabase abrirBancoDados(const QString& arquivo, const QString& nomeConexao) {
    if (QSqlDatabase::contains(nomeConexao))
        fecharBancoDados(nomeConexao);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(pasta)));
    QString falha;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        bd.setDatabaseName(arquivo);
        bd.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!bd.open()) {
            falha = bd.lastError().text();
        } else {
            try {
                esquecerTitulos(nomeConexao);
                prepararConexao(bd);
                return bd;
            } catch (const Erro& e) {
                falha = e.texto();
            }
        }
    }
    fecharBancoDados(nomeConexao);
    throw Erro(QStringLiteral("cannot open %1: %2").arg(QDir::toNativeSeparators(arquivo), falha));
}

void fecharBancoDados(const QString& nomeConexao) {
    esquecerTitulos(nomeConexao);
    {
        QSqlDatabase bd = QSqlDatabase::database(nomeConexao, false);
        if (bd.isOpen())
            bd.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
}

// --- Libraries ---------------------------------------------------------------------------------------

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
    QSqlQuery q = executar(
        bd, QStringLiteral("SELECT 1 FROM tb_biblioteca WHERE upper(biblioteca_nome) = upper(?) LIMIT 1"),
        {texto(nome)});
    return q.next();
}

bool inserirBiblioteca(QSqlDatabase bd, const QString& nome) {
    return tentar([&] {
        executar(bd, QStringLiteral("INSERT INTO tb_biblioteca (biblioteca_nome) VALUES (?)"), {texto(nome)});
    });
}

bool renomearBiblioteca(QSqlDatabase bd, const QString& nomeAntigo, const QString& nomeNovo) {
    return tentar([&] {
        executar(bd, QStringLiteral("UPDATE tb_biblioteca SET biblioteca_nome = ? WHERE biblioteca_nome = ?"),
                 {texto(nomeNovo), texto(nomeAntigo)});
    });
}

bool removerBiblioteca(QSqlDatabase bd, qint64 codigoBiblioteca) {
    return tentar([&] {
        Transacao transacao(bd);
        executar(bd,
                 QStringLiteral(
                     "DELETE FROM tb_videos WHERE video_categoria_codigo IN"
                     " (SELECT categoria_codigo FROM tb_categoria WHERE categoria_codigo_biblioteca = ?)"),
                 {codigoBiblioteca});
        executar(bd, QStringLiteral("DELETE FROM tb_categoria WHERE categoria_codigo_biblioteca = ?"),
                 {codigoBiblioteca});
        executar(bd, QStringLiteral("DELETE FROM tb_biblioteca WHERE biblioteca_codigo = ?"),
                 {codigoBiblioteca});
        transacao.confirmar();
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
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT 1 FROM tb_categoria WHERE categoria_codigo_biblioteca = ?"
                                          " AND upper(categoria_nome) = upper(?) LIMIT 1"),
                           {codigoBiblioteca, texto(nome)});
    return q.next();
}

bool inserirCategoria(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca) {
    return tentar([&] {
        executar(bd,
                 QStringLiteral(
                     "INSERT INTO tb_categoria (categoria_nome, categoria_codigo_biblioteca) VALUES (?, ?)"),
                 {texto(nome), codigoBiblioteca});
    });
}

bool renomearCategoria(QSqlDatabase bd, qint64 codigoCategoria, const QString& nomeNovo) {
    return tentar([&] {
        executar(bd, QStringLiteral("UPDATE tb_categoria SET categoria_nome = ? WHERE categoria_codigo = ?"),
                 {texto(nomeNovo), codigoCategoria});
    });
}

bool removerCategoria(QSqlDatabase bd, qint64 codigoCategoria) {
    return tentar([&] {
        Transacao transacao(bd);
        executar(bd, QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo = ?"),
                 {codigoCategoria});
        executar(bd, QStringLiteral("DELETE FROM tb_categoria WHERE categoria_codigo = ?"),
                 {codigoCategoria});
        transacao.confirmar();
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
    titulosAtuais(bd);
}

qint64 contarBusca(QSqlDatabase bd, const QString& busca) {
    std::shared_ptr<TitulosEmMemoria> titulos = titulosAtuais(bd);
    return static_cast<qint64>(buscarTitulos(*titulos, busca).size());
}

QList<LinhaVideo> listarPaginaBusca(QSqlDatabase bd, const QString& busca, qint64 primeiraLinha) {
    std::shared_ptr<TitulosEmMemoria> titulos = titulosAtuais(bd);
    const std::vector<qsizetype>& achados = buscarTitulos(*titulos, busca);
    const qsizetype primeiro = static_cast<qsizetype>(qMax<qint64>(primeiraLinha - 1, 0));
    if (primeiro >= static_cast<qsizetype>(achados.size()))
        return {};
    const qsizetype fim = qMin<qsizetype>(primeiro + videosPorPagina, static_cast<qsizetype>(achados.size()));
    QVariantList ids;
    QStringList marcas;
    for (qsizetype i = primeiro; i < fim; ++i) {
        ids.append(titulos->ids[static_cast<std::size_t>(achados[static_cast<std::size_t>(i)])]);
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
    const auto it = std::find(clausulas.begin(), clausulas.end(), tipoOrdem);
    if (it == clausulas.end())
        throw Erro(QStringLiteral("unknown video order: %1").arg(tipoOrdem));
    const QString& ordem = ordensExecutadas[static_cast<std::size_t>(it - clausulas.begin())];
    QSqlQuery q = executar(bd,
                           QStringLiteral("SELECT ") + colunasVideo +
                               QStringLiteral(" FROM tb_videos WHERE video_categoria_codigo = ? ") + ordem +
                               QStringLiteral(" LIMIT ? OFFSET ?"),
                           {codigoCategoria, videosPorPagina, qMax<qint64>(primeiraLinha - 1, 0)});
    return lerLinhas(q);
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
        executar(
            bd, QStringLiteral("DELETE FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
            {texto(idVideo), codigoCategoria});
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
    executar(bd, QStringLiteral("DELETE FROM tb_videos WHERE video_categoria_codigo = ?"), {codigoCategoria});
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
    executar(bd,
             QStringLiteral("UPDATE tb_videos SET video_titulo = ?, video_descricao = ?"
                            " WHERE video_codigo = ? AND video_categoria_codigo = ?"),
             {texto(titulo), texto(descricao), texto(idVideo), codigoCategoria});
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

} // namespace mirvane
