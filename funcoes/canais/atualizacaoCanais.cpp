#include "canais/atualizacaoCanais.h"

#include "base/enderecos.h"
#include "base/textoJson.h"
#include "youtube/erros.h"
#include "youtube/feedCanal.h"
#include "youtube/servicos.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

// Results of a channel's refresh, by catalogue message.
constexpr int mensagemAtualizado = 546;
constexpr int mensagemPelaLista = 547;
constexpr int mensagemTempoEsgotado = 543;
constexpr int mensagemSemFeed = 544;
constexpr int mensagemSemCanal = 548;
constexpr int mensagemBibliotecaRecusou = 549;
constexpr int mensagemMuitosPedidos = 432;

const char* const propriedadeEsgotado = "mirvaneTempoEsgotado";
// Ids a consultarLote takes at most.
constexpr int loteDuracoes = 50;

QString textoStatus(QNetworkReply* r) {
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString frase = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return frase.isEmpty() ? u"HTTP %1"_s.arg(status) : u"HTTP %1 %2"_s.arg(status).arg(frase);
}

EntradaFeed doFeed(const EntradaFeedCanal& e) {
    EntradaFeed r;
    r.id = e.id;
    r.titulo = e.titulo;
    r.publicado = e.publicado;
    if (e.visualizacoes >= 0)
        r.visualizacoes = e.visualizacoes;
    r.tipo = e.curto ? TipoVideoFeed::curto : TipoVideoFeed::normal;
    return r;
}

// The kind and the duration a service gives in its seconds (a broadcast has none).
void duracaoDoServico(qint64 segundos, std::optional<qint64>& duracao, TipoVideoFeed& tipo) {
    if (segundos == duracaoAoVivo)
        tipo = TipoVideoFeed::aoVivo;
    else if (segundos == duracaoAgendada)
        tipo = TipoVideoFeed::agendado;
    else if (segundos >= 0)
        duracao = segundos;
}

} // namespace

EntradaFeed entradaDaLista(const VideoCanal& v) {
    EntradaFeed r;
    r.id = v.id;
    r.titulo = v.titulo;
    // The lists give the upload day in the user's short date.
    const QDate dia = QLocale().toDate(v.data, formatoDataCurta());
    if (dia.isValid())
        r.publicado = QDateTime(dia, QTime(0, 0), Qt::UTC);
    bool ok = false;
    const qint64 segundos = v.tempo.toLongLong(&ok);
    if (ok)
        duracaoDoServico(segundos, r.duracao, r.tipo);
    return r;
}

// A channel under way: its feed's reply, or the service's list that stands in for it.
struct AtualizacaoCanais::Pedido {
    QPointer<QNetworkReply> resposta;
    std::unique_ptr<ListagemCanal> lista;
};

// The duration lookups on their worker: the user's Cancel reaches its network client through here.
struct AtualizacaoCanais::Duracoes {
    std::atomic_bool cancelado{false};
    QMutex trava;
    QNetworkAccessManager* cliente = nullptr; // the worker's, while it lives
    QStringList perguntados;                  // what the worker asked (written by it, read after it ends)
    QList<DuracaoFeed> achados;
    QPointer<QFutureWatcher<void>> vigia;

    void cancelar() {
        cancelado = true;
        const QMutexLocker travado(&trava);
        if (cliente)
            QMetaObject::invokeMethod(
                cliente, [c = cliente] { cancelarPedidos(*c); }, Qt::QueuedConnection);
    }
};

AtualizacaoCanais::AtualizacaoCanais(QNetworkAccessManager& cliente, QObject* pai)
    : QObject(pai), cliente_(cliente) {}

AtualizacaoCanais::~AtualizacaoCanais() {
    if (duracoes_)
        duracoes_->cancelar();
    for (const auto& p : std::as_const(emCurso_))
        if (p->resposta) {
            p->resposta->disconnect(this);
            p->resposta->abort();
            p->resposta->deleteLater();
        }
}

bool AtualizacaoCanais::iniciar(const QSqlDatabase& bd, const EscolhaServico& escolha,
                                const QStringList& canais) {
    if (ativa_)
        return false;
    bd_ = bd;
    escolha_ = escolha;
    servico_ = novoServicoYouTube(escolha);
    resumo_ = ResumoAtualizacao{};
    try {
        fila_ = canais.isEmpty() ? idsCanaisSeguidos(bd_) : canais;
    } catch (const Erro&) {
        fila_.clear();
    }
    fila_.removeDuplicates();
    resumo_.canais = static_cast<int>(fila_.size());
    ativa_ = true;
    // Every end is told from the event loop, a refresh of nothing too.
    QTimer::singleShot(0, this, [this] {
        if (!ativa_)
            return;
        Q_EMIT andamento(0, resumo_.canais);
        proximos();
    });
    return true;
}

