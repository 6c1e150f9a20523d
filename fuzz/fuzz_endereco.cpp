// The video address recognisers (of 2015 and of today): every text a user can paste into the box.
#include "comum.h"
#include "youtube/videoEndereco.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QString texto = QString::fromUtf8(fuzz::bytes(dados, tamanho));
    const bool endereco = ehEnderecoVideo(texto);
    const QString id = extrairIdVideo(texto);
    // A recognised address always yields a whole identifier.
    if (endereco && id.size() != 11)
        __builtin_trap();
    // Today's forms: an identifier of 11 characters of the alphabet, a start that is not negative.
    if (const auto hoje = reconhecerEnderecoVideo(texto)) {
        if (hoje->id.size() != 11 || hoje->inicio < 0)
            __builtin_trap();
        for (const QChar c : hoje->id)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_')
                __builtin_trap();
    }
    if (segundosInicio(texto) < -1)
        __builtin_trap();
    return 0;
}
