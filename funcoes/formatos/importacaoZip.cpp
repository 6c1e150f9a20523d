// Archives and NewPipe's database, read from memory: libzip over the bytes, SQLite over a copy of the
// database's bytes. Nothing is extracted, and no member name ever becomes a path.
#include "formatos/importacao.h"

#include "youtube/videoEndereco.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <sqlite3.h>
#include <zip.h>

#include <memory>
#include <optional>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int limiteValorNewPipe = 64 * 1024;

[[noreturn]] void erroZip(const QString& porque) {
    throw ErroImportacao(313, u"the archive could not be read: "_s + porque, {porque});
}

struct FecharZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharMembro {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

class Arquivo {
public:
    Arquivo(const QByteArray& bytes, qint64 limite) : limite_(limite) {
        zip_error_t erro;
        zip_error_init(&erro);
        // The source reads the caller's bytes, which outlive the archive; it is freed with the archive.
        zip_source_t* fonte =
            zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &erro);
        if (!fonte) {
            const QString porque = QString::fromUtf8(zip_error_strerror(&erro));
            zip_error_fini(&erro);
            erroZip(porque);
        }
        zip_t* z = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
        if (!z) {
            zip_source_free(fonte);
            const QString porque = QString::fromUtf8(zip_error_strerror(&erro));
            zip_error_fini(&erro);
            erroZip(porque);
        }
        zip_error_fini(&erro);
        zip_.reset(z);
    }

    zip_int64_t quantidade() const { return zip_get_num_entries(zip_.get(), 0); }

    QString nome(zip_uint64_t i) const {
        const char* n = zip_get_name(zip_.get(), i, ZIP_FL_ENC_GUESS);
        return n ? QString::fromUtf8(n) : QString();
    }

    // The member's bytes, refused past the caps: the size the directory declares is not trusted,
    // the reading itself stops one byte past the cap.
    QByteArray ler(zip_uint64_t i, const QString& nomeMembro) {
        std::unique_ptr<zip_file_t, FecharMembro> f(zip_fopen_index(zip_.get(), i, 0));
        if (!f)
            erroZip(QString::fromUtf8(zip_strerror(zip_.get())));
        QByteArray saida;
        char bloco[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), bloco, sizeof bloco);
            if (n < 0)
                erroZip(QString::fromUtf8(zip_file_strerror(f.get())));
            if (n == 0)
                break;
            saida.append(bloco, static_cast<qsizetype>(n));
            lidos_ += n;
            if (saida.size() > limite_ || lidos_ > maximoTotalZip)
                throw ErroImportacao(314, u"an archive member is too large to be read"_s,
                                     {nomeMembro, QString::number(std::max<qint64>(1, limite_ >> 20))});
        }
        return saida;
    }

private:
    std::unique_ptr<zip_t, FecharZip> zip_;
    qint64 limite_;
    qint64 lidos_ = 0;
};

struct FecharSqlite {
    void operator()(sqlite3* h) const { sqlite3_close_v2(h); }
};
struct FecharComando {
    void operator()(sqlite3_stmt* c) const { sqlite3_finalize(c); }
};

// Names and titles past the margin over YouTube's own limits are cut (a view can make them any length).
QString textoColuna(sqlite3_stmt* c, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(c, i));
    if (!t)
        return {};
    const int bytes = sqlite3_column_bytes(c, i);
    // Four bytes of UTF-8 make at most two code units: the bytes past that cap can only be cut away.
    return cortarTexto(QString::fromUtf8(t, std::min<qsizetype>(bytes, 4 * maximoTexto)));
}

[[noreturn]] void naoNewPipe() {
    throw ErroImportacao(306, u"not a NewPipe backup (a .zip holding newpipe.db)"_s);
}

// The next row; false at the end. A step that fails (a value past the length limit, the step budget
// spent, a damaged page met in the middle) refuses the whole file: what was read so far is not the list.
bool proximaLinha(sqlite3* h, sqlite3_stmt* c) {
    const int rc = sqlite3_step(c);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString porque = QString::fromUtf8(sqlite3_errmsg(h));
    throw ErroImportacao(501, u"the NewPipe database could not be read to its end: "_s + porque, {porque});
}

