#include "frmBiblioteca.h"

#include "ancoras.h"
#include "arrastoPeloFundo.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "chaveLiga.h"
#include "nucleo/cursorEspera.h"
#include "dialogos.h"
#include "frmAddEditaBiblioteca.h"
#include "frmAguarde.h"
#include "frmMoverCategoria.h"
#include "imagens.h"
#include "nucleo/nucleo.h"
#include "rotuloElidido.h"
#include "frmVideoCanal.h"
#include "janelaModal.h"
#include "nomesAcessiveis.h"
#include "youtube/metadados.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QAtomicInteger>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QResizeEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThreadPool>
#include <QToolButton>

namespace mirvane {

namespace {

// Whole rows are selected, so the dotted frame of the current cell would only be noise.
class DelegadoGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->state &= ~QStyle::State_HasFocus;
    }
};

// Picture columns: the picture centred in its cell, over the row's selection colour.
class DelegadoImagem : public DelegadoGrade {
public:
    using DelegadoGrade::DelegadoGrade;
    // Works on a copy of the option: the picture is taken out, then icon and text are removed so
    // that the style paints only the background and selection. The picture is drawn last, centred
    // by hand, since the style would place a decoration beside the text.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override {
        QStyleOptionViewItem fundo(opcao);
        initStyleOption(&fundo, indice);
        // The picture must be fetched before the next line empties the icon.
        const QPixmap figura = fundo.icon.pixmap(QSize(24, 24));
        fundo.icon = QIcon();
        fundo.features &= ~QStyleOptionViewItem::HasDecoration;
        fundo.text.clear();
        const QWidget* controle = fundo.widget;
        QStyle* estilo = controle ? controle->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, pintor, controle);
        if (figura.isNull())
            return;
        // The size is taken in logical units, so a 48x48 pixel picture with a device ratio of 2
        // fills a 24x24 target and is not drawn at double size.
        QRect alvo(QPoint(), figura.deviceIndependentSize().toSize());
        alvo.moveCenter(opcao.rect.center());
        pintor->drawPixmap(alvo, figura);
    }
};

// The pictures are drawn light for the dark window; on the light-blue lists they need a dark ink.
QPixmap tingida(const QPixmap& figura, const QColor& cor) {
    // The new pixmap has the same pixel size and ratio as the source, and the ratio is set before
    // the painter starts, so the copy at (0, 0) covers it exactly on high-density screens too.
    QPixmap nova(figura.size());
    nova.setDevicePixelRatio(figura.devicePixelRatio());
    // A new pixmap starts with undefined contents; without this fill the tint below could colour
    // pixels outside the drawing.
    nova.fill(Qt::transparent);
    QPainter p(&nova);
    p.drawPixmap(0, 0, figura);
    // SourceIn keeps the alpha already drawn and takes only the colour from the fill: transparent
    // pixels stay transparent and soft edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(nova.rect(), cor);
    return nova;
}

// Builds a read-only list with one column for each entry of larguras. A width of 0 hides the
// column, which still holds its cells, so codes can travel with a row and be read back by the
// handlers. The last column stretches, so its width is only a starting value.
QTableWidget* novaGrade(QWidget* pai, const char* nome, const QList<int>& larguras) {
    auto* grade = new QTableWidget(0, static_cast<int>(larguras.size()), pai);
    grade->setObjectName(QLatin1String(nome));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setShowGrid(false);
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setMinimumSectionSize(30);
    grade->verticalHeader()->setDefaultSectionSize(30);
    QHeaderView* cabecalho = grade->horizontalHeader();
    cabecalho->setFixedHeight(35);
    cabecalho->setSectionsClickable(false);
    cabecalho->setHighlightSections(false);
    cabecalho->setSectionResizeMode(QHeaderView::Fixed);
    cabecalho->setStretchLastSection(true);
    cabecalho->setMinimumSectionSize(0);
    for (int c = 0; c < larguras.size(); ++c) {
        // The header items are created empty here because prepararAbertura() calls setText() on
        // the pointer that horizontalHeaderItem() returns, which would be null for a column
        // without an item.
        grade->setHorizontalHeaderItem(c, new QTableWidgetItem());
        if (larguras[c] == 0)
            grade->setColumnHidden(c, true);
        else
            grade->setColumnWidth(c, larguras[c]);
    }
    grade->setIconSize(QSize(24, 24));
    // A view does not own its delegate, so the grid is passed as the parent to have it deleted
    // with the grid. A delegate set later for a single column takes precedence over this one.
    grade->setItemDelegate(new DelegadoGrade(grade));
    return grade;
}

// The flags are set outright, without the editable one a new item has by default. The item belongs
// to nobody until setItem() hands it to a grid.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alinhamento);
    return item;
}

