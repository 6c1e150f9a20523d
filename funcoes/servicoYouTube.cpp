#include "servicoYouTube.h"

#include "arquivoIni.h"
#include "metadados.h"
#include "videoEndereco.h"
#include "youtubeV3.h"

#include <QFile>

namespace mirvane {

namespace {
const QString secao = QStringLiteral("youtube");
} // namespace

AcessoYouTube lerAcessoYouTube(const ArquivoIni& config, bool comAmbiente) {
    AcessoYouTube a;
    const QString servico = config.lerTexto(secao, QStringLiteral("servico")).trimmed().toLower();
    a.servico = servico == QLatin1String("v2") ? Servico::v2 : Servico::v3;
    a.chave = config.lerTexto(secao, QStringLiteral("chave")).trimmed();
    const QString doAmbiente = qEnvironmentVariable("MIRVANE_YOUTUBE_KEY").trimmed();
    if (comAmbiente && !doAmbiente.isEmpty())
        a.chave = doAmbiente;
    return a;
}

bool gravarAcessoYouTube(ArquivoIni& config, Servico servico, const QString& chave) {
    const bool ok = config.gravarTexto(secao, QStringLiteral("servico"), nomeServico(servico)) &&
                    config.gravarTexto(secao, QStringLiteral("chave"), chave.trimmed());
    QFile::setPermissions(config.caminho(), QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}

QString nomeServico(Servico servico) {
    return servico == Servico::v2 ? QStringLiteral("v2") : QStringLiteral("v3");
}

int ErroYouTube::mensagem() const noexcept {
    switch (motivo_) {
    case Motivo::chaveInvalida:
        return 170;
    case Motivo::cotaEsgotada:
        return 171;
    case Motivo::acessoNaoConfigurado:
        return 172;
    case Motivo::semChave:
        return 173;
    }
    return 128;
}

ResultadoChave testarChave(QNetworkAccessManager& cliente, const QString& chave) {
    try {
        // Any video will do: an answer without items still says that the key was accepted.
        pedirApiV3(cliente, chave.trimmed(), QStringLiteral("videos"),
                   QStringLiteral("part=id&id=jNQXAC9IVRw"));
        return ResultadoChave::funciona;
    } catch (const ErroYouTube& e) {
        switch (e.motivo()) {
        case ErroYouTube::Motivo::chaveInvalida:
            return ResultadoChave::invalida;
        case ErroYouTube::Motivo::cotaEsgotada:
            return ResultadoChave::semCota;
        case ErroYouTube::Motivo::acessoNaoConfigurado:
            return ResultadoChave::acessoNaoConfigurado;
        case ErroYouTube::Motivo::semChave:
            return ResultadoChave::semChave;
        }
    } catch (const Erro&) {
    }
    return ResultadoChave::semResposta;
}

int mensagemResultadoChave(ResultadoChave resultado) {
    switch (resultado) {
    case ResultadoChave::funciona:
        return 181;
    case ResultadoChave::invalida:
        return 182;
    case ResultadoChave::semCota:
        return 183;
    case ResultadoChave::acessoNaoConfigurado:
        return 184;
    case ResultadoChave::semChave:
        return 185;
    case ResultadoChave::semResposta:
        break;
    }
    return 186;
}

bool ehEnderecoVideoServico(const AcessoYouTube& acesso, const QString& texto) {
    return acesso.v3() ? reconhecerEnderecoVideo(texto).has_value() : ehEnderecoVideo(texto);
}

namespace {
QString idV3(const QString& endereco) {
    const auto video = reconhecerEnderecoVideo(endereco);
    if (!video)
        throw Erro(QStringLiteral("Not a video address: ") + endereco);
    return video->id;
}
} // namespace

void carregarVideo(QNetworkAccessManager& cliente, const AcessoYouTube& acesso, const QString& endereco,
                   DadosVideo& destino) {
    if (!acesso.v3()) {
        carregarVideoAtual(cliente, endereco, destino);
        return;
    }
    destino.redefinir();
    const QString id = idV3(endereco);
    if (acesso.temChave())
        carregarVideoV3(cliente, acesso.chave, id, destino);
    else
        carregarVideoOembed(cliente, id, destino);
}

QStringList consultarDetalhes(QNetworkAccessManager& cliente, const AcessoYouTube& acesso,
                              const QString& endereco) {
    if (!acesso.v3())
        return consultarDetalhesVideo(cliente, endereco);
    const QString id = idV3(endereco);
    return acesso.temChave() ? consultarDetalhesV3(cliente, acesso.chave, id)
                             : consultarDetalhesOembed(cliente, id);
}

} // namespace mirvane
