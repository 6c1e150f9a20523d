#include "unitPrincipal.h"

#include "ancoras.h"
#include "barraTitulo.h"
#include "chaveLiga.h"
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

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QtMath>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace mirvane {

namespace {
const QString tituloPrograma = QStringLiteral("Mirvane 1.5");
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
    definirTitulo(tituloPrograma);
    // Without its library the program still plays and searches: the failure is told once here.
    if (const QString motivo = nucleo_.motivoBibliotecaFechada(); !motivo.isEmpty())
        dialogos::aviso(this, motivo);
    try {
        criarNavegador();
        carregarPaginaFabricante();
        formPesquisa_->ajustarNavegador();
    } catch (const Erro& e) {
        // The window still opens; a play creates the player browser when it is missing.
        dialogos::erroGeral(e.texto());
    }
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
    mpopMostrarFormPesquisa = entrada("mpopMostrarFormPesquisa", "Mostrar Pesquisas");
    mpopBiblioteca = entrada("mpopBiblioteca", "Biblioteca");
    mpopFeed = entrada("mpopFeed", "Feed dos canais seguidos");
    mpopSeguirCanal = entrada("mpopSeguirCanal", "Seguir este canal");
    mpopSeguirCanal->setEnabled(false); // nothing plays yet
    mpopCompacto = entrada("mpopCompacto", "Modo Compacto (Apenas Som)");
    mpopCompacto->setShortcut(QKeySequence(Qt::Key_F3));
    mpopCompacto->setShortcutContext(Qt::WidgetShortcut); // F3 itself is handled by the key preview
    mpopIdiomas = entrada("mpopIdiomas", "Idiomas");
    mpopSalvarTempo = entrada("mpopSalvarTempo", "Salvar Tempo de Execução");
    mpopAjuda = entrada("mpopAjuda", "Ajuda");
    mpopAjuda->setVisible(false);
    mpopOpcao = entrada("mpopOpcao", "Opções");
    mpopSobre = entrada("mpopSobre", "Sobre");
    mpopVerificarAtualizacoes = entrada("mpopVerificarAtualizacoes", "Verificar Atualizações");
    mpopSair = entrada("mpopSair", "Sair");

    connect(mpopMostrarFormPesquisa, &QAction::triggered, this,
            [this] { formPesquisa_->AparecerFormulario(); });
    connect(mpopIdiomas, &QAction::triggered, this, [this] { TformIdiomas::executar(nucleo_, this); });
    connect(mpopBiblioteca, &QAction::triggered, this, &TformPrincipalYTB::mpopBibliotecaClick);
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

    auto* areaPlayer = new QWidget(this);
    areaPlayer->setObjectName(QStringLiteral("areaPlayer"));
    auto* caixaPlayer = new QVBoxLayout(areaPlayer);
    caixaPlayer->setContentsMargins(0, 0, 0, 0);
    areaPlayer->setAutoFillBackground(true);
    QPalette preto = areaPlayer->palette();
    preto.setColor(QPalette::Window, Qt::black);
    areaPlayer->setPalette(preto);
    coluna->addWidget(areaPlayer, 1);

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

    qApp->installEventFilter(this);
    resize(484, 455 + sSkinTitulo->height());
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void TformPrincipalYTB::ligarNucleo() {
    connect(&nucleo_, &Nucleo::idiomaMudou, this, &TformPrincipalYTB::aplicarIdioma);
    // The box shows what plays, as it was given (the address typed, the link clicked) or by its address.
    connect(&nucleo_, &Nucleo::tocarComecou, this, [this](const PedidoTocar& pedido) {
        txtVideo->setText(pedido.endereco.isEmpty() ? enderecoAssistir(pedido.id) : pedido.endereco);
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
    mostrarModo();
    btnAreaTransf->setToolTip(t.texto(2));
    opcaoSobrepor->setToolTip(t.texto(3));
}

void TformPrincipalYTB::mostrarModo() {
    const bool play = nucleo_.reconhecerEndereco(txtVideo->text()).has_value();
    btnPlay->setText(nucleo_.catalogo().texto(play ? 1 : 4));
    btnPlay->setIcon(icone16(play ? 1 : 2));
}

void TformPrincipalYTB::definirTitulo(const QString& titulo) {
    sSkinTitulo->definirTitulo(titulo);
}

void TformPrincipalYTB::criarNavegador() {
    auto* area = findChild<QWidget*>(QStringLiteral("areaPlayer"));
    if (webNavega) {
        webNavega->parar();
        webNavega->hide();
        webNavega->setObjectName(QString()); // the name is the new browser's while this one waits to go
        webNavega->deleteLater();
    }
    webNavega = Navegador::criar(area);
    webNavega->setObjectName(QStringLiteral("webNavega"));
    webNavega->antesDeNavegar = [this](const QUrl& endereco) { return webNavegaBeforeNavigate2(endereco); };
    area->layout()->addWidget(webNavega);
    webNavega->show();
}

void TformPrincipalYTB::carregarPaginaFabricante() {
    const QPointer<Navegador> inicial = webNavega;
    const auto resolvido = std::make_shared<bool>(false);
    // Only while the start page is still what the player shows: a play meanwhile made a new browser.
    const auto trocar = [this, inicial, resolvido] {
        if (*resolvido)
            return;
        *resolvido = true;
        if (inicial && webNavega == inicial)
            mostrarPaginaInicial();
    };
    connect(webNavega, &Navegador::carregado, this, [trocar, resolvido](bool ok) {
        if (ok)
            *resolvido = true;
        else
            trocar(); // offline, or the site refused
    });
    QTimer::singleShot(tempoLimiteTransferencia(), this, trocar);
    webNavega->navegar(QUrl(enderecos().fabricante + QStringLiteral("/update/mirvane/index.php")));
}

void TformPrincipalYTB::mostrarPaginaInicial() {
    if (!webNavega)
        criarNavegador();
    QList<VideoTocado> tocados;
    if (nucleo_.bd().isOpen()) {
        try {
            tocados = ultimosTocados(nucleo_.bd());
        } catch (const Erro&) {
            // A library that cannot be read only leaves the list empty.
        }
    }
    const Catalogo& t = nucleo_.catalogo();
    const QString servico = t.texto(mensagemNomeServico(nucleo_.configuracao().escolhaServico().servico));
    webNavega->mostrarPagina(montarPaginaInicial(t, servico, tocados), enderecoPaginaInicial());
}

bool TformPrincipalYTB::webNavegaBeforeNavigate2(const QUrl& endereco) {
    const AcaoPaginaInicial acao = lerAcaoPaginaInicial(endereco);
    if (acao.tipo == AcaoPaginaInicial::Tipo::nenhuma)
        return true;
    // While another command runs the click is refused and only cancels the navigation.
    if (nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("start page")))
        return false;
    // The engine asks from inside its own event: the command, which may wait, runs just after.
    QTimer::singleShot(0, this, [this, acao] {
        if (nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("start page")))
            return;
        if (acao.tipo == AcaoPaginaInicial::Tipo::opcoes) {
            const QPointer<Navegador> antes = webNavega;
            TformOpcao::executar(nucleo_, this);
            // The page names the service, which may have changed.
            if (webNavega && webNavega == antes && webNavega->endereco() == enderecoPaginaInicial())
                mostrarPaginaInicial();
            return;
        }
        PedidoTocar pedido;
        pedido.id = acao.idVideo;
        pedido.categoria = acao.categoria;
        nucleo_.tocar(pedido);
    });
    return false;
}

void TformPrincipalYTB::mostrarVideo(const VideoPronto& pronto) {
    criarNavegador();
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
    mpopSeguirCanal->setEnabled(!nucleo_.ocupado());
    mpopSeguirCanal->setProperty("habilitadoAntesDeOcupar", true);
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
    static const char* const antes = "habilitadoAntesDeOcupar";
    for (QAction* a : popmenuOpcoes->actions()) {
        if (a == mpopMostrarFormPesquisa || a == mpopSair || a->isSeparator())
            continue;
        if (ocupado) {
            a->setProperty(antes, a->isEnabled());
            a->setEnabled(false);
        } else if (const QVariant v = a->property(antes); v.isValid()) {
            a->setEnabled(v.toBool());
            a->setProperty(antes, QVariant());
        }
    }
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

void TformPrincipalYTB::mpopBibliotecaClick() {
    if (!nucleo_.biblioteca().disponivel())
        return dialogos::aviso(this, nucleo_.motivoBibliotecaFechada());
    TformBiblioteca biblioteca(nucleo_, this);
    biblioteca.prepararAbertura();
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        biblioteca.move(area.left() + (area.width() - biblioteca.width()) / 2,
                        area.top() + (area.height() - biblioteca.height()) / 2);
    }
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
        dialogos::aviso(this, nucleo_.catalogo().texto(124));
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
    // The followed channels are refreshed once the window is up and drawn, then by the clock.
    nucleo_.seguimento().agendar(esperaAtualizacaoCanais);
}

void TformPrincipalYTB::closeEvent(QCloseEvent* evento) {
    sessaoPlayer_->guardar();
    evento->accept();
    if (formPesquisa_)
        formPesquisa_->hide();
    // Closing the main window ends the program, whatever other window is still showing.
    QCoreApplication::quit();
}

void TformPrincipalYTB::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (formPesquisa_)
        formPesquisa_->acompanharAltura(frameGeometry().height());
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
        if (objeto == txtVideo && mouse->button() == Qt::LeftButton &&
            nucleo_.configuracao().booleano(Configuracao::Chave::limparCampo)) {
            // The box belongs to the command that waits: the click that would clear it is refused
            // like any other command.
            if (nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("clear box")))
                return true;
            txtVideo->clear();
            break;
        }
        // The player never sees a right click: an empty menu takes it.
        if (mouse->button() == Qt::RightButton && alvo && webNavega &&
            (alvo == webNavega || webNavega->isAncestorOf(alvo))) {
            popmenuBranco->popup(QCursor::pos());
            return true;
        }
        break;
    }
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
        // Key preview: F3, with or without modifiers, runs compact mode from anywhere in this window.
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* alvo = qobject_cast<QWidget*>(objeto);
        if (tecla->key() == Qt::Key_F3 && alvo && alvo->window() == this && !tecla->isAutoRepeat()) {
            mpopCompacto->trigger();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace mirvane
