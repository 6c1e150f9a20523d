#pragma once

// Everything the windows call: one include for all the shared functions.
#include "arquivoIni.h"
#include "atualizacao.h"
#include "bancoDados.h"
#include "catalogo.h"
#include "enderecos.h"
#include "erro.h"
#include "manutencaoBanco.h"
#include "metadados.h"
#include "opcoes.h"
#include "pastas.h"
#include "pesquisa.h"
#include "player.h"
#include "textoJson.h"
#include "versaoMotor.h"
#include "videoEndereco.h"
