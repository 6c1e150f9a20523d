#pragma once

// POST requests with a JSON body, as the keyless web service sends them, waiting the way GETs do
// (aguardarResposta): a nested wait through Espera, the whole answer within the transfer time-out
// counted from the request and no longer than tamanhoMaximoResposta.

#include "base/textoJson.h"
#include "youtube/registros.h"
#include "youtube/web.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

class QNetworkAccessManager;

namespace mirvane {

// POST of corpo (application/json) to an address. Gives the answer whatever its status; throws Erro
// on a transport failure, when the whole answer has not come within the transfer time-out and when it
// is longer than tamanhoMaximoResposta.
RespostaHttp postarJsonUrl(QNetworkAccessManager& cliente, const QString& endereco, const QByteArray& corpo);

// One request of the web service: POST <apiWeb>/<recurso>?prettyPrint=false with the body of pedido.
// Throws Erro on a status of 400 or more (with the service's own error message when it gives one) and
// when the answer is not a JSON object.
QJsonObject pedirWeb(QNetworkAccessManager& cliente, const QString& recurso, const PedidoWeb& pedido);

// A search on the web service: the first page, then its continuations until limite videos or no token
// (at most ten pages; a video repeated on a later page counts once). continuacao, when given: where to
// start (empty: the first page; else a token this function gave back) and, afterwards, where the next
// limite videos start (empty: none are left).
QList<ItemPesquisa> pesquisarWeb(QNetworkAccessManager& cliente, const QString& palavras, int posicaoData,
                                 int posicaoOrdem, const QDateTime& agora, int limite = 50,
                                 QString* continuacao = nullptr);

} // namespace mirvane
