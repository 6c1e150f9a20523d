// The video address recogniser: every text a user can paste into the address box.
#include "comum.h"
#include "videoEndereco.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QString texto = QString::fromUtf8(fuzz::bytes(dados, tamanho));
    const bool endereco = ehEnderecoVideo(texto);
    const QString id = extrairIdVideo(texto);
    // A recognised address always yields a whole identifier.
    if (endereco && id.size() != 11)
        __builtin_trap();
    return 0;
}
