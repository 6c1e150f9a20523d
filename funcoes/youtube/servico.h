#pragma once

// The one seam between the commands and a YouTube service. Each service (v2: the 2015 feeds, v3: the
// Data API with a key, web: the JSON API of YouTube's own page, invidious: an instance the user names)
// is one class behind this interface, in a file of its own in this folder; a command asks
// novoServicoYouTube (youtube/servicos.h) for the one the settings choose, once, at its start, and never
// branches on which it got. Windows, the library and the results page only see the program's own records.
//
// Waiting: play, details and search stay what the commands expect today, synchronous calls that wait
// in a nested loop (Espera) under the busy state and throw on failure; the channel listing stays
// asynchronous (ListagemCanal signals from the event loop), and so does the key/instance test.
//
// Failures every service throws alike: Erro (message 128 for play/search, 117 for a listing),
// ErroYouTube (a refused key: its own message), ErroVideoBloqueado (430 + the service's reason),
// ErroResposta (a consent page, a 429, a damaged answer, one about another video, an instance's web
// page or refusal: each its own message, with the reason where there is one), ErroRespostaGrande
// (434), ErroPaginaMudou (270: the answer holds nothing the reader knows).

#include "youtube/canalEndereco.h"
#include "youtube/erros.h"
#include "youtube/listagemCanal.h"
#include "youtube/registros.h"
#include "youtube/videoEndereco.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace mirvane {

class Catalogo;

// What the results window's order list offers on a service: an order it lacks is served by the
// nearest it has (posicao), and the window shows that item disabled with the hint.
struct OrdemOferecida {
    bool exata = true;
    int posicao = 0; // the position of the order actually asked for
    QString dica;    // why it is only near (catalogue text); empty when exata
};

// What a key or an instance answered when tried (Options' try button): the catalogue message that
// says it, and whether it works.
struct ResultadoTeste {
    int mensagem = 0;
    bool funciona = false;
};

class ServicoYouTube {
public:
    virtual ~ServicoYouTube() = default;

    // "v2", "v3", "web", "invidious": the value of [youtube] servico.
    virtual QString nome() const = 0;

    // The video a text names (the address box), with the second it asks to start at: for v2 the
    // watch addresses of the 2015 recogniser, for the others the forms people copy today. Nothing when
    // the text names no video this service plays.
    virtual std::optional<EnderecoVideo> reconhecerEndereco(const QString& texto) const;

    // The play lookup of the video idVideo: fills destino (redefinir() first), throws keeping what was
    // read (ErroVideoIndisponivel for what is no identifier, before anything is asked). A key the service
    // refused but played past (v3 through oEmbed) is given back for the caller to tell.
    virtual std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente,
                                                             const QString& idVideo, DadosVideo& destino) = 0;
    // The site's own player page for the video (the 2015 service, whose player reports nothing),
    // starting at inicio seconds when above 0; empty: the video plays in our page of the player API.
    virtual QUrl paginaSite(const QString& idVideo, qint64 inicio) const;

    // The details list of the details window: likes, dislikes, title, duration, id, views, date,
    // author, description, channel id; "X" where unknown.
    virtual QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& idVideo) = 0;

    // Up to 50 videos by id, for the library's imports: v3 in one videos.list (a key it refuses: on
    // through oEmbed, as play does), the others one lookup a video (carregarVideoLote). The videos
    // found come in the order asked, each with its id; an id the service does not give (removed,
    // private, blocked) is left out. None when the service could not be asked at all (no network, a
    // changed page, no instance, a consent page, an instance that cannot reach YouTube, ten lookups
    // running that failed, or failures alone in the batch), so that the caller keeps what it has and
    // counts the batch as not asked. A request that timed out (ErroTempoEsgotado), a 429 (ErroResposta,
    // with its Retry-After) and the user's Cancel (ErroCancelado) end the batch at once and go to the
    // caller, which tells a stalled service or waits as asked. consultados, when given, is told how many
    // of the ids have been asked so far (after each video where they are asked one by one), so that a wait
    // can count them.
    virtual std::optional<QList<DadosVideo>> consultarLote(QNetworkAccessManager& cliente,
                                                           const QStringList& ids,
                                                           const std::function<void(int)>& consultados = {});

    // One page of a search's results: words as typed, the positions of the window's date
    // (any/today/week/month) and order (date/viewCount/relevance/rating) lists; at most 50 entries, in
    // the order the service gives them. continuacao, when given, says where the page starts (empty: the
    // first) and is given back the token of the page after it (empty: there is none); it means nothing
    // outside the service that made it.
    virtual QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                             int posicaoData, int posicaoOrdem, const QDateTime& agora,
                                             const TextosPesquisa& textos,
                                             QString* continuacao = nullptr) = 0;
    // How the order at that position is served here; the hint comes from the catalogue.
    virtual OrdemOferecida ordem(int posicaoOrdem, const Catalogo& catalogo) const;

    // The listing of a channel's uploads (id "UC...", handle "@name" or 2015 user name), not started.
    virtual std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                       QuantidadeCanal quantidade) = 0;

    // The channel a typed text names (reconhecerCanal), for following it: an id as it is; a handle, a
    // 2015 user name or a custom address looked up through the service, waiting as the details lookup
    // does. Throws ErroCanal when the service has no channel of that name (560) or cannot look names up
    // (559: v2), and as the other lookups for the rest.
    virtual CanalResolvido resolverCanal(QNetworkAccessManager& cliente, const PedidoCanal& pedido);

    // What the user is told of a key the service refused (tocaSemChave: the video played without it).
    virtual QString explicarRecusa(ErroYouTube::Motivo motivo, bool tocaSemChave,
                                   const Catalogo& catalogo) const;

    // Tries the key (v3) or the instance (invidious) without waiting; fim runs from the event loop
    // unless contexto goes first. Services without either answer at once that they need nothing.
    virtual void testar(QNetworkAccessManager& cliente, QObject* contexto,
                        std::function<void(ResultadoTeste)> fim);

protected:
    // One video of the default consultarLote: the play lookup, unless the service has a lighter one
    // that still gives the title, the channel and the duration (an import stores no likes).
    virtual void carregarVideoLote(QNetworkAccessManager& cliente, const QString& id, DadosVideo& destino);
};

// The service the settings choose, with what it needs (read and written by the settings,
// Configuracao::escolhaServico).
struct EscolhaServico {
    QString servico;              // v2, v3, web, invidious
    QString chave;                // v3: the user's Data API key; empty = none
    bool chaveDoAmbiente = false; // the key came from MIRVANE_YOUTUBE_KEY, not from the settings
    QString instancia;            // invidious: base address of the instance
};
// The values of servico, in the order Options lists them.
QStringList nomesServicos();
// The catalogue message that names a service to the user.
int mensagemNomeServico(const QString& servico);

// The site's address of the channel a PedidoCanal names, as the services' lookups take it.
QString enderecoPedidoCanal(const PedidoCanal& pedido);

// What a command tells of a failure of the service: a refused key, a video the service does not give
// or will not play (430 and its reason), an answer that says something else than the video (its own
// message, and the service's reason as plain text), an answer too large (434), a changed page (270),
// no instance or one that is no http address (347, 442); outro for anything else.
QString textoErroServico(const std::exception& e, const ServicoYouTube& servico, const Catalogo& catalogo,
                         const QString& outro);

} // namespace mirvane
