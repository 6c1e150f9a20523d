// The readers of other players' lists: any bytes a user may give to import, through the detector and
// through every reader of text.
#include "comum.h"
#include "formatos/importacao.h"

namespace {

using namespace mirvane;

void verificar(const ResultadoImportacao& r) {
    for (const ListaImportada& l : r.listas)
        for (const EntradaImportada& e : l.entradas)
            // Every reader gives only ids, the exchange file too.
            if (!ehIdVideo(e.id) || e.duracao < -1 || e.retomar < -1 || e.tempoSalvo < 0)
                __builtin_trap();
    for (const CanalImportado& c : r.canais)
        if (!c.id.isEmpty() && !ehIdCanal(c.id))
            __builtin_trap();
    if (r.ignorados < 0)
        __builtin_trap();
}

template <typename F> void tentar(F&& leitura) {
    try {
        leitura();
    } catch (const ErroImportacao&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray entrada = fuzz::bytes(dados, tamanho);
    tentar([&] { verificar(lerImportacao(entrada, QStringLiteral("x-videos.csv"))); });
    // The readers the detector would not pick for these bytes.
    for (FormatoImportacao f :
         {FormatoImportacao::takeoutPlaylists, FormatoImportacao::takeoutInscricoes, FormatoImportacao::opml,
          FormatoImportacao::takeoutHistorico, FormatoImportacao::freeTube,
          FormatoImportacao::freeTubeHistorico, FormatoImportacao::newPipeInscricoes,
          FormatoImportacao::invidious, FormatoImportacao::piped, FormatoImportacao::enderecos})
        tentar([&] { verificar(lerImportacao(entrada, QStringLiteral("x.txt"), f)); });
    return 0;
}
