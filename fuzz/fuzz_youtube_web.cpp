// The readers of the keyless services: the answers of YouTube's own JSON API (search, player, next,
// browse, resolve_url) and of an Invidious instance, and the texts inside them.
#include "base/erro.h"
#include "comum.h"
#include "youtube/invidious.h"
#include "youtube/registros.h"
#include "youtube/web.h"

#include <QJsonDocument>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QByteArray corpo = fuzz::bytes(dados, tamanho);
    const QDateTime agora(QDate(2015, 3, 10), QTime(12, 0), Qt::UTC);
    const QString texto = QString::fromUtf8(corpo.left(200));
    dataRelativaWeb(texto, agora);
    visualizacoesExatasWeb(texto);
    segundosTextoWeb(texto);
    visualizacoesPesquisaWeb(texto);
    dataPublicacaoWeb(texto);
    textoSemMarcacao(QString::fromUtf8(corpo.left(4096)));
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    const QJsonObject resposta = doc.object();
    const auto tentar = [](const auto& passo) {
        try {
            passo();
        } catch (const Erro&) {
        }
    };
    tentar([&] {
        if (lerPesquisaWeb(resposta, agora).itens.size() > 50)
            __builtin_trap();
    });
    tentar([&] {
        DadosVideo v;
        lerPlayerWeb(resposta, QStringLiteral("mvNormal001"), v);
    });
    tentar([&] {
        if (lerDetalhesWeb(resposta, resposta, QStringLiteral("mvNormal001")).size() != 10)
            __builtin_trap();
    });
    // The likes of a next answer, read on their own: lerDetalhesWeb reaches them only past a player.
    if (const auto gostei = lerGosteiWeb(resposta); gostei && *gostei < 0)
        __builtin_trap();
    tentar([&] { lerPaginaCanalWeb(resposta, agora); });
    tentar([&] { lerResolverWeb(resposta); });
    tentar([&] {
        if (lerPesquisaInvidious(doc).size() > 50)
            __builtin_trap();
    });
    tentar([&] {
        DadosVideo v;
        lerVideoInvidious(resposta, QStringLiteral("mvNormal001"), v);
    });
    tentar([&] {
        if (lerDetalhesInvidious(resposta, QStringLiteral("mvNormal001")).size() != 10)
            __builtin_trap();
    });
    tentar([&] { lerCanalInvidious(doc); });
    tentar([&] { lerResolverInvidious(resposta); });
    // The answers as they come, whatever their status: every body is one of them or an error.
    for (const int status : {200, 404, 429, 500}) {
        const RespostaHttp r{status, QStringLiteral("Status"), corpo};
        tentar([&] { lerRespostaWeb(r, QStringLiteral("/player")); });
        for (const auto pedido : {PedidoInvidious::video, PedidoInvidious::pesquisa, PedidoInvidious::canal})
            tentar([&] { lerRespostaInvidious(r, QStringLiteral("/api/v1/videos/mvNormal001"), pedido); });
    }
    ehEstatisticasInvidious(doc);
    return 0;
}
