#pragma once

#include "base/erro.h"

#include <QList>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace mirvane {

// The library database: one SQLite file, three tables, reached only through the operations below.
// Every operation takes the connection first. Queries throw Erro with the database's error text;
// the changing operations that answer a bool return false after any error and show nothing.

inline constexpr int videosPorPagina = 50;
// Pages for n rows: the ceiling of n / 50.
int totalPaginas(qint64 linhas);
// First 1-based row of page p: p * 50 - 49.
qint64 primeiraLinhaPagina(int pagina);

// The orders of a category listing, by choice: 0..3 "ORDER BY video_id ASC", "ORDER BY video_id DESC",
// "ORDER BY video_data ASC", "ORDER BY video_data DESC" (insertion, upload date), then the title, the
// channel and the duration, each ascending and descending (4..9: "ORDER BY video_titulo ASC"...). The
// window keeps the clause text; listarPaginaVideos accepts only these texts. Throws Erro for any other
// choice.
inline constexpr int quantidadeOrdens = 10;
QString clausulaOrdem(int escolha);

// Why the library file could not be opened: it is damaged (not a database, cut short, tables or
// columns of the layout missing, a page that cannot be read), it was made by a newer version of the
// program, or something else (no permission, no space, a lock held too long...).
class ErroBancoDados : public Erro {
public:
    enum class Motivo { danificado, maisNovo, outro };
    ErroBancoDados(Motivo motivo, QString texto) : Erro(std::move(texto)), motivo_(motivo) {}
    Motivo motivo() const noexcept { return motivo_; }

private:
    Motivo motivo_;
};

// Why the file refused a write as a whole rather than the row: another program holds its write lock
// (busy or locked), the file cannot be written (read-only), or the disk is full.
enum class BloqueioEscrita { nenhum, ocupado, somenteLeitura, discoCheio };
// From SQLite's result code (primary or extended) or a QtSql error's native code.
BloqueioEscrita bloqueioEscrita(int codigoSqlite);
BloqueioEscrita bloqueioEscrita(const QSqlError& erro);

// A write of a series refused by the file as a whole: the series stops there.
class ErroEscritaBloqueada : public Erro {
public:
    ErroEscritaBloqueada(BloqueioEscrita motivo, QString texto) : Erro(std::move(texto)), motivo_(motivo) {}
    BloqueioEscrita motivo() const noexcept { return motivo_; }

private:
    BloqueioEscrita motivo_;
};

// The library file of this user: bd/bd_library.abs in the data folder.
QString arquivoBiblioteca();

// Opens the file (creating its folder, the file and the tables when missing) under the connection
// name, in WAL mode so that two running copies of the program share it, registers the Unicode
// lower()/upper() SQL functions on it and brings the tables up to the current layout. A file that is
// damaged or newer is refused before anything in it is changed: ErroBancoDados says which. A file
// whose permissions allow no writing is opened read-only (every change then fails). Throws
// ErroBancoDados when the file cannot be opened or upgraded.
QSqlDatabase abrirBancoDados(const QString& arquivo,
                             const QString& nomeConexao = QStringLiteral("bdPrincipal"));
// Closes and forgets the connection. Drop every copy of its QSqlDatabase first.
void fecharBancoDados(const QString& nomeConexao);

// One row of tb_videos. data is the user's short date text (formatoDataCurta()), or the text as given
// when it is not such a date.
struct LinhaVideo {
    QString codigo, titulo;
    qint64 tempo = 0;
    QString data, canal, descricao;
    qint64 categoria = 0;
    QString canalId;
    qint64 tempoSalvo = 0;
};

struct LinhaCategoria {
    qint64 codigo = 0;
    QString nome;
};

// A category other videos can be moved to: its code and "category -> library".
struct Destino {
    qint64 codigo = 0;
    QString resultado;
};

// Library names, by name ascending.
QStringList listarBibliotecas(QSqlDatabase bd);
// The code column of the first row whose search column equals the value exactly; 0 when none.
// Table and column must be names of the library tables (Erro otherwise).
qint64 buscarCodigo(QSqlDatabase bd, const QString& tabela, const QString& colunaBusca,
                    const QString& colunaCodigo, const QString& valor);
// Names are unique within their parent (libraries in the file, categories in their library) with
// letter case ignored for all of Unicode; the name tests ignore it the same way.
bool bibliotecaExiste(QSqlDatabase bd, const QString& nome);

