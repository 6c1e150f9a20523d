#include "formatos/importacao.h"

#include "base/textoJson.h"
#include "formatos/arquivoTroca.h"
#include "youtube/videoEndereco.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

struct NomeFormato {
    FormatoImportacao formato;
    const char* nome;
};

constexpr std::array<NomeFormato, 13> tabelaNomes = {{
    {FormatoImportacao::takeoutPlaylists, "takeout"},
    {FormatoImportacao::takeoutInscricoes, "takeout-subscriptions"},
    {FormatoImportacao::opml, "opml"},
    {FormatoImportacao::takeoutHistorico, "takeout-history"},
    {FormatoImportacao::freeTube, "freetube"},
    {FormatoImportacao::freeTubeHistorico, "freetube-history"},
    {FormatoImportacao::freeTubeInscricoes, "freetube-subscriptions"},
    {FormatoImportacao::newPipe, "newpipe"},
    {FormatoImportacao::newPipeInscricoes, "newpipe-subscriptions"},
    {FormatoImportacao::invidious, "invidious"},
    {FormatoImportacao::piped, "piped"},
    {FormatoImportacao::enderecos, "addresses"},
    {FormatoImportacao::troca, "mrv"},
}};

// The message that says what each reader expected.
[[noreturn]] void recusar(FormatoImportacao formato) {
    switch (formato) {
    case FormatoImportacao::takeoutPlaylists:
        throw ErroImportacao(300, u"not a Google Takeout playlist (CSV rows starting with a video ID)"_s);
    case FormatoImportacao::takeoutInscricoes:
        throw ErroImportacao(301, u"not a Google Takeout subscription list (channel ID, address, title)"_s);
    case FormatoImportacao::opml:
        throw ErroImportacao(302, u"not an OPML subscription list (outlines naming YouTube channels)"_s);
    case FormatoImportacao::takeoutHistorico:
        throw ErroImportacao(303, u"not a Google Takeout watch history (JSON array or HTML page)"_s);
    case FormatoImportacao::freeTube:
        throw ErroImportacao(304,
                             u"not a FreeTube playlist file (JSON lines with playlistName and videos)"_s);
    case FormatoImportacao::freeTubeHistorico:
        throw ErroImportacao(305, u"not a FreeTube history file (JSON lines with videoId and timeWatched)"_s);
    case FormatoImportacao::freeTubeInscricoes:
        throw ErroImportacao(
            563, u"not a FreeTube subscription file (JSON lines of profiles with subscriptions)"_s);
    case FormatoImportacao::newPipe:
        throw ErroImportacao(306, u"not a NewPipe backup (a .zip holding newpipe.db)"_s);
    case FormatoImportacao::newPipeInscricoes:
        throw ErroImportacao(307, u"not a NewPipe subscription list (JSON with a subscriptions array)"_s);
    case FormatoImportacao::invidious:
        throw ErroImportacao(308, u"not an Invidious export (JSON with subscriptions or playlists)"_s);
    case FormatoImportacao::piped:
        throw ErroImportacao(309, u"not a Piped playlist file (JSON with format \"Piped\" and playlists)"_s);
    case FormatoImportacao::enderecos:
        throw ErroImportacao(310, u"no video addresses (one watch address a line)"_s);
    case FormatoImportacao::troca:
        throw ErroImportacao(311, u"not an exchange file (.mrv)"_s);
    case FormatoImportacao::desconhecido:
        break;
    }
    throw ErroImportacao(312, u"the file's format was not recognised"_s);
}

bool caractereId(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_';
}

QString textoUtf8(const QByteArray& bytes) {
    QByteArrayView v(bytes);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    return QString::fromUtf8(v);
}

QString dataIsoDeMs(double ms) {
    if (!std::isfinite(ms) || ms <= 0 || ms > 253402300799000.0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC).date().toString(Qt::ISODate);
}

qint64 segundosValor(const QJsonValue& v) {
    double s = -1;
    if (v.isDouble())
        s = v.toDouble();
    else if (v.isString()) {
        bool ok = false;
        s = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return -1;
    }
    if (!std::isfinite(s) || s < 0 || s > 1e12)
        return -1;
    return static_cast<qint64>(s);
}

// The channel identifier in a channel address (/channel/UC..., channel_id=UC...), or empty.

std::optional<EntradaImportada> entradaDoEndereco(const QString& texto) {
    const auto e = reconhecerEnderecoVideo(texto.trimmed());
    if (!e)
        return std::nullopt;
    EntradaImportada entrada;
    entrada.id = e->id;
    if (e->inicio > 0)
        entrada.retomar = e->inicio;
    return entrada;
}

EntradaImportada entradaDoId(const QString& id) {
    EntradaImportada e;
    e.id = id;
    return e;
}

// A video named by a watch address (any form the address box takes) or by its bare id.
std::optional<EntradaImportada> entradaDoTexto(const QString& texto) {
    if (std::optional<EntradaImportada> e = entradaDoEndereco(texto))
        return e;
    if (ehIdVideo(texto))
        return entradaDoId(texto);
    return std::nullopt;
}

// A title that is the video's address itself names nothing: the lookup fills it.
bool tituloEhEndereco(const QString& titulo) {
    const QString t = titulo.trimmed();
    return (t.startsWith(u"http://"_s) || t.startsWith(u"https://"_s) || t.startsWith(u"www."_s)) &&
           !t.contains(u' ');
}

// A history that names no video is some other list of the export (searches, comments, posts).
[[noreturn]] void semVideosAssistidos() {
    throw ErroImportacao(400, u"the file holds no watched videos (a search history, for example)"_s);
}

// A watch history as it is read, newest first: a video seen again keeps the place of its latest view,
// and what names no video to play is counted as skipped.
struct Historico {
    explicit Historico(int* contagem) : ignorados(contagem) {}

    ListaImportada lista;
    QSet<QString> vistos;
    int* ignorados;

    // The entry as stored, for the reader to complete; nullptr when skipped or seen already.
    EntradaImportada* anotar(std::optional<EntradaImportada> entrada) {
        if (!entrada) {
            if (ignorados)
                ++*ignorados;
            return nullptr;
        }
        if (vistos.contains(entrada->id))
            return nullptr;
        vistos.insert(entrada->id);
        entrada->retomar = -1;
        lista.entradas.append(std::move(*entrada));
        return &lista.entradas.last();
    }
};

