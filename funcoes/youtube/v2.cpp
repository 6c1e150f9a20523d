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

bool ServicoV2::ehEnderecoVideo(const QString& texto) const {
    return mirvane::ehEnderecoVideo(texto);
}

std::optional<ErroYouTube::Motivo> ServicoV2::carregarVideo(QNetworkAccessManager& cliente,
                                                            const QString& endereco, DadosVideo& destino) {
    carregarVideoAtual(cliente, endereco, destino);
    return std::nullopt;
}

PaginaPlayer ServicoV2::paginaPlayer(const QString& endereco,
                                     const std::function<qint64(const QString&)>& tempoSalvo) const {
    PaginaPlayer p;
    p.endereco = QUrl(montarEnderecoPlayer(endereco, true, tempoSalvo));
    return p;
}

QStringList ServicoV2::consultarDetalhes(QNetworkAccessManager& cliente, const QString& endereco) {
    return consultarDetalhesVideo(cliente, endereco);
}

QString ServicoV2::paginaPesquisa(QNetworkAccessManager& cliente, const ModeloPesquisa& modelo,
                                  const QString& palavras, int posicaoData, int posicaoOrdem,
                                  const QDateTime&, const TextosPesquisa&) {
    // The 2015 page is rendered from the feed's lines, as it always was.
    const QString corpo =
        obterTextoUrl(cliente, montarUrlPesquisa(1, textoAscii(palavras), posicaoData, posicaoOrdem));
    return montarPaginaPesquisa(modelo, corpo, [] { QCoreApplication::processEvents(); });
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
