// The fixed catalogue of the fake server: a few hand-made videos with the texts and numbers that
// real feeds throw at the program, and generated channels of known sizes for the uploads paging.
#include "servidorYouTube.h"

#include <QMutex>

#include <algorithm>
#include <map>

namespace mirvane::teste {

namespace {

// A channel missing from this table gets an empty author, because QHash::value falls back to a
// default QString. A new channel therefore needs a line here as well as in canais(), which lists
// the same ids. The endless channel is in neither, since paginaSemFim writes its author itself.
QString autorDe(const QString& canal) {
    static const QHash<QString, QString> nomes{
        {canalNightOwl(), QStringLiteral("Night Owl Sessions")},
        {canalAurora(), QStringLiteral("Estúdio Aurora")},
        {canalVazio(), QStringLiteral("Canal Vazio")},
        {canal25(), QStringLiteral("Vinte e Cinco TV")},
        {canal26(), QStringLiteral("Vinte e Seis TV")},
        {canal60(), QStringLiteral("Sessenta Aulas")},
        {canal1(), QStringLiteral("Um Vídeo Só")},
        {canalSegundaFalha(), QStringLiteral("Segunda Página Falha")},
        {canalTrava(), QStringLiteral("Página Que Trava")},
        {canalAoVivo(), QStringLiteral("Ao Vivo Hoje")},
        {canalMiniaturas(), QStringLiteral("Miniaturas Falhas")},
    };
    return nomes.value(canal);
}

// The counts are texts so that empty and "0" stay different: an empty view count makes the entry
// drop its statistics, while "0" is written out. The flags for live, scheduled and faulty videos
// are not parameters; montarCatalogo sets them after the append.
VideoAmostra especial(const QString& id, const QString& canal, const QString& titulo,
                      const QString& descricao, qint64 segundos, const QString& publicado,
                      const QString& visualizacoes, const QString& gostei, const QString& naoGostei) {
    VideoAmostra v;
    v.id = id;
    v.canalId = canal;
    v.autor = autorDe(canal);
    v.titulo = titulo;
    v.descricao = descricao;
    v.segundos = segundos;
    v.publicado = publicado;
    v.visualizacoes = visualizacoes;
    v.gostei = gostei;
    v.naoGostei = naoGostei;
    return v;
}

// n videos for one channel, newest first, one every 2.5 days back from 2015-03-08.
void gerarCanal(QList<VideoAmostra>& lista, const QString& canal, const QString& etiqueta, int n,
                const QString& modeloTitulo) {
    const QDateTime inicio(QDate(2015, 3, 8), QTime(15, 0), Qt::UTC);
    for (int k = 1; k <= n; ++k) {
        VideoAmostra v;
        // The tag must have three characters: "mv", the tag and six digits then make an id of
        // eleven, such as mvc25000001. Two channels sharing a tag would produce equal ids, and
        // video() would find only the first.
        v.id = QStringLiteral("mv") + etiqueta + QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
        v.canalId = canal;
        v.autor = autorDe(canal);
        v.titulo = modeloTitulo.arg(k, 2, 10, QLatin1Char('0'));
        v.descricao = QStringLiteral("Vídeo %1 de %2.\nInscreva-se!").arg(k).arg(v.autor);
        // Lengths run from 30 to 3629 seconds and depend on k alone, so they repeat from run to
        // run: k = 1 gives 167, k = 27 gives 3699 % 3600 + 30 = 129.
        v.segundos = (k * 137) % 3600 + 30;
        // 216000 seconds are the 2.5 days, so k = 2 lands on 2015-03-06T03:00:00.000Z. The
        // milliseconds must stay in the format, because videosDoCanal compares dates as text and
        // needs one shape throughout.
        v.publicado = inicio.addSecs(-qint64(k - 1) * 216000).toString(Qt::ISODateWithMs);
        v.visualizacoes = QString::number(qint64(k) * 7919 % 250000 + 12);
        v.gostei = QString::number(k * 13 % 900 + 1);
        // From 0 to 6, with "0" for k = 7. The text is never empty, so a generated video always
        // carries a rating.
        v.naoGostei = QString::number(k % 7);
        lista.append(v);
    }
}

QList<VideoAmostra> montarCatalogo() {
    QList<VideoAmostra> c;
    const QString owl = canalNightOwl();
    const QString aurora = canalAurora();
    c.append(especial(idNormal(), owl, QStringLiteral("Sunset Drive (Official Video)"),
                      QStringLiteral("Official video of Sunset Drive.\nRecorded live in 2014."), 215,
                      QStringLiteral("2014-12-20T18:30:00.000Z"), QStringLiteral("1234567"),
                      QStringLiteral("4321"), QStringLiteral("123")));
    c.append(especial(idAcentos(), aurora,
                      QStringLiteral("Música Ação – Rock & Roll <Live> \"Best\" Don't Stop"),
                      QStringLiteral("Canção com acentuação: ação, coração, pão.\n"
                                     "Segunda linha com \"aspas\" & <tags> e 'apóstrofos'.\r\n"
                                     "Terceira linha\tcom tab \\ e barra."),
                      245, QStringLiteral("2014-11-02T09:05:00.000Z"), QStringLiteral("987654"),
                      QStringLiteral("1000"), QStringLiteral("999")));
    c.append(especial(idEmoji(), aurora, QStringLiteral("Festa 🎉 Emoji 😀 Night"),
                      QStringLiteral("Emoji na descrição 🎸🔥\nE mais uma linha ✨"), 59,
                      QStringLiteral("2014-10-15T21:00:00.000Z"), QStringLiteral("4567"),
                      QStringLiteral("89"), QStringLiteral("2")));
    c.last().curto = true;
    c.append(especial(idSemAvaliacao(), owl, QStringLiteral("Night Rehearsal (ratings off)"),
                      QStringLiteral("Ratings are disabled for this video."), 1800,
                      QStringLiteral("2014-09-01T12:00:00.000Z"), QStringLiteral("5230"), QString(),
                      QString()));
    c.append(especial(idSemVisualizacoes(), owl, QStringLiteral("Fresh Upload Without Statistics"),
                      QStringLiteral("Statistics not yet available."), 95,
                      QStringLiteral("2014-08-12T07:45:00.000Z"), QString(), QStringLiteral("3"),
                      QStringLiteral("0")));
    c.append(especial(idBilhoes(), owl, QStringLiteral("Global Dance Hit"),
                      QStringLiteral("The most watched video of the catalogue."), 253,
                      QStringLiteral("2012-07-15T07:46:32.000Z"), QStringLiteral("3500000000"),
                      QStringLiteral("25000000"), QStringLiteral("3100000")));
    c.append(especial(idSemMiniatura(), aurora, QStringLiteral("Vídeo sem miniatura"),
                      QStringLiteral("A miniatura deste vídeo não existe."), 120,
                      QStringLiteral("2014-07-07T10:10:00.000Z"), QStringLiteral("321"), QStringLiteral("5"),
                      QStringLiteral("1")));
    c.last().semMiniatura = true;
    c.append(especial(idMiniaturaPng(), aurora, QStringLiteral("Miniatura em PNG"),
                      QStringLiteral("A miniatura deste vídeo não é JPEG."), 180,
                      QStringLiteral("2014-06-06T16:20:00.000Z"), QStringLiteral("654"), QStringLiteral("7"),
                      QStringLiteral("0")));
    c.last().miniaturaNaoJpeg = true;
    c.append(especial(idZeroSegundos(), aurora, QStringLiteral("Vinheta"), QStringLiteral("Zero segundos."),
                      0, QStringLiteral("2014-05-05T05:05:05.000Z"), QStringLiteral("10"),
                      QStringLiteral("1"), QStringLiteral("0")));
    c.append(especial(idLongo(), aurora, QStringLiteral("Show completo: uma hora de música"),
                      QStringLiteral("Mais de uma hora de show ao vivo."), 3725,
                      QStringLiteral("2014-04-04T20:00:00.000Z"), QStringLiteral("45678"),
                      QStringLiteral("900"), QStringLiteral("12")));
    c.append(especial(idDescricaoVazia(), aurora, QStringLiteral("Sem descrição"), QString(), 75,
                      QStringLiteral("2014-03-03T03:03:03.000Z"), QStringLiteral("33"), QStringLiteral("2"),
                      QStringLiteral("0")));
    c.append(especial(idMil(), owl, QStringLiteral("Thousand Likes Acoustic"),
                      QStringLiteral("Acoustic session."), 301, QStringLiteral("2014-02-02T14:00:00.000Z"),
                      QStringLiteral("999"), QStringLiteral("1000"), QStringLiteral("0")));
    c.append(especial(idHoje(), owl, QStringLiteral("Morning News Jam"), QStringLiteral("Published today."),
                      142, QStringLiteral("2015-03-10T09:15:00.000Z"), QStringLiteral("77"),
                      QStringLiteral("4"), QStringLiteral("0")));
    c.append(especial(idSemana(), owl, QStringLiteral("Weekly Jam Session"),
                      QStringLiteral("Published this week."), 600, QStringLiteral("2015-03-06T20:00:00.000Z"),
                      QStringLiteral("1500"), QStringLiteral("40"), QStringLiteral("1")));
    c.append(especial(idMes(), owl, QStringLiteral("Monthly Jam Session"),
                      QStringLiteral("Published this month."), 900,
                      QStringLiteral("2015-02-20T20:00:00.000Z"), QStringLiteral("2500"),
                      QStringLiteral("60"), QStringLiteral("3")));

    // Videos of today's service: a live broadcast, a day-long recording, right-to-left text.
    const QString aoVivo = canalAoVivo();
    c.append(especial(idAoVivo(), aoVivo, QStringLiteral("Transmissão ao vivo da madrugada"),
                      QStringLiteral("Ao vivo agora."), 0, QStringLiteral("2015-03-09T23:00:00.000Z"),
                      QStringLiteral("812"), QStringLiteral("40"), QString()));
    c.last().aoVivo = true;
    c.append(especial(idAgendado(), aoVivo, QStringLiteral("Estreia do show de amanhã"),
                      QStringLiteral("Começa amanhã à noite."), 0, QStringLiteral("2015-03-08T23:00:00.000Z"),
                      QStringLiteral("0"), QStringLiteral("12"), QString()));
    c.last().agendado = true;
    c.append(especial(idDiaInteiro(), aoVivo, QStringLiteral("Maratona de 25 horas"),
                      QStringLiteral("Um dia e uma hora de gravação."), 90000,
                      QStringLiteral("2015-01-15T08:00:00.000Z"), QStringLiteral("20500"),
                      QStringLiteral("310"), QStringLiteral("4")));
    c.append(
        especial(idRtl(), aoVivo,
                 QStringLiteral("\u05E9\u05D9\u05E8 \u05DC\u05D9\u05DC\u05D4 \U0001F319 "
                                "\u0623\u063A\u0646\u064A\u0629 \u0627\u0644\u0644\u064A\u0644"),
                 QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u2014 \u0645\u0631\u062D\u0628\u0627 \U0001F31F"),
                 321, QStringLiteral("2014-12-01T19:00:00.000Z"), QStringLiteral("6543"),
                 QStringLiteral("210"), QStringLiteral("3")));
    c.append(especial(idSemEmbed(), aoVivo, QStringLiteral("Show fechado para incorporação"),
                      QStringLiteral("O dono não permite tocar este vídeo fora do site."), 200,
                      QStringLiteral("2014-11-20T21:00:00.000Z"), QStringLiteral("1999"),
                      QStringLiteral("25"), QStringLiteral("1")));
    c.last().embedBloqueado = true;
    c.append(especial(idMiniaturaTravada(), canalMiniaturas(), QStringLiteral("Miniatura que nunca chega"),
                      QStringLiteral("O servidor aceita o pedido da miniatura e nunca responde."), 200,
                      QStringLiteral("2014-01-11T11:00:00.000Z"), QStringLiteral("88"), QStringLiteral("6"),
                      QStringLiteral("1")));
    c.last().miniaturaTravada = true;
    c.append(especial(idMiniaturaCortada(), canalMiniaturas(), QStringLiteral("Miniatura cortada ao meio"),
                      QStringLiteral("A miniatura chega pela metade."), 210,
                      QStringLiteral("2014-01-12T12:00:00.000Z"), QStringLiteral("99"), QStringLiteral("8"),
                      QStringLiteral("2")));
    c.last().miniaturaCortada = true;

    gerarCanal(c, canal25(), QStringLiteral("c25"), 25, QStringLiteral("Receita Rápida %1"));
    gerarCanal(c, canal26(), QStringLiteral("c26"), 26, QStringLiteral("Treino Diário %1"));
    gerarCanal(c, canal60(), QStringLiteral("c60"), 60, QStringLiteral("Lição de Rock %1"));
    gerarCanal(c, canal1(), QStringLiteral("u01"), 1, QStringLiteral("Único Vídeo %1"));
    gerarCanal(c, canalSegundaFalha(), QStringLiteral("f30"), 30, QStringLiteral("Página Falha %1"));
    gerarCanal(c, canalTrava(), QStringLiteral("t30"), 30, QStringLiteral("Página Trava %1"));
    return c;
}

} // namespace

// Built on the first call, under the language's guarantee that only one thread initialises a local
// static. The list is never changed afterwards, so pointers into it stay valid while the program
// runs.
const QList<VideoAmostra>& ServidorYouTube::catalogo() {
    static const QList<VideoAmostra> c = montarCatalogo();
    return c;
}

const VideoAmostra* ServidorYouTube::video(const QString& id) {
    for (const VideoAmostra& v : catalogo()) {
        if (v.id == id)
            return &v;
    }
    // The uploads of the endless channel are known one by one too, so that long lists of ids can be
    // looked up. Kept once made: callers hold the pointer.
    if (const VideoAmostra* gerado = videoGeradoPorId(id))
        return gerado;
    const QStringView digitos = QStringView(id).mid(2);
    if (id.size() != 11 || !id.startsWith(QLatin1String("sf")) ||
        !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return nullptr;
    const int n = digitos.toInt();
    static QMutex trava;
    static std::map<QString, VideoAmostra> feitos;
    const QMutexLocker travado(&trava);
    auto [lugar, novo] = feitos.try_emplace(id);
    if (novo)
        lugar->second = paginaSemFim(n).constFirst();
    return &lugar->second;
}

QStringList ServidorYouTube::canais() {
    return {canalNightOwl(), canalAurora(),       canalVazio(), canal25(),     canal26(),        canal60(),
            canal1(),        canalSegundaFalha(), canalTrava(), canalAoVivo(), canalMiniaturas()};
}

// Returns copies, newest first; equal dates keep their catalogue order. An unknown channel, the
// empty one and the endless one all give an empty list.
QList<VideoAmostra> ServidorYouTube::videosDoCanal(const QString& canalId) {
    QList<VideoAmostra> lista;
    for (const VideoAmostra& v : catalogo()) {
        if (v.canalId == canalId)
            lista.append(v);
    }
    // ISO texts of one format sort as the times they name.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const VideoAmostra& a, const VideoAmostra& b) { return a.publicado > b.publicado; });
    return lista;
}

// Drops the first two characters and lowers the rest, so "UCAbC" becomes "abc". Ids that differ
// only in case end up with the same user name.
QString ServidorYouTube::usuarioDoCanal(const QString& canalId) {
    return canalId.mid(2).toLower();
}

// A fixed clock in place of the system's, so that ages and feed dates come out the same on any day
// the tests run.
QDateTime ServidorYouTube::agora() {
    return QDateTime(QDate(2015, 3, 10), QTime(12, 0), Qt::UTC);
}

} // namespace mirvane::teste
