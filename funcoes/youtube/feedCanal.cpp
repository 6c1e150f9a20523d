#include "youtube/feedCanal.h"

#include "youtube/erros.h"
#include "youtube/videoEndereco.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

const QString nsAtom = u"http://www.w3.org/2005/Atom"_s;
const QString nsYt = u"http://www.youtube.com/xml/schemas/2015"_s;
const QString nsMedia = u"http://search.yahoo.com/mrss/"_s;

constexpr qsizetype maximoTexto = 1000;
constexpr qsizetype maximoDescricao = 5000;

QString cortar(QString texto, qsizetype maximo) {
    if (texto.size() <= maximo)
        return texto;
    qsizetype fim = maximo;
    if (texto.at(fim - 1).isHighSurrogate())
        --fim;
    texto.truncate(fim);
    return texto;
}

QDateTime dataHora(const QString& texto) {
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODate);
    return d.isValid() ? d.toUTC() : QDateTime();
}

qint64 numero(QStringView texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}

// A page address of the site is a shorts one when its path is /shorts/ID.
bool enderecoCurto(const QString& endereco) {
    return QUrl(endereco).path().contains(u"/shorts/"_s);
}

class Leitor {
public:
    explicit Leitor(const QByteArray& corpo) : xml_(corpo) {}

    FeedCanal ler() {
        FeedCanal feed;
        bool raiz = false;
        int ignoradas = 0;
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.tokenType() == QXmlStreamReader::DTD)
                throw ErroFeed(ErroFeed::Tipo::naoFeed, u"the answer declares a document type"_s);
            if (xml_.tokenType() == QXmlStreamReader::EntityReference)
                throw ErroFeed(ErroFeed::Tipo::danificado, u"the feed refers to an entity"_s);
            if (!xml_.isStartElement())
                continue;
            if (!raiz) {
                if (xml_.name() != u"feed"_s || xml_.namespaceUri() != nsAtom)
                    throw ErroFeed(ErroFeed::Tipo::naoFeed,
                                   u"the document is not an Atom feed: "_s + xml_.name().toString());
                raiz = true;
                continue;
            }
            if (xml_.namespaceUri() == nsAtom && xml_.name() == u"entry"_s) {
                std::optional<EntradaFeedCanal> e = entrada();
                if (!e)
                    ++ignoradas;
                else if (feed.entradas.size() < maximoEntradasFeed)
                    feed.entradas.append(std::move(*e));
            } else if (xml_.namespaceUri() == nsYt && xml_.name() == u"channelId"_s) {
                feed.canalId = texto();
            } else if (xml_.namespaceUri() == nsAtom && xml_.name() == u"title"_s) {
                feed.nome = cortar(texto(), maximoTexto);
            } else if (xml_.namespaceUri() == nsAtom && xml_.name() == u"author"_s) {
                const QString autor = nomeAutor();
                if (feed.nome.isEmpty())
                    feed.nome = cortar(autor, maximoTexto);
            } else {
                xml_.skipCurrentElement();
            }
        }
        if (xml_.hasError()) {
            if (!raiz)
                throw ErroFeed(ErroFeed::Tipo::naoFeed, u"not an XML document: "_s + xml_.errorString());
            throw ErroFeed(ErroFeed::Tipo::danificado,
                           u"the feed is damaged at line %1: "_s.arg(xml_.lineNumber()) + xml_.errorString());
        }
        if (!raiz)
            throw ErroFeed(ErroFeed::Tipo::naoFeed, u"the answer holds no document"_s);
        if (feed.entradas.isEmpty() && ignoradas > 0)
            throw ErroPaginaMudou(u"feed"_s);
        for (EntradaFeedCanal& e : feed.entradas)
            if (e.canalId.isEmpty())
                e.canalId = feed.canalId;
        return feed;
    }

