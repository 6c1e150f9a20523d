#include "servidorYouTube.h"

#include <QHostAddress>

#include "feedsYouTube.h"

#include <QBuffer>
#include <QColor>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <memory>

namespace mirvane::teste {

namespace {

// Ceiling for one page of a channel's uploads; a search page may hold up to 50.
constexpr int totalPorPaginaUploads = 25;

QByteArray frase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

const QByteArray tipoJson = "application/json; charset=UTF-8";
const QByteArray tipoHtml = "text/html; charset=UTF-8";
const QByteArray tipoTexto = "text/plain; charset=UTF-8";

// Search matching ignores case, accents and apostrophes, as the program folds its words that way.
QString dobrar(const QString& texto) {
    QString saida;
    // Form D splits an accented letter into its base and a combining mark, which the loop drops.
    // "São d'Água" becomes "sao dagua".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing || c == u'\'' || c == u'\u2019')
            continue;
        saida += c.toLower();
    }
    return saida;
}

// Apostrophes are already gone when the text is split, so "d'água" is the single word "dagua",
// while a hyphen or comma separates words. Text without letters or digits gives an empty list.
QStringList palavras(const QString& texto) {
    static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return dobrar(texto).split(separador, Qt::SkipEmptyParts);
}

QDateTime dataDe(const VideoAmostra& v) {
    return QDateTime::fromString(v.publicado, Qt::ISODateWithMs);
}

// The default covers a missing or unreadable value only. A readable 0 or -5 is returned as it is,
// so callers limit the range themselves.
int inteiro(const QUrlQuery& q, const QString& chave, int padrao) {
    bool ok = false;
    const int n = q.queryItemValue(chave).toInt(&ok);
    return ok ? n : padrao;
}

// Gives the same number for the same text on every run, which keeps a video's thumbnail colour
// fixed. The multiplication is meant to wrap, which is well defined for unsigned values.
quint32 hashTexto(const QString& s) {
    quint32 h = 2166136261u;
    for (const QChar c : s) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// The title is escaped here, but corpo goes in as markup, so callers escape any catalogue text
// they put into it.
QByteArray paginaHtml(const QString& titulo, const QString& corpo) {
    return (QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            titulo.toHtmlEscaped() +
            QStringLiteral("</title><style>html,body{margin:0;height:100%;overflow:hidden;background:#000;"
                           "color:#ddd;font-family:Tahoma,sans-serif}body{display:flex;flex-direction:column;"
                           "align-items:center;justify-content:center;text-align:center}"
                           "h1{font-weight:normal;letter-spacing:4px;margin:0 0 8px}"
                           "p{color:#888;margin:4px}</style></head><body>") +
            corpo + QStringLiteral("</body></html>\n"))
        .toUtf8();
}

} // namespace

// The QTcpServer is a child of this object, and Qt makes accepted sockets children of the server,
// so connections still open go away with it.
ServidorYouTube::ServidorYouTube(QObject* pai) : QObject(pai), servidor_(new QTcpServer(this)) {
    connect(servidor_, &QTcpServer::newConnection, this, &ServidorYouTube::aceitar);
}

ServidorYouTube::~ServidorYouTube() = default;

// Listens on the loopback address only. Port 0 takes a free port, which porta() then reports;
// false means the port could not be opened.
bool ServidorYouTube::iniciar(quint16 porta) {
    return servidor_->listen(QHostAddress::LocalHost, porta);
}

quint16 ServidorYouTube::porta() const {
    return servidor_->serverPort();
}

PortaFechada::PortaFechada() {
    // Not shared: a server asking for any free port cannot be given this one.
    reserva_.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
}

QString PortaFechada::base() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(reserva_.localPort());
}

QString ServidorYouTube::base() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(porta());
}

Enderecos ServidorYouTube::enderecos() const {
    return enderecosEm(base());
}

