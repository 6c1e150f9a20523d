#pragma once

#include "youtube/servico.h"

#include <memory>

namespace mirvane {

// The service a command works with, made from the settings' choice read at the command's start (an
// unknown name is the keyless web service).
std::unique_ptr<ServicoYouTube> novoServicoYouTube(const EscolhaServico& escolha);

} // namespace mirvane