// The cell carries its picture as an icon and has no text; DelegadoImagem draws it in the columns
// where that delegate is installed.
QTableWidgetItem* celulaImagem(const QPixmap& figura) {
    auto* item = new QTableWidgetItem(QIcon(figura), QString());
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Returns the selected row, or -1 when there is none. The grids allow a single selection, so the
// first row of the list is the only one.
int linhaSelecionada(const QTableWidget* grade) {
    const QModelIndexList linhas = grade->selectionModel()->selectedRows();
    return linhas.isEmpty() ? -1 : linhas.constFirst().row();
}

// The buttons share top and size, and only the left edge varies: the callers step by 123, from 264
// to 756, which leaves 35 between buttons 88 wide.
QToolButton* botaoGrande(QWidget* pai, const char* nome, const QPixmap& figura, int esquerda) {
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setGeometry(esquerda, 24, 88, 88);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setIconSize(QSize(32, 32));
    // The picture is scaled here because an icon is not enlarged beyond the size of its pixmap,
    // and smaller pictures would otherwise stay small in the 32x32 space.
    botao->setIcon(QIcon(figura.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    botao->setCursor(Qt::PointingHandCursor);
    return botao;
}

// Vertical centring is added to whatever alignment is asked for, so callers give only the
// horizontal part.
QLabel* rotulo(QWidget* pai, const char* nome, const QRect& lugar,
               Qt::Alignment alinhamento = Qt::AlignLeft) {
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    r->setGeometry(lugar);
    r->setAlignment(alinhamento | Qt::AlignVCenter);
    return r;
}

// The window as designed, and the smallest it gets: the lists shorter, the buttons as they are.
const QSize tamanhoProjetado(856, 545);
const QSize tamanhoMinimo(856, 420);

// Which header sorts by which order: the column, its order ascending, and whether a first click asks
// for the descending one (the newest first, as the order list starts).
struct OrdemColuna {
    int coluna;
    int crescente;
    bool primeiroDecrescente;
};
// The icon column, which has no text of its own, stands for the date added (the order of insertion).
constexpr OrdemColuna ordensColunas[] = {{TformBiblioteca::colVideoImage, 0, true},
                                         {TformBiblioteca::colVideoTitulo, 4, false},
                                         {TformBiblioteca::colVideoData, 2, true},
                                         {TformBiblioteca::colVideoCanal, 6, false},
                                         {TformBiblioteca::colVideoTempo, 8, false}};

// Each window reads its title searches through a connection of its own.
QString nomeConexaoBusca() {
    // Connection names are shared by the whole program, and adding one under a name in use
    // replaces the old connection. The counter gives bdBusca0, bdBusca1 and so on; relaxed order
    // is enough because only uniqueness matters.
    static QAtomicInteger<int> contador;
    return QStringLiteral("bdBusca%1").arg(contador.fetchAndAddRelaxed(1));
}

} // namespace

TformBiblioteca::TformBiblioteca(Nucleo& nucleo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), nucleo_(nucleo) {
    setObjectName(QStringLiteral("formBiblioteca"));
    // Laid out at the designed size; the grids grow with the window from there.
    resize(tamanhoProjetado);
    setSizeGripEnabled(true);
    // The window has no caption worth aiming at.
    new ArrastoPeloFundo(this);
    tipoOrdem = clausulaOrdem(3);
    montarMenus();
    montarControles();
    // The lists' commands follow what is selected.
    connect(cmbListagemBiblioteca, &QComboBox::currentIndexChanged, this, &TformBiblioteca::habilitarAcoes);
    connect(gridCategorias, &QTableWidget::itemSelectionChanged, this, &TformBiblioteca::habilitarAcoes);
    connect(gridVideos, &QTableWidget::itemSelectionChanged, this, &TformBiblioteca::habilitarAcoes);
    for (QMenu* menu : {popmenuBiblioteca, popmenuCategoria, popmenuVideo})
        connect(menu, &QMenu::aboutToShow, this, &TformBiblioteca::habilitarAcoes);
    // Ctrl+F: the title search, as from the main window's menu.
    auto* buscar = new QAction(this);
    buscar->setObjectName(QStringLiteral("mpopBuscar"));
    buscar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(buscar, &QAction::triggered, this, [this] {
        if (btnBuscar->isEnabled())
            btnBuscarClick();
    });
    addAction(buscar);
    habilitarAcoes();
}

void TformBiblioteca::colocarNaTela(QScreen* tela) {
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(QPoint(), tamanhoProjetado);
    // Below the designed size the lists only get shorter; a screen smaller still (a high scale) sets
    // the limit.
    setMinimumSize(tamanhoMinimo.boundedTo(area.size()));
    QSize tamanho = tamanhoProjetado;
    const QStringList partes =
        nucleo_.configuracao().texto(Configuracao::Chave::tamanhoBiblioteca).split(u',');
    if (partes.size() == 2 && partes[0].toInt() > 0 && partes[1].toInt() > 0)
        tamanho = QSize(partes[0].toInt(), partes[1].toInt());
    tamanho = tamanho.expandedTo(minimumSize()).boundedTo(area.size());
    resize(tamanho);
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

TformBiblioteca::~TformBiblioteca() {
    // The pool exists only if a search was made or prepared, so a window that never searched has
    // nothing to close.
    if (poolBusca_) {
        // The connection is closed on the thread that made it.
        const QString nome = conexaoBusca_;
        // The pool has one thread, so this task runs after any search work still queued. The name
        // is captured by value, and waitForDone() keeps the window alive until the connection is
        // closed.
        poolBusca_->start([nome] { fecharBancoDados(nome); });
        poolBusca_->waitForDone();
    }
}

void TformBiblioteca::montarControles() {
    labelBiblioteca = rotulo(this, "labelBiblioteca", QRect(8, 8, 250, 16));
    labelBiblioteca->setText(QStringLiteral("Biblioteca"));

    cmbListagemBiblioteca = new QComboBox(this);
    nomeAcessivel(cmbListagemBiblioteca, 9);
    cmbListagemBiblioteca->setObjectName(QStringLiteral("cmbListagemBiblioteca"));
    cmbListagemBiblioteca->setProperty("fundoClaro", true);
    cmbListagemBiblioteca->setGeometry(8, 26, 250, 30);
    cmbListagemBiblioteca->setIconSize(QSize(24, 24));
    connect(cmbListagemBiblioteca, &QComboBox::activated, this,
            &TformBiblioteca::cmbListagemBibliotecaChange);

    gridCategorias = novaGrade(this, "gridCategorias", {0, 36, 212});
    nomeAcessivel(gridCategorias, 22);
    gridCategorias->setGeometry(8, 62, 250, 451);
    gridCategorias->setItemDelegateForColumn(colCategoriaImagem, new DelegadoImagem(gridCategorias));
    connect(gridCategorias, &QTableWidget::itemSelectionChanged, this,
            &TformBiblioteca::gridCategoriasSelectCell);
    // A click on the category already selected also leaves search mode.
    connect(gridCategorias, &QTableWidget::cellClicked, this, [this](int linha) {
        if (!buscando.isEmpty() && linha == linhaCategoria())
            gridCategoriasSelectCell();
    });

    labelTotalCategorias = rotulo(this, "labelTotalCategorias", QRect(8, 521, 250, 16), Qt::AlignRight);
    Ancoras::ancorar(labelBiblioteca, ancoraEsquerda | ancoraTopo);
    Ancoras::ancorar(cmbListagemBiblioteca, ancoraEsquerda | ancoraTopo);
    Ancoras::ancorar(gridCategorias, ancoraEsquerda | ancoraTopo | ancoraBase);
    Ancoras::ancorar(labelTotalCategorias, ancoraEsquerda | ancoraBase);

    btnBiblioteca = botaoGrande(this, "btnBiblioteca", imagem24(10), 264);
    btnCategoria = botaoGrande(this, "btnCategoria", imagem24(11), 387);
    btnVideo = botaoGrande(this, "btnVideo", imagem24(7), 510);
    btnBuscar = botaoGrande(this, "btnBuscar", imagem24(12), 633);
    btnPlay = botaoGrande(this, "btnPlay", imagem16(1), 756);
    btnBiblioteca->setText(QStringLiteral("Biblioteca"));
    btnCategoria->setText(QStringLiteral("Categorias"));
    btnVideo->setText(QStringLiteral("Vídeos"));
    btnBuscar->setText(QStringLiteral("Pesquisar"));
    btnPlay->setText(QStringLiteral("Assistir"));
    connect(btnBiblioteca, &QToolButton::clicked, this, &TformBiblioteca::btnBibliotecaClick);
    connect(btnCategoria, &QToolButton::clicked, this, &TformBiblioteca::btnCategoriaClick);
    connect(btnVideo, &QToolButton::clicked, this, &TformBiblioteca::btnVideoClick);
    connect(btnBuscar, &QToolButton::clicked, this, &TformBiblioteca::btnBuscarClick);
    connect(btnPlay, &QToolButton::clicked, this, &TformBiblioteca::btnPlayClick);

    labelNomeFilmes = new RotuloElidido(this);
    labelNomeFilmes->setObjectName(QStringLiteral("labelNomeFilmes"));
    labelNomeFilmes->setGeometry(264, 116, 584, 30);
    labelNomeFilmes->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont titulo(QStringLiteral("Segoe UI"));
    titulo.setPixelSize(19);
    labelNomeFilmes->setFont(titulo);
    auto* sombra = new QGraphicsDropShadowEffect(labelNomeFilmes);
    sombra->setOffset(1, 1);
    sombra->setBlurRadius(3);
    sombra->setColor(Qt::black);
    labelNomeFilmes->setGraphicsEffect(sombra);
    Ancoras::ancorar(labelNomeFilmes, ancoraEsquerda | ancoraTopo | ancoraDireita);

    gridVideos = novaGrade(this, "gridVideos", {0, 0, 0, 36, 255, 85, 125, 81});
    nomeAcessivel(gridVideos, 23);
    gridVideos->setGeometry(264, 152, 584, 334);
    gridVideos->setItemDelegateForColumn(colVideoImage, new DelegadoImagem(gridVideos));
    connect(gridVideos, &QTableWidget::cellDoubleClicked, this, &TformBiblioteca::gridVideosCellDblClick);
    Ancoras::ancorar(gridVideos, ancoraTodas);
    // The title takes what the window grows by; the headers of the title, date, channel and duration
    // sort the whole category (a second click turns the order round).
    QHeaderView* cabecalho = gridVideos->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(colVideoTitulo, QHeaderView::Stretch);
    cabecalho->setSectionsClickable(true);
    cabecalho->setSortIndicatorShown(true);
    connect(cabecalho, &QHeaderView::sectionClicked, this, &TformBiblioteca::ordenarPelaColuna);

    cmbTipoOrdem = new QComboBox(this);
    nomeAcessivel(cmbTipoOrdem, 91);
    cmbTipoOrdem->setObjectName(QStringLiteral("cmbTipoOrdem"));
    cmbTipoOrdem->setProperty("fundoClaro", true);
    cmbTipoOrdem->setGeometry(264, 492, 204, 22);
    cmbTipoOrdem->addItems({QStringLiteral("Inserção Crescente"), QStringLiteral("Insercao Descrescente"),
                            QStringLiteral("Data Publicação Crescente"),
                            QStringLiteral("Data Publicação Decrescente")});
    cmbTipoOrdem->setCurrentIndex(3);
    connect(cmbTipoOrdem, &QComboBox::activated, this, &TformBiblioteca::cmbTipoOrdemChange);
    Ancoras::ancorar(cmbTipoOrdem, ancoraEsquerda | ancoraBase);

    labelOrdenar = rotulo(this, "labelOrdenar", QRect(477, 495, 120, 16));
    labelOrdenar->setText(QStringLiteral("Ordenação"));
    labelPagina = rotulo(this, "labelPagina", QRect(600, 495, 130, 16), Qt::AlignRight);
    labelPagina->setText(QStringLiteral("Página:"));
    Ancoras::ancorar(labelOrdenar, ancoraEsquerda | ancoraBase);
    Ancoras::ancorar(labelPagina, ancoraDireita | ancoraBase);

    cmbTotalPaginas = new QComboBox(this);
    nomeAcessivel(cmbTotalPaginas, 92);
    cmbTotalPaginas->setObjectName(QStringLiteral("cmbTotalPaginas"));
    cmbTotalPaginas->setProperty("fundoClaro", true);
    cmbTotalPaginas->setGeometry(736, 492, 112, 22);
    connect(cmbTotalPaginas, &QComboBox::activated, this, &TformBiblioteca::cmbTotalPaginasChange);

    labelTotalVideos = rotulo(this, "labelTotalVideos", QRect(548, 519, 300, 16), Qt::AlignRight);
    Ancoras::ancorar(cmbTotalPaginas, ancoraDireita | ancoraBase);
    Ancoras::ancorar(labelTotalVideos, ancoraDireita | ancoraBase);
}

void TformBiblioteca::montarMenus() {
    const auto entrada = [this](QMenu* menu, const char* nome, const char* legenda) {
        QAction* a = menu->addAction(QString::fromUtf8(legenda));
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    popmenuBiblioteca = new QMenu(this);
    popmenuBiblioteca->setObjectName(QStringLiteral("popmenuBiblioteca"));
    mpopBibliotecaAdicionar = entrada(popmenuBiblioteca, "mpopBibliotecaAdicionar", "Adicionar Biblioteca");
    mpopBibliotecaRenomear = entrada(popmenuBiblioteca, "mpopBibliotecaRenomear", "Editar Biblioteca");
    mpopBibliotecaRemover = entrada(popmenuBiblioteca, "mpopBibliotecaRemover", "Remover Biblioteca");

    popmenuCategoria = new QMenu(this);
    popmenuCategoria->setObjectName(QStringLiteral("popmenuCategoria"));
    mpopCategoriaAdicionar = entrada(popmenuCategoria, "mpopCategoriaAdicionar", "Adicionar Categoria");
    mpopCategoriaRenomear = entrada(popmenuCategoria, "mpopCategoriaRenomear", "Editar Categoria");
    mpopCategoriaRemover = entrada(popmenuCategoria, "mpopCategoriaRemover", "Remover Categoria");

    popmenuVideo = new QMenu(this);
    popmenuVideo->setObjectName(QStringLiteral("popmenuVideo"));
    mpopVideoAdicionar = entrada(popmenuVideo, "mpopVideoAdicionar", "Adicionar Video");
    mpopVideoInfo = entrada(popmenuVideo, "mpopVideoInfo", "Informação Vídeo");
    mpopVideoRemover = entrada(popmenuVideo, "mpopVideoRemover", "Remover Video");
    mpopVideoSep = popmenuVideo->addSeparator();
    mpopVideoSep->setObjectName(QStringLiteral("mpopVideoSep"));
    mpopVideoFuncoes = popmenuVideo->addMenu(QStringLiteral("Funções"));
    mpopVideoFuncoes->setObjectName(QStringLiteral("mpopVideoFuncoes"));
    mpopVideoFuncoes->menuAction()->setObjectName(QStringLiteral("mpopVideoFuncoes"));
    mpopVideoMover = entrada(mpopVideoFuncoes, "mpopVideoMover", "Mover para Categoria");
    mpopVideoExportar = entrada(mpopVideoFuncoes, "mpopVideoExportar", "Exportar Links Videos");
    mpopVideoImportar = entrada(mpopVideoFuncoes, "mpopVideoImportar", "Importar Links Videos");
    N1 = mpopVideoFuncoes->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    mpopImportarCanal = entrada(mpopVideoFuncoes, "mpopImportarCanal", "Importar Vídeos de Canais");
    // Other players' lists sit in the video menu itself, one level down: the functions' menu was one
    // level too deep for them.
    mpopOutrosPlayers = popmenuVideo->addMenu(QStringLiteral("Listas de outros players"));
    mpopOutrosPlayers->setObjectName(QStringLiteral("mpopOutrosPlayers"));
    mpopOutrosPlayers->menuAction()->setObjectName(QStringLiteral("mpopOutrosPlayers"));
    mpopImportarOutros = entrada(mpopOutrosPlayers, "mpopImportarOutros", "Importar de outros players…");
    mpopImportarPasta =
        entrada(mpopOutrosPlayers, "mpopImportarPasta", "Importar de uma pasta (Takeout descompactado)…");
    mpopOutrosPlayers->addSeparator();
    mpopExportarCategoria = entrada(mpopOutrosPlayers, "mpopExportarCategoria", "Exportar esta categoria…");
    mpopExportarBiblioteca =
        entrada(mpopOutrosPlayers, "mpopExportarBiblioteca", "Exportar esta biblioteca…");
    mpopExportarTudo = entrada(mpopOutrosPlayers, "mpopExportarTudo", "Exportar todas as bibliotecas…");

    connect(mpopBibliotecaAdicionar, &QAction::triggered, this,
            &TformBiblioteca::mpopBibliotecaAdicionarClick);
    connect(mpopBibliotecaRenomear, &QAction::triggered, this, &TformBiblioteca::mpopBibliotecaRenomearClick);
    connect(mpopBibliotecaRemover, &QAction::triggered, this, &TformBiblioteca::mpopBibliotecaRemoverClick);
    connect(mpopCategoriaAdicionar, &QAction::triggered, this, &TformBiblioteca::mpopCategoriaAdicionarClick);
    connect(mpopCategoriaRenomear, &QAction::triggered, this, &TformBiblioteca::mpopCategoriaRenomearClick);
    connect(mpopCategoriaRemover, &QAction::triggered, this, &TformBiblioteca::mpopCategoriaRemoverClick);
    connect(mpopVideoAdicionar, &QAction::triggered, this, &TformBiblioteca::mpopVideoAdicionarClick);
    connect(mpopVideoRemover, &QAction::triggered, this, &TformBiblioteca::mpopVideoRemoverClick);
    connect(mpopVideoMover, &QAction::triggered, this, &TformBiblioteca::mpopVideoMoverClick);
    connect(mpopVideoExportar, &QAction::triggered, this, &TformBiblioteca::mpopVideoExportarClick);
    connect(mpopVideoImportar, &QAction::triggered, this, &TformBiblioteca::mpopVideoImportarClick);
    connect(mpopImportarCanal, &QAction::triggered, this, &TformBiblioteca::mpopImportarCanalClick);
    connect(mpopImportarOutros, &QAction::triggered, this, [this] { mpopImportarOutrosClick(false); });
    connect(mpopImportarPasta, &QAction::triggered, this, [this] { mpopImportarOutrosClick(true); });
    connect(mpopExportarCategoria, &QAction::triggered, this,
            [this] { mpopExportarOutrosClick(AlcanceExportacao::categoria); });
    connect(mpopExportarBiblioteca, &QAction::triggered, this,
            [this] { mpopExportarOutrosClick(AlcanceExportacao::biblioteca); });
    connect(mpopExportarTudo, &QAction::triggered, this,
            [this] { mpopExportarOutrosClick(AlcanceExportacao::tudo); });
    connect(mpopVideoInfo, &QAction::triggered, this, &TformBiblioteca::mpopVideoInfoClick);
}

void TformBiblioteca::prepararAbertura() {
    const Catalogo& t = idioma();
    setWindowTitle(t.texto(9));
    labelBiblioteca->setText(t.texto(9));
    btnBiblioteca->setText(t.texto(9));
    btnCategoria->setText(t.texto(22));
    btnVideo->setText(t.texto(23));
    btnBuscar->setText(t.texto(4));
    btnPlay->setText(t.texto(1));
    gridCategorias->horizontalHeaderItem(colCategoriaTitulo)->setText(t.texto(22));
    const int cabecalhos[][2] = {
        {colVideoTitulo, 25}, {colVideoData, 26}, {colVideoCanal, 27}, {colVideoTempo, 28}};
    for (const auto& [coluna, mensagem] : cabecalhos)
        gridVideos->horizontalHeaderItem(coluna)->setText(t.texto(mensagem));
    gridVideos->horizontalHeaderItem(colVideoImage)->setToolTip(t.texto(750));
    labelOrdenar->setText(t.texto(91));
    labelPagina->setText(t.texto(92));
    cmbTipoOrdem->clear();
    cmbTipoOrdem->addItems({t.texto(93), t.texto(94), t.texto(95), t.texto(96), t.texto(638), t.texto(639),
                            t.texto(640), t.texto(641), t.texto(642), t.texto(643)});
    // The order chosen last time, the newest upload first at a first opening.
    const int ordem = nucleo_.configuracao().inteiro(Configuracao::Chave::ordemBiblioteca);
    cmbTipoOrdem->setCurrentIndex(ordem >= 0 && ordem < quantidadeOrdens ? ordem : 3);
    tipoOrdem = clausulaOrdem(cmbTipoOrdem->currentIndex());
    mostrarOrdemNaColuna();
    btnBuscar->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText));

    // clang-format off
    const std::pair<QAction*, int> entradas[] = {
        {mpopBibliotecaAdicionar, 35}, {mpopBibliotecaRenomear, 37},
        {mpopBibliotecaRemover, 36},   {mpopCategoriaAdicionar, 38},
        {mpopCategoriaRenomear, 40},   {mpopCategoriaRemover, 39},
        {mpopVideoAdicionar, 42},      {mpopVideoInfo, 48},
        {mpopVideoRemover, 43},        {mpopVideoFuncoes->menuAction(), 44},
        {mpopVideoMover, 45},          {mpopVideoExportar, 46},
        {mpopVideoImportar, 47},       {mpopImportarCanal, 126},
        {mpopOutrosPlayers->menuAction(), 360}, {mpopImportarOutros, 361},
        {mpopImportarPasta, 381},      {mpopExportarCategoria, 362},
        {mpopExportarBiblioteca, 363}, {mpopExportarTudo, 364}};
    // clang-format on
    for (const auto& [acao, mensagem] : entradas)
        acao->setText(t.texto(mensagem));
}

QSqlDatabase TformBiblioteca::bd() const {
    return nucleo_.bd();
}

const Catalogo& TformBiblioteca::idioma() const {
    return nucleo_.catalogo();
}

void TformBiblioteca::aviso(int mensagem) {
    dialogos::aviso(this, idioma().texto(mensagem));
}

void TformBiblioteca::sucesso(int mensagem) {
    dialogos::informacao(this, idioma().texto(mensagem));
}

void TformBiblioteca::falha(int mensagem) {
    dialogos::erro(this, idioma().texto(mensagem));
}

// --- Lists ---------------------------------------------------------------------------------------------

int TformBiblioteca::preencherBibliotecas(const QString& nome) {
    // Refills the chooser and returns the row the caller should select, without selecting it: the
    // row of nome if it was given and found, otherwise 0, or -1 when there are no libraries. A
    // null nome means that no library in particular is wanted.
    const QStringList nomes = listarBibliotecas(bd());
    const QIcon iconeBiblioteca(tingida(imagem24(10), QColor(38, 70, 88)));
    cmbListagemBiblioteca->clear();
    for (const QString& n : nomes)
        cmbListagemBiblioteca->addItem(iconeBiblioteca, n);
    // A combo box selects the first item added to an empty list by itself. Going back to -1 leaves
    // the choice to the caller, and atualizarRotulos() then clears the heading unless a search is
    // active.
    cmbListagemBiblioteca->setCurrentIndex(-1);
    atualizarRotulos();
    const int i = static_cast<int>(nomes.indexOf(nome));
    if (!nome.isNull() && i >= 0)
        return i;
    return nomes.isEmpty() ? -1 : 0;
}

int TformBiblioteca::preencherCategorias(qint64 codigo, const QString& nome) {
    // Reads the categories before touching the grid, then rebuilds it and returns the row to
    // select, as preencherBibliotecas() does: the first exact match of nome, otherwise 0, or -1
    // for an empty library. Nothing is selected here.
    const QList<LinhaCategoria> categorias = listarCategorias(bd(), codigo);
    // This can fire the selection signal with no row selected; gridCategoriasSelectCell() sees -1
    // and returns at once.
    gridCategorias->clearSelection();
    // Going through zero deletes all the old items, so no cell of the previous library can survive
    // in the new rows.
    gridCategorias->setRowCount(0);
    gridCategorias->setRowCount(static_cast<int>(categorias.size()));
    int achada = -1;
    for (int r = 0; r < categorias.size(); ++r) {
        const LinhaCategoria& c = categorias[r];
        gridCategorias->setItem(r, colCategoriaID, celula(QString::number(c.codigo)));
        gridCategorias->setItem(r, colCategoriaImagem, celulaImagem(imagem24(6)));
        gridCategorias->setItem(r, colCategoriaTitulo, celula(c.nome));
        if (achada < 0 && !nome.isNull() && c.nome == nome)
            achada = r;
    }
    if (achada >= 0)
        return achada;
    return categorias.isEmpty() ? -1 : 0;
}

void TformBiblioteca::mostrarPagina(const QString& origem, qint64 primeiraLinha, bool busca) {
    // The meaning of origem depends on busca: a category code written in decimal, or the search
    // text. Only the category listing is given tipoOrdem, so the order chooser has no effect on
    // search results.
    if (!busca)
        return exibirLinhas(listarPaginaVideos(bd(), origem.toLongLong(), primeiraLinha, tipoOrdem));
    QList<LinhaVideo> linhas;
    // The worker only fills the local list. The grid is touched after naBusca() has returned, back
    // on the interface thread.
    naBusca([&](QSqlDatabase leitura) { linhas = listarPaginaBusca(leitura, origem, primeiraLinha); });
    exibirLinhas(linhas);
}

// The title search works on the program's one index of titles in memory, which may still be filling
// or catching up with a change. Its reads run on one thread kept for the window's life, through a
// connection made there, so that the wait window keeps moving while a search waits for the index.
QThreadPool& TformBiblioteca::poolBusca() {
    // Created at first use, so conexaoBusca_ is valid only after this function has run. Callers
    // fetch the pool before they copy the name.
    if (!poolBusca_) {
        poolBusca_ = std::make_unique<QThreadPool>();
        // One thread keeps every use of the connection on the thread that opened it, and makes
        // searches wait their turn behind the warm-up.
        poolBusca_->setMaxThreadCount(1);
        // A negative timeout keeps the idle thread alive. With the default, it would end after a
        // while, and a later search would run on a new thread with a connection made by the old
        // one.
        poolBusca_->setExpiryTimeout(-1);
        conexaoBusca_ = nomeConexaoBusca();
    }
    return *poolBusca_;
}

// Runs leitura on the search thread and returns when it is done, so the lambdas may capture the
// caller's locals by reference. An exception from opening or reading comes out here, on the
// interface thread.
void TformBiblioteca::naBusca(const std::function<void(QSqlDatabase)>& leitura) {
    QThreadPool& pool = poolBusca();
    // The file name is read on this thread, so the worker gets a plain string and never touches
    // the main connection.
    const QString arquivo = bd().databaseName();
    const QString nome = conexaoBusca_;
    aguardarTrabalho(pool, [&] {
        // The first task on the thread opens the connection, whether that is a search or the
        // warm-up, and later ones find it by name.
        if (!QSqlDatabase::contains(nome))
            abrirBancoDados(arquivo, nome);
        // The false argument asks for the connection as it stands, without an attempt to open it.
        leitura(QSqlDatabase::database(nome, false));
    });
}

// While the user types the search text, the index is brought up to date in the background; the search
// that follows waits only for what is left of that.
void TformBiblioteca::aquecerBusca() {
    QThreadPool& pool = poolBusca();
    // start() returns at once and this function ends before the task does, so the file and
    // connection names are captured by value.
    pool.start([arquivo = bd().databaseName(), nome = conexaoBusca_] {
        // An exception leaving a pool task would end the program, and nobody is waiting here to
        // receive it.
        try {
            if (!QSqlDatabase::contains(nome))
                abrirBancoDados(arquivo, nome);
            prepararBuscaTitulos(QSqlDatabase::database(nome, false));
        } catch (const std::exception&) {
            // The search itself reads again and reports what went wrong.
        }
    });
}

// Replaces the grid's contents with the given rows; an empty list simply empties it. The category
// is stored with every row because search results need not come from the selected category, and
// btnPlayClick() reads it back.
void TformBiblioteca::exibirLinhas(const QList<LinhaVideo>& linhas) {
    gridVideos->clearSelection();
    gridVideos->setRowCount(0);
    gridVideos->setRowCount(static_cast<int>(linhas.size()));
    const Qt::Alignment centro = Qt::AlignCenter;
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaVideo& v = linhas[r];
        gridVideos->setItem(r, colVideoCategoria, celula(QString::number(v.categoria)));
        gridVideos->setItem(r, colVideoID, celula(v.codigo));
        gridVideos->setItem(r, colVideoCanalID, celula(v.canalId));
        gridVideos->setItem(r, colVideoImage, celulaImagem(imagem24(7)));
        gridVideos->setItem(r, colVideoTitulo, celula(v.titulo));
        gridVideos->setItem(r, colVideoData, celula(v.data, centro));
        gridVideos->setItem(r, colVideoCanal, celula(v.canal, centro));
        gridVideos->setItem(r, colVideoTempo, celula(textoDuracao(v.tempo, idioma()), centro));
    }
    // Comes last because the video total is counted from the grid's rows.
    atualizarRotulos();
}

void TformBiblioteca::montarPaginas(qint64 linhas) {
    totalVideos_ = linhas;
    cmbTotalPaginas->clear();
    const int paginas = totalPaginas(linhas);
    QStringList numeros;
    numeros.reserve(paginas);
    for (int p = 1; p <= paginas; ++p)
        numeros.append(QString::number(p));
    cmbTotalPaginas->addItems(numeros);
    cmbTotalPaginas->setCurrentIndex(-1);
}

void TformBiblioteca::atualizarRotulos() {
    const int categoria = linhaCategoria();
    // In search mode the heading names the search, whatever category is still highlighted.
    if (!buscando.isEmpty())
        labelNomeFilmes->setText(idioma().texto(61) + u' ' + buscando);
    else if (categoria < 0 || cmbListagemBiblioteca->currentIndex() < 0)
        labelNomeFilmes->clear();
    else
        // From the library to its category: leftwards, marked right to left, in a window laid out from
        // the right, so that names in Latin letters keep that order too.
        labelNomeFilmes->setText(cmbListagemBiblioteca->currentText() +
                                 (layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u200f\u2190\u200f")
                                                                       : QStringLiteral("\u2192")) +
                                 gridCategorias->item(categoria, colCategoriaTitulo)->text());

    const auto contagem = [this](qint64 n, int nenhum, int um, int varios) {
        if (n == 0)
            return idioma().texto(nenhum);
        return idioma().formatar(n == 1 ? um : varios, {QLocale().toString(n)});
    };
    labelTotalCategorias->setText(contagem(gridCategorias->rowCount(), 29, 30, 31));
    // The whole category's (or search's) count, not the page's.
    labelTotalVideos->setText(contagem(qMax<qint64>(totalVideos_, gridVideos->rowCount()), 32, 33, 34));
}

// Selects the first category whose title matches, ignoring letter case, then scrolls to it and
// takes the focus. Without a match nothing changes.
void TformBiblioteca::selecionarCategoria(const QString& nome) {
    for (int r = 0; r < gridCategorias->rowCount(); ++r) {
        QTableWidgetItem* titulo = gridCategorias->item(r, colCategoriaTitulo);
        if (titulo && titulo->text().compare(nome, Qt::CaseInsensitive) == 0) {
            gridCategorias->selectRow(r);
            gridCategorias->scrollToItem(titulo);
            gridCategorias->setFocus();
            return;
        }
    }
}

int TformBiblioteca::linhaCategoria() const {
    return linhaSelecionada(gridCategorias);
}

int TformBiblioteca::linhaVideo() const {
    return linhaSelecionada(gridVideos);
}

// A guard for commands that need a category. It tells the user which choice is missing, library
// before category, so a caller that gets false just returns.
bool TformBiblioteca::categoriaEscolhida() {
    if (cmbListagemBiblioteca->currentIndex() < 0) {
        aviso(69);
        return false;
    }
    if (linhaCategoria() < 0) {
        aviso(70);
        return false;
    }
    return true;
}

// Adds the video to the checks of categoriaEscolhida() and returns its row. When the result is
// empty, the user has already been told why.
std::optional<int> TformBiblioteca::videoEscolhido() {
    if (!categoriaEscolhida())
        return std::nullopt;
    const int linha = linhaVideo();
    if (linha < 0) {
        aviso(71);
        return std::nullopt;
    }
    return linha;
}

void TformBiblioteca::selecionarVideo(int linha) {
    // Accepts rows out of range on purpose: after the last video has gone, the callers'
    // qMin(linha, rowCount - 1) gives -1.
    if (linha < 0 || linha >= gridVideos->rowCount())
        return;
    gridVideos->selectRow(linha);
    gridVideos->scrollToItem(gridVideos->item(linha, colVideoTitulo));
    gridVideos->setFocus();
}

// Lists the category page selected in the chooser. Indexes start at 0 and pages at 1, so index 2
// is page 3; with no page selected, the listing starts at row 1. It ignores buscando and is meant
// for category mode only.
void TformBiblioteca::mostrarPaginaEscolhida() {
    const int i = cmbTotalPaginas->currentIndex();
    mostrarPagina(codigoCategoria, i < 0 ? 1 : primeiraLinhaPagina(i + 1), false);
}

// Switched off during a search, because adding, moving and removing act on codigoCategoria, which
// says nothing about where the videos found are kept.
void TformBiblioteca::habilitarMenus(bool habilitar) {
    btnBiblioteca->setEnabled(habilitar);
    btnCategoria->setEnabled(habilitar);
    btnVideo->setEnabled(habilitar);
}

// --- Handlers --------------------------------------------------------------------------------------------

void TformBiblioteca::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // The five big buttons right of the categories, as designed; in a window narrower than that (a
    // small screen, a high scale) they share the room there, narrower and closer together.
    constexpr int esquerda = 264, largura = 88, vao = 35;
    const int espaco = width() - 8 - esquerda;
    const bool cabe = espaco >= 5 * largura + 4 * vao;
    const int vaoUsado = cabe ? vao : 6;
    const int larguraUsada = cabe ? largura : qMax(56, (espaco - 4 * vaoUsado) / 5);
    int x = esquerda;
    for (QToolButton* b : {btnBiblioteca, btnCategoria, btnVideo, btnBuscar, btnPlay}) {
        b->setGeometry(x, 24, larguraUsada, largura);
        x += larguraUsada + vaoUsado;
    }
}

