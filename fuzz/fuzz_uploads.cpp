// The line reader of a channel's uploads feed: any page the network may deliver.
#include "base/erro.h"
#include "comum.h"
#include "youtube/canalUploads.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QString corpo = QString::fromUtf8(fuzz::bytes(dados, tamanho));
    paginaComVideos(corpo);
    try {
        // Every video read has a duration of its own, "0" when its entry lacks one.
        for (const VideoCanal& v : lerPaginaCanal(linhasPagina(corpo)).videos)
            if (v.tempo.isEmpty())
                __builtin_trap();
    } catch (const Erro&) {
    }
    return 0;
}
