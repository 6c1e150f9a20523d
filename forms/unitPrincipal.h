#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace mirvane {

class BarraTitulo;
class BordaRedimensionavel;
class ChaveLiga;
class Navegador;
class Nucleo;
class PainelInicio;
class SessaoPlayer;
class TformPesquisa;
class TformSound;
struct PedidoTocar;
struct ResultadosPesquisa;
struct ResumoAtualizacao;
struct VideoPronto;

// The main window: the player, the control strip under it and the command menu. It shows what the
// core says (the video playing, the language, the busy state) and asks it to act; the results window,
// the compact window and the player session are its own. It can be resized from its border (the player
// grows, the strip keeps its height), maximised, and show the video alone on the screen (full screen);
// its place and size are kept in the settings. The program's keys (Ctrl+L, Ctrl+B, Ctrl+F, Space,
// Left/Right, N/P, F11, F3, Ctrl+Q) work from here, the results window and the compact window.
class TformPrincipalYTB : public QWidget {
    Q_OBJECT
public:
    explicit TformPrincipalYTB(Nucleo& nucleo);
    ~TformPrincipalYTB() override;

    // The video alone on the screen: no title bar, no strip, no results window; leaving gives back the
    // window as it was (maximised or not) and the results window when it showed.
    bool emTelaCheia() const { return telaCheia_; }
    void alternarTelaCheia();
    void entrarTelaCheia();
    void sairTelaCheia();
    // Keeps the place, size and maximised state in the settings, for the next run (at close and quit).
    void guardarGeometria();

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
    // A new player browser, a page of the player area that is not shown yet.
    Navegador* novoNavegador();
    // novo becomes webNavega; the browser before goes, with what it was playing.
    void trocarNavegador(Navegador* novo);
    // The fresh browser of a play that has begun, made and started while the video is looked up.
    void prepararNavegador(const PedidoTocar& pedido);
    void descartarPreparado();
    // Asks for the maker's start page in the background; the engine is made only when a page came, and
    // shows it in place of the program's own once it has loaded.
    void carregarPaginaFabricante();
    // Caption of the window and of its title bar.
    void definirTitulo(const QString& titulo);
    // The strip's text, cut to its width (the channel's name gives way first), whole in its hint.
    void ajustarInformacao();
    void mostrarVideo(const VideoPronto& pronto);
    // While a command waits, nothing that starts another one can be reached.
    void acompanharOcupacao(bool ocupado);
    // The player's entries follow what the player can do: a video to pause, a next one to go to.
    void acompanharPlayer();
    // The place, size and maximised state of the last run, on a screen that still shows it; else the
    // designed size in the middle of the primary screen. guardarGeometria keeps them for the next run.
    void restaurarGeometria();
    // A key of the program pressed in one of its windows (alvo has the focus); true when it was used.
    bool tratarTecla(QWidget* alvo, const QKeyEvent& tecla);
    // Tab and Shift+Tab in the player go on to the window's controls: the player keeps no focus trap.
    bool sairDoPlayer(QWidget* alvo, const QKeyEvent& tecla);
    void focarCaixaEndereco();

    void btnPlayClick();
    void btnAreaTransfClick();
    // The library window; buscar: with its title search asked for at once.
    void mpopBibliotecaClick(bool buscar = false);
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
    // What the player area shows: the start page or the player browser.
    QStackedWidget* areaPlayer = nullptr;
    PainelInicio* painelInicio = nullptr;
    QWidget* painelControles = nullptr;
    BarraTitulo* sSkinTitulo = nullptr;
    QMenu* popmenuOpcoes = nullptr;
    QMenu* popmenuBranco = nullptr;
    QAction* mpopMostrarFormPesquisa = nullptr;
    QAction* mpopBiblioteca = nullptr;
    QAction* mpopBuscarBiblioteca = nullptr;
    QAction* mpopCaixaEndereco = nullptr;
    QAction* mpopTocarPausar = nullptr;
    QAction* mpopVoltar = nullptr;
    QAction* mpopAvancar = nullptr;
    QAction* mpopAnterior = nullptr;
    QAction* mpopProximo = nullptr;
    QAction* mpopTelaCheia = nullptr;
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
    QPointer<Navegador> navegadorPreparado_;
    bool abertoUmaVez = false;
    BordaRedimensionavel* borda_ = nullptr;

    // Full screen: whether it shows, whether the page asked for it, and what to give back.
    bool telaCheia_ = false;
    bool paginaEmTelaCheia_ = false;
    bool maximizadaAntes_ = false;
    bool resultadosAntes_ = false;
    // A click into the address box selects its text when released (it did not drag a selection).
    bool selecionarAoSoltar_ = false;
    bool focoPorClique_ = false; // the box took the focus from the click being pressed

    std::unique_ptr<TformPesquisa> formPesquisa_;
    std::unique_ptr<TformSound> formSound_;
    SessaoPlayer* sessaoPlayer_ = nullptr;
};

} // namespace mirvane