Enderecos ServidorYouTube::enderecosEm(const QString& b) {
    return Enderecos{b + QStringLiteral("/youtube.com"),
                     b + QStringLiteral("/api"),
                     b + QStringLiteral("/thumbs"),
                     b + QStringLiteral("/maker"),
                     b + QStringLiteral("/product"),
                     b + QStringLiteral("/youtube/v3"),
                     b + QStringLiteral("/youtube.com"),
                     b + QStringLiteral("/youtube.com"),
                     QStringLiteral("https://player.mirvane.test/pagina"),
                     b + QStringLiteral("/youtubei/v1"),
                     b + QStringLiteral("/youtube.com")};
}

QList<Requisicao> ServidorYouTube::requisicoes() const {
    return requisicoes_;
}

// Clear the log between steps of a test: esperarRequisicao() is also satisfied by requests that
// came earlier.
void ServidorYouTube::limparRequisicoes() {
    requisicoes_.clear();
}

// Waits for a request whose path starts with the given text, without the query. The wait is a
// nested event loop because the server lives in this same thread and could not receive anything if
// it were blocked.
bool ServidorYouTube::esperarRequisicao(const QString& caminhoComeca, int ms) {
    const auto jaVeio = [&] {
        return std::any_of(requisicoes_.cbegin(), requisicoes_.cend(),
                           [&](const Requisicao& r) { return r.caminho.startsWith(caminhoComeca); });
    };
    if (jaVeio())
        return true;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    // Using the loop as context ends this connection with it, so the lambda never outlives the
    // local variables it refers to.
    connect(this, &ServidorYouTube::requisicaoRecebida, &laco, [&](const Requisicao& r) {
        if (r.caminho.startsWith(caminhoComeca))
            laco.quit();
    });
    limite.start(ms);
    laco.exec();
    // The log decides the result, not what ended the loop: after a timeout with no match this is
    // false.
    return jaVeio();
}

// The key is the decoded path without its query and must match exactly. The fault applies to every
// request for that path until it is replaced or limparFalhas() is called.
void ServidorYouTube::definirFalha(const QString& caminho, const Falha& falha) {
    falhas_.insert(caminho, falha);
}

void ServidorYouTube::limparFalhas() {
    falhas_.clear();
    conteudos_.clear();
    invidiousSemYouTube_ = false;
}

// responder() looks here before its own routes, so this can replace any built-in answer or add a
// new path. It is always sent with status 200.
void ServidorYouTube::definirConteudo(const QString& caminho, const QByteArray& tipo,
                                      const QByteArray& corpo) {
    conteudos_.insert(caminho, Resposta{200, tipo, corpo});
}

Falha ServidorYouTube::falhaDoCatalogo(const QString& caminho) {
    Falha f;
    if (!caminho.startsWith(QLatin1String("/thumbs/vi/")))
        return f;
    // The leading slash makes field 0 empty, so in /thumbs/vi/ID/0.jpg the id is field 3.
    const VideoAmostra* v = video(caminho.section(u'/', 3, 3));
    if (v == nullptr)
        return f;
    f.travar = v->miniaturaTravada;
    if (v->miniaturaCortada) {
        // Past the JPEG header, so that what arrives still looks like the start of a picture.
        f.cortarEm = 1200;
    }
    return f;
}

void ServidorYouTube::definirBuild(int build) {
    build_ = build;
}

