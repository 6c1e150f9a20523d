#include "unitPrincipal.h"

#include "ancoras.h"
#include "barraTitulo.h"
#include "bordaJanela.h"
#include "chaveLiga.h"
#include "controlePlayer.h"
#include "dialogos.h"
#include "espelho.h"
#include "frmBiblioteca.h"
#include "frmFeed.h"
#include "frmIdiomas.h"
#include "frmOpcao.h"
#include "frmPesquisa.h"
#include "frmSalvarTempo.h"
#include "frmSobre.h"
#include "frmSound.h"
#include "imagens.h"
#include "janelaModal.h"
#include "navegador.h"
#include "nomesAcessiveis.h"
#include "notificacaoDesktop.h"
#include "painelInicio.h"
#include "rotuloElidido.h"
#include "sessaoPlayer.h"
#include "tarefaMiniatura.h"

#include "base/enderecos.h"
#include "base/espera.h"
#include "base/textoJson.h"
#include "nucleo/cursorEspera.h"
#include "nucleo/nucleo.h"
#include "programa/paginaInicial.h"
#include "programa/versaoMotor.h"
#include "youtube/player.h"
#include "youtube/servico.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace mirvane {

namespace {

// What an entry of the command menu would be when no command waits: the busy state gives it back.
constexpr char habilitadoAntesDeOcupar[] = "habilitadoAntesDeOcupar";

const QString tituloPrograma = QStringLiteral("Mirvane 1.5");
// The designed size of the main window, its smallest: the player over the strip.
const QSize tamanhoProjetado(484, 455 + 23);

// Keys typed into these controls are theirs: the program's single keys (Space, the arrows, N, P) leave
// them alone.
bool caixaDeTexto(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* lista = qobject_cast<const QComboBox*>(w);
    return lista && lista->isEditable();
}

// Controls that move or press with Space and the arrows (a button, a list, a table).
bool usaSetasEEspaco(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// The refresh of the followed channels at start waits for the window to be drawn and settled.
constexpr int esperaAtualizacaoCanais = 3000;
} // namespace

TformPrincipalYTB::TformPrincipalYTB(Nucleo& nucleo)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), nucleo_(nucleo) {
    setObjectName(QStringLiteral("formPrincipalYTB"));
    setWindowIcon(iconePrograma());
    new NomesAcessiveis(nucleo_, this);
    new Espelho(this);
    montarControles();
    sessaoPlayer_ = new SessaoPlayer(nucleo_, htmlInformacaoVideo, this);
    formPesquisa_ = std::make_unique<TformPesquisa>(nucleo_, this);
    ligarNucleo();
    aplicarIdioma();
    acompanharPlayer();
    definirTitulo(tituloPrograma);
    // Without its library the program still plays and searches: the failure is told once here.
    if (const QString motivo = nucleo_.motivoBibliotecaFechada(); !motivo.isEmpty())
        dialogos::erro(this, motivo);
    // The start page is the program's own until the maker's answers (after the first show); the player
    // browser, and with it the web engine, is made when a page is to be shown in it.
    formPesquisa_->ajustarNavegador();
}

TformPrincipalYTB::~TformPrincipalYTB() {
    sessaoPlayer_->guardar();
    qApp->removeEventFilter(this);
}