bool linhaVazia(const QStringList& linha) {
    return std::all_of(linha.cbegin(), linha.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
}

QString nomeBase(const QString& nomeArquivo) {
    QString nome = QFileInfo(nomeArquivo).fileName();
    if (nome.endsWith(u".csv"_s, Qt::CaseInsensitive) || nome.endsWith(u".txt"_s, Qt::CaseInsensitive))
        nome.chop(4);
    return nome;
}

// JSON lines (NeDB): the objects of every line that parses, in file order; nothing when a non-blank
// line is not an object. A whole-file array (older exports) gives its objects.
std::optional<QList<QJsonObject>> objetosJson(const QByteArray& conteudo) {
    QList<QJsonObject> objetos;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(conteudo, &erro);
    if (erro.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return QList<QJsonObject>{doc.object()};
        for (const QJsonValue& v : doc.array()) {
            if (!v.isObject())
                return std::nullopt;
            objetos.append(v.toObject());
        }
        return objetos;
    }
    for (const QByteArray& bruta : conteudo.split('\n')) {
        const QByteArrayView linha = QByteArrayView(bruta).trimmed();
        if (linha.isEmpty())
            continue;
        const QJsonDocument d = QJsonDocument::fromJson(linha.toByteArray(), &erro);
        if (erro.error != QJsonParseError::NoError || !d.isObject())
            return std::nullopt;
        objetos.append(d.object());
    }
    return objetos;
}

// NeDB's rule: the last line of an _id wins, a $$deleted line removes it, index lines are not records.
// The records keep the place of their first line.
QList<QJsonObject> compactarNedb(const QList<QJsonObject>& linhas) {
    QList<QJsonObject> saida;
    QList<bool> vivo;
    QHash<QString, qsizetype> porId;
    for (const QJsonObject& o : linhas) {
        if (o.contains(u"$$indexCreated"_s) || o.contains(u"$$indexRemoved"_s))
            continue;
        const QString id = o.value(u"_id"_s).toString();
        const bool apagado = o.value(u"$$deleted"_s).toBool();
        if (!id.isEmpty()) {
            const auto achado = porId.constFind(id);
            if (achado != porId.cend()) {
                saida[*achado] = o;
                vivo[*achado] = !apagado;
                continue;
            }
            porId.insert(id, saida.size());
        }
        saida.append(o);
        vivo.append(!apagado);
    }
    QList<QJsonObject> vivos;
    for (qsizetype i = 0; i < saida.size(); ++i)
        if (vivo[i])
            vivos.append(saida[i]);
    return vivos;
}

EntradaImportada entradaFreeTube(const QJsonObject& v) {
    EntradaImportada e;
    e.id = v.value(u"videoId"_s).toString();
    e.titulo = v.value(u"title"_s).toString();
    e.canal = v.value(u"author"_s).toString();
    const QString canalId = v.value(u"authorId"_s).toString();
    e.canalId = ehIdCanal(canalId) ? canalId : QString();
    e.duracao = segundosValor(v.value(u"lengthSeconds"_s));
    e.data = dataIsoDeMs(v.value(u"published"_s).toDouble());
    return e;
}

std::optional<QJsonDocument> documentoJson(const QByteArray& conteudo) {
    QJsonParseError erro{};
    QJsonDocument doc = QJsonDocument::fromJson(conteudo, &erro);
    if (erro.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

// The object a JSON export is; anything else is refused as that format.
QJsonObject raizJson(const QByteArray& conteudo, FormatoImportacao formato) {
    const auto doc = documentoJson(conteudo);
    if (!doc || !doc->isObject())
        recusar(formato);
    return doc->object();
}

// The playlists of a JSON export: objects with their name under chaveNome and their videos (ids or
// addresses) in "videos"; what names no video is counted as skipped.
QList<ListaImportada> playlistsJson(const QJsonArray& playlists, const QString& chaveNome, int& ignorados) {
    QList<ListaImportada> listas;
    for (const QJsonValue& v : playlists) {
        const QJsonObject p = v.toObject();
        ListaImportada lista;
        lista.nome = p.value(chaveNome).toString();
        for (const QJsonValue& video : p.value(u"videos"_s).toArray()) {
            if (std::optional<EntradaImportada> e = entradaDoTexto(video.toString()))
                lista.entradas.append(*e);
            else
                ++ignorados;
        }
        listas.append(lista);
    }
    return listas;
}

// Takeout pads rows with commas: the cells that hold something, counted from the start.
qsizetype celulasUteis(const QStringList& linha) {
    qsizetype n = linha.size();
    while (n > 0 && linha[n - 1].trimmed().isEmpty())
        --n;
    return n;
}

// The column of playlists.csv that holds the titles, found by its name (letter case ignored); -1 when
// no column is named so.
qsizetype colunaTitulo(const QStringList& cabecalho) {
    for (qsizetype i = 0; i < cabecalho.size(); ++i) {
        const QString nome = cabecalho[i].trimmed().toLower();
        if (nome.contains(u"title"_s) && !nome.contains(u"language"_s))
            return i;
    }
    return -1;
}

// Takeout's own playlists.csv: playlist titles in the file's order; without a column named for them,
// the seventh column, where the one verbatim sample has it.
QStringList titulosPlaylistsCsv(const QList<QStringList>& linhas) {
    QStringList titulos;
    if (linhas.isEmpty())
        return titulos;
    qsizetype coluna = colunaTitulo(linhas[0]);
    if (coluna < 0)
        coluna = 6;
    for (qsizetype i = 1; i < linhas.size(); ++i)
        if (coluna < linhas[i].size() && !linhas[i][coluna].trimmed().isEmpty())
            titulos.append(semGuardaFormula(linhas[i][coluna].trimmed()));
    return titulos;
}

// The older layout (up to 2023): a header, the playlist's own row, blank or comma-only rows, then the
// videos' header and rows. An empty playlist keeps the block with no video after it; a block without
// the blank rows still has a row between it and the videos. playlists.csv has its rows one after the
// other, never a video among them.
bool blocoAntigo(const QList<QStringList>& linhas) {
    if (linhas.size() < 3 || celulasUteis(linhas[0]) < 3 || linhaVazia(linhas[1]) ||
        ehIdVideo(linhas[1].value(0).trimmed()))
        return false;
    bool separador = false;
    for (qsizetype i = 2; i < linhas.size(); ++i) {
        if (linhaVazia(linhas[i]))
            separador = true;
        else if (separador || ehIdVideo(linhas[i].value(0).trimmed()))
            return separador || i > 2;
    }
    return false;
}

// Today's playlist header: the video ID and when it was added (translated), or a second column that
// names the playlist. Other files of the export whose rows start with a video ID (video metadata, the
// music library) have wide headers of their own.
bool cabecalhoPlaylist(const QStringList& cabecalho) {
    return celulasUteis(cabecalho) <= 2 || cabecalho.value(1).contains(u"playlist"_s, Qt::CaseInsensitive);
}

// playlist: a playlist by its shape; videos: rows of video IDs under another header, a playlist only in
// the playlists folder of an export (or a file given on its own).
enum class TipoCsv { outro, playlist, videos, inscricoes, indicePlaylists };

TipoCsv tipoCsv(const QList<QStringList>& linhas) {
    // Takeout's files always start with a header: a list of bare ids or of addresses is not one of them,
    // and reading it as one would lose its first line.
    if (linhas.size() < 1 || ehIdVideo(linhas[0].value(0).trimmed()) || entradaDoEndereco(linhas[0].value(0)))
        return TipoCsv::outro;
    if (blocoAntigo(linhas))
        return TipoCsv::playlist;
    bool temCanal = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString primeira = linhas[i].value(0).trimmed();
        if (ehIdVideo(primeira))
            return cabecalhoPlaylist(linhas[0]) ? TipoCsv::playlist : TipoCsv::videos;
        // A subscription gives the channel's address beside its id; the user's own channel files do not.
        if (ehIdCanal(primeira) && linhas[i].value(1).contains(u"/channel/"_s + primeira))
            temCanal = true;
    }
    if (temCanal)
        return TipoCsv::inscricoes;
    // A header of two columns and nothing after it: a playlist that was emptied.
    if (linhas[0].size() == 2 && std::all_of(linhas.cbegin() + 1, linhas.cend(), linhaVazia) &&
        !linhas[0][0].trimmed().isEmpty())
        return TipoCsv::playlist;
    // playlists.csv: a header of many columns, one of them the titles (or rows starting with a playlist
    // identifier).
    if (celulasUteis(linhas[0]) >= 5 && linhas.size() >= 2 &&
        (colunaTitulo(linhas[0]) >= 0 || linhas[1].value(0).trimmed().size() > 11))
        return TipoCsv::indicePlaylists;
    return TipoCsv::outro;
}

// The last word of a file name, after a hyphen (2024) or a space (2025): Takeout's "videos",
// translated. Empty when the name has no such word.
qsizetype separadorSufixo(const QString& base) {
    const qsizetype pos = std::max(base.lastIndexOf(u'-'), base.lastIndexOf(u' '));
    return pos > 0 && pos + 1 < base.size() ? pos : -1;
}

// The list's name from its file name alone: the title before Takeout's suffix when the suffix is one
// of its known translations or the word every playlist file of the export ends with; else the whole
// name (a hyphen or a space of the title is not a suffix).
QString tituloDoArquivo(const QString& nomeArquivo, const QString& sufixoDaExportacao) {
    static const std::array<QString, 9> conhecidos = {u"videos"_s,  u"vídeos"_s, u"vidéos"_s,
                                                      u"video"_s,   u"vídeo"_s,  u"vidéo"_s,
                                                      u"video's"_s, u"wideo"_s,  u"видео"_s};
    const QString base = nomeBase(nomeArquivo);
    const qsizetype pos = separadorSufixo(base);
    if (pos < 0)
        return base;
    const QString palavra = base.mid(pos + 1);
    const bool conhecido = std::any_of(conhecidos.cbegin(), conhecidos.cend(), [&palavra](const QString& p) {
        return palavra.compare(p, Qt::CaseInsensitive) == 0;
    });
    if (conhecido ||
        (!sufixoDaExportacao.isEmpty() && palavra.compare(sufixoDaExportacao, Qt::CaseInsensitive) == 0))
        return base.left(pos);
    return base;
}

// A title as file names can hold it: every character that is not a letter, a digit or a space becomes
// "_" (Takeout writes "_" for an apostrophe, our exports for what a file name cannot hold), letter case
// folded. A file's name and its playlist's title meet on this key.
QString chaveNome(QStringView texto) {
    QString chave;
    chave.reserve(texto.size());
    for (const char32_t c : texto.toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            chave += QString::fromUcs4(&c, 1).toCaseFolded();
        else
            chave += c == U' ' ? u' ' : u'_';
    }
    return chave;
}

// The titles of playlists.csv, found for the files they name: each title goes to one file.
class IndicePlaylists {
public:
    explicit IndicePlaylists(const QStringList& titulos) : usado_(titulos.size()) {
        ordenadas_.reserve(titulos.size());
        for (qsizetype i = 0; i < titulos.size(); ++i)
            ordenadas_.append({chaveNome(titulos[i]), i});
        std::stable_sort(ordenadas_.begin(), ordenadas_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // The first title of playlists.csv not yet given whose key is the name's (or, porPrefixo, starts
    // with it: a name cut to the file system's limit); -1 when there is none. The title found is given.
    qsizetype tomar(const QString& nome, bool porPrefixo) {
        const QString chave = chaveNome(nome);
        if (chave.isEmpty())
            return -1;
        auto it = std::lower_bound(ordenadas_.cbegin(), ordenadas_.cend(), chave,
                                   [](const auto& a, const QString& c) { return a.first < c; });
        qsizetype achado = -1;
        for (; it != ordenadas_.cend(); ++it) {
            if (porPrefixo ? !it->first.startsWith(chave) : it->first != chave)
                break;
            if (!usado_[it->second] && (achado < 0 || it->second < achado)) {
                achado = it->second;
                // Equal keys keep playlists.csv's order: the first free one is the one.
                if (!porPrefixo)
                    break;
            }
        }
        if (achado >= 0)
            usado_[achado] = true;
        return achado;
    }

private:
    QList<bool> usado_;
    QList<std::pair<QString, qsizetype>> ordenadas_;
};

// A playlist file of an export on its way to its name.
struct ArquivoPlaylist {
    QString caminho;
    ListaImportada lista; // named already when the older layout's block names it
    QString raiz;         // the file name before Takeout's suffix
    QString semNumero;    // raiz without the " (2)" our exports give to a name met twice
    QString chave;        // chaveNome(semNumero)
    int numero = 1;
    qsizetype titulo = -1; // in playlists.csv
};

// The parts of the file's name the titles are found by.
void separarNome(ArquivoPlaylist& a) {
    const QString base = nomeBase(a.caminho);
    const qsizetype pos = separadorSufixo(base);
    a.raiz = pos > 0 ? base.left(pos) : base;
    static const QRegularExpression numero(u" \\(([0-9]{1,6})\\)$"_s);
    a.semNumero = a.raiz;
    if (const auto m = numero.match(a.raiz); m.hasMatch() && m.capturedStart() > 0) {
        a.semNumero = a.raiz.left(m.capturedStart());
        a.numero = m.captured(1).toInt();
    }
    a.chave = chaveNome(a.semNumero);
}

// Names from playlists.csv: a file takes the title its name was made from, the names met twice in the
// order of their numbers, the names cut short only once every whole one has its title. Files the older
// layout names keep their names.
void nomearPeloIndice(QList<ArquivoPlaylist>& playlists, const QStringList& titulos) {
    if (titulos.isEmpty())
        return;
    IndicePlaylists indice(titulos);
    QList<ArquivoPlaylist*> porNome;
    for (ArquivoPlaylist& a : playlists)
        if (a.lista.nome.isEmpty())
            porNome.append(&a);
    std::stable_sort(porNome.begin(), porNome.end(), [](const ArquivoPlaylist* a, const ArquivoPlaylist* b) {
        return std::tie(a->chave, a->numero) < std::tie(b->chave, b->numero);
    });
    for (ArquivoPlaylist* a : porNome) {
        a->titulo = indice.tomar(a->raiz, false);
        if (a->titulo < 0 && a->numero > 1)
            a->titulo = indice.tomar(a->semNumero, false);
        if (a->titulo < 0)
            a->titulo = indice.tomar(nomeBase(a->caminho), false);
    }
    // Cut names: the first of each name before the ones met twice (which were cut a little shorter to
    // make room for their number), the longer names first.
    std::stable_sort(porNome.begin(), porNome.end(), [](const ArquivoPlaylist* a, const ArquivoPlaylist* b) {
        return std::pair(a->numero, -a->semNumero.size()) < std::pair(b->numero, -b->semNumero.size());
    });
    for (ArquivoPlaylist* a : porNome)
        if (a->titulo < 0)
            a->titulo = indice.tomar(a->semNumero, true);
}

ListaImportada playlistTakeout(const QList<QStringList>& linhas) {
    ListaImportada lista;
    // The first row is always a header; entries are the rows whose first cell is a video ID.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString id = linhas[i].value(0).trimmed();
        if (ehIdVideo(id))
            lista.entradas.append(entradaDoId(id));
    }
    // The older layout names its playlist in its block: the fifth of seven columns, else the third
    // from the last.
    if (blocoAntigo(linhas)) {
        const QStringList& meta = linhas[1];
        const qsizetype coluna = meta.size() >= 7 ? 4 : meta.size() - 3;
        if (coluna >= 0)
            lista.nome = meta.value(coluna).trimmed();
    }
    return lista;
}

QList<CanalImportado> inscricoesCsv(const QList<QStringList>& linhas) {
    QList<CanalImportado> canais;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString id = linhas[i].value(0).trimmed();
        if (!ehIdCanal(id))
            continue;
        // A title the exports guarded against spreadsheets comes back as it was.
        canais.append({id, semGuardaFormula(linhas[i].value(2).trimmed()), linhas[i].value(1).trimmed()});
    }
    return canais;
}

// Takeout's history titles start with a translated verb ("Watched "): a known translation that all
// titles start with, else the longest prefix ending in a space that they share.
QString prefixoComum(const QStringList& titulos) {
    static const std::array<QString, 6> conhecidos = {u"Watched "_s,  u"Assistiu a "_s,
                                                      u"Assistiu "_s, u"Has visto "_s,
                                                      u"Viste "_s,    u"Vous avez regardé "_s};
    for (const QString& p : conhecidos)
        if (!titulos.isEmpty() &&
            std::all_of(titulos.cbegin(), titulos.cend(), [&p](const QString& t) { return t.startsWith(p); }))
            return p;
    if (titulos.size() < 2)
        return {};
    QString p = titulos[0];
    for (const QString& t : titulos) {
        qsizetype n = 0;
        while (n < p.size() && n < t.size() && p[n] == t[n])
            ++n;
        p.truncate(n);
    }
    const qsizetype espaco = p.lastIndexOf(u' ');
    return espaco < 0 ? QString() : p.left(espaco + 1);
}

QString decodificarHtml(QString texto) {
    static const QRegularExpression marcas(u"<[^>]*>"_s);
    texto.remove(marcas);
    static const QRegularExpression numerica(u"&#(x?)([0-9A-Fa-f]{1,6});"_s);
    QString saida;
    qsizetype pos = 0;
    for (auto it = numerica.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        saida += QStringView(texto).mid(pos, m.capturedStart() - pos);
        bool ok = false;
        const uint c = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        if (ok && c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            const char32_t u = c;
            saida += QString::fromUcs4(&u, 1);
        }
        pos = m.capturedEnd();
    }
    saida += QStringView(texto).mid(pos);
    saida.replace(u"&nbsp;"_s, u" "_s).replace(u"&emsp;"_s, u" "_s).replace(u"&quot;"_s, u"\""_s);
    saida.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
    return saida.trimmed();
}

ListaImportada historicoHtml(const QString& html, int* ignorados) {
    Historico historico(ignorados);
    static const QRegularExpression link(u"<a href=\"([^\"]*)\">(.*?)</a>"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    const QStringList celulas = html.split(u"outer-cell"_s);
    for (qsizetype i = 1; i < celulas.size(); ++i) {
        const QString& celula = celulas[i];
        if (celula.contains(u"Google Ads"_s)) {
            if (ignorados)
                ++*ignorados;
            continue;
        }
        std::optional<EntradaImportada> entrada;
        for (auto it = link.globalMatch(celula); it.hasNext();) {
            const auto m = it.next();
            const QString endereco = decodificarHtml(m.captured(1));
            if (!entrada) {
                entrada = entradaDoEndereco(endereco);
                if (entrada) {
                    entrada->titulo = decodificarHtml(m.captured(2));
                    if (tituloEhEndereco(entrada->titulo))
                        entrada->titulo.clear();
                }
            } else if (entrada->canal.isEmpty() && endereco.contains(u"/channel/"_s)) {
                entrada->canal = decodificarHtml(m.captured(2));
                entrada->canalId = idCanalDoEndereco(endereco);
            }
        }
        historico.anotar(std::move(entrada));
    }
    if (celulas.size() < 2)
        recusar(FormatoImportacao::takeoutHistorico);
    if (historico.lista.entradas.isEmpty())
        semVideosAssistidos();
    return historico.lista;
}

void juntar(ResultadoImportacao& r, ListaImportada lista) {
    r.listas.append(std::move(lista));
}

} // namespace

QString idCanalDoEndereco(const QString& endereco) {
    static const QRegularExpression re(u"(?:/channel/|channel_id=)(UC[A-Za-z0-9_-]{22})(?![A-Za-z0-9_-])"_s);
    const auto m = re.match(endereco);
    if (m.hasMatch())
        return m.captured(1);
    return ehIdCanal(endereco.trimmed()) ? endereco.trimmed() : QString();
}

QString nomeFormato(FormatoImportacao formato) {
    for (const NomeFormato& n : tabelaNomes)
        if (n.formato == formato)
            return QString::fromLatin1(n.nome);
    return {};
}

FormatoImportacao formatoPorNome(const QString& nome) {
    for (const NomeFormato& n : tabelaNomes)
        if (nome.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.formato;
    return FormatoImportacao::desconhecido;
}

QStringList nomesFormatos() {
    QStringList nomes;
    for (const NomeFormato& n : tabelaNomes)
        nomes.append(QString::fromLatin1(n.nome));
    return nomes;
}

QString cortarTexto(QString texto, qsizetype maximo) {
    if (texto.size() <= maximo)
        return texto;
    if (maximo > 0 && texto[maximo - 1].isHighSurrogate())
        --maximo;
    texto.truncate(maximo);
    return texto;
}

bool pareceFormula(QStringView texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u'\'')
        ++i;
    return i < texto.size() && QStringView(u"=+-@\t\r").contains(texto[i]);
}

QString semGuardaFormula(const QString& celula) {
    return celula.startsWith(u'\'') && pareceFormula(QStringView(celula).sliced(1)) ? celula.mid(1) : celula;
}

bool ehIdCanal(QStringView texto) {
    return texto.size() == 24 && texto.startsWith(u"UC") &&
           std::all_of(texto.begin(), texto.end(), caractereId);
}

namespace {

// The lists and videos of a whole result, for the readers that count nothing as they read (their files
// are JSON, bounded by their bytes).
void conferirTamanho(const ResultadoImportacao& r) {
    CotaImportacao cota;
    cota.contarListas(r.listas.size());
    for (const ListaImportada& l : r.listas)
        cota.contarEntradas(l.entradas.size());
}

} // namespace

ErroImportacao importacaoGrandeDemais() {
    return ErroImportacao(504, u"the file holds more than one import takes"_s,
                          {QString::number(maximoListasImportacao), QString::number(maximoEntradasImportacao),
                           QString::number(maximoCelulasImportacao),
                           QString::number(maximoTextoImportacao / 1'000'000)});
}

void CotaImportacao::contarCelula(qint64 texto) {
    texto_ += texto;
    if (++celulas_ > maximoCelulasImportacao || texto_ > maximoTextoImportacao)
        throw importacaoGrandeDemais();
}

void CotaImportacao::contarListas(qint64 n) {
    listas_ += n;
    if (listas_ > maximoListasImportacao)
        throw importacaoGrandeDemais();
}

void CotaImportacao::contarEntradas(qint64 n) {
    entradas_ += n;
    if (entradas_ > maximoEntradasImportacao)
        throw importacaoGrandeDemais();
}

QList<QStringList> lerCsv(const QByteArray& conteudo, const QString& nomeArquivo, CotaImportacao* cota) {
    // Read on the UTF-8 bytes (quotes, commas and line ends are ASCII), each cell decoded on its own:
    // no copy of the whole file as UTF-16.
    QByteArrayView v(conteudo);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    const char* p = v.data();
    const qsizetype n = v.size();
    // Four bytes make at most two code units: the bytes of a cell past that are cut away anyway.
    constexpr qsizetype bytesCelula = 4 * maximoTexto;
    QList<QStringList> linhas;
    QStringList linha;
    QByteArray celula;
    qsizetype tamanhoCelula = 0; // bytes of the cell read, kept or not
    bool aspas = false;
    bool algo = false;
    qint64 celulas = 0;
    qint64 texto = 0;
    const auto guardar = [&](const char* de, qsizetype quantos) {
        tamanhoCelula += quantos;
        if (celula.size() < bytesCelula)
            celula.append(de, std::min(quantos, bytesCelula - celula.size()));
    };
    const auto fecharCelula = [&] {
        QString t = cortarTexto(QString::fromUtf8(celula));
        texto += t.size();
        if (cota)
            cota->contarCelula(t.size());
        if (++celulas > maximoCelulasCsv || texto > maximoTextoCsv)
            throw ErroImportacao(502, u"a CSV file holds too much to be a list: "_s + nomeArquivo,
                                 {nomeArquivo, QString::number(maximoCelulasCsv),
                                  QString::number(maximoTextoCsv / 1'000'000)});
        linha.append(std::move(t));
        celula.clear();
        tamanhoCelula = 0;
    };
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (aspas) {
            const char* fim = static_cast<const char*>(memchr(p + i, '"', static_cast<size_t>(n - i)));
            const qsizetype aspa = fim ? fim - p : n;
            guardar(p + i, aspa - i);
            if (aspa + 1 < n && p[aspa + 1] == '"') {
                guardar("\"", 1);
                i = aspa + 2;
            } else {
                aspas = false;
                i = aspa + 1;
            }
            continue;
        }
        if (c == '"' && tamanhoCelula == 0) {
            aspas = true;
            algo = true;
            ++i;
        } else if (c == ',') {
            fecharCelula();
            algo = true;
            ++i;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            ++i;
            fecharCelula();
            linhas.append(std::move(linha));
            linha = QStringList();
            algo = false;
        } else {
            // A run of ordinary bytes: a quote inside a cell is an ordinary byte.
            qsizetype j = i + 1;
            while (j < n && p[j] != ',' && p[j] != '\n' && p[j] != '\r')
                ++j;
            guardar(p + i, j - i);
            algo = true;
            i = j;
        }
    }
    if (algo || tamanhoCelula > 0) {
        fecharCelula();
        linhas.append(std::move(linha));
    }
    return linhas;
}

ListaImportada lerPlaylistTakeout(const QByteArray& csv, const QString& nomeArquivo) {
    const QList<QStringList> linhas = lerCsv(csv, nomeArquivo);
    // A file given on its own is read as a list also under another header than a playlist's.
    const TipoCsv tipo = tipoCsv(linhas);
    if (tipo != TipoCsv::playlist && tipo != TipoCsv::videos)
        recusar(FormatoImportacao::takeoutPlaylists);
    ListaImportada lista = playlistTakeout(linhas);
    if (lista.nome.isEmpty())
        lista.nome = blocoAntigo(linhas) ? nomeBase(nomeArquivo) : tituloDoArquivo(nomeArquivo, {});
    return lista;
}

QList<CanalImportado> lerInscricoesTakeout(const QByteArray& conteudo, const QString& nomeArquivo) {
    // 2020-2021 exports: an array of the Data API's subscription resources.
    if (const auto doc = documentoJson(conteudo); doc && doc->isArray()) {
        QList<CanalImportado> canais;
        for (const QJsonValue& v : doc->array()) {
            const QJsonObject snippet = v.toObject().value(u"snippet"_s).toObject();
            const QString id = snippet.value(u"resourceId"_s).toObject().value(u"channelId"_s).toString();
            if (ehIdCanal(id))
                canais.append({id, snippet.value(u"title"_s).toString(), QString()});
        }
        if (canais.isEmpty())
            recusar(FormatoImportacao::takeoutInscricoes);
        return canais;
    }
    const QList<QStringList> linhas = lerCsv(conteudo, nomeArquivo);
    if (tipoCsv(linhas) != TipoCsv::inscricoes)
        recusar(FormatoImportacao::takeoutInscricoes);
    return inscricoesCsv(linhas);
}

QList<CanalImportado> lerOpml(const QByteArray& conteudo) {
    QList<CanalImportado> canais;
    QXmlStreamReader xml(conteudo);
    bool opml = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // A DTD could declare entities: such a file is not an export of the programs we read.
        if (xml.tokenType() == QXmlStreamReader::DTD)
            recusar(FormatoImportacao::opml);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"opml"_s)
            opml = true;
        if (xml.name() != u"outline"_s)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString endereco = a.value(u"xmlUrl"_s).toString();
        if (endereco.isEmpty())
            continue;
        QString id = idCanalDoEndereco(endereco);
        if (id.isEmpty()) {
            const QString ultimo = QUrl(endereco).path().section(u'/', -1);
            id = ehIdCanal(ultimo) ? ultimo : QString();
        }
        if (id.isEmpty())
            continue;
        QString nome = a.value(u"title"_s).toString();
        if (nome.isEmpty())
            nome = a.value(u"text"_s).toString();
        canais.append({id, nome, endereco});
    }
    // Broken XML: the addresses by pattern, as a browser would still show them.
    if (xml.hasError()) {
        if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || canais.isEmpty()) {
            canais.clear();
            static const QRegularExpression re(u"xmlUrl=\"[^\"]*?(UC[A-Za-z0-9_-]{22})\""_s);
            for (auto it = re.globalMatch(textoUtf8(conteudo)); it.hasNext();)
                canais.append({it.next().captured(1), QString(), QString()});
            opml = opml || !canais.isEmpty();
        }
    }
    if (!opml)
        recusar(FormatoImportacao::opml);
    return canais;
}

