#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace mirvane {

// What the thumbnail requests say about themselves, as the thumbnail host has always seen them.
inline constexpr char agenteMiniaturas[] = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr char aceitaMiniaturas[] = "text/html, */*";

// Downloads the thumbnail at the address and decodes it as a JPEG picture. Made for worker threads:
// it waits in an event loop of the calling thread with a network client of its own, so two downloads
// never share one. Throws Erro on a transport failure, an HTTP status of 400 or more, no activity for
// tempoLimiteMs, a body shorter than announced, and a body that is not a JPEG picture. abandonar is
// asked every few milliseconds; when it answers true the download stops with an Erro.
QImage baixarMiniatura(const QString& endereco, int tempoLimiteMs,
                       const std::function<bool()>& abandonar = {});

} // namespace mirvane
