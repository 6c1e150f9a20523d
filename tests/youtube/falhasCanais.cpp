// Channels whose uploads paging goes wrong on purpose: a page after the first that fails, or that
// never comes, and a feed that never ends; and the Atom feed that is never answered.
#include "feedsYouTube.h"
#include "servidorYouTube.h"

#include <QUrlQuery>

#include <algorithm>

namespace mirvane::teste {

// The page is always full, whatever the start, so a reader waiting for a short page never stops. A
// video depends only on its number, which lets video() rebuild the same one later.
QList<VideoAmostra> ServidorYouTube::paginaSemFim(int inicio) {
    QList<VideoAmostra> pagina;
    for (int n = inicio; n < inicio + 25; ++n) {
        VideoAmostra v;
        // Nine padded digits, so 26 gives sf000000026, the form video() recognises.
        v.id = QStringLiteral("sf%1").arg(n, 9, 10, QLatin1Char('0'));
        v.titulo = QStringLiteral("Sem fim %1").arg(n);
        v.descricao = QStringLiteral("Página que nunca acaba");
        v.canalId = canalSemFim();
        v.autor = QStringLiteral("Sem Fim");
        v.segundos = n % 600;
        v.publicado = QStringLiteral("2014-01-01T00:00:00.000Z");
        pagina.append(v);
    }
    return pagina;
}

Falha ServidorYouTube::falhaEmbutida(const Requisicao& requisicao) {
    Falha falha;
    const QString prefixo = QStringLiteral("/api/feeds/api/users/");
    const QString sufixo = QStringLiteral("/uploads");
    const QString& c = requisicao.caminho;
    if (c == QLatin1String("/youtube.com/feeds/videos.xml")) {
        falha.travar =
            requisicao.parametros().queryItemValue(QStringLiteral("channel_id")) == canalFeedTrava();
        return falha;
    }
    if (!c.startsWith(prefixo) || !c.endsWith(sufixo))
        return falha;
    const QString canal = c.mid(prefixo.size(), c.size() - prefixo.size() - sufixo.size());
    const bool depoisDaPrimeira =
        requisicao.parametros().queryItemValue(QStringLiteral("start-index")).toInt() > 1;
    if (canal == canalSemFim()) {
        const QUrlQuery q = requisicao.parametros();
        const int inicio = std::max(1, q.queryItemValue(QStringLiteral("start-index")).toInt());
        PaginaFeed p;
        p.idFeed =
            QStringLiteral("http://gdata.youtube.com/feeds/api/users/") + canal + QStringLiteral("/uploads");
        p.titulo = QStringLiteral("Uploads by Sem Fim");
        p.total = 10000000;
        p.inicio = inicio;
        // Only the listing reads this feed, and it never follows the addresses inside its entries.
        const JsonOrdenado doc = documentoFeed(p, paginaSemFim(inicio), Enderecos{});
        falha.corpo = q.queryItemValue(QStringLiteral("prettyprint")) == QLatin1String("true")
                          ? doc.bonito()
                          : doc.compacto();
        return falha;
    }
    if (canal == canalSegundaFalha() && depoisDaPrimeira)
        falha.status = 500;
    else if (canal == canalTrava() && depoisDaPrimeira)
        falha.travar = true;
    return falha;
}

} // namespace mirvane::teste
