#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace mirvane {

class Navegador;

// The object a player page sees on its web channel: the page calls its slots, and its signal comando
// drives the page. One is made for each page, so that a page left behind cannot speak for the next.
class PontePlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void pronto(double posicao, double duracao) { emit aoPronto(posicao, duracao); }
    void estado(int codigo, double posicao, double duracao) { emit aoEstado(codigo, posicao, duracao); }
    void posicao(double posicao, double duracao) { emit aoPosicao(posicao, duracao); }
    void saltou(double posicao, double duracao) { emit aoSaltar(posicao, duracao); }
    void volume(double nivel, bool mudo) { emit aoVolume(nivel, mudo); }
    void erro(int codigo) { emit aoErro(codigo); }

signals:
    void comando(const QString& nome, double valor);
    void aoPronto(double posicao, double duracao);
    void aoEstado(int codigo, double posicao, double duracao);
    void aoPosicao(double posicao, double duracao);
    void aoSaltar(double posicao, double duracao);
    void aoVolume(double nivel, bool mudo);
    void aoErro(int codigo);
};

// What the program knows of the video in the player: its state, position and duration as the page
// reports them, and the commands it can give.
class ControlePlayer : public QObject {
    Q_OBJECT
public:
    enum class Estado { parado, tocando, pausado };
    struct Video {
        QString id, titulo, canal, miniatura, endereco;
    };

    explicit ControlePlayer(QObject* pai = nullptr);

    // A new page for video is about to be shown in navegador: the reports of the last one end here.
    void ligar(Navegador* navegador, const Video& video);
    // No page of ours plays (the 2015 player): nothing is known and nothing can be asked.
    void desligar();

    bool temVideo() const { return ponte_ != nullptr; }
    const Video& video() const { return video_; }
    Estado estado() const { return estado_; }
    double posicao() const { return posicao_; }
    double duracao() const { return duracao_; }
    // The last error code the page reported for this video; 0 when none.
    int erro() const { return erro_; }
    // The player's volume, 0-1 (0 when muted); 1 until a player has said.
    double volume() const;
    // The player's level (0-100) and mute, for the next page to start with; nivel -1 when unknown.
    int nivelVolume() const { return qRound(nivel_); }
    bool mudo() const { return mudo_; }

    void tocar();
    void pausar();
    void alternar();
    void parar();
    // To the second given, clamped to the video.
    void saltar(double segundos);
    // Clamped to 0-1; above 0 unmutes. Without a page it is kept for the next one.
    void definirVolume(double valor);

signals:
    void videoMudou();
    void pronto();
    void estadoMudou(mirvane::ControlePlayer::Estado estado);
    void duracaoMudou(double duracao);
    void posicaoMudou(double posicao);
    // A jump, asked for by the program or made in the player's own controls (not the steady course of
    // playback).
    void saltou(double posicao);
    void volumeMudou(double volume);
    void terminou();
    void falhou(int codigo);

private:
    void enviar(const QString& nome, double valor = 0);
    void receberTempo(double posicao, double duracao);
    void mudarEstado(Estado novo);
    void receberVolume(double nivel, bool mudo);

    QPointer<PontePlayer> ponte_;
    Video video_;
    Estado estado_ = Estado::parado;
    double posicao_ = 0;
    double duracao_ = 0;
    int erro_ = 0;
    // The volume outlives the page: the next video plays at it.
    double nivel_ = -1;
    bool mudo_ = false;
};

} // namespace mirvane
