#pragma once

// What window tests read and set of the program's state, which the main window holds today: the
// settings, the catalogue, the library connection, what is playing. Tests reach it only through these,
// so that when the state moves out of the window only this file changes. The window's controls are
// reached by name (apoioJanelas.h).
#include "unitPrincipal.h"

#include <QSqlDatabase>

#include <memory>

namespace mirvane::teste {

// The settings; none when they could not be read at start. A test may put others in their place.
inline std::unique_ptr<ArquivoIni>& configuracaoDe(TformPrincipalYTB& principal) {
    return principal.arquivoConfig;
}

// The catalogue of the language in use, and that language's id ("EN", "PT").
inline const Catalogo& idiomaDe(const TformPrincipalYTB& principal) {
    return principal.langIdioma;
}
inline QString& idIdiomaDe(TformPrincipalYTB& principal) {
    return principal.idIdioma;
}

// The library connection (a test may close it or put an invalid one in its place).
inline QSqlDatabase& bibliotecaDe(TformPrincipalYTB& principal) {
    return principal.absBasePrincipal;
}

// The library category the current video was played from ("0": none), and its watch address.
inline QString& categoriaTocadaDe(TformPrincipalYTB& principal) {
    return principal.codigo_categoria_universal;
}
inline QString enderecoTocadoDe(const TformPrincipalYTB& principal) {
    return principal.url_universal;
}

// Whether a click into the address box empties it, as the options set it.
inline bool& limpaCampoDe(TformPrincipalYTB& principal) {
    return principal.limpaCampo;
}

inline QNetworkAccessManager& clienteHttpDe(const TformPrincipalYTB& principal) {
    return *principal.gerenciadorHTTP;
}

// The service of the settings, as a command reads it at its start.
inline EscolhaServico servicoEscolhidoDe(const TformPrincipalYTB& principal) {
    return principal.escolhaServico();
}
inline std::unique_ptr<ServicoYouTube> servicoYouTubeDe(const TformPrincipalYTB& principal) {
    return principal.servicoYouTube();
}

// The results window (made with the main window, shown or not), the compact window while compact mode
// is on its way or on (else nullptr), and the player session.
inline TformPesquisa* resultadosDe(const TformPrincipalYTB& principal) {
    return principal.formPesquisa();
}
inline TformSound* compactoDe(const TformPrincipalYTB& principal) {
    return principal.formSound();
}
inline SessaoPlayer* sessaoDe(const TformPrincipalYTB& principal) {
    return principal.sessaoPlayer();
}

} // namespace mirvane::teste