// A stream of the queries below, from column 2 on: url, title, uploader, uploader_url, duration (s),
// upload_date (ms), progress_time (ms), service_id. Nothing for another site or an address that names
// no video.
std::optional<EntradaImportada> entradaNewPipe(sqlite3_stmt* c) {
    const auto endereco = reconhecerEnderecoVideo(textoColuna(c, 2));
    if (sqlite3_column_int64(c, 9) != 0 || !endereco)
        return std::nullopt;
    EntradaImportada e;
    e.id = endereco->id;
    e.titulo = textoColuna(c, 3);
    e.canal = textoColuna(c, 4);
    const QString canalUrl = textoColuna(c, 5);
    const qsizetype pos = canalUrl.indexOf(u"/channel/"_s);
    if (pos >= 0 && ehIdCanal(QStringView(canalUrl).mid(pos + 9, 24)))
        e.canalId = canalUrl.mid(pos + 9, 24);
    const qint64 duracao = sqlite3_column_int64(c, 6);
    e.duracao = duracao > 0 ? duracao : -1;
    const qint64 envio = sqlite3_column_int64(c, 7);
    if (envio > 0 && envio < 253402300799000LL)
        e.data = QDateTime::fromMSecsSinceEpoch(envio, Qt::UTC).date().toString(Qt::ISODate);
    if (sqlite3_column_type(c, 8) != SQLITE_NULL) {
        const qint64 ms = sqlite3_column_int64(c, 8);
        e.retomar = ms >= 0 && ms < 1'000'000'000'000LL ? ms / 1000 : -1;
    }
    return e;
}

} // namespace

