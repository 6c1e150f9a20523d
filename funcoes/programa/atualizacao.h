#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QObject;

namespace mirvane {

// The help pages and the other addresses of the maker's sites.

// The product site's address, the language part and the path: nothing for "PT" and "ES" (compared
// exactly), "/en" for every other language identifier, the empty one included.
QString paginaSite(const QString& caminho, const QString& idIdioma);
// The update document and the product page, on the maker's site.
QString enderecoDocumentoAtualizacao();
QString enderecoPaginaProduto();

// The largest update document read; a longer answer counts as a failure.
inline constexpr qint64 tamanhoMaximoDocumentoAtualizacao = 64 * 1024;

// The newest build in an update document (UTF-8 JSON, an object whose "build" is a whole number from
// 0 on); -1 when the body is not such a document.
int lerBuildAtualizacao(const QByteArray& corpo);

// Fetches the update document without blocking and hands the newest build, or -1 when it cannot be
// had (no connection, an HTTP error, no answer within the transfer time-out, a body too long or not
// an update document), to aoTerminar on this thread, exactly once, unless contexto goes away first.
void verificarAtualizacao(QNetworkAccessManager& cliente, const QObject* contexto,
                          std::function<void(int)> aoTerminar);

} // namespace mirvane
