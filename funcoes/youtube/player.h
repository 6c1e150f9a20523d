#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace mirvane {

class Catalogo;
struct DadosVideo;

// Address of the 2015 embedded player of the video, starting at inicio seconds when above 0.
QString montarEnderecoPlayer(const QString& idVideo, bool autoplay, qint64 inicio);

// Where a play of today's player starts: at the start time saved in the library for the category it
// is played from when above 0 (-1: the video is not there, 0: none saved), else at the second its
// address asked for, else where the video was left (retomada, read only then; -1 or 0: nothing kept).
struct InicioVideo {
    qint64 segundos = 0;
    bool retomado = false; // where it was left: the player says so
};
InicioVideo decidirInicio(qint64 tempoSalvo, qint64 inicioPedido, const std::function<qint64()>& retomada);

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
// "pause", "stop", "seek" (value in seconds), "volume" (0-1; above 0 unmutes). Given to the web engine
// with the address enderecos().paginaPlayer, so that the embed request carries a Referer.
QString montarPaginaPlayerApi(const PaginaPlayerApi& pagina);

// The one-line information strip (rich text) for a video, with the loaded messages.
QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo);

} // namespace mirvane
