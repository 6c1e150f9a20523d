#pragma once

#include "youtube/servico.h"

namespace mirvane {

// The 2015 feeds (gdata, version 2 JSON), which the fake server still speaks: the play feed, the
// search feed read line by line (its pages by start-index), the uploads feed. No key.
class ServicoV2 : public ServicoYouTube {
public:
    QString nome() const override { return QStringLiteral("v2"); }
    std::optional<EnderecoVideo> reconhecerEndereco(const QString& texto) const override;
    std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const QString& idVideo,
                                                     DadosVideo& destino) override;
    QUrl paginaSite(const QString& idVideo, qint64 inicio) const override;
    QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) override;
    QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                     int posicaoOrdem, const QDateTime& agora, const TextosPesquisa& textos,
                                     QString* continuacao) override;
    std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                               QuantidadeCanal quantidade) override;
};

} // namespace mirvane
