#pragma once

// A few small helpers for the modules that talk to SQLite through its C interface (the maintenance and
// the title search), where QtSql is either too slow or hides what they need. Not for the windows.

#include "base/erro.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace mirvane::sqlite {

inline QString mensagem(sqlite3* h) {
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
}

inline void executar(sqlite3* h, const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Erro(mensagem(h));
}

// A prepared statement, finalized when it goes.
class Comando {
public:
    Comando(sqlite3* h, const QByteArray& sql) : h_(h) {
        if (sqlite3_prepare_v2(h_, sql.constData(), static_cast<int>(sql.size()), &comando_, nullptr) !=
            SQLITE_OK)
            throw Erro(mensagem(h_));
    }
    ~Comando() { sqlite3_finalize(comando_); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    // True with a row; false at the end. Erro (with the statement reset) on a failure.
    bool proxima() {
        const int rc = sqlite3_step(comando_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString falha = mensagem(h_);
        sqlite3_reset(comando_);
        throw Erro(falha);
    }
    void reiniciar() { sqlite3_reset(comando_); }
    sqlite3_stmt* get() const { return comando_; }
    qint64 inteiro(int coluna) const { return sqlite3_column_int64(comando_, coluna); }
    QString texto(int coluna) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(comando_, coluna)),
                                 sqlite3_column_bytes(comando_, coluna));
    }

private:
    sqlite3* h_;
    sqlite3_stmt* comando_ = nullptr;
};

// A name from a file, as an SQL identifier.
inline QByteArray identificador(const QString& nome) {
    QString s = nome;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return (QLatin1Char('"') + s + QLatin1Char('"')).toUtf8();
}

} // namespace mirvane::sqlite
