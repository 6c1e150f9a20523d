#pragma once

// Everything the windows call: one include for all the shared functions.
#include "arquivoIni.h"
#include "catalogo.h"
#include "enderecos.h"
#include "erro.h"
#include "metadados.h"
#include "pastas.h"
#include "player.h"
#include "textoJson.h"
#include "videoEndereco.h"
