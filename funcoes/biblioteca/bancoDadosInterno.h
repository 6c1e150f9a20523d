#pragma once

// What the maintenance and title search modules need of the library database module beyond its
// operations. Not for the windows.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlError;
struct sqlite3;

namespace mirvane::interno {

// An empty text bound as an empty text (Qt binds a null QString as SQL NULL).
QVariant texto(const QString& s);
// Prepares, binds and runs a statement; its failure is an Erro, an ErroBancoDados (danificado) when it
// shows the file damaged.
[[noreturn]] void falhar(const QSqlError& erro);
QSqlQuery executar(const QSqlDatabase& bd, const QString& sql, const QVariantList& valores = {});
// The changing operations answer false instead of throwing.
bool tentar(const std::function<void()>& passo);

// BEGIN IMMEDIATE takes the write lock at once, so that a second copy of the program waits
// (busy_timeout) instead of failing half-way; anything not confirmed is rolled back. Inside a
// transaction of the caller it is a savepoint of that one.
class Transacao {
public:
    explicit Transacao(const QSqlDatabase& bd);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void confirmar();
    // Whether it is a transaction of its own, committed by confirmar().
    bool propria() const { return !dentro_; }

private:
    QSqlDatabase bd_;
    bool dentro_;
    bool confirmada_ = false;
};

// The layout version this program writes to PRAGMA user_version.
int versaoEstrutura();

// The SQLite handle of an open connection (Erro when there is none).
sqlite3* manipuladorSqlite(const QSqlDatabase& bd);

// Opens the file (created when missing) under the connection name with the program's SQL functions
// registered, and changes nothing else: no journal mode, no upgrade, no check.
QSqlDatabase abrirConexaoSimples(const QString& arquivo, const QString& nomeConexao);

// Runs the layout steps from the file's version up to ate, each in its own transaction.
void atualizarEstrutura(const QSqlDatabase& bd, int ate);

// The unique indexes on the keys of the names of libraries and categories (layout 9 on). A rebuild copies
// the rows without them, merges the names that repeat and gives every row its key as the upgrade to 9
// does (unirNomesRepetidos), and makes them again.
QStringList indicesUnicosNomes();
void unirNomesRepetidos(const QSqlDatabase& bd);
void criarIndicesNomes(const QSqlDatabase& bd);

// Tables beyond the three of the library whose rows a rebuild copies (the others the layout makes are
// derived from the rows, and made again).
QStringList tabelasGuardadasNoReparo();
// The words of the feed's titles made again from tb_feed (a rebuild copies the feed, not its words).
void refazerPalavrasFeed(const QSqlDatabase& bd);

// Whether the name is one of the objects earlier layouts kept for the title search (version 6 drops
// them; a repair does not copy them).
bool objetoDeLayoutAntigo(const QString& nome);

} // namespace mirvane::interno
