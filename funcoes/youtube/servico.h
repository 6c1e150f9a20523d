#pragma once

// The one seam between the commands and a YouTube service. Each service (v2: the 2015 feeds, v3: the
// Data API with a key, web: the JSON API of YouTube's own page, invidious: an instance the user names)
// is one class behind this interface, in a file of its own in this folder; a command asks
// novoServicoYouTube for the one the settings choose, once, at its start, and never branches on
// which it got. Windows, the library and the results page only see the program's own records.
//
// Waiting: play, details and search stay what the commands expect today, synchronous calls that wait
// in a nested loop (Espera) under the busy state and throw on failure; the channel listing stays
// asynchronous (ListagemCanal signals from the event loop), and so does the key/instance test.
//
// Failures every service throws alike: Erro (message 128 for play/search, 117 for a listing),
// ErroYouTube (a refused key: its own message), ErroVideoBloqueado (128 + the service's reason),
// ErroPaginaMudou (270: the answer holds nothing the reader knows).

#include "canalUploads.h"
#include "pesquisa.h"
#include "servicoYouTube.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace mirvane {

class ArquivoIni;
struct DadosVideo;
struct ModeloPesquisa;

// What the results window's order list offers on a service: an order it lacks is mapped to the
// nearest it has, and the window shows that item disabled with the hint.
struct OrdemOferecida {
    bool exata = true;
    QString dica; // why it is only near (catalogue text); empty when exata
};

// What a key or an instance answered when tried (Options' try button).
enum class ResultadoTeste {
    funciona,
    recusada,
    semCota,
    acessoNaoConfigurado,
    vazia,
    semResposta,
    paginaMudou
};

class ServicoYouTube {
public:
    virtual ~ServicoYouTube() = default;

    // "v2", "v3", "web", "invidious": the value of [youtube] servico.
    virtual QString nome() const = 0;

    // Whether the address box holds a video address this service plays (v2 the 2015 recogniser,
    // the others the forms people copy today).
    virtual bool ehEnderecoVideo(const QString& texto) const = 0;

    // The play lookup: fills destino (redefinir() first), throws keeping what was read.
    virtual void carregarVideo(QNetworkAccessManager& cliente, const QString& endereco,
                               DadosVideo& destino) = 0;

    // The details list of the details window: likes, dislikes, title, duration, id, views, date,
    // author, description, channel id; "X" where unknown.
    virtual QStringList consultarDetalhes(QNetworkAccessManager& cliente, const QString& endereco) = 0;

    // Search: words as typed, the positions of the window's date (any/today/week/month) and order
    // (date/viewCount/relevance/rating) lists; at most 50 entries with the values the page shows.
    virtual QList<EntradaPesquisa> pesquisar(QNetworkAccessManager& cliente, const QString& palavras,
                                             int posicaoData, int posicaoOrdem, const QDateTime& agora) = 0;
    // The results page. By default the entries above through the template; v2 overrides it to keep
    // rendering the feed lines as it does today.
    virtual QString paginaPesquisa(QNetworkAccessManager& cliente, const ModeloPesquisa& modelo,
                                   const QString& palavras, int posicaoData, int posicaoOrdem,
                                   const QDateTime& agora);
    // How the order at that position is served here.
    virtual OrdemOferecida ordem(int /*posicaoOrdem*/) const { return {}; }

    // The listing of a channel's uploads (id "UC...", handle "@name" or 2015 user name), not started.
    virtual std::unique_ptr<ListagemCanal> listarCanal(QNetworkAccessManager& cliente, const QString& canal,
                                                       QuantidadeCanal quantidade) = 0;

    // Tries the key (v3) or the instance (invidious) without waiting; fim runs from the event loop
    // unless contexto goes first. Services without either answer funciona at once.
    virtual void testar(QNetworkAccessManager& cliente, QObject* contexto,
                        std::function<void(ResultadoTeste)> fim) = 0;
};

// [youtube] servico (web when missing or unknown; a key in chave or MIRVANE_YOUTUBE_KEY with no
// servico keeps meaning v3), chave and instancia.
struct EscolhaServico {
    QString servico;   // v2, v3, web, invidious
    QString chave;     // v3
    QString instancia; // invidious: base address of the instance
};
EscolhaServico lerEscolhaServico(const ArquivoIni& config, bool comAmbiente = true);

// The service a command works with, made from the settings read at the command's start.
std::unique_ptr<ServicoYouTube> novoServicoYouTube(const EscolhaServico& escolha);

} // namespace mirvane
