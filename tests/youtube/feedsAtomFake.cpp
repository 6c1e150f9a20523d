// The channels' Atom feeds of the fake server (feeds/videos.xml?channel_id=), in the shape YouTube sends:
// the feed's own links, id, channel id, title and author, then the newest 15 entries, each with its video
// and channel ids, title, page link (a shorts address for a short), author, times and media:group.
#include "servidorYouTube.h"

#include <QMutex>
#include <QRegularExpression>
#include <QUrlQuery>

#include <map>

namespace mirvane::teste {

namespace {

constexpr int entradasPorFeed = 15;

QString x(const QString& texto) {
    return texto.toHtmlEscaped();
}

QString horaAtom(const QString& publicado) {
    const QDateTime d = QDateTime::fromString(publicado, Qt::ISODateWithMs).toUTC();
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+00:00");
}

QString nomeGerado(int n) {
    return QStringLiteral("Canal Gerado %1").arg(n, 4, 10, QLatin1Char('0'));
}

int numeroGerado(const QString& canalId) {
    static const QRegularExpression padrao(QStringLiteral("^UCgerado(\\d{4})$"));
    const QRegularExpressionMatch m = padrao.match(canalId);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n >= 1 && n <= canaisGerados ? n : 0;
}

VideoAmostra videoGerado(int canal, int k) {
    VideoAmostra v;
    v.id = QStringLiteral("g%1v%2").arg(canal, 4, 10, QLatin1Char('0')).arg(k, 5, 10, QLatin1Char('0'));
    v.canalId = ServidorYouTube::canalGerado(canal);
    v.autor = nomeGerado(canal);
    v.titulo = QStringLiteral("Episódio %1 do canal %2").arg(k).arg(canal);
    v.descricao = QStringLiteral("Um vídeo inventado para medir a atualização dos canais.");
    v.segundos = 60 + (canal * 31 + k * 17) % 1800;
    // Newest first, one every six hours back from the server's "now", each channel a minute apart.
    v.publicado =
        ServidorYouTube::agora().addSecs(-qint64(k - 1) * 6 * 3600 - canal * 60).toString(Qt::ISODateWithMs);
    v.visualizacoes = QString::number((canal * 7919 + k * 104729) % 500000);
    v.gostei = QString::number((canal + k) % 900);
    return v;
}

} // namespace

QString ServidorYouTube::canalGerado(int n) {
    return QStringLiteral("UCgerado%1").arg(n, 4, 10, QLatin1Char('0'));
}

QList<VideoAmostra> ServidorYouTube::videosGerados(const QString& canalId) {
    QList<VideoAmostra> videos;
    if (const int n = numeroGerado(canalId))
        for (int k = 1; k <= entradasPorFeed; ++k)
            videos.append(videoGerado(n, k));
    return videos;
}

const VideoAmostra* ServidorYouTube::videoGeradoPorId(const QString& id) {
    static const QRegularExpression padrao(QStringLiteral("^g(\\d{4})v(\\d{5})$"));
    const QRegularExpressionMatch m = padrao.match(id);
    if (!m.hasMatch())
        return nullptr;
    const int canal = m.captured(1).toInt();
    const int k = m.captured(2).toInt();
    if (canal < 1 || canal > canaisGerados || k < 1 || k > entradasPorFeed)
        return nullptr;
    static QMutex trava;
    static std::map<QString, VideoAmostra> feitos;
    const QMutexLocker travado(&trava);
    auto [lugar, novo] = feitos.try_emplace(id);
    if (novo)
        lugar->second = videoGerado(canal, k);
    return &lugar->second;
}

QByteArray ServidorYouTube::corpoFeedCanal(const QString& canalId) const {
    QList<VideoAmostra> videos;
    QString nome;
    if (numeroGerado(canalId)) {
        videos = videosGerados(canalId);
        nome = nomeGerado(numeroGerado(canalId));
    } else if (canais().contains(canalId)) {
        videos = videosDoCanal(canalId).mid(0, entradasPorFeed);
        nome = videos.isEmpty() ? QStringLiteral("Canal Vazio") : videos.first().autor;
    } else {
        return {};
    }
    // The site's addresses inside a feed are YouTube's own, whatever address the feed was asked at.
    const QString site = QStringLiteral("https://www.youtube.com");
    const QString canal = site + QStringLiteral("/channel/") + canalId;
    QString f = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<feed xmlns:yt=\"http://www.youtube.com/xml/schemas/2015\" "
                    "xmlns:media=\"http://search.yahoo.com/mrss/\" xmlns=\"http://www.w3.org/2005/Atom\">\n"
                    " <link rel=\"self\" href=\"http://www.youtube.com/feeds/videos.xml?channel_id=%1\"/>\n"
                    " <id>yt:channel:%2</id>\n <yt:channelId>%2</yt:channelId>\n <title>%3</title>\n"
                    " <link rel=\"alternate\" href=\"%4\"/>\n <author>\n  <name>%3</name>\n  <uri>%4</uri>\n"
                    " </author>\n <published>2010-01-01T00:00:00+00:00</published>\n")
                    .arg(canalId, canalId.mid(2), x(nome), canal);
    for (const VideoAmostra& v : videos) {
        const QString pagina =
            v.curto ? site + QStringLiteral("/shorts/") + v.id : site + QStringLiteral("/watch?v=") + v.id;
        QString comunidade;
        if (!v.visualizacoes.isEmpty() || !v.gostei.isEmpty()) {
            comunidade = QStringLiteral("   <media:community>\n");
            if (!v.gostei.isEmpty())
                comunidade +=
                    QStringLiteral(
                        "    <media:starRating count=\"%1\" average=\"5.00\" min=\"1\" max=\"5\"/>\n")
                        .arg(v.gostei);
            if (!v.visualizacoes.isEmpty())
                comunidade += QStringLiteral("    <media:statistics views=\"%1\"/>\n").arg(v.visualizacoes);
            comunidade += QStringLiteral("   </media:community>\n");
        }
        f += QStringLiteral(
                 " <entry>\n  <id>yt:video:%1</id>\n  <yt:videoId>%1</yt:videoId>\n"
                 "  <yt:channelId>%2</yt:channelId>\n  <title>%3</title>\n"
                 "  <link rel=\"alternate\" href=\"%4\"/>\n"
                 "  <author>\n   <name>%5</name>\n   <uri>%6</uri>\n  </author>\n"
                 "  <published>%7</published>\n  <updated>%7</updated>\n"
                 "  <media:group>\n   <media:title>%3</media:title>\n"
                 "   <media:content url=\"https://www.youtube.com/v/%1?version=3\" "
                 "type=\"application/x-shockwave-flash\" width=\"640\" height=\"390\"/>\n"
                 "   <media:thumbnail url=\"https://i1.ytimg.com/vi/%1/hqdefault.jpg\" width=\"480\" "
                 "height=\"360\"/>\n"
                 "   <media:description>%8</media:description>\n")
                 .arg(v.id, v.canalId, x(v.titulo), pagina, x(v.autor), canal, horaAtom(v.publicado),
                      x(v.descricao)) +
             comunidade + QStringLiteral("  </media:group>\n </entry>\n");
    }
    f += QStringLiteral("</feed>\n");
    return f.toUtf8();
}

ServidorYouTube::Resposta ServidorYouTube::responderFeedCanal(const Requisicao& r) const {
    const QString canal = r.parametros().queryItemValue(QStringLiteral("channel_id"), QUrl::FullyDecoded);
    if (canal == canalFeedNaoFeed())
        return Resposta{
            200, "text/html; charset=utf-8",
            "<!DOCTYPE html><html><head><title>YouTube</title></head><body><p>Before you continue to "
            "YouTube</p></body></html>\n"};
    const QByteArray corpo = canal == canal25() ? QByteArray() : corpoFeedCanal(canal);
    if (corpo.isEmpty())
        return Resposta{404, "text/html; charset=utf-8", "<html><body>404 Not Found</body></html>\n"};
    return Resposta{200, "text/xml; charset=UTF-8", corpo};
}

} // namespace mirvane::teste