ListaImportada lerHistoricoTakeout(const QByteArray& conteudo, int* ignorados) {
    const auto doc = documentoJson(conteudo);
    if (!doc) {
        const QString texto = textoUtf8(conteudo);
        if (!texto.contains(u"<"_s))
            recusar(FormatoImportacao::takeoutHistorico);
        return historicoHtml(texto, ignorados);
    }
    if (!doc->isArray())
        recusar(FormatoImportacao::takeoutHistorico);
    Historico historico(ignorados);
    QStringList titulos;
    bool reconhecido = doc->array().isEmpty();
    for (const QJsonValue& v : doc->array()) {
        const QJsonObject o = v.toObject();
        if (o.contains(u"header"_s) || o.contains(u"titleUrl"_s) || o.contains(u"activityControls"_s))
            reconhecido = true;
        // Ads carry details; removed videos have no address; posts and other sites are not videos.
        EntradaImportada* e = historico.anotar(
            o.contains(u"details"_s) ? std::nullopt : entradaDoEndereco(o.value(u"titleUrl"_s).toString()));
        if (!e)
            continue;
        e->titulo = o.value(u"title"_s).toString();
        const QJsonObject canal = o.value(u"subtitles"_s).toArray().at(0).toObject();
        e->canal = canal.value(u"name"_s).toString();
        e->canalId = idCanalDoEndereco(canal.value(u"url"_s).toString());
        titulos.append(e->titulo);
    }
    if (!reconhecido)
        recusar(FormatoImportacao::takeoutHistorico);
    if (historico.lista.entradas.isEmpty())
        semVideosAssistidos();
    const QString prefixo = prefixoComum(titulos);
    ListaImportada lista = std::move(historico.lista);
    for (EntradaImportada& e : lista.entradas) {
        if (!prefixo.isEmpty() && e.titulo.startsWith(prefixo))
            e.titulo.remove(0, prefixo.size());
        if (tituloEhEndereco(e.titulo))
            e.titulo.clear();
    }
    return lista;
}

