#include "formatos/exportacao.h"

#include "base/gravacaoSegura.h"
#include "base/textoJson.h"
#include "formatos/arquivoTroca.h"
#include "formatos/importacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <cerrno>

#include <array>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

struct NomeExportacao {
    FormatoExportacao formato;
    const char* nome;
};

constexpr std::array<NomeExportacao, 4> tabelaExportacao = {{
    {FormatoExportacao::takeout, "takeout"},
    {FormatoExportacao::freeTube, "freetube"},
    {FormatoExportacao::enderecos, "addresses"},
    {FormatoExportacao::troca, "mrv"},
}};

// JSON.stringify's string: quotes, backslash and control characters escaped, a lone surrogate half as
// \uXXXX, everything else as UTF-8.
void textoJson(QByteArray& saida, const QString& texto) {
    saida += '"';
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        const bool par = QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        if (par) {
            saida += QStringView(texto).mid(i, 2).toUtf8();
            ++i;
            continue;
        }
        switch (c) {
        case u'"':
            saida += "\\\"";
            continue;
        case u'\\':
            saida += "\\\\";
            continue;
        case u'\b':
            saida += "\\b";
            continue;
        case u'\f':
            saida += "\\f";
            continue;
        case u'\n':
            saida += "\\n";
            continue;
        case u'\r':
            saida += "\\r";
            continue;
        case u'\t':
            saida += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20 || QChar::isSurrogate(c))
            saida += QByteArray::number(c, 16).rightJustified(4, '0').prepend("\\u");
        else
            saida += QStringView(texto).mid(i, 1).toUtf8();
    }
    saida += '"';
}

QString uuidDe(const QString& semente) {
    static const QUuid espaco(u"6f1c1f7e-3a52-4c53-9a43-6d697276616e"_s);
    return QUuid::createUuidV5(espaco, semente).toString(QUuid::WithoutBraces);
}

// The name cut, on a character's boundary (a letter with its accents, an emoji whole), to at most
// bytes in the file system's encoding.
QString cortarNome(const QString& nome, qsizetype bytes) {
    if (QFile::encodeName(nome).size() <= bytes)
        return nome;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, nome);
    qsizetype fim = 0;
    for (qsizetype p = limites.toNextBoundary(); p > 0; p = limites.toNextBoundary()) {
        if (QFile::encodeName(nome.left(p)).size() > bytes)
            break;
        fim = p;
    }
    return nome.left(fim);
}

QDate dataDoVideo(const LinhaVideo& v) {
    const QDate d = QLocale().toDate(v.data, formatoDataCurta());
    return d.isValid() ? d : QDate::fromString(v.data, Qt::ISODate);
}

} // namespace

