#include "biblioteca/manutencaoBanco.h"

#include "base/erro.h"
#include "base/gravacaoSegura.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/buscaTitulos.h"
#include "biblioteca/sqliteDireto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace mirvane {

namespace {

constexpr int esperaOcupadoMs = 5000;
// The files SQLite keeps beside a database, by the ending of their names.
const QStringList sufixosAuxiliares = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                       QStringLiteral("-journal")};
// The tables that hold the library; the others of the layout are derived from them and made again.
const QStringList tabelasBase = {QStringLiteral("tb_biblioteca"), QStringLiteral("tb_categoria"),
                                 QStringLiteral("tb_videos")};
// Single row numbers that may fail one by one in a table before the rest of it is given up.
constexpr qint64 falhasPorTabela = qint64(1) << 22;
// How far past the last row read the row numbers are tried when the table cannot tell its highest.
constexpr qint64 alcanceSemLimite = qint64(1) << 20;
// Copies aside of damaged files kept, the newest ones.
constexpr qsizetype copiasGuardadas = 3;

QString nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

// A connection of its own through the C interface, closed when it goes.
class Conexao {
public:
    Conexao(const QString& arquivo, int modo) {
        const int rc = sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h_, modo, nullptr);
        if (rc != SQLITE_OK) {
            const QString falha = sqlite::mensagem(h_);
            sqlite3_close(h_);
            throw Erro(QStringLiteral("cannot open %1: %2").arg(nativo(arquivo), falha));
        }
        sqlite3_extended_result_codes(h_, 1);
        sqlite3_busy_timeout(h_, esperaOcupadoMs);
    }
    ~Conexao() { sqlite3_close_v2(h_); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;
    sqlite3* get() const { return h_; }

    void fechar() {
        const int rc = sqlite3_close(h_);
        if (rc != SQLITE_OK)
            throw Erro(sqlite::mensagem(h_));
        h_ = nullptr;
    }

private:
    sqlite3* h_ = nullptr;
};

// Writes what is buffered for the file, or the folder's entries, to the disk.
bool sincronizar(const QString& caminho, bool pasta) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), pasta ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies a file under a name that must be free, through a temporary file that takes the name only once
// the copy is complete and on the disk: ErroGravacao (and no partial copy left) when it cannot.
void copiarArquivo(const QString& de, const QString& para) {
    QFile origem(de);
    if (!origem.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("cannot copy %1 to %2: %3").arg(nativo(de), nativo(para), origem.errorString()));
    GravacaoSegura copia(para);
    QByteArray bloco(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = origem.read(bloco.data(), bloco.size());
        if (lidos < 0)
            throw Erro(QStringLiteral("cannot copy %1 to %2: %3")
                           .arg(nativo(de), nativo(para), origem.errorString()));
        if (lidos == 0)
            break;
        copia.escrever(QByteArrayView(bloco.constData(), lidos));
    }
    copia.concluir(true);
}

// The copies aside of earlier repairs, newest first: a name made by copiarAoLado, by its date and time
// and then its number.
QStringList copiasAoLado(const QFileInfo& info) {
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QRegularExpression nome(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.completeBaseName()) +
        QStringLiteral("-damaged-(\\d{4}-\\d\\d-\\d\\d_\\d{6})(?:-(\\d+))?") +
        QRegularExpression::escape(extensao)));
    struct Copia {
        QString arquivo, quando;
        qint64 numero;
    };
    std::vector<Copia> copias;
    const QStringList arquivos = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& arquivo : arquivos) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (m.hasMatch())
            copias.push_back({info.dir().filePath(arquivo), m.captured(1),
                              m.captured(2).isEmpty() ? 1 : m.captured(2).toLongLong()});
    }
    std::sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) {
        return a.quando != b.quando ? a.quando > b.quando : a.numero > b.numero;
    });
    QStringList r;
    for (const Copia& c : copias)
        r.append(c.arquivo);
    return r;
}

