#include "canais/videosAntigos.h"

#include "base/erro.h"
#include "canais/atualizacaoCanais.h"
#include "youtube/listagemCanal.h"
#include "youtube/servicos.h"

#include <QTimer>

namespace mirvane {

namespace {

// The library file refused (its reason in %s).
constexpr int mensagemBibliotecaRecusou = 725;

} // namespace

VideosAntigosCanal::VideosAntigosCanal(QNetworkAccessManager& cliente, QObject* pai)
    : QObject(pai), cliente_(cliente) {}

VideosAntigosCanal::~VideosAntigosCanal() {
    if (lista_) {
        lista_->disconnect(this);
        lista_->cancelar();
    }
}

bool VideosAntigosCanal::iniciar(const QSqlDatabase& bd, const EscolhaServico& escolha,
                                 const QString& idCanal) {
    if (ativa_)
        return false;
    ativa_ = true;
    bd_ = bd;
    canal_ = idCanal;
    qint64 guardados = 0;
    try {
        if (const auto c = lerCanalSeguido(bd_, idCanal))
            guardados = c->videos;
    } catch (const Erro& e) {
        QTimer::singleShot(0, this, [this, texto = e.texto()] {
            if (ativa_)
                terminar({canal_, 0, mensagemBibliotecaRecusou, texto, false});
        });
        return true;
    }
    if (guardados >= limiteUploadsCanal) {
        // The services list no further back than this.
        QTimer::singleShot(0, this, [this] {
            if (ativa_)
                terminar({canal_, 0, 0, {}, false});
        });
        return true;
    }
    servico_ = novoServicoYouTube(escolha);
    lista_ = servico_->listarCanal(cliente_, idCanal, QuantidadeCanal::todos);
    lista_->limitarVideos(static_cast<int>(guardados) + videosPorPaginaCanal);
    ListagemCanal* lista = lista_.get();
    connect(lista, &ListagemCanal::concluida, this, [this](const QList<VideoCanal>& videos) {
        QList<EntradaFeed> entradas;
        entradas.reserve(videos.size());
        for (const VideoCanal& v : videos)
            entradas.append(entradaDaLista(v));
        ResultadoVideosAntigos r{canal_, 0, 0, {}, false};
        try {
            r.novos = static_cast<int>(
                gravarVideosAntigos(bd_, canal_, entradas, QDateTime::currentDateTimeUtc()).novos.size());
        } catch (const Erro& e) {
            r.mensagem = mensagemBibliotecaRecusou;
            r.texto = e.texto();
        }
        terminar(r);
    });
    connect(lista, &ListagemCanal::falhou, this, [this, lista](const QString& motivo) {
        terminar({canal_, 0, lista->mensagemFalha(), motivo, false});
    });
    lista->iniciar();
    return true;
}

void VideosAntigosCanal::cancelar() {
    if (!ativa_)
        return;
    if (lista_) {
        lista_->disconnect(this);
        lista_->cancelar();
    }
    terminar({canal_, 0, 0, {}, true});
}

void VideosAntigosCanal::terminar(ResultadoVideosAntigos resultado) {
    ativa_ = false;
    // The list may be on the stack of its own signal.
    if (lista_)
        lista_.release()->deleteLater();
    // The file may be closed for its upkeep once this is done.
    bd_ = QSqlDatabase();
    Q_EMIT concluida(resultado);
}

} // namespace mirvane
