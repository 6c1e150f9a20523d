#include "adicionarCategoria.h"

#include "base/catalogo.h"
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "dialogos.h"
#include "frmMoverCategoria.h"
#include "janelaModal.h"
#include "nucleo/nucleo.h"

#include <QLabel>
#include <QPushButton>

namespace mirvane {

void adicionarVideoACategoria(QWidget* dono, Nucleo& nucleo, LinhaVideo video) {
    const Catalogo& t = nucleo.catalogo();
    if (!nucleo.biblioteca().disponivel())
        return dialogos::erro(dono, nucleo.motivoBibliotecaFechada());
    QSqlDatabase bd = nucleo.bd();
    TformMoverCategoria dialogo(dono);
    dialogo.setWindowTitle(t.texto(584));
    dialogo.labelMover->setText(t.texto(585));
    dialogo.btnOK->setText(t.texto(54));
    dialogo.btnCancelar->setText(t.texto(55));
    try {
        for (const Destino& d : listarDestinos(bd, 0))
            dialogo.adicionarDestino(d.resultado, d.codigo);
    } catch (const Erro&) {
    }
    if (dialogo.codigosCategorias.isEmpty())
        return dialogos::aviso(dono, t.texto(70));
    if (executarModal(dono, dialogo) != QDialog::Accepted || dialogo.codigoEscolhido() == 0)
        return;
    video.categoria = dialogo.codigoEscolhido();
    if (videoNaCategoria(bd, video.codigo, video.categoria))
        return dialogos::aviso(dono, t.texto(73));
    if (inserirVideo(bd, video))
        dialogos::informacao(dono, t.texto(76));
    else
        dialogos::erro(dono, t.texto(77));
}

} // namespace mirvane
