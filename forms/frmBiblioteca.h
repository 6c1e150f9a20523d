#pragma once

#include "biblioteca/bancoDados.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScreen;
class QTableWidget;
class QThreadPool;
class QToolButton;

namespace mirvane {

class Catalogo;
struct ResumoArmazenamento;
struct ResumoImportacao;
class RotuloElidido;
class TformInfoVideo;
class Nucleo;

// The library window: libraries, their categories, a category's videos 50 a page in one of four
// orders, a title search over the whole library, play, and the commands that change the library. It
// works on the core's library file; a play goes to the core, with the order shown here.
class TformBiblioteca : public QDialog {
    Q_OBJECT
public:
    TformBiblioteca(Nucleo& nucleo, QWidget* pai);
    ~TformBiblioteca() override;

    enum ColunaCategoria { colCategoriaID, colCategoriaImagem, colCategoriaTitulo };
    enum ColunaVideo {
        colVideoCategoria,
        colVideoID,
        colVideoCanalID,
        colVideoImage,
        colVideoTitulo,
        colVideoData,
        colVideoCanal,
        colVideoTempo
    };

    qint64 codigoBiblioteca = 0;
    QString codigoCategoria; // of the category last selected, as text; empty until one is
    QString buscando;        // the title search; the window is in search mode while it is not empty
    QString tipoOrdem;       // one of the clausulaOrdem() texts

    QLabel* labelBiblioteca;
    QComboBox* cmbListagemBiblioteca;
    QTableWidget* gridCategorias;
    QLabel* labelTotalCategorias;
    QToolButton* btnBiblioteca;
    QToolButton* btnCategoria;
    QToolButton* btnVideo;
    QToolButton* btnBuscar;
    QToolButton* btnPlay;
    RotuloElidido* labelNomeFilmes; // names the user chose: plain text, cut to fit
    QTableWidget* gridVideos;
    QComboBox* cmbTipoOrdem;
    QLabel* labelOrdenar;
    QLabel* labelPagina;
    QComboBox* cmbTotalPaginas;
    QLabel* labelTotalVideos;

    QMenu* popmenuBiblioteca;
    QAction* mpopBibliotecaAdicionar;
    QAction* mpopBibliotecaRenomear;
    QAction* mpopBibliotecaRemover;
    QMenu* popmenuCategoria;
    QAction* mpopCategoriaAdicionar;
    QAction* mpopCategoriaRenomear;
    QAction* mpopCategoriaRemover;
    QMenu* popmenuVideo;
    QAction* mpopVideoAdicionar;
    QAction* mpopVideoInfo;
    QAction* mpopVideoRemover;
    QAction* mpopVideoSep;
    QMenu* mpopVideoFuncoes;
    QAction* mpopVideoMover;
    QAction* mpopVideoExportar;
    QAction* mpopVideoImportar;
    QAction* N1;
    QAction* mpopImportarCanal;
    QMenu* mpopOutrosPlayers; // other players' lists: import, and export in their formats
    QAction* mpopImportarOutros;
    QAction* mpopImportarPasta; // an unpacked Takeout export, which a file dialog cannot pick
    QAction* mpopExportarCategoria;
    QAction* mpopExportarBiblioteca;
    QAction* mpopExportarTudo;

    // What an export to other players' formats writes.
    enum class AlcanceExportacao { categoria, biblioteca, tudo };

    // The catalogue texts, and the order chosen last time (on upload date descending at first): what
    // every opening starts with. The library and the category chosen last come back when it shows.
    void prepararAbertura();
    // The size of last time (the designed one at first), fitting the free area of the screen, in the
    // middle of it.
    void colocarNaTela(QScreen* tela);

    // Lists the libraries. The index of the one named nome, else 0 when there are any, else -1.
    // Nothing is chosen afterwards: the caller chooses.
    int preencherBibliotecas(const QString& nome = {});
    // Lists the categories of a library. The row named nome, else 0 when there are rows, else -1.
    // No row is selected afterwards.
    int preencherCategorias(qint64 codigo, const QString& nome = {});
    // Shows the page beginning at the 1-based primeiraLinha of a category (origem is its code) or of
    // the title search (origem is the search text).
    void mostrarPagina(const QString& origem, qint64 primeiraLinha, bool busca);
    void exibirLinhas(const QList<LinhaVideo>& linhas);
    // The page list "1".."n" for that many rows; the caller chooses the page.
    void montarPaginas(qint64 linhas);
    void atualizarRotulos();
    // Selects the first category of that name, letter case ignored, and brings it into view.
    void selecionarCategoria(const QString& nome);

    // The selected rows, -1 when none.
    int linhaCategoria() const;
    int linhaVideo() const;

