#include "frmSalvarTempo.h"

#include "janelaModal.h"
#include "biblioteca/bancoDados.h"
#include "dialogos.h"
#include "imagens.h"
#include "nomesAcessiveis.h"
#include "nucleo/nucleo.h"
#include "youtube/metadados.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <climits>

namespace mirvane {

TformSalvarTempo::TformSalvarTempo(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formSalvarTempo"));
    setFixedSize(399, 154);
    labelDescricao = new QLabel(this);
    labelDescricao->setObjectName(QStringLiteral("labelDescricao"));
    labelDescricao->setGeometry(40, 23, 330, 16);
    trackSegundos = new QSlider(Qt::Horizontal, this);
    nomeAcessivel(trackSegundos, 90);
    trackSegundos->setObjectName(QStringLiteral("trackSegundos"));
    trackSegundos->setGeometry(27, 41, 345, 22);
    trackSegundos->setTickPosition(QSlider::NoTicks);
    trackSegundos->setRange(0, 300);
    labelTempoSalvo = new QLabel(this);
    labelTempoSalvo->setObjectName(QStringLiteral("labelTempoSalvo"));
    labelTempoSalvo->setGeometry(73, 66, 253, 27);
    labelTempoSalvo->setAlignment(Qt::AlignCenter);
    QFont grande = labelTempoSalvo->font();
    grande.setPointSize(15);
    grande.setBold(true);
    labelTempoSalvo->setFont(grande);
    auto* sombra = new QGraphicsDropShadowEffect(labelTempoSalvo);
    sombra->setOffset(1, 1);
    sombra->setBlurRadius(2);
    sombra->setColor(Qt::black);
    labelTempoSalvo->setGraphicsEffect(sombra);
    btnOK = new QPushButton(icone16(8), QString(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(76, 99, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(icone16(9), QString(), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(198, 99, 116, 33);
    btnCancelar->setCursor(Qt::PointingHandCursor);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(trackSegundos, &QSlider::valueChanged, this, &TformSalvarTempo::trackSegundosChange);
}

void TformSalvarTempo::trackSegundosChange() {
    labelTempoSalvo->setText(formatarDuracao(trackSegundos->value()));
}

void TformSalvarTempo::executar(Nucleo& nucleo, QWidget* dono) {
    if (!nucleo.biblioteca().disponivel())
        return dialogos::erro(dono, nucleo.motivoBibliotecaFechada());
    const Catalogo& idioma = nucleo.catalogo();
    QSqlDatabase bd = nucleo.bd();
    const QString id = nucleo.videoAtual().id;
    QString categoria = QString::number(nucleo.categoriaAtual());
    const qint64 inicio = tempoVideo(bd, id, categoria, false);
    if (inicio == -1)
        return dialogos::aviso(dono, idioma.texto(121));
    TformSalvarTempo dialogo(dono);
    // The maximum first, so the position is not cut to the slider's designed range.
    const qint64 duracao = tempoVideo(bd, id, categoria, true);
    dialogo.trackSegundos->setMaximum(static_cast<int>(std::clamp<qint64>(duracao, 0, INT_MAX)));
    dialogo.trackSegundos->setValue(static_cast<int>(std::clamp<qint64>(inicio, 0, INT_MAX)));
    dialogo.setWindowTitle(idioma.texto(90));
    dialogo.labelDescricao->setText(idioma.texto(99));
    dialogo.btnOK->setText(idioma.texto(54));
    dialogo.btnCancelar->setText(idioma.texto(55));
    dialogo.trackSegundosChange();
    if (executarModal(dono, dialogo) != QDialog::Accepted)
        return;
    try {
        gravarTempoSalvo(bd, dialogo.trackSegundos->value(), id, categoria.toLongLong());
        dialogos::informacao(dono, idioma.texto(122));
    } catch (const std::exception&) {
        dialogos::erro(dono, idioma.texto(123));
    }
}

} // namespace mirvane