ResultadoImportacao lerBancoNewPipe(const QByteArray& banco) {
    if (!banco.startsWith(QByteArrayView("SQLite format 3\0", 16)) || banco.size() < 512)
        naoNewPipe();
    sqlite3* aberto = nullptr;
    if (sqlite3_open_v2(":memory:", &aberto, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(aberto);
        naoNewPipe();
    }
    std::unique_ptr<sqlite3, FecharSqlite> h(aberto);
    // A file in another's hands: no code from its schema runs with more than plain SQL.
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // No value or row of a real backup comes near this (a stream's row is some hundred bytes): a value a
    // view makes past it (printf of 100 MB names) comes back empty, a stored one fails its step.
    sqlite3_limit(h.get(), SQLITE_LIMIT_LENGTH, limiteValorNewPipe);
    // A view crafted to run forever is given up after some billions of steps (a real backup needs far
    // fewer).
    static constexpr int passosPorChamada = 10000;
    long chamadas = 0;
    sqlite3_progress_handler(
        h.get(), passosPorChamada,
        [](void* contador) { return ++*static_cast<long*>(contador) > 300000 ? 1 : 0; }, &chamadas);
    // SQLite owns (and frees) its own copy. A database left in WAL mode is read as a rollback-journal
    // one, since memory has no log beside it.
    auto* copia = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(banco.size())));
    if (!copia)
        throw std::bad_alloc();
    memcpy(copia, banco.constData(), static_cast<size_t>(banco.size()));
    if (copia[18] == 2 && copia[19] == 2)
        copia[18] = copia[19] = 1;
    if (sqlite3_deserialize(h.get(), "main", copia, banco.size(), banco.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        naoNewPipe();

    const auto consultar = [&h](const char* sql) -> std::unique_ptr<sqlite3_stmt, FecharComando> {
        sqlite3_stmt* c = nullptr;
        if (sqlite3_prepare_v2(h.get(), sql, -1, &c, nullptr) != SQLITE_OK) {
            sqlite3_finalize(c);
            return nullptr;
        }
        return std::unique_ptr<sqlite3_stmt, FecharComando>(c);
    };
    // Layouts before display_index order the playlists by their row numbers.
    auto c = consultar("SELECT p.uid, p.name, s.url, s.title, s.uploader, s.uploader_url, s.duration,"
                       " s.upload_date, st.progress_time, s.service_id"
                       " FROM playlists p JOIN playlist_stream_join j ON j.playlist_id = p.uid"
                       " JOIN streams s ON s.uid = j.stream_id"
                       " LEFT JOIN stream_state st ON st.stream_id = s.uid"
                       " ORDER BY p.display_index, p.uid, j.join_index");
    if (!c)
        c = consultar("SELECT p.uid, p.name, s.url, s.title, s.uploader, s.uploader_url, s.duration,"
                      " s.upload_date, st.progress_time, s.service_id"
                      " FROM playlists p JOIN playlist_stream_join j ON j.playlist_id = p.uid"
                      " JOIN streams s ON s.uid = j.stream_id"
                      " LEFT JOIN stream_state st ON st.stream_id = s.uid"
                      " ORDER BY p.uid, j.join_index");
    if (!c)
        naoNewPipe();
    ResultadoImportacao r;
    r.formato = FormatoImportacao::newPipe;
    // Every playlist, the empty ones too (they have no joined rows), in the same order.
    QHash<qint64, qsizetype> porCodigo;
    auto todas = consultar("SELECT uid, name FROM playlists ORDER BY display_index, uid");
    if (!todas)
        todas = consultar("SELECT uid, name FROM playlists ORDER BY uid");
    if (!todas)
        naoNewPipe();
    // Counted as they come: a view can make rows without end.
    CotaImportacao cota;
    while (proximaLinha(h.get(), todas.get())) {
        cota.contarListas();
        porCodigo.insert(sqlite3_column_int64(todas.get(), 0), r.listas.size());
        r.listas.append({textoColuna(todas.get(), 1), {}});
    }
    while (proximaLinha(h.get(), c.get())) {
        const qsizetype indice = porCodigo.value(sqlite3_column_int64(c.get(), 0), -1);
        if (indice < 0)
            continue;
        cota.contarEntradas();
        if (std::optional<EntradaImportada> e = entradaNewPipe(c.get()))
            r.listas[indice].entradas.append(std::move(*e));
        else
            ++r.ignorados;
    }
    // The subscriptions of YouTube (the other sites' are left out); a layout without them has none.
    if (auto inscricoes =
            consultar("SELECT url, name FROM subscriptions WHERE service_id = 0 ORDER BY uid")) {
        QSet<QString> vistos;
        while (proximaLinha(h.get(), inscricoes.get())) {
            cota.contarEntradas();
            const QString endereco = textoColuna(inscricoes.get(), 0);
            const QString nome = textoColuna(inscricoes.get(), 1);
            if (endereco.isEmpty() || vistos.contains(endereco))
                continue;
            vistos.insert(endereco);
            r.canais.append({idCanalDoEndereco(endereco), nome, endereco});
        }
    }
    // The watch history: each video once, newest view first, with where it was left. A layout without
    // the history has none.
    auto vistosNoHistorico =
        consultar("SELECT MAX(h.access_date) AS visto, NULL, s.url, s.title, s.uploader, s.uploader_url,"
                  " s.duration, s.upload_date, st.progress_time, s.service_id"
                  " FROM stream_history h JOIN streams s ON s.uid = h.stream_id"
                  " LEFT JOIN stream_state st ON st.stream_id = s.uid"
                  " GROUP BY s.uid ORDER BY visto DESC, s.uid");
    if (vistosNoHistorico) {
        ListaImportada historico;
        QSet<QString> vistos;
        while (proximaLinha(h.get(), vistosNoHistorico.get())) {
            cota.contarEntradas();
            std::optional<EntradaImportada> e = entradaNewPipe(vistosNoHistorico.get());
            if (!e)
                ++r.ignorados;
            else if (!vistos.contains(e->id)) {
                vistos.insert(e->id);
                historico.entradas.append(std::move(*e));
            }
        }
        if (!historico.entradas.isEmpty())
            r.listas.append(std::move(historico));
    }
    return r;
}

ResultadoImportacao lerZip(const QByteArray& zip, FormatoImportacao formato, qint64 limiteMembro) {
    Arquivo arquivo(zip, limiteMembro);
    const zip_int64_t n = arquivo.quantidade();
    // A NewPipe backup holds newpipe.db at its root.
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        if (arquivo.nome(indice) == u"newpipe.db"_s)
            return lerBancoNewPipe(arquivo.ler(indice, u"newpipe.db"_s));
    }
    if (formato == FormatoImportacao::newPipe)
        naoNewPipe();
    QList<std::pair<QString, QByteArray>> arquivos;
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        const QString nome = arquivo.nome(indice);
        if (!nome.endsWith(u".csv"_s, Qt::CaseInsensitive))
            continue;
        // A list a file at most, with a few files of the export that are no lists.
        if (arquivos.size() > maximoListasImportacao + outrosArquivosCsv)
            throw importacaoGrandeDemais();
        arquivos.append({nome, arquivo.ler(indice, nome)});
    }
    return lerTakeoutArquivos(arquivos);
}

} // namespace mirvane
