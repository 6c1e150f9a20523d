#pragma once

// The library an import benchmark stores into: a fresh file in a temporary folder holding one library,
// closed and removed when it goes. Made while the timing is paused.
#include "biblioteca/bancoDados.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace mirvane::bancada {

class BibliotecaBancada {
public:
    BibliotecaBancada() : conexao_(QStringLiteral("bench%1").arg(++abertas_)) {
        bd_ = abrirBancoDados(pasta_.filePath(QStringLiteral("bd_library.abs")), conexao_);
        inserirBiblioteca(bd_, QStringLiteral("Bench"));
        codigo_ = buscarCodigo(bd_, QStringLiteral("tb_biblioteca"), QStringLiteral("biblioteca_nome"),
                               QStringLiteral("biblioteca_codigo"), QStringLiteral("Bench"));
    }
    ~BibliotecaBancada() {
        // The connection is closed once no handle holds it, before its folder goes.
        bd_ = QSqlDatabase();
        fecharBancoDados(conexao_);
    }
    BibliotecaBancada(const BibliotecaBancada&) = delete;
    BibliotecaBancada& operator=(const BibliotecaBancada&) = delete;

    QSqlDatabase bd() const { return bd_; }
    qint64 codigo() const { return codigo_; }

private:
    static inline int abertas_ = 0;
    QTemporaryDir pasta_;
    QString conexao_;
    QSqlDatabase bd_;
    qint64 codigo_ = 0;
};

} // namespace mirvane::bancada
