#pragma once

class QWidget;

namespace mirvane {

class Nucleo;
struct LinhaVideo;

// "Add to Category" for a video that is not in the library window (a search result, a feed video): the
// user chooses one of the library's categories, and the video is added to it (its categoria is set here)
// and the result told: added (information), already there or no category to choose (notices), or refused
// by the file (error).
void adicionarVideoACategoria(QWidget* dono, Nucleo& nucleo, LinhaVideo video);

} // namespace mirvane
