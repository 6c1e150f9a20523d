#include "nucleo/seguimento.h"

#include "nucleo/cursorEspera.h"
#include "nucleo/nucleo.h"
#include "youtube/canalEndereco.h"
#include "youtube/servico.h"

#include <optional>

namespace mirvane {

namespace {

// The refresh waits this long after a channel is followed for more to come (an import, several clicks),
// so that they go in one refresh.
constexpr int esperaAposSeguir = 200;
constexpr int mensagemVideoSemCanal = 564;
constexpr int mensagemSemResposta = 565;

} // namespace

Seguimento::Seguimento(Nucleo& nucleo) : nucleo_(nucleo) {
    relogio_.setSingleShot(true);
    connect(&relogio_, &QTimer::timeout, this, [this] { atualizar(); });
    // A new interval counts from now.
    connect(&nucleo_.configuracao(), &Configuracao::mudou, this, [this](Configuracao::Chave chave) {
        if (chave == Configuracao::Chave::intervaloFeed && !atualizando())
            reagendar();
    });
    // The refresh and the older videos let the library file go before it is closed for its upkeep.
    nucleo_.biblioteca().aoFechar([this] {
        cancelar();
        if (antigos_)
            antigos_->cancelar();
    });
}

Seguimento::~Seguimento() {
    nucleo_.biblioteca().aoFechar({});
}

Seguimento::Resultado Seguimento::comandoDeRede(const QString& nome,
                                                const std::function<Resultado()>& passos) {
    auto vez = nucleo_.ocupacao().ocupar(nome);
    if (!vez) {
        Resultado r;
        r.recusado = true;
        return r;
    }
    const CursorEspera cursor;
    const std::unique_ptr<ServicoYouTube> servico = nucleo_.servico();
    try {
        return passos();
    } catch (const ErroCanal& e) {
        Resultado r;
        r.erro = nucleo_.catalogo().formatar(e.mensagem(), {e.valor()});
        return r;
    } catch (const std::exception& e) {
        Resultado r;
        r.erro =
            textoErroServico(e, *servico, nucleo_.catalogo(), nucleo_.catalogo().texto(mensagemSemResposta));
        return r;
    }
}

Seguimento::Resultado Seguimento::seguirResolvido(const QString& id, const QString& nome,
                                                  const QString& handle) {
    Resultado r;
    r.id = id;
    r.nome = nome;
    if (!nucleo_.biblioteca().disponivel()) {
        r.erro = nucleo_.motivoBibliotecaFechada();
        return r;
    }
    r.estado = mirvane::seguirCanal(nucleo_.bd(), {id, nome, handle}, QDateTime::currentDateTimeUtc());
    if (r.estado == EstadoSeguir::recusado) {
        r.erro = nucleo_.catalogo().texto(77);
        return r;
    }
    if (const auto c = lerCanalSeguido(nucleo_.bd(), id); c && !c->nome.isEmpty())
        r.nome = c->nome;
    if (r.estado == EstadoSeguir::novo) {
        Q_EMIT canaisMudaram();
        // Its videos come at once; a few follows in a row go in one refresh.
        pendentes_.append(id);
        QTimer::singleShot(esperaAposSeguir, this, [this] {
            // Nothing left (unfollowed, cancelled, taken by a refresh): no refresh, above all not of every
            // channel, which an empty list asks.
            if (!atualizando() && !pendentes_.isEmpty())
                atualizar(std::exchange(pendentes_, {}));
        });
    }
    return r;
}

Seguimento::Resultado Seguimento::seguir(const QString& texto) {
    const std::optional<PedidoCanal> pedido = reconhecerCanal(texto);
    if (!pedido) {
        Resultado r;
        r.erro = nucleo_.catalogo().texto(558);
        return r;
    }
    // An id needs no lookup, and no busy state.
    if (pedido->tipo == PedidoCanal::Tipo::id)
        return seguirResolvido(pedido->valor, {}, {});
    return comandoDeRede(QStringLiteral("follow"), [this, &pedido] {
        const CanalResolvido c = nucleo_.servico()->resolverCanal(nucleo_.rede(), *pedido);
        return seguirResolvido(c.id, c.nome, c.handle);
    });
}

Seguimento::Resultado Seguimento::seguirCanal(const QString& id, const QString& nome) {
    if (!reconhecerCanal(id) || reconhecerCanal(id)->tipo != PedidoCanal::Tipo::id) {
        Resultado r;
        r.erro = nucleo_.catalogo().texto(558);
        return r;
    }
    return seguirResolvido(id, nome, {});
}

Seguimento::Resultado Seguimento::seguirCanalDoVideo(const QString& idVideo) {
    return comandoDeRede(QStringLiteral("follow"), [this, &idVideo] {
        DadosVideo video;
        nucleo_.servico()->carregarVideo(nucleo_.rede(), idVideo, video);
        if (video.idCanal.isEmpty()) {
            Resultado r;
            r.erro = nucleo_.catalogo().texto(mensagemVideoSemCanal);
            return r;
        }
        return seguirCanal(video.idCanal, video.autor);
    });
}

void Seguimento::seguidosNumaImportacao(const QStringList& ids) {
    if (ids.isEmpty())
        return;
    Q_EMIT canaisMudaram();
    // Those refreshed before keep their videos; the new ones get theirs now.
    QStringList novos;
    try {
        for (const QString& id : ids)
            if (const auto c = lerCanalSeguido(nucleo_.bd(), id); c && !c->atualizado.isValid())
                novos.append(id);
    } catch (const Erro&) {
        return;
    }
    if (!novos.isEmpty())
        atualizar(novos);
}

bool Seguimento::deixarDeSeguir(const QString& id) {
    if (!nucleo_.biblioteca().disponivel() || !mirvane::deixarDeSeguir(nucleo_.bd(), id))
        return false;
    pendentes_.removeAll(id);
    Q_EMIT canaisMudaram();
    Q_EMIT feedMudou();
    return true;
}

qint64 Seguimento::marcarAssistidos(const FiltroFeed& filtro) {
    if (!nucleo_.biblioteca().disponivel())
        return -1;
    const qint64 n = marcarFeedAssistido(nucleo_.bd(), filtro, QDateTime::currentDateTimeUtc());
    if (n > 0)
        Q_EMIT feedMudou();
    return n;
}

bool Seguimento::atualizar(const QStringList& canais) {
    if (!nucleo_.biblioteca().disponivel())
        return false;
    if (atualizando()) {
        if (canais.isEmpty())
            pendenteTodos_ = true;
        else
            pendentes_ += canais;
        return true;
    }
    if (!atualizacao_) {
        atualizacao_ = std::make_unique<AtualizacaoCanais>(nucleo_.rede());
        connect(atualizacao_.get(), &AtualizacaoCanais::andamento, this, &Seguimento::andamento);
        connect(atualizacao_.get(), &AtualizacaoCanais::canalAtualizado, this, &Seguimento::feedMudou);
        connect(atualizacao_.get(), &AtualizacaoCanais::duracoesAtualizadas, this, &Seguimento::feedMudou);
        connect(atualizacao_.get(), &AtualizacaoCanais::concluida, this, [this](const ResumoAtualizacao& r) {
            Q_EMIT atualizacaoConcluida(r);
            // What was asked meanwhile comes now, from the event loop.
            QTimer::singleShot(0, this, [this, cancelada = r.cancelada] {
                if (cancelada || atualizando())
                    return;
                if (std::exchange(pendenteTodos_, false)) {
                    pendentes_.clear();
                    atualizar();
                } else if (!pendentes_.isEmpty()) {
                    atualizar(std::exchange(pendentes_, {}));
                } else {
                    reagendar();
                }
            });
        });
    }
    if (canais.isEmpty())
        relogio_.stop(); // the clock counts from this refresh's end
    if (!atualizacao_->iniciar(nucleo_.bd(), nucleo_.configuracao().escolhaServico(), canais))
        return false;
    Q_EMIT atualizacaoComecou();
    return true;
}

void Seguimento::cancelar() {
    pendentes_.clear();
    pendenteTodos_ = false;
    if (atualizando())
        atualizacao_->cancelar();
}

bool Seguimento::buscarVideosAntigos(const QString& idCanal) {
    if (!nucleo_.biblioteca().disponivel() || buscandoVideosAntigos())
        return false;
    if (!antigos_) {
        antigos_ = std::make_unique<VideosAntigosCanal>(nucleo_.rede());
        connect(antigos_.get(), &VideosAntigosCanal::concluida, this,
                [this](const ResultadoVideosAntigos& r) {
                    if (r.novos > 0)
                        Q_EMIT feedMudou();
                    Q_EMIT videosAntigosConcluidos(r);
                });
    }
    if (!antigos_->iniciar(nucleo_.bd(), nucleo_.configuracao().escolhaServico(), idCanal))
        return false;
    Q_EMIT videosAntigosComecou(idCanal);
    return true;
}

void Seguimento::agendar(int esperaMs) {
    relogio_.start(std::max(0, esperaMs));
}

void Seguimento::reagendar() {
    const int minutos = nucleo_.configuracao().inteiro(Configuracao::Chave::intervaloFeed);
    if (minutos <= 0) {
        relogio_.stop();
        return;
    }
    // A day at most: a timer counts in ints of milliseconds.
    relogio_.start(std::min(minutos, 24 * 60) * 60 * 1000);
}

} // namespace mirvane
