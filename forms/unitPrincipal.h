#pragma once

#include "base/catalogo.h"
#include "youtube/servico.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QNetworkAccessManager;
class QPushButton;
class QTimer;
class QToolButton;
class QDialog;

namespace mirvane {

class ArquivoIni;
class BarraTitulo;
class ChaveLiga;
class Navegador;
class SessaoPlayer;
class TformPesquisa;
class TformSound;

// "PLAY" or "SEARCH": what the main button does.
extern QString modoEntrada;
// Scratch list for file listings and fetched lines; nothing is kept in it across commands.
extern QStringList listaTrabalho;

// The main window: the player, the control strip under it and the command menu. It lives for the
// whole run and owns the shared state.
class TformPrincipalYTB : public QWidget {
    Q_OBJECT
public:
    TformPrincipalYTB();
    ~TformPrincipalYTB() override;

    // Shared state.
    QString url_universal;
    QString codigo_categoria_universal{QStringLiteral("0")};
    Catalogo langIdioma;
    QString idIdioma;
    std::unique_ptr<ArquivoIni> arquivoConfig;
    bool abertoUmaVez = false;
    bool limpaCampo = true;
    QSqlDatabase absBasePrincipal;
    QNetworkAccessManager* gerenciadorHTTP = nullptr;
    QPointer<Navegador> webNavega;

    // Controls other windows reach.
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
    QAction* mpopCompacto = nullptr;
    QAction* mpopIdiomas = nullptr;
    QAction* mpopSalvarTempo = nullptr;
    QAction* mpopAjuda = nullptr;
    QAction* mpopOpcao = nullptr;
    QAction* mpopSobre = nullptr;
    QAction* mpopVerificarAtualizacoes = nullptr;
    QAction* mpopSair = nullptr;
    QTimer* verificadorVersaoIE = nullptr;

    TformPesquisa* formPesquisa() const;
    // Today's player: resume, the list played from, the desktop's controls.
    SessaoPlayer* sessaoPlayer() const { return sessaoPlayer_; }

    // Loads the language file (name inside lang/) and applies it.
    void carregarIdioma(const QString& arquivo);
    void modoPlay();
    void modoPesquisa();
    void criarNavegador();
    void atualizarInformacao();
    // Caption of the window and of its title bar.
    void definirTitulo(const QString& titulo);

    // Shows a modal dialog opened from this window: centred over it, and with the window taken
    // off the top while the dialog is up when the stay-on-top switch is on.
    int executarModal(QDialog& dialogo);
    void sobreporJanela(bool sobrepor);

    // The play button's command (also pressed by the search results and the library).
    void btnPlayClick();
    void btnAreaTransfClick();
    void mpopIdiomasClick();
    // Message 190 with the reason of the settings' last failed write (frmOpcao.cpp).
    void avisarConfiguracaoNaoGravada();
    // Library window (frmBiblioteca.cpp) and saved start time (frmSalvarTempo.cpp).
    void mpopBibliotecaClick();
    void mpopSalvarTempoClick();
    // Options (frmOpcao.cpp); about, help and the update check (frmSobre.cpp).
    void mpopOpcaoClick();
    void mpopSobreClick();
    void mpopAjudaClick();
    void mpopVerificarAtualizacoesClick();
    // Compact mode (frmSound.cpp): it returns once the thumbnail download has started.
    void mpopCompactoClick();
    // The compact window while a compact mode is on its way or on.
    TformSound* formSound() const { return formSound_.get(); }
    void verificadorVersaoIETimer();

    // For a command that needs the library: true when its file is open, else opened again now (it may
    // have been mended since); false, after telling the user why, when it still cannot be.
    bool bibliotecaDisponivel();

    // The service of the settings ([youtube] servico, chave, instancia), read again at each call: a
    // command asks once, at its start.
    EscolhaServico escolhaServico() const;
    std::unique_ptr<ServicoYouTube> servicoYouTube() const;
    // Whether a text is a video address for the service of the settings.
    bool ehEnderecoVideoAtual(const QString& texto) const;

    // Our own start page in the player area (the maker's page did not load).
    void mostrarPaginaInicial();
    // A navigation of the player browser is about to happen: the start page's links are taken here.
    bool webNavegaBeforeNavigate2(const QUrl& endereco);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    // The maker's start page, replaced by ours when it fails or does not load within the time-out.
    void carregarPaginaFabricante();
    void montarControles();
    void montarMenu();
    void semearConfiguracao();
    // Opens the library file into absBasePrincipal; on failure says why (damaged, newer, other).
    bool abrirBiblioteca();
    void txtVideoChange(const QString& texto);
    void executarPlay();
    void pesquisar();
    // Runs the steps of a play or search holding the busy state, with the hourglass; a failure shows
    // message 128. depois runs in any case before the state is given back. False when the command was
    // refused or the window went away meanwhile.
    bool executarProtegido(const QString& comando, const ServicoYouTube& servico,
                           const std::function<void()>& passos, const std::function<void()>& depois = {});
    // While a command waits, nothing that starts another one can be reached.
    void acompanharOcupacao(bool ocupado);

    // The strip's text, cut to its width (the channel's name gives way first), whole in its hint.
    void ajustarInformacao();

    std::unique_ptr<TformPesquisa> formPesquisa_;
    std::unique_ptr<TformSound> formSound_;
    SessaoPlayer* sessaoPlayer_ = nullptr;
    // A refused key is told once a run; the plays that follow go without it silently.
    bool avisouChaveRecusada_ = false;
};

// The one main window of the run.
extern TformPrincipalYTB* formPrincipalYTB;

// Places janela over dono: left = dono.left + (dono.width - janela.width) div 2, the same for top.
void centralizarJanela(const QWidget* dono, QWidget* janela);

} // namespace mirvane