void TformBiblioteca::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    // The frame is known once the window shows: all of it on the screen, however small that is.
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        const QSize cabe = area.size() - (frameGeometry().size() - size());
        if (width() > cabe.width() || height() > cabe.height()) {
            setMinimumSize(minimumSize().boundedTo(cabe));
            resize(size().boundedTo(cabe));
        }
        const QRect f = frameGeometry();
        move(pos() +
             QPoint(qBound(area.left(), f.left(), qMax(area.left(), area.right() + 1 - f.width())) - f.left(),
                    qBound(area.top(), f.top(), qMax(area.top(), area.bottom() + 1 - f.height())) - f.top()));
    }
    FormShow();
}

void TformBiblioteca::FormShow() {
    // The library and the category chosen last time, while they are still there.
    const Configuracao& config = nucleo_.configuracao();
    const qint64 biblioteca = config.inteiro(Configuracao::Chave::bibliotecaAberta);
    int escolhida = preencherBibliotecas();
    for (int i = 0; biblioteca > 0 && i < cmbListagemBiblioteca->count(); ++i) {
        if (buscarCodigo(bd(), QStringLiteral("tb_biblioteca"), QStringLiteral("biblioteca_nome"),
                         QStringLiteral("biblioteca_codigo"),
                         cmbListagemBiblioteca->itemText(i)) == biblioteca) {
            escolhida = i;
            break;
        }
    }
    cmbListagemBiblioteca->setCurrentIndex(escolhida);
    cmbListagemBibliotecaChange();
    cmbTipoOrdemChange();
    const QString categoria = QString::number(config.inteiro(Configuracao::Chave::categoriaAberta));
    for (int r = 0; r < gridCategorias->rowCount(); ++r) {
        if (gridCategorias->item(r, colCategoriaID)->text() == categoria) {
            gridCategorias->selectRow(r);
            gridCategorias->scrollToItem(gridCategorias->item(r, colCategoriaTitulo));
            break;
        }
    }
}

