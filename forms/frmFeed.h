#pragma once

#include "biblioteca/canaisSeguidos.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace mirvane {

class Catalogo;
class Nucleo;
struct ResumoAtualizacao;
struct ResultadoVideosAntigos;

// The feed of the followed channels: their newest videos 50 a page (title, channel, date, duration where
// known, a mark for the ones never played), filtered by channel, new ones, title words and shorts; play
// (the window closes, and next and previous go on along the feed), add to a library category, mark all
// watched. Beside it the channels: name, id, videos, new ones, last refresh and its result in words;
// follow one typed, unfollow, refresh one, fetch its older videos, export the list. The refresh shows its
// progress and can be cancelled; everything it stores shows as it comes.
class TformFeed : public QDialog {
    Q_OBJECT
public:
    enum ColunaFeed { colFeedNovo, colFeedTitulo, colFeedCanal, colFeedData, colFeedTempo };
    enum ColunaCanal {
        colCanalNome,
        colCanalId,
        colCanalVideos,
        colCanalNovos,
        colCanalAtualizado,
        colCanalResultado
    };

    TformFeed(Nucleo& nucleo, QWidget* pai);
    ~TformFeed() override;

    // Opens the window over pai, modal as the library window, and returns once it is closed.
    static void executar(Nucleo& nucleo, QWidget* pai);

    QComboBox* cmbCanalFeed;
    QCheckBox* ckbSoNovos;
    QLabel* labelPalavrasFeed;
    QLineEdit* txtPalavrasFeed;
    QCheckBox* ckbSemCurtos;
    QTabWidget* abasFeed;
    QTableWidget* gridFeed;
    QLabel* labelPaginaFeed;
    QComboBox* cmbPaginasFeed;
    QLabel* labelTotalFeed;
    QPushButton* btnTocarFeed;
    QPushButton* btnAdicionarFeed;
    QPushButton* btnMarcarAssistidos;
    QTableWidget* gridCanais;
    QLineEdit* txtSeguirCanal;
    QPushButton* btnSeguirCanal;
    QPushButton* btnDeixarSeguir;
    QPushButton* btnAtualizarCanal;
    QPushButton* btnVideosAntigos;
    QPushButton* btnExportarInscricoes;
    QPushButton* btnAtualizarFeed;
    QPushButton* btnCancelarAtualizacao;
    QLabel* labelAndamentoFeed;

private:
    void montarControles();
    void aplicarIdioma();
    FiltroFeed filtro() const;
    // The count, the page list and the page chosen, read again (manterPagina: the same page where it is
    // still there).
    void mostrarFeed(bool manterPagina);
    void mostrarPagina();
    void mostrarCanais();
    void mostrarAndamento();
    // What the refresh stored shows a moment later, all at once.
    void mudancasChegaram();
    int linhaFeed() const;
    QString canalEscolhido() const;

    void btnTocarFeedClick();
    void btnAdicionarFeedClick();
    void btnMarcarAssistidosClick();
    void btnSeguirCanalClick();
    void btnDeixarSeguirClick();
    void btnAtualizarCanalClick();
    void btnVideosAntigosClick();
    // The older videos of a channel came in (or did not): the feed shows that channel, at its older ones.
    void videosAntigosChegaram(const ResultadoVideosAntigos& resultado);
    QString nomeCanal(const QString& id) const;
    void btnExportarInscricoesClick();
    void btnAtualizarFeedClick();

    const Catalogo& idioma() const;
    QSqlDatabase bd() const;

    Nucleo& nucleo_;
    QList<LinhaFeed> linhas_;
    FiltroFeed mostrado_;
    QTimer* esperaPalavras_;
    QTimer* esperaMudancas_;
};

} // namespace mirvane