    void FormShow();
    void cmbListagemBibliotecaChange();
    void gridCategoriasSelectCell();
    void cmbTotalPaginasChange();
    void cmbTipoOrdemChange();
    void btnBuscarClick();
    void btnPlayClick();
    void gridVideosCellDblClick(int linha, int coluna);
    void btnBibliotecaClick();
    void btnCategoriaClick();
    void btnVideoClick();

    void mpopBibliotecaAdicionarClick();
    void mpopBibliotecaRenomearClick();
    void mpopBibliotecaRemoverClick();
    void mpopCategoriaAdicionarClick();
    void mpopCategoriaRenomearClick();
    void mpopCategoriaRemoverClick();
    void mpopVideoAdicionarClick();
    void mpopVideoRemoverClick();
    void mpopVideoMoverClick();
    void mpopVideoExportarClick();
    void mpopVideoImportarClick();
    void mpopImportarCanalClick();
    void mpopImportarOutrosClick(bool daPasta);
    void mpopExportarOutrosClick(AlcanceExportacao alcance);

    // Imports a file of another player (frmBibliotecaFormatos.cpp), its format found from its content,
    // or a folder (an unpacked Takeout export):
    // lists of videos go into a category the user picks or names (or each into one named after it),
    // titles the file lacks looked up through the service in use while the wait window counts, and a
    // summary follows; a subscription list opens the channel import window on its channels. False when
    // the file was refused, the user gave up, or the library file stopped the storing.
    bool importarOutroArquivo(const QString& arquivo);
    // Writes the lists in the format of the file name's extension (a folder of one file per list for
    // the formats that hold one); after an error, why (empty when written).
    std::optional<QString> exportarOutros(AlcanceExportacao alcance, const QString& arquivo);
    // The summary of an import of other players' lists (message 374), after the reason it stopped and
    // why videos were not looked up (muitosPedidos: the service asked for fewer requests).
    static QString textoResumoOutros(const Catalogo& idioma, const ResumoArmazenamento& resumo, int ignorados,
                                     bool muitosPedidos = false);

    // Writes every video of the current category to an exchange file; after an error, why (empty when
    // the file was written).
    std::optional<QString> exportarVideosArquivo(const QString& arquivo);
    // Adds the videos of an exchange file to the current category and shows the last page and the
    // summary; a file refused, or an import stopped by the library file, is said with its reason.
    // False unless every entry was visited (the videos stored before a failure stay).
    bool importarVideosArquivo(const QString& arquivo);
    // The page list of the current category read again, its last page chosen and shown.
    void mostrarUltimaPagina();
    // The details window of the selected video (frmInfoVideo.cpp): it returns once the thumbnail
    // download has started; the window shows when the picture has come.
    void mpopVideoInfoClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void montarControles();
    void montarMenus();
    QSqlDatabase bd() const;
    const Catalogo& idioma() const;
    // A notice or refusal, what a command did, and what failed: the icon says which.
    void aviso(int mensagem);
    void sucesso(int mensagem);
    void falha(int mensagem);
    // Whether a library and one of its categories are selected; warns of the one missing.
    bool categoriaEscolhida();
    // The row of the selected video of the selected category; nothing, after warning of what is
    // missing (library, category or video), when there is none.
    std::optional<int> videoEscolhido();
    // The name typed in the name dialog; nothing when it was not confirmed.
    std::optional<QString> pedirNome(int legenda, int rotulo);
    void selecionarVideo(int linha);
    // Shows the page of the category's selected page item, or the empty first page when there is none.
    void mostrarPaginaEscolhida();
    void habilitarMenus(bool habilitar);
    // Rename, remove and the video's commands are there only with something selected to act on.
    void habilitarAcoes();
    // A click on a column's header: that column's order, or the same turned round.
    void ordenarPelaColuna(int coluna);
    // The header's arrow on the column of the order shown.
    void mostrarOrdemNaColuna();
    // Runs a read of the title search on the search thread, through its own connection.
    void naBusca(const std::function<void(QSqlDatabase)>& leitura);
    void aquecerBusca();
    void mostrarCategoria(const QString& nome);
    QThreadPool& poolBusca();
    // The name of the category selected; empty when none is.
    QString nomeCategoriaEscolhida() const;
    // After a details window has closed: stores what was typed when it was confirmed (nullptr when
    // not), puts the title into the video's row and selects the remembered row again.
    void concluirDetalhes(const TformInfoVideo* confirmada, int posicaoAntiga, const QString& id,
                          qint64 categoria);

    Nucleo& nucleo_;
    qint64 totalVideos_ = 0; // the rows of the category or search listed, all its pages
    std::unique_ptr<QThreadPool> poolBusca_;
    QString conexaoBusca_;
};

} // namespace mirvane