void TformBiblioteca::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (evento->spontaneous())
        return;
    // What the next opening comes back to: the library, the category, the order, the size.
    Configuracao& config = nucleo_.configuracao();
    const int linha = linhaCategoria();
    config.gravarInteiro(Configuracao::Chave::bibliotecaAberta,
                         cmbListagemBiblioteca->currentIndex() < 0 ? 0 : int(codigoBiblioteca));
    config.gravarInteiro(Configuracao::Chave::categoriaAberta,
                         linha < 0 ? 0 : gridCategorias->item(linha, colCategoriaID)->text().toInt());
    config.gravarInteiro(Configuracao::Chave::ordemBiblioteca, cmbTipoOrdem->currentIndex());
    config.gravarTexto(Configuracao::Chave::tamanhoBiblioteca,
                       QStringLiteral("%1,%2").arg(width()).arg(height()));
}

void TformBiblioteca::habilitarAcoes() {
    const bool biblioteca = cmbListagemBiblioteca->currentIndex() >= 0;
    const bool categoria = biblioteca && linhaCategoria() >= 0;
    const bool video = categoria && linhaVideo() >= 0;
    mpopBibliotecaRenomear->setEnabled(biblioteca);
    mpopBibliotecaRemover->setEnabled(biblioteca);
    mpopCategoriaAdicionar->setEnabled(biblioteca);
    mpopCategoriaRenomear->setEnabled(categoria);
    mpopCategoriaRemover->setEnabled(categoria);
    mpopVideoAdicionar->setEnabled(categoria && !nucleo_.videoAtual().id.isEmpty());
    for (QAction* a : {mpopVideoInfo, mpopVideoRemover, mpopVideoMover, mpopImportarCanal})
        a->setEnabled(video);
}

