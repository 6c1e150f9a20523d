#include "formatos/consultaLote.h"

#include "base/erro.h"
#include "base/espera.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/registros.h"
#include "youtube/servico.h"

#include <QNetworkAccessManager>

namespace mirvane {

namespace {

// Batches running that the service could not be asked for, after which the rest is not asked.
constexpr int lotesFalhosSeguidos = 2;
// Waits a 429 gets in one batch before the lookups end.
constexpr int esperasPorLote = 3;

// The wait a 429 asked for, given up at once with the client's requests.
void esperarPedido(const QNetworkAccessManager& cliente, qint64 segundos) {
    Espera espera;
    espera.limite(static_cast<int>(segundos * 1000)).desistirSe([&cliente] {
        return pedidosCancelados(cliente);
    });
    if (espera.esperar() == FimEspera::desistiu)
        throw ErroCancelado();
}

} // namespace

DetalhesVideo detalhesDoServico(const DadosVideo& dados) {
    DetalhesVideo r;
    r.id = dados.id;
    r.titulo = dados.titulo;
    r.canal = dados.autor;
    r.canalId = dados.idCanal;
    // oEmbed gives no duration: unknown; a live or upcoming broadcast keeps its mark.
    bool ok = false;
    const qint64 segundos = dados.duracao.toLongLong(&ok);
    r.duracao = dados.parcial || !ok ? 0 : segundos;
    r.data = dados.dataEnvio; // already the user's short date; stored as it is
    return r;
}

ConsultaDetalhes novaConsultaDetalhes(QNetworkAccessManager& cliente, std::shared_ptr<ServicoYouTube> servico,
                                      std::shared_ptr<EstadoConsulta> estado) {
    auto falhas = std::make_shared<int>(0);
    if (!estado)
        estado = std::make_shared<EstadoConsulta>();
    return [&cliente, servico = std::move(servico), falhas, estado](
               const QStringList& ids, const std::function<void(int)>& consultados) -> QList<DetalhesVideo> {
        if (pedidosCancelados(cliente))
            throw ErroCancelado();
        if (*falhas >= lotesFalhosSeguidos)
            throw Erro(QStringLiteral("The service did not answer; the lookups were given up."));
        std::optional<QList<DadosVideo>> achados;
        for (int esperas = 0;; ++esperas) {
            try {
                achados = servico->consultarLote(cliente, ids, consultados);
                break;
            } catch (const ErroTempoEsgotado&) {
                // A service that let one request time out will let the next ones too: it is down for the
                // rest of the import.
                *falhas = lotesFalhosSeguidos;
                throw;
            } catch (const ErroResposta& e) {
                if (!e.muitosPedidos())
                    throw;
                const bool esperar = e.esperaSegundos() >= 0 && esperas < esperasPorLote &&
                                     e.esperaSegundos() * 1000 <= tempoLimiteTransferencia();
                if (!esperar) {
                    *falhas = lotesFalhosSeguidos;
                    estado->muitosPedidos = true;
                    throw;
                }
                esperarPedido(cliente, e.esperaSegundos());
            }
        }
        if (!achados) {
            ++*falhas;
            throw Erro(QStringLiteral("The service could not be asked."));
        }
        *falhas = 0;
        QList<DetalhesVideo> r;
        r.reserve(achados->size());
        for (const DadosVideo& d : *achados)
            if (!d.id.isEmpty() && !d.titulo.isEmpty())
                r.append(detalhesDoServico(d));
        return r;
    };
}

} // namespace mirvane
