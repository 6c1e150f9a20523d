#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace mirvane {

// The maker's start page, which the player area shows in place of the program's own when it answers.
// It is asked for with the program's network client, so that the web engine starts only for a page
// that came.
QUrl enderecoPaginaFabricante();

// The largest page taken: it is shown as text through the engine's data address, which holds 2 MB once
// percent-encoded.
inline constexpr qint64 tamanhoMaximoPaginaFabricante = 512 * 1024;
// A page that takes longer than this (or than the transfer time-out, when that is shorter) is not
// shown: coming later, it would replace what the user is already reading.
inline constexpr int tempoLimitePaginaFabricanteMs = 15000;

// Whether an answer is a page, and the type to show it with: a 2xx status, an HTML type (text/html or
// application/xhtml+xml, with the charset it names; none at all when the body begins with markup), more
// than blanks in it, no more than the limit. The engine decodes it, as it would have loaded it.
std::optional<QByteArray> tipoPaginaFabricante(int status, const QByteArray& tipo, const QByteArray& corpo);

struct PaginaFabricante {
    QByteArray corpo;
    QByteArray tipo;
    QUrl endereco; // where it came from, after redirections: the base of its links and pictures
};

// Asks for the maker's page without blocking, with one deadline for the whole answer and the size
// limit, and hands the page, or nothing (no connection, an error, no page, too long, too late), to
// aoTerminar on this thread, exactly once, unless contexto goes away first.
void pedirPaginaFabricante(QNetworkAccessManager& cliente, const QObject* contexto,
                           std::function<void(std::optional<PaginaFabricante>)> aoTerminar);

} // namespace mirvane