// What making a library or a category by name came to: made, found (nome is then the name as stored,
// which may differ in letter case), or refused by the file (codigo 0).
struct ResultadoCriacao {
    enum class Estado { criada, existente, recusada };
    Estado estado = Estado::recusada;
    qint64 codigo = 0;
    QString nome;
};
// The library of that name, made when there is none: the test and the insert are one statement, so
// that two copies of the program making the same name at once make one library.
ResultadoCriacao criarBiblioteca(QSqlDatabase bd, const QString& nome);
// criarBiblioteca, true when it made one (false when the name is taken or the file refuses).
bool inserirBiblioteca(QSqlDatabase bd, const QString& nome);
// False when the file refuses or another library has the new name.
bool renomearBiblioteca(QSqlDatabase bd, const QString& nomeAntigo, const QString& nomeNovo);
// Removes the library, its categories and their videos, all or nothing. The operations that remove
// videos or set titles tell the title search what they did.
bool removerBiblioteca(QSqlDatabase bd, qint64 codigoBiblioteca);

QList<LinhaCategoria> listarCategorias(QSqlDatabase bd, qint64 codigoBiblioteca);
bool categoriaExiste(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca);
// As criarBiblioteca, within the library.
ResultadoCriacao criarCategoria(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca);
// criarCategoria for many names of one library (the lists of an import), its statements prepared once.
// Drop it before the connection is closed.
class CriacaoCategorias {
public:
    CriacaoCategorias(QSqlDatabase bd, qint64 codigoBiblioteca);
    ~CriacaoCategorias();
    CriacaoCategorias(const CriacaoCategorias&) = delete;
    CriacaoCategorias& operator=(const CriacaoCategorias&) = delete;
    ResultadoCriacao criar(const QString& nome);

private:
    struct Comandos;
    std::unique_ptr<Comandos> comandos_;
};
bool inserirCategoria(QSqlDatabase bd, const QString& nome, qint64 codigoBiblioteca);
// False when the file refuses or another category of its library has the new name.
bool renomearCategoria(QSqlDatabase bd, qint64 codigoCategoria, const QString& nomeNovo);
// Removes the category and its videos, all or nothing.
bool removerCategoria(QSqlDatabase bd, qint64 codigoCategoria);
// Every other category of every library, by category name.
QList<Destino> listarDestinos(QSqlDatabase bd, qint64 codigoCategoria);

qint64 contarVideos(QSqlDatabase bd, qint64 codigoCategoria);
// Titles containing the search text, letter case ignored; "%" and "_" in it are wildcards.
qint64 contarBusca(QSqlDatabase bd, const QString& busca);
// At most 50 rows of the category from the 1-based primeiraLinha, in one of the clausulaOrdem() orders
// (ties of the date orders by insertion, so that pages never overlap). Erro for any other tipoOrdem.
QList<LinhaVideo> listarPaginaVideos(QSqlDatabase bd, qint64 codigoCategoria, qint64 primeiraLinha,
                                     const QString& tipoOrdem);
// Brings the title search's index up to date (see buscaTitulos.h) so that the next search does not
// wait for it: a window calls it while the user types the search text.
void prepararBuscaTitulos(QSqlDatabase bd);
// At most 50 rows of every library whose title matches the search, in the order they were added,
// from the 1-based primeiraLinha.
QList<LinhaVideo> listarPaginaBusca(QSqlDatabase bd, const QString& busca, qint64 primeiraLinha);

// The 1-based row of the video in its category listed in one of the clausulaOrdem() orders (the row
// listarPaginaVideos gives it); 0 when it is not in the category. Erro for any other tipoOrdem. It counts
// the rows before it on the category's index: some milliseconds a hundred thousand rows.
qint64 posicaoVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria,
                    const QString& tipoOrdem);
// The video next to idVideo (passo +1 or -1) in its category listed in one of the clausulaOrdem()
// orders, ties as listarPaginaVideos breaks them; nothing at the ends or when the video is not in the
// category. A few lookups on the category's index, whatever the size of the category. Erro for any
// other tipoOrdem.
std::optional<QString> vizinhoNaCategoria(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria,
                                          const QString& tipoOrdem, int passo);