void TformPrincipalYTB::montarMenu() {
    popmenuOpcoes = new QMenu(this);
    popmenuOpcoes->setObjectName(QStringLiteral("popmenuOpcoes"));
    const auto entrada = [this](const char* nome, const char* legenda) {
        QAction* a = popmenuOpcoes->addAction(QString::fromUtf8(legenda));
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    // The keys show in the menu; they work from the key preview (eventFilter), in every window of the
    // program where they make sense, so the entries' own shortcuts are the menu's alone.
    const auto tecla = [](QAction* a, const QKeySequence& sequencia) {
        a->setShortcut(sequencia);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    mpopMostrarFormPesquisa = entrada("mpopMostrarFormPesquisa", "Mostrar Pesquisas");
    mpopCaixaEndereco =
        tecla(entrada("mpopCaixaEndereco", "Caixa de endereço"), QKeySequence(Qt::CTRL | Qt::Key_L));
    mpopBiblioteca = tecla(entrada("mpopBiblioteca", "Biblioteca"), QKeySequence(Qt::CTRL | Qt::Key_B));
    mpopBuscarBiblioteca =
        tecla(entrada("mpopBuscarBiblioteca", "Pesquisar na biblioteca"), QKeySequence(Qt::CTRL | Qt::Key_F));
    mpopFeed = entrada("mpopFeed", "Feed dos canais seguidos");
    mpopSeguirCanal = entrada("mpopSeguirCanal", "Seguir este canal");
    mpopSeguirCanal->setEnabled(false); // nothing plays yet
    popmenuOpcoes->addSeparator();
    mpopTocarPausar = tecla(entrada("mpopTocarPausar", "Tocar ou pausar"), QKeySequence(Qt::Key_Space));
    mpopVoltar = tecla(entrada("mpopVoltar", "Voltar 5 segundos"), QKeySequence(Qt::Key_Left));
    mpopAvancar = tecla(entrada("mpopAvancar", "Avançar 5 segundos"), QKeySequence(Qt::Key_Right));
    mpopAnterior = tecla(entrada("mpopAnterior", "Vídeo anterior"), QKeySequence(Qt::Key_P));
    mpopProximo = tecla(entrada("mpopProximo", "Próximo vídeo"), QKeySequence(Qt::Key_N));
    mpopTelaCheia = tecla(entrada("mpopTelaCheia", "Tela cheia"), QKeySequence(Qt::Key_F11));
    mpopTelaCheia->setCheckable(true);
    mpopCompacto = tecla(entrada("mpopCompacto", "Modo Compacto (Apenas Som)"), QKeySequence(Qt::Key_F3));
    popmenuOpcoes->addSeparator();
    mpopIdiomas = entrada("mpopIdiomas", "Idiomas");
    mpopSalvarTempo = entrada("mpopSalvarTempo", "Salvar Tempo de Execução");
    mpopAjuda = entrada("mpopAjuda", "Ajuda");
    mpopAjuda->setVisible(false);
    mpopOpcao = entrada("mpopOpcao", "Opções");
    mpopSobre = entrada("mpopSobre", "Sobre");
    mpopVerificarAtualizacoes = entrada("mpopVerificarAtualizacoes", "Verificar Atualizações");
    popmenuOpcoes->addSeparator();
    mpopSair = tecla(entrada("mpopSair", "Sair"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    connect(mpopMostrarFormPesquisa, &QAction::triggered, this,
            [this] { formPesquisa_->AparecerFormulario(); });
    connect(mpopIdiomas, &QAction::triggered, this, [this] { TformIdiomas::executar(nucleo_, this); });
    connect(mpopBiblioteca, &QAction::triggered, this, [this] { mpopBibliotecaClick(false); });
    connect(mpopBuscarBiblioteca, &QAction::triggered, this, [this] { mpopBibliotecaClick(true); });
    connect(mpopCaixaEndereco, &QAction::triggered, this, &TformPrincipalYTB::focarCaixaEndereco);
    connect(mpopTocarPausar, &QAction::triggered, this, [this] { sessaoPlayer_->controle()->alternar(); });
    connect(mpopVoltar, &QAction::triggered, this, [this] {
        ControlePlayer* c = sessaoPlayer_->controle();
        c->saltar(c->posicao() - 5);
    });
    connect(mpopAvancar, &QAction::triggered, this, [this] {
        ControlePlayer* c = sessaoPlayer_->controle();
        c->saltar(c->posicao() + 5);
    });
    connect(mpopAnterior, &QAction::triggered, &nucleo_, &Nucleo::anterior);
    connect(mpopProximo, &QAction::triggered, &nucleo_, &Nucleo::proximo);
    connect(mpopTelaCheia, &QAction::triggered, this, &TformPrincipalYTB::alternarTelaCheia);
    connect(mpopFeed, &QAction::triggered, this, [this] { TformFeed::executar(nucleo_, this); });
    connect(mpopSeguirCanal, &QAction::triggered, this, &TformPrincipalYTB::mpopSeguirCanalClick);
    connect(mpopSalvarTempo, &QAction::triggered, this,
            [this] { TformSalvarTempo::executar(nucleo_, this); });
    connect(mpopAjuda, &QAction::triggered, this, [this] { abrirAjuda(nucleo_); });
    connect(mpopOpcao, &QAction::triggered, this, [this] { TformOpcao::executar(nucleo_, this); });
    connect(mpopSobre, &QAction::triggered, this, [this] { TformSobre::executar(nucleo_, this); });
    connect(mpopVerificarAtualizacoes, &QAction::triggered, this,
            [this] { verificarAtualizacoes(nucleo_, this); });
    connect(mpopCompacto, &QAction::triggered, this, &TformPrincipalYTB::mpopCompactoClick);
    connect(mpopSair, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    popmenuBranco = new QMenu(this);
    popmenuBranco->setObjectName(QStringLiteral("popmenuBranco"));
}

void TformPrincipalYTB::montarControles() {
    montarMenu();
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    sSkinTitulo = new BarraTitulo(this, popmenuOpcoes);
    coluna->addWidget(sSkinTitulo);

    // The player area holds one page at a time: the program's start page, or the player browser.
    areaPlayer = new QStackedWidget(this);
    areaPlayer->setObjectName(QStringLiteral("areaPlayer"));
    areaPlayer->setAutoFillBackground(true);
    QPalette preto = areaPlayer->palette();
    preto.setColor(QPalette::Window, Qt::black);
    areaPlayer->setPalette(preto);
    coluna->addWidget(areaPlayer, 1);
    painelInicio = new PainelInicio(nucleo_, areaPlayer);
    areaPlayer->addWidget(painelInicio);

    painelControles = new QWidget(this);
    painelControles->setObjectName(QStringLiteral("painelControles"));
    painelControles->setFixedHeight(63);
    painelControles->setGeometry(0, 0, 484, 63);
    coluna->addWidget(painelControles);

    // The strip is right-justified: it keeps its right edge and grows to the left.
    htmlInformacaoVideo = new QLabel(painelControles);
    htmlInformacaoVideo->setObjectName(QStringLiteral("htmlInformacaoVideo"));
    htmlInformacaoVideo->setTextFormat(Qt::RichText);
    htmlInformacaoVideo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    htmlInformacaoVideo->setGeometry(8, 5, 466, 18);
    Ancoras::ancorar(htmlInformacaoVideo, ancoraEsquerda | ancoraTopo | ancoraDireita);

    opcaoSobrepor = new ChaveLiga(painelControles);
    nomeAcessivel(opcaoSobrepor, 3);
    opcaoSobrepor->setObjectName(QStringLiteral("opcaoSobrepor"));
    opcaoSobrepor->setGeometry(12, 31, 52, 18);
    connect(opcaoSobrepor, &ChaveLiga::toggled, this,
            [this](bool sobrepor) { sobreporJanela(this, sobrepor); });

    txtVideo = new QLineEdit(painelControles);
    nomeAcessivel(txtVideo, 664);
    txtVideo->setObjectName(QStringLiteral("txtVideo"));
    txtVideo->setGeometry(72, 30, 248, 21);
    Ancoras::ancorar(txtVideo, ancoraEsquerda | ancoraTopo | ancoraDireita);
    connect(txtVideo, &QLineEdit::textChanged, this, &TformPrincipalYTB::mostrarModo);
    connect(txtVideo, &QLineEdit::returnPressed, this, [this] {
        // While a play or search waits for the network the button is disabled and Enter does nothing.
        if (btnPlay->isEnabled())
            btnPlay->click();
    });

    btnAreaTransf = new QToolButton(painelControles);
    nomeAcessivel(btnAreaTransf, 2);
    btnAreaTransf->setObjectName(QStringLiteral("btnAreaTransf"));
    btnAreaTransf->setGeometry(330, 28, 25, 25);
    btnAreaTransf->setIcon(icone16(0));
    btnAreaTransf->setCursor(Qt::PointingHandCursor);
    Ancoras::ancorar(btnAreaTransf, ancoraTopo | ancoraDireita);
    connect(btnAreaTransf, &QToolButton::clicked, this, &TformPrincipalYTB::btnAreaTransfClick);

    btnPlay = new QPushButton(painelControles);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setGeometry(361, 28, 113, 25);
    btnPlay->setCursor(Qt::PointingHandCursor);
    Ancoras::ancorar(btnPlay, ancoraTopo | ancoraDireita);
    connect(btnPlay, &QPushButton::clicked, this, &TformPrincipalYTB::btnPlayClick);

    verificadorVersaoIE = new QTimer(this);
    verificadorVersaoIE->setObjectName(QStringLiteral("verificadorVersaoIE"));
    verificadorVersaoIE->setInterval(500);
    verificadorVersaoIE->setSingleShot(true);
    connect(verificadorVersaoIE, &QTimer::timeout, this, &TformPrincipalYTB::verificadorVersaoIETimer);

    // Played from the box, Space and the arrows go to the player: buttons that a click does not focus.
    btnPlay->setFocusPolicy(Qt::TabFocus);
    btnAreaTransf->setFocusPolicy(Qt::TabFocus);

    qApp->installEventFilter(this);
    borda_ = new BordaRedimensionavel(this);
    restaurarGeometria();
    // A quit from the menu or Ctrl+Q ends the loop without closing the window: the place is kept then.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TformPrincipalYTB::guardarGeometria);
}

void TformPrincipalYTB::restaurarGeometria() {
    const Configuracao& config = nucleo_.configuracao();
    QRect guardada;
    const QStringList partes = config.texto(Configuracao::Chave::geometriaPrincipal).split(u',');
    if (partes.size() == 4) {
        int v[4] = {};
        bool todos = true;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = partes[i].trimmed().toInt(&ok);
            todos = todos && ok;
        }
        if (todos)
            guardada = QRect(v[0], v[1], v[2], v[3]);
    }
    // The screen that holds the top of the window as it was left; a screen gone since leaves it out.
    QScreen* tela = guardada.isValid()
                        ? QGuiApplication::screenAt(QPoint(guardada.center().x(), guardada.top() + 8))
                        : nullptr;
    const bool daUltimaVez = tela != nullptr;
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(QPoint(), tamanhoProjetado);
    // The designed size is the smallest, unless the screen is smaller still (a high scale).
    setMinimumSize(tamanhoProjetado.boundedTo(area.size()));
    QRect g = daUltimaVez ? guardada : QRect(QPoint(), tamanhoProjetado);
    g.setSize(g.size().expandedTo(minimumSize()).boundedTo(area.size()));
    if (!daUltimaVez)
        g.moveTo(area.left() + (area.width() - g.width()) / 2, area.top() + (area.height() - g.height()) / 2);
    // Inside the screen's free area, whatever moved since.
    g.moveLeft(qBound(area.left(), g.left(), area.right() + 1 - g.width()));
    g.moveTop(qBound(area.top(), g.top(), area.bottom() + 1 - g.height()));
    setGeometry(g);
    if (config.booleano(Configuracao::Chave::principalMaximizada))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TformPrincipalYTB::guardarGeometria() {
    Configuracao& config = nucleo_.configuracao();
    const bool maximizada = telaCheia_ ? maximizadaAntes_ : isMaximized();
    const QRect g = (maximizada || telaCheia_) ? normalGeometry() : geometry();
    if (!g.isValid())
        return;
    const QString texto = QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    // Closing the window and the program's end both keep it: the file is written once.
    if (texto == config.texto(Configuracao::Chave::geometriaPrincipal) &&
        maximizada == config.booleano(Configuracao::Chave::principalMaximizada))
        return;
    config.gravarTexto(Configuracao::Chave::geometriaPrincipal, texto);
    config.gravarBooleano(Configuracao::Chave::principalMaximizada, maximizada);
}

void TformPrincipalYTB::ligarNucleo() {
    connect(&nucleo_, &Nucleo::idiomaMudou, this, &TformPrincipalYTB::aplicarIdioma);
    // The box shows what plays, as it was given (the address typed, the link clicked) or by its address.
    connect(&nucleo_, &Nucleo::tocarComecou, this, [this](const PedidoTocar& pedido) {
        txtVideo->setText(pedido.endereco.isEmpty() ? enderecoAssistir(pedido.id) : pedido.endereco);
        prepararNavegador(pedido);
    });
    connect(&nucleo_, &Nucleo::videoPronto, this, &TformPrincipalYTB::mostrarVideo);
    connect(&nucleo_, &Nucleo::falhou, this, [this](Nucleo::Comando comando, const QString& texto) {
        // The video before plays on, and the caption keeps no title: the lookup found none.
        if (comando == Nucleo::Comando::tocar)
            definirTitulo(tituloPrograma + QStringLiteral(" - "));
        dialogos::erro(this, texto);
    });
    connect(&nucleo_, &Nucleo::aviso, this, [this](const QString& texto) { dialogos::aviso(this, texto); });
    connect(&nucleo_.ocupacao(), &EstadoOcupado::mudou, this, &TformPrincipalYTB::acompanharOcupacao);
    // A play that did not come to show its video leaves no browser waiting.
    connect(&nucleo_.ocupacao(), &EstadoOcupado::mudou, this, [this](bool ocupado) {
        if (!ocupado)
            descartarPreparado();
    });
    connect(&nucleo_, &Nucleo::listaMudou, this, &TformPrincipalYTB::acompanharPlayer);
    connect(sessaoPlayer_->controle(), &ControlePlayer::estadoMudou, this,
            &TformPrincipalYTB::acompanharPlayer);
    connect(sessaoPlayer_->controle(), &ControlePlayer::videoMudou, this,
            &TformPrincipalYTB::acompanharPlayer);
    const Seguimento& seguimento = nucleo_.seguimento();
    connect(&seguimento, &Seguimento::atualizacaoComecou, this, &TformPrincipalYTB::mostrarAtualizacaoCanais);
    connect(&seguimento, &Seguimento::andamento, this, &TformPrincipalYTB::mostrarAtualizacaoCanais);
    connect(&seguimento, &Seguimento::atualizacaoConcluida, this,
            &TformPrincipalYTB::atualizacaoCanaisConcluida);
    // A command refused while another runs: a beep and a short notice by the pointer.
    connect(&nucleo_.ocupacao(), &EstadoOcupado::recusado, this, [this] {
        QApplication::beep();
        if (const QString aviso = nucleo_.catalogo().texto(164); !aviso.isEmpty())
            QToolTip::showText(QCursor::pos(), aviso);
    });
    // The box may hold an address of one service and not of another.
    connect(&nucleo_.configuracao(), &Configuracao::mudou, this, [this](Configuracao::Chave chave) {
        if (chave == Configuracao::Chave::servico || chave == Configuracao::Chave::chaveApi ||
            chave == Configuracao::Chave::instancia)
            mostrarModo();
    });
}

void TformPrincipalYTB::aplicarIdioma() {
    const Catalogo& t = nucleo_.catalogo();
    ajustarInformacao();
    mpopMostrarFormPesquisa->setText(t.texto(8));
    mpopBiblioteca->setText(t.texto(9));
    mpopFeed->setText(t.texto(574));
    mpopSeguirCanal->setText(t.texto(575));
    mpopCompacto->setText(t.texto(10));
    mpopIdiomas->setText(t.texto(11));
    mpopSair->setText(t.texto(41));
    mpopSobre->setText(t.texto(89));
    mpopSalvarTempo->setText(t.texto(90));
    mpopVerificarAtualizacoes->setText(t.texto(143));
    mpopOpcao->setText(t.texto(157));
    mpopAjuda->setText(t.texto(161));
    mpopCaixaEndereco->setText(t.texto(631));
    mpopBuscarBiblioteca->setText(t.texto(632));
    mpopTocarPausar->setText(t.texto(397));
    mpopVoltar->setText(t.texto(629));
    mpopAvancar->setText(t.texto(630));
    mpopAnterior->setText(t.texto(398));
    mpopProximo->setText(t.texto(399));
    mpopTelaCheia->setText(t.texto(628));
    mostrarModo();
    btnAreaTransf->setToolTip(t.texto(2));
    opcaoSobrepor->setToolTip(t.texto(3));
    txtVideo->setPlaceholderText(t.texto(620));
    sSkinTitulo->definirDicas(t.texto(662), t.texto(624), t.texto(625), t.texto(663));
}

void TformPrincipalYTB::mostrarModo() {
    const bool play = nucleo_.reconhecerEndereco(txtVideo->text()).has_value();
    btnPlay->setText(nucleo_.catalogo().texto(play ? 1 : 4));
    btnPlay->setIcon(icone16(play ? 1 : 2));
}

void TformPrincipalYTB::definirTitulo(const QString& titulo) {
    sSkinTitulo->definirTitulo(titulo);
}

Navegador* TformPrincipalYTB::novoNavegador() {
    Navegador* n = Navegador::criar(areaPlayer);
    areaPlayer->addWidget(n);
    return n;
}

void TformPrincipalYTB::trocarNavegador(Navegador* novo) {
    if (webNavega && webNavega != novo) {
        webNavega->parar();
        webNavega->hide();
        webNavega->setObjectName(QString()); // the name is the new browser's while this one waits to go
        areaPlayer->removeWidget(webNavega);
        webNavega->deleteLater();
    }
    webNavega = novo;
    webNavega->setObjectName(QStringLiteral("webNavega"));
    // A new page starts outside full screen; the window stays as the user left it.
    paginaEmTelaCheia_ = false;
    connect(webNavega, &Navegador::telaCheiaPedida, this, [this](bool ligar) {
        if (ligar) {
            entrarTelaCheia();
            paginaEmTelaCheia_ = telaCheia_;
        } else {
            paginaEmTelaCheia_ = false;
            sairTelaCheia();
        }
    });
}

void TformPrincipalYTB::prepararNavegador(const PedidoTocar& pedido) {
    if (navegadorPreparado_)
        return;
    // Made while the service is asked: the engine (the first time) and the process for the player's
    // page start during the lookup instead of after it. The 2015 player is the site's own page.
    navegadorPreparado_ = novoNavegador();
    const QUrl site = nucleo_.servico()->paginaSite(pedido.id, -1);
    const QUrl base = site.isEmpty() ? QUrl(enderecos().paginaPlayer) : site;
    // After the lookup's request has gone out.
    QTimer::singleShot(0, navegadorPreparado_, [n = navegadorPreparado_, base] {
        if (n)
            n->preparar(base);
    });
}

void TformPrincipalYTB::descartarPreparado() {
    if (!navegadorPreparado_)
        return;
    areaPlayer->removeWidget(navegadorPreparado_);
    navegadorPreparado_->deleteLater();
    navegadorPreparado_.clear();
}

void TformPrincipalYTB::carregarPaginaFabricante() {
    pedirPaginaFabricante(nucleo_.rede(), this, [this](std::optional<PaginaFabricante> pagina) {
        // Only while the program's start page is what the player shows: a play has a browser of its own.
        if (!pagina || webNavega || navegadorPreparado_)
            return;
        trocarNavegador(novoNavegador());
        const QPointer<Navegador> navegador = webNavega;
        // The start page stays until the maker's has loaded, and stays for good when it does not.
        connect(
            webNavega, &Navegador::carregado, this,
            [this, navegador](bool ok) {
                if (!navegador || navegador != webNavega)
                    return;
                if (ok) {
                    areaPlayer->setCurrentWidget(navegador);
                } else {
                    areaPlayer->removeWidget(navegador);
                    navegador->deleteLater();
                    webNavega.clear();
                }
            },
            Qt::SingleShotConnection);
        webNavega->mostrarConteudo(pagina->corpo, pagina->tipo, pagina->endereco);
    });
}

void TformPrincipalYTB::mostrarVideo(const VideoPronto& pronto) {
    // A fresh browser for every play, the one made during the lookup when there is one.
    Navegador* novo = navegadorPreparado_ ? navegadorPreparado_.data() : novoNavegador();
    navegadorPreparado_.clear();
    trocarNavegador(novo);
    areaPlayer->setCurrentWidget(webNavega);
    if (!pronto.paginaSite.isEmpty()) {
        // The 2015 player is the site's own page, which reports nothing.
        sessaoPlayer_->desligar();
        webNavega->navegar(pronto.paginaSite);
    } else {
        // Today's embed refuses to play without a Referer: the player is made in a page of ours that
        // the engine takes for one loaded from our own https address.
        sessaoPlayer_->tocar(webNavega, pronto);
    }
    definirTitulo(tituloPrograma + QStringLiteral(" - ") + pronto.video.titulo);
    ajustarInformacao();
    // Played from the box, the keys go on to the player (Space pauses), as a page takes them from a
    // browser's address bar.
    if (txtVideo->hasFocus())
        webNavega->setFocus(Qt::OtherFocusReason);
    mpopSeguirCanal->setEnabled(!nucleo_.ocupado());
    mpopSeguirCanal->setProperty(habilitadoAntesDeOcupar, true);
}

void TformPrincipalYTB::ajustarInformacao() {
    const DadosVideo& video = nucleo_.videoAtual();
    const QString completo = montarInformacao(video, nucleo_.catalogo());
    QTextDocument medida;
    medida.setDefaultFont(htmlInformacaoVideo->font());
    medida.setDocumentMargin(0);
    const auto largura = [&medida](const QString& html) {
        medida.setHtml(html);
        return qCeil(medida.idealWidth());
    };
    const int caixa = htmlInformacaoVideo->contentsRect().width();
    QString mostrado = completo;
    int excesso = largura(completo) - caixa;
    if (excesso > 0 && !video.autor.isEmpty()) {
        // The figures are short and say the most; the channel's name gives way to them.
        const QFontMetrics medidas(htmlInformacaoVideo->font());
        DadosVideo curto = video;
        int espaco = medidas.horizontalAdvance(video.autor);
        for (int tentativa = 0; tentativa < 8 && excesso > 0 && espaco > 0; ++tentativa) {
            espaco = qMax(0, espaco - excesso - 2);
            curto.autor = medidas.elidedText(video.autor, Qt::ElideRight, espaco);
            mostrado = montarInformacao(curto, nucleo_.catalogo());
            excesso = largura(mostrado) - caixa;
        }
    }
    // What still does not fit keeps its beginning in sight.
    htmlInformacaoVideo->setAlignment((excesso > 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    htmlInformacaoVideo->setText(mostrado);
    if (mostrado == completo) {
        htmlInformacaoVideo->setToolTip(QString());
    } else {
        medida.setHtml(completo);
        htmlInformacaoVideo->setToolTip(dicaTexto(medida.toPlainText()));
    }
}

void TformPrincipalYTB::acompanharOcupacao(bool ocupado) {
    btnPlay->setEnabled(!ocupado);
    // Every entry that opens a window or starts a command; the state an entry had before is given
    // back afterwards, so entries disabled for other reasons stay so.
    // The player's entries and the full screen change nothing of what a command waits for.
    const QList<QAction*> livres = {mpopMostrarFormPesquisa,
                                    mpopSair,
                                    mpopCaixaEndereco,
                                    mpopTocarPausar,
                                    mpopVoltar,
                                    mpopAvancar,
                                    mpopTelaCheia};
    for (QAction* a : popmenuOpcoes->actions()) {
        if (livres.contains(a) || a->isSeparator())
            continue;
        if (ocupado) {
            a->setProperty(habilitadoAntesDeOcupar, a->isEnabled());
            a->setEnabled(false);
        } else if (const QVariant v = a->property(habilitadoAntesDeOcupar); v.isValid()) {
            a->setEnabled(v.toBool());
            a->setProperty(habilitadoAntesDeOcupar, QVariant());
        }
    }
}

void TformPrincipalYTB::acompanharPlayer() {
    const ControlePlayer* controle = sessaoPlayer_->controle();
    const bool ocupado = nucleo_.ocupado();
    mpopTocarPausar->setEnabled(controle->temVideo());
    mpopVoltar->setEnabled(controle->temVideo());
    mpopAvancar->setEnabled(controle->temVideo());
    // While a command runs they wait disabled; the state given back afterwards is the list's.
    const auto acompanhar = [ocupado](QAction* a, bool pode) {
        if (ocupado)
            a->setProperty(habilitadoAntesDeOcupar, pode);
        else
            a->setEnabled(pode);
    };
    acompanhar(mpopProximo, nucleo_.podeProximo());
    acompanhar(mpopAnterior, nucleo_.podeAnterior());
}

void TformPrincipalYTB::btnPlayClick() {
    // One press runs one command, read from the box as it stands now.
    const QString texto = txtVideo->text();
    if (const std::optional<EnderecoVideo> video = nucleo_.reconhecerEndereco(texto)) {
        PedidoTocar pedido;
        pedido.id = video->id;
        pedido.inicio = video->inicio;
        // A video given by its address plays in the category of the one before, as it always has.
        pedido.categoria = nucleo_.categoriaAtual();
        pedido.endereco = texto;
        nucleo_.tocar(pedido);
    } else {
        formPesquisa_->pesquisar(texto);
    }
}

void TformPrincipalYTB::btnAreaTransfClick() {
    const QString texto = QGuiApplication::clipboard()->text();
    if (nucleo_.reconhecerEndereco(texto))
        txtVideo->setText(texto);
    else
        dialogos::aviso(this, nucleo_.catalogo().texto(60));
}

void TformPrincipalYTB::mpopBibliotecaClick(bool buscar) {
    if (!nucleo_.biblioteca().disponivel())
        return dialogos::erro(this, nucleo_.motivoBibliotecaFechada());
    // The library is modal: over a full screen it would be out of reach.
    if (telaCheia_)
        sairTelaCheia();
    TformBiblioteca biblioteca(nucleo_, this);
    biblioteca.prepararAbertura();
    biblioteca.colocarNaTela(screen());
    if (buscar)
        QTimer::singleShot(0, &biblioteca, [&biblioteca] { biblioteca.btnBuscarClick(); });
    // A window on top of everything would hide the library, which is modal to it.
    const bool sobreposto = opcaoSobrepor->isChecked();
    if (sobreposto)
        sobreporJanela(this, false);
    biblioteca.exec();
    if (sobreposto)
        sobreporJanela(this, true);
}

void TformPrincipalYTB::mpopSeguirCanalClick() {
    const DadosVideo video = nucleo_.videoAtual();
    if (video.id.isEmpty())
        return dialogos::aviso(this, nucleo_.catalogo().texto(71));
    const QPointer<TformPrincipalYTB> eu(this);
    const Seguimento::Resultado r = video.idCanal.isEmpty()
                                        ? nucleo_.seguimento().seguirCanalDoVideo(video.id)
                                        : nucleo_.seguimento().seguirCanal(video.idCanal, video.autor);
    if (!eu || r.recusado)
        return;
    if (!r.erro.isEmpty())
        return dialogos::erro(this, r.erro);
    const QString nome = r.nome.isEmpty() ? r.id : r.nome;
    dialogos::aviso(this, nucleo_.catalogo().formatar(r.estado == EstadoSeguir::novo ? 566 : 567, {nome}));
}

void TformPrincipalYTB::mostrarAtualizacaoCanais() {
    const Seguimento& s = nucleo_.seguimento();
    sSkinTitulo->definirIndicador(
        s.atualizando()
            ? nucleo_.catalogo().formatar(582, {QString::number(s.feitos()), QString::number(s.total())})
            : QString());
}

void TformPrincipalYTB::atualizacaoCanaisConcluida(const ResumoAtualizacao& resumo) {
    sSkinTitulo->definirIndicador(QString());
    if (resumo.cancelada || resumo.novos <= 0 ||
        !nucleo_.configuracao().booleano(Configuracao::Chave::notificarFeed))
        return;
    notificarDesktop(tituloPrograma, nucleo_.catalogo().formatar(596, {QString::number(resumo.novos)}));
}

void TformPrincipalYTB::mpopCompactoClick() {
    // Held until the compact window is up.
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("compact mode"));
    if (!vez)
        return;
    if (nucleo_.videoAtual().id.isEmpty())
        return dialogos::aviso(this, nucleo_.catalogo().texto(71));
    if (formSound_)
        return; // one compact window at a time
    if (telaCheia_)
        sairTelaCheia();
    const QString id = nucleo_.videoAtual().id;
    const QString titulo = nucleo_.videoAtual().titulo;
    auto ocupacao = std::make_shared<Ocupacao>(std::move(*vez));

    formSound_ = std::make_unique<TformSound>(nucleo_, sessaoPlayer_->controle(), this, formPesquisa_.get());
    TformSound* janela = formSound_.get();
    connect(janela, &TformSound::encerrado, this, [this, janela] {
        if (formSound_.get() == janela)
            formSound_.release()->deleteLater();
    });
    // Until the picture has come the main window stays as it is and takes input; the pointer says
    // that something is on its way.
    auto cursor = std::make_shared<CursorEspera>();
    const QString textoErro = nucleo_.catalogo().texto(200);
    auto concluir = [janela, titulo, cursor, ocupacao, textoErro](const ResultadoMiniatura& r) mutable {
        if (!r.imagem.isNull())
            janela->colocarMiniatura(r.imagem);
        cursor.reset();
        janela->entrar(titulo);
        ocupacao.reset();
        // Over the compact window: a box of its own elsewhere would stand beneath it.
        if (!r.erro.isEmpty())
            dialogos::erroGeral(formatarMensagem(textoErro, {r.erro}), janela);
    };
    baixarMiniaturaPara(janela, id, std::move(concluir));
}

void TformPrincipalYTB::verificadorVersaoIETimer() {
    verificadorVersaoIE->stop();
    if (!versaoMotorAceita(QString::fromLatin1(qWebEngineChromiumVersion()), versaoMotorMinima())) {
        dialogos::erro(this, nucleo_.catalogo().texto(124));
        QCoreApplication::quit();
    }
}

void TformPrincipalYTB::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (abertoUmaVez)
        return;
    ajustarInformacao();
    verificadorVersaoIE->start();
    abertoUmaVez = true;
    // Once the window is up: the request waits for nothing it shows.
    QTimer::singleShot(0, this, &TformPrincipalYTB::carregarPaginaFabricante);
    // The followed channels are refreshed once the window is up and drawn, then by the clock.
    nucleo_.seguimento().agendar(esperaAtualizacaoCanais);
}

void TformPrincipalYTB::closeEvent(QCloseEvent* evento) {
    sessaoPlayer_->guardar();
    guardarGeometria();
    evento->accept();
    if (formPesquisa_)
        formPesquisa_->hide();
    // Closing the main window ends the program, whatever other window is still showing.
    QCoreApplication::quit();
}

void TformPrincipalYTB::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (formPesquisa_) {
        formPesquisa_->acompanharAltura(frameGeometry().height());
        // A wider window may leave no room beside it on the screen.
        if (formPesquisa_->isVisible() && !telaCheia_)
            formPesquisa_->AparecerFormulario();
    }
}

void TformPrincipalYTB::moveEvent(QMoveEvent* evento) {
    QWidget::moveEvent(evento);
    if (formPesquisa_ && formPesquisa_->isVisible())
        formPesquisa_->AparecerFormulario();
}

bool TformPrincipalYTB::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (objeto == txtVideo && mouse->button() == Qt::LeftButton) {
            // A click selects the whole text, so that what is typed or pasted next replaces it; with
            // the option off, only the click that brings the focus in (a second click places the caret).
            // The focus has come in before the press reaches here: the focus event said how.
            selecionarAoSoltar_ =
                evento->type() == QEvent::MouseButtonPress &&
                (nucleo_.configuracao().booleano(Configuracao::Chave::limparCampo) || focoPorClique_);
            focoPorClique_ = false;
            break;
        }
        const bool noPlayer = alvo && webNavega && (alvo == webNavega || webNavega->isAncestorOf(alvo));
        // The player never sees a right click: an empty menu takes it.
        if (mouse->button() == Qt::RightButton && noPlayer) {
            popmenuBranco->popup(QCursor::pos());
            return true;
        }
        // A double-click on the player area: the video alone on the screen, or back. Today's player
        // asks for it itself (its own double-click), so only the other pages are taken here.
        if (evento->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton && alvo &&
            (alvo == areaPlayer || areaPlayer->isAncestorOf(alvo)) &&
            !(noPlayer && sessaoPlayer_->controle()->temVideo())) {
            alternarTelaCheia();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (objeto == txtVideo)
            focoPorClique_ = static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason;
        break;
    case QEvent::MouseButtonRelease:
        if (objeto == txtVideo && selecionarAoSoltar_) {
            selecionarAoSoltar_ = false;
            // A drag that selected a part keeps it.
            if (!txtVideo->hasSelectedText())
                txtVideo->selectAll();
        }
        break;
    case QEvent::Resize:
        if (objeto == htmlInformacaoVideo)
            ajustarInformacao();
        break;
    case QEvent::ContextMenu: {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        if (alvo && webNavega && (alvo == webNavega || webNavega->isAncestorOf(alvo)))
            return true;
        break;
    }
    case QEvent::KeyPress: {
        auto* alvo = qobject_cast<QWidget*>(objeto);
        // The key preview: the window's keys come here before the control with the focus sees them.
        // Once for each key: the control with the focus, or the window itself when none has it (a key
        // a control leaves goes on to its parents).
        const QWidget* foco = QApplication::focusWidget();
        if (alvo && (alvo == foco || (!foco && alvo->isWindow())) &&
            tratarTecla(alvo, *static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

bool TformPrincipalYTB::tratarTecla(QWidget* alvo, const QKeyEvent& tecla) {
    const Qt::KeyboardModifiers modificadores = tecla.modifiers() & ~Qt::KeypadModifier;
    const int k = tecla.key();
    // Ctrl+Q ends the program from any of its windows, the library and the dialogs included.
    if (modificadores == Qt::ControlModifier && k == Qt::Key_Q) {
        mpopSair->trigger();
        return true;
    }
    // The other keys belong to the main window, the results and the compact window; a dialog over
    // them has keys of its own.
    QWidget* janela = alvo->window();
    const bool compacto = formSound_ && janela == formSound_.get();
    if (janela != this && janela != formPesquisa_.get() && !compacto)
        return false;
    if (QApplication::activeModalWidget())
        return false;
    if (k == Qt::Key_F3) {
        // Any modifier as well, as it always was; in compact mode it leads back.
        if (!tecla.isAutoRepeat())
            compacto ? formSound_->botaoMaximizarClick() : mpopCompacto->trigger();
        return true;
    }
    if (compacto && k != Qt::Key_Space && k != Qt::Key_Left && k != Qt::Key_Right && k != Qt::Key_N &&
        k != Qt::Key_P)
        return false; // the main window is hidden: its box, its menu and full screen wait
    if (modificadores == Qt::ControlModifier) {
        switch (k) {
        case Qt::Key_L:
            mpopCaixaEndereco->trigger();
            return true;
        case Qt::Key_B:
            mpopBiblioteca->trigger();
            return true;
        case Qt::Key_F:
            mpopBuscarBiblioteca->trigger();
            return true;
        default:
            return false;
        }
    }
    if (modificadores != Qt::NoModifier)
        return false;
    if (k == Qt::Key_F11) {
        if (!tecla.isAutoRepeat())
            mpopTelaCheia->trigger();
        return true;
    }
    if (k == Qt::Key_Escape && telaCheia_) {
        sairTelaCheia();
        return true;
    }
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && sairDoPlayer(alvo, tecla))
        return true;
    if (caixaDeTexto(alvo))
        return false;
    QAction* acao = nullptr;
    switch (k) {
    case Qt::Key_Space:
        acao = mpopTocarPausar;
        break;
    case Qt::Key_Left:
        acao = mpopVoltar;
        break;
    case Qt::Key_Right:
        acao = mpopAvancar;
        break;
    case Qt::Key_N:
        acao = mpopProximo;
        break;
    case Qt::Key_P:
        acao = mpopAnterior;
        break;
    default:
        return false;
    }
    // A button, a list or a table moves and presses with these keys itself.
    if ((k == Qt::Key_Space || k == Qt::Key_Left || k == Qt::Key_Right) && usaSetasEEspaco(alvo))
        return false;
    if (k == Qt::Key_Space && tecla.isAutoRepeat())
        return true; // held down: one toggle
    acao->trigger();
    return true;
}

bool TformPrincipalYTB::sairDoPlayer(QWidget* alvo, const QKeyEvent& tecla) {
    if (!webNavega || !(alvo == webNavega || webNavega->isAncestorOf(alvo)))
        return false;
    const bool adiante = tecla.key() == Qt::Key_Tab && !(tecla.modifiers() & Qt::ShiftModifier);
    // The next control of the window's chain that is not inside the player.
    QWidget* w = webNavega;
    for (int passos = 0; passos < 500; ++passos) {
        w = adiante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == webNavega)
            break;
        if (webNavega->isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void TformPrincipalYTB::focarCaixaEndereco() {
    if (formSound_)
        return;
    if (telaCheia_)
        sairTelaCheia();
    raise();
    activateWindow();
    txtVideo->setFocus(Qt::ShortcutFocusReason);
    txtVideo->selectAll();
}

void TformPrincipalYTB::alternarTelaCheia() {
    telaCheia_ ? sairTelaCheia() : entrarTelaCheia();
}

void TformPrincipalYTB::entrarTelaCheia() {
    if (telaCheia_ || formSound_)
        return;
    telaCheia_ = true;
    maximizadaAntes_ = isMaximized();
    resultadosAntes_ = formPesquisa_ && formPesquisa_->isVisible();
    if (resultadosAntes_)
        formPesquisa_->hide();
    sSkinTitulo->hide();
    painelControles->hide();
    showFullScreen();
    mpopTelaCheia->setChecked(true);
}

void TformPrincipalYTB::sairTelaCheia() {
    if (!telaCheia_)
        return;
    telaCheia_ = false;
    // The page that asked for full screen leaves it too, so that its player shows its controls again.
    if (paginaEmTelaCheia_ && webNavega)
        webNavega->sairTelaCheia();
    paginaEmTelaCheia_ = false;
    sSkinTitulo->show();
    painelControles->show();
    maximizadaAntes_ ? showMaximized() : showNormal();
    mpopTelaCheia->setChecked(false);
    if (resultadosAntes_ && formPesquisa_)
        formPesquisa_->AparecerFormulario();
    resultadosAntes_ = false;
}

} // namespace mirvane
