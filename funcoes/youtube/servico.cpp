#include "youtube/servico.h"

#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/pesquisa.h"
#include "youtube/player.h"
#include "youtube/videoEndereco.h"

#include <QTimer>

namespace mirvane {

std::optional<EnderecoVideo> ServicoYouTube::reconhecerEndereco(const QString& texto) const {
    return reconhecerEnderecoVideo(texto);
}

QUrl ServicoYouTube::paginaSite(const QString&, qint64) const {
    // Today's embed refuses to play without a Referer: the player is made in a page of ours.
    return {};
}

void ServicoYouTube::carregarVideoLote(QNetworkAccessManager& cliente, const QString& id,
                                       DadosVideo& destino) {
    carregarVideo(cliente, id, destino);
}

std::optional<QList<DadosVideo>> ServicoYouTube::consultarLote(QNetworkAccessManager& cliente,
                                                               const QStringList& ids,
                                                               const std::function<void(int)>& consultados) {
    enum class Resposta { semId, achado, naoDa, falhou, semServico };
    const auto consultar = [&](const QString& id, DadosVideo& v) {
        // What is no id (a damaged list) is a video the service does not give, as on v3.
        if (!ehIdVideo(id))
            return Resposta::semId;
        try {
            carregarVideoLote(cliente, id, v);
            if (v.id.isEmpty())
                v.id = id;
            return Resposta::achado;
        } catch (const ErroTempoEsgotado&) {
            throw; // the next video would wait out the time-out too
        } catch (const ErroCancelado&) {
            throw;
        } catch (const ErroVideoIndisponivel&) {
            return Resposta::naoDa;
        } catch (const ErroVideoBloqueado&) {
            // A video the service will not give is left out; the others still come.
            return Resposta::naoDa;
        } catch (const ErroResposta& e) {
            // A 429 goes to the caller, which may wait as it asks.
            if (e.muitosPedidos())
                throw;
            // A consent page or an instance that cannot reach YouTube would answer the rest alike: the
            // batch is not asked, once, rather than every video refused.
            return e.servicoFora() ? Resposta::semServico : Resposta::falhou;
        } catch (const ErroYouTube&) {
            return Resposta::semServico;
        } catch (const ErroPaginaMudou&) {
            return Resposta::semServico;
        } catch (const ErroSemInstancia&) {
            return Resposta::semServico;
        } catch (const Erro&) {
            return Resposta::falhou;
        }
    };
    // The 2015 feed answers an unknown video with a plain error like any other failure: one is a video,
    // a run of them is the service (no network, a stall), whose every time-out is not waited out, and
    // so is a batch in which nothing answered but such errors.
    constexpr int falhasSeguidas = 10;
    QList<DadosVideo> videos;
    int falhas = 0;
    bool respondeu = false;
    int feitos = 0;
    for (const QString& id : ids.mid(0, 50)) {
        DadosVideo v;
        const Resposta r = consultar(id, v);
        if (consultados)
            consultados(++feitos);
        switch (r) {
        case Resposta::semId:
            break;
        case Resposta::achado:
            videos.append(v);
            [[fallthrough]];
        case Resposta::naoDa:
            falhas = 0;
            respondeu = true;
            break;
        case Resposta::falhou:
            if (++falhas >= falhasSeguidas)
                return std::nullopt;
            break;
        case Resposta::semServico:
            return std::nullopt;
        }
    }
    if (!respondeu && falhas > 0)
        return std::nullopt;
    return videos;
}

// The default for a service that has every order: the position comes back unchanged.
// ServicoInvidious overrides it for rating.
OrdemOferecida ServicoYouTube::ordem(int posicaoOrdem, const Catalogo&) const {
    OrdemOferecida o;
    o.posicao = posicaoOrdem;
    return o;
}

CanalResolvido ServicoYouTube::resolverCanal(QNetworkAccessManager&, const PedidoCanal& pedido) {
    if (pedido.tipo != PedidoCanal::Tipo::id)
        throw ErroCanal(559, QStringLiteral("This service cannot look channels up by name: ") + pedido.valor);
    return CanalResolvido{pedido.valor, {}, {}};
}

QString enderecoPedidoCanal(const PedidoCanal& pedido) {
    // Only data for the service, never opened.
    const QString site = QStringLiteral("https://www.youtube.com/");
    switch (pedido.tipo) {
    case PedidoCanal::Tipo::id:
        return site + QStringLiteral("channel/") + pedido.valor;
    case PedidoCanal::Tipo::handle:
        return site + pedido.valor;
    case PedidoCanal::Tipo::usuario:
        return site + QStringLiteral("user/") + pedido.valor;
    case PedidoCanal::Tipo::personalizado:
        break;
    }
    return site + QStringLiteral("c/") + pedido.valor;
}

QString ServicoYouTube::explicarRecusa(ErroYouTube::Motivo motivo, bool, const Catalogo& catalogo) const {
    // The exception is built only to look up the message number that belongs to the motive; it is
    // not thrown.
    return catalogo.texto(ErroYouTube(motivo, QString()).mensagem());
}

void ServicoYouTube::testar(QNetworkAccessManager&, QObject* contexto,
                            std::function<void(ResultadoTeste)> fim) {
    // Reports success without any request, for services that do not override it. It goes through
    // the event loop so that callers get the result after testar returns, as with a real test.
    QTimer::singleShot(0, contexto, [fim = std::move(fim)] { fim(ResultadoTeste{339, true}); });
}

QStringList nomesServicos() {
    // The order of Options' list: the two of old first, as they always stood.
    return {QStringLiteral("v3"), QStringLiteral("v2"), QStringLiteral("web"), QStringLiteral("invidious")};
}

int mensagemNomeServico(const QString& servico) {
    // Runs parallel to nomesServicos: "web" has index 2 and gives 330. An unknown name has index
    // -1, for which value() returns the default, also 330. A service added to one list needs its
    // place in the other.
    const QList<int> nomes{176, 177, 330, 331};
    return nomes.value(int(nomesServicos().indexOf(servico)), 330);
}

QString textoErroServico(const std::exception& e, const ServicoYouTube& servico, const Catalogo& catalogo,
                         const QString& outro) {
    if (const auto* recusa = dynamic_cast<const ErroYouTube*>(&e))
        return servico.explicarRecusa(recusa->motivo(), false, catalogo);
    if (const auto* indisponivel = dynamic_cast<const ErroVideoIndisponivel*>(&e))
        return catalogo.texto(indisponivel->mensagem());
    const auto comMotivo = [&catalogo](int mensagem, const QString& motivo) {
        return motivo.isEmpty() ? catalogo.texto(mensagem)
                                : catalogo.texto(mensagem) + QStringLiteral("\r\n\r\n") + motivo;
    };
    if (const auto* bloqueado = dynamic_cast<const ErroVideoBloqueado*>(&e))
        return comMotivo(bloqueado->mensagem(), bloqueado->texto());
    if (const auto* resposta = dynamic_cast<const ErroResposta*>(&e))
        return comMotivo(resposta->mensagem(), resposta->motivo());
    if (dynamic_cast<const ErroRespostaGrande*>(&e))
        return catalogo.texto(434);
    if (const auto* mudou = dynamic_cast<const ErroPaginaMudou*>(&e))
        return catalogo.texto(mudou->mensagem());
    if (const auto* semInstancia = dynamic_cast<const ErroSemInstancia*>(&e))
        return catalogo.texto(semInstancia->mensagem());
    return outro;
}

} // namespace mirvane
