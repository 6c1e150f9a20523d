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

// Address of today's embedded player for a video address (see reconhecerEnderecoVideo):
// autoplay=1, start= (the saved start time when it is above 0, otherwise the start the address asks
// for), rel=0, fs=0, enablejsapi=1 and origin= (the origin of our player page).
QString montarEnderecoEmbed(const QString& endereco,
                            const std::function<qint64(const QString& idVideo)>& tempoSalvo);

// The small page of ours that holds the embedded player in a frame filling it. Given to the web
// engine with the address enderecos().paginaPlayer, so that the embed request carries a Referer.
QString montarPaginaPlayer(const QString& enderecoEmbed);

// The one-line information strip (rich text) for a video, with the loaded messages.
QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo);

} // namespace mirvane