bool videoNaCategoria(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria);
// Moves the video from one category to another: the copy and the removal in one transaction, so that
// a failure neither duplicates nor loses it. False (and nothing changed) when the video is not in the
// source category, is in the target already, or the file refuses.
bool moverVideo(QSqlDatabase bd, const QString& idVideo, qint64 categoriaOrigem, qint64 categoriaDestino);
// Stores every value unchanged (empty stays empty) in the category video.categoria.
bool inserirVideo(QSqlDatabase bd, const LinhaVideo& video);
bool removerVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria);
std::optional<LinhaVideo> lerVideo(QSqlDatabase bd, const QString& idVideo, qint64 codigoCategoria);
void removerVideosCategoria(QSqlDatabase bd, qint64 codigoCategoria);
// Every row of the category in insertion order.
QList<LinhaVideo> listarVideosCategoria(QSqlDatabase bd, qint64 codigoCategoria);
// Title and description; two empty texts when the video is not in the category.
std::pair<QString, QString> lerTituloDescricao(QSqlDatabase bd, const QString& idVideo,
                                               qint64 codigoCategoria);
void gravarTituloDescricao(QSqlDatabase bd, const QString& titulo, const QString& descricao,
                           const QString& idVideo, qint64 codigoCategoria);
// The duration (duracao true) or the saved start time of the video in the category given as text
// (set to "0" first when empty); -1 when the video is not in that category. An empty identifier is looked up
// as "0".
qint64 tempoVideo(QSqlDatabase bd, const QString& idVideo, QString& codigoCategoria, bool duracao);
void gravarTempoSalvo(QSqlDatabase bd, qint64 segundos, const QString& idVideo, qint64 codigoCategoria);

// A video played from the library, for the start page: the last maximoTocados, newest first.
struct VideoTocado {
    QString id;
    QString titulo;
    qint64 categoria = 0;
};
inline constexpr int maximoTocados = 10;
bool registrarTocado(QSqlDatabase bd, const QString& idVideo, const QString& titulo, qint64 codigoCategoria);
QList<VideoTocado> ultimosTocados(QSqlDatabase bd); // throws Erro

// videoNaCategoria and inserirVideo for a long series of videos (an import, a channel copy): the same
// statements, each run on its own with no transaction around them, but prepared once for the whole
// series. While it lives, a lock held by another program is waited for a short while only
// (esperaSerieMs instead of the connection's few seconds), since a series gives up at the first
// refusal of the file. Drop it before the connection is closed.
class SerieVideos {
public:
    explicit SerieVideos(QSqlDatabase bd); // throws Erro
    ~SerieVideos();
    SerieVideos(const SerieVideos&) = delete;
    SerieVideos& operator=(const SerieVideos&) = delete;
    static constexpr int esperaSerieMs = 2000;
    // As videoNaCategoria: throws Erro, ErroEscritaBloqueada when the file refuses (locked).
    bool videoNaCategoria(const QString& idVideo, qint64 codigoCategoria);
    // As inserirVideo: false when the row is refused; throws ErroEscritaBloqueada when the file refuses
    // every write (locked, read-only, disk full), so that the series stops there.
    bool inserirVideo(const LinhaVideo& video);
    // As gravarRetomar (retomada.h): false when the file refuses, which does not stop the series.
    bool gravarRetomar(const QString& idVideo, qint64 segundos);

private:
    struct Comandos;
    std::unique_ptr<Comandos> comandos_;
};

// The writes of a long series (an import) gathered into short transactions: a commit every few tenths
// of a second instead of one a row, which is most of what storing costs the file. Each is BEGIN
// IMMEDIATE, so that an entry's presence test and its insert see the file as one step also while
// another copy of the program writes to it.
class LoteEscrita {
public:
    // A transaction is committed after intervaloMs or maximoPassos entries, whichever comes first: a
    // disk that fills up may take back the whole open one.
    static constexpr int intervaloMs = 200;
    static constexpr int maximoPassos = 100;
    explicit LoteEscrita(QSqlDatabase bd);
    // Commits what is still open (a failure there is not told: call confirmar() to know).
    ~LoteEscrita();
    LoteEscrita(const LoteEscrita&) = delete;
    LoteEscrita& operator=(const LoteEscrita&) = delete;
    // Before each entry: opens a transaction when none is open. Throws ErroEscritaBloqueada when the
    // file refuses.
    void abrir();
    // Commits once the transaction has been open for intervaloMs or held maximoPassos entries; true
    // when it committed.
    bool confirmarSeDevido();
    // Commits now; true when there was a transaction. Throws ErroEscritaBloqueada when the file refuses
    // the commit, after rolling back what came since the last one.
    bool confirmar();
    // Whether what came since the last commit is still in an open transaction: after a write refused
    // as a whole the file may have rolled it back already.
    bool aberta() const;
    // Rolls back what came since the last commit.
    void desfazer();

private:
    QSqlDatabase bd_;
    QElapsedTimer desde_;
    int passos_ = 0;
};

} // namespace mirvane