QList<ListaImportada> lerPlaylistsFreeTube(const QByteArray& conteudo) {
    const auto objetos = objetosJson(conteudo);
    if (!objetos)
        recusar(FormatoImportacao::freeTube);
    QList<ListaImportada> listas;
    bool algum = false;
    for (const QJsonObject& p : compactarNedb(*objetos)) {
        if (!p.contains(u"playlistName"_s) || !p.value(u"videos"_s).isArray())
            continue;
        algum = true;
        ListaImportada lista;
        lista.nome = p.value(u"playlistName"_s).toString();
        for (const QJsonValue& v : p.value(u"videos"_s).toArray()) {
            EntradaImportada e = entradaFreeTube(v.toObject());
            if (ehIdVideo(e.id))
                lista.entradas.append(e);
        }
        listas.append(lista);
    }
    if (!algum)
        recusar(FormatoImportacao::freeTube);
    return listas;
}

ListaImportada lerHistoricoFreeTube(const QByteArray& conteudo) {
    const auto objetos = objetosJson(conteudo);
    if (!objetos)
        recusar(FormatoImportacao::freeTubeHistorico);
    struct Visto {
        double quando;
        EntradaImportada entrada;
    };
    QList<Visto> vistos;
    QHash<QString, qsizetype> porVideo;
    bool algum = false;
    for (const QJsonObject& o : compactarNedb(*objetos)) {
        if (!o.contains(u"videoId"_s) || !o.contains(u"timeWatched"_s))
            continue;
        algum = true;
        EntradaImportada e = entradaFreeTube(o);
        if (!ehIdVideo(e.id))
            continue;
        e.retomar = segundosValor(o.value(u"watchProgress"_s));
        const double quando = o.value(u"timeWatched"_s).toDouble();
        const auto achado = porVideo.constFind(e.id);
        if (achado != porVideo.cend()) {
            if (quando > vistos[*achado].quando)
                vistos[*achado] = {quando, e};
            continue;
        }
        porVideo.insert(e.id, vistos.size());
        vistos.append({quando, e});
    }
    if (!algum)
        recusar(FormatoImportacao::freeTubeHistorico);
    std::stable_sort(vistos.begin(), vistos.end(),
                     [](const Visto& a, const Visto& b) { return a.quando > b.quando; });
    ListaImportada lista;
    for (const Visto& v : vistos)
        lista.entradas.append(v.entrada);
    return lista;
}

