// The search page: a template (up to a line "@@FEED@@") and a search feed rendered through it.
#include "base/erro.h"
#include "comum.h"
#include "youtube/pesquisa.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const auto [modeloBruto, feed] =
        fuzz::dividir(fuzz::bytes(dados, tamanho), QByteArrayLiteral("\n@@FEED@@\n"));
    const ModeloPesquisa modelo = analisarModeloPesquisa(modeloBruto);
    try {
        montarPaginaPesquisa(modelo, QString::fromUtf8(feed));
    } catch (const Erro&) {
    }
    return 0;
}
