#include "youtube/metadados.h"

#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "youtube/videoEndereco.h"

#include <QDate>
#include <QLocale>

namespace mirvane {

QString enderecoFeedVideo(const QString& idVideo) {
    QString modelo = enderecos().api + QStringLiteral("/feeds/api/videos/[id_video]?v=2&alt=json");
    return modelo.replace(QLatin1String("[id_video]"), idVideo);
}

namespace {

struct LeitorFeed {
    QString corpo;
    QJsonDocument doc;
    QString ler(const char* caminho) const { return textoValor(valorCaminho(doc, QLatin1String(caminho))); }
    bool tem(const char* membro) const { return corpo.contains(u'"' + QLatin1String(membro) + u'"'); }
};

LeitorFeed obterFeed(QNetworkAccessManager& cliente, const QString& pedido) {
    exigirIdVideo(pedido);
    LeitorFeed f;
    f.corpo = obterTextoUrl(cliente, enderecoFeedVideo(pedido));
    f.doc = analisarJson(f.corpo);
    // An answer about another video must not be taken for the one asked for (the library would keep
    // the other id).
    const QString recebido = f.ler("entry.media$group.yt$videoid.$t");
    if (recebido != pedido)
        throw Erro(QStringLiteral("The answer is about the video %1, not %2.").arg(recebido, pedido));
    return f;
}

} // namespace

void carregarVideoFeed(QNetworkAccessManager& cliente, const QString& idVideo, DadosVideo& destino) {
    destino.redefinir();
    const LeitorFeed f = obterFeed(cliente, idVideo);
    destino.titulo = f.ler("entry.title.$t");
    destino.duracao = f.ler("entry.media$group.yt$duration.seconds");
    destino.id = f.ler("entry.media$group.yt$videoid.$t");
    if (f.tem("viewCount"))
        destino.visualizacoes = formatarMilhares(f.ler("entry.yt$statistics.viewCount"));
    destino.idCanal = f.ler("entry.media$group.yt$uploaderId.$t");
    destino.dataEnvio = dataEnvioLocal(f.ler("entry.media$group.yt$uploaded.$t"));
    destino.autor = f.ler("entry.author[0].name.$t");
    destino.descricao = f.ler("entry.media$group.media$description.$t");
    if (f.tem("numLikes"))
        destino.gostei = formatarMilhares(f.ler("entry.yt$rating.numLikes"));
    if (f.tem("numDislikes"))
        destino.naoGostei = formatarMilhares(f.ler("entry.yt$rating.numDislikes"));
}

QStringList consultarDetalhesVideo(QNetworkAccessManager& cliente, const QString& idVideo) {
    QStringList d(10);
    d[0] = d[1] = QStringLiteral("X");
    const LeitorFeed f = obterFeed(cliente, idVideo);
    d[2] = f.ler("entry.title.$t");
    d[3] = f.ler("entry.media$group.yt$duration.seconds");
    d[4] = f.ler("entry.media$group.yt$videoid.$t");
    d[5] =
        f.tem("viewCount") ? formatarMilhares(f.ler("entry.yt$statistics.viewCount")) : QStringLiteral("0");
    d[6] = dataEnvioLocal(f.ler("entry.media$group.yt$uploaded.$t"));
    d[7] = f.ler("entry.author[0].name.$t");
    d[8] = f.ler("entry.media$group.media$description.$t");
    d[9] = f.ler("entry.media$group.yt$uploaderId.$t");
    if (f.tem("numLikes"))
        d[0] = formatarMilhares(f.ler("entry.yt$rating.numLikes"));
    if (f.tem("numDislikes"))
        d[1] = formatarMilhares(f.ler("entry.yt$rating.numDislikes"));
    return d;
}

QString formatarDuracao(qint64 segundos) {
    const qint64 horas = segundos / 3600;
    const qint64 minutos = segundos / 60 - horas * 60;
    const qint64 resto = segundos - horas * 3600 - minutos * 60;
    const auto dois = [](qint64 v) {
        QString t = QString::number(v);
        return t.size() == 1 ? u'0' + t : t;
    };
    const QString h = dois(horas);
    if (h == QLatin1String("00"))
        return dois(minutos) + u':' + dois(resto);
    return h + u':' + dois(minutos) + u':' + dois(resto);
}

QString textoDuracao(qint64 segundos, const Catalogo& catalogo) {
    if (segundos == duracaoAoVivo)
        return catalogo.texto(258);
    if (segundos == duracaoAgendada)
        return catalogo.texto(259);
    return formatarDuracao(qMax<qint64>(0, segundos));
}

QString formatarMilhares(const QString& contagem, const QLocale& local) {
    bool ok = false;
    const qint64 valor = contagem.toLongLong(&ok, 10);
    if (!ok || contagem.trimmed() != contagem)
        throw Erro(QStringLiteral("'%1' is not a valid integer value").arg(contagem));
    if (valor <= 999)
        return contagem;
    // Grouping is always by three, with the user's separator.
    const QString digitos = QString::number(valor);
    const QString sep = local.groupSeparator();
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += sep;
        r += digitos.at(i);
    }
    return r;
}

void mudarConvencoes(DadosVideo& video, const QLocale& de, const QLocale& para) {
    for (QString* contagem : {&video.visualizacoes, &video.gostei, &video.naoGostei}) {
        QString digitos = *contagem;
        digitos.remove(de.groupSeparator());
        bool ok = false;
        digitos.toLongLong(&ok);
        if (ok && !digitos.isEmpty() && digitos.at(0).isDigit())
            *contagem = formatarMilhares(digitos, para);
    }
    const QDate data = de.toDate(video.dataEnvio, formatoDataCurta(de));
    if (data.isValid())
        video.dataEnvio = para.toString(data, formatoDataCurta(para));
}

} // namespace mirvane
