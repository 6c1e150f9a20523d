#pragma once

#include "youtube/listagemJson.h"
#include "youtube/servico.h"

namespace mirvane {

// An Invidious instance of the user's choice ([youtube] instancia, http or https only): its API for
// search, video and a channel's videos. It sorts by relevance and views only: relevance stands in for
// the upload date and the rating, and the order list says so.
class ServicoInvidious : public ServicoYouTube {
public:
    explicit ServicoInvidious(QString instancia) : instancia_(std::move(instancia)) {}
    QString nome() const override { return QStringLiteral("invidious"); }
    std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const QString& idVideo,
                                                     DadosVideo& destino) override;
    QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) override;
    QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                     int posicaoOrdem, const QDateTime& agora, const TextosPesquisa& textos,
                                     QString* continuacao) override;
    OrdemOferecida ordem(int posicaoOrdem, const Catalogo& catalogo) const override;
    std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                               QuantidadeCanal quantidade) override;
    void testar(QNetworkAccessManager& cliente, QObject* contexto,
                std::function<void(ResultadoTeste)> fim) override;
    // resolveurl.
    CanalResolvido resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) override;

private:
    // The instance, or ErroSemInstancia when none is set or it is no http or https address.
    const QString& instancia() const;
    QJsonObject video(QNetworkAccessManager& cliente, const QString& id) const;

    QString instancia_;
};

// A channel's videos from the instance, with its continuations; a handle or a user name is turned
// into the channel id first with resolveurl.
class ListagemCanalInvidious : public ListagemCanalJson {
    Q_OBJECT
public:
    ListagemCanalInvidious(QNetworkAccessManager& cliente, QString instancia, QString canal,
                           QuantidadeCanal quantidade);

protected:
    void comecar() override;
    void lerResposta(const QJsonDocument& resposta) override;
    void pedirContinuacao(const QString& token) override;

private:
    QString instancia_;
    QString idCanal_;
    bool resolvendo_ = false;
};

} // namespace mirvane
