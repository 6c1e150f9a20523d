#include "frmVideoCanal.h"

#include "base/catalogo.h"
#include "base/erro.h"
#include "conteudoRolavel.h"
#include "biblioteca/bancoDados.h"
#include "dialogos.h"
#include "formatos/arquivoTroca.h"
#include "resumoImportacao.h"
#include "imagens.h"
#include "nomesAcessiveis.h"
#include "nucleo/nucleo.h"
#include "youtube/servico.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace mirvane {

namespace {

// Number of dots and also of steps in a turn: the dots stand 30 degrees apart, and at 80 ms a step
// one turn takes 960 ms.
constexpr int pontosRoda = 12;

// Makes a cell that can be selected but not edited. The caller hands it to the grid, which then
// owns it.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alinhamento);
    return item;
}

} // namespace

// --- The wheel ---------------------------------------------------------------------------------------------

AnimacaoProgresso::AnimacaoProgresso(QWidget* pai) : QWidget(pai), relogio_(new QTimer(this)) {
    setObjectName(QStringLiteral("animacaoProgresso"));
    relogio_->setInterval(80);
    connect(relogio_, &QTimer::timeout, this, [this] {
        passo_ = (passo_ + 1) % pontosRoda;
        update();
    });
    // Stays out of sight until iniciar is called.
    hide();
}

void AnimacaoProgresso::iniciar() {
    show();
    relogio_->start();
}

// May be called when the wheel is already still. The step is kept, so the next start goes on from
// the same dot.
void AnimacaoProgresso::parar() {
    relogio_->stop();
    hide();
}

bool AnimacaoProgresso::ativa() const {
    return relogio_->isActive();
}

void AnimacaoProgresso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centro = QRectF(rect()).center();
    // In a square of 64 the radius is 25; with a dot radius of 4.5 the drawing reaches 29.5 from
    // the centre and stays inside the 32 available.
    const qreal raio = qMin(width(), height()) / 2.0 - 7.0;
    for (int i = 0; i < pontosRoda; ++i) {
        // The dot of the current step is the brightest; the ones behind it fade out.
        const int atraso = (passo_ - i + pontosRoda) % pontosRoda;
        QColor cor(27, 161, 226);
        // At step 2, dot 2 lags by 0 and is opaque, dot 1 lags by 1 and gets about 0.93, and dot 3
        // lags by 11 and gets about 0.27. Adding pontosRoda before the remainder keeps the lag
        // from going negative.
        cor.setAlphaF(1.0 - 0.8 * atraso / pontosRoda);
        p.setBrush(cor);
        // Angle 0 is the top and the dots run clockwise, since y grows downwards: dot 3 lies at
        // the right.
        const qreal angulo = 2.0 * M_PI * i / pontosRoda;
        p.drawEllipse(centro + QPointF(raio * std::sin(angulo), -raio * std::cos(angulo)), 4.5, 4.5);
    }
}

// --- The window ------------------------------------------------------------------------------------------

TformVideoCanal::TformVideoCanal(Nucleo& nucleo, QWidget* pai, qint64 categoria, QString nomeCategoria,
                                 std::function<void()> depoisDeCopiar)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint),
      nucleo_(nucleo), categoria_(categoria), nomeCategoria_(std::move(nomeCategoria)),
      depoisDeCopiar_(std::move(depoisDeCopiar)) {
    setObjectName(QStringLiteral("formVideoCanal"));
    montarControles();
}

// Stops a listing still under way before the window goes. The listing object is a child of the
// window and is deleted with it.
TformVideoCanal::~TformVideoCanal() {
    if (listagem_)
        listagem_->cancelar();
}