std::optional<FormatoExportacao> formatoExportacaoPorNome(const QString& nome) {
    for (const NomeExportacao& n : tabelaExportacao)
        if (nome.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.formato;
    return std::nullopt;
}

QStringList nomesFormatosExportacao() {
    QStringList nomes;
    for (const NomeExportacao& n : tabelaExportacao)
        nomes.append(QString::fromLatin1(n.nome));
    return nomes;
}

bool umaListaPorArquivo(FormatoExportacao formato) {
    return formato == FormatoExportacao::takeout || formato == FormatoExportacao::troca;
}

QString extensaoExportacao(FormatoExportacao formato) {
    switch (formato) {
    case FormatoExportacao::takeout:
        return u"csv"_s;
    case FormatoExportacao::freeTube:
        return u"db"_s;
    case FormatoExportacao::enderecos:
        return u"txt"_s;
    case FormatoExportacao::troca:
        break;
    }
    return u"mrv"_s;
}

QByteArray celulaCsv(const QString& texto) {
    const bool formula = pareceFormula(texto);
    QString celula = formula ? u'\'' + texto : texto;
    if (!formula && !celula.contains(u'"') && !celula.contains(u',') && !celula.contains(u'\n') &&
        !celula.contains(u'\r'))
        return celula.toUtf8();
    celula.replace(u'"', u"\"\""_s);
    return '"' + celula.toUtf8() + '"';
}

QByteArray montarPlaylistTakeout(const QList<LinhaVideo>& videos, const QDateTime& quando) {
    const QByteArray carimbo =
        quando.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1() + QByteArrayLiteral("+00:00\n");
    QByteArray saida = QByteArrayLiteral("Video ID,Playlist Video Creation Timestamp\n");
    for (const LinhaVideo& v : videos)
        // An id bare, as Takeout's readers expect it: its alphabet cannot make a formula call anything.
        saida += (ehIdVideo(v.codigo) ? v.codigo.toLatin1() : celulaCsv(v.codigo)) + ',' + carimbo;
    saida += QByteArray(6, '\n');
    return saida;
}

QByteArray montarPlaylistsFreeTube(const QList<ListaExportada>& listas, const QDateTime& quando) {
    const QByteArray ms = QByteArray::number(quando.toMSecsSinceEpoch());
    QByteArray saida;
    for (const ListaExportada& lista : listas) {
        saida += "{\"playlistName\":";
        textoJson(saida, lista.nome);
        saida += ",\"protected\":false,\"description\":\"\",\"videos\":[";
        bool primeiro = true;
        for (const LinhaVideo& v : lista.videos) {
            if (!primeiro)
                saida += ',';
            primeiro = false;
            saida += "{\"videoId\":";
            textoJson(saida, v.codigo);
            saida += ",\"title\":";
            textoJson(saida, v.titulo.isEmpty() ? v.codigo : v.titulo);
            // Every field FreeTube writes, empty when the library does not know it: readers of its
            // files that require them (LibreTube's) drop the whole file for one video without.
            saida += ",\"author\":";
            textoJson(saida, v.canal);
            saida += ",\"authorId\":";
            textoJson(saida, v.canalId);
            saida += ",\"lengthSeconds\":" + QByteArray::number(std::max<qint64>(0, v.tempo));
            if (const QDate d = dataDoVideo(v); d.isValid())
                saida += ",\"published\":" +
                         QByteArray::number(QDateTime(d, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
            saida += ",\"timeAdded\":" + ms + ",\"playlistItemId\":\"" +
                     uuidDe(lista.nome + u'\n' + v.codigo).toLatin1() + "\",\"type\":\"video\"}";
        }
        saida += "],\"_id\":\"ft-playlist--" + uuidDe(lista.nome).toLatin1() + "\",\"createdAt\":" + ms +
                 ",\"lastUpdatedAt\":" + ms + "}\n";
    }
    return saida;
}

QByteArray montarEnderecos(const QList<LinhaVideo>& videos) {
    QByteArray saida;
    for (const LinhaVideo& v : videos)
        // Percent-encoded: a code that is no id keeps to its line (an id is written as it is).
        saida += "https://www.youtube.com/watch?v=" + QUrl::toPercentEncoding(v.codigo) + '\n';
    return saida;
}

QByteArray montarExportacao(FormatoExportacao formato, const QList<ListaExportada>& listas,
                            const QDateTime& quando) {
    switch (formato) {
    case FormatoExportacao::takeout:
        return montarPlaylistTakeout(listas.value(0).videos, quando);
    case FormatoExportacao::freeTube:
        return montarPlaylistsFreeTube(listas, quando);
    case FormatoExportacao::enderecos: {
        QList<LinhaVideo> todos;
        for (const ListaExportada& l : listas)
            todos += l.videos;
        return montarEnderecos(todos);
    }
    case FormatoExportacao::troca:
        break;
    }
    return montarArquivoTroca(listas.value(0).videos);
}

QString nomeArquivoLista(const QString& nome) {
    QString saida;
    for (const QChar c : nome)
        saida += (c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c)) ? u'_' : c;
    return saida.isEmpty() ? u"_"_s : saida;
}

std::optional<FormatoExportacao> formatoExportacaoPorArquivo(const QString& arquivo) {
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    for (const FormatoExportacao f : {FormatoExportacao::takeout, FormatoExportacao::freeTube,
                                      FormatoExportacao::enderecos, FormatoExportacao::troca})
        if (extensaoExportacao(f) == extensao)
            return f;
    return std::nullopt;
}

QByteArray montarIndiceTakeout(const QList<ListaExportada>& listas, const QDateTime& quando) {
    const QByteArray carimbo = quando.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss"_s).toLatin1() + "+00:00";
    QByteArray saida = QByteArrayLiteral(
        "Playlist ID,Add new videos to top,Playlist image 1 Create timestamp,Playlist image 1 URL,Playlist "
        "image 1 Height,Playlist image 1 Width,Playlist title (original),Playlist title (original) "
        "language,Playlist create timestamp,Playlist update timestamp,Playlist video order,Playlist "
        "visibility\n");
    for (const ListaExportada& l : listas)
        saida += ",False,,,,," + celulaCsv(l.nome) + ",," + carimbo + ',' + carimbo + ",Manual,Private\n";
    return saida;
}

ResultadoExportacao gravarExportacao(FormatoExportacao formato, const QList<ListaExportada>& listas,
                                     const QString& destino, const QDateTime& quando) {
    ResultadoExportacao r;
    const auto contar = [](const ListaExportada& l) { return static_cast<int>(l.videos.size()); };
    if (!umaListaPorArquivo(formato) || listas.size() == 1) {
        gravarArquivoSeguro(destino, montarExportacao(formato, listas, quando));
        r.escritos.append(destino);
        for (const ListaExportada& l : listas)
            r.videos += contar(l);
        return r;
    }
    if (!QDir().mkpath(destino))
        throw ErroGravacao(u"the folder could not be made: "_s + destino, EACCES);
    const bool takeout = formato == FormatoExportacao::takeout;
    const QString indice = u"playlists.csv"_s;
    const QString fim = (takeout ? u"-videos."_s : u"."_s) + extensaoExportacao(formato);
    const qsizetype limite = maiorNomeArquivo(destino);
    QSet<QString> usados{indice};
    QList<ListaExportada> escritas;
    for (const ListaExportada& l : listas) {
        const QString base = nomeArquivoLista(l.nome);
        QString nome;
        for (int n = 1; nome.isEmpty() || usados.contains(nome.toLower()); ++n) {
            const QString marca = (n > 1 ? u" (%1)"_s.arg(n) : QString()) + fim;
            QString cortado = cortarNome(base, limite - QFile::encodeName(marca).size());
            nome = (cortado.isEmpty() ? u"_"_s : cortado) + marca;
        }
        usados.insert(nome.toLower());
        const QString caminho = QDir(destino).filePath(nome);
        try {
            gravarArquivoSeguro(caminho, montarExportacao(formato, {l}, quando));
        } catch (const ErroGravacao& e) {
            r.falhas.append({caminho, e});
            continue;
        }
        r.escritos.append(caminho);
        r.videos += contar(l);
        escritas.append(l);
    }
    // The real names, which file names cannot all hold, beside the files, as Takeout has them.
    if (takeout && !escritas.isEmpty()) {
        const QString caminho = QDir(destino).filePath(indice);
        try {
            gravarArquivoSeguro(caminho, montarIndiceTakeout(escritas, quando));
            r.escritos.append(caminho);
        } catch (const ErroGravacao& e) {
            r.falhas.append({caminho, e});
        }
    }
    return r;
}

namespace {

constexpr std::array<std::pair<FormatoInscricoes, const char*>, 4> tabelaInscricoes = {{
    {FormatoInscricoes::opml, "opml"},
    {FormatoInscricoes::takeout, "takeout"},
    {FormatoInscricoes::newPipe, "newpipe"},
    {FormatoInscricoes::freeTube, "freetube"},
}};

// Text in XML: the five characters escaped, and what XML 1.0 cannot hold at all (control characters, lone
// surrogate halves) left out.
QString textoXml(const QString& texto) {
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            saida += c;
            saida += texto[++i];
            continue;
        }
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.isSurrogate() || c.unicode() >= 0xFFFE)
            continue;
        switch (c.unicode()) {
        case u'&':
            saida += u"&amp;"_s;
            break;
        case u'<':
            saida += u"&lt;"_s;
            break;
        case u'>':
            saida += u"&gt;"_s;
            break;
        case u'"':
            saida += u"&quot;"_s;
            break;
        case u'\t':
            saida += u"&#9;"_s;
            break;
        case u'\n':
            saida += u"&#10;"_s;
            break;
        default:
            saida += c;
        }
    }
    return saida;
}

