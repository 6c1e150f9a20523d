// Our start page: the reader of the addresses the player is asked to open (any page shown there, the
// maker's included, may navigate anywhere) and the page made from the videos last played, whose ids
// and titles came from outside (imports, the services). The first line is the address, each line after
// it a played video: id, a tab, the title.
#include "base/catalogo.h"
#include "comum.h"
#include "programa/paginaInicial.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

namespace {

bool formaDeId(const QString& id) {
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return forma.match(id).hasMatch();
}

QString desfazerEscape(QString t) {
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&#39;"), QLatin1String("'"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const auto [endereco, resto] = fuzz::dividir(fuzz::bytes(dados, tamanho), QByteArray("\n"));
    using Tipo = AcaoPaginaInicial::Tipo;

    // Only an address of the page's own host asks for anything, and a play only ever gets an id.
    const QUrl navegacao(QString::fromUtf8(endereco));
    const AcaoPaginaInicial acao = lerAcaoPaginaInicial(navegacao);
    if (acao.tipo != Tipo::nenhuma && navegacao.host() != enderecoPaginaInicial().host())
        __builtin_trap();
    if (acao.tipo == Tipo::tocar && !formaDeId(acao.idVideo))
        __builtin_trap();

    QList<VideoTocado> tocados;
    const QList<QByteArray> linhas = resto.split('\n');
    for (qsizetype i = 0; i < linhas.size() && i < 12; ++i) {
        const qsizetype tab = linhas[i].indexOf('\t');
        const QByteArray id = tab < 0 ? linhas[i] : linhas[i].left(tab);
        const QByteArray titulo = tab < 0 ? QByteArray() : linhas[i].mid(tab + 1);
        tocados.append(VideoTocado{QString::fromUtf8(id), QString::fromUtf8(titulo), qint64(i) * 7919 - 3});
    }
    static const Catalogo catalogo;
    const QString html = montarPaginaInicial(catalogo, QStringLiteral("web"), tocados);
    const qsizetype mostrados = qMin(tocados.size(), qsizetype(maximoTocados));

    // No text of outside opens a tag or ends an attribute: the page has the marks of the same page made
    // of harmless texts, the Options link and one link a video.
    QList<VideoTocado> inofensivos = tocados;
    for (VideoTocado& v : inofensivos)
        v = VideoTocado{QStringLiteral("x"), QStringLiteral("x"), v.categoria};
    const QString esqueleto = montarPaginaInicial(catalogo, QStringLiteral("x"), inofensivos);
    for (const QChar marca : {u'<', u'>', u'"'})
        if (html.count(marca) != esqueleto.count(marca))
            __builtin_trap();
    if (html.count(QLatin1String("<a ")) != 1 + mostrados || html.count(QLatin1String("<li>")) != mostrados)
        __builtin_trap();
    // Each link asks for what it shows: Options first, then every video of a valid id in its category.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    qsizetype n = -1;
    for (auto it = href.globalMatch(html); it.hasNext(); ++n) {
        const AcaoPaginaInicial a = lerAcaoPaginaInicial(QUrl(desfazerEscape(it.next().captured(1))));
        if (n < 0) {
            if (a.tipo != Tipo::opcoes)
                __builtin_trap();
            continue;
        }
        const VideoTocado& v = tocados[n];
        if (formaDeId(v.id) && (a.tipo != Tipo::tocar || a.idVideo != v.id || a.categoria != v.categoria))
            __builtin_trap();
        if (a.tipo == Tipo::tocar && !formaDeId(a.idVideo))
            __builtin_trap();
    }
    if (n != mostrados)
        __builtin_trap();
    return 0;
}