QList<CanalImportado> lerInscricoesFreeTube(const QByteArray& conteudo) {
    const auto objetos = objetosJson(conteudo);
    if (!objetos)
        recusar(FormatoImportacao::freeTubeInscricoes);
    QList<CanalImportado> canais;
    QSet<QString> vistos;
    bool algum = false;
    const auto juntarCanal = [&](const QString& id, const QString& nome) {
        if (!ehIdCanal(id) || vistos.contains(id))
            return;
        vistos.insert(id);
        canais.append({id, cortarTexto(nome), u"https://www.youtube.com/channel/"_s + id});
    };
    for (const QJsonObject& o : compactarNedb(*objetos)) {
        if (o.value(u"subscriptions"_s).isArray()) {
            algum = true;
            for (const QJsonValue& v : o.value(u"subscriptions"_s).toArray())
                juntarCanal(v.toObject().value(u"id"_s).toString(), v.toObject().value(u"name"_s).toString());
        } else if (o.contains(u"channelId"_s)) {
            // Before profiles, a line a channel.
            algum = true;
            juntarCanal(o.value(u"channelId"_s).toString(), o.value(u"channelName"_s).toString());
        }
    }
    if (!algum)
        recusar(FormatoImportacao::freeTubeInscricoes);
    return canais;
}

