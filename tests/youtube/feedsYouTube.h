#pragma once

#include "base/enderecos.h"
#include "jsonOrdenado.h"
#include "servidorYouTube.h"

namespace mirvane::teste {

// Entries and feeds in the layouts of the Data API: the default version (search and uploads feeds)
// and version 2 (single-video feed). Addresses inside point at the fake server.
JsonOrdenado entradaPadrao(const VideoAmostra& video, const Enderecos& enderecos);
JsonOrdenado entradaVersao2(const VideoAmostra& video, const Enderecos& enderecos);

struct PaginaFeed {
    QString idFeed; // $t of the feed's id
    QString titulo; // $t of the feed's title
    QString enderecoProprio;
    qsizetype total = 0; // openSearch$totalResults
    int inicio = 1;      // openSearch$startIndex
    int porPagina = 25;  // openSearch$itemsPerPage
};

// The whole document { version, encoding, feed { header..., entry: [...] } }; "entry" is left out
// when there are no videos.
JsonOrdenado documentoFeed(const PaginaFeed& pagina, const QList<VideoAmostra>& videos,
                           const Enderecos& enderecos);
// { version, encoding, entry { ... } }
JsonOrdenado documentoEntrada(JsonOrdenado entrada);

} // namespace mirvane::teste
