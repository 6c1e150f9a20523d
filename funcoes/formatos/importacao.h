#pragma once

#include "base/erro.h"
#include "formatos/arquivoTroca.h"
#include "youtube/videoEndereco.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace mirvane {

// Lists people bring from other programs (YouTube's Takeout, FreeTube, NewPipe, Invidious, Piped, a
// file of addresses, our own exchange file), read into one record. Every reader is a pure function of
// the bytes: no database, no network, nothing written to disk.

enum class FormatoImportacao {
    desconhecido,
    takeoutPlaylists,   // Takeout playlist CSV (current or older layout), a folder or a .zip of them
    takeoutInscricoes,  // Takeout subscriptions.csv (or the short-lived subscriptions.json)
    opml,               // subscriptions as OPML (YouTube's, Invidious', FreeTube's)
    takeoutHistorico,   // Takeout watch-history.json (watch-history.html best effort)
    freeTube,           // FreeTube playlists.db or a single-playlist export
    freeTubeHistorico,  // FreeTube history.db
    freeTubeInscricoes, // FreeTube profiles.db (its subscriptions) or its subscriptions export
    newPipe,            // NewPipe backup .zip (or the newpipe.db inside it)
    newPipeInscricoes,  // NewPipe subscriptions JSON
    invidious,          // Invidious "export data as JSON"
    piped,              // Piped playlists JSON
    enderecos,          // text: one watch address a line
    troca,              // our own exchange file (.mrv)
};

// The name given to --format and shown in messages ("takeout", "freetube"...).
QString nomeFormato(FormatoImportacao formato);
// The format of that name (letter case ignored); desconhecido for any other name.
FormatoImportacao formatoPorNome(const QString& nome);
// Every format name, in the enum's order (desconhecido left out).
QStringList nomesFormatos();

// One video of a list. Empty texts and negative numbers are what the format does not have.
struct EntradaImportada {
    QString id; // 11 characters, checked
    QString titulo, canal, canalId;
    qint64 duracao = -1; // seconds
    QString data;        // upload date, ISO YYYY-MM-DD
    qint64 retomar = -1; // resume position in seconds
    QString descricao;   // only our own exchange file has these two
    qint64 tempoSalvo = 0;
};

struct ListaImportada {
    QString nome; // empty for a watch history: the user names its category
    QList<EntradaImportada> entradas;
};

struct CanalImportado {
    QString id;       // UC... when the file gives it, else empty
    QString nome;     // as the file names it
    QString endereco; // the channel address when the file has one (a /user/ or /@ address stays here)
};

struct ResultadoImportacao {
    FormatoImportacao formato = FormatoImportacao::desconhecido;
    QList<ListaImportada> listas;
    QList<CanalImportado> canais;
    int ignorados = 0; // rows or lines that held no video the program can play (ads, removed, other sites)
};

// A file that is not what was expected. mensagem is the catalogue message that says what was expected
// (valores fill its placeholders); the text is the same in English for logs and tests.
class ErroImportacao : public Erro {
public:
    ErroImportacao(int mensagem, QString texto, QStringList valores = {})
        : Erro(std::move(texto)), mensagem_(mensagem), valores_(std::move(valores)) {}
    int mensagem() const noexcept { return mensagem_; }
    const QStringList& valores() const noexcept { return valores_; }

private:
    int mensagem_;
    QStringList valores_;
};

// Largest member of an archive that is read (a zip bomb must not exhaust memory), and the most all the
// members read from one archive may add up to.
inline constexpr qint64 maximoMembroZip = 256LL * 1024 * 1024;
inline constexpr qint64 maximoTotalZip = 512LL * 1024 * 1024;
// Names, titles and channel names are kept up to this many UTF-16 code units, cut on a character
// boundary: YouTube allows 150 characters in a playlist's name and 100 in a title, so nothing real is cut.
inline constexpr qsizetype maximoTexto = 1000;
// What is kept of one CSV file, beyond the caps on bytes: a cell costs some tens of bytes however short
// it is, so a few hundred megabytes of commas would take gigabytes. Takeout's largest file, playlists.csv,
// holds a dozen cells a playlist.
inline constexpr qint64 maximoCelulasCsv = 2'000'000;
inline constexpr qint64 maximoTextoCsv = 64'000'000;
// What one import (a file, a folder, an archive) may give: the cells of its CSV files together, its lists
// and its videos. A NewPipe view makes rows without end in a few hundred bytes; the benchmarks import
// 100,000 lists, and the library is built for a million videos.
inline constexpr qint64 maximoCelulasImportacao = 4'000'000;
inline constexpr qint64 maximoTextoImportacao = 128'000'000;
inline constexpr qint64 maximoListasImportacao = 200'000;
inline constexpr qint64 maximoEntradasImportacao = 2'000'000;
// CSV files of an export that are no lists (playlists.csv, subscriptions, video metadata...), beyond a
// file a list: more CSV files than that in a folder or an archive are refused before they are read.
inline constexpr qint64 outrosArquivosCsv = 1000;

// The refusal of an import past one of these bounds (message 504).
ErroImportacao importacaoGrandeDemais();

// What the readers of one import have kept so far; past a bound of the import, ErroImportacao 504.
class CotaImportacao {
public:
    void contarCelula(qint64 texto);
    void contarListas(qint64 n = 1);
    void contarEntradas(qint64 n = 1);

private:
    qint64 celulas_ = 0, texto_ = 0, listas_ = 0, entradas_ = 0;
};
// Largest single file read (a Takeout watch history can run to hundreds of megabytes).
inline constexpr qint64 maximoArquivo = 1024LL * 1024 * 1024;

