#include "unitPrincipal.h"

#include "ancoras.h"
#include "aparencia.h"
#include "aplicacao.h"
#include "barraTitulo.h"
#include "chaveLiga.h"
#include "cursorEspera.h"
#include "dialogos.h"
#include "frmIdiomas.h"
#include "frmPesquisa.h"
#include "frmSound.h"
#include "imagens.h"
#include "navegador.h"
#include "ocupacao.h"
#include "rotuloElidido.h"
#include "sessaoPlayer.h"
#include "unitFuncoes.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QtMath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace mirvane {

QString modoEntrada = QStringLiteral("PLAY");
QStringList listaTrabalho;
TformPrincipalYTB* formPrincipalYTB = nullptr;

namespace {
const QString tituloPrograma = QStringLiteral("Mirvane 1.5");
const QString modoPlayTexto = QStringLiteral("PLAY");
const QString modoPesquisaTexto = QStringLiteral("SEARCH");
} // namespace

namespace {

void posicionarNoCentro(const QWidget* dono, QWidget* janela) {
    const QRect d = dono->frameGeometry();
    const QRect j = janela->frameGeometry();
    // Integer division truncating toward zero, as the placement has always been computed.
    janela->move(d.left() + (d.width() - j.width()) / 2, d.top() + (d.height() - j.height()) / 2);
}

// A window not shown yet does not know its frame: it is placed again once it shows.
class CentralizarAoMostrar : public QObject {
public:
    CentralizarAoMostrar(const QWidget* dono, QWidget* janela) : QObject(janela), dono_(dono) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            auto* janela = static_cast<QWidget*>(objeto);
            QTimer::singleShot(0, janela, [dono = dono_, janela] {
                if (dono)
                    posicionarNoCentro(dono, janela);
            });
            deleteLater();
            objeto->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<const QWidget> dono_;
};

} // namespace

void centralizarJanela(const QWidget* dono, QWidget* janela) {
    posicionarNoCentro(dono, janela);
    if (!janela->isVisible())
        janela->installEventFilter(new CentralizarAoMostrar(dono, janela));
}

TformPrincipalYTB::TformPrincipalYTB() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    formPrincipalYTB = this;
    setObjectName(QStringLiteral("formPrincipalYTB"));
    setWindowIcon(iconePrograma());
    gerenciadorHTTP = new QNetworkAccessManager(this);
    montarControles();
    sessaoPlayer_ = new SessaoPlayer(this);
    connect(&EstadoOcupado::instancia(), &EstadoOcupado::mudou, this, &TformPrincipalYTB::acompanharOcupacao);
    FormCreate();
}

TformPrincipalYTB::~TformPrincipalYTB() {
    sessaoPlayer_->guardar();
    qApp->removeEventFilter(this);
    if (formPrincipalYTB == this)
        formPrincipalYTB = nullptr;
}

