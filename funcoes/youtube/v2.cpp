#include "youtube/v2.h"

#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/canalUploads.h"
#include "youtube/metadados.h"
#include "youtube/pesquisa.h"
#include "youtube/player.h"
#include "youtube/videoEndereco.h"

#include <QCoreApplication>

namespace mirvane {

std::optional<EnderecoVideo> ServicoV2::reconhecerEndereco(const QString& texto) const {
    if (!ehEnderecoVideo(texto))
        return std::nullopt;
    return EnderecoVideo{extrairIdVideo(texto), 0};
}

std::optional<ErroYouTube::Motivo> ServicoV2::carregarVideo(QNetworkAccessManager& cliente,
                                                            const QString& idVideo, DadosVideo& destino) {
    carregarVideoFeed(cliente, idVideo, destino);
    return std::nullopt;
}

QUrl ServicoV2::paginaSite(const QString& idVideo, qint64 inicio) const {
    return QUrl(montarEnderecoPlayer(idVideo, true, inicio));
}

QStringList ServicoV2::consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) {
    return consultarDetalhesVideo(cliente, idVideo);
}

QList<EntradaPesquisa> ServicoV2::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                            int posicaoData, int posicaoOrdem, const QDateTime&,
                                            const TextosPesquisa&, QString* continuacao) {
    // A page is 50 entries from start-index; the token is the start of the next one.
    const int inicio = continuacao && !continuacao->isEmpty() ? qMax(1, continuacao->toInt()) : 1;
    const QString corpo =
        obterTextoUrl(cliente, montarUrlPesquisa(inicio, textoAscii(palavras), posicaoData, posicaoOrdem));
    // The 2015 page's entries are read from the feed's lines, as they always were.
    QList<EntradaPesquisa> entradas;
    montarPaginaPesquisa(
        ModeloPesquisa{}, corpo, [] { QCoreApplication::processEvents(); }, &entradas);
    if (continuacao)
        *continuacao = entradas.size() >= maximoResultadosPesquisa
                           ? QString::number(inicio + maximoResultadosPesquisa)
                           : QString();
    return entradas;
}

std::unique_ptr<ListagemCanal> ServicoV2::listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                      QuantidadeCanal quantidade) {
    return std::make_unique<ListagemCanalFeed>(cliente, canal, quantidade);
}

} // namespace mirvane
