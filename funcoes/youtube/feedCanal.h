#pragma once

// The Atom feed of a channel's latest uploads, feeds/videos.xml?channel_id=UC... (enderecoFeedCanal), the
// keyless way to see what a followed channel put up: its latest 15 videos with their titles, dates,
// thumbnails, descriptions, ratings and views, and no durations.

#include "base/erro.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirvane {

// Larger than any feed of 15 entries (some 40 KB with long descriptions) by far.
inline constexpr qint64 tamanhoMaximoFeed = 2 * 1024 * 1024;
// Entries read from one feed; YouTube gives 15.
inline constexpr int maximoEntradasFeed = 100;

struct EntradaFeedCanal {
    QString id; // the 11-character video id
    QString canalId;
    QString titulo;
    QDateTime publicado; // UTC; invalid when the entry has none
    QDateTime atualizado;
    QString miniatura;
    QString descricao;
    qint64 avaliacoes = -1;    // media:starRating count; -1 when the entry has none
    qint64 visualizacoes = -1; // media:statistics views; -1 when the entry has none
    bool curto = false;        // its page is a shorts address
};

struct FeedCanal {
    QString canalId; // yt:channelId of the feed
    QString nome;    // the channel's name (the feed's title, else its author)
    QList<EntradaFeedCanal> entradas;
};

// What is wrong with an answer that should have been a feed, each with a message of its own.
class ErroFeed : public Erro {
public:
    enum class Tipo {
        naoFeed,    // another document, or none: a page, a wrong root, a document type declaration
        danificado, // a feed that is not well-formed or stops before its end
        grande,     // past tamanhoMaximoFeed
    };
    ErroFeed(Tipo tipo, QString texto) : Erro(std::move(texto)), tipo_(tipo) {}
    Tipo tipo() const noexcept { return tipo_; }
    int mensagem() const noexcept;

private:
    Tipo tipo_;
};

// Reads a feed, a pure function of its bytes: QXmlStreamReader with any document type declaration
// refused (so no entity is ever declared, and none expanded), at most tamanhoMaximoFeed bytes. Entries
// without a video id are left out; a feed whose every entry is such says that YouTube changed it
// (ErroPaginaMudou). Texts are kept up to 1,000 code units (descriptions 5,000). Throws ErroFeed.
FeedCanal lerFeedCanal(const QByteArray& corpo);

} // namespace mirvane
