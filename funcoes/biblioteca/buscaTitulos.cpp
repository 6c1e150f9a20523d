#include "biblioteca/buscaTitulos.h"

#include "base/erro.h"
#include "biblioteca/bancoDadosInterno.h"
#include "biblioteca/sqliteDireto.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace mirvane {

namespace {

// --- Lowering ---------------------------------------------------------------------------------------

// The lowered form of every code point of the Basic Multilingual Plane, in UTF-8 (at most 3 bytes:
// U+0130 becomes "i" and U+0307). QString lowers code point by code point, without looking at the
// neighbours, so a title can be lowered a code point at a time from this table.
// One entry is 4 bytes, read at once: the letters of the scripts titles mostly use sit in its first few
// kilobytes.
struct MinusculaTabela {
    struct Entrada {
        quint8 bytes;
        char texto[3];
    };
    Entrada entradas[65536];

    MinusculaTabela() {
        for (char32_t c = 0; c < 65536; ++c) {
            QByteArray m;
            if (c < 0xD800 || c > 0xDFFF)
                m = QString(QChar(c)).toLower().toUtf8();
            if (m.isEmpty() || m.size() > 3)
                m = QString(QChar(c)).toUtf8(); // never: kept as it is
            entradas[c].bytes = static_cast<quint8>(m.size());
            std::memcpy(entradas[c].texto, m.constData(), static_cast<std::size_t>(m.size()));
        }
    }
};

// Never destroyed: a filling may still be lowering titles while the program's statics go.
const MinusculaTabela& tabelaMinusculas() {
    static const MinusculaTabela* const tabela = new MinusculaTabela;
    return *tabela;
}

// Writes the lowered form of a UTF-8 title at saida, which has room for bytes + bytes / 2 + 1 (lowering
// never makes a code point of the plane longer than half as long again: U+0130, two bytes, becomes
// three; and the three bytes always copied for the last one end within that), and returns the bytes
// written: what minusculasBusca gives for it, without the detour through
// UTF-16, for the titles of the Basic Multilingual Plane in well-formed UTF-8, nearly all. -1 for the
// others: they take the long way.
qsizetype escreverMinusculas(char* saida, const char* titulo, qsizetype bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(titulo);
    char* const inicio = saida;
    const MinusculaTabela* tabela = nullptr;
    constexpr quint64 uns = 0x0101010101010101ULL;
    for (qsizetype i = 0; i < bytes;) {
        // Eight ASCII bytes at once: A-Z gain the 0x20 bit.
        if (i + 8 <= bytes) {
            quint64 x;
            std::memcpy(&x, p + i, 8);
            if ((x & (0x80 * uns)) == 0) {
                const quint64 maiuscula =
                    ((x + (0x80 - 'A') * uns) & ~(x + (0x7F - 'Z') * uns)) & (0x80 * uns);
                x |= maiuscula >> 2;
                std::memcpy(saida, &x, 8);
                saida += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *saida++ = static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++i;
            continue;
        }
        char32_t c = 0;
        int n = 0;
        if (b >= 0xC2 && b <= 0xDF && i + 1 < bytes && (p[i + 1] & 0xC0) == 0x80) {
            c = (char32_t(b & 0x1F) << 6) | (p[i + 1] & 0x3F);
            n = 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < bytes && (p[i + 1] & 0xC0) == 0x80 &&
                   (p[i + 2] & 0xC0) == 0x80) {
            c = (char32_t(b & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
            n = 3;
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                n = 0; // overlong, or half of a surrogate pair
        }
        if (n == 0)
            return -1; // beyond the plane, or not UTF-8
        if (!tabela)
            tabela = &tabelaMinusculas();
        // All three bytes are copied, whatever the length: the room asked for covers that.
        const MinusculaTabela::Entrada& e = tabela->entradas[c];
        std::memcpy(saida, e.texto, 3);
        saida += e.bytes;
        i += n;
    }
    return saida - inicio;
}

// The lowered form of a UTF-8 title, as minusculasBusca gives it.
void minusculasEm(QByteArray& destino, const char* titulo, qsizetype bytes) {
    destino.resize(bytes + bytes / 2 + 1);
    const qsizetype escritos = escreverMinusculas(destino.data(), titulo, bytes);
    if (escritos < 0)
        destino = minusculasBusca(QString::fromUtf8(titulo, bytes));
    else
        destino.truncate(escritos);
}

// --- Matching ---------------------------------------------------------------------------------------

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

// --- The index ----------------------------------------------------------------------------------------

// Titles are kept by pieces of 4096 row numbers, so that a change mends one piece, not the whole.
constexpr int bitsPedaco = 12;
constexpr qint64 titulosPorPedaco = qint64(1) << bitsPedaco;
constexpr int esperaOcupadoMs = 5000;

// The lowered titles of the row numbers [numero << 12, (numero + 1) << 12), in row order.
struct Pedaco {
    std::vector<quint16> deslocamentos; // row number - (numero << 12) of title k
    std::vector<quint32> inicios{0};    // title k is texto[inicios[k], inicios[k + 1])
    // The lowered titles in UTF-8, one after the other, up to usado(); room for more after that, so that
    // a title is written in place, without a resize for each.
    QByteArray texto;

    std::size_t quantos() const { return deslocamentos.size(); }
    qsizetype usado() const { return inicios.back(); }

    // Where n more bytes can be written, after usado().
    char* espaco(qsizetype n) {
        const qsizetype preciso = usado() + n;
        if (preciso > std::numeric_limits<quint32>::max())
            throw Erro(QStringLiteral("the titles of the library are too long to search"));
        if (texto.size() < preciso)
            texto.resize(std::max(preciso, texto.size() + texto.size() / 2));
        return texto.data() + usado();
    }
    void fechar(qint64 id, qsizetype bytes) {
        deslocamentos.push_back(static_cast<quint16>(id & (titulosPorPedaco - 1)));
        inicios.push_back(static_cast<quint32>(usado() + bytes));
    }
    // A title as the file holds it.
    void acrescentar(qint64 id, const char* titulo, qsizetype bytes) {
        qsizetype escritos = escreverMinusculas(espaco(bytes + bytes / 2 + 1), titulo, bytes);
        if (escritos < 0) {
            const QByteArray longo = minusculasBusca(QString::fromUtf8(titulo, bytes));
            std::memcpy(espaco(longo.size()), longo.constData(), static_cast<std::size_t>(longo.size()));
            escritos = longo.size();
        }
        fechar(id, escritos);
    }
    // Titles lowered already.
    void acrescentarMinusculos(QByteArrayView titulos) {
        std::memcpy(espaco(titulos.size()), titulos.data(), static_cast<std::size_t>(titulos.size()));
    }
    // The room left over given back.
    void ajustar() {
        if (texto.size() - usado() > usado() / 8) {
            texto.truncate(usado());
            texto.squeeze();
        }
    }
};

// What changed in a row: its lowered title now, or nothing when it is gone.
struct Emenda {
    qint64 id = 0;
    std::optional<QByteArray> titulo;
};

// The piece with the given rows (sorted by row number) replaced by what they are now.
void emendar(qint64 numero, Pedaco& p, const std::vector<Emenda>& emendas) {
    Pedaco novo;
    novo.deslocamentos.reserve(p.quantos() + emendas.size());
    novo.inicios.reserve(p.quantos() + emendas.size() + 1);
    novo.texto.resize(p.usado());
    const qint64 primeiroId = numero << bitsPedaco;
    std::size_t k = 0;
    // The untouched titles before the row number, copied as one run.
    const auto manterAte = [&](qint64 id) {
        const std::size_t inicio = k;
        while (k < p.quantos() && primeiroId + p.deslocamentos[k] < id)
            ++k;
        if (k == inicio)
            return;
        const auto ajuste = static_cast<qint64>(novo.usado()) - p.inicios[inicio];
        novo.acrescentarMinusculos(QByteArrayView(p.texto.constData() + p.inicios[inicio],
                                                  static_cast<qsizetype>(p.inicios[k] - p.inicios[inicio])));
        novo.deslocamentos.insert(novo.deslocamentos.end(), p.deslocamentos.begin() + inicio,
                                  p.deslocamentos.begin() + k);
        for (std::size_t i = inicio; i < k; ++i)
            novo.inicios.push_back(static_cast<quint32>(p.inicios[i + 1] + ajuste));
    };
    for (const Emenda& e : emendas) {
        manterAte(e.id);
        if (k < p.quantos() && primeiroId + p.deslocamentos[k] == e.id)
            ++k;
        if (e.titulo) {
            novo.acrescentarMinusculos(*e.titulo);
            novo.fechar(e.id, e.titulo->size());
        }
    }
    manterAte(primeiroId + titulosPorPedaco);
    novo.ajustar();
    p = std::move(novo);
}

// Which file: its path and, so that a file put in its place is told apart, its device and inode.
struct Identidade {
    QString caminho;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    bool operator==(const Identidade&) const = default;
};

Identidade identidadeDe(const QString& caminho) {
    Identidade i;
    i.caminho = QFileInfo(caminho).absoluteFilePath();
    struct stat s {};
    if (::stat(QFile::encodeName(i.caminho).constData(), &s) == 0) {
        i.dispositivo = s.st_dev;
        i.inode = s.st_ino;
    }
    return i;
}

// The file's side: the highest row number handed out and the counter of changed or removed titles.
struct Estado {
    qint64 ultimoId = 0;
    qint64 contador = 0;
};

Estado lerEstado(sqlite3* h) {
    Estado e;
    sqlite::Comando existe(h, "SELECT 1 FROM sqlite_master WHERE name = 'tb_contador_titulos'");
    const bool comContador = existe.proxima();
    // The highest row number ever handed out: removing the last video must not look like a rewrite.
    sqlite::Comando c(
        h, comContador ? "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'tb_videos'), 0),"
                         " coalesce((SELECT max(video_id) FROM tb_videos), 0)),"
                         " coalesce((SELECT alteracoes FROM tb_contador_titulos WHERE id = 1), 0)"
                       : "SELECT coalesce((SELECT max(video_id) FROM tb_videos), 0), 0");
    if (c.proxima()) {
        e.ultimoId = c.inteiro(0);
        e.contador = c.inteiro(1);
    }
    return e;
}

struct Indice {
    Identidade arquivo;
    qint64 ultimoId = 0; // every row number up to this one has been read
    qint64 contador = 0; // the file's counter as it was then
    std::map<qint64, Pedaco> pedacos;
    quint64 versao = 0; // changes with every change of the titles held
    // The last search, for the page that follows its count.
    QByteArray padrao;
    quint64 versaoAchados = 0;
    std::shared_ptr<const std::vector<qint64>> achados;

    // Rows with a row number past ultimoId, from the statement's (id, title) rows.
    void acrescentarLinhas(sqlite::Comando& c, const std::atomic<bool>* cancelar = nullptr) {
        qint64 n = 0;
        // Rows come in order: one piece takes thousands of them in a row.
        qint64 numero = -1;
        Pedaco* pedaco = nullptr;
        qsizetype tamanhoAnterior = 0;
        while (c.proxima()) {
            const qint64 id = c.inteiro(0);
            const auto* titulo = reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1));
            if (!pedaco || (id >> bitsPedaco) != numero) {
                if (pedaco) {
                    pedaco->ajustar();
                    tamanhoAnterior = pedaco->usado();
                }
                numero = id >> bitsPedaco;
                pedaco = &pedacos[numero];
                if (pedaco->quantos() == 0) {
                    // A new piece is about as long as the one before.
                    pedaco->deslocamentos.reserve(titulosPorPedaco);
                    pedaco->inicios.reserve(titulosPorPedaco + 1);
                    pedaco->texto.resize(tamanhoAnterior + tamanhoAnterior / 16);
                }
            }
            pedaco->acrescentar(id, titulo ? titulo : "", sqlite3_column_bytes(c.get(), 1));
            ultimoId = std::max(ultimoId, id);
            if (cancelar && (++n & 0xFFF) == 0 && cancelar->load())
                throw Erro(QStringLiteral("cancelled"));
        }
        if (pedaco)
            pedaco->ajustar();
        ++versao;
    }

    void aplicar(const MudancaTitulos& m) {
        std::map<qint64, std::vector<Emenda>> porPedaco;
        for (qint64 id : m.removidos)
            porPedaco[id >> bitsPedaco].push_back({id, std::nullopt});
        for (const auto& [id, titulo] : m.alterados)
            if (id <= ultimoId) // a later row is read with the others added
                porPedaco[id >> bitsPedaco].push_back({id, minusculasBusca(titulo)});
        for (auto& [numero, emendas] : porPedaco) {
            std::stable_sort(emendas.begin(), emendas.end(),
                             [](const Emenda& a, const Emenda& b) { return a.id < b.id; });
            // Of two changes to one row, the last one holds.
            std::vector<Emenda> unicas;
            for (Emenda& e : emendas) {
                if (!unicas.empty() && unicas.back().id == e.id)
                    unicas.back() = std::move(e);
                else
                    unicas.push_back(std::move(e));
            }
            const auto p = pedacos.find(numero);
            if (p == pedacos.end()) {
                if (std::none_of(unicas.begin(), unicas.end(), [](const Emenda& e) { return e.titulo; }))
                    continue;
                emendar(numero, pedacos[numero], unicas);
            } else {
                emendar(numero, p->second, unicas);
                if (p->second.quantos() == 0)
                    pedacos.erase(p);
            }
        }
        contador = m.depois;
        ++versao;
    }
};

// Appends the row numbers of the piece's matching titles.
void buscarNoPedaco(qint64 numero, const Pedaco& p, const PadraoBusca& padrao, std::vector<qint64>& achados) {
    const char* base = p.texto.constData();
    const qsizetype total = p.usado();
    const qint64 primeiroId = numero << bitsPedaco;
    const auto titulo = [&](std::size_t k) {
        return QByteArrayView(base + p.inicios[k], static_cast<qsizetype>(p.inicios[k + 1] - p.inicios[k]));
    };
    const QByteArrayView literal = padrao.literal();
    if (literal.isEmpty()) {
        for (std::size_t k = 0; k < p.quantos(); ++k)
            if (padrao.casa(titulo(k)))
                achados.push_back(primeiroId + p.deslocamentos[k]);
        return;
    }
    // Straight to the places where the longest literal run occurs, then to their titles.
    std::size_t k = 0;
    qsizetype pos = 0;
    while (pos < total) {
        const void* onde = memmem(base + pos, static_cast<std::size_t>(total - pos), literal.data(),
                                  static_cast<std::size_t>(literal.size()));
        if (!onde)
            break;
        const qsizetype achado = static_cast<const char*>(onde) - base;
        while (p.inicios[k + 1] <= achado)
            ++k;
        if (achado + literal.size() > p.inicios[k + 1]) {
            pos = achado + 1; // it runs on into the next title
            continue;
        }
        if (padrao.casa(titulo(k)))
            achados.push_back(primeiroId + p.deslocamentos[k]);
        pos = p.inicios[k + 1];
    }
}

// The matching row numbers in row order. A large library is searched in parts side by side, one per
// processor.
std::vector<qint64> procurar(const Indice& indice, const PadraoBusca& padrao) {
    std::vector<std::pair<qint64, const Pedaco*>> pedacos;
    qsizetype bytes = 0;
    for (const auto& [numero, p] : indice.pedacos) {
        pedacos.emplace_back(numero, &p);
        bytes += p.usado();
    }
    constexpr qsizetype bytesPorParte = 4 * 1024 * 1024;
    const auto partes = static_cast<std::size_t>(
        std::clamp<qsizetype>(bytes / bytesPorParte, 1, std::max(QThread::idealThreadCount(), 1)));
    // Parts of about equal text, each ending where the next begins.
    std::vector<std::size_t> limites{0};
    qsizetype acumulado = 0;
    for (std::size_t i = 0; i < pedacos.size() && limites.size() < partes; ++i) {
        acumulado += pedacos[i].second->usado();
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
    // Threads of their own: a shared pool may be busy with work that waits for this search.
    std::vector<std::future<std::vector<qint64>>> outras;
    for (std::size_t parte = 1; parte + 1 < limites.size(); ++parte)
        outras.push_back(std::async(std::launch::async, buscarParte, parte));
    std::vector<qint64> achados = buscarParte(0);
    for (std::future<std::vector<qint64>>& f : outras) {
        const std::vector<qint64> parte = f.get();
        achados.insert(achados.end(), parte.begin(), parte.end());
    }
    return achados;
}

// --- The one index of the run -----------------------------------------------------------------------

struct Pendente {
    Identidade arquivo;
    MudancaTitulos mudanca;
};

class Titulos {
public:
    static Titulos& instancia() {
        static Titulos t;
        return t;
    }

    void iniciar(const QString& arquivo) {
        const Identidade id = identidadeDe(arquivo);
        std::unique_lock trava(mutex_);
        if ((enchendo_ && enchendoArquivo_ == id) || (!enchendo_ && indice_ && indice_->arquivo == id))
            return;
        pararEnchimento(trava); // of another file: not wanted any more
        comecar(id);
    }

    void esquecer() {
        std::unique_lock trava(mutex_);
        pararEnchimento(trava);
        indice_.reset();
        pendentes_.clear();
        falha_.clear();
    }

    void registrar(const QString& arquivo, MudancaTitulos m) {
        Pendente p{identidadeDe(arquivo), std::move(m)};
        const std::lock_guard trava(mutex_);
        if (enchendo_) {
            if (enchendoArquivo_ == p.arquivo)
                pendentes_.push_back(std::move(p));
            return;
        }
        if (indice_ && indice_->arquivo == p.arquivo) {
            pendentes_.push_back(std::move(p));
            aplicarPendentes();
        }
    }

    // Brings the index up to date with the file as h sees it, and runs com on it with the lock held.
    template <typename F> auto comIndice(const QString& arquivo, sqlite3* h, F com) {
        const Identidade id = identidadeDe(arquivo);
        std::unique_lock trava(mutex_);
        int enchimentos = 0;
        for (;;) {
            esperarEnchimento(trava);
            if (!falha_.isEmpty() && enchimentos > 0)
                throw Erro(falha_);
            const Estado e = lerEstado(h);
            if (!indice_ || !(indice_->arquivo == id)) {
                if (enchimentos++ > 1)
                    throw Erro(QStringLiteral("the titles of the library could not be read"));
                comecar(id);
                continue;
            }
            aplicarPendentes();
            if (indice_->contador != e.contador || e.ultimoId < indice_->ultimoId) {
                // After two fillings in a row the caller's connection sees another moment of the file
                // than the filling's: what was read is searched.
                if (enchimentos < 2) {
                    ++enchimentos;
                    comecar(id);
                    continue;
                }
            } else if (e.ultimoId > indice_->ultimoId) {
                sqlite::Comando c(h, "SELECT video_id, video_titulo FROM tb_videos WHERE video_id > ?1"
                                     " ORDER BY video_id");
                sqlite3_bind_int64(c.get(), 1, indice_->ultimoId);
                indice_->acrescentarLinhas(c);
                indice_->ultimoId = std::max(indice_->ultimoId, e.ultimoId);
            }
            return com(*indice_);
        }
    }

private:
    Titulos() {
        // A filling still running when the program ends stops at once.
        qAddPostRoutine([] { Titulos::instancia().esquecer(); });
    }

    ~Titulos() {
        std::unique_lock trava(mutex_);
        pararEnchimento(trava);
    }

    // A read-only connection of the filling, closed when it goes.
    struct Conexao {
        sqlite3* h = nullptr;
        explicit Conexao(const QString& caminho) {
            // Used by one thread only: no locking of the connection.
            if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &h,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                const QString falha = sqlite::mensagem(h);
                sqlite3_close_v2(h);
                throw Erro(falha);
            }
            sqlite3_busy_timeout(h, esperaOcupadoMs);
        }
        ~Conexao() { sqlite3_close_v2(h); }
        Conexao(const Conexao&) = delete;
        Conexao& operator=(const Conexao&) = delete;
    };

    // Waits, with the lock held by trava, until no filling runs, and joins its thread.
    void esperarEnchimento(std::unique_lock<std::mutex>& trava) {
        terminou_.wait(trava, [this] { return !enchendo_; });
        // Past its last touch of what the lock guards: it only returns.
        if (enchedor_.joinable())
            enchedor_.join();
    }

    // Stops a filling, waits for its end and throws away what it read.
    void pararEnchimento(std::unique_lock<std::mutex>& trava) {
        if (cancelar_)
            *cancelar_ = true;
        esperarEnchimento(trava);
    }

    void comecar(const Identidade& id) {
        indice_.reset(); // one index in memory at a time, also while the next one fills
        enchendo_ = true;
        enchendoArquivo_ = id;
        falha_.clear();
        // Each filling has its own flag, so that stopping one never stops the next.
        cancelar_ = std::make_shared<std::atomic<bool>>(false);
        enchedor_ = std::thread([this, id, cancelar = cancelar_] { encher(id, *cancelar); });
    }

    // Reads every title of the file in one read transaction of a connection of its own. (Reading parts
    // side by side through several connections was tried: on two processors it took longer.)
    void encher(const Identidade& id, const std::atomic<bool>& cancelar) {
        auto novo = std::make_unique<Indice>();
        novo->arquivo = id;
        QString falha;
        try {
            Conexao conexao(id.caminho);
            sqlite::executar(conexao.h, "BEGIN");
            const Estado e = lerEstado(conexao.h);
            sqlite::Comando c(conexao.h, "SELECT video_id, video_titulo FROM tb_videos WHERE video_id <= ?1"
                                         " ORDER BY video_id");
            sqlite3_bind_int64(c.get(), 1, e.ultimoId);
            novo->acrescentarLinhas(c, &cancelar);
            novo->contador = e.contador;
            novo->ultimoId = e.ultimoId;
            sqlite3_exec(conexao.h, "COMMIT", nullptr, nullptr, nullptr);
        } catch (const std::exception& e) {
            // Nothing may leave the worker thread: the search that waits reports it.
            falha = QString::fromUtf8(e.what());
            if (falha.isEmpty())
                falha = QStringLiteral("the titles could not be read");
        }
        std::unique_ptr<Indice> descartado; // freed after the lock is let go
        {
            const std::lock_guard trava(mutex_);
            if (cancelar) {
                descartado = std::move(novo);
            } else if (falha.isEmpty()) {
                indice_ = std::move(novo);
                aplicarPendentes();
            } else {
                pendentes_.clear();
                falha_ = falha;
            }
            enchendo_ = false;
        }
        terminou_.notify_all();
    }

    // The program's own changes, in the order they were made. One that does not follow on from what the
    // index holds means that someone else changed titles in between: the index is read again.
    void aplicarPendentes() {
        for (Pendente& p : pendentes_) {
            if (!indice_ || !(p.arquivo == indice_->arquivo))
                continue;
            if (p.mudanca.depois <= indice_->contador)
                continue; // the filling read the file after it
            if (p.mudanca.antes != indice_->contador) {
                indice_->contador = -1; // out of step: the next search reads the titles again
                break;
            }
            indice_->aplicar(p.mudanca);
        }
        pendentes_.clear();
    }

    std::mutex mutex_;
    std::condition_variable terminou_;
    std::thread enchedor_;
    std::unique_ptr<Indice> indice_;
    bool enchendo_ = false;
    Identidade enchendoArquivo_;
    std::shared_ptr<std::atomic<bool>> cancelar_; // of the last filling started
    QString falha_;
    std::vector<Pendente> pendentes_;
};

// The search inside a write transaction of the caller: its own rows, as it sees them.
std::vector<qint64> buscarNasLinhas(sqlite3* h, const PadraoBusca& padrao) {
    std::vector<qint64> achados;
    sqlite::Comando c(h, "SELECT video_id, video_titulo FROM tb_videos ORDER BY video_id");
    QByteArray minusculo;
    while (c.proxima()) {
        const auto* titulo = reinterpret_cast<const char*>(sqlite3_column_text(c.get(), 1));
        minusculasEm(minusculo, titulo ? titulo : "", sqlite3_column_bytes(c.get(), 1));
        if (padrao.casa(minusculo))
            achados.push_back(c.inteiro(0));
    }
    return achados;
}

} // namespace

QByteArray minusculasBusca(QStringView texto) {
    return texto.toString().toLower().toUtf8();
}

QByteArray minusculasUtf8(QByteArrayView texto) {
    QByteArray r;
    minusculasEm(r, texto.data(), texto.size());
    return r;
}

PadraoBusca::PadraoBusca(const QString& busca)
    : texto_(minusculasBusca(QString(QLatin1String("%") + busca + QLatin1String("%")))) {
    int curingas = 0;
    for (qsizetype i = 0; i < texto_.size();) {
        qsizetype j = i;
        while (j < texto_.size() && texto_[j] != '%' && texto_[j] != '_')
            ++j;
        if (j > i)
            outros_.emplace_back(texto_.constData() + i, j - i);
        if (j < texto_.size())
            ++curingas;
        i = j + 1;
    }
    soLiteral_ = curingas == 2;
    const auto maior =
        std::max_element(outros_.begin(), outros_.end(),
                         [](QByteArrayView a, QByteArrayView b) { return a.size() < b.size(); });
    if (maior != outros_.end()) {
        literal_ = *maior;
        outros_.erase(maior);
    }
}

bool PadraoBusca::casa(QByteArrayView titulo) const {
    if (soLiteral_) {
        if (literal_.isEmpty())
            return true;
        return memmem(titulo.data(), static_cast<std::size_t>(titulo.size()), literal_.data(),
                      static_cast<std::size_t>(literal_.size())) != nullptr;
    }
    // A title without one of the runs cannot match: cheaper to see than the whole pattern.
    for (QByteArrayView run : outros_)
        if (!memmem(titulo.data(), static_cast<std::size_t>(titulo.size()), run.data(),
                    static_cast<std::size_t>(run.size())))
            return false;
    if (!literal_.isEmpty() && !memmem(titulo.data(), static_cast<std::size_t>(titulo.size()),
                                       literal_.data(), static_cast<std::size_t>(literal_.size())))
        return false;
    return casaPadrao(titulo.data(), titulo.data() + titulo.size(), texto_.constData(),
                      texto_.constData() + texto_.size());
}

void iniciarIndiceTitulos(const QString& arquivo) {
    Titulos::instancia().iniciar(arquivo);
}

void esquecerIndiceTitulos() {
    Titulos::instancia().esquecer();
}

void prepararIndiceTitulos(const QSqlDatabase& bd) {
    sqlite3* h = interno::manipuladorSqlite(bd);
    if (sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE)
        return;
    Titulos::instancia().comIndice(bd.databaseName(), h, [](const Indice&) { return 0; });
}

std::shared_ptr<const std::vector<qint64>> buscarTitulos(const QSqlDatabase& bd, const QString& busca) {
    sqlite3* h = interno::manipuladorSqlite(bd);
    const PadraoBusca padrao(busca);
    if (sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE)
        return std::make_shared<const std::vector<qint64>>(buscarNasLinhas(h, padrao));
    return Titulos::instancia().comIndice(bd.databaseName(), h, [&](Indice& indice) {
        if (!indice.achados || indice.versaoAchados != indice.versao || indice.padrao != padrao.texto()) {
            indice.achados = std::make_shared<const std::vector<qint64>>(procurar(indice, padrao));
            indice.padrao = padrao.texto();
            indice.versaoAchados = indice.versao;
        }
        return indice.achados;
    });
}

void registrarMudancaTitulos(const QString& arquivo, MudancaTitulos mudanca) {
    Titulos::instancia().registrar(arquivo, std::move(mudanca));
}

} // namespace mirvane