QList<CanalImportado> lerInscricoesNewPipe(const QByteArray& conteudo) {
    const QJsonValue inscricoes =
        raizJson(conteudo, FormatoImportacao::newPipeInscricoes).value(u"subscriptions"_s);
    if (!inscricoes.isArray())
        recusar(FormatoImportacao::newPipeInscricoes);
    QList<CanalImportado> canais;
    for (const QJsonValue& v : inscricoes.toArray()) {
        if (!v.isObject())
            recusar(FormatoImportacao::newPipeInscricoes);
        const QJsonObject o = v.toObject();
        if (o.value(u"service_id"_s).toInt(0) != 0)
            continue; // another site
        const QString endereco = o.value(u"url"_s).toString();
        const QString nome = o.value(u"name"_s).toString();
        if (endereco.isEmpty() || nome.isEmpty())
            continue;
        canais.append({idCanalDoEndereco(endereco), nome, endereco});
    }
    return canais;
}

ResultadoImportacao lerInvidious(const QByteArray& conteudo) {
    const QJsonObject raiz = raizJson(conteudo, FormatoImportacao::invidious);
    const QJsonValue inscricoes = raiz.value(u"subscriptions"_s);
    const QJsonValue playlists = raiz.value(u"playlists"_s);
    const QJsonValue assistidos = raiz.value(u"watch_history"_s);
    if (!(inscricoes.isArray() || playlists.isArray() || assistidos.isArray()) ||
        (inscricoes.isArray() && !inscricoes.toArray().isEmpty() && !inscricoes.toArray().at(0).isString()))
        recusar(FormatoImportacao::invidious);
    ResultadoImportacao r;
    r.formato = FormatoImportacao::invidious;
    for (const QJsonValue& v : inscricoes.toArray()) {
        const QString id = v.toString();
        if (ehIdCanal(id))
            r.canais.append({id, QString(), QString()});
    }
    r.listas = playlistsJson(playlists.toArray(), u"title"_s, r.ignorados);
    // The watch history holds ids, oldest first.
    Historico historico(&r.ignorados);
    const QJsonArray ids = assistidos.toArray();
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        historico.anotar(entradaDoTexto(ids.at(i).toString()));
    if (!historico.lista.entradas.isEmpty())
        r.listas.append(std::move(historico.lista));
    return r;
}

QList<ListaImportada> lerPiped(const QByteArray& conteudo, int* ignorados) {
    const QJsonObject raiz = raizJson(conteudo, FormatoImportacao::piped);
    if (raiz.value(u"format"_s).toString() != u"Piped"_s ||
        !(raiz.value(u"playlists"_s).isArray() || raiz.value(u"watchHistory"_s).isArray()))
        recusar(FormatoImportacao::piped);
    int saltados = 0;
    QList<ListaImportada> listas = playlistsJson(raiz.value(u"playlists"_s).toArray(), u"name"_s, saltados);
    // The watch history export, in the browser's storage order: newest first by watchedAt (ms), where
    // each was left in currentTime (seconds).
    QList<QJsonObject> vistos;
    for (const QJsonValue& v : raiz.value(u"watchHistory"_s).toArray())
        vistos.append(v.toObject());
    std::stable_sort(vistos.begin(), vistos.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"watchedAt"_s).toDouble() > b.value(u"watchedAt"_s).toDouble();
    });
    Historico historico(&saltados);
    for (const QJsonObject& o : vistos) {
        EntradaImportada* e = historico.anotar(entradaDoTexto(o.value(u"videoId"_s).toString()));
        if (!e)
            continue;
        e->titulo = o.value(u"title"_s).toString();
        if (tituloEhEndereco(e->titulo))
            e->titulo.clear();
        e->canal = o.value(u"uploaderName"_s).toString();
        e->canalId = idCanalDoEndereco(o.value(u"uploaderUrl"_s).toString());
        e->duracao = segundosValor(o.value(u"duration"_s));
        e->retomar = segundosValor(o.value(u"currentTime"_s));
    }
    if (!historico.lista.entradas.isEmpty())
        listas.append(std::move(historico.lista));
    if (ignorados)
        *ignorados += saltados;
    return listas;
}

ListaImportada lerEnderecos(const QByteArray& conteudo, const QString& nomeArquivo, int* ignorados) {
    ListaImportada lista;
    lista.nome = nomeBase(nomeArquivo);
    static const QRegularExpression espacos(u"\\s+"_s);
    bool algum = false;
    for (const QString& bruta : textoUtf8(conteudo).split(u'\n')) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        // NewPipe shares up to 50 videos as one watch_videos address.
        const qsizetype ids = linha.indexOf(u"watch_videos?video_ids="_s);
        if (ids >= 0) {
            for (const QString& id : linha.mid(ids + 23).section(u'&', 0, 0).split(u','))
                if (ehIdVideo(id)) {
                    lista.entradas.append(entradaDoId(id));
                    algum = true;
                }
            continue;
        }
        // "title URL" lines: the address is the last word.
        std::optional<EntradaImportada> e = entradaDoEndereco(linha);
        if (!e)
            e = entradaDoEndereco(linha.section(espacos, -1));
        if (e) {
            lista.entradas.append(*e);
            algum = true;
        } else if (ignorados)
            ++*ignorados;
    }
    if (!algum)
        recusar(FormatoImportacao::enderecos);
    return lista;
}

ListaImportada lerTroca(const QByteArray& conteudo, const QString& nomeArquivo, int* ignorados) {
    QList<EntradaTroca> entradas;
    try {
        entradas = lerArquivoTroca(conteudo);
    } catch (const Erro&) {
        recusar(FormatoImportacao::troca);
    }
    ListaImportada lista;
    lista.nome = QFileInfo(nomeArquivo).completeBaseName();
    for (const EntradaTroca& t : entradas) {
        // A code that is no video id (a formula, a line break) would be written out raw by the exports.
        if (!ehIdVideo(t.codigo.trimmed())) {
            if (ignorados)
                ++*ignorados;
            continue;
        }
        EntradaImportada e;
        e.id = t.codigo.trimmed();
        e.titulo = t.titulo;
        e.canal = t.canal;
        e.canalId = t.idCanal;
        bool ok = false;
        const qint64 d = t.duracao.trimmed().toLongLong(&ok);
        e.duracao = ok && d >= 0 ? d : -1;
        // The exchange file holds the short date of the installation that wrote it.
        const QDate data = lerDataTroca(t.data);
        e.data = data.isValid() ? data.toString(Qt::ISODate) : QString();
        e.descricao = t.descricao;
        e.tempoSalvo = t.tempoSalvo;
        lista.entradas.append(e);
    }
    return lista;
}

