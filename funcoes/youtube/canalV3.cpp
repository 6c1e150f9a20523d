#include "youtube/canalV3.h"

#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "youtube/apiV3.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <limits>

namespace mirvane {

namespace {

QString codificar(const QString& valor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

ListagemCanalV3::ListagemCanalV3(QNetworkAccessManager& cliente, QString chave, QString canal,
                                 QuantidadeCanal quantidade)
    : cliente_(cliente), chave_(std::move(chave)), canal_(std::move(canal)), quantidade_(quantidade) {}

ListagemCanalV3::~ListagemCanalV3() {
    cancelar();
}

void ListagemCanalV3::iniciar() {
    ativa_ = true;
    videos_.clear();
    token_.clear();
    uploads_.clear();
    mensagemFalha_ = 117;
    const QString canal = codificar(canal_);
    if (canal_.startsWith(u'@'))
        consultasCanal_ = {QStringLiteral("forHandle=") + canal};
    else if (!canal_.isEmpty())
        // A video stored from the 2015 service carries the uploader's user name.
        consultasCanal_ = {QStringLiteral("id=") + canal, QStringLiteral("forUsername=") + canal};
    else
        consultasCanal_.clear();
    if (!idCanalValido(canal_)) {
        QTimer::singleShot(0, this, [this] {
            if (ativa_)
                falhar(mensagemIdCanalInvalido, QStringLiteral("Not a channel id: ") + canal_);
        });
        return;
    }
    if (chave_.isEmpty()) {
        // Said from the event loop, as every other end of a listing is.
        QTimer::singleShot(0, this, [this] {
            if (ativa_)
                falhar(ErroYouTube(ErroYouTube::Motivo::semChave, QString()).mensagem(),
                       QStringLiteral("The YouTube Data API needs a key."));
        });
        return;
    }
    procurarCanal();
}

void ListagemCanalV3::cancelar() {
    ativa_ = false;
    videos_ = {};
    pagina_ = {};
    largarResposta();
}

void ListagemCanalV3::pedir(Passo passo, const QString& recurso, const QString& parametros) {
    passo_ = passo;
    QNetworkRequest pedido{QUrl(enderecos().apiV3 + u'/' + recurso + u'?' + parametros)};
    pedido.setRawHeader(QByteArrayLiteral("X-Goog-Api-Key"), chave_.toUtf8());
    limitarRedirecionamentos(pedido);
    QNetworkReply* r = enviarPedido(cliente_, pedido);
    connect(r, &QNetworkReply::finished, this, &ListagemCanalV3::chegou);
}

void ListagemCanalV3::procurarCanal() {
    if (consultasCanal_.isEmpty()) {
        falhar(117, QStringLiteral("Channel not found: ") + canal_);
        return;
    }
    pedir(Passo::canal, QStringLiteral("channels"),
          QStringLiteral("part=contentDetails&") + consultasCanal_.takeFirst());
}

void ListagemCanalV3::pedirPagina() {
    QString parametros = QStringLiteral("part=snippet,contentDetails&maxResults=") +
                         QString::number(quantidade_ == QuantidadeCanal::ultimos25 ||
                                                 quantidade_ == QuantidadeCanal::primeiraPagina
                                             ? 25
                                             : 50) +
                         QStringLiteral("&playlistId=") + codificar(uploads_);
    if (!token_.isEmpty())
        parametros += QStringLiteral("&pageToken=") + codificar(token_);
    pedir(Passo::pagina, QStringLiteral("playlistItems"), parametros);
}

void ListagemCanalV3::chegou() {
    QNetworkReply* r = resposta_;
    resposta_.clear();
    if (!r || !ativa_)
        return;
    r->deleteLater();
    // The attribute is missing when no HTTP answer arrived, which gives status 0 and leaves the
    // case to the network error test below.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray corpo = r->readAll();
    // Tested before r->error(), because Qt reports HTTP errors there too and the body, which can
    // name the reason for a refused key, would go unread.
    if (status >= 400) {
        const auto motivo = motivoRecusa(corpo);
        falhar(motivo ? ErroYouTube(*motivo, QString()).mensagem() : 117,
               QStringLiteral("HTTP %1 (%2)").arg(status).arg(r->url().toString()));
        return;
    }
    if (r->error() != QNetworkReply::NoError) {
        falhar(117, r->errorString());
        return;
    }
    // The readers throw Erro on values they cannot read. It is caught here so that it ends the
    // listing through falhar instead of leaving a slot called by Qt.
    try {
        const QJsonObject resposta = analisarJson(QString::fromUtf8(corpo)).object();
        switch (passo_) {
        case Passo::canal: {
            const QJsonArray itens = resposta.value(QLatin1String("items")).toArray();
            if (itens.isEmpty()) {
                procurarCanal();
                return;
            }
            uploads_ = textoValor(valorCaminho(QJsonDocument(itens.first().toObject()),
                                               QStringLiteral("contentDetails.relatedPlaylists.uploads")));
            pedirPagina();
            return;
        }
        case Passo::pagina: {
            pagina_ = lerPaginaCanalV3(resposta);
            // A last page has no nextPageToken, so this becomes empty and stops fecharPagina from
            // asking for more.
            token_ = resposta.value(QLatin1String("nextPageToken")).toString();
            QStringList ids;
            for (const VideoCanal& v : pagina_)
                ids.append(codificar(v.id));
            if (ids.isEmpty()) {
                fecharPagina();
                return;
            }
            pedir(Passo::duracoes, QStringLiteral("videos"),
                  QStringLiteral("part=contentDetails&maxResults=50&id=") + ids.join(u','));
            return;
        }
        case Passo::duracoes:
            completarDuracoesV3(pagina_, resposta);
            fecharPagina();
            return;
        }
    } catch (const Erro& e) {
        falhar(117, e.texto());
    }
}

void ListagemCanalV3::fecharPagina() {
    const int primeiro = int(videos_.size()) + 1;
    const bool vazia = pagina_.isEmpty();
    const qsizetype limite = limiteVideos(std::numeric_limits<qsizetype>::max());
    videos_ += pagina_.mid(0, limite - videos_.size());
    pagina_.clear();
    Q_EMIT paginaLida(primeiro);
    if (!ativa_)
        return; // cancelled meanwhile
    const bool umaPagina = quantidade_ == QuantidadeCanal::ultimos25 ||
                           quantidade_ == QuantidadeCanal::ultimos50 ||
                           quantidade_ == QuantidadeCanal::primeiraPagina;
    if (!umaPagina && !vazia && !token_.isEmpty() && videos_.size() < limite) {
        pedirPagina();
        return;
    }
    ativa_ = false;
    const QList<VideoCanal> videos = std::move(videos_);
    videos_.clear();
    Q_EMIT concluida(videos);
}

void ListagemCanalV3::falhar(int mensagem, const QString& motivo) {
    ativa_ = false;
    videos_.clear();
    pagina_.clear();
    // Set before the signal so that a slot can read the message while handling it.
    mensagemFalha_ = mensagem;
    Q_EMIT falhou(motivo);
}

} // namespace mirvane
