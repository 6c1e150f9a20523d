#pragma once

#include "base/erro.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

class QDateTime;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace mirvane {

// User agent of every feed request.
inline constexpr char agenteFeeds[] = "Mozilla/4.0 (compatible; Clever Internet Suite)";

// What a server answered: the HTTP status and the whole body.
struct RespostaHttp {
    int status = 0;
    QString frase; // the reason phrase of the status line
    QByteArray corpo;
    qint64 repetirDepois = -1; // the seconds its Retry-After asks for (a 429); -1 when it gave none
};

// Largest answer of the YouTube services read whole into memory (the update document has its own,
// smaller limit).
inline constexpr qint64 tamanhoMaximoResposta = 8 * 1024 * 1024;
// An answer stopped as it arrived because it grew past the limit.
class ErroRespostaGrande : public Erro {
public:
    using Erro::Erro;
};

// A request that carries the API key follows redirects to its own scheme, host and port only: the
// key must never reach another host.
void limitarRedirecionamentos(QNetworkRequest& pedido);
// Aborts the reply as soon as its announced length or the bytes received pass limite, while it
// downloads; respostaGrandeDemais() then says so.
void limitarTamanhoResposta(QNetworkReply* resposta, qint64 limite = tamanhoMaximoResposta);
bool respostaGrandeDemais(const QNetworkReply* resposta);

// No whole answer within the time-out: the service stalls, and a series of requests to it (a batch of
// lookups) stops at the first.
class ErroTempoEsgotado : public Erro {
public:
    using Erro::Erro;
};

// The seconds a Retry-After value asks for (delay-seconds, or an HTTP date counted from agora); -1 when
// it is neither.
qint64 segundosRetryAfter(const QByteArray& valor, const QDateTime& agora);

// Gives up the requests of that client (the user's Cancel): the one awaited ends at once and every later
// one as soon as it is awaited, with ErroCancelado. For a client made for one command, which goes with it.
void cancelarPedidos(QNetworkAccessManager& cliente);
bool pedidosCancelados(const QNetworkAccessManager& cliente);

// Waits for a reply just sent (a nested wait through Espera, the whole answer within the transfer
// time-out counted from the request, at most tamanhoMaximoResposta long) and takes it over: gives the
// answer whatever its status, with the seconds of its Retry-After; throws ErroTempoEsgotado on the
// time-out, ErroCancelado when its client's requests were given up, ErroRespostaGrande on a body past
// the limit and Erro on a transport failure.
RespostaHttp aguardarResposta(QNetworkReply* resposta, const QString& endereco);

// GET of an address with extra request headers (name, value). The answer may be tamanhoMaximoResposta
// long at most; with any header the redirects stay on the address's host (limitarRedirecionamentos). Gives
// the answer whatever its status, and throws as aguardarResposta.
RespostaHttp obterRespostaUrl(QNetworkAccessManager& cliente, const QString& endereco,
                              const QList<QPair<QByteArray, QByteArray>>& cabecalhos = {});

// GET of an address, the whole body decoded as UTF-8 whatever charset the answer declares.
// Waits in a nested event loop (the user interface keeps running); throws Erro on a transport
// failure, when the whole answer has not come within the transfer time-out counted from the
// request, and on a status of 400 or more.
QString obterTextoUrl(QNetworkAccessManager& cliente, const QString& endereco);

// Longest wait for a whole answer; 60 s unless a test shortens it.
int tempoLimiteTransferencia();
void definirTempoLimiteTransferencia(int milissegundos);

// Parses a whole feed; throws Erro when it is not JSON.
QJsonDocument analisarJson(const QString& texto);
// The value at a path like "entry.author[0].name.$t" ("$" is an ordinary character); throws Erro when
// the path leads nowhere.
QJsonValue valorCaminho(const QJsonDocument& documento, const QString& caminho);
// A string's content, or the JSON text of any other value (numbers as their digits).
QString textoValor(const QJsonValue& valor);

// The value on one line of a pretty-printed feed ($t, viewCount, url or seconds); throws Erro.
QString valorLinhaJson(const QString& linha);

// The last n characters (the whole text when shorter).
QString textoDireita(const QString& texto, int n);
// Part number indice (from 0) of the text split at separador; empty beyond the last part.
QString parteTexto(const QString& texto, QChar separador, int indice);
// Text put into a page of HTML: & < > " and ' become character references.
QString escaparHtml(const QString& texto);
// Folds to US-ASCII: accented letters lose their accents, characters without an equivalent become "?".
QString textoAscii(const QString& texto);
// "YYYY-MM-DD..." to the user's short date; throws Erro for a date that does not exist.
QString dataEnvioLocal(const QString& carimbo);

// The short date format of the program's locale (the language's), or of local, with a four-digit year:
// dates shown and given by the library.
QString formatoDataCurta(const QLocale& local = QLocale());

} // namespace mirvane
