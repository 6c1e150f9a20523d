#pragma once

#include <QString>

#include <optional>

namespace mirvane {

// The video identifier of a watch address ("v=" first, then "video_id="), or empty.
QString extrairIdVideo(const QString& endereco);

// True for a watch address of the site with an identifier of exactly 11 characters.
bool ehEnderecoVideo(const QString& texto);

// Whether a text can be a video's identifier: 11 characters of A-Z, a-z, 0-9, "-" and "_".
bool ehIdVideo(QStringView id);
// Throws ErroVideoIndisponivel (no such video can exist) for what is no identifier, before anything is
// asked with it: an identifier goes into the services' addresses and requests.
void exigirIdVideo(const QString& id);

// A video address in one of the forms people copy today.
struct EnderecoVideo {
    QString id;
    qint64 inicio = 0; // seconds asked for by t= or start= (90, 90s, 1m30s, 1h2m3s); 0 when none
};

// Recognises, with or without a scheme and with the hosts youtube.com, www., m. and music., the
// watch page (?v=ID), /shorts/ID, /live/ID and /embed/ID, and youtu.be/ID; also a watch page under
// the site address of the build. The identifier must be 11 characters of A-Z, a-z, 0-9, "-" and "_".
std::optional<EnderecoVideo> reconhecerEnderecoVideo(const QString& texto);

// Seconds of a start time as written in addresses ("90", "90s", "1m30s", "1h2m3s"); -1 when it is
// not one.
qint64 segundosInicio(QStringView texto);

} // namespace mirvane
