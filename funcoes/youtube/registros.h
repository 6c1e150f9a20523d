#pragma once

#include "canalUploads.h"
#include "pesquisa.h"

#include <QList>
#include <QString>

namespace mirvane {

// One search result of the keyless services: what the results page shows, and what the page of
// the site gave besides (the library keeps the channel and the date when the video is added).
struct ItemPesquisa {
    EntradaPesquisa entrada;
    QString idCanal;   // "UC..."; empty when the answer named none
    QString data;      // user's short date, approximate when the site gave "3 days ago"; empty unknown
    QString descricao; // the snippet the site shows, not the whole description
    bool aoVivo = false;
    bool agendado = false; // an upcoming broadcast or premiere
};

// One page of search results and the token of the next one (empty: no more).
struct PaginaPesquisa {
    QList<ItemPesquisa> itens;
    QString continuacao;
};

// One page of a channel's uploads and the token of the next one (empty: no more). alerta holds the
// site's own words when it answered with a notice instead of a list (a channel without uploads).
struct PaginaCanalWeb {
    QList<VideoCanal> videos;
    QString continuacao;
    QString alerta;
};

} // namespace mirvane