ResultadoImportacao lerTakeoutArquivos(const QList<std::pair<QString, QByteArray>>& arquivos) {
    CotaImportacao cota;
    ResultadoImportacao r;
    r.formato = FormatoImportacao::takeoutPlaylists;
    QStringList titulos;
    QSet<QString> pastasIndice; // the playlists folder: where playlists.csv is
    QList<ArquivoPlaylist> playlists;
    QList<std::pair<QString, QList<QStringList>>> soVideos;
    const auto pasta = [](const QString& caminho) { return caminho.section(u'/', 0, -2); };
    for (const auto& [caminho, bytes] : arquivos) {
        if (!caminho.endsWith(u".csv"_s, Qt::CaseInsensitive))
            continue;
        QList<QStringList> linhas = lerCsv(bytes, caminho, &cota);
        switch (tipoCsv(linhas)) {
        case TipoCsv::playlist:
            playlists.append(ArquivoPlaylist{caminho, playlistTakeout(linhas), {}, {}, {}});
            // The older layout names itself, by its block or else by its whole file name.
            if (blocoAntigo(linhas) && playlists.last().lista.nome.isEmpty())
                playlists.last().lista.nome = nomeBase(caminho);
            break;
        case TipoCsv::videos:
            soVideos.append({caminho, std::move(linhas)});
            break;
        case TipoCsv::inscricoes:
            r.canais += inscricoesCsv(linhas);
            break;
        case TipoCsv::indicePlaylists:
            titulos += titulosPlaylistsCsv(linhas);
            pastasIndice.insert(pasta(caminho));
            break;
        case TipoCsv::outro:
            break;
        }
    }
    // Rows of video IDs under another header are a playlist only in the playlists folder; elsewhere
    // they are the export's video metadata or music library.
    for (const auto& [caminho, linhas] : soVideos)
        if (pastasIndice.contains(pasta(caminho)) ||
            pasta(caminho).section(u'/', -1).contains(u"playlist"_s, Qt::CaseInsensitive))
            playlists.append(ArquivoPlaylist{caminho, playlistTakeout(linhas), {}, {}, {}});

    // The suffix every file of today's layout ends with, when there are several: Takeout's "videos" in
    // the export's language.
    QString sufixo;
    int comSufixo = 0;
    for (ArquivoPlaylist& a : playlists) {
        separarNome(a);
        if (!a.lista.nome.isEmpty())
            continue;
        const QString base = nomeBase(a.caminho);
        const qsizetype pos = separadorSufixo(base);
        const QString palavra = pos > 0 ? base.mid(pos + 1) : QString();
        if (comSufixo++ == 0)
            sufixo = palavra;
        else if (palavra.compare(sufixo, Qt::CaseInsensitive) != 0)
            sufixo.clear();
    }
    if (comSufixo < 2)
        sufixo.clear();

    std::sort(playlists.begin(), playlists.end(),
              [](const ArquivoPlaylist& a, const ArquivoPlaylist& b) { return a.caminho < b.caminho; });
    nomearPeloIndice(playlists, titulos);
    // In playlists.csv's order, its empty playlists too (Takeout writes no file for them); then the
    // files it does not name, by their paths.
    QList<qsizetype> porTitulo(titulos.size(), -1);
    for (qsizetype i = 0; i < playlists.size(); ++i)
        if (playlists[i].titulo >= 0)
            porTitulo[playlists[i].titulo] = i;
    for (qsizetype t = 0; t < titulos.size(); ++t) {
        ListaImportada lista;
        if (porTitulo[t] >= 0)
            lista = std::move(playlists[porTitulo[t]].lista);
        lista.nome = titulos[t];
        juntar(r, std::move(lista));
    }
    for (ArquivoPlaylist& a : playlists) {
        if (a.titulo >= 0)
            continue;
        if (a.lista.nome.isEmpty())
            a.lista.nome = tituloDoArquivo(a.caminho, sufixo);
        juntar(r, std::move(a.lista));
    }
    if (r.listas.isEmpty() && r.canais.isEmpty())
        recusar(FormatoImportacao::takeoutPlaylists);
    conferirTamanho(r);
    return r;
}

namespace {

// A line of FreeTube's profiles.db: a profile with its colours and subscriptions, or a subscription of the
// versions before profiles.
bool ehPerfilFreeTube(const QJsonObject& o) {
    return (o.value(u"subscriptions"_s).isArray() &&
            (o.contains(u"bgColor"_s) || o.contains(u"textColor"_s))) ||
           (o.contains(u"channelId"_s) && o.contains(u"channelName"_s));
}

} // namespace

