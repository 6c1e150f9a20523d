// The line reader of pretty-printed feeds: every line of the input through the value reader.
#include "base/erro.h"
#include "base/textoJson.h"
#include "comum.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QString texto = QString::fromUtf8(fuzz::bytes(dados, tamanho));
    for (const QString& linha : texto.split(u'\n')) {
        try {
            valorLinhaJson(linha);
        } catch (const Erro&) {
        }
        textoDireita(linha, 11);
        parteTexto(linha, u'"', 3);
    }
    return 0;
}
