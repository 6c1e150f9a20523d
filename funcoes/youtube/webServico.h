#pragma once

#include "youtube/listagemJson.h"
#include "youtube/servico.h"

namespace mirvane {

// The JSON API of YouTube's own web page (youtubei/v1), no key: player and next for plays and details,
// search with its continuations, browse of the uploads list for a channel.
class ServicoWeb : public ServicoYouTube {
public:
    QString nome() const override { return QStringLiteral("web"); }
    std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const QString& idVideo,
                                                     DadosVideo& destino) override;
    QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) override;
    QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                     int posicaoOrdem, const QDateTime& agora, const TextosPesquisa& textos,
                                     QString* continuacao) override;
    std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                               QuantidadeCanal quantidade) override;
    // navigation/resolve_url.
    CanalResolvido resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido) override;

protected:
    // player alone: next only adds the likes. A video refused for playing keeps its title here.
    void carregarVideoLote(QNetworkAccessManager& cliente, const QString& id, DadosVideo& destino) override;
};

// The uploads of a channel through browse ("VL" + the uploads list) and its continuations; a handle or a
// 2015 user name is turned into the channel id first with navigation/resolve_url.
class ListagemCanalWeb : public ListagemCanalJson {
    Q_OBJECT
public:
    using ListagemCanalJson::ListagemCanalJson;

protected:
    void comecar() override;
    void lerResposta(const QJsonDocument& resposta) override;
    void pedirContinuacao(const QString& token) override;

private:
    void pedirUploads(const QString& idCanal);
    bool resolvendo_ = false;
};

// The address a channel name stands for, as resolve_url takes it: "@name" a handle, "UC..." an id,
// anything else a 2015 user name.
QString enderecoCanalWeb(const QString& canal);
// Whether a channel name is an id already ("UC" and 22 more characters).
bool ehIdCanal(const QString& canal);

// The views of a search entry in the user's words where the count is exact, and the time of a live or
// upcoming video; what the readers of the keyless services leave in the template's words.
void localizarEntrada(ItemPesquisa& item, const TextosPesquisa& textos);

} // namespace mirvane