// One newConnection signal may stand for several waiting sockets, hence the loop. The entry in
// pendentes_ is made first, because lerDados() takes a socket without one as already answered.
void ServidorYouTube::aceitar() {
    while (QTcpSocket* socket = servidor_->nextPendingConnection()) {
        pendentes_.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lerDados(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pendentes_.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected might bring no further signal, so they
        // are read right away.
        if (socket->bytesAvailable() > 0)
            lerDados(socket);
    }
}

void ServidorYouTube::lerDados(QTcpSocket* socket) {
    auto it = pendentes_.find(socket);
    if (it == pendentes_.end()) {
        // Already answered: the connection closes after one request, later bytes are ignored.
        socket->readAll();
        return;
    }
    it.value() += socket->readAll();
    const QByteArray& dados = it.value();
    const qsizetype fimCabecalho = dados.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return;

    const QList<QByteArray> linhas = dados.left(fimCabecalho).split('\n');
    const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
    Requisicao r;
    r.metodo = QString::fromLatin1(partes.value(0));
    const QByteArray alvo = partes.value(1);
    const qsizetype interrogacao = alvo.indexOf('?');
    r.caminho = QUrl::fromPercentEncoding(interrogacao < 0 ? alvo : alvo.left(interrogacao));
    r.parametrosBrutos = interrogacao < 0 ? QString() : QString::fromUtf8(alvo.mid(interrogacao + 1));
    r.alvo = QString::fromUtf8(alvo);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            r.cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(),
                                linhas[i].mid(doisPontos + 1).trimmed());
    }
    const qsizetype tamanhoCorpo = r.cabecalhos.value("content-length").toLongLong();
    if (dados.size() < fimCabecalho + 4 + tamanhoCorpo)
        return;

    r.corpo = dados.mid(fimCabecalho + 4, tamanhoCorpo);
    pendentes_.erase(it);
    atender(socket, r);
}

void ServidorYouTube::atender(QTcpSocket* socket, const Requisicao& requisicao) {
    requisicoes_.append(requisicao);
    Q_EMIT requisicaoRecebida(requisicao);

    const auto definida = falhas_.find(requisicao.caminho);
    const Falha falha = definida != falhas_.end() ? *definida
                        : requisicao.caminho.startsWith(QLatin1String("/thumbs/"))
                            ? falhaDoCatalogo(requisicao.caminho)
                            : falhaEmbutida(requisicao);
    if (definida != falhas_.end() && definida->vezes > 0 && --definida->vezes == 0)
        falhas_.erase(definida);
    if (falha.travar)
        return; // the socket stays open until the client gives up or the server goes away
    Resposta resposta;
    if (!falha.redirecionar.isEmpty()) {
        QByteArray saida = "HTTP/1.1 301 Moved Permanently\r\nLocation: " + falha.redirecionar +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        socket->write(saida);
        socket->disconnectFromHost();
        return;
    }
    if (falha.corpoSemFim > 0) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=UTF-8\r\n"
                      "Connection: close\r\n\r\n");
        despejar(socket, falha.corpoSemFim);
        return;
    }
    if (!falha.corpo.isEmpty() || falha.vazio)
        resposta = Resposta{falha.status != 0 ? falha.status : 200,
                            falha.tipo.isEmpty() ? tipoJson : falha.tipo, falha.corpo};
    else if (falha.status != 0)
        resposta = Resposta{falha.status, tipoTexto,
                            QByteArray::number(falha.status) + ' ' + frase(falha.status) + '\n'};
    else if (falha.naoJson)
        resposta = Resposta{200, "text/html", "<html>not json</html>"};
    else
        resposta = responder(requisicao);
    if (!falha.charset.isEmpty() && falha.status == 0 && !falha.naoJson) {
        const qsizetype ponto = resposta.tipo.indexOf(';');
        resposta.tipo =
            (ponto < 0 ? resposta.tipo : resposta.tipo.left(ponto)) + "; charset=" + falha.charset;
    }
    if (falha.atrasoMs > 0) {
        QTimer::singleShot(
            falha.atrasoMs, Qt::PreciseTimer, socket,
            [this, socket, requisicao, resposta, falha] { enviar(socket, requisicao, resposta, falha); });
    } else {
        enviar(socket, requisicao, resposta, falha);
    }
}

