#include "youtube/videoEndereco.h"

#include "base/enderecos.h"
#include "youtube/erros.h"

#include <QStringList>

namespace mirvane {

QString extrairIdVideo(const QString& endereco) {
    QString candidato;
    if (const auto p = endereco.indexOf(QLatin1String("v=")); p >= 0)
        candidato = endereco.mid(p + 2, 11);
    else if (const auto q = endereco.indexOf(QLatin1String("video_id=")); q >= 0)
        candidato = endereco.mid(q + 9, 11);
    if (candidato.contains(u'&'))
        return {};
    return candidato;
}

bool ehEnderecoVideo(const QString& texto) {
    // Only A-Z are lowered, as the address test has always done.
    QString copia = texto;
    for (auto& c : copia)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    if (!copia.contains(dominioSite()))
        return false;
    return extrairIdVideo(texto).size() == 11;
}

} // namespace mirvane

namespace mirvane {

namespace {

bool ehIdValido(QStringView id) {
    if (id.size() != 11)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
              u == u'_'))
            return false;
    }
    return true;
}

// The value of a parameter in a query or fragment ("a=1&b=2"), the first one; null when absent.
QStringView parametro(QStringView parametros, QStringView nome) {
    for (const QStringView par : parametros.tokenize(u'&')) {
        const qsizetype igual = par.indexOf(u'=');
        if (igual >= 0 && par.left(igual) == nome)
            return par.mid(igual + 1);
    }
    return {};
}

// An identifier that fills the rest of a path, a closing "/" allowed.
std::optional<QString> idDoCaminho(QStringView resto) {
    if (resto.endsWith(u'/'))
        resto.chop(1);
    if (!ehIdValido(resto))
        return std::nullopt;
    return resto.toString();
}

} // namespace

qint64 segundosInicio(QStringView texto) {
    if (texto.isEmpty())
        return -1;
    qint64 total = 0;
    qint64 numero = -1;
    int ultimaUnidade = 4; // h=3, m=2, s=1: units come largest first, each once
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            numero = (numero < 0 ? 0 : numero) * 10 + (u - u'0');
            if (numero > 1000000000)
                return -1;
            continue;
        }
        const int unidade = u == u'h' ? 3 : u == u'm' ? 2 : u == u's' ? 1 : 0;
        if (unidade == 0 || numero < 0 || unidade >= ultimaUnidade)
            return -1;
        total += numero * (unidade == 3 ? 3600 : unidade == 2 ? 60 : 1);
        ultimaUnidade = unidade;
        numero = -1;
    }
    if (numero >= 0) {
        if (ultimaUnidade != 4) // "1m30" is not a start time
            return -1;
        total = numero;
    }
    return total;
}

std::optional<EnderecoVideo> reconhecerEnderecoVideo(const QString& texto) {
    const QString aparado = texto.trimmed();
    QStringView t(aparado);
    bool curto = false;

    // A watch page under the site address of the build (the local server of the demo and tests).
    const QString site = enderecos().site;
    if (!site.isEmpty() && t.startsWith(site, Qt::CaseInsensitive) && t.mid(site.size()).startsWith(u'/')) {
        t = t.mid(site.size());
    } else {
        for (const QLatin1String esquema : {QLatin1String("https://"), QLatin1String("http://")}) {
            if (t.startsWith(esquema, Qt::CaseInsensitive)) {
                t = t.mid(esquema.size());
                break;
            }
        }
        qsizetype fimHost = 0;
        while (fimHost < t.size() && t.at(fimHost) != u'/' && t.at(fimHost) != u'?' && t.at(fimHost) != u'#')
            ++fimHost;
        const QString host = t.left(fimHost).toString().toLower();
        static const QStringList hostsSite{QStringLiteral("youtube.com"), QStringLiteral("www.youtube.com"),
                                           QStringLiteral("m.youtube.com"),
                                           QStringLiteral("music.youtube.com")};
        curto = host == QLatin1String("youtu.be");
        if (!curto && !hostsSite.contains(host))
            return std::nullopt;
        t = t.mid(fimHost);
    }

    const qsizetype cerquilha = t.indexOf(u'#');
    const QStringView fragmento = cerquilha >= 0 ? t.mid(cerquilha + 1) : QStringView();
    if (cerquilha >= 0)
        t = t.left(cerquilha);
    const qsizetype interrogacao = t.indexOf(u'?');
    const QStringView parametros = interrogacao >= 0 ? t.mid(interrogacao + 1) : QStringView();
    const QStringView caminho = interrogacao >= 0 ? t.left(interrogacao) : t;

    std::optional<QString> id;
    if (curto) {
        if (caminho.startsWith(u'/'))
            id = idDoCaminho(caminho.mid(1));
    } else if (caminho == QLatin1String("/watch") || caminho == QLatin1String("/watch/")) {
        const QStringView v = parametro(parametros, u"v");
        if (ehIdValido(v))
            id = v.toString();
    } else {
        for (const QLatin1String prefixo :
             {QLatin1String("/shorts/"), QLatin1String("/live/"), QLatin1String("/embed/")}) {
            if (caminho.startsWith(prefixo)) {
                id = idDoCaminho(caminho.mid(prefixo.size()));
                break;
            }
        }
    }
    if (!id)
        return std::nullopt;

    EnderecoVideo r{*id, 0};
    for (const QStringView lugar : {parametros, fragmento}) {
        for (const char16_t* nome : {u"t", u"start"}) {
            const qint64 s = segundosInicio(parametro(lugar, nome));
            if (s > 0 && r.inicio == 0)
                r.inicio = s;
        }
    }
    return r;
}

bool ehIdVideo(QStringView id) {
    return ehIdValido(id);
}

void exigirIdVideo(const QString& id) {
    if (!ehIdValido(id))
        throw ErroVideoIndisponivel(false, QStringLiteral("Not a video identifier: ") + id);
}

} // namespace mirvane
