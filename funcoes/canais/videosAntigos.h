#pragma once

#include "biblioteca/canaisSeguidos.h"
#include "youtube/servico.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace mirvane {

class ListagemCanal;

// What asking a channel's older videos came to.
struct ResultadoVideosAntigos {
    QString canal;
    int novos = 0;    // videos that came in
    int mensagem = 0; // 0: done; else the catalogue message of the failure, with texto for its %s
    QString texto;
    bool cancelado = false;
};

// The older videos of one followed channel, asked by the user: the service's list of the channel's uploads
// (the one a refresh falls back on) read one page's worth past what the feed holds of the channel (at
// least videosPorPaginaCanal more, limiteUploadsCanal at most), and stored as the channel's feed entries
// (gravarVideosAntigos). Asked again, it goes further back. From the event loop, without a nested wait, on
// the one network client given; one channel at a time.
class VideosAntigosCanal : public QObject {
    Q_OBJECT
public:
    explicit VideosAntigosCanal(QNetworkAccessManager& cliente, QObject* pai = nullptr);
    ~VideosAntigosCanal() override;

    // False when older videos are being asked already. The service is made from escolha once, here; the
    // connection is held until concluida.
    bool iniciar(const QSqlDatabase& bd, const EscolhaServico& escolha, const QString& idCanal);
    // Gives up what is under way; concluida (cancelado) comes before it returns.
    void cancelar();
    bool ativa() const { return ativa_; }
    QString canal() const { return canal_; }

Q_SIGNALS:
    // Exactly once for each started request, from the event loop.
    void concluida(const mirvane::ResultadoVideosAntigos& resultado);

private:
    void terminar(ResultadoVideosAntigos resultado);

    QNetworkAccessManager& cliente_;
    QSqlDatabase bd_;
    std::unique_ptr<ServicoYouTube> servico_;
    std::unique_ptr<ListagemCanal> lista_;
    QString canal_;
    bool ativa_ = false;
};

} // namespace mirvane
