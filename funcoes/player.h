#pragma once

#include <QString>

#include <functional>

namespace mirvane {

class Catalogo;
struct DadosVideo;

// Address of the embedded player for a watch address. tempoSalvo gives the saved start time of the
// video (by identifier) in the category being played: -1 when it is not there, 0 when none is saved.
QString montarEnderecoPlayer(const QString& endereco, bool autoplay,
                             const std::function<qint64(const QString& idVideo)>& tempoSalvo);

// The one-line information strip (rich text) for a video, with the loaded messages.
QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo);

} // namespace mirvane
