#include "exportacao.h"

#include "arquivoTroca.h"
#include "gravacaoSegura.h"
#include "importacao.h"
#include "textoJson.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QLocale>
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

// Read both ways, for name to format and for listing the names, so a new format needs its row here
// as well as its cases in the switches below.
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
        // Both halves of a surrogate pair must be converted together; taken one at a time, neither
        // has a UTF-8 form.
        const bool par = QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        if (par) {
            saida += QStringView(texto).mid(i, 2).toUtf8();
            ++i;
            continue;
        }
        // The continue statements in this switch belong to the for loop: a character with a short
        // escape is finished and skips the general rule below.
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

// A version 5 UUID is computed from the namespace and the seed, so exporting the same list again
// gives the same ids. Changing the namespace or the way a seed is composed would change them all.
QString uuidDe(const QString& semente) {
    static const QUuid espaco(u"6f1c1f7e-3a52-4c53-9a43-6d697276616e"_s);
    return QUuid::createUuidV5(espaco, semente).toString(QUuid::WithoutBraces);
}

// The date is text in the user's short format, so that is tried first and ISO second; the result
// is invalid when neither fits, and callers must check it.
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

// For these formats a file holds one list, which is what makes gravarExportacao treat the
// destination as a folder when there are several.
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
    if (ehIdVideo(texto))
        return texto.toLatin1();
    qsizetype apostrofos = 0;
    while (apostrofos < texto.size() && texto[apostrofos] == u'\'')
        ++apostrofos;
    const bool formula = apostrofos < texto.size() && QStringView(u"=+-@\t\r").contains(texto[apostrofos]);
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
        saida += celulaCsv(v.codigo) + ',' + carimbo;
    saida += QByteArray(6, '\n');
    return saida;
}

// Writes one complete JSON object per line, with no array around them, so the line break after
// each list is the only separator. Names and texts go through textoJson; the ids from uuidDe are
// plain hex and dashes and can be quoted directly.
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
            // A video without a title is listed under its code, so the field is never empty unless
            // the code is too.
            textoJson(saida, v.titulo.isEmpty() ? v.codigo : v.titulo);
            if (!v.canal.isEmpty()) {
                saida += ",\"author\":";
                textoJson(saida, v.canal);
            }
            if (!v.canalId.isEmpty()) {
                saida += ",\"authorId\":";
                textoJson(saida, v.canalId);
            }
            // Negative durations are written as 0.
            saida += ",\"lengthSeconds\":" + QByteArray::number(std::max<qint64>(0, v.tempo));
            // Midnight UTC keeps the number independent of the machine's time zone: 2024-01-01
            // gives 1704067200000. The field is left out when the date cannot be read.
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
        // Only the first list is used, so callers pass one list at a time; value(0) turns an empty
        // argument into an empty list instead of an invalid access.
        return montarPlaylistTakeout(listas.value(0).videos, quando);
    case FormatoExportacao::freeTube:
        return montarPlaylistsFreeTube(listas, quando);
    case FormatoExportacao::enderecos: {
        QList<LinhaVideo> todos;
        // Lists are joined in order, and a video present in two of them appears twice.
        for (const ListaExportada& l : listas)
            todos += l.videos;
        return montarEnderecos(todos);
    }
    case FormatoExportacao::troca:
        break;
    }
    return montarArquivoTroca(listas.value(0).videos);
}

// Replaces control characters and those Windows forbids in file names: "a/b?" becomes "a_b_", and
// an empty name becomes "_".
QString nomeArquivoLista(const QString& nome) {
    QString saida;
    for (const QChar c : nome)
        saida += (c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c)) ? u'_' : c;
    return saida.isEmpty() ? u"_"_s : saida;
}

std::optional<FormatoExportacao> formatoExportacaoPorArquivo(const QString& arquivo) {
    // Just the part after the last dot counts, in any case: "my.list.CSV" is takeout.
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    for (const FormatoExportacao f : {FormatoExportacao::takeout, FormatoExportacao::freeTube,
                                      FormatoExportacao::enderecos, FormatoExportacao::troca})
        if (extensaoExportacao(f) == extensao)
            return f;
    return std::nullopt;
}

QStringList gravarExportacao(FormatoExportacao formato, const QList<ListaExportada>& listas,
                             const QString& destino, const QDateTime& quando) {
    // Here the destination is the file itself; past this branch it is a folder. An empty set of
    // lists in a one-list format also goes on to the folder, which is made but receives no file.
    if (!umaListaPorArquivo(formato) || listas.size() == 1) {
        gravarArquivoSeguro(destino, montarExportacao(formato, listas, quando));
        return {destino};
    }
    if (!QDir().mkpath(destino))
        throw ErroGravacao(u"the folder could not be made: "_s + destino, EACCES);
    const QString sufixo = formato == FormatoExportacao::takeout ? u"-videos"_s : QString();
    QStringList escritos;
    QSet<QString> usados;
    for (const ListaExportada& l : listas) {
        const QString base = nomeArquivoLista(l.nome);
        QString nome = base;
        // Compared in lower case because some file systems ignore case, and after cleaning, since
        // different names can become equal: takeout lists "Mix" and "mix" give "Mix-videos.csv"
        // and "mix (2)-videos.csv".
        for (int n = 2; usados.contains(nome.toLower()); ++n)
            nome = base + u" (%1)"_s.arg(n);
        usados.insert(nome.toLower());
        const QString caminho = QDir(destino).filePath(nome + sufixo + u'.' + extensaoExportacao(formato));
        gravarArquivoSeguro(caminho, montarExportacao(formato, {l}, quando));
        escritos.append(caminho);
    }
    return escritos;
}

} // namespace mirvane
