#pragma once

#include "controlePlayer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace mirvane {

class Mpris;
class Navegador;
class TformPrincipalYTB;
struct DadosVideo;

// Playback of today's player around the main window: where each video resumes, the notice of a
// resumed play, the list the video was played from (next and previous) and the desktop's controls.
class SessaoPlayer : public QObject {
    Q_OBJECT
public:
    explicit SessaoPlayer(TformPrincipalYTB* principal);
    ~SessaoPlayer() override;

    ControlePlayer* controle() const { return controle_; }
    // The desktop's media controls; nullptr when the build has none.
    Mpris* mpris() const { return mpris_; }

    // Shows video in navegador through our player page. It starts at the saved start time (tempoSalvo
    // of the video's id) when above 0, else at the second the address asks for, else where the video
    // was left.
    void tocar(Navegador* navegador, const DadosVideo& video, const QString& endereco,
               const QString& categoria, const std::function<qint64(const QString&)>& tempoSalvo);
    // A play through another player (the 2015 one): nothing of it is known.
    void desligar();
    // Keeps where the playing video is (the window closes).
    void guardar();

    // The order the library window lists its category in, for the next and previous video.
    void definirOrdemBiblioteca(const QString& tipoOrdem) { ordemBiblioteca_ = tipoOrdem; }
    // The videos of the last search, in the order shown.
    void definirResultados(const QStringList& ids) { resultados_ = ids; }

    bool podeProximo() const { return proximo_.has_value(); }
    bool podeAnterior() const { return anterior_.has_value(); }
    void proximo();
    void anterior();

    // The notice over the information strip after a resumed start.
    QLabel* avisoRetomada() const { return aviso_; }
    // Where the next play of the video would start from what was kept (-1 when nothing is).
    qint64 retomadaGuardada(const QString& idVideo) const;

signals:
    void listaMudou();

private:
    // salto: after a jump (decidirRetomadaAposSalto).
    void gravarPosicao(bool salto = false);
    void tocarOutro(const QString& idVideo);
    void mostrarAviso(qint64 inicio);
    void acompanharEstado(ControlePlayer::Estado estado);

    TformPrincipalYTB* principal_;
    ControlePlayer* controle_;
    QTimer* relogio_;
    QTimer* fimAviso_;
    QLabel* aviso_;
    Mpris* mpris_ = nullptr;
    QString ordemBiblioteca_;
    QStringList resultados_;
    QString categoriaLista_; // the library category next and previous move through; empty for none
    std::optional<QString> proximo_, anterior_;
    qint64 ultimoGravado_ = -2;
};

} // namespace mirvane