void ServidorYouTube::enviar(QTcpSocket* socket, const Requisicao& requisicao, Resposta resposta,
                             const Falha& falha) {
    QByteArray saida =
        "HTTP/1.1 " + QByteArray::number(resposta.status) + ' ' + frase(resposta.status) + "\r\n";
    saida += "Content-Type: " + resposta.tipo + "\r\n";
    saida += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
    if (!falha.espera.isEmpty())
        saida += "Retry-After: " + falha.espera + "\r\n";
    saida += "Connection: close\r\n\r\n";
    const bool semCorpo = requisicao.metodo == QLatin1String("HEAD");
    if (falha.soCabecalhos) {
        socket->write(saida);
        return; // the socket stays open until the client gives up or the server goes away
    }
    if (falha.gotejarMs > 0 && !semCorpo) {
        socket->write(saida);
        gotejar(socket, resposta.corpo, falha.gotejarMs);
        return;
    }
    if (!semCorpo)
        saida += falha.cortarEm >= 0 ? resposta.corpo.left(falha.cortarEm) : resposta.corpo;
    socket->write(saida);
    socket->disconnectFromHost();
}

// Sends one byte per interval, then closes: 500 bytes at 20 ms take about 10 seconds. Each step is
// started by a timer, so the calls do not pile up on the stack, and the steps stop when the socket
// is destroyed.
void ServidorYouTube::gotejar(QTcpSocket* socket, QByteArray resto, int intervaloMs) {
    if (resto.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(intervaloMs, Qt::PreciseTimer, socket, [this, socket, resto, intervaloMs] {
        socket->write(resto.left(1));
        gotejar(socket, resto.mid(1), intervaloMs);
    });
}

void ServidorYouTube::despejar(QTcpSocket* socket, qint64 total) {
    // Written as the client takes it: what the server managed to send is what the client read, give
    // or take the system's buffers.
    static const QByteArray bloco(64 * 1024, ' ');
    // The count is shared because the lambda is kept by the connection below and runs long after
    // this function has returned.
    auto falta = std::make_shared<qint64>(total);
    const auto escrever = [this, socket, falta] {
        qint64& resto = *falta;
        // Refills only while less than 128 KiB is queued, so a client that stops reading also
        // stops the count in bytesCorpoEnviados_. The last piece may be shorter: a total of 100000
        // goes out as 65536 and 34464.
        while (resto > 0 && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 2 * bloco.size()) {
            const QByteArray parte = bloco.left(int(std::min<qint64>(resto, bloco.size())));
            socket->write(parte);
            resto -= parte.size();
            bytesCorpoEnviados_ += parte.size();
        }
        if (resto == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, escrever);
    // The first call has to be made by hand, since bytesWritten fires only after something was
    // written.
    escrever();
}

// The same version 2 document, in compact form, that the API gives for a single video; empty when
// the id is not in the catalogue.
QByteArray ServidorYouTube::corpoFeedVideo(const QString& id) const {
    const VideoAmostra* v = video(id);
    return v ? documentoEntrada(entradaVersao2(*v, enderecos())).compacto() : QByteArray();
}

// Contents set by a test come first, then the path's prefix picks the service. A path that no
// route takes is a 404.
ServidorYouTube::Resposta ServidorYouTube::responder(const Requisicao& r) const {
    const QString& c = r.caminho;
    if (const auto proprio = conteudos_.constFind(c); proprio != conteudos_.cend())
        return *proprio;
    if (c.startsWith(QLatin1String("/api/")))
        return responderApi(r);
    if (c.startsWith(QLatin1String("/youtube/v3/")))
        return responderV3(r);
    if (c.startsWith(QLatin1String("/youtubei/v1/")))
        return responderWeb(r);
    if (c.startsWith(QLatin1String("/invidious/api/v1/")))
        return responderInvidious(r);
    if (c.startsWith(QLatin1String("/thumbs/vi/")))
        return responderMiniatura(c);
    if (c.startsWith(QLatin1String("/youtube.com/")))
        return responderSite(r);
    if (c.startsWith(QLatin1String("/maker/")) || c.startsWith(QLatin1String("/product/")))
        return responderFabricante(c);
    return Resposta{404, tipoTexto, "404 Not Found\n"};
}

QList<VideoAmostra> ServidorYouTube::pesquisarCatalogo(const QString& palavrasPesquisa, const QString& ordem,
                                                       const QDateTime& desde) {
    const QStringList procuradas = palavras(palavrasPesquisa);
    struct Achado {
        VideoAmostra video;
        int noTitulo;
    };
    QList<Achado> achados;
    for (const VideoAmostra& v : catalogo()) {
        if (desde.isValid() && dataDe(v) < desde)
            continue;
        const QStringList doTitulo = palavras(v.titulo);
        const QStringList todas = doTitulo + palavras(v.autor) + palavras(v.descricao);
        if (!std::all_of(procuradas.cbegin(), procuradas.cend(),
                         [&](const QString& p) { return todas.contains(p); }))
            continue;
        const int noTitulo = int(std::count_if(procuradas.cbegin(), procuradas.cend(),
                                               [&](const QString& p) { return doTitulo.contains(p); }));
        achados.append({v, noTitulo});
    }

    const auto nota = [](const VideoAmostra& v) {
        const double sim = v.gostei.toDouble();
        const double total = sim + v.naoGostei.toDouble();
        return total <= 0 ? -1.0 : sim / total;
    };
    std::stable_sort(achados.begin(), achados.end(), [&](const Achado& a, const Achado& b) {
        if (ordem == QLatin1String("published"))
            return a.video.publicado > b.video.publicado;
        if (ordem == QLatin1String("viewCount"))
            return a.video.visualizacoes.toLongLong() > b.video.visualizacoes.toLongLong();
        if (ordem == QLatin1String("rating"))
            return nota(a.video) > nota(b.video);
        return a.noTitulo > b.noTitulo;
    });
    QList<VideoAmostra> r;
    for (const Achado& a : achados)
        r.append(a.video);
    return r;
}

ServidorYouTube::Resposta ServidorYouTube::responderApi(const Requisicao& r) const {
    const Resposta naoAchou{404, tipoTexto, "404 Not Found\n"};
    const QUrlQuery q = r.parametros();
    const bool bonito = q.queryItemValue(QStringLiteral("prettyprint")) == QLatin1String("true");
    const Enderecos e = enderecos();
    const QString prefixoVideos = QStringLiteral("/api/feeds/api/videos");
    const QString prefixoUsuarios = QStringLiteral("/api/feeds/api/users/");
    const auto json = [bonito](const JsonOrdenado& doc) {
        return Resposta{200, tipoJson, bonito ? doc.bonito() : doc.compacto()};
    };

    if (r.caminho.startsWith(prefixoVideos + u'/')) {
        const VideoAmostra* v = video(r.caminho.mid(prefixoVideos.size() + 1));
        if (v == nullptr)
            return naoAchou;
        const bool versao2 = q.queryItemValue(QStringLiteral("v")) == QLatin1String("2");
        return json(documentoEntrada(versao2 ? entradaVersao2(*v, e) : entradaPadrao(*v, e)));
    }

    if (r.caminho == prefixoVideos) {
        const QString palavrasPesquisa = q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        const QString tempo = q.queryItemValue(QStringLiteral("time"));
        QDateTime desde;
        if (tempo == QLatin1String("today"))
            desde = agora().addDays(-1);
        else if (tempo == QLatin1String("this_week"))
            desde = agora().addDays(-7);
        else if (tempo == QLatin1String("this_month"))
            desde = agora().addDays(-30);
        const QList<VideoAmostra> achados =
            pesquisarCatalogo(palavrasPesquisa, q.queryItemValue(QStringLiteral("orderby")), desde);

        const int inicio = std::max(1, inteiro(q, QStringLiteral("start-index"), 1));
        const int porPagina = std::clamp(inteiro(q, QStringLiteral("max-results"), 25), 1, 50);
        QList<VideoAmostra> pagina;
        for (qsizetype i = inicio - 1; i < achados.size() && pagina.size() < porPagina; ++i)
            pagina.append(achados[i]);

        PaginaFeed p;
        p.idFeed = QStringLiteral("http://gdata.youtube.com/feeds/api/videos");
        p.titulo = QStringLiteral("Videos matching: ") + palavrasPesquisa;
        p.enderecoProprio = e.api + QStringLiteral("/feeds/api/videos?") + r.parametrosBrutos;
        p.total = achados.size();
        p.inicio = inicio;
        p.porPagina = porPagina;
        return json(documentoFeed(p, pagina, e));
    }

    if (r.caminho.startsWith(prefixoUsuarios) && r.caminho.endsWith(QLatin1String("/uploads"))) {
        const QString canal = r.caminho.mid(
            prefixoUsuarios.size(), r.caminho.size() - prefixoUsuarios.size() - int(qstrlen("/uploads")));
        if (!canais().contains(canal))
            return naoAchou;
        const QList<VideoAmostra> todos = videosDoCanal(canal);
        const int inicio = std::max(1, inteiro(q, QStringLiteral("start-index"), 1));
        // The program asks with "max-query"; "max-results" is the real key. Both give 25 at most.
        const int porPagina =
            std::clamp(inteiro(q, QStringLiteral("max-results"), inteiro(q, QStringLiteral("max-query"), 25)),
                       1, totalPorPaginaUploads);
        PaginaFeed p;
        p.idFeed =
            QStringLiteral("http://gdata.youtube.com/feeds/api/users/") + canal + QStringLiteral("/uploads");
        p.titulo = QStringLiteral("Uploads by ") + (todos.isEmpty() ? canal : todos.first().autor);
        p.enderecoProprio = e.api + r.caminho.mid(int(qstrlen("/api"))) + u'?' + r.parametrosBrutos;
        p.total = todos.size();
        p.inicio = inicio;
        p.porPagina = porPagina;
        return json(documentoFeed(p, todos.mid(inicio - 1, porPagina), e));
    }
    return naoAchou;
}

ServidorYouTube::Resposta ServidorYouTube::responderMiniatura(const QString& caminho) const {
    // /thumbs/vi/ID/NAME.jpg
    const QStringList partes = caminho.split(u'/');
    const Resposta naoAchou{404, tipoTexto, "404 Not Found\n"};
    // Five parts, because the leading slash yields an empty first one.
    if (partes.size() != 5 || !partes[4].endsWith(QLatin1String(".jpg")))
        return naoAchou;
    const VideoAmostra* v = video(partes[3]);
    if (v == nullptr || v->semMiniatura)
        return naoAchou;
    const QString nome = partes[4].chopped(4);
    // mqdefault keeps 320x180, hqdefault and 0 give 480x360, and every other name gives 120x90, so
    // an unknown name still gets a picture.
    QSize tamanho(320, 180);
    if (nome == QLatin1String("hqdefault") || nome == QLatin1String("0"))
        tamanho = QSize(480, 360);
    else if (nome != QLatin1String("mqdefault"))
        tamanho = QSize(120, 90);

    // Each picture is drawn once and then served from miniaturas_. The name is part of the key
    // because it decides the size. The reference points into the cache itself, so the buffer below
    // fills the stored entry directly.
    const QString chave = v->id + u'/' + nome;
    QByteArray& guardada = miniaturas_[chave];
    if (guardada.isEmpty()) {
        QImage imagem(tamanho, QImage::Format_RGB32);
        const quint32 h = hashTexto(v->id);
        // The colour comes from different bits of the hash: hue 0 to 359, saturation 140 to 239
        // and value 110 to 209. The same id therefore has the same colour in all sizes.
        const QColor cor = QColor::fromHsv(int(h % 360), 140 + int(h >> 9) % 100, 110 + int(h >> 17) % 100);
        imagem.fill(cor);
        QPainter pintor(&imagem);
        pintor.fillRect(0, tamanho.height() * 2 / 3, tamanho.width(), tamanho.height() / 3, cor.darker(180));
        // Text needs fonts, which only a GUI application has.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            pintor.setPen(Qt::white);
            QFont fonte = pintor.font();
            fonte.setPixelSize(std::max(10, tamanho.height() / 8));
            pintor.setFont(fonte);
            pintor.drawText(QRect(0, tamanho.height() * 2 / 3, tamanho.width(), tamanho.height() / 3),
                            Qt::AlignCenter, v->id);
        }
        pintor.end();
        QBuffer buffer(&guardada);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, v->miniaturaNaoJpeg ? "PNG" : "JPG", 85);
    }
    // The type names the format really encoded, so a PNG is labelled as one although its address
    // ends in .jpg.
    return Resposta{200, v->miniaturaNaoJpeg ? QByteArray("image/png") : QByteArray("image/jpeg"), guardada};
}

