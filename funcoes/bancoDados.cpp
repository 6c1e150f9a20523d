#include "bancoDados.h"

#include "bancoDadosInterno.h"

#include "erro.h"
#include "pastas.h"
#include "textoJson.h"

#include <QDate>
#include <QDir>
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

namespace {

// Layout version written to PRAGMA user_version; passos[v - 1] brings a file from v - 1 to v.
constexpr int versaoAtual = 5;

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

// A statement's failure; one that shows the file damaged says so by its kind.
[[noreturn]] void falhar(const QSqlError& erro) {
    const int codigo = erro.nativeErrorCode().toInt() & 0xFF;
    if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
        throw ErroBancoDados(ErroBancoDados::Motivo::danificado, erro.text());
    throw Erro(erro.text());
}

QSqlQuery executar(const QSqlDatabase& bd, const QString& sql, const QVariantList& valores = {}) {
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
// SQLite takes far longer than the window may wait. So each connection keeps the lowered titles in
// memory, cut into pieces of 4096 row numbers, and the file keeps the same pieces packed, one blob
// each, in tb_busca_blocos: a connection that opens the file reads a few hundred blobs instead of a
// million rows. Triggers on tb_videos_busca count the changed and removed titles (tb_busca_versao)
// and note each one that falls in a packed piece, with the count it made, in tb_busca_mudancas. A
// reader compares what it holds with that: nothing changed, it searches at once; titles were only
// added (row numbers only grow), it reads those; something was changed or removed, it reads the notes
// made since and mends its pieces, or reads a piece again when its packed copy was renewed or there is
// none. A packed copy is read together with its notes. prepararBuscaTitulos packs the pieces read from
// rows and those with many notes, when nobody else is writing; a search itself never writes. The
// matching is LIKE's own on the lowered texts: "%" any run of characters, "_" exactly one character,
// anything else itself.

// Fixed by the file layout: the triggers of versions 4 and 5 name a row's piece by video_id >> 12.
constexpr int bitsPedaco = 12;
constexpr qint64 titulosPorPedaco = qint64(1) << bitsPedaco;
// The packed piece: u32 formato, u32 n, u32 inicios[n + 1], u16 deslocamentos[n], then the text;
// numbers little-endian.
constexpr quint32 formatoPedaco = 1;
constexpr int esperaOcupadoMs = 5000;
constexpr const char* tamanhoCache = "PRAGMA cache_size = -65536";
// A piece whose packed copy needs more notes than this is packed again.
constexpr qint64 notasParaEmpacotar = 64;

// The titles of the row numbers [numero << 12, (numero + 1) << 12), in row order.
struct Pedaco {
    // tb_busca_versao.alteracoes when its packed copy was written; -1 when it has none.
    qint64 geracao = -1;
    qint64 notas = 0;                   // notes of tb_busca_mudancas its packed copy needs, about
    std::vector<quint16> deslocamentos; // row number - (numero << 12) of title k
    std::vector<quint32> inicios{0};    // title k is texto[inicios[k], inicios[k + 1])
    QByteArray texto;                   // the lowered titles in UTF-8, one after the other

    std::size_t quantos() const { return deslocamentos.size(); }

    void acrescentar(qint64 id, const char* titulo, int bytes) {
        if (texto.size() + bytes > std::numeric_limits<quint32>::max())
            throw Erro(QStringLiteral("the titles of the library are too long to search"));
        deslocamentos.push_back(static_cast<quint16>(id & (titulosPorPedaco - 1)));
        texto.append(titulo, bytes);
        inicios.push_back(static_cast<quint32>(texto.size()));
    }

    // The title in the second column of the statement's current row.
    void acrescentarDaLinha(qint64 id, sqlite3_stmt* linha) {
        acrescentar(id, reinterpret_cast<const char*>(sqlite3_column_text(linha, 1)),
                    sqlite3_column_bytes(linha, 1));
    }

    QByteArray empacotar() const {
        const auto n = static_cast<quint32>(quantos());
        QByteArray dados;
        dados.reserve(static_cast<qsizetype>(8 + 4 * (n + 1) + 2 * n) + texto.size());
        const auto escrever = [&dados](auto valor) {
            const auto le = qToLittleEndian(valor);
            dados.append(reinterpret_cast<const char*>(&le), sizeof le);
        };
        escrever(formatoPedaco);
        escrever(n);
        for (quint32 i : inicios)
            escrever(i);
        for (quint16 d : deslocamentos)
            escrever(d);
        dados.append(texto);
        return dados;
    }
};

struct TitulosEmMemoria {
    const sqlite3* dono = nullptr; // the connection handle they were read through
    qint64 lidoAte = -1;           // every row number up to this one has been handed out and read
    qint64 alteracoes = -1;        // tb_busca_versao as it was when they were last brought up to date
    std::map<qint64, Pedaco> pedacos;
    bool provisorios = false; // read inside a write transaction not yet committed
    // The last search and the row numbers it matched, for the pages that follow the count.
    QByteArray padrao;
    std::vector<qint64> achados;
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
    void reiniciar() { sqlite3_reset(comando_); }
    sqlite3_stmt* get() const { return comando_; }

private:
    sqlite3* h_;
    sqlite3_stmt* comando_ = nullptr;
};

void executarDireto(sqlite3* h, const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Erro(QString::fromUtf8(sqlite3_errmsg(h)));
}

// Several statements that must see the file as it was at one moment: a read transaction of its own,
// unless the caller already holds one.
class Leitura {
public:
    explicit Leitura(sqlite3* h) : h_(h), propria_(sqlite3_get_autocommit(h) != 0) {
        if (propria_)
            executarDireto(h_, "BEGIN");
    }
    ~Leitura() {
        if (propria_)
            sqlite3_exec(h_, "COMMIT", nullptr, nullptr, nullptr);
    }
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

private:
    sqlite3* h_;
    bool propria_;
};

// The titles of the row numbers [primeiro, fim) from the rows, into fresh pieces (empty ones left out).
void lerTitulosDasLinhas(sqlite3* h, qint64 primeiro, qint64 fim, std::map<qint64, Pedaco>& pedacos) {
    Comando c(h, "SELECT video_id, titulo_minusculo FROM tb_videos_busca"
                 " WHERE video_id >= ? AND video_id < ? AND titulo_minusculo IS NOT NULL ORDER BY video_id");
    sqlite3_bind_int64(c.get(), 1, primeiro);
    sqlite3_bind_int64(c.get(), 2, fim);
    for (qint64 n = primeiro >> bitsPedaco; n <= (fim - 1) >> bitsPedaco; ++n)
        pedacos.erase(n);
    while (c.proxima()) {
        const qint64 id = sqlite3_column_int64(c.get(), 0);
        pedacos[id >> bitsPedaco].acrescentarDaLinha(id, c.get());
    }
}

// Unpacks one packed piece. False when it is not a piece this program wrote (then the rows are read
// instead).
bool desempacotar(const char* dados, qsizetype tamanho, Pedaco& p) {
    if (tamanho < 8)
        return false;
    const quint32 formato = qFromLittleEndian<quint32>(dados);
    const quint32 n = qFromLittleEndian<quint32>(dados + 4);
    if (formato != formatoPedaco || n > titulosPorPedaco)
        return false;
    const qsizetype bytesInicios = 4 * (qsizetype(n) + 1);
    const qsizetype bytesDeslocamentos = 2 * qsizetype(n);
    const qsizetype inicioTexto = 8 + bytesInicios + bytesDeslocamentos;
    if (tamanho < inicioTexto)
        return false;
    p.inicios.resize(n + 1);
    p.deslocamentos.resize(n);
    qFromLittleEndian<quint32>(dados + 8, n + 1, p.inicios.data());
    qFromLittleEndian<quint16>(dados + 8 + bytesInicios, n, p.deslocamentos.data());
    if (p.inicios.front() != 0 || p.inicios.back() != static_cast<quint64>(tamanho - inicioTexto))
        return false;
    for (quint32 k = 0; k < n; ++k)
        if (p.inicios[k] > p.inicios[k + 1] || (k > 0 && p.deslocamentos[k] <= p.deslocamentos[k - 1]) ||
            p.deslocamentos[k] >= titulosPorPedaco)
            return false;
    p.texto = QByteArray(dados + inicioTexto, tamanho - inicioTexto);
    return true;
}

// The packed pieces numbered in the list, into the pieces; the numbers whose packed copy could not be
// used are returned.
std::vector<qint64> lerPacotes(sqlite3* h, const std::vector<std::pair<qint64, qint64>>& numerosGeracoes,
                               std::map<qint64, Pedaco>& pedacos) {
    std::vector<qint64> falhos;
    if (numerosGeracoes.empty())
        return falhos;
    // Many packed pieces pass through a small page cache: streamed through the connection's large one
    // they would push out the pages the other statements use, and filling it costs more than reading.
    const bool muitos = numerosGeracoes.size() > 16;
    if (muitos)
        executarDireto(h, "PRAGMA cache_size = -2000");
    struct Restaurar {
        sqlite3* h;
        bool ativo;
        ~Restaurar() {
            if (ativo)
                sqlite3_exec(h, tamanhoCache, nullptr, nullptr, nullptr);
        }
    } restaurar{h, muitos};
    Comando c(h, "SELECT dados FROM tb_busca_blocos WHERE bloco = ?");
    for (const auto& [numero, geracao] : numerosGeracoes) {
        sqlite3_bind_int64(c.get(), 1, numero);
        Pedaco p;
        if (c.proxima() && desempacotar(static_cast<const char*>(sqlite3_column_blob(c.get(), 0)),
                                        sqlite3_column_bytes(c.get(), 0), p)) {
            p.geracao = geracao;
            pedacos[numero] = std::move(p);
        } else {
            falhos.push_back(numero);
        }
        c.reiniciar();
    }
    return falhos;
}

// A change noted for a packed piece: the row's title as it is now, or none when the row is gone.
struct Nota {
    qint64 id = 0;
    bool existe = false;
    QByteArray titulo;
};

// The piece with the noted rows replaced by what they are now (notes sorted by row number).
void aplicarNotas(qint64 numero, Pedaco& p, const std::vector<Nota>& notas) {
    if (notas.empty())
        return;
    Pedaco novo;
    novo.geracao = p.geracao;
    novo.notas = p.notas + static_cast<qint64>(notas.size());
    novo.deslocamentos.reserve(p.quantos() + notas.size());
    novo.inicios.reserve(p.quantos() + notas.size() + 1);
    novo.texto.reserve(p.texto.size());
    const qint64 primeiroId = numero << bitsPedaco;
    std::size_t k = 0;
    // The untouched titles before the row number, copied as one run.
    const auto manterAte = [&](qint64 id) {
        const std::size_t inicio = k;
        while (k < p.quantos() && primeiroId + p.deslocamentos[k] < id)
            ++k;
        if (k == inicio)
            return;
        const auto ajuste = static_cast<qint64>(novo.texto.size()) - p.inicios[inicio];
        novo.texto.append(p.texto.constData() + p.inicios[inicio],
                          static_cast<qsizetype>(p.inicios[k] - p.inicios[inicio]));
        if (novo.texto.size() > std::numeric_limits<quint32>::max())
            throw Erro(QStringLiteral("the titles of the library are too long to search"));
        novo.deslocamentos.insert(novo.deslocamentos.end(), p.deslocamentos.begin() + inicio,
                                  p.deslocamentos.begin() + k);
        for (std::size_t i = inicio; i < k; ++i)
            novo.inicios.push_back(static_cast<quint32>(p.inicios[i + 1] + ajuste));
    };
    for (const Nota& nota : notas) {
        manterAte(nota.id);
        if (k < p.quantos() && primeiroId + p.deslocamentos[k] == nota.id)
            ++k;
        if (nota.existe)
            novo.acrescentar(nota.id, nota.titulo.constData(), static_cast<int>(nota.titulo.size()));
    }
    manterAte(primeiroId + titulosPorPedaco);
    p = std::move(novo);
}

// What a note says: the row number and its title now, NULL when the row is gone (or has no title). A
// removed row is not looked up.
const std::string colunasNota =
    "SELECT m.video_id, CASE WHEN m.removido THEN NULL ELSE"
    " (SELECT b.titulo_minusculo FROM tb_videos_busca b WHERE b.video_id = m.video_id) END"
    " FROM tb_busca_mudancas m";

// The notes a statement on colunasNota gives, grouped by piece.
std::map<qint64, std::vector<Nota>> lerNotas(Comando& c) {
    std::map<qint64, std::vector<Nota>> porPedaco;
    while (c.proxima()) {
        Nota nota;
        nota.id = sqlite3_column_int64(c.get(), 0);
        nota.existe = sqlite3_column_type(c.get(), 1) != SQLITE_NULL;
        if (nota.existe)
            nota.titulo = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1)),
                                     sqlite3_column_bytes(c.get(), 1));
        porPedaco[nota.id >> bitsPedaco].push_back(std::move(nota));
    }
    c.reiniciar();
    return porPedaco;
}

