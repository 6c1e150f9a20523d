#include "youtube/listagemJson.h"

#include "base/erro.h"
#include "youtube/erros.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mirvane {

ListagemCanalJson::ListagemCanalJson(QNetworkAccessManager& cliente, QString canal,
                                     QuantidadeCanal quantidade)
    : cliente_(cliente), canal_(std::move(canal)), quantidade_(quantidade) {}

ListagemCanalJson::~ListagemCanalJson() {
    // Named with its class because virtual calls in a destructor no longer reach a derived
    // override.
    ListagemCanalJson::cancelar();
}

void ListagemCanalJson::iniciar() {
    ativa_ = true;
    videos_.clear();
    tokens_.clear();
    mensagemFalha_ = 117;
    if (!idCanalValido(canal_)) {
        // Said from the event loop, as every other end of a listing is.
        QTimer::singleShot(0, this, [this] {
            if (ativa_)
                falhar(mensagemIdCanalInvalido, QStringLiteral("Not a channel id: ") + canal_);
        });
        return;
    }
    try {
        comecar();
    } catch (const Erro& e) {
        // Copied out now, since the exception is gone by the time the timer fires.
        const QString motivo = e.texto();
        const auto* semInstancia = dynamic_cast<const ErroSemInstancia*>(&e);
        const int mensagem = semInstancia ? semInstancia->mensagem() : 117;
        QTimer::singleShot(0, this, [this, motivo, mensagem] {
            if (ativa_)
                falhar(mensagem, motivo);
        });
    }
}

void ListagemCanalJson::cancelar() {
    // Cleared before the reply is dropped, so a finished signal or a queued failure that still
    // arrives finds the listing inactive.
    ativa_ = false;
    videos_ = {};
    largarResposta();
}

void ListagemCanalJson::pedirGet(const QString& endereco) {
    QNetworkReply* r = enviarPedido(cliente_, QNetworkRequest{QUrl(endereco)});
    connect(r, &QNetworkReply::finished, this, &ListagemCanalJson::chegou);
}

void ListagemCanalJson::pedirPost(const QString& endereco, const QByteArray& corpo) {
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* r = enviarPost(cliente_, pedido, corpo);
    connect(r, &QNetworkReply::finished, this, &ListagemCanalJson::chegou);
}

void ListagemCanalJson::chegou() {
    QNetworkReply* r = resposta_;
    // Emptied before lerResposta runs, because that call may send the next request from inside
    // this one.
    resposta_.clear();
    if (!r || !ativa_)
        return;
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Looked at before error(), as Qt also reports a status such as 404 as a network error; this
    // way the failure text has the status in it.
    if (status >= 400) {
        falhar(117, QStringLiteral("HTTP %1 (%2)").arg(status).arg(r->url().toString()));
        return;
    }
    if (r->error() != QNetworkReply::NoError) {
        falhar(117, r->errorString());
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(r->readAll());
    try {
        if (doc.isNull())
            throw Erro(QStringLiteral("Invalid answer of ") + r->url().toString());
        lerResposta(doc);
    } catch (const ErroPaginaMudou& e) {
        falhar(e.mensagem(), e.texto());
    } catch (const Erro& e) {
        falhar(117, e.texto());
    }
}

void ListagemCanalJson::acrescentar(const PaginaCanalWeb& pagina) {
    const int inicio = int(videos_.size()) + 1;
    const qsizetype limite = quantidade_ == QuantidadeCanal::ultimos25   ? 25
                             : quantidade_ == QuantidadeCanal::ultimos50 ? 50
                                                                         : limiteVideos(limiteUploadsCanal);
    videos_ += pagina.videos.mid(0, limite - videos_.size());
    Q_EMIT paginaLida(inicio);
    if (!ativa_)
        return; // cancelled meanwhile
    // A token seen before would go round for ever, and an endless channel stops where the 2015
    // service stopped.
    const bool fim = videos_.size() >= limite || pagina.continuacao.isEmpty() || pagina.videos.isEmpty() ||
                     tokens_.contains(pagina.continuacao) || quantidade_ == QuantidadeCanal::primeiraPagina;
    if (!fim) {
        tokens_.insert(pagina.continuacao);
        pedirContinuacao(pagina.continuacao);
        return;
    }
    ativa_ = false;
    const QList<VideoCanal> videos = std::move(videos_);
    videos_ = {};
    Q_EMIT concluida(videos);
}

void ListagemCanalJson::falhar(int mensagem, const QString& motivo) {
    ativa_ = false;
    videos_ = {};
    // Stored before the signal, so that a slot can read the message number while handling falhou.
    mensagemFalha_ = mensagem;
    Q_EMIT falhou(motivo);
}

} // namespace mirvane
