#pragma once

#include <QIcon>
#include <QPixmap>

namespace mirvane {

// The two image lists of the program, drawn in code so that they scale and match the dark look.
// 16 px: 0 paste, 1 play, 2 search, 3 menu, 4 library, 5 folder, 6 video, 7 channel, 8 OK, 9 cancel.
// 24 px: 0 views, 1 likes, 2 dislikes, 3 channel, 4 date, 5 duration, 6 category, 7 video,
//        8 switch on, 9 switch off, 10 library, 11 categories, 12 search.
QPixmap imagem16(int indice);
QPixmap imagem24(int indice);
inline QIcon icone16(int indice) {
    return QIcon(imagem16(indice));
}
inline QIcon icone24(int indice) {
    return QIcon(imagem24(indice));
}

// The program's icon (window and desktop entry).
QIcon iconePrograma();

} // namespace mirvane
