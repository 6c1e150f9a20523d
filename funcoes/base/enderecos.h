#pragma once

#include <QString>

namespace mirvane {

// Base addresses of the outside services (scheme, host, optional port and path prefix). The shipped
// program takes them from the build; tests point them at the local fake server.
struct Enderecos {
    QString site;         // YouTube site: watch pages and the embedded player
    QString api;          // YouTube Data API
    QString miniaturas;   // thumbnail host
    QString fabricante;   // maker's web site: start page, update document, product page
    QString produto;      // product web site: help pages
    QString apiV3;        // YouTube Data API v3
    QString oembed;       // oEmbed of the site ("/oembed" is appended)
    QString embed;        // embedded player of today ("/embed/ID" is appended)
    QString paginaPlayer; // https address of our own that the player page is loaded under
    QString apiWeb;       // JSON API of YouTube's own web page ("/search", "/player", ... are appended)
    QString feeds;        // channels' Atom feeds ("/feeds/videos.xml?channel_id=" is appended); empty: site
};

const Enderecos& enderecos();
Enderecos enderecosPadrao();
void definirEnderecos(const Enderecos& novos);

// The site's domain as it appears in every watch address, lower case.
QString dominioSite();

// "http://<site>/watch?v=<id>"
QString enderecoAssistir(const QString& idVideo);

// "scheme://host[:port]" of an address, as a browser sends it in Origin and Referer.
QString origemDe(const QString& endereco);

// The Atom feed of a channel's latest uploads: "<feeds>/feeds/videos.xml?channel_id=<id>".
QString enderecoFeedCanal(const QString& idCanal);

// Thumbnail of a video: "<thumbs>/vi/<id>/mqdefault.jpg"
QString enderecoMiniatura(const QString& idVideo);

} // namespace mirvane
