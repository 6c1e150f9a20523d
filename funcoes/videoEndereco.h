#pragma once

#include <QString>

namespace mirvane {

// The video identifier of a watch address ("v=" first, then "video_id="), or empty.
QString extrairIdVideo(const QString& endereco);

// True for a watch address of the site with an identifier of exactly 11 characters.
bool ehEnderecoVideo(const QString& texto);

} // namespace mirvane