void TformVideoCanal::montarControles() {
    constexpr int x = 8;
    constexpr int largura = 214;
    // The controls stand on a content of the designed size, which scrolls on a screen too small for it.
    QWidget* const fundo = conteudoRolavel(this, QSize(721, 341));

    labelUserID = new QLabel(QStringLiteral("ID do canal"), fundo);
    labelUserID->setObjectName(QStringLiteral("labelUserID"));
    labelUserID->setGeometry(x, 8, largura, 16);

    txtUserName = new QLineEdit(fundo);
    nomeAcessivel(txtUserName, 210);
    labelUserID->setBuddy(txtUserName);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setGeometry(x, 26, largura, 24);
    txtUserName->setEnabled(false);

    cmbQtdeListagem = new QComboBox(fundo);
    cmbQtdeListagem->setObjectName(QStringLiteral("cmbQtdeListagem"));
    cmbQtdeListagem->setProperty("fundoClaro", true);
    cmbQtdeListagem->setGeometry(x, 58, largura, 24);
    cmbQtdeListagem->addItems(
        {QStringLiteral("Todos"), QStringLiteral("Últimos 25"), QStringLiteral("Últimos 50")});

    ckbDeletarRepetido = new QCheckBox(QStringLiteral("Deletar repetidos mesma categoria"), fundo);
    ckbDeletarRepetido->setObjectName(QStringLiteral("ckbDeletarRepetido"));
    ckbDeletarRepetido->setGeometry(x, 88, largura, 20);

    btnListarVideos = new QPushButton(icone16(2), QStringLiteral("Listar Vídeos"), fundo);
    btnListarVideos->setObjectName(QStringLiteral("btnListarVideos"));
    btnListarVideos->setGeometry(x, 114, largura, 30);
    btnListarVideos->setCursor(Qt::PointingHandCursor);
    btnCancelar = new QPushButton(icone16(9), QStringLiteral("Cancelar"), fundo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(btnListarVideos->geometry());
    btnCancelar->setCursor(Qt::PointingHandCursor);
    btnCancelar->hide();

    animacaoProgresso = new AnimacaoProgresso(fundo);
    animacaoProgresso->setGeometry(x + (largura - 64) / 2, 150, 64, 64);

    labelInfoProgresso = new QLabel(fundo);
    labelInfoProgresso->setObjectName(QStringLiteral("labelInfoProgresso"));
    labelInfoProgresso->setGeometry(x, 216, largura, 40);
    labelInfoProgresso->setAlignment(Qt::AlignCenter);
    labelInfoProgresso->setWordWrap(true);

    ckbSelecionaTudo = new QCheckBox(QStringLiteral("Selecionar todos"), fundo);
    ckbSelecionaTudo->setObjectName(QStringLiteral("ckbSelecionaTudo"));
    ckbSelecionaTudo->setGeometry(x, 259, largura, 20);
    ckbExcluir = new QCheckBox(QStringLiteral("Excluir vídeos da categoria"), fundo);
    ckbExcluir->setObjectName(QStringLiteral("ckbExcluir"));
    ckbExcluir->setGeometry(x, 281, largura, 20);

    btnCopiarVideos = new QPushButton(icone16(8), QStringLiteral("Copiar Vídeos"), fundo);
    btnCopiarVideos->setObjectName(QStringLiteral("btnCopiarVideos"));
    btnCopiarVideos->setGeometry(x, 305, largura, 30);
    btnCopiarVideos->setCursor(Qt::PointingHandCursor);

    gridVideosCanal = new QTableWidget(0, 7, fundo);
    nomeAcessivel(gridVideosCanal, 23);
    gridVideosCanal->setObjectName(QStringLiteral("gridVideosCanal"));
    gridVideosCanal->setGeometry(228, 8, 485, 305);
    gridVideosCanal->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridVideosCanal->setSelectionMode(QAbstractItemView::SingleSelection);
    gridVideosCanal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridVideosCanal->setShowGrid(false);
    gridVideosCanal->setWordWrap(false);
    gridVideosCanal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridVideosCanal->setIconSize(QSize(24, 24));
    gridVideosCanal->verticalHeader()->hide();
    gridVideosCanal->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridVideosCanal->verticalHeader()->setDefaultSectionSize(30);
    QHeaderView* cabecalho = gridVideosCanal->horizontalHeader();
    cabecalho->setSectionsClickable(false);
    cabecalho->setHighlightSections(false);
    cabecalho->setMinimumSectionSize(0);
    cabecalho->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < gridVideosCanal->columnCount(); ++c)
        gridVideosCanal->setHorizontalHeaderItem(c, new QTableWidgetItem());
    for (const int oculta : {colVideoID, colVideoTempo, colVideoDescricao})
        gridVideosCanal->setColumnHidden(oculta, true);
    gridVideosCanal->setColumnWidth(colVideoImage, 36);
    gridVideosCanal->setColumnWidth(colVideoTitulo, 295);
    gridVideosCanal->setColumnWidth(colVideoData, 100);
    gridVideosCanal->setColumnWidth(colVideoCopia, 35);
    // The title takes whatever width the grid has beyond the other columns.
    cabecalho->setSectionResizeMode(colVideoTitulo, QHeaderView::Stretch);
    gridVideosCanal->horizontalHeaderItem(colVideoTitulo)->setText(QStringLiteral("Título"));
    gridVideosCanal->horizontalHeaderItem(colVideoData)->setText(QStringLiteral("Data"));

    labelTotalVideos = new QLabel(fundo);
    labelTotalVideos->setObjectName(QStringLiteral("labelTotalVideos"));
    labelTotalVideos->setGeometry(228, 318, 485, 16);
    labelTotalVideos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(btnListarVideos, &QPushButton::clicked, this, &TformVideoCanal::btnListarVideosClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TformVideoCanal::btnCancelarClick);
    connect(ckbSelecionaTudo, &QCheckBox::clicked, this, &TformVideoCanal::ckbSelecionaTudoClick);
    connect(btnCopiarVideos, &QPushButton::clicked, this, &TformVideoCanal::btnCopiarVideosClick);
}

