// The reader of a channel's Atom feed: any answer the network may deliver in place of one.
#include "base/erro.h"
#include "comum.h"
#include "youtube/feedCanal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    try {
        const FeedCanal feed = lerFeedCanal(fuzz::bytes(dados, tamanho));
        // Every entry read names a video, and no feed gives more than the reader keeps.
        if (feed.entradas.size() > maximoEntradasFeed)
            __builtin_trap();
        for (const EntradaFeedCanal& e : feed.entradas)
            if (e.id.size() != 11 || e.titulo.size() > 1000)
                __builtin_trap();
    } catch (const Erro&) {
    }
    return 0;
}
