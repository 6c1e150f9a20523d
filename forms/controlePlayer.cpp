#include "controlePlayer.h"

#include "navegador.h"
#include "youtube/player.h"

#include <cmath>

namespace mirvane {

ControlePlayer::ControlePlayer(QObject* pai) : QObject(pai) {}

void ControlePlayer::ligar(Navegador* navegador, const Video& video) {
    if (ponte_)
        ponte_->disconnect(this);
    // The bridge goes with the browser that shows its page.
    auto* ponte = new PontePlayer(navegador);
    ponte_ = ponte;
    connect(ponte, &PontePlayer::aoPronto, this, [this](double p, double d) {
        receberTempo(p, d);
        emit pronto();
    });
    connect(ponte, &PontePlayer::aoEstado, this, [this](int codigo, double p, double d) {
        if (codigo == -1 || codigo == 5) {
            // Stopped: the player went back to the start. Whoever follows the state learns it while
            // the position is still where playback was.
            mudarEstado(Estado::parado);
            receberTempo(p, d);
            return;
        }
        receberTempo(p, d);
        switch (codigo) {
        case 1:
            mudarEstado(Estado::tocando);
            break;
        case 2:
            mudarEstado(Estado::pausado);
            break;
        case 0:
            // The end: the position is the whole length, whatever the last tick said.
            if (duracao_ > 0)
                posicao_ = duracao_;
            mudarEstado(Estado::parado);
            emit terminou();
            break;
        default: // buffering keeps the state it interrupts
            break;
        }
    });
    connect(ponte, &PontePlayer::aoPosicao, this, &ControlePlayer::receberTempo);
    connect(ponte, &PontePlayer::aoSaltar, this, [this](double p, double d) {
        receberTempo(p, d);
        emit saltou(posicao_);
    });
    connect(ponte, &PontePlayer::aoVolume, this, &ControlePlayer::receberVolume);
    connect(ponte, &PontePlayer::aoErro, this, [this](int codigo) {
        erro_ = codigo;
        mudarEstado(Estado::parado);
        emit falhou(codigo);
    });
    navegador->publicarObjeto(QString::fromLatin1(nomeObjetoPlayer), ponte);
    video_ = video;
    posicao_ = 0;
    duracao_ = 0;
    erro_ = 0;
    mudarEstado(Estado::parado);
    emit videoMudou();
}

void ControlePlayer::desligar() {
    if (ponte_)
        ponte_->disconnect(this);
    ponte_.clear();
    video_ = Video();
    posicao_ = 0;
    duracao_ = 0;
    erro_ = 0;
    mudarEstado(Estado::parado);
    emit videoMudou();
}

// A duration of zero or less and a negative position count as unknown and leave the last value
// standing. The duration is handled first, so a slot on posicaoMudou sees the length that belongs
// to that position.
void ControlePlayer::receberTempo(double posicao, double duracao) {
    if (duracao > 0 && duracao != duracao_) {
        duracao_ = duracao;
        emit duracaoMudou(duracao_);
    }
    if (posicao >= 0 && posicao != posicao_) {
        posicao_ = posicao;
        emit posicaoMudou(posicao_);
    }
}

double ControlePlayer::volume() const {
    if (nivel_ < 0)
        return 1.0;
    return mudo_ ? 0.0 : nivel_ / 100;
}

void ControlePlayer::receberVolume(double nivel, bool mudo) {
    const double antes = volume();
    nivel_ = qBound(0.0, nivel, 100.0);
    mudo_ = mudo;
    if (volume() != antes)
        emit volumeMudou(volume());
}

void ControlePlayer::definirVolume(double valor) {
    if (std::isnan(valor))
        return;
    const auto nivel = double(qRound(qBound(0.0, valor, 1.0) * 100));
    // A level of 0 leaves the mute as it is, as the page does.
    receberVolume(nivel, nivel > 0 ? false : mudo_);
    enviar(QStringLiteral("volume"), nivel / 100);
}

void ControlePlayer::mudarEstado(Estado novo) {
    if (novo == estado_)
        return;
    estado_ = novo;
    emit estadoMudou(estado_);
}

void ControlePlayer::enviar(const QString& nome, double valor) {
    if (ponte_)
        emit ponte_->comando(nome, valor);
}

void ControlePlayer::tocar() {
    enviar(QStringLiteral("play"));
}

void ControlePlayer::pausar() {
    enviar(QStringLiteral("pause"));
}

void ControlePlayer::alternar() {
    if (estado_ == Estado::tocando)
        pausar();
    else
        tocar();
}

void ControlePlayer::parar() {
    enviar(QStringLiteral("stop"));
}

void ControlePlayer::saltar(double segundos) {
    if (!ponte_)
        return;
    segundos = qMax(0.0, segundos);
    if (duracao_ > 0)
        segundos = qMin(segundos, duracao_);
    enviar(QStringLiteral("seek"), segundos);
    posicao_ = segundos;
    emit posicaoMudou(posicao_);
    emit saltou(posicao_);
}

} // namespace mirvane
