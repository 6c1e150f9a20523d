#pragma once

class QApplication;
class QFont;

namespace mirvane {

// Dark look of the whole program: Fusion with a dark palette, the style sheet from the data folder,
// Tahoma 8 pt (the font ships with Wine's fonts; the system sans font stands in when it is missing).
void aplicarAparencia(QApplication& aplicacao);

// Tahoma (or its stand-in) at a point size.
QFont fonteTahoma(int pontos = 8);

// The light-blue background of edit boxes and lists.
inline constexpr unsigned corFundoEdicao = 0xC6DDE7; // RGB(198, 221, 231)

} // namespace mirvane