// Copies the file and those SQLite keeps beside it to a name beside it with the date and time, and
// returns that name.
QString copiarAoLado(const QString& caminho) {
    const QFileInfo info(caminho);
    const QString base =
        info.dir().filePath(info.completeBaseName() + QStringLiteral("-damaged-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString copia = base + extensao;
    for (int n = 2; QFileInfo::exists(copia) || QFileInfo::exists(copia + sufixosAuxiliares[0]); ++n)
        copia = base + QLatin1Char('-') + QString::number(n) + extensao;
    QStringList feitos;
    try {
        copiarArquivo(caminho, copia);
        feitos.append(copia);
        for (const QString& sufixo : sufixosAuxiliares) {
            if (!QFileInfo::exists(caminho + sufixo))
                continue;
            copiarArquivo(caminho + sufixo, copia + sufixo);
            feitos.append(copia + sufixo);
        }
    } catch (const Erro&) {
        for (const QString& f : std::as_const(feitos))
            QFile::remove(f);
        throw;
    }
    sincronizar(info.absolutePath(), true);
    return copia;
}

struct Objeto {
    QString tipo, nome, sql;
};

// The objects of the file's schema that can be read; those past a damaged page are missing. Erro when
// the file cannot be read for another reason than damage (it is then left alone).
std::vector<Objeto> lerEsquema(sqlite3* h) {
    std::vector<Objeto> objetos;
    try {
        sqlite::Comando c(h, "SELECT type, name, sql FROM sqlite_master");
        while (c.proxima())
            objetos.push_back({c.texto(0), c.texto(1), c.texto(2)});
    } catch (const Erro&) {
        const int codigo = sqlite3_errcode(h) & 0xFF;
        if (codigo != SQLITE_CORRUPT && codigo != SQLITE_NOTADB)
            throw;
    }
    return objetos;
}

QStringList colunas(sqlite3* h, const QString& tabela) {
    QStringList nomes;
    sqlite::Comando c(h, "SELECT name FROM pragma_table_info(?1)");
    const QByteArray nome = tabela.toUtf8();
    sqlite3_bind_text(c.get(), 1, nome.constData(), static_cast<int>(nome.size()), SQLITE_STATIC);
    while (c.proxima())
        nomes.append(c.texto(0));
    return nomes;
}

int versaoDoArquivo(sqlite3* h) {
    try {
        sqlite::Comando c(h, "PRAGMA user_version");
        return c.proxima() ? static_cast<int>(c.inteiro(0)) : 0;
    } catch (const Erro&) {
        return 0;
    }
}

// What the layout of that version holds besides SQLite's own objects: "type name" and, for tables,
// "column table.name".
QSet<QString> estruturaDaVersao(int versao) {
    static QMutex mutex;
    const QMutexLocker trava(&mutex);
    static std::map<int, QSet<QString>> feitas;
    const auto achada = feitas.find(versao);
    if (achada != feitas.end())
        return achada->second;
    const QString conexao = QStringLiteral("bdEstruturaEsperada");
    QSet<QString> itens;
    {
        QSqlDatabase bd = interno::abrirConexaoSimples(QStringLiteral(":memory:"), conexao);
        try {
            interno::atualizarEstrutura(bd, versao);
            sqlite3* h = interno::manipuladorSqlite(bd);
            sqlite::Comando c(h, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite%'");
            while (c.proxima()) {
                itens.insert(c.texto(0) + QLatin1Char(' ') + c.texto(1));
                if (c.texto(0) == QLatin1String("table"))
                    for (const QString& coluna : colunas(h, c.texto(1)))
                        itens.insert(QStringLiteral("column ") + c.texto(1) + QLatin1Char('.') + coluna);
            }
        } catch (const Erro&) {
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
            throw;
        }
    }
    fecharBancoDados(conexao);
    feitas.emplace(versao, itens);
    return itens;
}

// The check: integrity_check's complaints, and what the layout of the file's version makes that is
// missing from it. Empty when the file is sound.
QStringList verificar(const QString& caminho) {
    QStringList problemas;
    try {
        Conexao conexao(caminho, SQLITE_OPEN_READONLY);
        sqlite3* h = conexao.get();
        sqlite::Comando c(h, "PRAGMA integrity_check");
        while (c.proxima()) {
            const QString linha = c.texto(0);
            if (linha != QLatin1String("ok") && problemas.size() < 20)
                problemas.append(linha);
        }
        if (!problemas.isEmpty())
            return problemas;
        const int versao = versaoDoArquivo(h);
        QSet<QString> tem;
        for (const Objeto& o : lerEsquema(h)) {
            tem.insert(o.tipo + QLatin1Char(' ') + o.nome);
            if (o.tipo == QLatin1String("table"))
                for (const QString& coluna : colunas(h, o.nome))
                    tem.insert(QStringLiteral("column ") + o.nome + QLatin1Char('.') + coluna);
        }
        const QSet<QString> esperado = estruturaDaVersao(versao > 0 ? versao : interno::versaoEstrutura());
        for (const QString& item : esperado)
            if (!tem.contains(item) && problemas.size() < 20)
                problemas.append(QStringLiteral("missing ") + item);
        problemas.sort();
    } catch (const Erro& e) {
        problemas.append(e.texto());
    }
    return problemas;
}

// A failure of the fresh file: it ends the whole repair, where a failure to read the damaged one only
// ends a range of rows.
class FalhaNoNovo : public Erro {
public:
    using Erro::Erro;
};

// Copies the readable rows of one table from the damaged file into the fresh one.
class CopiaTabela {
public:
    CopiaTabela(sqlite3* origem, sqlite3* destino, const QString& tabela, const QStringList& nomes,
                ResultadoReparo& resultado)
        : origem_(origem), resultado_(resultado), quantas_(static_cast<int>(nomes.size())) {
        QByteArray lista;
        QByteArray marcas;
        for (int i = 0; i < quantas_; ++i) {
            if (i) {
                lista += ", ";
                marcas += ", ";
            }
            lista += sqlite::identificador(nomes[i]);
            marcas += '?';
        }
        const QByteArray nome = sqlite::identificador(tabela);
        gravar_ = std::make_unique<sqlite::Comando>(destino, "INSERT OR IGNORE INTO " + nome + " (" + lista +
                                                                 ") VALUES (" + marcas + ")");
        destino_ = destino;
        try {
            porFaixa_ = std::make_unique<sqlite::Comando>(origem, "SELECT rowid, " + lista + " FROM " + nome +
                                                                      " WHERE rowid BETWEEN ?1 AND ?2"
                                                                      " ORDER BY rowid");
        } catch (const Erro&) {
            // A table without row numbers: read in its own order as far as it goes.
            inteira_ = std::make_unique<sqlite::Comando>(origem, "SELECT 0, " + lista + " FROM " + nome);
        }
        maior_ = limiteConhecido(nome);
    }

    // The highest row number that may exist, as the table or sqlite_sequence tells; -1 when neither can.
    void limitePelaSequencia(qint64 sequencia) { maior_ = std::max(maior_, sequencia); }

    void copiar() {
        if (inteira_) {
            try {
                while (inteira_->proxima())
                    gravarLinha(*inteira_);
            } catch (const FalhaNoNovo&) {
                throw;
            } catch (const Erro&) {
                ++resultado_.linhasIlegiveis;
            }
            return;
        }
        // Row numbers below 1 are never handed out by the program; other tools may have used them.
        std::optional<qint64> ultima;
        ler(std::numeric_limits<qint64>::min(), 0, ultima);
        if (ler(1, std::numeric_limits<qint64>::max(), ultima))
            return;
        const qint64 lida = ultima.value_or(0); // the last row from 1 on that was copied; 0 for none
        const qint64 limite = maior_ >= 0 ? std::max(maior_, lida) : lida + alcanceSemLimite;
        faixa(lida + 1, limite);
    }

private:
    qint64 limiteConhecido(const QByteArray& nome) {
        try {
            sqlite::Comando c(origem_, "SELECT max(rowid) FROM " + nome);
            if (c.proxima())
                return sqlite3_column_type(c.get(), 0) == SQLITE_NULL ? 0 : c.inteiro(0);
        } catch (const Erro&) {
        }
        return -1;
    }

    void gravarLinha(const sqlite::Comando& linha) {
        sqlite3_stmt* g = gravar_->get();
        for (int i = 0; i < quantas_; ++i)
            sqlite3_bind_value(g, i + 1, sqlite3_column_value(linha.get(), i + 1));
        try {
            gravar_->proxima();
        } catch (const Erro& e) {
            throw FalhaNoNovo(e.texto());
        }
        gravar_->reiniciar();
        if (sqlite3_changes(destino_) > 0)
            ++resultado_.linhasCopiadas;
        else
            ++resultado_.linhasRecusadas;
    }

    // Copies the rows of [de, ate] in order until the end or a failure to read the damaged file; true
    // when it got to the end. ultima becomes the last row number copied (nothing when none).
    bool ler(qint64 de, qint64 ate, std::optional<qint64>& ultima) {
        sqlite::Comando& c = *porFaixa_;
        c.reiniciar();
        sqlite3_bind_int64(c.get(), 1, de);
        sqlite3_bind_int64(c.get(), 2, ate);
        bool algum = false;
        qint64 anterior = 0;
        bool inteira = true;
        try {
            while (c.proxima()) {
                const qint64 id = c.inteiro(0);
                if (algum && id <= anterior)
                    continue; // out of order in a damaged tree: copied already
                gravarLinha(c);
                algum = true;
                anterior = id;
            }
        } catch (const FalhaNoNovo&) {
            throw;
        } catch (const Erro&) {
            inteira = false;
        }
        c.reiniciar();
        ultima = algum ? std::optional<qint64>(anterior) : std::nullopt;
        return inteira;
    }

    // The rows of [de, ate], split in halves around what cannot be read, down to single rows.
    void faixa(qint64 de, qint64 ate) {
        if (de > ate)
            return;
        if (falhas_ >= falhasPorTabela) {
            const auto resto = static_cast<quint64>(ate) - static_cast<quint64>(de) + 1;
            resultado_.linhasIlegiveis += static_cast<qint64>(std::min<quint64>(resto, quint64(1) << 40));
            return;
        }
        std::optional<qint64> ultima;
        if (ler(de, ate, ultima))
            return;
        if (de == ate) {
            ++falhas_;
            ++resultado_.linhasIlegiveis;
            return;
        }
        if (ultima && *ultima >= ate)
            return;
        // The row number of the first row that was not copied (the lowest one may be the lowest integer).
        const qint64 inicio = ultima ? *ultima + 1 : de;
        const qint64 meio =
            inicio + static_cast<qint64>((static_cast<quint64>(ate) - static_cast<quint64>(inicio)) / 2);
        faixa(inicio, meio);
        faixa(meio + 1, ate);
    }

    sqlite3* origem_;
    sqlite3* destino_ = nullptr;
    ResultadoReparo& resultado_;
    int quantas_;
    std::unique_ptr<sqlite::Comando> gravar_;
    std::unique_ptr<sqlite::Comando> porFaixa_;
    std::unique_ptr<sqlite::Comando> inteira_;
    qint64 maior_ = -1;
    qint64 falhas_ = 0;
};

// Builds the fresh file at novo from what the damaged copy lets read.
void reconstruir(const QString& copia, const QString& novo, ResultadoReparo& resultado) {
    Conexao origem(copia, SQLITE_OPEN_READONLY);
    sqlite3* o = origem.get();
    // The copy stays as it was: no checkpoint of its log when the connection closes. A cut file is read
    // as far as it goes instead of being refused whole, and a damaged schema entry does not hide the
    // others.
    sqlite3_db_config(o, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(o, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    const std::vector<Objeto> objetos = lerEsquema(o);
    int versao = versaoDoArquivo(o);
    if (versao <= 0 || versao > interno::versaoEstrutura())
        versao = interno::versaoEstrutura();

    QHash<QString, qint64> sequencias;
    try {
        sqlite::Comando c(o, "SELECT name, seq FROM sqlite_sequence");
        while (c.proxima())
            sequencias.insert(c.texto(0), c.inteiro(1));
    } catch (const Erro&) {
        // Unreadable or missing: the highest row numbers come from the tables.
    }

    const QString conexao = QStringLiteral("bdReparo");
    {
        QSqlDatabase bd = interno::abrirConexaoSimples(novo, conexao);
        try {
            sqlite3* d = interno::manipuladorSqlite(bd);
            // A file of our own until it takes the damaged one's place: written once, synced at the end.
            sqlite::executar(d, "PRAGMA journal_mode = OFF");
            sqlite::executar(d, "PRAGMA synchronous = OFF");
            interno::atualizarEstrutura(bd, versao);
            QSet<QString> doNovo;
            {
                sqlite::Comando c(d, "SELECT name FROM sqlite_master");
                while (c.proxima())
                    doNovo.insert(c.texto(0));
            }
            sqlite::executar(d, "BEGIN");
            // Names that repeat in the damaged file (another tool wrote them, its index is gone) would
            // be refused by the unique indexes, and their categories and videos with them: the rows come
            // in without the indexes, and the names are merged before they are made again.
            bool indicesNomes = false;
            for (const QString& indice : interno::indicesUnicosNomes()) {
                if (!doNovo.contains(indice))
                    continue;
                indicesNomes = true;
                sqlite::executar(d, QByteArray("DROP INDEX " + sqlite::identificador(indice)).constData());
            }
            for (const Objeto& t : objetos) {
                if (t.tipo != QLatin1String("table") || t.nome.startsWith(QLatin1String("sqlite_")))
                    continue;
                QStringList nomes;
                if (tabelasBase.contains(t.nome) || interno::tabelasGuardadasNoReparo().contains(t.nome)) {
                    const QStringList novas = colunas(d, t.nome);
                    for (const QString& coluna : colunas(o, t.nome))
                        if (novas.contains(coluna))
                            nomes.append(coluna);
                } else if (doNovo.contains(t.nome) || interno::objetoDeLayoutAntigo(t.nome)) {
                    continue; // derived from the library tables: made again by the layout, or dropped
                } else {
                    // A table some other tool added: kept, with its rows.
                    if (t.sql.isEmpty() ||
                        sqlite3_exec(d, t.sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                        continue;
                    nomes = colunas(o, t.nome);
                }
                if (nomes.isEmpty())
                    continue;
                CopiaTabela copiaTabela(o, d, t.nome, nomes, resultado);
                copiaTabela.limitePelaSequencia(sequencias.value(t.nome, -1));
                copiaTabela.copiar();
            }
            // Row numbers of removed rows are not handed out again.
            {
                sqlite::Comando mais(d, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
                sqlite::Comando nova(
                    d, "INSERT INTO sqlite_sequence (name, seq)"
                       " SELECT ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)");
                for (auto s = sequencias.cbegin(); s != sequencias.cend(); ++s) {
                    if (!doNovo.contains(s.key()) && !tabelasBase.contains(s.key()))
                        continue;
                    const QByteArray nome = s.key().toUtf8();
                    for (sqlite::Comando* c : {&mais, &nova}) {
                        sqlite3_bind_text(c->get(), 1, nome.constData(), static_cast<int>(nome.size()),
                                          SQLITE_TRANSIENT);
                        sqlite3_bind_int64(c->get(), 2, s.value());
                        c->proxima();
                        c->reiniciar();
                    }
                }
            }
            if (indicesNomes) {
                interno::unirNomesRepetidos(bd);
                interno::criarIndicesNomes(bd);
            }
            if (doNovo.contains(QStringLiteral("tb_feed_palavras")))
                interno::refazerPalavrasFeed(bd);
            // Indexes, triggers and views some other tool added.
            for (const Objeto& x : objetos)
                if (x.tipo != QLatin1String("table") && !x.sql.isEmpty() && !doNovo.contains(x.nome) &&
                    !interno::objetoDeLayoutAntigo(x.nome))
                    sqlite3_exec(d, x.sql.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite::executar(d, "COMMIT");
        } catch (const Erro&) {
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
            throw;
        }
    }
    fecharBancoDados(conexao);
}

void removerComAuxiliares(const QString& caminho) {
    QFile::remove(caminho);
    for (const QString& sufixo : sufixosAuxiliares)
        QFile::remove(caminho + sufixo);
}

} // namespace

void compactarBancoDados(const QString& caminho) {
    Conexao conexao(caminho, SQLITE_OPEN_READWRITE);
    sqlite3* h = conexao.get();
    sqlite::executar(h, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite::executar(h, "VACUUM");
    // In WAL mode the file only shrinks when the log is written back into it.
    sqlite::executar(h, "PRAGMA wal_checkpoint(TRUNCATE)");
    conexao.fechar();
}

ResultadoReparo repararBancoDados(const QString& caminho) {
    ResultadoReparo resultado;
    if (!QFileInfo::exists(caminho))
        return resultado;
    {
        // A file of a newer version is not ours to rebuild; its header says so even when it is damaged.
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::ReadOnly)) {
            const QByteArray cabecalho = arquivo.read(100);
            if (cabecalho.size() == 100 && cabecalho.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
                const auto* b = reinterpret_cast<const uchar*>(cabecalho.constData());
                const qint32 versao = static_cast<qint32>((quint32(b[60]) << 24) | (quint32(b[61]) << 16) |
                                                          (quint32(b[62]) << 8) | quint32(b[63]));
                if (versao > interno::versaoEstrutura())
                    throw Erro(
                        QStringLiteral("%1 was made by a newer version of the program").arg(nativo(caminho)));
            }
        }
    }
    resultado.problemas = verificar(caminho);
    if (resultado.problemas.isEmpty()) {
        const QString conexao = QStringLiteral("bdReparo");
        {
            QSqlDatabase bd = abrirBancoDados(caminho, conexao);
            try {
                sqlite::executar(interno::manipuladorSqlite(bd), "REINDEX");
            } catch (const Erro&) {
                bd = QSqlDatabase();
                fecharBancoDados(conexao);
                throw;
            }
        }
        fecharBancoDados(conexao);
        return resultado;
    }

    resultado.refeito = true;
    resultado.copia = copiarAoLado(caminho);
    const QString novo = caminho + QStringLiteral(".novo");
    removerComAuxiliares(novo);
    try {
        reconstruir(resultado.copia, novo, resultado);
        if (!sincronizar(novo, false))
            throw Erro(QStringLiteral("cannot write %1 to the disk").arg(nativo(novo)));
        // The log of the damaged file must not be played into the fresh one; it is in the copy.
        for (const QString& sufixo : sufixosAuxiliares)
            if (QFileInfo::exists(caminho + sufixo) && !QFile::remove(caminho + sufixo))
                throw Erro(QStringLiteral("cannot remove %1").arg(nativo(caminho + sufixo)));
        if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(caminho).constData()) != 0)
            throw Erro(QStringLiteral("cannot put %1 in the place of %2").arg(nativo(novo), nativo(caminho)));
    } catch (const Erro&) {
        removerComAuxiliares(novo);
        throw;
    }
    sincronizar(QFileInfo(caminho).absolutePath(), true);
    // The copies of earlier repairs would fill the disk one library at a time: the last few are enough.
    const QStringList copias = copiasAoLado(QFileInfo(caminho));
    for (qsizetype i = copiasGuardadas; i < copias.size(); ++i)
        removerComAuxiliares(copias.at(i));
    return resultado;
}

void fecharConexoesBiblioteca(const QString& nomeConexao) {
    fecharBancoDados(nomeConexao);
    esquecerIndiceTitulos();
}

void comBancoFechado(QSqlDatabase& bd, const QString& caminho, const std::function<void()>& passo,
                     const QString& nomeConexao) {
    bd = QSqlDatabase();
    fecharConexoesBiblioteca(nomeConexao);
    std::exception_ptr falha;
    try {
        passo();
    } catch (...) {
        falha = std::current_exception();
    }
    try {
        bd = abrirBancoDados(caminho, nomeConexao);
        iniciarIndiceTitulos(caminho);
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace mirvane
