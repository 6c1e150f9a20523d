#include "formatos/consultaLote.h"

#include "base/erro.h"
#include "youtube/metadados.h"
#include "youtube/servico.h"

namespace mirvane {

namespace {

// Batches running that the service could not be asked for, after which the rest is not asked.
constexpr int lotesFalhosSeguidos = 2;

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

BuscaDetalhes novaBuscaDetalhes(QNetworkAccessManager& cliente, std::shared_ptr<ServicoYouTube> servico) {
    auto falhas = std::make_shared<int>(0);
    return [&cliente, servico = std::move(servico), falhas](
               const QStringList& ids, const std::function<void(int)>& consultados) -> QList<DetalhesVideo> {
        if (*falhas >= lotesFalhosSeguidos)
            throw Erro(QStringLiteral("The service did not answer; the lookups were given up."));
        const std::optional<QList<DadosVideo>> achados = servico->consultarLote(cliente, ids, consultados);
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
