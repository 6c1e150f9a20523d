#pragma once

#include "youtube/listagemCanal.h"
#include "youtube/registros.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QSet>
#include <QString>

class QNetworkAccessManager;

namespace mirvane {

// What the keyless services' channel listings share: a channel name checked before any request,
// JSON answers read as they come, pages joined until the amount asked for, no token, a token seen
// before or 1,000 uploads. Each service says what to ask first and how to read its answers.
class ListagemCanalJson : public ListagemCanal {
    Q_OBJECT
public:
    ListagemCanalJson(QNetworkAccessManager& cliente, QString canal, QuantidadeCanal quantidade);
    ~ListagemCanalJson() override;
    void iniciar() override;
    void cancelar() override;

protected:
    // The first request; canal() is a valid name by then.
    virtual void comecar() = 0;
    // An answer of status below 400, as JSON. May throw (ErroPaginaMudou ends the listing with 270).
    virtual void lerResposta(const QJsonDocument& resposta) = 0;
    // The request of the page after token.
    virtual void pedirContinuacao(const QString& token) = 0;

    void pedirGet(const QString& endereco);
    void pedirPost(const QString& endereco, const QByteArray& corpo);
    // Adds a page's videos; asks for the next one or ends the listing.
    void acrescentar(const PaginaCanalWeb& pagina);

    const QString& canal() const { return canal_; }
    QNetworkAccessManager& cliente() { return cliente_; }

private:
    void chegou();
    void falhar(int mensagem, const QString& motivo);

    QNetworkAccessManager& cliente_;
    QString canal_;
    QuantidadeCanal quantidade_;
    bool ativa_ = false;
    QList<VideoCanal> videos_;
    QSet<QString> tokens_;
};

} // namespace mirvane
