#pragma once

class QDialog;
class QWidget;

namespace mirvane {

// Places janela over dono: left = dono.left + (dono.width - janela.width) div 2, the same for top. A
// window not shown yet is placed again once it shows (only then is its frame known).
void centralizarJanela(const QWidget* dono, QWidget* janela);

// Keeps janela above every other window, or no longer; a window on the screen stays there.
void sobreporJanela(QWidget* janela, bool sobrepor);

// Shows a modal dialog opened from dono: centred over it, and with dono taken off the top while the
// dialog is up when dono stays above the others (it would hide the dialog).
int executarModal(QWidget* dono, QDialog& dialogo);

} // namespace mirvane
