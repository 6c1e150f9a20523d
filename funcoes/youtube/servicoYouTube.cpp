#include "youtube/servicoYouTube.h"

#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/apiV3.h"
#include "youtube/metadados.h"
#include "youtube/v2.h"
#include "youtube/v3.h"
#include "youtube/videoEndereco.h"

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
    if (comAmbiente && !doAmbiente.isEmpty()) {
        a.chave = doAmbiente;
        a.chaveDoAmbiente = true;
    }
    return a;
}

bool gravarAcessoYouTube(ArquivoIni& config, Servico servico, const QString& chave) {
    // Only its owner may read the file from the moment it holds the key.
    config.definirSigiloso(true);
    // instancia, kept as it is, marks the choice as one made today (see lerEscolhaServico).
    return config.gravarTexto(secao, QStringLiteral("servico"), nomeServico(servico)) &&
           config.gravarTexto(secao, QStringLiteral("chave"), chave.trimmed()) &&
           config.gravarTexto(secao, QStringLiteral("instancia"),
                              config.lerTexto(secao, QStringLiteral("instancia")));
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

QString explicarRecusaChave(ErroYouTube::Motivo motivo, const AcessoYouTube& acesso, bool tocaSemChave,
                            const Catalogo& catalogo) {
    const ErroYouTube recusa(motivo, QString());
    if (motivo == ErroYouTube::Motivo::semChave || (!acesso.chaveDoAmbiente && !tocaSemChave))
        return catalogo.texto(recusa.mensagem());
    // The reason alone, then what the play did, then where the key is mended.
    const int razao = motivo == ErroYouTube::Motivo::chaveInvalida  ? 253
                      : motivo == ErroYouTube::Motivo::cotaEsgotada ? 254
                                                                    : 255;
    QString texto = catalogo.texto(razao);
    if (tocaSemChave)
        texto += u' ' + catalogo.texto(252);
    return texto + u' ' + catalogo.texto(acesso.chaveDoAmbiente ? 257 : 256);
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
    limitarRedirecionamentos(pedido);
    QNetworkReply* resposta = cliente.get(pedido);
    limitarTamanhoResposta(resposta);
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

// The functions of the two services of old, kept for their callers: each is the service's own now.
bool ehEnderecoVideoServico(const AcessoYouTube& acesso, const QString& texto) {
    return acesso.v3() ? ServicoV3(acesso).ehEnderecoVideo(texto) : ServicoV2().ehEnderecoVideo(texto);
}

std::optional<ErroYouTube::Motivo> carregarVideo(QNetworkAccessManager& cliente, const AcessoYouTube& acesso,
                                                 const QString& endereco, DadosVideo& destino) {
    if (!acesso.v3())
        return ServicoV2().carregarVideo(cliente, endereco, destino);
    return ServicoV3(acesso).carregarVideo(cliente, endereco, destino);
}

QStringList consultarDetalhes(QNetworkAccessManager& cliente, const AcessoYouTube& acesso,
                              const QString& endereco) {
    if (!acesso.v3())
        return ServicoV2().consultarDetalhes(cliente, endereco);
    return ServicoV3(acesso).consultarDetalhes(cliente, endereco);
}

} // namespace mirvane