// Puts the texts of the current language on the window. The opening command calls it before exec,
// while the grid is still empty, so the total starts with the text for no videos.
void TformVideoCanal::prepararAbertura() {
    const Catalogo& t = idioma();
    setWindowTitle(t.texto(126));
    // A settings file written before these two texts existed loads fewer messages: the design's own
    // captions stay then.
    if (!t.texto(210).isEmpty())
        labelUserID->setText(t.texto(210));
    if (!t.texto(211).isEmpty())
        ckbDeletarRepetido->setText(t.texto(211));
    btnListarVideos->setText(t.texto(101));
    btnCancelar->setText(t.texto(55));
    btnCopiarVideos->setText(t.texto(103));
    ckbExcluir->setText(t.texto(105));
    ckbSelecionaTudo->setText(t.texto(104));
    gridVideosCanal->horizontalHeaderItem(colVideoTitulo)->setText(t.texto(25));
    gridVideosCanal->horizontalHeaderItem(colVideoData)->setText(t.texto(26));
    // The order of the three entries must not change: the position chosen is later converted
    // directly to a QuantidadeCanal.
    cmbQtdeListagem->clear();
    cmbQtdeListagem->addItems({t.texto(106), t.texto(107), t.texto(108)});
    btnListarVideos->show();
    btnCancelar->hide();
    atualizarTotal();
}

QSqlDatabase TformVideoCanal::bd() const {
    return nucleo_.bd();
}

const Catalogo& TformVideoCanal::idioma() const {
    return nucleo_.catalogo();
}

void TformVideoCanal::aviso(int mensagem) {
    dialogos::aviso(this, idioma().texto(mensagem));
}

void TformVideoCanal::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous event comes from the window system, for example after minimising; the choice
    // is reset only when the program itself shows the window.
    if (!evento->spontaneous())
        FormShow();
}

void TformVideoCanal::FormShow() {
    cmbQtdeListagem->setCurrentIndex(0);
}

// Closing while a page is awaited gives the listing up; a copy always runs to its end and then
// closes the window itself.
void TformVideoCanal::closeEvent(QCloseEvent* evento) {
    // The copy lets events through between videos, so a close can arrive in the middle of it and
    // has to be refused.
    if (copiando_) {
        evento->ignore();
        return;
    }
    if (listando())
        btnCancelarClick();
    QDialog::closeEvent(evento);
}

// The Escape key comes here without a close event, so the same two checks are needed again.
// QDialog::closeEvent also calls this, by which time the listing has been ended.
void TformVideoCanal::reject() {
    if (copiando_)
        return;
    if (listando())
        btnCancelarClick();
    QDialog::reject();
}

// Uses three texts: message 32 for an empty grid, 33 for one video and 34 for more, the last two
// with the number filled in.
void TformVideoCanal::atualizarTotal() {
    const int n = gridVideosCanal->rowCount();
    if (n == 0)
        labelTotalVideos->setText(idioma().texto(32));
    else
        labelTotalVideos->setText(idioma().formatar(n == 1 ? 33 : 34, {QString::number(n)}));
}

// Reads the tick item without a null test, relying on adicionarLinha to set one in each row.
int TformVideoCanal::marcados() const {
    int n = 0;
    for (int r = 0; r < gridVideosCanal->rowCount(); ++r)
        if (gridVideosCanal->item(r, colVideoCopia)->checkState() == Qt::Checked)
            ++n;
    return n;
}

