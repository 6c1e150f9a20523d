#include "consultaLote.h"

#include "enderecos.h"
#include "metadados.h"
#include "youtubeV3.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

#include <memory>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

// Failures running after which the rest of the list is no longer asked: whole batches of today's
// service, or single videos of a lookup one by one.
constexpr int lotesFalhosSeguidos = 2;
constexpr int idsFalhosSeguidos = 10;

DetalhesVideo detalhesDe(const DadosVideo& d, const QString& id) {
    DetalhesVideo r;
    r.id = id;
    r.titulo = d.titulo;
    r.canal = d.autor;
    r.canalId = d.idCanal;
    // oEmbed gives no duration: unknown, not zero.
    bool ok = false;
    const qint64 segundos = d.duracao.toLongLong(&ok);
    r.duracao = d.parcial || !ok ? -1 : segundos;
    r.data = d.dataEnvio; // already the user's short date; stored as it is
    return r;
}

struct EstadoBusca {
    AcessoYouTube acesso;
    int lotesFalhos = 0;
    int idsFalhos = 0;
    bool desistiu() const { return lotesFalhos >= lotesFalhosSeguidos || idsFalhos >= idsFalhosSeguidos; }
};

} // namespace

QList<DetalhesVideo> lerVideosV3(const QJsonObject& resposta) {
    QList<DetalhesVideo> r;
    for (const QJsonValue& valor : resposta.value("items"_L1).toArray()) {
        const QJsonObject item = valor.toObject();
        const QJsonObject snippet = item.value("snippet"_L1).toObject();
        DetalhesVideo d;
        d.id = item.value("id"_L1).toString();
        d.titulo = snippet.value("title"_L1).toString();
        if (d.id.isEmpty() || d.titulo.isEmpty())
            continue;
        d.canal = snippet.value("channelTitle"_L1).toString();
        d.canalId = snippet.value("channelId"_L1).toString();
        const QDateTime publicado =
            QDateTime::fromString(snippet.value("publishedAt"_L1).toString(), Qt::ISODate);
        if (publicado.isValid())
            d.data = publicado.toUTC().date().toString(Qt::ISODate);
        const QString ao = snippet.value("liveBroadcastContent"_L1).toString();
        if (ao == "live"_L1)
            d.duracao = duracaoAoVivo;
        else if (ao == "upcoming"_L1)
            d.duracao = duracaoAgendada;
        else {
            try {
                d.duracao = segundosDuracaoIso(
                    item.value("contentDetails"_L1).toObject().value("duration"_L1).toString());
            } catch (const Erro&) {
                d.duracao = -1;
            }
        }
        r.append(d);
    }
    return r;
}

QList<DetalhesVideo> consultarVideosV3(QNetworkAccessManager& cliente, const QString& chave,
                                       const QStringList& ids) {
    const QString consulta = u"part=snippet,contentDetails&maxResults=50&id="_s +
                             QString::fromLatin1(QUrl::toPercentEncoding(ids.join(u','), ","));
    return lerVideosV3(pedirApiV3(cliente, chave, u"videos"_s, consulta));
}

BuscaDetalhes novaBuscaDetalhes(QNetworkAccessManager& cliente, const AcessoYouTube& acesso) {
    auto estado = std::make_shared<EstadoBusca>();
    estado->acesso = acesso;
    return [&cliente, estado](const QStringList& ids) -> QList<DetalhesVideo> {
        if (estado->desistiu())
            throw Erro(u"The service did not answer; the lookups were given up."_s);
        const AcessoYouTube& a = estado->acesso;
        if (a.v3() && a.temChave()) {
            try {
                QList<DetalhesVideo> r = consultarVideosV3(cliente, a.chave, ids);
                estado->lotesFalhos = 0;
                return r;
            } catch (const ErroYouTube&) {
                // A refused key: the rest goes through oEmbed, as play does.
                estado->acesso.chave.clear();
            } catch (const Erro&) {
                ++estado->lotesFalhos;
                throw;
            }
        }
        QList<DetalhesVideo> r;
        for (const QString& id : ids) {
            if (estado->desistiu())
                break;
            DadosVideo dados;
            try {
                carregarVideo(cliente, estado->acesso, enderecoAssistir(id), dados);
                estado->idsFalhos = 0;
                if (!dados.titulo.isEmpty())
                    r.append(detalhesDe(dados, id));
            } catch (const ErroVideoIndisponivel&) {
                estado->idsFalhos = 0;
            } catch (const Erro&) {
                // The 2015 feed answers an unknown video with a plain error like any other failure:
                // one is a video, a long run of them is the service.
                ++estado->idsFalhos;
            }
        }
        return r;
    };
}

} // namespace mirvane
