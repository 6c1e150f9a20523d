#pragma once

#include <QString>

namespace mirvane {

// Base addresses of the outside services (scheme, host, optional port and path prefix). The shipped
// program takes them from the build; tests point them at the local fake server.
struct Enderecos {
    QString site;       // YouTube site: watch pages and the embedded player
    QString api;        // YouTube Data API
    QString miniaturas; // thumbnail host
    QString fabricante; // maker's web site: start page, update document, product page
    QString produto;    // product web site: help pages
};

const Enderecos& enderecos();
Enderecos enderecosPadrao();
void definirEnderecos(const Enderecos& novos);

// The site's domain as it appears in every watch address, lower case.
QString dominioSite();

// "http://<site>/watch?v=<id>"
QString enderecoAssistir(const QString& idVideo);

// Thumbnail of a video: "<thumbs>/vi/<id>/mqdefault.jpg"
QString enderecoMiniatura(const QString& idVideo);

} // namespace mirvane
