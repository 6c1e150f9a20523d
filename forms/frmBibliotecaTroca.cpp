// The library window's exchange-file commands: export the category's videos, import a file's videos.
#include "base/catalogo.h"
#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "dialogos.h"
#include "formatos/arquivoTroca.h"
#include "formatos/importacao.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "resumoImportacao.h"
#include "nucleo/nucleo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableWidget>

namespace mirvane {

namespace {

const QString quebra = QStringLiteral("\r\n");

// Progress of a long loop: the user interface handles its events at every entry, and the wait
// window's text follows at a pace the eye can read (repainting it for each of thousands of entries
// would cost more than the work itself).
class Andamento {
public:
    explicit Andamento(const Catalogo& idioma) : idioma_(idioma) {}
    void passo(int n) {
        QCoreApplication::processEvents();
        if (relogio_.isValid() && relogio_.elapsed() < intervaloMs)
            return;
        relogio_.start();
        mensagemAguarde(idioma_.formatar(127, {QString::number(n)}));
    }

private:
    static constexpr int intervaloMs = 40;
    const Catalogo& idioma_;
    QElapsedTimer relogio_;
};

// The file dialogs' filter: the message describes the files; the pattern is added when it does not
// show it already.
QString filtroTroca(const QString& descricao) {
    return descricao.contains(QLatin1String("*.mrv")) ? descricao : descricao + QStringLiteral(" (*.mrv)");
}

} // namespace

void TformBiblioteca::mostrarUltimaPagina() {
    montarPaginas(contarVideos(bd(), codigoCategoria.toLongLong()));
    const int paginas = cmbTotalPaginas->count();
    if (paginas == 0)
        return exibirLinhas({});
    cmbTotalPaginas->setCurrentIndex(paginas - 1);
    mostrarPagina(codigoCategoria, primeiraLinhaPagina(paginas), false);
}

void TformBiblioteca::mpopVideoExportarClick() {
    if (gridVideos->rowCount() == 0)
        return aviso(82);
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("export videos"));
    if (!vez)
        return;
    const QString arquivo = dialogos::arquivoSalvar(this, filtroTroca(idioma().texto(81)), pastaExportacao(),
                                                    QStringLiteral("mrv"));
    if (arquivo.isEmpty())
        return;
    // A failed write says why after the message (a full disk, a read-only folder).
    if (const std::optional<QString> motivo = exportarVideosArquivo(arquivo))
        dialogos::erro(this,
                       idioma().texto(84) + (motivo->isEmpty() ? QString() : quebra + quebra + *motivo));
    else
        sucesso(83);
}

std::optional<QString> TformBiblioteca::exportarVideosArquivo(const QString& arquivo) {
    const EsperaVisivel espera(idioma(), idioma().texto(97), false);
    try {
        const QList<LinhaVideo> linhas = listarVideosCategoria(bd(), codigoCategoria.toLongLong());
        EscritorTroca escritor;
        Andamento andamento(idioma());
        for (const LinhaVideo& v : linhas) {
            andamento.passo(escritor.quantidade() + 1);
            escritor.adicionar(v);
        }
        // Until this write is complete, a file of that name keeps what it held.
        gravarArquivoTroca(arquivo, escritor.concluir());
        return std::nullopt;
    } catch (const ErroGravacao& e) {
        return motivoGravacao(idioma(), e);
    } catch (const std::exception&) {
        return QString();
    }
}

void TformBiblioteca::mpopVideoImportarClick() {
    if (!categoriaEscolhida())
        return;
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("import videos"));
    if (!vez)
        return;
    const QString arquivo = dialogos::arquivoAbrir(this, filtroTroca(idioma().texto(66)), pastaExportacao());
    if (arquivo.isEmpty())
        return;
    importarVideosArquivo(arquivo);
}

namespace {

// Why a file was refused, in the user's words, to follow message 68.
QString motivoRecusa(const Catalogo& idioma, const std::exception& e) {
    if (const auto* troca = dynamic_cast<const ErroTroca*>(&e)) {
        switch (troca->motivo()) {
        case ErroTroca::Motivo::naoTroca:
            return idioma.texto(243);
        case ErroTroca::Motivo::declaracaoTipo:
            return idioma.texto(244);
        case ErroTroca::Motivo::malFormado:
            return idioma.formatar(245, {QString::number(troca->linha())});
        }
    }
    if (const auto* leitura = dynamic_cast<const ErroImportacao*>(&e)) {
        const QString texto = idioma.formatar(leitura->mensagem(), leitura->valores());
        return texto.isEmpty() ? leitura->texto() : texto;
    }
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return idioma.formatar(246, {erro->texto()});
    return {};
}

} // namespace

bool TformBiblioteca::importarVideosArquivo(const QString& arquivo) {
    const qint64 categoria = codigoCategoria.toLongLong();
    QString resumo;
    QList<EntradaTroca> entradas;
    bool completa = true;
    bool cancelado = false;
    {
        // Cancel (or Esc) stops the storing at the next entry; what was stored stays.
        const EsperaVisivel espera(idioma(), idioma().texto(97), false, [&cancelado] { cancelado = true; });
        try {
            entradas = abrirArquivoTroca(arquivo);
        } catch (const std::exception& e) {
            resumo = idioma().texto(68);
            if (const QString motivo = motivoRecusa(idioma(), e); !motivo.isEmpty())
                resumo += quebra + quebra + motivo;
            completa = false;
        }
        if (completa) {
            try {
                Andamento andamento(idioma());
                const ResumoImportacao r = importarEntradas(
                    bd(), entradas, categoria, [&andamento](int n) { andamento.passo(n); }, &cancelado);
                resumo = textoResumo(idioma(), r);
                completa = r.parada == BloqueioEscrita::nenhum && !r.cancelado;
            } catch (const std::exception&) {
                resumo = idioma().texto(68);
                completa = false;
            }
            // What was stored stays, and is shown, however the import ended.
            try {
                mostrarUltimaPagina();
            } catch (const std::exception&) {
            }
        }
    }
    if (completa)
        dialogos::informacao(this, resumo);
    else
        cancelado ? dialogos::aviso(this, resumo) : dialogos::erro(this, resumo);
    if (completa)
        sucesso(67);
    return completa;
}

} // namespace mirvane