ServidorYouTube::Resposta ServidorYouTube::responderSite(const Requisicao& r) const {
    if (r.caminho == QLatin1String("/youtube.com/feeds/videos.xml"))
        return responderFeedCanal(r);
    if (r.caminho == QLatin1String("/youtube.com/oembed"))
        return responderOembed(r);
    if (r.caminho.startsWith(QLatin1String("/youtube.com/embed/")))
        return responderEmbed(r);
    if (r.caminho == QLatin1String("/youtube.com/iframe_api"))
        return responderApiPlayer(r);
    const QString prefixoPlayer = QStringLiteral("/youtube.com/v/");
    if (r.caminho.startsWith(prefixoPlayer)) {
        const VideoAmostra* v = video(r.caminho.mid(prefixoPlayer.size(), 11));
        if (v == nullptr)
            return Resposta{200, tipoHtml,
                            paginaHtml(QStringLiteral("YouTube"),
                                       QStringLiteral("<p>Este vídeo não está disponível.</p>"))};
        return Resposta{200, tipoHtml,
                        paginaHtml(v->titulo, QStringLiteral("<h1>") + v->titulo.toHtmlEscaped() +
                                                  QStringLiteral("</h1><p>") + v->autor.toHtmlEscaped() +
                                                  QStringLiteral(" · ") + v->id + QStringLiteral("</p>"))};
    }
    if (r.caminho == QLatin1String("/youtube.com/watch")) {
        const VideoAmostra* v = video(r.parametros().queryItemValue(QStringLiteral("v")));
        const QString titulo = v == nullptr ? QStringLiteral("YouTube") : v->titulo;
        return Resposta{
            200, tipoHtml,
            paginaHtml(titulo, QStringLiteral("<h1>") + titulo.toHtmlEscaped() + QStringLiteral("</h1>"))};
    }
    return Resposta{404, tipoTexto, "404 Not Found\n"};
}

