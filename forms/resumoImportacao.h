#pragma once

#include "biblioteca/bancoDados.h"

#include <QString>

namespace mirvane {

class Catalogo;
struct ResumoImportacao;

// Why a series of writes stopped (messages 240-242), empty when it did not.
QString textoParada(const Catalogo& idioma, BloqueioEscrita parada, int paradaEm);

// The summary of an import or a channel copy (message 112), after the reason it stopped, if it did.
QString textoResumo(const Catalogo& idioma, const ResumoImportacao& resumo);

} // namespace mirvane
