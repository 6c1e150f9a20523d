// The JSON reader of the feeds: parsing, the path reader and the value texts, with the paths the
// program reads and, after a NUL byte, a path of the input's own.
#include "base/erro.h"
#include "base/textoJson.h"
#include "comum.h"
#include "youtube/metadados.h"

#include <QString>

#include <array>

// No result is compared with an expected value: a run fails by crashing or by letting out an
// exception that is not an Erro.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    // The bytes "a.b", NUL, "{}" give the path "a.b" and the body "{}". Without a NUL the path is
    // empty and all the input is JSON; later NULs stay in the body.
    const auto [caminhoProprio, corpo] = fuzz::dividir(fuzz::bytes(dados, tamanho), QByteArray(1, '\0'));
    QJsonDocument doc;
    try {
        doc = analisarJson(QString::fromUtf8(corpo));
    } catch (const Erro&) {
        // Refusing malformed text is a normal outcome, and there is then no document to walk.
        return 0;
    }
    // Besides plain members these cover an index far into a list (49) and indexes in a row on one
    // name.
    static const std::array<const char*, 14> caminhos{"entry.title.$t",
                                                      "entry.media$group.yt$duration.seconds",
                                                      "entry.media$group.yt$videoid.$t",
                                                      "entry.yt$statistics.viewCount",
                                                      "entry.media$group.yt$uploaderId.$t",
                                                      "entry.media$group.yt$uploaded.$t",
                                                      "entry.author[0].name.$t",
                                                      "entry.media$group.media$description.$t",
                                                      "entry.yt$rating.numLikes",
                                                      "entry.yt$rating.numDislikes",
                                                      "build",
                                                      "feed.entry[0].id.$t",
                                                      "feed.entry[49].media$group.media$thumbnail[0].url",
                                                      "a[0][1][2].b"};
    QStringList caminhosLidos;
    for (const char* c : caminhos)
        caminhosLidos.append(QString::fromLatin1(c));
    if (!caminhoProprio.isEmpty())
        caminhosLidos.append(QString::fromUtf8(caminhoProprio));
    for (const QString& c : caminhosLidos) {
        try {
            // A path that leads nowhere may throw, which skips only this path; the outer catch
            // lets the next one be tried.
            const QString texto = textoValor(valorCaminho(doc, c));
            // Counts and dates go through the same formatting as when they are shown.
            try {
                formatarMilhares(texto);
            } catch (const Erro&) {
            }
            // Has its own try so that text refused as a number still reaches the date reader.
            try {
                dataEnvioLocal(texto);
            } catch (const Erro&) {
            }
        } catch (const Erro&) {
        }
    }
    return 0;
}
