#pragma once

#include "youtube/listagemCanal.h"

#include <QList>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;

namespace mirvane {

// The uploads feed page that begins at inicio (1, 26, 51, ...). The channel is percent-encoded as
// one path segment, so no identifier can reach another path or add to the query.
QString enderecoUploads(const QString& canal, int inicio);

// The lines of a page: a line ends at CR, LF or CR LF.
QStringList linhasPagina(const QString& corpo);
// A page that holds no "media$title" is past the last upload.
bool paginaComVideos(const QString& corpo);
// Whether the listing ends after the page that began at inicio (the last page aside).
bool ultimaPaginaPedida(QuantidadeCanal quantidade, int inicio);

// One page of the uploads feed as read: its videos and the feed's own total (openSearch$totalResults;
// -1 when the page does not say).
struct PaginaCanal {
    QList<VideoCanal> videos;
    qint64 total = -1;
};

// The videos in the lines of the pretty-printed uploads feed, read line by line: it relies on the
// layout Google prints (one member per line, one space of indent a level, "key": { closing its line,
// the value on the next one). An entry is the object one level inside "entry": [, and each video's
// fields come from its own entry only: a field an entry lacks stays empty (the duration "0"). Header
// lines of every page are skipped. Throws Erro for a value line it cannot read.
PaginaCanal lerPaginaCanal(const QStringList& linhas);

// The Data API's uploads feed, 25 videos a page, pretty-printed, read line by line as each page
// comes. It ends at the feed's total, at a page shorter than 25 and at 1,000 uploads; a channel that
// idCanalValido refuses fails with mensagemIdCanalInvalido before any request.
class ListagemCanalFeed : public ListagemCanal {
    Q_OBJECT
public:
    ListagemCanalFeed(QNetworkAccessManager& cliente, QString canal, QuantidadeCanal quantidade);
    ~ListagemCanalFeed() override;
    void iniciar() override;
    void cancelar() override;

private:
    void pedirPagina();
    void paginaChegou();

    QNetworkAccessManager& cliente_;
    QString canal_;
    QuantidadeCanal quantidade_;
    int inicio_ = 1;
    bool ativa_ = false;
    QList<VideoCanal> videos_; // every video of the pages read so far
};

} // namespace mirvane