void AtualizacaoCanais::cancelar() {
    if (!ativa_)
        return;
    fila_.clear();
    const auto emCurso = std::exchange(emCurso_, {});
    for (const auto& p : emCurso) {
        if (p->resposta) {
            p->resposta->disconnect(this);
            p->resposta->abort();
            p->resposta->deleteLater();
        }
        // Cancel may come from a slot of a list's own signal: the list goes later.
        if (p->lista) {
            p->lista->disconnect(this);
            p->lista->cancelar();
            p->lista.release()->deleteLater();
        }
    }
    resumo_.cancelada = true;
    if (duracoes_) {
        // The worker ends at its next step; its results are not stored.
        duracoes_->cancelar();
        if (duracoes_->vigia)
            duracoes_->vigia->disconnect(this);
        duracoes_.reset();
    }
    terminar();
}

void AtualizacaoCanais::proximos() {
    while (ativa_ && !fila_.isEmpty() && emCurso_.size() < pedidosSimultaneos)
        pedirFeed(fila_.takeFirst());
    if (ativa_ && fila_.isEmpty() && emCurso_.isEmpty() && !duracoes_)
        consultarDuracoes();
}

void AtualizacaoCanais::pedirFeed(const QString& idCanal) {
    QNetworkRequest pedido{QUrl(enderecoFeedCanal(idCanal))};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    auto p = std::make_shared<Pedido>();
    p->resposta = cliente_.get(pedido);
    ++resumo_.pedidos;
    QNetworkReply* r = p->resposta;
    limitarTamanhoResposta(r, tamanhoMaximoFeed);
    // The transfer time-out starts again at every byte: the whole answer is limited too.
    QTimer::singleShot(tempoLimiteTransferencia(), r, [r] {
        r->setProperty(propriedadeEsgotado, true);
        r->abort();
    });
    emCurso_.insert(idCanal, p);
    connect(r, &QNetworkReply::finished, this, [this, idCanal, r] { feedChegou(idCanal, r); });
}

void AtualizacaoCanais::feedChegou(const QString& idCanal, QNetworkReply* r) {
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool esgotado =
        r->property(propriedadeEsgotado).toBool() || r->error() == QNetworkReply::OperationCanceledError;
    if (respostaGrandeDemais(r)) {
        falhar(idCanal, {ErroFeed(ErroFeed::Tipo::grande, {}).mensagem(), {}, true});
        return;
    }
    if (status == 404 || status >= 500) {
        // The feed of a channel goes missing now and then while the channel is there: its uploads.
        pedirLista(idCanal, textoStatus(r));
        return;
    }
    if (status == 429) {
        falhar(idCanal, {mensagemMuitosPedidos, {}, true});
        return;
    }
    if (status >= 400) {
        falhar(idCanal, {mensagemSemFeed, textoStatus(r), true});
        return;
    }
    if (r->error() != QNetworkReply::NoError) {
        if (esgotado)
            falhar(idCanal, {mensagemTempoEsgotado, {}, true});
        else
            falhar(idCanal, {mensagemSemFeed, r->errorString(), true});
        return;
    }
    FeedCanal feed;
    try {
        feed = lerFeedCanal(r->readAll());
    } catch (const ErroFeed& e) {
        falhar(idCanal, {e.mensagem(), {}, true});
        return;
    } catch (const ErroPaginaMudou& e) {
        falhar(idCanal, {e.mensagem(), {}, true});
        return;
    }
    QList<EntradaFeed> entradas;
    entradas.reserve(feed.entradas.size());
    for (const EntradaFeedCanal& e : feed.entradas)
        entradas.append(doFeed(e));
    gravar(idCanal, feed.nome, entradas, {mensagemAtualizado, {}, false});
}

void AtualizacaoCanais::pedirLista(const QString& idCanal, const QString& statusFeed) {
    const auto achado = emCurso_.constFind(idCanal);
    if (achado == emCurso_.cend())
        return;
    const std::shared_ptr<Pedido> p = *achado;
    p->resposta.clear();
    p->lista = servico_->listarCanal(cliente_, idCanal, QuantidadeCanal::primeiraPagina);
    ++resumo_.pedidos;
    ListagemCanal* lista = p->lista.get();
    connect(lista, &ListagemCanal::concluida, this,
            [this, idCanal, statusFeed](const QList<VideoCanal>& videos) {
                // A channel without uploads has a feed without entries: no feed and no uploads is no
                // channel.
                if (videos.isEmpty()) {
                    falhar(idCanal, {mensagemSemCanal, statusFeed, true});
                    return;
                }
                QList<EntradaFeed> entradas;
                entradas.reserve(videos.size());
                for (const VideoCanal& v : videos)
                    entradas.append(entradaDaLista(v));
                ++resumo_.alternativos;
                gravar(idCanal, {}, entradas, {mensagemPelaLista, statusFeed, false});
            });
    connect(lista, &ListagemCanal::falhou, this, [this, idCanal, lista](const QString&) {
        falhar(idCanal, {lista->mensagemFalha(), {}, true});
    });
    lista->iniciar();
}

