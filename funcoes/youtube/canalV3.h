#pragma once

#include "youtube/listagemCanal.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class QNetworkReply;

namespace mirvane {

// The uploads of a channel from the Data API v3, newest first: channels.list for its uploads playlist
// (by id, then as a user name of the 2015 service, or by handle for "@name"), then pages of
// playlistItems.list (50 a page, 25 for the latest 25) with their page tokens, each with one
// videos.list for the durations. It never blocks; a refused key ends it with the message of its
// reason (mensagemFalha), a channel that idCanalValido refuses with mensagemIdCanalInvalido before
// any request, a channel that is not found or any other failure with 117.
class ListagemCanalV3 : public ListagemCanal {
    Q_OBJECT
public:
    ListagemCanalV3(QNetworkAccessManager& cliente, QString chave, QString canal, QuantidadeCanal quantidade);
    ~ListagemCanalV3() override;
    void iniciar() override;
    void cancelar() override;

private:
    enum class Passo { canal, pagina, duracoes };
    void pedir(Passo passo, const QString& recurso, const QString& parametros);
    void chegou();
    void procurarCanal();
    void pedirPagina();
    void fecharPagina();
    void falhar(int mensagem, const QString& motivo);

    QNetworkAccessManager& cliente_;
    QString chave_;
    QString canal_;
    QuantidadeCanal quantidade_;
    bool ativa_ = false;
    Passo passo_ = Passo::canal;
    QStringList consultasCanal_; // the channels.list queries still to try
    QString uploads_;
    QString token_;
    QList<VideoCanal> videos_;
    QList<VideoCanal> pagina_;
};

} // namespace mirvane