// The format of the bytes, by their content; nomeArquivo (no folders needed) only names a list.
FormatoImportacao detectarFormato(const QByteArray& conteudo);

// Reads the bytes as the format (detected when desconhecido). nomeArquivo names the list of formats
// that do not hold a name (a Takeout playlist CSV, a file of addresses). Throws ErroImportacao when
// the bytes are not that format.
ResultadoImportacao lerImportacao(const QByteArray& conteudo, const QString& nomeArquivo,
                                  FormatoImportacao formato = FormatoImportacao::desconhecido);

// The readers, one per format. Each throws ErroImportacao naming what it expected.
ListaImportada lerPlaylistTakeout(const QByteArray& csv, const QString& nomeArquivo);
QList<CanalImportado> lerInscricoesTakeout(const QByteArray& conteudo, const QString& nomeArquivo = {});
QList<CanalImportado> lerOpml(const QByteArray& conteudo);
ListaImportada lerHistoricoTakeout(const QByteArray& conteudo, int* ignorados = nullptr);
QList<ListaImportada> lerPlaylistsFreeTube(const QByteArray& conteudo);
ListaImportada lerHistoricoFreeTube(const QByteArray& conteudo);
// Every profile's subscriptions, each channel once (the profile of every channel first, as FreeTube keeps
// it), and the lines of FreeTube's versions before profiles.
QList<CanalImportado> lerInscricoesFreeTube(const QByteArray& conteudo);
QList<CanalImportado> lerInscricoesNewPipe(const QByteArray& conteudo);
ResultadoImportacao lerInvidious(const QByteArray& conteudo);
QList<ListaImportada> lerPiped(const QByteArray& conteudo, int* ignorados = nullptr);
ListaImportada lerEnderecos(const QByteArray& conteudo, const QString& nomeArquivo, int* ignorados = nullptr);
// Entries whose code is not a video id are counted in ignorados, not read.
ListaImportada lerTroca(const QByteArray& conteudo, const QString& nomeArquivo, int* ignorados = nullptr);

// A Takeout export: the files of a folder or an archive, as (path inside it, bytes). Every playlist CSV
// (a playlist's header, or rows of video IDs in the folder of playlists.csv) becomes a list, named from
// playlists.csv when it names it, else from the file name; a playlist of playlists.csv without a file
// is an empty list. Subscriptions become channels. Other files (video metadata, the music library,
// the user's own channel) are left alone.
ResultadoImportacao lerTakeoutArquivos(const QList<std::pair<QString, QByteArray>>& arquivos);

// A .zip: a Takeout export or a NewPipe backup, read from memory with libzip, never extracted. A member
// past limiteMembro bytes (or members past maximoTotalZip together) is refused as it is read.
ResultadoImportacao lerZip(const QByteArray& zip, FormatoImportacao formato = FormatoImportacao::desconhecido,
                           qint64 limiteMembro = maximoMembroZip);
// NewPipe's newpipe.db (an SQLite file) from memory: its playlists, its watch history and its subscriptions.
ResultadoImportacao lerBancoNewPipe(const QByteArray& banco);

// Reads a file or a folder (a Takeout export unpacked). A file larger than maximoArquivo is refused, as
// are the CSV files of a folder past the caps of an archive's members and anything that is not a regular
// file. A Takeout playlist file beside playlists.csv takes its name from it, as in the whole folder.
ResultadoImportacao abrirImportacao(const QString& caminho,
                                    FormatoImportacao formato = FormatoImportacao::desconhecido);

// The bytes of a regular file of at most limite bytes, read in pieces (the size the system gives is not
// trusted). ErroImportacao 500 for what is not a regular file (a device, a pipe, a socket, or a link to
// one), 314 past the cap, 315 when it cannot be read.
QByteArray lerArquivoRegular(const QString& caminho, qint64 limite = maximoArquivo);

// The entries of an exchange file on disk: none for a file that does not exist. Throws ErroImportacao
// (lerArquivoRegular) when it exists but cannot be read, is not a regular file or is past the cap on
// files, ErroTroca when lerArquivoTroca refuses it.
QList<EntradaTroca> abrirArquivoTroca(const QString& arquivo);

// Common pieces of the readers, also used by the writers (ehIdVideo: youtube/videoEndereco.h).
// The text cut to maximo code units, never between the halves of a surrogate pair.
QString cortarTexto(QString texto, qsizetype maximo = maximoTexto);
bool ehIdCanal(QStringView texto);
// The channel id of a channel's address (/channel/UC..., channel_id=UC...) or of an id; empty for any other.
QString idCanalDoEndereco(const QString& endereco);
// Whether a spreadsheet would take the cell for a formula: it starts with = + - @, a tab or a carriage
// return, also after apostrophes (so that the guard below reads back unambiguously).
bool pareceFormula(QStringView texto);
// A cell the exports guarded against spreadsheets (celulaCsv, exportacao.h: an apostrophe before what
// would read as a formula) as the text it was written from.
QString semGuardaFormula(const QString& celula);
// RFC 4180 rows: quotes, doubled quotes, CR LF or LF, a byte-order mark dropped. Each cell is kept up to
// maximoTexto code units; a file past maximoCelulasCsv cells or maximoTextoCsv code units kept is
// refused (ErroImportacao 502, naming nomeArquivo); the cells are counted in cota too, when given.
QList<QStringList> lerCsv(const QByteArray& conteudo, const QString& nomeArquivo = {},
                          CotaImportacao* cota = nullptr);

} // namespace mirvane
