#pragma once

#include <QHash>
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

// The address of the player API script (the build's MIRVANE_IFRAME_API_URL unless changed).
QString enderecoApiPlayer();
void definirEnderecoApiPlayer(const QString& endereco);

// Name under which the page finds the program's object on its web channel.
inline constexpr const char* nomeObjetoPlayer = "mirvanePlayer";

// A position this far (seconds) from where playback alone would have taken it is a jump.
inline constexpr double limiteSalto = 1.5;

struct PaginaPlayerApi {
    QString idVideo;
    qint64 inicio = 0;
    // The volume the player starts at (0-100) and whether muted; -1 leaves the player's own.
    int volume = -1;
    bool mudo = false;
    // Texts shown in place of the player for the error codes of the API; the key 0 is the text of any
    // other code, its %d the code.
    QHash<int, QString> mensagensErro;
};

// The page of ours that makes the player through the API script (enderecoApiPlayer()) and reports
// to the program's object nomeObjetoPlayer over the web channel: pronto(pos, dur), estado(code, pos,
// dur), posicao(pos, dur) every second while playing, saltou(pos, dur) for a jump made in the player's
// own controls (limiteSalto; not before the first play), volume(level 0-100, muted) at the start and
// whenever it changes, erro(code). The object's signal comando(name, value) drives it: "play",
// "pause", "stop", "seek" (value in seconds), "volume" (0-1; above 0 unmutes). Shown like
// montarPaginaPlayer, under enderecos().paginaPlayer.
QString montarPaginaPlayerApi(const PaginaPlayerApi& pagina);

// The one-line information strip (rich text) for a video, with the loaded messages.
QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo);

} // namespace mirvane
