#include "sessaoPlayer.h"

#include "ancoras.h"
#include "navegador.h"

#include "base/enderecos.h"
#include "biblioteca/retomada.h"
#include "nucleo/nucleo.h"
#include "youtube/player.h"

#ifdef MIRVANE_MPRIS
#include "mpris.h"
#endif

#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace mirvane {

namespace {
// While playing, the position is kept this often, so that a crash loses little.
constexpr int intervaloGravacaoMs = 5000;
// The resume notice gives way to the information strip after this long.
constexpr int duracaoAvisoMs = 15000;
} // namespace

SessaoPlayer::SessaoPlayer(Nucleo& nucleo, QLabel* faixa, QWidget* janela)
    : QObject(janela), nucleo_(nucleo), faixa_(faixa), controle_(new ControlePlayer(this)),
      relogio_(new QTimer(this)), fimAviso_(new QTimer(this)) {
    setObjectName(QStringLiteral("sessaoPlayer"));
    relogio_->setInterval(intervaloGravacaoMs);
    connect(relogio_, &QTimer::timeout, this, [this] { gravarPosicao(); });
    connect(controle_, &ControlePlayer::estadoMudou, this, &SessaoPlayer::acompanharEstado);
    // A jump is a place the user chose: kept at once, also while paused.
    connect(controle_, &ControlePlayer::saltou, this, [this] { gravarPosicao(true); });
    connect(controle_, &ControlePlayer::terminou, this, [this] {
        gravarPosicao();
        // The next play waits for the network: it starts from the event loop, not from this report.
        if (nucleo_.podeProximo())
            QTimer::singleShot(0, &nucleo_, &Nucleo::proximo);
    });

    aviso_ = new QLabel(faixa_->parentWidget());
    aviso_->setObjectName(QStringLiteral("avisoRetomada"));
    aviso_->setTextFormat(Qt::RichText);
    aviso_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aviso_->setAutoFillBackground(true);
    aviso_->setGeometry(faixa_->geometry());
    Ancoras::ancorar(aviso_, ancoraEsquerda | ancoraTopo | ancoraDireita);
    aviso_->hide();
    connect(aviso_, &QLabel::linkActivated, this, [this] {
        aviso_->hide();
        controle_->saltar(0);
        controle_->tocar();
    });
    fimAviso_->setSingleShot(true);
    fimAviso_->setInterval(duracaoAvisoMs);
    connect(fimAviso_, &QTimer::timeout, aviso_, &QWidget::hide);

#ifdef MIRVANE_MPRIS
    mpris_ = new Mpris(nucleo_, controle_, janela, this);
#endif
}

// Nothing is saved here: the main window calls guardar() in its own destructor, because its
// library member is already gone when Qt deletes this child.
SessaoPlayer::~SessaoPlayer() = default;

// Every state other than tocando stops the clock and writes once, so a pause keeps its exact
// place. A repeated tocando restarts the interval.
void SessaoPlayer::acompanharEstado(ControlePlayer::Estado estado) {
    if (estado == ControlePlayer::Estado::tocando) {
        relogio_->start();
        return;
    }
    relogio_->stop();
    gravarPosicao();
}

qint64 SessaoPlayer::retomadaGuardada(const QString& idVideo) const {
    if (!nucleo_.bd().isOpen())
        return -1;
    try {
        return lerRetomar(nucleo_.bd(), idVideo);
    } catch (const Erro&) {
        return -1;
    }
}

void SessaoPlayer::gravarPosicao(bool salto) {
    if (!controle_->temVideo() || controle_->erro() != 0 || !nucleo_.bd().isOpen())
        return;
    const QString id = controle_->video().id;
    const DecisaoRetomada decisao = salto
                                        ? decidirRetomadaAposSalto(controle_->posicao(), controle_->duracao())
                                        : decidirRetomada(controle_->posicao(), controle_->duracao());
    // A library that refuses the write only loses the resume position.
    switch (decisao) {
    case DecisaoRetomada::guardar: {
        const auto segundos = qint64(controle_->posicao());
        if (segundos != ultimoGravado_ && gravarRetomar(nucleo_.bd(), id, segundos))
            ultimoGravado_ = segundos;
        break;
    }
    case DecisaoRetomada::limpar:
        if (ultimoGravado_ != -1 && apagarRetomar(nucleo_.bd(), id))
            ultimoGravado_ = -1;
        break;
    case DecisaoRetomada::ignorar:
        break;
    }
}

void SessaoPlayer::guardar() {
    gravarPosicao();
}

void SessaoPlayer::tocar(Navegador* navegador, const VideoPronto& pronto) {
    gravarPosicao();
    relogio_->stop();
    const QString& id = pronto.pedido.id;
    const InicioVideo inicio =
        decidirInicio(pronto.tempoSalvo, pronto.pedido.inicio, [this, &id] { return retomadaGuardada(id); });
    ultimoGravado_ = -2;

    controle_->ligar(navegador, ControlePlayer::Video{id, pronto.video.titulo, pronto.video.autor,
                                                      enderecoMiniatura(id), enderecoAssistir(id)});
    const Catalogo& idioma = nucleo_.catalogo();
    PaginaPlayerApi pagina;
    pagina.idVideo = id;
    pagina.inicio = inicio.segundos;
    pagina.volume = controle_->nivelVolume();
    pagina.mudo = controle_->mudo();
    pagina.mensagensErro = {{0, idioma.texto(396)},   {2, idioma.texto(395)},   {100, idioma.texto(392)},
                            {101, idioma.texto(393)}, {150, idioma.texto(393)}, {153, idioma.texto(394)}};
    navegador->mostrarPagina(montarPaginaPlayerApi(pagina), QUrl(enderecos().paginaPlayer));

    aviso_->hide();
    fimAviso_->stop();
    if (inicio.retomado)
        mostrarAviso(inicio.segundos);
}

void SessaoPlayer::desligar() {
    gravarPosicao();
    relogio_->stop();
    aviso_->hide();
    controle_->desligar();
}

void SessaoPlayer::mostrarAviso(qint64 inicio) {
    const Catalogo& idioma = nucleo_.catalogo();
    aviso_->setPalette(faixa_->palette());
    aviso_->setText(idioma.formatar(390, {textoTempo(inicio)}).toHtmlEscaped() +
                    QStringLiteral(" \u203A <a href=\"#inicio\" style=\"color:yellow\">") +
                    idioma.texto(391).toHtmlEscaped() + QStringLiteral("</a>"));
    aviso_->setGeometry(faixa_->geometry());
    aviso_->show();
    aviso_->raise();
    fimAviso_->start();
}

} // namespace mirvane
