#pragma once

#include "base/gravacaoSegura.h"
#include "biblioteca/bancoDados.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirvane {

// Files other players read, written from the library's rows. Each builder gives the whole file's bytes;
// the caller writes them through the atomic writer (gravacaoSegura.h).

struct ListaExportada {
    QString nome;
    QList<LinhaVideo> videos;
};

// Formats the program writes, by the names of --format.
enum class FormatoExportacao { takeout, freeTube, enderecos, troca };
// The format of that name (letter case ignored), or nothing.
std::optional<FormatoExportacao> formatoExportacaoPorNome(const QString& nome);
QStringList nomesFormatosExportacao();
// Whether the format holds a single list per file (several categories then go to a folder).
bool umaListaPorArquivo(FormatoExportacao formato);
// The file name extension of the format, without the dot.
QString extensaoExportacao(FormatoExportacao formato);

// One CSV cell as the exports write it: quoted when it holds a quote, a comma or a line break (quotes
// doubled), and one that a spreadsheet would take for a formula (pareceFormula, importacao.h) with an
// apostrophe before it and quotes around it, the usual guard, so that it shows as the text it is. The
// playlist files write a video id bare (Takeout's readers expect it so, and its letters, digits, "-" and
// "_" cannot make a formula that calls anything).
QByteArray celulaCsv(const QString& texto);

// A playlist as Google Takeout writes it today: the header "Video ID,Playlist Video Creation
// Timestamp", one row per video with the time of the export (the library does not keep when a video
// was added) in ISO 8601 seconds and +00:00, LF line ends and the six blank lines Takeout ends with.
QByteArray montarPlaylistTakeout(const QList<LinhaVideo>& videos, const QDateTime& quando);

// FreeTube's playlists.db: one JSON object a line as FreeTube writes them (JSON.stringify's key order
// and escapes), each playlist and video with a UUID derived from its category and video, so that the
// same export gives the same bytes. Every field FreeTube writes is there, author and authorId empty
// when the channel is unknown; published is left out when the date is, as FreeTube leaves it out.
QByteArray montarPlaylistsFreeTube(const QList<ListaExportada>& listas, const QDateTime& quando);

// One watch address a line.
QByteArray montarEnderecos(const QList<LinhaVideo>& videos);

// The bytes of the format for these lists (Takeout and the exchange file: the first list only).
QByteArray montarExportacao(FormatoExportacao formato, const QList<ListaExportada>& listas,
                            const QDateTime& quando);

// The format written for a file of that name, by its extension (csv, db, txt, mrv; letter case
// ignored), or nothing.
std::optional<FormatoExportacao> formatoExportacaoPorArquivo(const QString& arquivo);

// Takeout's playlists.csv for these lists: its header, and a row a list with the list's name as the
// playlist's title (no playlist id: the library has none), created and updated at quando.
QByteArray montarIndiceTakeout(const QList<ListaExportada>& listas, const QDateTime& quando);

// A file of a folder export that could not be written, and why.
struct FalhaExportacao {
    QString caminho;
    ErroGravacao erro;
};

struct ResultadoExportacao {
    QStringList escritos;
    QList<FalhaExportacao> falhas;
    int videos = 0; // in the files written
};

// Writes the lists through the atomic writer (gravacaoSegura.h): one file at destino, or, when the
// format holds one list a file and there are several, one file per list in the folder destino (made
// when missing), named after the list (Takeout's "-videos" suffix included), cut on a character
// boundary to the longest name the folder's file system takes, and made unique (" (2)") when two
// names meet. A Takeout folder also gets playlists.csv with the real names of the lists written. A
// file that fails is said in falhas and the others are written. Throws ErroGravacao when the one file,
// or the folder, cannot be written.
ResultadoExportacao gravarExportacao(FormatoExportacao formato, const QList<ListaExportada>& listas,
                                     const QString& destino, const QDateTime& quando);

// The followed channels as other programs read them: OPML (the form FreeTube, NewPipe, Invidious and feed
// readers import: an outline a channel with its feed address), Takeout's subscriptions.csv, NewPipe's
// subscriptions JSON and FreeTube's subscriptions file (its profile of every channel, as profiles.db holds
// it). A channel without a name is written with its id as name, since NewPipe drops one without.
enum class FormatoInscricoes { opml, takeout, newPipe, freeTube };
struct CanalExportado {
    QString id, nome;
};
std::optional<FormatoInscricoes> formatoInscricoesPorNome(const QString& nome);
QStringList nomesFormatosInscricoes(); // opml, takeout, newpipe, freetube
// The file name extension of the format, without the dot.
QString extensaoInscricoes(FormatoInscricoes formato);
QByteArray montarInscricoes(FormatoInscricoes formato, const QList<CanalExportado>& canais);
// Writes them through the atomic writer; throws ErroGravacao.
void gravarInscricoes(FormatoInscricoes formato, const QList<CanalExportado>& canais, const QString& destino);

// A category name made fit for a file name on any system: control characters and "*/:<>?\| become
// "_" (spaces stay, as in Takeout's own file names).
QString nomeArquivoLista(const QString& nome);

} // namespace mirvane
