#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace mirvane {

class BarraTitulo;
class ChaveLiga;
class Navegador;
class Nucleo;
class SessaoPlayer;
class TformPesquisa;
class TformSound;
struct ResultadosPesquisa;
struct ResumoAtualizacao;
struct VideoPronto;

// The main window: the player, the control strip under it and the command menu. It shows what the
// core says (the video playing, the language, the busy state) and asks it to act; the results window,
// the compact window and the player session are its own.
class TformPrincipalYTB : public QWidget {
    Q_OBJECT
public:
    explicit TformPrincipalYTB(Nucleo& nucleo);
    ~TformPrincipalYTB() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarControles();
    void montarMenu();
    void ligarNucleo();
    // The texts of the language in use.
    void aplicarIdioma();
    // What the play button does follows the text of the box: play a video address, search anything else.
    void mostrarModo();
    void criarNavegador();
    // The maker's start page, replaced by ours when it fails or does not load within the time-out.
    void carregarPaginaFabricante();
    // Our own start page in the player area (the maker's page did not load).
    void mostrarPaginaInicial();
    // A navigation of the player browser is about to happen: the start page's links are taken here.
    bool webNavegaBeforeNavigate2(const QUrl& endereco);
    // Caption of the window and of its title bar.
    void definirTitulo(const QString& titulo);
    // The strip's text, cut to its width (the channel's name gives way first), whole in its hint.
    void ajustarInformacao();
    void mostrarVideo(const VideoPronto& pronto);
    // While a command waits, nothing that starts another one can be reached.
    void acompanharOcupacao(bool ocupado);

    void btnPlayClick();
    void btnAreaTransfClick();
    void mpopBibliotecaClick();
    // Follows the channel of the video playing (its id known, else looked up by the video).
    void mpopSeguirCanalClick();
    // The refresh of the followed channels: its progress in the title bar, and the new videos on the
    // desktop once it ends.
    void mostrarAtualizacaoCanais();
    void atualizacaoCanaisConcluida(const ResumoAtualizacao& resumo);
    void mpopCompactoClick();
    void verificadorVersaoIETimer();

    Nucleo& nucleo_;
    QLineEdit* txtVideo = nullptr;
    QPushButton* btnPlay = nullptr;
    QToolButton* btnAreaTransf = nullptr;
    ChaveLiga* opcaoSobrepor = nullptr;
    QLabel* htmlInformacaoVideo = nullptr;
    QWidget* painelControles = nullptr;
    BarraTitulo* sSkinTitulo = nullptr;
    QMenu* popmenuOpcoes = nullptr;
    QMenu* popmenuBranco = nullptr;
    QAction* mpopMostrarFormPesquisa = nullptr;
    QAction* mpopBiblioteca = nullptr;
    QAction* mpopFeed = nullptr;
    QAction* mpopSeguirCanal = nullptr;
    QAction* mpopCompacto = nullptr;
    QAction* mpopIdiomas = nullptr;
    QAction* mpopSalvarTempo = nullptr;
    QAction* mpopAjuda = nullptr;
    QAction* mpopOpcao = nullptr;
    QAction* mpopSobre = nullptr;
    QAction* mpopVerificarAtualizacoes = nullptr;
    QAction* mpopSair = nullptr;
    QTimer* verificadorVersaoIE = nullptr;
    QPointer<Navegador> webNavega;
    bool abertoUmaVez = false;

    std::unique_ptr<TformPesquisa> formPesquisa_;
    std::unique_ptr<TformSound> formSound_;
    SessaoPlayer* sessaoPlayer_ = nullptr;
};

} // namespace mirvane
