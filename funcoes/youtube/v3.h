#pragma once

#include "youtube/servico.h"

namespace mirvane {

// The Data API v3 with the user's key; without one, plays and details through oEmbed (title and
// channel only), and a key YouTube refuses does not stop a play.
class ServicoV3 : public ServicoYouTube {
public:
    // chaveDoAmbiente: the key came from MIRVANE_YOUTUBE_KEY, not from the settings (what the user is
    // told of a refused key says where to mend it).
    explicit ServicoV3(QString chave, bool chaveDoAmbiente = false)
        : chave_(std::move(chave)), chaveDoAmbiente_(chaveDoAmbiente) {}
    QString nome() const override { return QStringLiteral("v3"); }
    std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const QString& idVideo,
                                                     DadosVideo& destino) override;
    QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) override;
    std::optional<QList<DadosVideo>> consultarLote(QNetworkAccessManager& cliente, const QStringList& ids,
                                                   const std::function<void(int)>& consultados = {}) override;
    QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                     int posicaoOrdem, const QDateTime& agora, const TextosPesquisa& textos,
                                     QString* continuacao) override;
    std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                               QuantidadeCanal quantidade) override;
    QString explicarRecusa(ErroYouTube::Motivo motivo, bool tocaSemChave,
                           const Catalogo& catalogo) const override;
    void testar(QNetworkAccessManager& cliente, QObject* contexto,
                std::function<void(ResultadoTeste)> fim) override;
    // channels.list by id, handle (a custom address as the handle of its name) or user name, for the
    // channel's name.
    CanalResolvido resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) override;

private:
    QString chave_; // empty: none
    bool chaveDoAmbiente_;
};

} // namespace mirvane
