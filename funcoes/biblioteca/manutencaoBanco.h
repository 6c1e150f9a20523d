#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace mirvane {

// Compacting and repairing the library file. Both work on the file itself: every connection of the
// program to it must be closed first (comBancoFechado does that and opens it again afterwards).

// What a repair found and did.
struct ResultadoReparo {
    // The check found the file damaged (or not a library at all) and it was rebuilt from what could
    // be read. False: the file was sound and only its indexes were rebuilt.
    bool refeito = false;
    // The damaged file as it was, kept beside it (its -wal, -shm and -journal beside the copy, with the
    // same endings); empty when the file was sound.
    QString copia;
    // What the check reported, at most its first 20 lines.
    QStringList problemas;
    // Rows brought into the new file, all tables together.
    qint64 linhasCopiadas = 0;
    // Row numbers that could not be read one by one: at most that many rows were lost.
    qint64 linhasIlegiveis = 0;
    // Rows read but left out because the new file refused them (a repeated video in one category).
    qint64 linhasRecusadas = 0;
};

// Reclaims the space of removed rows: a checkpoint of the write-ahead log, VACUUM, and a checkpoint
// that truncates the log. Erro when the file cannot be opened or compacted (it is then as it was).
void compactarBancoDados(const QString& caminho);

// Checks the file (PRAGMA integrity_check and the tables and indexes this program makes). Sound: its
// indexes are rebuilt, nothing else changes. Damaged: the file is first copied beside itself with the
// date and time in the name, then a fresh file is built from every row that can still be read, table
// by table and, where a table cannot be read whole, by ranges of row numbers down to single rows; the
// fresh file then takes the damaged one's place in one rename. A missing file is left to be created
// when it is opened. Erro when the copy cannot be made (nothing changed then), when the file was made
// by a newer version of the program, or when the damaged file cannot be read at all for another
// reason than not being a database; the file is left as it was in each case.
ResultadoReparo repararBancoDados(const QString& caminho);

// Closes every connection this program holds to the library file: the one named nomeConexao (the main
// window's), and the title search's, whose titles are forgotten. Drop the copies of the QSqlDatabase
// first.
void fecharConexoesBiblioteca(const QString& nomeConexao = QStringLiteral("bdPrincipal"));

// For the maintenance commands: empties bd, closes every connection to the library file, runs passo,
// then opens the file at caminho again under nomeConexao into bd, whatever passo did, and starts reading
// its titles for the search again. passo's error is thrown after that, else the reopening's (bd then
// stays empty).
void comBancoFechado(QSqlDatabase& bd, const QString& caminho, const std::function<void()>& passo,
                     const QString& nomeConexao = QStringLiteral("bdPrincipal"));

} // namespace mirvane
