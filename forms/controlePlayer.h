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
    void erro(int codigo) { emit aoErro(codigo); }

signals:
    void comando(const QString& nome, double valor);
    void aoPronto(double posicao, double duracao);
    void aoEstado(int codigo, double posicao, double duracao);
    void aoPosicao(double posicao, double duracao);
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

    void tocar();
    void pausar();
    void alternar();
    void parar();
    // To the second given, clamped to the video.
    void buscar(double segundos);

signals:
    void videoMudou();
    void pronto();
    void estadoMudou(mirvane::ControlePlayer::Estado estado);
    void duracaoMudou(double duracao);
    void posicaoMudou(double posicao);
    // A jump asked for by the program (not the steady course of playback).
    void saltou(double posicao);
    void terminou();
    void falhou(int codigo);

private:
    void enviar(const QString& nome, double valor = 0);
    void receberTempo(double posicao, double duracao);
    void mudarEstado(Estado novo);

    QPointer<PontePlayer> ponte_;
    Video video_;
    Estado estado_ = Estado::parado;
    double posicao_ = 0;
    double duracao_ = 0;
    int erro_ = 0;
};

} // namespace mirvane
