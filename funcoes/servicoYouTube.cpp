#include "servicoYouTube.h"

#include "arquivoIni.h"
#include "enderecos.h"
#include "metadados.h"
#include "textoJson.h"
#include "videoEndereco.h"
#include "youtubeV3.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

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
    // Only its owner may read the file from the moment it holds the key.
    config.definirSigiloso(true);
    // The key is written only once the service name has been; if the key then fails, the result is
    // false although the new service name was accepted.
    return config.gravarTexto(secao, QStringLiteral("servico"), nomeServico(servico)) &&
           config.gravarTexto(secao, QStringLiteral("chave"), chave.trimmed());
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

void testarChave(QNetworkAccessManager& cliente, const QString& chave, QObject* contexto,
                 std::function<void(ResultadoChave)> fim) {
    const QString k = chave.trimmed();
    if (k.isEmpty()) {
        QTimer::singleShot(0, contexto, [fim = std::move(fim)] { fim(ResultadoChave::semChave); });
        return;
    }
    // Any video will do: an answer without items still says that the key was accepted.
    QNetworkRequest pedido{QUrl(enderecos().apiV3 + QStringLiteral("/videos?part=id&id=jNQXAC9IVRw"))};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setRawHeader(QByteArrayLiteral("X-Goog-Api-Key"), k.toUtf8());
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    QNetworkReply* resposta = cliente.get(pedido);
    // A body that trickles in must end too; a window that goes gives the request up.
    QTimer::singleShot(tempoLimiteTransferencia(), resposta, &QNetworkReply::abort);
    QObject::connect(contexto, &QObject::destroyed, resposta, [resposta, contexto] {
        // What is left of contexto is not told.
        resposta->disconnect(contexto);
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, resposta, &QObject::deleteLater);
    QObject::connect(resposta, &QNetworkReply::finished, contexto, [resposta, fim = std::move(fim)] {
        const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ResultadoChave r = ResultadoChave::semResposta;
        if (status >= 400) {
            switch (motivoRecusa(resposta->readAll()).value_or(ErroYouTube::Motivo::semChave)) {
            case ErroYouTube::Motivo::chaveInvalida:
                r = ResultadoChave::invalida;
                break;
            case ErroYouTube::Motivo::cotaEsgotada:
                r = ResultadoChave::semCota;
                break;
            case ErroYouTube::Motivo::acessoNaoConfigurado:
                r = ResultadoChave::acessoNaoConfigurado;
                break;
            case ErroYouTube::Motivo::semChave: // an error that says nothing of the key
                break;
            }
        } else if (status > 0 && resposta->error() == QNetworkReply::NoError) {
            r = ResultadoChave::funciona;
        }
        fim(r);
    });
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