// Paths are compared whole. The query is not part of caminho, so parameters added to these
// addresses do not change the answer.
ServidorYouTube::Resposta ServidorYouTube::responderFabricante(const QString& caminho) const {
    if (caminho == QLatin1String("/maker/update/mirvane/index.php"))
        return Resposta{200, tipoHtml,
                        paginaHtml(QStringLiteral("Mirvane"), QStringLiteral("<h1>Mirvane</h1>"))};
    if (caminho == QLatin1String("/maker/update/mirvane/mirvane.json")) {
        // A negative build leaves the "build" key out, which lets a test see how a reply without
        // it is handled. definirBuild(120) gives {"build": 120}.
        const QByteArray corpo = build_ < 0 ? QByteArray("{\"product\": \"Mirvane\"}\n")
                                            : "{\"build\": " + QByteArray::number(build_) + "}\n";
        return Resposta{200, tipoJson, corpo};
    }
    if (caminho == QLatin1String("/maker/produtos/mirvane"))
        return Resposta{200, tipoHtml,
                        paginaHtml(QStringLiteral("Mirvane"),
                                   QStringLiteral("<h1>Mirvane</h1><p>Download the newest build.</p>"))};
    if (caminho == QLatin1String("/product/ajuda"))
        return Resposta{200, tipoHtml,
                        paginaHtml(QStringLiteral("Ajuda"), QStringLiteral("<h1>Ajuda do Mirvane</h1>"))};
    if (caminho == QLatin1String("/product/en/ajuda"))
        return Resposta{200, tipoHtml,
                        paginaHtml(QStringLiteral("Help"), QStringLiteral("<h1>Mirvane help</h1>"))};
    return Resposta{404, tipoTexto, "404 Not Found\n"};
}

} // namespace mirvane::teste
