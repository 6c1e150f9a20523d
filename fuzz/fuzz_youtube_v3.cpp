// The readers of the answers of today's service: videos.list (one video or a batch of an import's
// lookups, item by item), search.list, playlistItems.list, their error format and the durations they give.
#include "base/erro.h"
#include "comum.h"
#include "youtube/apiV3.h"
#include "youtube/registros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QByteArray corpo = fuzz::bytes(dados, tamanho);
    try {
        if (segundosDuracaoIso(QString::fromUtf8(corpo)) < 0)
            __builtin_trap();
    } catch (const Erro&) {
    }
    motivoRecusa(corpo);
    const QJsonObject resposta = QJsonDocument::fromJson(corpo).object();
    const auto tentar = [](const auto& passo) {
        try {
            passo();
        } catch (const Erro&) {
        }
    };
    for (const QJsonValue& item : resposta.value(QStringLiteral("items")).toArray()) {
        tentar([&] {
            DadosVideo v;
            lerVideoV3(item.toObject(), v);
        });
        tentar([&] {
            if (lerDetalhesV3(item.toObject()).size() != 10)
                __builtin_trap();
        });
    }
    tentar([&] {
        QList<EntradaPesquisa> entradas = lerPesquisaV3(resposta, TextosPesquisa{});
        completarPesquisaV3(entradas, resposta, TextosPesquisa{});
    });
    tentar([&] {
        QList<VideoCanal> videos = lerPaginaCanalV3(resposta);
        completarDuracoesV3(videos, resposta);
    });
    return 0;
}
