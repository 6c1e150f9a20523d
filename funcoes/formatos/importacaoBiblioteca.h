#pragma once

#include "biblioteca/bancoDados.h"
#include "formatos/importacao.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace mirvane {

// Stores what a reader of importacao.h gave into the library.

// What a YouTube service found for one video.
struct DetalhesVideo {
    QString id, titulo, canal, canalId;
    qint64 duracao =
        0;        // seconds, 0 unknown; duracaoAoVivo, duracaoAgendada a broadcast (youtube/registros.h)
    QString data; // ISO YYYY-MM-DD
};
// Looks up a batch of at most 50 ids; gives what it found (in any order, missing ones left out), and
// tells consultados how many of them have been asked so far. May throw Erro: the videos of that batch
// then keep their ids as titles.
using ConsultaDetalhes =
    std::function<QList<DetalhesVideo>(const QStringList& ids, const std::function<void(int)>& consultados)>;
inline constexpr int loteConsultaDetalhes = 50;

// What following the channels of an import came to.
struct ResumoCanaisImportados {
    int novos = 0;      // followed now
    int existentes = 0; // followed already
    int semId = 0;      // named by an address without the channel's id (a handle, a user name): not followed
    int recusados = 0;  // refused by the file
};

// Follows the channels of a file (each once; followed ones stay as they were), in one transaction.
ResumoCanaisImportados seguirCanaisImportados(QSqlDatabase bd, const QList<CanalImportado>& canais,
                                              const QDateTime& agora);

struct ResumoArmazenamento {
    int listas = 0;         // categories written to
    int copiados = 0;       // videos stored
    int existentes = 0;     // already in their category
    int falhas = 0;         // refused by the file
    int semTitulo = 0;      // stored with their id as title (the file had no title, the lookup found none)
    int consultados = 0;    // stored with the title the lookup found
    int naoConsultados = 0; // of semTitulo, those the service could not be asked about (a batch failed)
    int retomadas = 0;      // resume positions kept
    // The file refused a write as a whole at the entry paradaEm (1-based over every list; nothing of it
    // stored): the storing ended there.
    BloqueioEscrita parada = BloqueioEscrita::nenhum;
    int paradaEm = 0;
    // The user gave the import up (ErroCancelado from consulta or andamento): what was stored stays.
    bool cancelado = false;
    // The file's channels, followed before its lists are stored (seguirCanaisImportados).
    ResumoCanaisImportados canais;
};

// The category of that name in the library (letter case ignored), created when missing; 0 when it
// could not be created.
qint64 categoriaImportacao(QSqlDatabase bd, qint64 codigoBiblioteca, const QString& nome);

// Follows the file's channels, then stores every list: into the category named categoria when given, else
// each into the category named after it (nomeSemNome for a list without a name, a watch history). The entries
// go to the file in short transactions (LoteEscrita); the summary counts what was committed, so that it says
// what the file holds also when a full disk took back the last one. Entries without a title are looked up
// through consulta (when given) in batches, before anything is stored; andamentoConsulta gets the ids asked
// and their total after each batch. The ones still without one get the id as title. Resume positions go to
// tb_retomar. andamento gets the entries done and their total. The first entry the file refuses as a whole
// (locked, read-only, full) ends the storing, said in parada and paradaEm. ErroCancelado from consulta or
// andamento ends it too, said in cancelado. Throws Erro on any other database error than a refused insert.
ResumoArmazenamento armazenarImportacao(QSqlDatabase bd, const ResultadoImportacao& resultado,
                                        qint64 codigoBiblioteca, const QString& categoria,
                                        const QString& nomeSemNome, const ConsultaDetalhes& consulta = {},
                                        const std::function<void(int, int)>& andamento = {},
                                        const std::function<void(int, int)>& andamentoConsulta = {});

} // namespace mirvane
