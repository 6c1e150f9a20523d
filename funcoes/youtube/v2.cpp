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

QString ServicoV2::paginaPesquisa(QNetworkAccessManager& cliente, const ModeloPesquisa& modelo,
                                  const QString& palavras, int posicaoData, int posicaoOrdem,
                                  const QDateTime&, const TextosPesquisa&, QList<EntradaPesquisa>& entradas) {
    // The 2015 page is rendered from the feed's lines, as it always was.
    const QString corpo =
        obterTextoUrl(cliente, montarUrlPesquisa(1, textoAscii(palavras), posicaoData, posicaoOrdem));
    return montarPaginaPesquisa(
        modelo, corpo, [] { QCoreApplication::processEvents(); }, &entradas);
}

QList<EntradaPesquisa> ServicoV2::pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                            int posicaoData, int posicaoOrdem, const QDateTime&,
                                            const TextosPesquisa&) {
    // The entries of the search feed have the fields of the uploads feed's entries (the channel aside).
    const QString corpo =
        obterTextoUrl(cliente, montarUrlPesquisa(1, textoAscii(palavras), posicaoData, posicaoOrdem));
    QList<EntradaPesquisa> entradas;
    for (const VideoCanal& v : lerVideosCanal(linhasPagina(corpo))) {
        EntradaPesquisa e;
        e.id = v.id;
        e.titulo = v.titulo;
        e.imagem = enderecoMiniatura(v.id);
        e.tempo = formatarDuracao(v.tempo.toLongLong());
        entradas.append(e);
    }
    return entradas.mid(0, maximoResultadosPesquisa);
}

std::unique_ptr<ListagemCanal> ServicoV2::listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                      QuantidadeCanal quantidade) {
    return std::make_unique<ListagemCanalFeed>(cliente, canal, quantidade);
}

} // namespace mirvane