void TformVideoCanal::btnListarVideosClick() {
    if (listando() || copiando_)
        return;
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("channel listing"));
    if (!vez)
        return;
    // Held until the listing ends, however it ends.
    vezListagem_ = std::make_shared<Ocupacao>(std::move(*vez));
    gridVideosCanal->setRowCount(0);
    // What to list is read once: changing the choices meanwhile changes nothing of this listing.
    const int escolha = qBound(0, cmbQtdeListagem->currentIndex(), 2);
    categoriaListagem_ = categoria_;
    semRepetidos_ = ckbDeletarRepetido->isChecked();

    animacaoProgresso->iniciar();
    btnCopiarVideos->setEnabled(false);
    ckbSelecionaTudo->setEnabled(false);
    cmbQtdeListagem->setEnabled(false);
    ckbDeletarRepetido->setEnabled(false);
    atualizarTotal();
    labelInfoProgresso->setText(idioma().texto(115));
    cancelar = false;
    btnListarVideos->hide();
    btnCancelar->show();

    listagem_ = nucleo_.servico()
                    ->listarCanal(nucleo_.rede(), txtUserName->text(), QuantidadeCanal(escolha))
                    .release();
    listagem_->setParent(this);
    connect(listagem_.data(), &ListagemCanal::paginaLida, this, [this](int inicio) {
        labelInfoProgresso->setText(idioma().formatar(127, {QString::number(inicio)}));
    });
    connect(listagem_.data(), &ListagemCanal::concluida, this, &TformVideoCanal::listagemConcluida);
    connect(listagem_.data(), &ListagemCanal::falhou, this, [this](const QString&) {
        // The videos of the pages read before are not shown either. A refused or missing key of
        // today's service is said in its own words, in a box: the user has something to do.
        const int motivo = listagem_ ? listagem_->mensagemFalha() : 117;
        cancelar = true;
        fimListagem(117);
        if (motivo != 117)
            dialogos::erro(this, idioma().texto(motivo));
    });
    listagem_->iniciar();
}

void TformVideoCanal::btnCancelarClick() {
    cancelar = true;
    if (listando())
        fimListagem(116);
}

// The common end of a listing: stops it, gives the turn back, returns the controls to their idle
// state and shows the given message. The grid is left untouched.
void TformVideoCanal::fimListagem(int mensagem) {
    if (listagem_) {
        listagem_->cancelar();
        // Not deleted at once, because this often runs inside one of the object's own signals, and
        // listagemConcluida goes on reading the list it was passed by reference.
        listagem_->deleteLater();
        listagem_ = nullptr;
    }
    vezListagem_.reset();
    animacaoProgresso->parar();
    btnListarVideos->show();
    btnCancelar->hide();
    cmbQtdeListagem->setEnabled(true);
    ckbDeletarRepetido->setEnabled(true);
    labelInfoProgresso->setText(idioma().texto(mensagem));
}

// Ends the listing first and then fills the grid, using the category and the duplicates choice
// remembered at the start, even if the library window has moved to another category since.
void TformVideoCanal::listagemConcluida(const QList<VideoCanal>& videos) {
    fimListagem(118);
    try {
        for (const VideoCanal& v : videos) {
            // The database is asked only when duplicates are to be left out. A video already in
            // the category gets no row and is not counted in the total.
            if (semRepetidos_ && videoNaCategoria(bd(), v.id, categoriaListagem_))
                continue;
            labelInfoProgresso->setText(idioma().texto(119));
            adicionarLinha(v);
        }
    } catch (const Erro&) {
        // One failed lookup discards the rows added so far, so a partial list is never offered;
        // copying and ticking stay disabled.
        gridVideosCanal->setRowCount(0);
        atualizarTotal();
        labelInfoProgresso->setText(idioma().texto(117));
        return;
    }
    labelInfoProgresso->setText(idioma().texto(120));
    // Enabled even when the list came out empty; a click then answers with message 109.
    btnCopiarVideos->setEnabled(true);
    ckbSelecionaTudo->setEnabled(true);
    atualizarTotal();
    // Leaves the last row selected and in view: with 25 rows that is row 24.
    if (const int n = gridVideosCanal->rowCount(); n > 0) {
        gridVideosCanal->selectRow(n - 1);
        gridVideosCanal->scrollToItem(gridVideosCanal->item(n - 1, colVideoTitulo));
    }
}

// Appends a row and fills all seven columns. Other methods read these items without testing for
// null, so a new column has to be filled here as well.
void TformVideoCanal::adicionarLinha(const VideoCanal& v) {
    const int r = gridVideosCanal->rowCount();
    gridVideosCanal->insertRow(r);
    gridVideosCanal->setItem(r, colVideoID, celula(v.id));
    auto* figura = new QTableWidgetItem(icone24(7), QString());
    figura->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    gridVideosCanal->setItem(r, colVideoImage, figura);
    gridVideosCanal->setItem(r, colVideoTitulo, celula(v.titulo));
    gridVideosCanal->setItem(r, colVideoData, celula(v.data, Qt::AlignCenter));
    auto* copia = new QTableWidgetItem();
    // The flag lets the user change the tick, but the box is drawn only once a check state has
    // been set, hence the explicit unchecked state below.
    copia->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    copia->setCheckState(Qt::Unchecked);
    gridVideosCanal->setItem(r, colVideoCopia, copia);
    // Kept as text; the copy turns it back into a number, and text that is not a number becomes 0.
    gridVideosCanal->setItem(r, colVideoTempo, celula(v.tempo));
    gridVideosCanal->setItem(r, colVideoDescricao, celula(v.descricao));
}

