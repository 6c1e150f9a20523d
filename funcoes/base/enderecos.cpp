#include "base/enderecos.h"

#include <QUrl>

namespace mirvane {

namespace {

QString semBarraFinal(QString base) {
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

Enderecos& atuais() {
    static Enderecos e = enderecosPadrao();
    return e;
}

} // namespace

Enderecos enderecosPadrao() {
    return Enderecos{QStringLiteral(MIRVANE_SITE_URL),        QStringLiteral(MIRVANE_API_URL),
                     QStringLiteral(MIRVANE_THUMBS_URL),      QStringLiteral(MIRVANE_MAKER_URL),
                     QStringLiteral(MIRVANE_PRODUCT_URL),     QStringLiteral(MIRVANE_API_V3_URL),
                     QStringLiteral(MIRVANE_OEMBED_URL),      QStringLiteral(MIRVANE_EMBED_URL),
                     QStringLiteral(MIRVANE_PLAYER_PAGE_URL), QStringLiteral(MIRVANE_WEB_API_URL),
                     QStringLiteral(MIRVANE_FEEDS_URL)};
}

const Enderecos& enderecos() {
    return atuais();
}

void definirEnderecos(const Enderecos& novos) {
    atuais() = Enderecos{semBarraFinal(novos.site),         semBarraFinal(novos.api),
                         semBarraFinal(novos.miniaturas),   semBarraFinal(novos.fabricante),
                         semBarraFinal(novos.produto),      semBarraFinal(novos.apiV3),
                         semBarraFinal(novos.oembed),       semBarraFinal(novos.embed),
                         semBarraFinal(novos.paginaPlayer), semBarraFinal(novos.apiWeb),
                         semBarraFinal(novos.feeds)};
}

QString dominioSite() {
    return QStringLiteral("youtube.com");
}

QString enderecoAssistir(const QString& idVideo) {
    return semBarraFinal(enderecos().site) + QStringLiteral("/watch?v=") + idVideo;
}

QString origemDe(const QString& endereco) {
    const QUrl u(endereco);
    QString r = u.scheme() + QStringLiteral("://") + u.host();
    if (u.port() != -1)
        r += u':' + QString::number(u.port());
    return r;
}

QString enderecoFeedCanal(const QString& idCanal) {
    const QString base = enderecos().feeds.isEmpty() ? enderecos().site : enderecos().feeds;
    return semBarraFinal(base) + QStringLiteral("/feeds/videos.xml?channel_id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(idCanal));
}

QString enderecoMiniatura(const QString& idVideo) {
    return semBarraFinal(enderecos().miniaturas) + QStringLiteral("/vi/") + idVideo +
           QStringLiteral("/mqdefault.jpg");
}

} // namespace mirvane
