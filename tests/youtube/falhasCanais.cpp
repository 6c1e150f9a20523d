// Channels whose uploads paging goes wrong on purpose: a page after the first that fails, or that
// never comes.
#include "servidorYouTube.h"

namespace mirvane::teste {

Falha ServidorYouTube::falhaEmbutida(const Requisicao& requisicao) {
    Falha falha;
    const QString prefixo = QStringLiteral("/api/feeds/api/users/");
    const QString sufixo = QStringLiteral("/uploads");
    const QString& c = requisicao.caminho;
    if (!c.startsWith(prefixo) || !c.endsWith(sufixo))
        return falha;
    const QString canal = c.mid(prefixo.size(), c.size() - prefixo.size() - sufixo.size());
    const bool depoisDaPrimeira =
        requisicao.parametros().queryItemValue(QStringLiteral("start-index")).toInt() > 1;
    if (canal == canalSegundaFalha() && depoisDaPrimeira)
        falha.status = 500;
    else if (canal == canalTrava() && depoisDaPrimeira)
        falha.travar = true;
    return falha;
}

} // namespace mirvane::teste