void TformVideoCanal::ckbSelecionaTudoClick() {
    const int n = gridVideosCanal->rowCount();
    if (n == 0)
        return aviso(109);
    // The box has already changed when clicked arrives, so this is the new state and it is applied
    // to each row, whatever was ticked singly.
    const Qt::CheckState estado = ckbSelecionaTudo->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int r = 0; r < n; ++r)
        gridVideosCanal->item(r, colVideoCopia)->setCheckState(estado);
}

void TformVideoCanal::btnCopiarVideosClick() {
    if (listando() || copiando_)
        return;
    // The ticked rows, the category and the channel are read once, before anything is changed.
    QList<LinhaVideo> escolhidos;
    const qint64 categoria = categoria_;
    for (int r = 0; r < gridVideosCanal->rowCount(); ++r) {
        if (gridVideosCanal->item(r, colVideoCopia)->checkState() != Qt::Checked)
            continue;
        LinhaVideo v;
        v.codigo = gridVideosCanal->item(r, colVideoID)->text();
        v.titulo = gridVideosCanal->item(r, colVideoTitulo)->text();
        v.tempo = gridVideosCanal->item(r, colVideoTempo)->text().toLongLong();
        v.data = gridVideosCanal->item(r, colVideoData)->text();
        v.canal = autorCanal;
        v.descricao = gridVideosCanal->item(r, colVideoDescricao)->text();
        v.categoria = categoria;
        v.canalId = txtUserName->text();
        v.tempoSalvo = 0;
        escolhidos.append(v);
    }
    if (escolhidos.isEmpty())
        return aviso(109);
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("channel copy"));
    if (!vez)
        return;
    const QString& nomeCategoria = nomeCategoria_;

    copiando_ = true;
    btnListarVideos->setEnabled(false);
    ckbSelecionaTudo->setEnabled(false);
    const auto liberar = [this, &vez] {
        vez->liberar();
        copiando_ = false;
        btnCopiarVideos->setEnabled(true);
        animacaoProgresso->parar();
        btnListarVideos->setEnabled(true);
        ckbSelecionaTudo->setEnabled(true);
    };
    if (ckbExcluir->isChecked() &&
        dialogos::pergunta(this, idioma().formatar(110, {nomeCategoria}), dialogos::Icone::aviso)) {
        try {
            removerVideosCategoria(bd(), categoria);
        } catch (const Erro&) {
            // Copying on top of what could not be removed is not what was asked for.
            liberar();
            return dialogos::erro(this, idioma().texto(77));
        }
    }

    animacaoProgresso->iniciar();
    btnCopiarVideos->setEnabled(false);
    labelInfoProgresso->setText(idioma().texto(111));
    ResumoImportacao resumo;
    try {
        // One series for the whole copy: the first video the library file refuses as a whole (locked
        // by another program, read-only, disk full) ends it, and the summary says why.
        SerieVideos serie(bd());
        int numero = 0;
        for (const LinhaVideo& v : std::as_const(escolhidos)) {
            QCoreApplication::processEvents();
            ++numero;
            const int copiados = resumo.copiados;
            try {
                if (!guardarNaSerie(serie, v, resumo)) {
                    resumo.paradaEm = numero;
                    break;
                }
            } catch (const Erro&) {
                ++resumo.falhas;
                continue;
            }
            if (resumo.copiados != copiados)
                labelInfoProgresso->setText(idioma().formatar(127, {QString::number(resumo.copiados)}));
        }
    } catch (const Erro&) {
        // The statements could not even be prepared: nothing was copied.
        resumo.falhas = int(escolhidos.size()) - resumo.copiados - resumo.existentes;
    }
    const QString texto = textoResumo(idioma(), resumo);
    // What was copied stays and the summary says so, whether or not the library window could show it.
    try {
        if (depoisDeCopiar_)
            depoisDeCopiar_();
    } catch (const Erro&) {
    }
    liberar();
    labelInfoProgresso->setText(idioma().texto(113));
    // Every video copied or already there: a success; anything refused or stopped: a warning.
    const bool inteira = resumo.falhas == 0 && resumo.parada == BloqueioEscrita::nenhum;
    inteira ? dialogos::informacao(this, texto) : dialogos::aviso(this, texto);
    // On a list of channels the next one may be copied too.
    if (!cmbCanais)
        accept();
}

} // namespace mirvane
