#include "tarefaMiniatura.h"

#include "base/enderecos.h"
#include "base/erro.h"
#include "base/textoJson.h"
#include "youtube/miniatura.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace mirvane {

namespace {

// Watches one download. Going away (with the window it belongs to) tells the worker to stop, so
// that nothing waits for a picture nobody will see.
class VigiaMiniatura : public QFutureWatcher<ResultadoMiniatura> {
public:
    VigiaMiniatura(QObject* janela, std::shared_ptr<std::atomic_bool> abandonada)
        : QFutureWatcher<ResultadoMiniatura>(janela), abandonada_(std::move(abandonada)) {}
    ~VigiaMiniatura() override { abandonada_->store(true); }

private:
    std::shared_ptr<std::atomic_bool> abandonada_;
};

} // namespace

void baixarMiniaturaPara(QObject* janela, const QString& idVideo,
                         std::function<void(const ResultadoMiniatura&)> concluir) {
    // Everything the worker needs is read here, on the interface thread.
    const QString endereco = enderecoMiniatura(idVideo);
    const int tempoLimite = tempoLimiteTransferencia();
    auto abandonada = std::make_shared<std::atomic_bool>(false);

    auto* vigia = new VigiaMiniatura(janela, abandonada);
    QObject::connect(vigia, &QFutureWatcherBase::finished, janela, [vigia, concluir = std::move(concluir)] {
        const ResultadoMiniatura resultado = vigia->result();
        vigia->deleteLater();
        concluir(resultado);
    });
    vigia->setFuture(QtConcurrent::run([endereco, tempoLimite, abandonada] {
        ResultadoMiniatura r;
        try {
            r.imagem = baixarMiniatura(endereco, tempoLimite, [abandonada] { return abandonada->load(); });
        } catch (const Erro& e) {
            r.erro = e.texto();
        } catch (const std::exception& e) {
            r.erro = QString::fromUtf8(e.what());
        }
        return r;
    }));
}

} // namespace mirvane
