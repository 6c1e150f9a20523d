#include "player.h"

#include "catalogo.h"
#include "enderecos.h"
#include "metadados.h"
#include "videoEndereco.h"

#include <QUrl>

namespace mirvane {

// The callback is asked with the identifier taken from endereco, not with the address itself. Both
// of its special results, -1 and 0, leave start= out; with autoplay and a saved 90 the address
// ends in &rel=0&autoplay=1&start=90.
QString montarEnderecoPlayer(const QString& endereco, bool autoplay,
                             const std::function<qint64(const QString& idVideo)>& tempoSalvo) {
    const QString id = extrairIdVideo(endereco);
    QString r = enderecos().site + QStringLiteral("/v/") + id +
                QStringLiteral("?enablejsapi=1&modestbranding=1&showinfo=0&fs=0&rel=0");
    if (autoplay)
        r += QStringLiteral("&autoplay=1");
    if (tempoSalvo) {
        const qint64 inicio = tempoSalvo(id);
        if (inicio > 0)
            r += QStringLiteral("&start=") + QString::number(inicio);
    }
    return r;
}

QString montarEnderecoEmbed(const QString& endereco,
                            const std::function<qint64(const QString& idVideo)>& tempoSalvo) {
    const std::optional<EnderecoVideo> video = reconhecerEnderecoVideo(endereco);
    const QString id = video ? video->id : QString();
    qint64 inicio = tempoSalvo ? tempoSalvo(id) : 0;
    // The saved time wins over the one in the address: saved 90 with an address asking for 30
    // gives start=90, while saved 0 or -1 gives start=30.
    if (inicio <= 0 && video)
        inicio = video->inicio;
    QString r = enderecoEmbed(id) + QStringLiteral("?autoplay=1");
    if (inicio > 0)
        r += QStringLiteral("&start=") + QString::number(inicio);
    r += QStringLiteral("&rel=0&fs=0&enablejsapi=1&origin=") +
         QString::fromLatin1(QUrl::toPercentEncoding(origemDe(enderecos().paginaPlayer)));
    return r;
}

QString montarPaginaPlayer(const QString& enderecoEmbed) {
    // The address goes into a quoted attribute, so its & and quotes become character references;
    // the browser turns them back before it asks for the frame.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<meta name=\"referrer\" content=\"strict-origin-when-cross-origin\">"
                          "<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}"
                          "iframe{display:block;border:0;width:100%;height:100%}</style></head><body>"
                          "<iframe id=\"player\" src=\"") +
           enderecoEmbed.toHtmlEscaped() +
           QStringLiteral("\" allow=\"autoplay; encrypted-media; picture-in-picture; fullscreen\" "
                          "referrerpolicy=\"strict-origin-when-cross-origin\"></iframe></body></html>\n");
}

QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo) {
    QString r =
        QStringLiteral("<font color=\"yellow\"><b>[titulo_visualizacao]:</b></font> [total_visualizacao] "
                       "\u203A <font color=\"yellow\"><b>[titulo_autor] </b></font> [autor] <i>[sep]</i> "
                       "[data] \u203A <font color=\"green\"><b>\u2022</b></font> [gostei] \u203A "
                       "<font color=\"red\"><b>\u2022</b></font> [nao_gostei]");
    // Order matters: a value holding a later placeholder is replaced again. Values from the feed are
    // escaped, so a name cannot bring markup (pictures, links) into the label.
    r.replace(QLatin1String("[titulo_visualizacao]"), catalogo.texto(5));
    r.replace(QLatin1String("[titulo_autor]"), catalogo.texto(6));
    r.replace(QLatin1String("[total_visualizacao]"), video.visualizacoes.toHtmlEscaped());
    r.replace(QLatin1String("[autor]"), video.autor.toHtmlEscaped());
    // X marks a date that a partial lookup did not bring; a full lookup without a date leaves the
    // place empty.
    r.replace(QLatin1String("[data]"), video.parcial && video.dataEnvio.isEmpty()
                                           ? QStringLiteral("X")
                                           : video.dataEnvio.toHtmlEscaped());
    r.replace(QLatin1String("[sep]"), catalogo.texto(7));
    r.replace(QLatin1String("[gostei]"), video.gostei.toHtmlEscaped());
    r.replace(QLatin1String("[nao_gostei]"), video.naoGostei.toHtmlEscaped());
    return r;
}

} // namespace mirvane
