#pragma once

#include "biblioteca/canaisSeguidos.h"
#include "youtube/servico.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace mirvane {

// A video of a service's list of a channel's uploads as a feed entry: the upload day the list gives, its
// duration, a broadcast's kind.
EntradaFeed entradaDaLista(const VideoCanal& v);

// What one refresh came to.
struct ResumoAtualizacao {
    int canais = 0;       // channels asked for
    int atualizados = 0;  // refreshed, by their feed or by the service's list of uploads
    int alternativos = 0; // of them, through the service's list because the feed failed
    int falhas = 0;       // left as they were, with the reason stored
    int novos = 0;        // videos that came in to channels refreshed before (a channel's first refresh
                          // brings what it has, which is not news)
    int pedidos = 0;      // feeds and lists asked for (the duration lookups apart)
    int duracoes = 0;     // durations looked up and found
    bool cancelada = false;
};

// The refresh of followed channels, without a window and without a nested wait: each channel's Atom feed
// (enderecoFeedCanal) asked from the event loop, at most pedidosSimultaneos at a time on the one network
// client given, each with the program's time-out counted from the request and the feed's size limit. A
// feed that answers 404 or 5xx gives way to the first page of the channel's uploads from the service of
// the settings. Each channel's result is stored as it comes, in one short transaction (gravarFeedCanal);
// a channel that fails keeps its videos, gets the reason in its result, and the others go on. Then the
// unknown durations of the feed, newest first and at most maximoDuracoes, are looked up through the
// service's consultarLote on a worker thread with a network client of its own (the lookups wait there,
// not here), and stored in one transaction. Cancel gives up what is under way at once; what was stored
// stays.
//
// The connection given must stay open while the refresh runs: whoever closes the library file (a repair)
// cancels first.
class AtualizacaoCanais : public QObject {
    Q_OBJECT
public:
    static constexpr int pedidosSimultaneos = 6;
    static constexpr int maximoDuracoes = 200;

    explicit AtualizacaoCanais(QNetworkAccessManager& cliente, QObject* pai = nullptr);
    ~AtualizacaoCanais() override;

    // Refreshes the channels (every followed one when the list is empty); false when a refresh runs
    // already. The service is made from escolha once, at the start. The signals come from the event loop.
    bool iniciar(const QSqlDatabase& bd, const EscolhaServico& escolha, const QStringList& canais = {});
    // Gives up what is under way; concluida (cancelada) comes before it returns.
    void cancelar();
    bool ativa() const { return ativa_; }
    // Channels done (refreshed or failed) and to do, in this refresh.
    int feitos() const { return resumo_.atualizados + resumo_.falhas; }
    int total() const { return resumo_.canais; }
    // Whether the durations are being looked up (the channels are all done).
    bool consultandoDuracoes() const { return duracoes_ != nullptr; }

Q_SIGNALS:
    void andamento(int feitos, int total);
    // A channel's refresh was stored (or its failure).
    void canalAtualizado(const QString& idCanal, const mirvane::ResultadoCanal& resultado);
    // The durations were stored.
    void duracoesAtualizadas(int achadas);
    // Exactly once for each started refresh, after every other signal of it.
    void concluida(const mirvane::ResumoAtualizacao& resumo);

private:
    struct Pedido;
    struct Duracoes;

    void proximos();
    void pedirFeed(const QString& idCanal);
    void feedChegou(const QString& idCanal, QNetworkReply* resposta);
    void pedirLista(const QString& idCanal, const QString& statusFeed);
    void gravar(const QString& idCanal, const QString& nome, const QList<EntradaFeed>& entradas,
                const ResultadoCanal& resultado);
    void falhar(const QString& idCanal, const ResultadoCanal& resultado);
    void canalFeito(const QString& idCanal);
    void consultarDuracoes();
    void terminar();

    QNetworkAccessManager& cliente_;
    QSqlDatabase bd_;
    EscolhaServico escolha_;
    std::unique_ptr<ServicoYouTube> servico_;
    QStringList fila_;
    QHash<QString, std::shared_ptr<Pedido>> emCurso_;
    std::shared_ptr<Duracoes> duracoes_;
    ResumoAtualizacao resumo_;
    bool ativa_ = false;
};

} // namespace mirvane
