#pragma once

#include "formatos/importacaoBiblioteca.h"

#include <memory>

class QNetworkAccessManager;

namespace mirvane {

class ServicoYouTube;
struct DadosVideo;

// Titles, channels and durations of videos a file names only by their ids, looked up through the
// service the command chose, one consultarLote a batch (v3 with a key: one videos.list; the others one
// lookup a video). A video the service does not give is left out of the answer. When the service
// cannot be asked for two batches running (no network, a changed page), the rest is not asked and
// keeps its ids as titles, so that a long list does not wait out every time-out. cliente must outlive
// the function.
BuscaDetalhes novaBuscaDetalhes(QNetworkAccessManager& cliente, std::shared_ptr<ServicoYouTube> servico);

// What the library stores of a video a service gave.
DetalhesVideo detalhesDoServico(const DadosVideo& dados);

} // namespace mirvane
