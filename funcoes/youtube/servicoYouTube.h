#pragma once

#include "base/erro.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace mirvane {

class ArquivoIni;
class Catalogo;
struct DadosVideo;

// Which YouTube service the program talks to: the Data API v3 of today, or the 2015 layout (v2).
enum class Servico { v2, v3 };

struct AcessoYouTube {
    Servico servico = Servico::v3;
    QString chave;                // the user's Data API key; empty = none
    bool chaveDoAmbiente = false; // the key came from MIRVANE_YOUTUBE_KEY, not from the settings
    bool v3() const { return servico == Servico::v3; }
    bool temChave() const { return !chave.isEmpty(); }
};

// [youtube] servico ("v2"; anything else, and no value, is v3) and chave. The environment variable
// MIRVANE_YOUTUBE_KEY, when not empty, replaces the key for this run (unless comAmbiente is false:
// the key as stored).
AcessoYouTube lerAcessoYouTube(const ArquivoIni& config, bool comAmbiente = true);
// Writes both values (and instancia as it is: a choice made today). The file then holds a key, so it
// is made readable by its owner alone.
bool gravarAcessoYouTube(ArquivoIni& config, Servico servico, const QString& chave);
QString nomeServico(Servico servico);

// What the service said when it refused a request, each with a message of its own.
class ErroYouTube : public Erro {
public:
    enum class Motivo { chaveInvalida, cotaEsgotada, acessoNaoConfigurado, semChave };
    ErroYouTube(Motivo motivo, QString texto) : Erro(std::move(texto)), motivo_(motivo) {}
    Motivo motivo() const noexcept { return motivo_; }
    // Number of the catalogue message that tells the user.
    int mensagem() const noexcept;

private:
    Motivo motivo_;
};

// What the user is told of a refused key: why, and where to mend it (Options, or the environment
// variable the key came from); tocaSemChave adds that the video plays without it. A key that is missing
// has its own message (173).
QString explicarRecusaChave(ErroYouTube::Motivo motivo, const AcessoYouTube& acesso, bool tocaSemChave,
                            const Catalogo& catalogo);

// A video YouTube does not give: it does not exist (or is private), or its owner forbids playing it
// outside YouTube.
class ErroVideoIndisponivel : public Erro {
public:
    ErroVideoIndisponivel(bool incorporacaoProibida, QString texto)
        : Erro(std::move(texto)), incorporacaoProibida_(incorporacaoProibida) {}
    bool incorporacaoProibida() const noexcept { return incorporacaoProibida_; }
    int mensagem() const noexcept { return incorporacaoProibida_ ? 251 : 250; }

private:
    bool incorporacaoProibida_;
};

// What YouTube says of a key, tried with one request of one quota unit.
enum class ResultadoChave { funciona, invalida, semCota, acessoNaoConfigurado, semChave, semResposta };
// Tries the key without waiting: fim gets the result from the event loop, unless contexto goes
// first (the request is then given up and fim is not called). An empty key asks nothing. The whole
// answer must come within the transfer time-out.
void testarChave(QNetworkAccessManager& cliente, const QString& chave, QObject* contexto,
                 std::function<void(ResultadoChave)> fim);
// Number of the catalogue message that says it in plain words.
int mensagemResultadoChave(ResultadoChave resultado);

// True when the address box holds a video address for the service: in v2 the recogniser of the
// 2015 program, in v3 the forms people copy today.
bool ehEnderecoVideoServico(const AcessoYouTube& acesso, const QString& texto);

// The play lookup: the v2 feed; in v3 videos.list with the key, or oEmbed without one (title and
// channel only). Playing needs no key: when YouTube refuses the key, the video is looked up through
// oEmbed instead and the refusal is given back, for the caller to tell. Throws Erro
// (ErroVideoIndisponivel for a video YouTube does not give; ErroYouTube for a missing key).
std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const AcessoYouTube& acesso,
                                                 const QString& endereco, DadosVideo& destino);

// The details list of the video details window, from the service chosen (see consultarDetalhesVideo).
QStringList consultarDetalhes(QNetworkAccessManager& cliente, const AcessoYouTube& acesso,
                              const QString& endereco);

} // namespace mirvane