TformPesquisa* TformPrincipalYTB::formPesquisa() const {
    return formPesquisa_.get();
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
    connect(mpopIdiomas, &QAction::triggered, this, &TformPrincipalYTB::mpopIdiomasClick);
    connect(mpopBiblioteca, &QAction::triggered, this, &TformPrincipalYTB::mpopBibliotecaClick);
    connect(mpopSalvarTempo, &QAction::triggered, this, &TformPrincipalYTB::mpopSalvarTempoClick);
    connect(mpopAjuda, &QAction::triggered, this, &TformPrincipalYTB::mpopAjudaClick);
    connect(mpopOpcao, &QAction::triggered, this, &TformPrincipalYTB::mpopOpcaoClick);
    connect(mpopSobre, &QAction::triggered, this, &TformPrincipalYTB::mpopSobreClick);
    connect(mpopVerificarAtualizacoes, &QAction::triggered, this,
            &TformPrincipalYTB::mpopVerificarAtualizacoesClick);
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
    opcaoSobrepor->setObjectName(QStringLiteral("opcaoSobrepor"));
    opcaoSobrepor->setGeometry(12, 31, 52, 18);
    connect(opcaoSobrepor, &ChaveLiga::toggled, this, &TformPrincipalYTB::sobreporJanela);

    txtVideo = new QLineEdit(painelControles);
    txtVideo->setObjectName(QStringLiteral("txtVideo"));
    txtVideo->setGeometry(72, 30, 248, 21);
    Ancoras::ancorar(txtVideo, ancoraEsquerda | ancoraTopo | ancoraDireita);
    connect(txtVideo, &QLineEdit::textChanged, this, &TformPrincipalYTB::txtVideoChange);
    connect(txtVideo, &QLineEdit::returnPressed, this, [this] {
        // While a play or search waits for the network the button is disabled and Enter does nothing.
        if (btnPlay->isEnabled())
            btnPlay->click();
    });

    btnAreaTransf = new QToolButton(painelControles);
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

void TformPrincipalYTB::semearConfiguracao() {
    const QString arquivo = pastaDados() + QStringLiteral("config.ini");
    if (QFileInfo(arquivo).exists() || QFileInfo(arquivo).isSymLink())
        return;
    // First start: the data folder, the settings and the library; the language is chosen from the system
    // locale when the settings are read. The settings will hold the key: only their owner reads them.
    QDir().mkpath(pastaDados() + QStringLiteral("bd"));
    QFile padrao(pastaAplicativo() + QStringLiteral("config.ini"));
    try {
        gravarArquivoSeguro(arquivo, padrao.open(QIODevice::ReadOnly) ? padrao.readAll() : QByteArray(),
                            GravacaoSegura::Permissoes::somenteDono);
    } catch (const ErroGravacao&) {
        return; // a read-only home: the program runs on the settings it keeps in memory
    }
    ArquivoIni config(arquivo);
    config.definirSigiloso(true);
    if (!config.contemChave(QStringLiteral("version"), QStringLiteral("version")))
        config.gravarTexto(QStringLiteral("version"), QStringLiteral("version"), QStringLiteral("1.5"));
}

void TformPrincipalYTB::FormCreate() {
    formPesquisa_ = std::make_unique<TformPesquisa>(this);
    try {
        semearConfiguracao();
        arquivoConfig = std::make_unique<ArquivoIni>(pastaDados() + QStringLiteral("config.ini"));
        arquivoConfig->definirSigiloso(true);
        // Settings an administrator wrote without a language, or naming a file that is gone, get one.
        carregarIdioma(idiomaConfigurado(*arquivoConfig, pastaAplicativo() + QStringLiteral("lang/"),
                                         QLocale::system().language()));
        limpaCampo =
            arquivoConfig->lerBooleano(QStringLiteral("options"), QStringLiteral("fieldclean"), true);
        definirTitulo(tituloPrograma);
        listaTrabalho.clear();
        modoPesquisa();
        // Without its library the program still plays and searches: the failure is told once here.
        abrirBiblioteca();
        criarNavegador();
        carregarPaginaFabricante();
        formPesquisa_->ajustarNavegador();
    } catch (const Erro& e) {
        // The window still opens; a play creates the player browser when it is missing.
        definirTitulo(tituloPrograma);
        mostrarErroGeral(e.texto());
    }
}

bool TformPrincipalYTB::abrirBiblioteca() {
    const QString arquivo = arquivoBiblioteca();
    absBasePrincipal = QSqlDatabase();
    try {
        absBasePrincipal = abrirBancoDados(arquivo);
        // The titles are read for the search in the background from now on.
        iniciarIndiceTitulos(arquivo);
        return true;
    } catch (const ErroBancoDados& e) {
        const QString onde = QDir::toNativeSeparators(arquivo);
        switch (e.motivo()) {
        case ErroBancoDados::Motivo::danificado:
            dialogos::aviso(this, langIdioma.formatar(220, {onde}));
            break;
        case ErroBancoDados::Motivo::maisNovo:
            dialogos::aviso(this, langIdioma.formatar(221, {onde}));
            break;
        case ErroBancoDados::Motivo::outro:
            dialogos::aviso(this, langIdioma.formatar(222, {e.texto()}));
            break;
        }
    }
    return false;
}

bool TformPrincipalYTB::bibliotecaDisponivel() {
    return absBasePrincipal.isOpen() || abrirBiblioteca();
}

void TformPrincipalYTB::carregarIdioma(const QString& arquivo) {
    langIdioma.carregar(pastaAplicativo() + QStringLiteral("lang/") + arquivo);
    idIdioma = langIdioma.id();
    // Numbers and dates follow the language, also those of the video that plays.
    const QLocale antes;
    QLocale::setDefault(langIdioma.local());
    mudarConvencoes(VideoAtual, antes, QLocale());
    atualizarInformacao();
    mpopMostrarFormPesquisa->setText(langIdioma.texto(8));
    mpopBiblioteca->setText(langIdioma.texto(9));
    mpopCompacto->setText(langIdioma.texto(10));
    mpopIdiomas->setText(langIdioma.texto(11));
    mpopSair->setText(langIdioma.texto(41));
    mpopSobre->setText(langIdioma.texto(89));
    mpopSalvarTempo->setText(langIdioma.texto(90));
    mpopVerificarAtualizacoes->setText(langIdioma.texto(143));
    mpopOpcao->setText(langIdioma.texto(157));
    mpopAjuda->setText(langIdioma.texto(161));
    EstadoOcupado::instancia().definirTextoRecusa(langIdioma.texto(164));
    if (ehEnderecoVideoAtual(txtVideo->text()))
        modoPlay();
    else
        modoPesquisa();
    btnAreaTransf->setToolTip(langIdioma.texto(2));
    opcaoSobrepor->setToolTip(langIdioma.texto(3));
    if (formPesquisa_)
        formPesquisa_->aplicarIdioma(langIdioma);
}

void TformPrincipalYTB::modoPlay() {
    modoEntrada = modoPlayTexto;
    btnPlay->setText(langIdioma.texto(1));
    btnPlay->setIcon(icone16(1));
}

void TformPrincipalYTB::modoPesquisa() {
    modoEntrada = modoPesquisaTexto;
    btnPlay->setText(langIdioma.texto(4));
    btnPlay->setIcon(icone16(2));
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
    if (absBasePrincipal.isOpen()) {
        try {
            tocados = ultimosTocados(absBasePrincipal);
        } catch (const Erro&) {
            // A library that cannot be read only leaves the list empty.
        }
    }
    const QString servico = langIdioma.texto(mensagemNomeServico(escolhaServico().servico));
    webNavega->mostrarPagina(montarPaginaInicial(langIdioma, servico, tocados), enderecoPaginaInicial());
}

bool TformPrincipalYTB::webNavegaBeforeNavigate2(const QUrl& endereco) {
    const AcaoPaginaInicial acao = lerAcaoPaginaInicial(endereco);
    if (acao.tipo == AcaoPaginaInicial::Tipo::nenhuma)
        return true;
    // While another command runs the click is refused and only cancels the navigation.
    if (recusarSeOcupado(QStringLiteral("start page")))
        return false;
    // The engine asks from inside its own event: the command, which may wait, runs just after.
    QTimer::singleShot(0, this, [this, acao] {
        if (recusarSeOcupado(QStringLiteral("start page")))
            return;
        if (acao.tipo == AcaoPaginaInicial::Tipo::opcoes) {
            const QPointer<Navegador> antes = webNavega;
            mpopOpcaoClick();
            // The page names the service, which may have changed.
            if (webNavega && webNavega == antes && webNavega->endereco() == enderecoPaginaInicial())
                mostrarPaginaInicial();
            return;
        }
        txtVideo->setText(enderecoAssistir(acao.idVideo));
        codigo_categoria_universal = QString::number(acao.categoria);
        btnPlay->click();
    });
    return false;
}

void TformPrincipalYTB::atualizarInformacao() {
    ajustarInformacao();
}

void TformPrincipalYTB::ajustarInformacao() {
    const QString completo = montarInformacao(VideoAtual, langIdioma);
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
    if (excesso > 0 && !VideoAtual.autor.isEmpty()) {
        // The figures are short and say the most; the channel's name gives way to them.
        const QFontMetrics medidas(htmlInformacaoVideo->font());
        DadosVideo curto = VideoAtual;
        int espaco = medidas.horizontalAdvance(VideoAtual.autor);
        for (int tentativa = 0; tentativa < 8 && excesso > 0 && espaco > 0; ++tentativa) {
            espaco = qMax(0, espaco - excesso - 2);
            curto.autor = medidas.elidedText(VideoAtual.autor, Qt::ElideRight, espaco);
            mostrado = montarInformacao(curto, langIdioma);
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

EscolhaServico TformPrincipalYTB::escolhaServico() const {
    if (arquivoConfig)
        return lerEscolhaServico(*arquivoConfig);
    // Without the settings file: the service of a fresh install, with the key of the environment.
    return lerEscolhaServico(ArquivoIni(QString(), QStringList()));
}

std::unique_ptr<ServicoYouTube> TformPrincipalYTB::servicoYouTube() const {
    return novoServicoYouTube(escolhaServico());
}

bool TformPrincipalYTB::ehEnderecoVideoAtual(const QString& texto) const {
    return servicoYouTube()->ehEnderecoVideo(texto);
}

void TformPrincipalYTB::txtVideoChange(const QString& texto) {
    if (ehEnderecoVideoAtual(texto))
        modoPlay();
    else
        modoPesquisa();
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
    // One press runs one branch, even if the box changes while the network is awaited.
    if (modoEntrada == modoPlayTexto)
        executarPlay();
    else if (modoEntrada == modoPesquisaTexto)
        pesquisar();
}

bool TformPrincipalYTB::executarProtegido(const QString& comando, const ServicoYouTube& servico,
                                          const std::function<void()>& passos,
                                          const std::function<void()>& depois) {
    auto vez = ocupar(comando);
    if (!vez)
        return false;
    // The window can go away while a step waits for the network: nothing of it is touched then.
    const QPointer<TformPrincipalYTB> eu(this);
    CursorEspera cursor;
    try {
        passos();
    } catch (const std::exception& e) {
        if (!eu)
            return false;
        cursor.restaurar();
        // A refused key, a video the service does not give or a page that changed say why; anything
        // else is the one message of a failed play or search.
        dialogos::erro(this, textoErroServico(e, servico, langIdioma, langIdioma.texto(128)));
    }
    if (!eu)
        return false;
    if (depois)
        depois();
    return true;
}

void TformPrincipalYTB::executarPlay() {
    if (recusarSeOcupado(QStringLiteral("play")))
        return;
    // What the play works on is read once, here: a click into the box or a category chosen while the
    // feed is awaited changes nothing of this play.
    const QString endereco = txtVideo->text();
    if (codigo_categoria_universal.isEmpty())
        codigo_categoria_universal = QStringLiteral("0");
    const QString categoria = codigo_categoria_universal;
    const std::shared_ptr<ServicoYouTube> servico = servicoYouTube();
    executarProtegido(
        QStringLiteral("play"), *servico,
        [this, endereco, categoria, servico, eu = QPointer<TformPrincipalYTB>(this)] {
            // Looked up aside: a failed play leaves the video playing and its strip as they were, and
            // the caption without a title, since the lookup found none.
            DadosVideo novo;
            std::optional<ErroYouTube::Motivo> recusa;
            try {
                recusa = servico->carregarVideo(*gerenciadorHTTP, endereco, novo);
            } catch (...) {
                if (eu)
                    definirTitulo(tituloPrograma + QStringLiteral(" - "));
                throw;
            }
            if (!eu)
                return;
            VideoAtual = novo;
            url_universal = endereco;
            criarNavegador();
            // Whether the video is in the category it was played from: a play from the library.
            const auto daBiblioteca = std::make_shared<bool>(false);
            const auto tempoSalvo = [this, categoria, daBiblioteca](const QString& id) {
                // A library that cannot be read only loses the saved start time.
                if (!absBasePrincipal.isOpen())
                    return qint64(-1);
                QString codigo = categoria;
                try {
                    const qint64 t = tempoVideo(absBasePrincipal, id, codigo, false);
                    *daBiblioteca = t >= 0 && categoria != QLatin1String("0");
                    return t;
                } catch (const ErroBancoDados&) {
                    return qint64(-1);
                }
            };
            const PaginaPlayer pagina = servico->paginaPlayer(endereco, tempoSalvo);
            if (pagina.html.isEmpty()) {
                // The 2015 player is the site's own page, which reports nothing.
                sessaoPlayer_->desligar();
                webNavega->navegar(pagina.endereco);
            } else {
                // Today's embed refuses to play without a Referer: the player is made in a page of
                // ours that the engine takes for one loaded from our own https address.
                sessaoPlayer_->tocar(webNavega, VideoAtual, endereco, categoria, tempoSalvo);
            }
            definirTitulo(tituloPrograma + QStringLiteral(" - ") + VideoAtual.titulo);
            atualizarInformacao();
            if (*daBiblioteca) {
                // Kept for the start page, under the title the library gives it.
                QString titulo = VideoAtual.titulo;
                try {
                    const QString guardado =
                        lerTituloDescricao(absBasePrincipal, VideoAtual.id, categoria.toLongLong()).first;
                    if (!guardado.isEmpty())
                        titulo = guardado;
                } catch (const Erro&) {
                }
                registrarTocado(absBasePrincipal, VideoAtual.id, titulo, categoria.toLongLong());
            }
            // Playing needs no key: the refusal is told once, and the plays go on without it.
            if (recusa && !avisouChaveRecusada_) {
                avisouChaveRecusada_ = true;
                dialogos::aviso(this, servico->explicarRecusa(*recusa, true, langIdioma));
            }
        });
}

void TformPrincipalYTB::pesquisar() {
    const QString palavras = txtVideo->text();
    const QString modelo =
        arquivoConfig ? arquivoConfig->lerTexto(QStringLiteral("options"), QStringLiteral("template"))
                      : QString();
    const std::shared_ptr<ServicoYouTube> servico = servicoYouTube();
    executarProtegido(QStringLiteral("search"), *servico, [this, palavras, modelo, servico] {
        formPesquisa_->executarPesquisa(palavras, modelo, *servico);
    });
}

void TformPrincipalYTB::btnAreaTransfClick() {
    const QString texto = QGuiApplication::clipboard()->text();
    if (ehEnderecoVideoAtual(texto))
        txtVideo->setText(texto);
    else
        dialogos::aviso(this, langIdioma.texto(60));
}

void TformPrincipalYTB::sobreporJanela(bool sobrepor) {
    const bool visivel = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, sobrepor);
    if (visivel)
        show();
}

int TformPrincipalYTB::executarModal(QDialog& dialogo) {
    centralizarJanela(this, &dialogo);
    const bool sobreposto = opcaoSobrepor->isChecked();
    if (sobreposto)
        sobreporJanela(false);
    const int resultado = dialogo.exec();
    if (sobreposto)
        sobreporJanela(true);
    return resultado;
}

void TformPrincipalYTB::mpopIdiomasClick() {
    TformIdiomas chooser(this);
    chooser.preparar(langIdioma,
                     arquivoConfig->lerTexto(QStringLiteral("language"), QStringLiteral("default")));
    if (executarModal(chooser) != QDialog::Accepted)
        return;
    const auto escolha = chooser.escolha();
    if (escolha) {
        bool gravado = arquivoConfig->gravarTexto(QStringLiteral("language"), QStringLiteral("default"),
                                                  escolha->arquivo);
        // A file's count of 0 or less is not copied: it would mean nothing to an older copy either.
        if (quantidadeValida(escolha->quantidade))
            gravado = arquivoConfig->gravarTexto(QStringLiteral("language"), QStringLiteral("msg_count"),
                                                 escolha->quantidade) &&
                      gravado;
        carregarIdioma(arquivoConfig->lerTexto(QStringLiteral("language"), QStringLiteral("default")));
        if (!gravado)
            avisarConfiguracaoNaoGravada();
        return;
    }
    carregarIdioma(arquivoConfig->lerTexto(QStringLiteral("language"), QStringLiteral("default")));
}

void TformPrincipalYTB::verificadorVersaoIETimer() {
    verificadorVersaoIE->stop();
    if (!versaoMotorAceita(QString::fromLatin1(qWebEngineChromiumVersion()), versaoMotorMinima())) {
        dialogos::aviso(this, langIdioma.texto(124));
        QCoreApplication::quit();
    }
}

void TformPrincipalYTB::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (abertoUmaVez)
        return;
    atualizarInformacao();
    verificadorVersaoIE->start();
    abertoUmaVez = true;
}

void TformPrincipalYTB::closeEvent(QCloseEvent* evento) {
    sessaoPlayer_->guardar();
    listaTrabalho.clear();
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
        if (objeto == txtVideo && mouse->button() == Qt::LeftButton && limpaCampo) {
            // The box belongs to the command that waits: the click that would clear it is refused
            // like any other command.
            if (recusarSeOcupado(QStringLiteral("clear box")))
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
