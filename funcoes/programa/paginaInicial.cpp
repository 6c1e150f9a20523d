#include "programa/paginaInicial.h"

#include "base/catalogo.h"
#include "base/textoJson.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace mirvane {

namespace {
const QString hostInicio = QStringLiteral("inicio.mirvane.invalid");
} // namespace

QUrl enderecoPaginaInicial() {
    return QUrl(QStringLiteral("https://") + hostInicio + QStringLiteral("/"));
}

QString montarPaginaInicial(const Catalogo& catalogo, const QString& nomeServico,
                            const QList<VideoTocado>& tocados) {
    const QString base = enderecoPaginaInicial().toString();
    QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                       "html,body{margin:0;background:#000;color:#c6dde7;font:13px Tahoma,sans-serif}"
                       "body{padding:18px 22px}h1{font-size:17px;color:#fff;margin:0 0 10px}"
                       "h2{font-size:13px;color:#fff;margin:18px 0 6px}p{margin:6px 0}"
                       "a{color:#7fc4ff;text-decoration:none}a:hover{text-decoration:underline}"
                       "ol{margin:0;padding-left:20px}li{margin:3px "
                       "0;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}"
                       "</style></head><body>");
    html += QStringLiteral("<h1>") + escaparHtml(catalogo.texto(341)) + QStringLiteral("</h1>");
    html += QStringLiteral("<p>") + escaparHtml(catalogo.texto(342)) + QStringLiteral("</p>");
    html += QStringLiteral("<p id=\"servico\">") + escaparHtml(catalogo.formatar(343, {nomeServico})) +
            QStringLiteral(" <a id=\"opcoes\" href=\"") + base + QStringLiteral("opcoes\">") +
            escaparHtml(catalogo.texto(344)) + QStringLiteral("</a></p>");
    html += QStringLiteral("<h2>") + escaparHtml(catalogo.texto(345)) + QStringLiteral("</h2>");
    if (tocados.isEmpty()) {
        html +=
            QStringLiteral("<p id=\"nenhum\">") + escaparHtml(catalogo.texto(346)) + QStringLiteral("</p>");
    } else {
        html += QStringLiteral("<ol id=\"tocados\">");
        for (const VideoTocado& v : tocados.mid(0, maximoTocados)) {
            QUrl link(base + QStringLiteral("tocar"));
            QUrlQuery q;
            q.addQueryItem(QStringLiteral("v"), v.id);
            q.addQueryItem(QStringLiteral("c"), QString::number(v.categoria));
            link.setQuery(q);
            html += QStringLiteral("<li><a href=\"") + escaparHtml(link.toString(QUrl::FullyEncoded)) +
                    QStringLiteral("\">") + escaparHtml(v.titulo.isEmpty() ? v.id : v.titulo) +
                    QStringLiteral("</a></li>");
        }
        html += QStringLiteral("</ol>");
    }
    return html + QStringLiteral("</body></html>");
}

AcaoPaginaInicial lerAcaoPaginaInicial(const QUrl& endereco) {
    AcaoPaginaInicial a;
    if (endereco.host() != hostInicio)
        return a;
    if (endereco.path() == QLatin1String("/opcoes")) {
        a.tipo = AcaoPaginaInicial::Tipo::opcoes;
    } else if (endereco.path() == QLatin1String("/tocar")) {
        const QUrlQuery q(endereco);
        const QString id = q.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        // Only an id can come back from the page: nothing else reaches the address box.
        static const QRegularExpression formaId(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
        bool ok = false;
        const qint64 categoria = q.queryItemValue(QStringLiteral("c")).toLongLong(&ok);
        if (formaId.match(id).hasMatch() && ok) {
            a.tipo = AcaoPaginaInicial::Tipo::tocar;
            a.idVideo = id;
            a.categoria = categoria;
        }
    }
    return a;
}

} // namespace mirvane
