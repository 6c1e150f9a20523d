#include "youtube/canalEndereco.h"

#include "youtube/listagemCanal.h"

#include <QUrl>
#include <QUrlQuery>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

bool ehId(const QString& texto) {
    return texto.size() >= 12 && texto.startsWith(u"UC"_s) && idCanalValido(texto);
}

std::optional<PedidoCanal> pedido(PedidoCanal::Tipo tipo, const QString& valor) {
    if (!idCanalValido(valor))
        return std::nullopt;
    return PedidoCanal{tipo, valor};
}

} // namespace

std::optional<PedidoCanal> reconhecerCanal(const QString& bruto) {
    const QString texto = bruto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    if (ehId(texto))
        return PedidoCanal{PedidoCanal::Tipo::id, texto};
    if (texto.startsWith(u'@'))
        return pedido(PedidoCanal::Tipo::handle, texto);
    // An address: the path that follows the site's domain (in the host, or in the path of a base address
    // that stands in for the site).
    const qsizetype dominio = texto.indexOf(u"youtube.com"_s, 0, Qt::CaseInsensitive);
    if (dominio < 0)
        return std::nullopt;
    const QString antes = texto.left(dominio);
    if (!antes.isEmpty() && !antes.endsWith(u'/') && !antes.endsWith(u'.'))
        return std::nullopt; // notyoutube.com
    QString resto = texto.mid(dominio + 11);
    if (!resto.isEmpty() && resto.front() != u'/' && resto.front() != u'?')
        return std::nullopt;
    const QUrl url(u"http://x"_s + resto);
    if (!url.isValid())
        return std::nullopt;
    const QString caminho = url.path(QUrl::FullyDecoded);
    const QStringList partes = caminho.split(u'/', Qt::SkipEmptyParts);
    if (caminho == u"/feeds/videos.xml"_s) {
        const QString id = QUrlQuery(url).queryItemValue(u"channel_id"_s, QUrl::FullyDecoded);
        return ehId(id) ? std::optional(PedidoCanal{PedidoCanal::Tipo::id, id}) : std::nullopt;
    }
    if (partes.isEmpty())
        return std::nullopt;
    if (partes[0].startsWith(u'@'))
        return pedido(PedidoCanal::Tipo::handle, partes[0]);
    if (partes.size() < 2)
        return std::nullopt;
    if (partes[0] == u"channel"_s)
        return ehId(partes[1]) ? std::optional(PedidoCanal{PedidoCanal::Tipo::id, partes[1]}) : std::nullopt;
    if (partes[0] == u"c"_s)
        return pedido(PedidoCanal::Tipo::personalizado, partes[1]);
    if (partes[0] == u"user"_s)
        return pedido(PedidoCanal::Tipo::usuario, partes[1]);
    return std::nullopt;
}

} // namespace mirvane
