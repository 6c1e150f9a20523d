#pragma once

#include "biblioteca/canaisSeguidos.h"
#include "canais/atualizacaoCanais.h"
#include "canais/videosAntigos.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace mirvane {

class Nucleo;

// The channels the user follows, as the core keeps them: following (a typed channel, the channel of a
// video), unfollowing, marking the feed watched, and the refresh of their feeds at start, every [feed]
// intervalo minutes (0: by hand only) and by hand. The refresh never holds the busy state: it runs
// beside whatever the user does, from the event loop, and the commands that wait for the network
// (following by name or by video) hold the busy state as the others do.
class Seguimento : public QObject {
    Q_OBJECT
public:
    // What following came to: the channel, whether it was followed already, or what went wrong in the
    // user's words (erro not empty).
    struct Resultado {
        EstadoSeguir estado = EstadoSeguir::recusado;
        QString id;
        QString nome;
        QString erro;
        bool recusado = false; // another command was running: nothing was done, the busy state said so
    };

    explicit Seguimento(Nucleo& nucleo);
    ~Seguimento() override;

    // The channel a typed text names (reconhecerCanal: an address, @handle, UC id, /c/ or /user/ name),
    // looked up through the service of the settings (a command: it waits as the details lookup does),
    // followed and refreshed.
    Resultado seguir(const QString& texto);
    // A channel whose id is known (the video playing, its details): followed and refreshed, no lookup.
    Resultado seguirCanal(const QString& id, const QString& nome);
    // The channel of a video known by its id only (a search result): the video is looked up first.
    Resultado seguirCanalDoVideo(const QString& idVideo);
    // The channel and its feed go; the library and the watched marks stay. False when it was not followed
    // or the file refused.
    bool deixarDeSeguir(const QString& id);
    // Every video of the filtered feed marked watched; how many were marked now (-1: the file refused).
    qint64 marcarAssistidos(const FiltroFeed& filtro);

    // Channels an import followed: the windows are told, and their videos come.
    void seguidosNumaImportacao(const QStringList& ids);
    // Refreshes those channels (every followed one when empty). A refresh that runs already takes them
    // once it ends. False when the library is closed.
    bool atualizar(const QStringList& canais = {});
    void cancelar();
    bool atualizando() const { return atualizacao_ && atualizacao_->ativa(); }
    int feitos() const { return atualizacao_ ? atualizacao_->feitos() : 0; }
    int total() const { return atualizacao_ ? atualizacao_->total() : 0; }
    // The older videos of a followed channel (VideosAntigosCanal), beside a refresh and without the busy
    // state; false when the library is closed or older videos are being asked already.
    bool buscarVideosAntigos(const QString& idCanal);
    bool buscandoVideosAntigos() const { return antigos_ && antigos_->ativa(); }
    QString canalVideosAntigos() const { return buscandoVideosAntigos() ? antigos_->canal() : QString(); }
    // The refreshes by themselves: the first after espera ms (the window up and drawn), then every
    // [feed] intervalo minutes, read again after each.
    void agendar(int esperaMs);
    // The next refresh by the clock, in ms; -1 when none is due (by hand only, or not yet scheduled).
    int proximaAgendada() const { return relogio_.isActive() ? relogio_.remainingTime() : -1; }

Q_SIGNALS:
    // Followed or unfollowed channels.
    void canaisMudaram();
    // Entries or marks of the feed changed (a channel's refresh stored, videos marked watched).
    void feedMudou();
    void atualizacaoComecou();
    void andamento(int feitos, int total);
    void atualizacaoConcluida(const mirvane::ResumoAtualizacao& resumo);
    void videosAntigosComecou(const QString& idCanal);
    void videosAntigosConcluidos(const mirvane::ResultadoVideosAntigos& resultado);

private:
    // The core's busy state around a lookup; erro in the user's words.
    Resultado comandoDeRede(const QString& nome, const std::function<Resultado()>& passos);
    Resultado seguirResolvido(const QString& id, const QString& nome, const QString& handle);
    void reagendar();

    Nucleo& nucleo_;
    std::unique_ptr<AtualizacaoCanais> atualizacao_;
    std::unique_ptr<VideosAntigosCanal> antigos_;
    QStringList pendentes_;
    bool pendenteTodos_ = false;
    QTimer relogio_;
};

} // namespace mirvane