FormatoImportacao detectarFormato(const QByteArray& conteudo) {
    QByteArrayView v(conteudo);
    if (v.startsWith("PK\x03\x04") || v.startsWith("PK\x05\x06"))
        return FormatoImportacao::takeoutPlaylists; // lerZip tells a NewPipe backup apart
    if (v.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return FormatoImportacao::newPipe;
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    v = v.trimmed();
    if (v.startsWith('<')) {
        const QByteArrayView inicio = v.first(std::min<qsizetype>(v.size(), 4096));
        if (inicio.contains("<opml") || inicio.contains("<OPML"))
            return FormatoImportacao::opml;
        if (v.contains("outer-cell") || inicio.contains("<html") || inicio.contains("<!DOCTYPE html"))
            return FormatoImportacao::takeoutHistorico;
        return FormatoImportacao::troca;
    }
    if (v.startsWith('{') || v.startsWith('[')) {
        const auto doc = documentoJson(v.toByteArray());
        if (doc && doc->isObject()) {
            const QJsonObject o = doc->object();
            if (o.value(u"format"_s).toString() == u"Piped"_s)
                return FormatoImportacao::piped;
            if (ehPerfilFreeTube(o))
                return FormatoImportacao::freeTubeInscricoes;
            if (o.contains(u"playlistName"_s))
                return FormatoImportacao::freeTube;
            if (o.contains(u"videoId"_s) && o.contains(u"timeWatched"_s))
                return FormatoImportacao::freeTubeHistorico;
            const QJsonArray inscricoes = o.value(u"subscriptions"_s).toArray();
            if (o.contains(u"app_version"_s) || (!inscricoes.isEmpty() && inscricoes.at(0).isObject()))
                return FormatoImportacao::newPipeInscricoes;
            if (o.contains(u"subscriptions"_s) || o.contains(u"playlists"_s) ||
                o.contains(u"watch_history"_s))
                return FormatoImportacao::invidious;
            return FormatoImportacao::desconhecido;
        }
        if (doc && doc->isArray()) {
            const QJsonObject o = doc->array().at(0).toObject();
            if (o.contains(u"playlistName"_s))
                return FormatoImportacao::freeTube;
            if (o.contains(u"videoId"_s) && o.contains(u"timeWatched"_s))
                return FormatoImportacao::freeTubeHistorico;
            if (o.contains(u"snippet"_s))
                return FormatoImportacao::takeoutInscricoes;
            return FormatoImportacao::takeoutHistorico;
        }
        // JSON lines: the first record says which NeDB file this is.
        const QByteArrayView linha = v.first(std::max<qsizetype>(0, v.indexOf('\n'))).trimmed();
        if (const auto primeira = documentoJson(linha.toByteArray()); primeira && primeira->isObject()) {
            const QJsonObject o = primeira->object();
            if (o.contains(u"playlistName"_s))
                return FormatoImportacao::freeTube;
            if (o.contains(u"videoId"_s))
                return FormatoImportacao::freeTubeHistorico;
            if (ehPerfilFreeTube(o))
                return FormatoImportacao::freeTubeInscricoes;
            // An update line first: look at the other lines.
            if (const auto objetos = objetosJson(conteudo)) {
                for (const QJsonObject& outro : *objetos) {
                    if (outro.contains(u"playlistName"_s))
                        return FormatoImportacao::freeTube;
                    if (outro.contains(u"videoId"_s))
                        return FormatoImportacao::freeTubeHistorico;
                    if (ehPerfilFreeTube(outro))
                        return FormatoImportacao::freeTubeInscricoes;
                }
            }
        }
        return FormatoImportacao::desconhecido;
    }
    const QList<QStringList> linhas = lerCsv(v.first(std::min<qsizetype>(v.size(), 1 << 20)).toByteArray());
    switch (tipoCsv(linhas)) {
    case TipoCsv::playlist:
    case TipoCsv::videos:
        return FormatoImportacao::takeoutPlaylists;
    case TipoCsv::inscricoes:
        return FormatoImportacao::takeoutInscricoes;
    case TipoCsv::indicePlaylists:
    case TipoCsv::outro:
        break;
    }
    for (const QString& linha : textoUtf8(conteudo.left(1 << 20)).split(u'\n'))
        if (entradaDoEndereco(linha) || linha.contains(u"watch_videos?video_ids="_s) ||
            entradaDoEndereco(linha.trimmed().section(u' ', -1)))
            return FormatoImportacao::enderecos;
    return FormatoImportacao::desconhecido;
}

namespace {

ResultadoImportacao lerConteudo(const QByteArray& conteudo, const QString& nomeArquivo,
                                FormatoImportacao formato) {
    const bool zip = conteudo.startsWith("PK\x03\x04") || conteudo.startsWith("PK\x05\x06");
    if (formato == FormatoImportacao::desconhecido) {
        formato = detectarFormato(conteudo);
        if (formato == FormatoImportacao::desconhecido)
            recusar(formato);
    }
    if (zip && (formato == FormatoImportacao::takeoutPlaylists || formato == FormatoImportacao::newPipe))
        return lerZip(conteudo,
                      formato == FormatoImportacao::newPipe ? formato : FormatoImportacao::desconhecido);
    ResultadoImportacao r;
    r.formato = formato;
    switch (formato) {
    case FormatoImportacao::takeoutPlaylists:
        juntar(r, lerPlaylistTakeout(conteudo, nomeArquivo));
        break;
    case FormatoImportacao::takeoutInscricoes:
        r.canais = lerInscricoesTakeout(conteudo, nomeArquivo);
        break;
    case FormatoImportacao::opml:
        r.canais = lerOpml(conteudo);
        break;
    case FormatoImportacao::takeoutHistorico:
        juntar(r, lerHistoricoTakeout(conteudo, &r.ignorados));
        break;
    case FormatoImportacao::freeTube:
        r.listas = lerPlaylistsFreeTube(conteudo);
        break;
    case FormatoImportacao::freeTubeHistorico:
        juntar(r, lerHistoricoFreeTube(conteudo));
        break;
    case FormatoImportacao::freeTubeInscricoes:
        r.canais = lerInscricoesFreeTube(conteudo);
        break;
    case FormatoImportacao::newPipe:
        if (!conteudo.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            recusar(formato);
        return lerBancoNewPipe(conteudo);
    case FormatoImportacao::newPipeInscricoes:
        r.canais = lerInscricoesNewPipe(conteudo);
        break;
    case FormatoImportacao::invidious:
        return lerInvidious(conteudo);
    case FormatoImportacao::piped:
        r.listas = lerPiped(conteudo, &r.ignorados);
        break;
    case FormatoImportacao::enderecos:
        juntar(r, lerEnderecos(conteudo, nomeArquivo, &r.ignorados));
        break;
    case FormatoImportacao::troca:
        juntar(r, lerTroca(conteudo, nomeArquivo, &r.ignorados));
        break;
    case FormatoImportacao::desconhecido:
        recusar(formato);
    }
    return r;
}

} // namespace

ResultadoImportacao lerImportacao(const QByteArray& conteudo, const QString& nomeArquivo,
                                  FormatoImportacao formato) {
    ResultadoImportacao r = lerConteudo(conteudo, nomeArquivo, formato);
    conferirTamanho(r);
    return r;
}

QByteArray lerArquivoRegular(const QString& caminho, qint64 limite) {
    const QString nome = QDir::toNativeSeparators(caminho);
    const auto ilegivel = [&nome](int codigo) {
        const QString porque = qt_error_string(codigo);
        return ErroImportacao(315, u"the file could not be read: "_s + nome + u": "_s + porque,
                              {nome + u": "_s + porque});
    };
    // Not blocking: a pipe without a writer would otherwise hold the open itself.
    const QByteArray local = QFile::encodeName(caminho);
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw ilegivel(errno);
    const auto fechar = qScopeGuard([fd] { ::close(fd); });
    // A device or a pipe has no size to check (/dev/zero reads as 0 bytes long and never ends).
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw ilegivel(errno);
    if (!S_ISREG(info.st_mode))
        throw ErroImportacao(500, u"not a regular file: "_s + nome, {nome});
    if (info.st_size > limite)
        throw ErroImportacao(314, u"the file is too large to be read"_s,
                             {nome, QString::number(std::max<qint64>(1, limite >> 20))});
    // Read in pieces up to the cap whatever the size said: a file can grow while it is read.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size) + 1);
    constexpr qsizetype pedaco = 1 << 20;
    for (;;) {
        const qsizetype antes = bytes.size();
        bytes.resize(antes + pedaco);
        const ssize_t n = ::read(fd, bytes.data() + antes, static_cast<size_t>(pedaco));
        if (n < 0) {
            const int codigo = errno;
            bytes.resize(antes);
            if (codigo == EINTR)
                continue;
            throw ilegivel(codigo);
        }
        bytes.resize(antes + n);
        if (n == 0)
            break;
        if (bytes.size() > limite)
            throw ErroImportacao(314, u"the file is too large to be read"_s,
                                 {nome, QString::number(std::max<qint64>(1, limite >> 20))});
    }
    bytes.squeeze();
    return bytes;
}

QList<EntradaTroca> abrirArquivoTroca(const QString& arquivo) {
    if (!QFileInfo::exists(arquivo) && !QFileInfo(arquivo).isSymLink())
        return {};
    return lerArquivoTroca(lerArquivoRegular(arquivo));
}

namespace {

// One playlist file picked from an unpacked export, beside Takeout's playlists.csv, takes its name from
// it as it does when the whole folder is read.
void nomearPeloVizinho(ResultadoImportacao& r, const QFileInfo& info, const QByteArray& bytes) {
    const QString indice = u"playlists.csv"_s;
    if (r.formato != FormatoImportacao::takeoutPlaylists || r.listas.size() != 1 ||
        info.suffix().compare(u"csv"_s, Qt::CaseInsensitive) != 0 ||
        info.fileName().compare(indice, Qt::CaseInsensitive) == 0)
        return;
    const QFileInfo vizinho(info.dir().filePath(indice));
    if (!vizinho.isFile() || vizinho.size() > maximoMembroZip || blocoAntigo(lerCsv(bytes)))
        return;
    QList<QStringList> linhas;
    try {
        linhas = lerCsv(lerArquivoRegular(vizinho.filePath(), maximoMembroZip));
    } catch (const ErroImportacao&) {
        return;
    }
    if (tipoCsv(linhas) != TipoCsv::indicePlaylists)
        return;
    // The other files' names count: a name met twice is told apart by its number among them.
    QList<ArquivoPlaylist> arquivos;
    qsizetype proprio = -1;
    for (const QString& nome : info.dir().entryList({u"*.csv"_s, u"*.CSV"_s}, QDir::Files, QDir::Name)) {
        if (nome.compare(indice, Qt::CaseInsensitive) == 0)
            continue;
        if (nome == info.fileName())
            proprio = arquivos.size();
        arquivos.append(ArquivoPlaylist{nome, {}, {}, {}, {}});
        separarNome(arquivos.last());
    }
    if (proprio < 0)
        return;
    const QStringList titulos = titulosPlaylistsCsv(linhas);
    nomearPeloIndice(arquivos, titulos);
    if (arquivos[proprio].titulo >= 0)
        r.listas[0].nome = titulos[arquivos[proprio].titulo];
}

} // namespace

ResultadoImportacao abrirImportacao(const QString& caminho, FormatoImportacao formato) {
    const QFileInfo info(caminho);
    if (info.isDir()) {
        if (formato != FormatoImportacao::desconhecido && formato != FormatoImportacao::takeoutPlaylists)
            recusar(formato);
        QList<std::pair<QString, QByteArray>> arquivos;
        qint64 total = 0;
        // Devices, pipes and links to them are listed too, so that they are refused rather than passed over.
        QDirIterator it(caminho, {u"*.csv"_s, u"*.CSV"_s}, QDir::Files | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            if (arquivos.size() > maximoListasImportacao + outrosArquivosCsv)
                throw importacaoGrandeDemais();
            QByteArray bytes = lerArquivoRegular(arquivo, maximoMembroZip);
            total += bytes.size();
            if (total > maximoTotalZip)
                throw ErroImportacao(314, u"the folder holds too much to be read"_s,
                                     {caminho, QString::number(maximoTotalZip >> 20)});
            arquivos.append({QDir(caminho).relativeFilePath(arquivo), std::move(bytes)});
        }
        return lerTakeoutArquivos(arquivos);
    }
    const QByteArray bytes = lerArquivoRegular(caminho);
    ResultadoImportacao r = lerImportacao(bytes, info.fileName(), formato);
    nomearPeloVizinho(r, info, bytes);
    return r;
}

} // namespace mirvane