// Packs into the file the pieces read from rows whose row numbers have all been handed out (no row can
// be added to them any more) and the pieces whose packed copy needs many notes, when no other
// connection is writing: nobody waits for that. Another time will do when this one cannot.
void guardarPacotes(sqlite3* h, TitulosEmMemoria& t) {
    if (!sqlite3_get_autocommit(h) || sqlite3_db_readonly(h, "main") == 1)
        return;
    std::vector<qint64> numeros;
    for (const auto& [numero, p] : t.pedacos)
        if ((p.geracao < 0 || p.notas > notasParaEmpacotar) && ((numero + 1) << bitsPedaco) - 1 <= t.lidoAte)
            numeros.push_back(numero);
    if (numeros.empty())
        return;
    sqlite3_busy_timeout(h, 0);
    const bool travado = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(h, esperaOcupadoMs);
    if (!travado)
        return;
    bool gravado = false;
    try {
        // The pieces are only good as the file is now if nothing was changed or removed since they
        // were brought up to date.
        Comando versao(h, "SELECT alteracoes FROM tb_busca_versao WHERE id = 1");
        if (versao.proxima() && sqlite3_column_int64(versao.get(), 0) == t.alteracoes) {
            Comando gravar(h,
                           "INSERT OR REPLACE INTO tb_busca_blocos (bloco, geracao, dados) VALUES (?, ?, ?)");
            Comando esquecer(h, "DELETE FROM tb_busca_mudancas WHERE video_id >= ? AND video_id < ?");
            for (qint64 numero : numeros) {
                const QByteArray dados = t.pedacos[numero].empacotar();
                sqlite3_bind_int64(gravar.get(), 1, numero);
                sqlite3_bind_int64(gravar.get(), 2, t.alteracoes);
                sqlite3_bind_blob(gravar.get(), 3, dados.constData(), static_cast<int>(dados.size()),
                                  SQLITE_STATIC);
                gravar.proxima();
                gravar.reiniciar();
                sqlite3_bind_int64(esquecer.get(), 1, numero << bitsPedaco);
                sqlite3_bind_int64(esquecer.get(), 2, (numero + 1) << bitsPedaco);
                esquecer.proxima();
                esquecer.reiniciar();
            }
            gravado = true;
        }
    } catch (const Erro&) {
        gravado = false;
    }
    if (gravado && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        for (qint64 numero : numeros) {
            Pedaco& p = t.pedacos[numero];
            p.geracao = t.alteracoes;
            p.notas = 0;
        }
    } else {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Brings the titles held up to date with the file as the open read transaction sees it: the highest
// row number handed out and the counter of changes and removals.
void lerTitulosNovos(sqlite3* h, TitulosEmMemoria& t, qint64 ultimoId, qint64 alteracoes) {
    t.temAchados = false;
    t.achados.clear();
    // Pieces read whole below hold every title of their row numbers already.
    std::vector<qint64> relidos;
    if (t.dono != h || alteracoes != t.alteracoes) {
        const bool primeiraLeitura = t.dono != h;
        if (primeiraLeitura) {
            t.dono = nullptr;
            t.pedacos.clear();
            t.lidoAte = 0;
        }
        std::map<qint64, qint64> pacotes; // numero -> geracao of the packed copies in the file
        {
            Comando c(h, "SELECT bloco, geracao FROM tb_busca_blocos ORDER BY bloco");
            while (c.proxima())
                pacotes.emplace(sqlite3_column_int64(c.get(), 0), sqlite3_column_int64(c.get(), 1));
        }
        std::vector<std::pair<qint64, qint64>> dePacotes;
        std::vector<qint64> deLinhas;
        std::vector<qint64> aEmendar;
        if (primeiraLeitura) {
            for (qint64 numero = 0; numero <= (ultimoId >> bitsPedaco); ++numero) {
                const auto p = pacotes.find(numero);
                if (p != pacotes.end())
                    dePacotes.emplace_back(numero, p->second);
                else
                    deLinhas.push_back(numero);
            }
        } else {
            // A piece held whose packed copy is as old as what it holds, or older, needs only the notes
            // made since: every change to the rows of a packed piece is noted. A packed copy written
            // since replaces it; without one it is read from the rows. A packed piece not held had no
            // title then: it is read whole.
            std::map<qint64, bool> vistos;
            for (const auto& [numero, p] : t.pedacos)
                vistos.emplace(numero, true);
            for (const auto& [numero, geracao] : pacotes)
                if ((numero << bitsPedaco) <= t.lidoAte)
                    vistos.emplace(numero, false);
            for (const auto& [numero, tido] : vistos) {
                const auto p = pacotes.find(numero);
                if (p == pacotes.end())
                    deLinhas.push_back(numero);
                else if (!tido || p->second > t.alteracoes)
                    dePacotes.emplace_back(numero, p->second);
                else
                    aEmendar.push_back(numero);
            }
        }
        for (qint64 numero : lerPacotes(h, dePacotes, t.pedacos))
            deLinhas.push_back(numero);
        std::sort(deLinhas.begin(), deLinhas.end());
        {
            // A packed copy read now needs all its notes.
            Comando c(
                h, (colunasNota + " WHERE m.video_id >= ? AND m.video_id < ? ORDER BY m.video_id").c_str());
            for (const auto& [numero, geracao] : dePacotes) {
                if (std::binary_search(deLinhas.begin(), deLinhas.end(), numero))
                    continue;
                sqlite3_bind_int64(c.get(), 1, numero << bitsPedaco);
                sqlite3_bind_int64(c.get(), 2, (numero + 1) << bitsPedaco);
                const std::map<qint64, std::vector<Nota>> notas = lerNotas(c);
                if (!notas.empty())
                    aplicarNotas(numero, t.pedacos[numero], notas.begin()->second);
            }
        }
        if (!aEmendar.empty()) {
            // A piece held needs the notes made since it was brought up to date.
            Comando c(h, (colunasNota + " WHERE m.alteracao > ? ORDER BY m.video_id").c_str());
            sqlite3_bind_int64(c.get(), 1, t.alteracoes);
            for (const auto& [numero, notas] : lerNotas(c))
                if (std::binary_search(aEmendar.begin(), aEmendar.end(), numero))
                    aplicarNotas(numero, t.pedacos[numero], notas);
        }
        // Neighbouring pieces in one statement.
        for (std::size_t i = 0; i < deLinhas.size();) {
            std::size_t j = i + 1;
            while (j < deLinhas.size() && deLinhas[j] == deLinhas[j - 1] + 1)
                ++j;
            lerTitulosDasLinhas(h, deLinhas[i] << bitsPedaco, (deLinhas[j - 1] + 1) << bitsPedaco, t.pedacos);
            i = j;
        }
        if (primeiraLeitura)
            t.lidoAte = ultimoId;
        for (const auto& [numero, geracao] : dePacotes)
            relidos.push_back(numero);
        relidos.insert(relidos.end(), deLinhas.begin(), deLinhas.end());
    }
    if (ultimoId > t.lidoAte) {
        // Titles added since: appended to their pieces, except to the pieces just read whole.
        std::sort(relidos.begin(), relidos.end());
        Comando c(h, "SELECT video_id, titulo_minusculo FROM tb_videos_busca"
                     " WHERE video_id > ? AND titulo_minusculo IS NOT NULL ORDER BY video_id");
        sqlite3_bind_int64(c.get(), 1, t.lidoAte);
        while (c.proxima()) {
            const qint64 id = sqlite3_column_int64(c.get(), 0);
            if (std::binary_search(relidos.begin(), relidos.end(), id >> bitsPedaco))
                continue;
            Pedaco& p = t.pedacos[id >> bitsPedaco];
            p.geracao = -1;
            p.acrescentarDaLinha(id, c.get());
        }
    }
    t.lidoAte = ultimoId;
    t.alteracoes = alteracoes;
    t.dono = h;
}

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
    TitulosEmMemoria& t = *titulos;
    const Leitura leitura(h);
    qint64 ultimoId = 0, alteracoes = 0;
    {
        // Row numbers handed out so far; later ones are higher.
        Comando c(h, "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'tb_videos'), 0),"
                     " coalesce((SELECT max(video_id) FROM tb_videos_busca), 0)),"
                     " (SELECT alteracoes FROM tb_busca_versao WHERE id = 1)");
        if (c.proxima()) {
            ultimoId = sqlite3_column_int64(c.get(), 0);
            alteracoes = sqlite3_column_int64(c.get(), 1);
        }
    }
    // Titles read inside a write transaction of the caller may be rolled back with it, and then the
    // counters go back or repeat: once it is over they are read again.
    const bool escrevendo = sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE;
    if ((t.provisorios && !escrevendo) || alteracoes < t.alteracoes || ultimoId < t.lidoAte)
        t.dono = nullptr;
    if (t.dono == h && alteracoes == t.alteracoes && ultimoId == t.lidoAte)
        return titulos;
    try {
        t.provisorios = t.provisorios && t.dono == h;
        lerTitulosNovos(h, t, ultimoId, alteracoes);
        t.provisorios = t.provisorios || escrevendo;
    } catch (...) {
        t.dono = nullptr; // half brought up to date: the next search reads everything again
        throw;
    }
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

// What a title must match: the lowered pattern, and the longest run of it without wildcards, which
// every matching title contains.
struct Padrao {
    QByteArray texto;
    QByteArrayView literal;
    std::vector<QByteArrayView> outros; // the other runs without wildcards, also in every match
    bool soLiteral = false;             // nothing but the two "%" around the search text

    explicit Padrao(const QString& busca)
        : texto((QLatin1String("%") + busca + QLatin1String("%")).toLower().toUtf8()) {
        int curingas = 0;
        for (qsizetype i = 0; i < texto.size();) {
            qsizetype j = i;
            while (j < texto.size() && texto[j] != '%' && texto[j] != '_')
                ++j;
            if (j > i)
                outros.emplace_back(texto.constData() + i, j - i);
            if (j < texto.size())
                ++curingas;
            i = j + 1;
        }
        soLiteral = curingas == 2;
        const auto maior =
            std::max_element(outros.begin(), outros.end(),
                             [](QByteArrayView a, QByteArrayView b) { return a.size() < b.size(); });
        if (maior != outros.end()) {
            literal = *maior;
            outros.erase(maior);
        }
    }

    bool casa(const char* titulo, const char* fim) const {
        if (soLiteral)
            return true;
        // A title without one of the runs cannot match: cheaper to see than the whole pattern.
        for (QByteArrayView run : outros)
            if (!memmem(titulo, static_cast<std::size_t>(fim - titulo), run.data(),
                        static_cast<std::size_t>(run.size())))
                return false;
        return casaPadrao(titulo, fim, texto.constData(), texto.constData() + texto.size());
    }
};

// Appends the row numbers of the piece's matching titles.
void buscarNoPedaco(qint64 numero, const Pedaco& p, const Padrao& padrao, std::vector<qint64>& achados) {
    const char* base = p.texto.constData();
    const auto total = static_cast<qsizetype>(p.texto.size());
    const qint64 primeiroId = numero << bitsPedaco;
    const auto casa = [&](std::size_t k) {
        return padrao.casa(base + p.inicios[k], base + p.inicios[k + 1]);
    };
    if (padrao.literal.isEmpty()) {
        for (std::size_t k = 0; k < p.quantos(); ++k)
            if (casa(k))
                achados.push_back(primeiroId + p.deslocamentos[k]);
        return;
    }
    std::size_t k = 0;
    qsizetype pos = 0;
    while (pos < total) {
        const void* onde = memmem(base + pos, static_cast<std::size_t>(total - pos), padrao.literal.data(),
                                  static_cast<std::size_t>(padrao.literal.size()));
        if (!onde)
            break;
        const qsizetype achado = static_cast<const char*>(onde) - base;
        while (p.inicios[k + 1] <= achado)
            ++k;
        if (achado + padrao.literal.size() > p.inicios[k + 1]) {
            pos = achado + 1; // it runs on into the next title
            continue;
        }
        if (casa(k))
            achados.push_back(primeiroId + p.deslocamentos[k]);
        pos = p.inicios[k + 1];
    }
}

// The row numbers of the titles whose lowered text matches "%busca%" lowered, in row order. A large
// library is searched in parts side by side, one per processor.
const std::vector<qint64>& buscarTitulos(TitulosEmMemoria& t, const QString& busca) {
    const Padrao padrao(busca);
    if (t.temAchados && t.padrao == padrao.texto)
        return t.achados;

    std::vector<std::pair<qint64, const Pedaco*>> pedacos;
    qsizetype bytes = 0;
    for (const auto& [numero, p] : t.pedacos) {
        pedacos.emplace_back(numero, &p);
        bytes += p.texto.size();
    }
    constexpr qsizetype bytesPorParte = 4 * 1024 * 1024;
    const auto partes = static_cast<std::size_t>(
        std::clamp<qsizetype>(bytes / bytesPorParte, 1, std::max(QThread::idealThreadCount(), 1)));
    // Parts of about equal text, each ending where the next begins.
    std::vector<std::size_t> limites{0};
    qsizetype acumulado = 0;
    for (std::size_t i = 0; i < pedacos.size() && limites.size() < partes; ++i) {
        acumulado += pedacos[i].second->texto.size();
        if (acumulado * static_cast<qsizetype>(partes) >= bytes * static_cast<qsizetype>(limites.size()))
            limites.push_back(i + 1);
    }
    limites.push_back(pedacos.size());
    const auto buscarParte = [&](std::size_t parte) {
        std::vector<qint64> achados;
        for (std::size_t i = limites[parte]; i < limites[parte + 1]; ++i)
            buscarNoPedaco(pedacos[i].first, *pedacos[i].second, padrao, achados);
        return achados;
    };
    std::vector<QFuture<std::vector<qint64>>> outras;
    for (std::size_t parte = 1; parte + 1 < limites.size(); ++parte)
        outras.push_back(QtConcurrent::run(buscarParte, parte));
    std::vector<qint64> achados = buscarParte(0);
    for (QFuture<std::vector<qint64>>& f : outras) {
        const std::vector<qint64> parte = f.result();
        achados.insert(achados.end(), parte.begin(), parte.end());
    }
    t.padrao = padrao.texto;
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

// Version 4: the search titles packed by pieces of 4096 row numbers, so that a connection opening the
// file reads a few hundred blobs instead of a million rows. Any row added, changed or removed drops the
// packed copy of its piece; the readers pack it again.
void passoVersao4(const QSqlDatabase& bd) {
    executarTodos(bd,
                  {
                      "CREATE TABLE tb_busca_blocos (bloco INTEGER PRIMARY KEY, geracao INTEGER NOT NULL,"
                      " dados BLOB NOT NULL)",
                      "CREATE TRIGGER tr_busca_blocos_inserir AFTER INSERT ON tb_videos_busca BEGIN"
                      " DELETE FROM tb_busca_blocos WHERE bloco = new.video_id >> 12; END",
                      "CREATE TRIGGER tr_busca_blocos_alterar AFTER UPDATE ON tb_videos_busca BEGIN"
                      " DELETE FROM tb_busca_blocos WHERE bloco IN (old.video_id >> 12, new.video_id >> 12);"
                      " END",
                      "CREATE TRIGGER tr_busca_blocos_remover AFTER DELETE ON tb_videos_busca BEGIN"
                      " DELETE FROM tb_busca_blocos WHERE bloco = old.video_id >> 12; END",
                  });
}

// Version 5: a change to a row of a packed piece no longer drops the packed copy; it is noted, with the
// count of changes it made, in tb_busca_mudancas, so that a reader mends its titles from the notes
// instead of reading whole pieces again.
void passoVersao5(const QSqlDatabase& bd) {
    executarTodos(
        bd,
        {
            "CREATE TABLE tb_busca_mudancas (video_id INTEGER PRIMARY KEY, alteracao INTEGER NOT NULL,"
            " removido INTEGER NOT NULL)",
            "CREATE INDEX ix_busca_mudancas_alteracao ON tb_busca_mudancas (alteracao)",
            "DROP TRIGGER tr_busca_versao_alterar",
            "DROP TRIGGER tr_busca_versao_remover",
            "DROP TRIGGER tr_busca_blocos_alterar",
            "DROP TRIGGER tr_busca_blocos_remover",
            "CREATE TRIGGER tr_busca_alterar AFTER UPDATE ON tb_videos_busca BEGIN"
            " UPDATE tb_busca_versao SET alteracoes = alteracoes + 1 WHERE id = 1;"
            " INSERT OR REPLACE INTO tb_busca_mudancas (video_id, alteracao, removido)"
            " SELECT old.video_id, alteracoes, new.video_id <> old.video_id FROM tb_busca_versao WHERE id = 1"
            " AND EXISTS (SELECT 1 FROM tb_busca_blocos WHERE bloco = old.video_id >> 12);"
            " INSERT OR REPLACE INTO tb_busca_mudancas (video_id, alteracao, removido)"
            " SELECT new.video_id, alteracoes, 0 FROM tb_busca_versao WHERE id = 1"
            " AND new.video_id <> old.video_id"
            " AND EXISTS (SELECT 1 FROM tb_busca_blocos WHERE bloco = new.video_id >> 12); END",
            "CREATE TRIGGER tr_busca_remover AFTER DELETE ON tb_videos_busca BEGIN"
            " UPDATE tb_busca_versao SET alteracoes = alteracoes + 1 WHERE id = 1;"
            " INSERT OR REPLACE INTO tb_busca_mudancas (video_id, alteracao, removido)"
            " SELECT old.video_id, alteracoes, 1 FROM tb_busca_versao WHERE id = 1"
            " AND EXISTS (SELECT 1 FROM tb_busca_blocos WHERE bloco = old.video_id >> 12); END",
        });
}

int lerVersao(const QSqlDatabase& bd) {
    QSqlQuery q = executar(bd, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

void atualizarAte(const QSqlDatabase& bd, int ate) {
    using Passo = void (*)(const QSqlDatabase&);
    const std::array<Passo, versaoAtual> passos = {&passoVersao1, &passoVersao2, &passoVersao3, &passoVersao4,
                                                   &passoVersao5};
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

// Everything is read and checked before anything is written: a damaged or newer file stays as it was.
void prepararConexao(const QSqlDatabase& bd) {
    registrarFuncoes(bd);
    const int versao = lerVersao(bd);
    if (versao > versaoAtual)
        throw ErroBancoDados(ErroBancoDados::Motivo::maisNovo,
                             QStringLiteral("the file was made by a newer version of the program"));
    verificarEstrutura(bd, versao);
    if (sqlite3_db_readonly(manipulador(bd), "main") == 1) {
        executarTodos(bd, {tamanhoCache});
    } else {
        executarTodos(bd, {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", tamanhoCache,
                           "PRAGMA wal_autocheckpoint = 10000"});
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
        esquecerTitulos(nomeConexao);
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
    std::shared_ptr<TitulosEmMemoria> titulos = titulosAtuais(bd);
    guardarPacotes(manipulador(bd), *titulos);
}

qint64 contarBusca(QSqlDatabase bd, const QString& busca) {
    std::shared_ptr<TitulosEmMemoria> titulos = titulosAtuais(bd);
    return static_cast<qint64>(buscarTitulos(*titulos, busca).size());
}

QList<LinhaVideo> listarPaginaBusca(QSqlDatabase bd, const QString& busca, qint64 primeiraLinha) {
    std::shared_ptr<TitulosEmMemoria> titulos = titulosAtuais(bd);
    const std::vector<qint64>& achados = buscarTitulos(*titulos, busca);
    const qsizetype primeiro = static_cast<qsizetype>(qMax<qint64>(primeiraLinha - 1, 0));
    if (primeiro >= static_cast<qsizetype>(achados.size()))
        return {};
    const qsizetype fim = qMin<qsizetype>(primeiro + videosPorPagina, static_cast<qsizetype>(achados.size()));
    QVariantList ids;
    QStringList marcas;
    for (qsizetype i = primeiro; i < fim; ++i) {
        ids.append(achados[static_cast<std::size_t>(i)]);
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

bool moverVideo(QSqlDatabase bd, const QString& idVideo, qint64 categoriaOrigem, qint64 categoriaDestino) {
    return tentar([&] {
        Transacao transacao(bd);
        const QSqlQuery copia = executar(
            bd,
            QStringLiteral("INSERT INTO tb_videos (") + colunasVideo + QStringLiteral(") SELECT ") +
                QString(colunasVideo).replace(QLatin1String("video_categoria_codigo"), QLatin1String("?")) +
                QStringLiteral(" FROM tb_videos"
                               " WHERE video_codigo = ? AND video_categoria_codigo = ?"),
            {categoriaDestino, texto(idVideo), categoriaOrigem});
        if (copia.numRowsAffected() != 1)
            throw Erro(QStringLiteral("the video is not in the category"));
        executar(
            bd, QStringLiteral("DELETE FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?"),
            {texto(idVideo), categoriaOrigem});
        transacao.confirmar();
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

struct SerieVideos::Comandos {
    QSqlQuery presenca;
    QSqlQuery insercao;
};

SerieVideos::SerieVideos(QSqlDatabase bd) : comandos_(new Comandos{QSqlQuery(bd), QSqlQuery(bd)}) {
    comandos_->presenca.setForwardOnly(true);
    if (!comandos_->presenca.prepare(
            QStringLiteral("SELECT 1 FROM tb_videos WHERE video_codigo = ? AND video_categoria_codigo = ?")))
        falhar(comandos_->presenca.lastError());
    if (!comandos_->insercao.prepare(QStringLiteral("INSERT INTO tb_videos (") + colunasVideo +
                                     QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        falhar(comandos_->insercao.lastError());
}

SerieVideos::~SerieVideos() = default;

bool SerieVideos::videoNaCategoria(const QString& idVideo, qint64 codigoCategoria) {
    QSqlQuery& q = comandos_->presenca;
    q.bindValue(0, texto(idVideo));
    q.bindValue(1, codigoCategoria);
    if (!q.exec())
        falhar(q.lastError());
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
    q.finish();
    return ok;
}

namespace interno {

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

void refazerDadosDerivados(const QSqlDatabase& bd) {
    Transacao transacao(bd);
    // Another tool may have changed titles behind the triggers' back: the lowered copies are made
    // again, and the packed pieces and their notes forgotten (the readers read the rows).
    executarTodos(bd, {"DELETE FROM tb_busca_blocos", "DELETE FROM tb_busca_mudancas",
                       "DELETE FROM tb_videos_busca",
                       "INSERT INTO tb_videos_busca (video_id, titulo_minusculo)"
                       " SELECT video_id, lower(video_titulo) FROM tb_videos"});
    transacao.confirmar();
}

} // namespace interno

} // namespace mirvane
