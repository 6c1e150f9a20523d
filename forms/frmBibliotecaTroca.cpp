// The library window's exchange-file commands: export the category's videos, import a file's videos.
#include "arquivoTroca.h"
#include "catalogo.h"
#include "dialogos.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "ocupacao.h"
#include "pastas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>

namespace mirvane {

namespace {

const QString quebra = QStringLiteral("\r\n");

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
    auto vez = ocupar(QStringLiteral("export videos"));
    if (!vez)
        return;
    const QString arquivo = dialogos::arquivoSalvar(this, filtroTroca(idioma().texto(81)), pastaExportacao(),
                                                    QStringLiteral("mrv"));
    if (arquivo.isEmpty())
        return;
    aviso(exportarVideosArquivo(arquivo) ? 83 : 84);
}

bool TformBiblioteca::exportarVideosArquivo(const QString& arquivo) {
    const EsperaVisivel espera(idioma().texto(97), false);
    try {
        const QList<LinhaVideo> linhas = listarVideosCategoria(bd(), codigoCategoria.toLongLong());
        EscritorTroca escritor;
        for (const LinhaVideo& v : linhas) {
            QCoreApplication::processEvents();
            mensagemAguarde(idioma().formatar(127, {QString::number(escritor.quantidade() + 1)}));
            escritor.adicionar(v);
        }
        // Until this write is complete, a file of that name keeps what it held.
        gravarArquivoTroca(arquivo, escritor.concluir());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TformBiblioteca::mpopVideoImportarClick() {
    if (cmbListagemBiblioteca->currentIndex() < 0)
        return aviso(69);
    if (linhaCategoria() < 0)
        return aviso(70);
    auto vez = ocupar(QStringLiteral("import videos"));
    if (!vez)
        return;
    const QString arquivo = dialogos::arquivoAbrir(this, filtroTroca(idioma().texto(66)), pastaExportacao());
    if (arquivo.isEmpty())
        return;
    aviso(importarVideosArquivo(arquivo) ? 67 : 68);
}

bool TformBiblioteca::importarVideosArquivo(const QString& arquivo) {
    const qint64 categoria = codigoCategoria.toLongLong();
    QString resumo;
    {
        const EsperaVisivel espera(idioma().texto(97), false);
        try {
            const QList<EntradaTroca> entradas = abrirArquivoTroca(arquivo);
            const ResumoImportacao r = importarEntradas(bd(), entradas, categoria, [this](int n) {
                QCoreApplication::processEvents();
                mensagemAguarde(idioma().formatar(127, {QString::number(n)}));
            });
            resumo =
                idioma().formatar(112, {quebra, quebra, QString::number(r.copiados), quebra,
                                        QString::number(r.falhas), quebra, QString::number(r.existentes)});
            mostrarUltimaPagina();
        } catch (const std::exception&) {
            // What was stored before the error stays, and is shown.
            try {
                mostrarUltimaPagina();
            } catch (const std::exception&) {
            }
            return false;
        }
    }
    dialogos::aviso(this, resumo);
    return true;
}

} // namespace mirvane
