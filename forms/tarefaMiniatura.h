#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QObject;

namespace mirvane {

// A thumbnail as the worker hands it to the interface thread: the picture, or why there is none.
struct ResultadoMiniatura {
    QImage imagem; // null when the download or the decoding failed
    QString erro;  // empty on success
};

// Downloads the thumbnail of a video on a worker thread for one window, and runs concluir on the
// interface thread once the download has ended, whether it succeeded or not. The task belongs to
// janela: when janela goes away first, the download is abandoned and concluir never runs.
void baixarMiniaturaPara(QObject* janela, const QString& idVideo,
                         std::function<void(const ResultadoMiniatura&)> concluir);

} // namespace mirvane
