#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace mirvane {

// The content of a dialog whose controls are placed by hand at its designed size. Where the screen has
// room, the dialog is that size and shows all of it, as designed; on a smaller screen (a high scale) the
// dialog shrinks to the screen's free area, frame included, and the content, its controls where they
// were designed, scrolls inside it. The controls go on the widget returned, in place of the dialog.
QWidget* conteudoRolavel(QDialog* janela, const QSize& projetado);

} // namespace mirvane
