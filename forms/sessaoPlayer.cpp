#include "sessaoPlayer.h"

#include "ancoras.h"
#include "base/enderecos.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/retomada.h"
#include "navegador.h"
#include "unitPrincipal.h"
#include "youtube/player.h"
#include "youtube/registros.h"
#include "youtube/videoEndereco.h"

#ifdef MIRVANE_MPRIS
#include "mpris.h"
#endif

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace mirvane {

namespace {
// While playing, the position is kept this often, so that a crash loses little.
constexpr int intervaloGravacaoMs = 5000;
// The resume notice gives way to the information strip after this long.
constexpr int duracaoAvisoMs = 15000;
} // namespace

SessaoPlayer::SessaoPlayer(TformPrincipalYTB* principal)
    : QObject(principal), principal_(principal), controle_(new ControlePlayer(this)),
      relogio_(new QTimer(this)), fimAviso_(new QTimer(this)), ordemBiblioteca_(clausulaOrdem(3)) {
    relogio_->setInterval(intervaloGravacaoMs);
    connect(relogio_, &QTimer::timeout, this, [this] { gravarPosicao(); });
    connect(controle_, &ControlePlayer::estadoMudou, this, &SessaoPlayer::acompanharEstado);
    // A jump is a place the user chose: kept at once, also while paused.
    connect(controle_, &ControlePlayer::saltou, this, [this] { gravarPosicao(true); });
    connect(controle_, &ControlePlayer::terminou, this, [this] {
        gravarPosicao();
        // The next play waits for the network: it starts from the event loop, not from this report.
        if (proximo_)
            QTimer::singleShot(0, this, &SessaoPlayer::proximo);
    });

    QLabel* faixa = principal_->htmlInformacaoVideo;
    aviso_ = new QLabel(faixa->parentWidget());
    aviso_->setObjectName(QStringLiteral("avisoRetomada"));
    aviso_->setTextFormat(Qt::RichText);
    aviso_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aviso_->setAutoFillBackground(true);
    aviso_->setGeometry(faixa->geometry());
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
    mpris_ = new Mpris(this, principal_);
#endif
}

SessaoPlayer::~SessaoPlayer() = default;

void SessaoPlayer::acompanharEstado(ControlePlayer::Estado estado) {
    if (estado == ControlePlayer::Estado::tocando) {
        relogio_->start();
        return;
    }
    relogio_->stop();
    gravarPosicao();
}

qint64 SessaoPlayer::retomadaGuardada(const QString& idVideo) const {
    if (!principal_->absBasePrincipal.isOpen())
        return -1;
    try {
        return lerRetomar(principal_->absBasePrincipal, idVideo);
    } catch (const Erro&) {
        return -1;
    }
}

void SessaoPlayer::gravarPosicao(bool salto) {
    if (!controle_->temVideo() || controle_->erro() != 0 || !principal_->absBasePrincipal.isOpen())
        return;
    const QString id = controle_->video().id;
    const DecisaoRetomada decisao = salto
                                        ? decidirRetomadaAposSalto(controle_->posicao(), controle_->duracao())
                                        : decidirRetomada(controle_->posicao(), controle_->duracao());
    // A library that refuses the write only loses the resume position.
    switch (decisao) {
    case DecisaoRetomada::guardar: {
        const auto segundos = qint64(controle_->posicao());
        if (segundos != ultimoGravado_ && gravarRetomar(principal_->absBasePrincipal, id, segundos))
            ultimoGravado_ = segundos;
        break;
    }
    case DecisaoRetomada::limpar:
        if (ultimoGravado_ != -1 && apagarRetomar(principal_->absBasePrincipal, id))
            ultimoGravado_ = -1;
        break;
    case DecisaoRetomada::ignorar:
        break;
    }
}

void SessaoPlayer::guardar() {
    gravarPosicao();
}

void SessaoPlayer::tocar(Navegador* navegador, const DadosVideo& video, const QString& endereco,
                         const QString& categoria, const std::function<qint64(const QString&)>& tempoSalvo) {
    gravarPosicao();
    relogio_->stop();
    const std::optional<EnderecoVideo> pedido = reconhecerEnderecoVideo(endereco);
    const QString id = pedido ? pedido->id : video.id;
    qint64 inicio = tempoSalvo ? tempoSalvo(id) : 0;
    bool retomado = false;
    if (inicio <= 0 && pedido)
        inicio = pedido->inicio;
    if (inicio <= 0) {
        inicio = retomadaGuardada(id);
        retomado = inicio > 0;
    }
    ultimoGravado_ = -2;

    controle_->ligar(navegador, ControlePlayer::Video{id, video.titulo, video.autor, enderecoMiniatura(id),
                                                      enderecoAssistir(id)});
    const Catalogo& idioma = principal_->langIdioma;
    PaginaPlayerApi pagina;
    pagina.idVideo = id;
    pagina.inicio = qMax<qint64>(0, inicio);
    pagina.volume = controle_->nivelVolume();
    pagina.mudo = controle_->mudo();
    pagina.mensagensErro = {{0, idioma.texto(396)},   {2, idioma.texto(395)},   {100, idioma.texto(392)},
                            {101, idioma.texto(393)}, {150, idioma.texto(393)}, {153, idioma.texto(394)}};
    navegador->mostrarPagina(montarPaginaPlayerApi(pagina), QUrl(enderecos().paginaPlayer));

    aviso_->hide();
    fimAviso_->stop();
    if (retomado)
        mostrarAviso(inicio);

    // The list next and previous move through: the library category it was played from, else the
    // results of the last search that hold it.
    proximo_.reset();
    anterior_.reset();
    categoriaLista_.clear();
    QSqlDatabase bd = principal_->absBasePrincipal;
    if (categoria != QLatin1String("0") && bd.isOpen()) {
        try {
            if (videoNaCategoria(bd, id, categoria.toLongLong())) {
                categoriaLista_ = categoria;
                proximo_ = vizinhoNaCategoria(bd, id, categoria.toLongLong(), ordemBiblioteca_, 1);
                anterior_ = vizinhoNaCategoria(bd, id, categoria.toLongLong(), ordemBiblioteca_, -1);
            }
        } catch (const Erro&) {
            categoriaLista_.clear();
        }
    }
    if (categoriaLista_.isEmpty()) {
        const qsizetype i = resultados_.indexOf(id);
        if (i >= 0) {
            if (i + 1 < resultados_.size())
                proximo_ = resultados_.at(i + 1);
            if (i > 0)
                anterior_ = resultados_.at(i - 1);
        }
    }
    emit listaMudou();
}

void SessaoPlayer::desligar() {
    gravarPosicao();
    relogio_->stop();
    aviso_->hide();
    controle_->desligar();
    proximo_.reset();
    anterior_.reset();
    emit listaMudou();
}

void SessaoPlayer::mostrarAviso(qint64 inicio) {
    const Catalogo& idioma = principal_->langIdioma;
    aviso_->setPalette(principal_->htmlInformacaoVideo->palette());
    aviso_->setText(idioma.formatar(390, {textoTempo(inicio)}).toHtmlEscaped() +
                    QStringLiteral(" \u203A <a href=\"#inicio\" style=\"color:yellow\">") +
                    idioma.texto(391).toHtmlEscaped() + QStringLiteral("</a>"));
    aviso_->setGeometry(principal_->htmlInformacaoVideo->geometry());
    aviso_->show();
    aviso_->raise();
    fimAviso_->start();
}

void SessaoPlayer::tocarOutro(const QString& idVideo) {
    principal_->txtVideo->setText(enderecoAssistir(idVideo));
    principal_->codigo_categoria_universal =
        categoriaLista_.isEmpty() ? QStringLiteral("0") : categoriaLista_;
    // Refused like any press while another command waits.
    if (principal_->btnPlay->isEnabled())
        principal_->btnPlay->click();
}

void SessaoPlayer::proximo() {
    if (proximo_)
        tocarOutro(*proximo_);
}

void SessaoPlayer::anterior() {
    if (anterior_)
        tocarOutro(*anterior_);
}

} // namespace mirvane