private:
    // The text of the element just started, to its end (readElementText fails on child elements).
    QString texto() { return xml_.readElementText(QXmlStreamReader::IncludeChildElements); }

    QString nomeAutor() {
        QString nome;
        while (xml_.readNextStartElement()) {
            if (xml_.namespaceUri() == nsAtom && xml_.name() == u"name"_s)
                nome = texto();
            else
                xml_.skipCurrentElement();
        }
        return nome;
    }

    std::optional<EntradaFeedCanal> entrada() {
        EntradaFeedCanal e;
        QString idAtom;
        while (xml_.readNextStartElement()) {
            const QStringView ns = xml_.namespaceUri();
            const QStringView nome = xml_.name();
            if (ns == nsYt && nome == u"videoId"_s) {
                e.id = texto().trimmed();
            } else if (ns == nsYt && nome == u"channelId"_s) {
                e.canalId = texto().trimmed();
            } else if (ns == nsAtom && nome == u"id"_s) {
                idAtom = texto().trimmed();
            } else if (ns == nsAtom && nome == u"title"_s) {
                e.titulo = cortar(texto(), maximoTexto);
            } else if (ns == nsAtom && nome == u"link"_s) {
                const QXmlStreamAttributes a = xml_.attributes();
                const QStringView rel = a.value(u"rel"_s);
                if ((rel.isEmpty() || rel == u"alternate"_s) && enderecoCurto(a.value(u"href"_s).toString()))
                    e.curto = true;
                xml_.skipCurrentElement();
            } else if (ns == nsAtom && nome == u"published"_s) {
                e.publicado = dataHora(texto());
            } else if (ns == nsAtom && nome == u"updated"_s) {
                e.atualizado = dataHora(texto());
            } else if (ns == nsMedia && nome == u"group"_s) {
                grupo(e);
            } else {
                xml_.skipCurrentElement();
            }
        }
        if (e.id.isEmpty() && idAtom.startsWith(u"yt:video:"_s))
            e.id = idAtom.mid(9);
        if (!ehIdVideo(e.id))
            return std::nullopt;
        return e;
    }

    void grupo(EntradaFeedCanal& e) {
        while (xml_.readNextStartElement()) {
            const QStringView nome = xml_.name();
            if (xml_.namespaceUri() != nsMedia) {
                xml_.skipCurrentElement();
            } else if (nome == u"thumbnail"_s) {
                if (e.miniatura.isEmpty())
                    e.miniatura = cortar(xml_.attributes().value(u"url"_s).toString(), maximoTexto);
                xml_.skipCurrentElement();
            } else if (nome == u"description"_s) {
                e.descricao = cortar(texto(), maximoDescricao);
            } else if (nome == u"title"_s && e.titulo.isEmpty()) {
                e.titulo = cortar(texto(), maximoTexto);
            } else if (nome == u"community"_s) {
                while (xml_.readNextStartElement()) {
                    const QXmlStreamAttributes a = xml_.attributes();
                    if (xml_.namespaceUri() == nsMedia && xml_.name() == u"starRating"_s)
                        e.avaliacoes = numero(a.value(u"count"_s));
                    else if (xml_.namespaceUri() == nsMedia && xml_.name() == u"statistics"_s)
                        e.visualizacoes = numero(a.value(u"views"_s));
                    xml_.skipCurrentElement();
                }
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    QXmlStreamReader xml_;
};

} // namespace

int ErroFeed::mensagem() const noexcept {
    switch (tipo_) {
    case Tipo::naoFeed:
        return 540;
    case Tipo::danificado:
        return 541;
    case Tipo::grande:
        return 542;
    }
    return 541;
}

FeedCanal lerFeedCanal(const QByteArray& corpo) {
    if (corpo.size() > tamanhoMaximoFeed)
        throw ErroFeed(ErroFeed::Tipo::grande, u"the feed is larger than %1 bytes"_s.arg(tamanhoMaximoFeed));
    return Leitor(corpo).ler();
}

} // namespace mirvane