QString nomeDoCanal(const CanalExportado& c) {
    return c.nome.isEmpty() ? c.id : c.nome;
}

} // namespace

std::optional<FormatoInscricoes> formatoInscricoesPorNome(const QString& nome) {
    for (const auto& [formato, texto] : tabelaInscricoes)
        if (nome.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0)
            return formato;
    return std::nullopt;
}

QStringList nomesFormatosInscricoes() {
    QStringList nomes;
    for (const auto& par : tabelaInscricoes)
        nomes.append(QString::fromLatin1(par.second));
    return nomes;
}

QString extensaoInscricoes(FormatoInscricoes formato) {
    switch (formato) {
    case FormatoInscricoes::opml:
        return u"opml"_s;
    case FormatoInscricoes::takeout:
        return u"csv"_s;
    case FormatoInscricoes::newPipe:
        return u"json"_s;
    case FormatoInscricoes::freeTube:
        break;
    }
    return u"db"_s;
}

QByteArray montarInscricoes(FormatoInscricoes formato, const QList<CanalExportado>& canais) {
    QByteArray saida;
    switch (formato) {
    case FormatoInscricoes::opml: {
        QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"1.1\">\n<body>\n"
                      "<outline text=\"YouTube Subscriptions\" title=\"YouTube Subscriptions\">\n"_s;
        for (const CanalExportado& c : canais) {
            const QString nome = textoXml(nomeDoCanal(c));
            xml += u"<outline text=\""_s + nome + u"\" title=\""_s + nome +
                   u"\" type=\"rss\" xmlUrl=\"https://www.youtube.com/feeds/videos.xml?channel_id="_s +
                   textoXml(c.id) + u"\"/>\n"_s;
        }
        xml += u"</outline>\n</body>\n</opml>\n"_s;
        return xml.toUtf8();
    }
    case FormatoInscricoes::takeout:
        // Takeout's header and its http addresses, and the empty line it ends with.
        saida = "Channel Id,Channel Url,Channel Title\n";
        for (const CanalExportado& c : canais)
            saida += celulaCsv(c.id) + ",http://www.youtube.com/channel/" + QUrl::toPercentEncoding(c.id) +
                     ',' + celulaCsv(nomeDoCanal(c)) + '\n';
        saida += '\n';
        return saida;
    case FormatoInscricoes::newPipe: {
        saida = "{\"app_version\":\"0.28.0\",\"app_version_int\":1006,\"subscriptions\":[";
        bool primeiro = true;
        for (const CanalExportado& c : canais) {
            if (!primeiro)
                saida += ',';
            primeiro = false;
            saida += "{\"service_id\":0,\"url\":";
            textoJson(saida, u"https://www.youtube.com/channel/"_s + c.id);
            saida += ",\"name\":";
            textoJson(saida, nomeDoCanal(c));
            saida += '}';
        }
        saida += "]}";
        return saida;
    }
    case FormatoInscricoes::freeTube:
        break;
    }
    saida = "{\"_id\":\"allChannels\",\"name\":\"All "
            "Channels\",\"bgColor\":\"#000000\",\"textColor\":\"#FFFFFF\","
            "\"subscriptions\":[";
    bool primeiro = true;
    for (const CanalExportado& c : canais) {
        if (!primeiro)
            saida += ',';
        primeiro = false;
        saida += "{\"id\":";
        textoJson(saida, c.id);
        saida += ",\"name\":";
        textoJson(saida, nomeDoCanal(c));
        saida += ",\"thumbnail\":null}";
    }
    saida += "]}\n";
    return saida;
}

void gravarInscricoes(FormatoInscricoes formato, const QList<CanalExportado>& canais,
                      const QString& destino) {
    gravarArquivoSeguro(destino, montarInscricoes(formato, canais));
}

} // namespace mirvane
