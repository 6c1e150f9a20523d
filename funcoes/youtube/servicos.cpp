#include "youtube/servicos.h"

#include "youtube/invidiousServico.h"
#include "youtube/v2.h"
#include "youtube/v3.h"
#include "youtube/webServico.h"

namespace mirvane {

std::unique_ptr<ServicoYouTube> novoServicoYouTube(const EscolhaServico& escolha) {
    if (escolha.servico == QLatin1String("v2"))
        return std::make_unique<ServicoV2>();
    if (escolha.servico == QLatin1String("v3"))
        return std::make_unique<ServicoV3>(escolha.chave, escolha.chaveDoAmbiente);
    if (escolha.servico == QLatin1String("invidious"))
        return std::make_unique<ServicoInvidious>(escolha.instancia);
    return std::make_unique<ServicoWeb>();
}

} // namespace mirvane