void TformBiblioteca::ordenarPelaColuna(int coluna) {
    for (const OrdemColuna& o : ordensColunas) {
        if (o.coluna != coluna)
            continue;
        const int atual = cmbTipoOrdem->currentIndex();
        // The same column again turns its order round; another column starts with its own first.
        int escolha = o.primeiroDecrescente ? o.crescente + 1 : o.crescente;
        if (atual == o.crescente || atual == o.crescente + 1)
            escolha = atual == o.crescente ? o.crescente + 1 : o.crescente;
        cmbTipoOrdem->setCurrentIndex(escolha);
        cmbTipoOrdemChange();
        return;
    }
    mostrarOrdemNaColuna(); // a header that sorts nothing leaves the indicator where it was
}

void TformBiblioteca::mostrarOrdemNaColuna() {
    QHeaderView* cabecalho = gridVideos->horizontalHeader();
    const int atual = cmbTipoOrdem->currentIndex();
    for (const OrdemColuna& o : ordensColunas) {
        if (atual == o.crescente || atual == o.crescente + 1) {
            cabecalho->setSortIndicator(o.coluna,
                                        atual == o.crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    cabecalho->setSortIndicator(-1, Qt::AscendingOrder);
}

void TformBiblioteca::cmbListagemBibliotecaChange() {
    cmbTotalPaginas->clear();
    totalVideos_ = 0;
    buscando.clear();
    habilitarMenus(true);
    if (cmbListagemBiblioteca->currentIndex() >= 0) {
        codigoBiblioteca =
            buscarCodigo(bd(), QStringLiteral("tb_biblioteca"), QStringLiteral("biblioteca_nome"),
                         QStringLiteral("biblioteca_codigo"), cmbListagemBiblioteca->currentText());
        preencherCategorias(codigoBiblioteca);
    }
    exibirLinhas({});
}

void TformBiblioteca::gridCategoriasSelectCell() {
    const int linha = linhaCategoria();
    if (linha < 0)
        return; // the list was emptied: nothing was selected
    // Cleared before atualizarRotulos(), which would otherwise keep the search in the heading.
    buscando.clear();
    CursorEspera cursor;
    atualizarRotulos();
    habilitarMenus(true);
    codigoCategoria = gridCategorias->item(linha, colCategoriaID)->text();
    // The page list must be rebuilt before a page is selected in it. Setting index 0 triggers no
    // handler, so the first page is listed explicitly below, from row 1.
    montarPaginas(contarVideos(bd(), codigoCategoria.toLongLong()));
    if (cmbTotalPaginas->count() > 0)
        cmbTotalPaginas->setCurrentIndex(0);
    mostrarPagina(codigoCategoria, 1, false);
}

// Lists the chosen page from whichever source is active. It is also called by cmbTipoOrdemChange()
// to read the current page again.
void TformBiblioteca::cmbTotalPaginasChange() {
    if (cmbTotalPaginas->currentIndex() < 0)
        return;
    CursorEspera cursor;
    const qint64 inicio = primeiraLinhaPagina(cmbTotalPaginas->currentText().toInt());
    if (!buscando.isEmpty())
        mostrarPagina(buscando, inicio, true);
    else
        mostrarPagina(codigoCategoria, inicio, false);
    gridVideos->setFocus();
}

void TformBiblioteca::cmbTipoOrdemChange() {
    const int escolha = cmbTipoOrdem->currentIndex();
    if (escolha < 0)
        return;
    tipoOrdem = clausulaOrdem(escolha);
    mostrarOrdemNaColuna();
    if (cmbTotalPaginas->count() > 0)
        cmbTotalPaginasChange();
}

void TformBiblioteca::btnBuscarClick() {
    aquecerBusca();
    TformAddEditaBiblioteca dialogo(this, nucleo_.videoAtual().autor);
    dialogo.setWindowTitle(idioma().texto(4));
    dialogo.labelNomeBiblioteca->setText(idioma().texto(59));
    dialogo.btnOK->setText(idioma().texto(54));
    dialogo.btnCancelar->setText(idioma().texto(55));
    centralizarJanela(this, &dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const EsperaVisivel espera(idioma(), idioma().texto(97), true);
    buscando = dialogo.txtNomeBiblioteca->text();
    cmbTotalPaginas->clear();

    qint64 total = 0;
    QList<LinhaVideo> linhas;
    const QString busca = buscando;
    naBusca([&](QSqlDatabase leitura) {
        total = contarBusca(leitura, busca);
        linhas = listarPaginaBusca(leitura, busca, 1);
    });
    exibirLinhas(linhas);
    montarPaginas(total);
    if (cmbTotalPaginas->count() > 0)
        cmbTotalPaginas->setCurrentIndex(0);
    labelNomeFilmes->setText(idioma().texto(61) + u' ' + buscando);
    habilitarMenus(false);
}

void TformBiblioteca::btnPlayClick() {
    const int linha = linhaVideo();
    if (linha < 0) {
        aviso(71);
        return;
    }
    PedidoTocar pedido;
    pedido.id = gridVideos->item(linha, colVideoID)->text();
    // The copy being played decides the saved start time, also for a video found by a search.
    pedido.categoria = gridVideos->item(linha, colVideoCategoria)->text().toLongLong();
    // Next and previous follow the order shown here.
    pedido.ordem = tipoOrdem;
    // A play still waiting keeps this window open, and the choice is not taken behind its back.
    const QPointer<TformBiblioteca> eu(this);
    if (nucleo_.tocar(pedido) && eu)
        close();
}

void TformBiblioteca::gridVideosCellDblClick(int, int) {
    btnPlayClick();
}

void TformBiblioteca::btnBibliotecaClick() {
    // The menu opens just under its button: the button's lower left corner is turned into screen
    // coordinates, which popup() expects. popup() does not wait for a choice; the actions call
    // their own handlers.
    popmenuBiblioteca->popup(btnBiblioteca->mapToGlobal(QPoint(0, btnBiblioteca->height())));
}

void TformBiblioteca::btnCategoriaClick() {
    popmenuCategoria->popup(btnCategoria->mapToGlobal(QPoint(0, btnCategoria->height())));
}

void TformBiblioteca::btnVideoClick() {
    popmenuVideo->popup(btnVideo->mapToGlobal(QPoint(0, btnVideo->height())));
}

// --- Commands ------------------------------------------------------------------------------------------

std::optional<QString> TformBiblioteca::pedirNome(int legenda, int rotulo) {
    TformAddEditaBiblioteca dialogo(this, nucleo_.videoAtual().autor);
    dialogo.setWindowTitle(idioma().texto(legenda));
    dialogo.labelNomeBiblioteca->setText(idioma().texto(rotulo));
    dialogo.btnOK->setText(idioma().texto(54));
    dialogo.btnCancelar->setText(idioma().texto(55));
    centralizarJanela(this, &dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.txtNomeBiblioteca->text();
}

void TformBiblioteca::mpopBibliotecaAdicionarClick() {
    const auto nome = pedirNome(35, 49);
    if (!nome)
        return;
    if (nome->isEmpty())
        return aviso(163);
    // The test and the insert are one step: another copy of the program may be making the same name.
    switch (criarBiblioteca(bd(), *nome).estado) {
    case ResultadoCriacao::Estado::existente:
        return aviso(78);
    case ResultadoCriacao::Estado::recusada:
        return falha(77);
    case ResultadoCriacao::Estado::criada:
        break;
    }
    sucesso(76);
    cmbListagemBiblioteca->setCurrentIndex(preencherBibliotecas(*nome));
    cmbListagemBibliotecaChange();
}

void TformBiblioteca::mpopBibliotecaRenomearClick() {
    if (cmbListagemBiblioteca->currentIndex() < 0)
        return aviso(62);
    const QString antigo = cmbListagemBiblioteca->currentText();
    const auto nome = pedirNome(37, 51);
    if (!nome)
        return;
    if (nome->isEmpty())
        return aviso(163);
    const QLocale local;
    // A new name that differs from the old one only in letter case is a rename, not a clash.
    if (bibliotecaExiste(bd(), *nome) && local.toUpper(antigo) != local.toUpper(*nome))
        return aviso(65);
    if (!renomearBiblioteca(bd(), antigo, *nome))
        return falha(64);
    sucesso(63);
    cmbListagemBiblioteca->setCurrentIndex(preencherBibliotecas(*nome));
    atualizarRotulos();
}

void TformBiblioteca::mpopBibliotecaRemoverClick() {
    const int i = cmbListagemBiblioteca->currentIndex();
    if (i < 0)
        return aviso(79);
    if (!dialogos::pergunta(this, idioma().formatar(80, {cmbListagemBiblioteca->currentText()})))
        return;
    {
        CursorEspera cursor;
        // A refused removal leaves the library where it is, in the file and in the chooser.
        if (!removerBiblioteca(bd(), codigoBiblioteca)) {
            cursor.restaurar();
            return falha(77);
        }
    }
    cmbListagemBiblioteca->removeItem(i);
    gridCategorias->setRowCount(0);
    cmbListagemBiblioteca->setCurrentIndex(cmbListagemBiblioteca->count() > 0 ? 0 : -1);
    cmbListagemBibliotecaChange();
}

// After a category was added or renamed: the list read again, that category selected (its videos are
// listed), scrolled into view and focused.
void TformBiblioteca::mostrarCategoria(const QString& nome) {
    // Reading the list again drops the old selection, so selectRow() counts as a change and lists
    // the videos even when the renamed category was the one already selected.
    const int linha = preencherCategorias(codigoBiblioteca, nome);
    if (linha >= 0)
        gridCategorias->selectRow(linha);
    selecionarCategoria(nome);
}

void TformBiblioteca::mpopCategoriaAdicionarClick() {
    if (cmbListagemBiblioteca->currentIndex() < 0)
        return aviso(74);
    const auto nome = pedirNome(38, 50);
    if (!nome)
        return;
    if (nome->isEmpty())
        return aviso(163);
    switch (criarCategoria(bd(), *nome, codigoBiblioteca).estado) {
    case ResultadoCriacao::Estado::existente:
        return aviso(75);
    case ResultadoCriacao::Estado::recusada:
        return falha(77);
    case ResultadoCriacao::Estado::criada:
        break;
    }
    sucesso(76);
    mostrarCategoria(*nome);
}

void TformBiblioteca::mpopCategoriaRenomearClick() {
    const int atual = linhaCategoria();
    if (atual < 0)
        return aviso(70);
    const QString antigo = gridCategorias->item(atual, colCategoriaTitulo)->text();
    const auto nome = pedirNome(40, 51);
    if (!nome)
        return;
    if (nome->isEmpty())
        return aviso(163);
    const QLocale local;
    if (categoriaExiste(bd(), *nome, codigoBiblioteca) && local.toUpper(antigo) != local.toUpper(*nome))
        return aviso(75);
    // Any refusal of the database, a rename of letter case only included, is the same failure.
    if (!renomearCategoria(bd(), codigoCategoria.toLongLong(), *nome))
        return falha(77);
    sucesso(63);
    mostrarCategoria(*nome);
}

void TformBiblioteca::mpopCategoriaRemoverClick() {
    const int linha = linhaCategoria();
    if (linha < 0)
        return aviso(70);
    if (!dialogos::pergunta(this,
                            idioma().formatar(85, {gridCategorias->item(linha, colCategoriaTitulo)->text()})))
        return;
    {
        CursorEspera cursor;
        if (!removerCategoria(bd(), gridCategorias->item(linha, colCategoriaID)->text().toLongLong())) {
            cursor.restaurar();
            return falha(77);
        }
    }
    cmbListagemBibliotecaChange();
    if (gridCategorias->rowCount() > 0) {
        const int nova = linha == 0 ? 0 : linha - 1;
        gridCategorias->selectRow(nova);
        gridCategorias->scrollToItem(gridCategorias->item(nova, colCategoriaTitulo));
        gridCategorias->setFocus();
    }
}

void TformBiblioteca::mpopVideoAdicionarClick() {
    const DadosVideo& atual = nucleo_.videoAtual();
    if (atual.id.isEmpty())
        return aviso(71);
    if (!categoriaEscolhida())
        return;
    const qint64 categoria = codigoCategoria.toLongLong();
    if (videoNaCategoria(bd(), atual.id, categoria))
        return aviso(73);
    CursorEspera cursor;
    LinhaVideo v;
    v.codigo = atual.id;
    v.titulo = atual.titulo;
    v.tempo = atual.duracao.toLongLong();
    v.data = atual.dataEnvio;
    v.canal = atual.autor;
    v.descricao = atual.descricao;
    v.categoria = categoria;
    v.canalId = atual.idCanal;
    v.tempoSalvo = 0;
    if (!inserirVideo(bd(), v)) {
        cursor.restaurar();
        return falha(77);
    }
    // The page and the row where the video lands in the order shown, which is the last row of the
    // last page only in insertion order.
    montarPaginas(contarVideos(bd(), categoria));
    const qint64 posicao = qMax<qint64>(1, posicaoVideo(bd(), v.codigo, categoria, tipoOrdem));
    const int pagina = totalPaginas(posicao);
    cmbTotalPaginas->setCurrentIndex(pagina - 1);
    mostrarPagina(codigoCategoria, primeiraLinhaPagina(pagina), false);
    cursor.restaurar();
    sucesso(76);
    selecionarVideo(int(posicao - primeiraLinhaPagina(pagina)));
    // A start time saved next for the playing video goes to this copy.
    nucleo_.definirCategoriaAtual(categoria);
}

void TformBiblioteca::mpopVideoRemoverClick() {
    const std::optional<int> escolhido = videoEscolhido();
    if (!escolhido)
        return;
    const int linha = *escolhido;
    if (!dialogos::pergunta(this, idioma().formatar(86, {gridVideos->item(linha, colVideoTitulo)->text()})))
        return;
    CursorEspera cursor;
    const int pagina = cmbTotalPaginas->currentIndex();
    const qint64 categoria = codigoCategoria.toLongLong();
    if (!removerVideo(bd(), gridVideos->item(linha, colVideoID)->text(), categoria)) {
        cursor.restaurar();
        return falha(77);
    }
    montarPaginas(contarVideos(bd(), categoria));
    const int paginas = cmbTotalPaginas->count();
    // When the page removed was the last one and it has gone, the one before it is shown.
    if (paginas > 0)
        cmbTotalPaginas->setCurrentIndex(pagina < paginas ? pagina : pagina - 1);
    mostrarPaginaEscolhida();
    selecionarVideo(qMin(linha, gridVideos->rowCount() - 1));
    atualizarRotulos();
}

void TformBiblioteca::mpopVideoMoverClick() {
    const std::optional<int> escolhido = videoEscolhido();
    if (!escolhido)
        return;
    const int linha = *escolhido;
    const int pagina = cmbTotalPaginas->currentIndex() + 1;
    const QString id = gridVideos->item(linha, colVideoID)->text();
    const qint64 origem = codigoCategoria.toLongLong();

    TformMoverCategoria dialogo(this);
    centralizarJanela(this, &dialogo);
    dialogo.setWindowTitle(idioma().texto(45));
    dialogo.labelMover->setText(idioma().texto(58));
    dialogo.btnOK->setText(idioma().texto(54));
    dialogo.btnCancelar->setText(idioma().texto(55));
    for (const Destino& d : listarDestinos(bd(), origem))
        dialogo.adicionarDestino(d.resultado, d.codigo);
    if (dialogo.cmbListagemCategorias->count() == 0)
        return aviso(72);
    dialogo.cmbListagemCategorias->setCurrentIndex(0);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const qint64 destino = dialogo.codigoEscolhido();
    if (videoNaCategoria(bd(), id, destino))
        return aviso(73);

    CursorEspera cursor;
    // The copy and the removal of the source row go together or not at all.
    if (!moverVideo(bd(), id, origem, destino)) {
        cursor.restaurar();
        return falha(77);
    }
    montarPaginas(contarVideos(bd(), origem));
    const int paginas = cmbTotalPaginas->count();
    if (paginas > 0)
        cmbTotalPaginas->setCurrentIndex(paginas < pagina ? pagina - 2 : pagina - 1);
    mostrarPaginaEscolhida();
    selecionarVideo(qMin(linha, gridVideos->rowCount() - 1));
}

void TformBiblioteca::mpopImportarCanalClick() {
    const std::optional<int> escolhido = videoEscolhido();
    if (!escolhido)
        return;
    const int linha = *escolhido;
    TformVideoCanal janela(nucleo_, this, codigoCategoria.toLongLong(), nomeCategoriaEscolhida(),
                           [this] { mostrarUltimaPagina(); });
    janela.prepararAbertura();
    janela.txtUserName->setText(gridVideos->item(linha, colVideoCanalID)->text());
    janela.txtUserName->setEnabled(false);
    janela.autorCanal = gridVideos->item(linha, colVideoCanal)->text();
    centralizarJanela(this, &janela);
    janela.exec();
}

QString TformBiblioteca::nomeCategoriaEscolhida() const {
    const int linha = linhaCategoria();
    return linha < 0 ? QString() : gridCategorias->item(linha, colCategoriaTitulo)->text();
}

} // namespace mirvane
