#pragma once

#include "formatos/importacaoBiblioteca.h"

#include <memory>

class QNetworkAccessManager;

namespace mirvane {

class ServicoYouTube;
struct DadosVideo;

// What the lookups of one import came to, shared by the search function and the summary.
struct EstadoConsulta {
    // The service asked to be asked less often (HTTP 429) without a wait it is worth waiting out, or
    // again after the waits: the rest was not asked.
    bool muitosPedidos = false;
};

// Titles, channels and durations of videos a file names only by their ids, looked up through the
// service the command chose, one consultarLote a batch (v3 with a key: one videos.list; the others one
// lookup a video). A video the service does not give is left out of the answer. The rest is not asked,
// and keeps its ids as titles, once the service counts as down for the import: at the first request that
// timed out, or after two batches running that it could not be asked for (no network, a changed page),
// so that a long list does not wait out every time-out. A 429 is waited out when its Retry-After asks for
// no longer than a request's time-out, at most three times a batch; otherwise the lookups end there
// (estado, when given, says so). A client whose requests were given up (cancelarPedidos) ends the
// lookups with ErroCancelado, as soon as the request under way ends. cliente must outlive the function.
ConsultaDetalhes novaConsultaDetalhes(QNetworkAccessManager& cliente, std::shared_ptr<ServicoYouTube> servico,
                                      std::shared_ptr<EstadoConsulta> estado = {});

// What the library stores of a video a service gave.
DetalhesVideo detalhesDoServico(const DadosVideo& dados);

} // namespace mirvane
