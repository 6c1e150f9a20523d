#pragma once

#include <QSqlDatabase>
#include <QString>

namespace mirvane {

// What to do with a video's resume position when playback stops at posicao of duracao seconds.
enum class DecisaoRetomada {
    ignorar, // too little watched to be worth remembering: whatever was kept stays
    guardar, // remember posicao
    limpar,  // as good as finished: the next play starts from the beginning
};

// Kept once more than 5 s or a quarter were watched; cleared when less than 60 s were left and three
// quarters were watched. A duration of 0 or less (not known yet, a broadcast) only keeps.
DecisaoRetomada decidirRetomada(double posicao, double duracao);
// The same after a jump to posicao, where the first 5 s are the user starting over: what was kept goes.
DecisaoRetomada decidirRetomadaAposSalto(double posicao, double duracao);

// "m:ss" below an hour, "h:mm:ss" from an hour on.
QString textoTempo(qint64 segundos);

// The resume position of a video (seconds), -1 when none is kept. Throws Erro.
qint64 lerRetomar(QSqlDatabase bd, const QString& idVideo);
// Keeps (replaces) the resume position of a video; false when the file refuses.
bool gravarRetomar(QSqlDatabase bd, const QString& idVideo, qint64 segundos);
// Removes the video's resume position; false when the file refuses.
bool apagarRetomar(QSqlDatabase bd, const QString& idVideo);

} // namespace mirvane