void AtualizacaoCanais::gravar(const QString& idCanal, const QString& nome,
                               const QList<EntradaFeed>& entradas, const ResultadoCanal& resultado) {
    try {
        const GravacaoFeed g =
            gravarFeedCanal(bd_, idCanal, nome, entradas, resultado, QDateTime::currentDateTimeUtc());
        ++resumo_.atualizados;
        if (!g.primeira)
            resumo_.novos += static_cast<int>(g.novos.size());
        // A channel unfollowed meanwhile got nothing stored, and is not told.
        if (g.seguido)
            Q_EMIT canalAtualizado(idCanal, resultado);
    } catch (const Erro& e) {
        if (resultado.mensagem == mensagemPelaLista)
            --resumo_.alternativos;
        ++resumo_.falhas;
        Q_EMIT canalAtualizado(idCanal, {mensagemBibliotecaRecusou, e.texto(), true});
    }
    canalFeito(idCanal);
}

void AtualizacaoCanais::falhar(const QString& idCanal, const ResultadoCanal& resultado) {
    ++resumo_.falhas;
    gravarFalhaCanal(bd_, idCanal, resultado, QDateTime::currentDateTimeUtc());
    Q_EMIT canalAtualizado(idCanal, resultado);
    canalFeito(idCanal);
}

void AtualizacaoCanais::canalFeito(const QString& idCanal) {
    // The list that stood in for the feed is still on the stack of its own signal.
    if (const std::shared_ptr<Pedido> p = emCurso_.take(idCanal); p && p->lista)
        p->lista.release()->deleteLater();
    if (!ativa_)
        return;
    Q_EMIT andamento(feitos(), total());
    // The next channels start from the event loop, not inside this one's signal.
    QTimer::singleShot(0, this, &AtualizacaoCanais::proximos);
}

void AtualizacaoCanais::consultarDuracoes() {
    QStringList ids;
    try {
        ids = idsSemDuracao(bd_, maximoDuracoes);
    } catch (const Erro&) {
    }
    if (ids.isEmpty()) {
        terminar();
        return;
    }
    auto d = std::make_shared<Duracoes>();
    duracoes_ = d;
    auto* vigia = new QFutureWatcher<void>(this);
    d->vigia = vigia;
    connect(vigia, &QFutureWatcher<void>::finished, this, [this, d, vigia] {
        vigia->deleteLater();
        if (duracoes_ != d)
            return; // cancelled
        duracoes_.reset();
        if (!d->perguntados.isEmpty() && gravarDuracoesFeed(bd_, d->perguntados, d->achados)) {
            resumo_.duracoes = static_cast<int>(d->achados.size());
            Q_EMIT duracoesAtualizadas(resumo_.duracoes);
        }
        terminar();
    });
    // The lookups wait for their answers in nested loops: on a worker, with a client of its own, so that
    // nothing of them runs in the event loop of the windows.
    vigia->setFuture(QtConcurrent::run([d, ids, escolha = escolha_] {
        QNetworkAccessManager cliente;
        {
            const QMutexLocker travado(&d->trava);
            d->cliente = &cliente;
        }
        const std::unique_ptr<ServicoYouTube> servico = novoServicoYouTube(escolha);
        for (qsizetype i = 0; i < ids.size() && !d->cancelado; i += loteDuracoes) {
            const QStringList lote = ids.mid(i, loteDuracoes);
            std::optional<QList<DadosVideo>> dados;
            try {
                dados = servico->consultarLote(cliente, lote);
            } catch (const std::exception&) {
                break; // a stall, a 429, the user's Cancel: the rest waits for the next refresh
            }
            if (!dados)
                break; // the service could not be asked
            d->perguntados += lote;
            for (const DadosVideo& v : *dados) {
                DuracaoFeed r;
                r.id = v.id;
                bool ok = false;
                const qint64 segundos = v.duracao.toLongLong(&ok);
                // oEmbed gives no duration: still unknown.
                if (ok && !v.parcial)
                    duracaoDoServico(segundos, r.duracao, r.tipo);
                if (r.duracao || r.tipo != TipoVideoFeed::normal)
                    d->achados.append(r);
            }
        }
        const QMutexLocker travado(&d->trava);
        d->cliente = nullptr;
    }));
}

void AtualizacaoCanais::terminar() {
    if (!ativa_)
        return;
    ativa_ = false;
    // The connection is not held past the refresh: the file may be closed for its upkeep.
    bd_ = QSqlDatabase();
    const ResumoAtualizacao resumo = resumo_;
    Q_EMIT concluida(resumo);
}

} // namespace mirvane
