#include "frmFeed.h"

#include "adicionarCategoria.h"
#include "base/catalogo.h"
#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "canais/videosAntigos.h"
#include "dialogos.h"
#include "formatos/exportacao.h"
#include "frmMoverCategoria.h"
#include "janelaModal.h"
#include "nomesAcessiveis.h"
#include "nucleo/nucleo.h"
#include "rotuloElidido.h"
#include "youtube/metadados.h"
#include "youtube/registros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

QTableWidget* novaGrade(QWidget* pai, const char* nome, const QList<int>& larguras) {
    auto* grade = new QTableWidget(0, static_cast<int>(larguras.size()), pai);
    grade->setObjectName(QLatin1String(nome));
    grade->setProperty("fundoClaro", true);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setShowGrid(false);
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView* cabecalho = grade->horizontalHeader();
    cabecalho->setSectionsClickable(false);
    cabecalho->setHighlightSections(false);
    cabecalho->setStretchLastSection(false);
    for (int c = 0; c < larguras.size(); ++c) {
        grade->setHorizontalHeaderItem(c, new QTableWidgetItem());
        if (larguras[c] < 0)
            cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
        else
            grade->setColumnWidth(c, larguras[c]);
    }
    return grade;
}

// Text from outside (titles, names): one line, whole in the hint.
QTableWidgetItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    QString linha = texto;
    linha.replace(u'\n', u' ').replace(u'\r', u' ');
    auto* item = new QTableWidgetItem(linha);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alinhamento);
    item->setToolTip(dicaTexto(texto));
    return item;
}

QPushButton* botao(QWidget* pai, const char* nome) {
    auto* b = new QPushButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

QString dataCurta(const QDateTime& quando) {
    return quando.isValid() ? QLocale().toString(quando.toLocalTime().date(), formatoDataCurta()) : QString();
}

QString dataHoraCurta(const QDateTime& quando) {
    if (!quando.isValid())
        return {};
    const QDateTime local = quando.toLocalTime();
    return QLocale().toString(local.date(), formatoDataCurta()) + u' ' +
           QLocale().toString(local.time(), QLocale::ShortFormat);
}

// The duration as the library shows it; unknown stays empty, never 0:00.
QString tempoDe(const LinhaFeed& l, const Catalogo& idioma) {
    if (l.tipo == TipoVideoFeed::aoVivo)
        return textoDuracao(duracaoAoVivo, idioma);
    if (l.tipo == TipoVideoFeed::agendado)
        return textoDuracao(duracaoAgendada, idioma);
    return l.duracao ? textoDuracao(*l.duracao, idioma) : QString();
}

// Refreshes of many channels store one after the other: the lists are read again at most this often.
constexpr int esperaMudancasMs = 400;
constexpr int esperaPalavrasMs = 250;

} // namespace

TformFeed::TformFeed(Nucleo& nucleo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), nucleo_(nucleo),
      esperaPalavras_(new QTimer(this)), esperaMudancas_(new QTimer(this)) {
    setObjectName(QStringLiteral("formFeed"));
    resize(856, 545);
    montarControles();
    aplicarIdioma();
    esperaPalavras_->setSingleShot(true);
    esperaPalavras_->setInterval(esperaPalavrasMs);
    connect(esperaPalavras_, &QTimer::timeout, this, [this] { mostrarFeed(false); });
    esperaMudancas_->setSingleShot(true);
    esperaMudancas_->setInterval(esperaMudancasMs);
    connect(esperaMudancas_, &QTimer::timeout, this, [this] {
        mostrarFeed(true);
        mostrarCanais();
    });

    Seguimento& s = nucleo_.seguimento();
    connect(&s, &Seguimento::feedMudou, this, &TformFeed::mudancasChegaram);
    connect(&s, &Seguimento::canaisMudaram, this, &TformFeed::mudancasChegaram);
    connect(&s, &Seguimento::atualizacaoComecou, this, &TformFeed::mostrarAndamento);
    connect(&s, &Seguimento::andamento, this, &TformFeed::mostrarAndamento);
    connect(&s, &Seguimento::atualizacaoConcluida, this, [this] {
        mostrarAndamento();
        esperaMudancas_->start(0);
    });
    connect(&s, &Seguimento::videosAntigosComecou, this, &TformFeed::mostrarAndamento);
    connect(&s, &Seguimento::videosAntigosConcluidos, this, &TformFeed::videosAntigosChegaram);
    connect(&nucleo_, &Nucleo::assistidoMarcado, this, &TformFeed::mudancasChegaram);
    connect(&nucleo_, &Nucleo::idiomaMudou, this, [this] {
        aplicarIdioma();
        mostrarFeed(true);
        mostrarCanais();
    });
    mostrarCanais();
    mostrarFeed(false);
    mostrarAndamento();
}

TformFeed::~TformFeed() = default;

void TformFeed::executar(Nucleo& nucleo, QWidget* pai) {
    if (!nucleo.biblioteca().disponivel())
        return dialogos::aviso(pai, nucleo.motivoBibliotecaFechada());
    TformFeed feed(nucleo, pai);
    executarModal(pai, feed);
}

const Catalogo& TformFeed::idioma() const {
    return nucleo_.catalogo();
}

QSqlDatabase TformFeed::bd() const {
    return nucleo_.bd();
}

void TformFeed::montarControles() {
    auto* coluna = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    cmbCanalFeed = new QComboBox(this);
    nomeAcessivel(cmbCanalFeed, 576);
    cmbCanalFeed->setObjectName(QStringLiteral("cmbCanalFeed"));
    cmbCanalFeed->setProperty("fundoClaro", true);
    cmbCanalFeed->setMinimumWidth(220);
    cmbCanalFeed->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCanalFeed->setMinimumContentsLength(24);
    connect(cmbCanalFeed, &QComboBox::activated, this, [this] { mostrarFeed(false); });
    filtros->addWidget(cmbCanalFeed);
    ckbSoNovos = new QCheckBox(this);
    ckbSoNovos->setObjectName(QStringLiteral("ckbSoNovos"));
    connect(ckbSoNovos, &QCheckBox::toggled, this, [this] { mostrarFeed(false); });
    filtros->addWidget(ckbSoNovos);
    ckbSemCurtos = new QCheckBox(this);
    ckbSemCurtos->setObjectName(QStringLiteral("ckbSemCurtos"));
    connect(ckbSemCurtos, &QCheckBox::toggled, this, [this] { mostrarFeed(false); });
    filtros->addWidget(ckbSemCurtos);
    filtros->addStretch();
    labelPalavrasFeed = new QLabel(this);
    labelPalavrasFeed->setObjectName(QStringLiteral("labelPalavrasFeed"));
    filtros->addWidget(labelPalavrasFeed);
    txtPalavrasFeed = new QLineEdit(this);
    labelPalavrasFeed->setBuddy(txtPalavrasFeed);
    nomeAcessivel(txtPalavrasFeed, 580);
    txtPalavrasFeed->setObjectName(QStringLiteral("txtPalavrasFeed"));
    txtPalavrasFeed->setProperty("fundoClaro", true);
    txtPalavrasFeed->setClearButtonEnabled(true);
    txtPalavrasFeed->setMinimumWidth(180);
    connect(txtPalavrasFeed, &QLineEdit::textChanged, esperaPalavras_, qOverload<>(&QTimer::start));
    filtros->addWidget(txtPalavrasFeed);
    coluna->addLayout(filtros);

    abasFeed = new QTabWidget(this);
    nomeAcessivel(abasFeed, 574);
    abasFeed->setObjectName(QStringLiteral("abasFeed"));
    coluna->addWidget(abasFeed, 1);

    // The videos.
    auto* abaVideos = new QWidget(abasFeed);
    auto* colunaVideos = new QVBoxLayout(abaVideos);
    gridFeed = novaGrade(abaVideos, "gridFeed", {28, -1, 180, 90, 70});
    nomeAcessivel(gridFeed, 23);
    connect(gridFeed, &QTableWidget::cellDoubleClicked, this, [this] { btnTocarFeedClick(); });
    // A right click on a video: add it to a category, as the button does.
    gridFeed->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridFeed, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        if (gridFeed->rowAt(ponto.y()) < 0)
            return;
        gridFeed->selectRow(gridFeed->rowAt(ponto.y()));
        QMenu menu(this);
        menu.addAction(idioma().texto(584), this, &TformFeed::btnAdicionarFeedClick);
        menu.exec(gridFeed->viewport()->mapToGlobal(ponto));
    });
    colunaVideos->addWidget(gridFeed, 1);
    auto* rodapeVideos = new QHBoxLayout;
    btnTocarFeed = botao(abaVideos, "btnTocarFeed");
    btnAdicionarFeed = botao(abaVideos, "btnAdicionarFeed");
    btnMarcarAssistidos = botao(abaVideos, "btnMarcarAssistidos");
    connect(btnTocarFeed, &QPushButton::clicked, this, &TformFeed::btnTocarFeedClick);
    connect(btnAdicionarFeed, &QPushButton::clicked, this, &TformFeed::btnAdicionarFeedClick);
    connect(btnMarcarAssistidos, &QPushButton::clicked, this, &TformFeed::btnMarcarAssistidosClick);
    for (QPushButton* b : {btnTocarFeed, btnAdicionarFeed, btnMarcarAssistidos})
        rodapeVideos->addWidget(b);
    rodapeVideos->addStretch();
    labelTotalFeed = new QLabel(abaVideos);
    labelTotalFeed->setObjectName(QStringLiteral("labelTotalFeed"));
    rodapeVideos->addWidget(labelTotalFeed);
    rodapeVideos->addSpacing(12);
    labelPaginaFeed = new QLabel(abaVideos);
    labelPaginaFeed->setObjectName(QStringLiteral("labelPaginaFeed"));
    rodapeVideos->addWidget(labelPaginaFeed);
    cmbPaginasFeed = new QComboBox(abaVideos);
    labelPaginaFeed->setBuddy(cmbPaginasFeed);
    nomeAcessivel(cmbPaginasFeed, 92);
    cmbPaginasFeed->setObjectName(QStringLiteral("cmbPaginasFeed"));
    cmbPaginasFeed->setProperty("fundoClaro", true);
    cmbPaginasFeed->setMinimumWidth(70);
    connect(cmbPaginasFeed, &QComboBox::activated, this, &TformFeed::mostrarPagina);
    rodapeVideos->addWidget(cmbPaginasFeed);
    colunaVideos->addLayout(rodapeVideos);
    abasFeed->addTab(abaVideos, QString());

    // The channels.
    auto* abaCanais = new QWidget(abasFeed);
    auto* colunaCanais = new QVBoxLayout(abaCanais);
    auto* seguir = new QHBoxLayout;
    txtSeguirCanal = new QLineEdit(abaCanais);
    nomeAcessivel(txtSeguirCanal, 590);
    txtSeguirCanal->setObjectName(QStringLiteral("txtSeguirCanal"));
    txtSeguirCanal->setProperty("fundoClaro", true);
    connect(txtSeguirCanal, &QLineEdit::returnPressed, this, &TformFeed::btnSeguirCanalClick);
    seguir->addWidget(txtSeguirCanal, 1);
    btnSeguirCanal = botao(abaCanais, "btnSeguirCanal");
    connect(btnSeguirCanal, &QPushButton::clicked, this, &TformFeed::btnSeguirCanalClick);
    seguir->addWidget(btnSeguirCanal);
    colunaCanais->addLayout(seguir);
    gridCanais = novaGrade(abaCanais, "gridCanais", {190, 130, 60, 50, 120, -1});
    nomeAcessivel(gridCanais, 576);
    colunaCanais->addWidget(gridCanais, 1);
    auto* rodapeCanais = new QHBoxLayout;
    btnDeixarSeguir = botao(abaCanais, "btnDeixarSeguir");
    btnAtualizarCanal = botao(abaCanais, "btnAtualizarCanal");
    btnVideosAntigos = botao(abaCanais, "btnVideosAntigos");
    btnExportarInscricoes = botao(abaCanais, "btnExportarInscricoes");
    connect(btnDeixarSeguir, &QPushButton::clicked, this, &TformFeed::btnDeixarSeguirClick);
    connect(btnAtualizarCanal, &QPushButton::clicked, this, &TformFeed::btnAtualizarCanalClick);
    connect(btnVideosAntigos, &QPushButton::clicked, this, &TformFeed::btnVideosAntigosClick);
    connect(btnExportarInscricoes, &QPushButton::clicked, this, &TformFeed::btnExportarInscricoesClick);
    rodapeCanais->addWidget(btnDeixarSeguir);
    rodapeCanais->addWidget(btnAtualizarCanal);
    rodapeCanais->addWidget(btnVideosAntigos);
    rodapeCanais->addStretch();
    rodapeCanais->addWidget(btnExportarInscricoes);
    colunaCanais->addLayout(rodapeCanais);
    abasFeed->addTab(abaCanais, QString());

    // The refresh.
    auto* rodape = new QHBoxLayout;
    btnAtualizarFeed = botao(this, "btnAtualizarFeed");
    btnCancelarAtualizacao = botao(this, "btnCancelarAtualizacao");
    connect(btnAtualizarFeed, &QPushButton::clicked, this, &TformFeed::btnAtualizarFeedClick);
    connect(btnCancelarAtualizacao, &QPushButton::clicked, this, [this] { nucleo_.seguimento().cancelar(); });
    rodape->addWidget(btnAtualizarFeed);
    rodape->addWidget(btnCancelarAtualizacao);
    labelAndamentoFeed = new QLabel(this);
    labelAndamentoFeed->setObjectName(QStringLiteral("labelAndamentoFeed"));
    rodape->addWidget(labelAndamentoFeed, 1);
    coluna->addLayout(rodape);
}

void TformFeed::aplicarIdioma() {
    const Catalogo& t = idioma();
    setWindowTitle(t.texto(574));
    ckbSoNovos->setText(t.texto(578));
    ckbSemCurtos->setText(t.texto(579));
    labelPalavrasFeed->setText(t.texto(580));
    abasFeed->setTabText(0, t.texto(23));
    abasFeed->setTabText(1, t.texto(576));
    const int colunasFeed[] = {591, 25, 27, 56, 28};
    for (int c = 0; c < gridFeed->columnCount(); ++c)
        gridFeed->horizontalHeaderItem(c)->setText(t.texto(colunasFeed[c]));
    const int colunasCanais[] = {27, 545, 23, 591, 593, 594};
    for (int c = 0; c < gridCanais->columnCount(); ++c)
        gridCanais->horizontalHeaderItem(c)->setText(t.texto(colunasCanais[c]));
    btnTocarFeed->setText(t.texto(1));
    btnAdicionarFeed->setText(t.texto(584));
    btnMarcarAssistidos->setText(t.texto(583));
    labelPaginaFeed->setText(t.texto(92));
    txtSeguirCanal->setPlaceholderText(t.texto(590));
    btnSeguirCanal->setText(t.texto(586));
    btnDeixarSeguir->setText(t.texto(587));
    btnAtualizarCanal->setText(t.texto(588));
    btnVideosAntigos->setText(t.texto(720));
    btnExportarInscricoes->setText(t.texto(589));
    btnAtualizarFeed->setText(t.texto(581));
    btnCancelarAtualizacao->setText(t.texto(55));
}

FiltroFeed TformFeed::filtro() const {
    return {cmbCanalFeed->currentData().toString(), ckbSoNovos->isChecked(), txtPalavrasFeed->text(),
            ckbSemCurtos->isChecked()};
}

void TformFeed::mudancasChegaram() {
    if (!esperaMudancas_->isActive())
        esperaMudancas_->start();
}

void TformFeed::mostrarCanais() {
    QList<CanalSeguido> canais;
    try {
        canais = listarCanaisSeguidos(bd());
    } catch (const Erro&) {
    }
    const Catalogo& t = idioma();
    const QString escolhido = canalEscolhido();
    gridCanais->setRowCount(static_cast<int>(canais.size()));
    int linhaEscolhida = -1;
    for (int r = 0; r < canais.size(); ++r) {
        const CanalSeguido& c = canais[r];
        gridCanais->setItem(r, colCanalNome, celula(c.nome.isEmpty() ? c.id : c.nome));
        gridCanais->setItem(r, colCanalId, celula(c.id));
        gridCanais->setItem(r, colCanalVideos,
                            celula(QString::number(c.videos), Qt::AlignRight | Qt::AlignVCenter));
        gridCanais->setItem(r, colCanalNovos,
                            celula(QString::number(c.novos), Qt::AlignRight | Qt::AlignVCenter));
        gridCanais->setItem(r, colCanalAtualizado, celula(dataHoraCurta(c.atualizado)));
        const QString resultado =
            c.resultado.mensagem ? t.formatar(c.resultado.mensagem, {c.resultado.texto}) : t.texto(595);
        QTableWidgetItem* item = celula(resultado);
        if (c.resultado.falhou)
            item->setForeground(QColor(160, 30, 20));
        gridCanais->setItem(r, colCanalResultado, item);
        if (c.id == escolhido)
            linhaEscolhida = r;
    }
    if (linhaEscolhida >= 0)
        gridCanais->selectRow(linhaEscolhida);

    // The channel filter follows the list, keeping its choice.
    const QString filtrado = cmbCanalFeed->currentData().toString();
    cmbCanalFeed->clear();
    cmbCanalFeed->addItem(t.texto(577), QString());
    for (const CanalSeguido& c : std::as_const(canais))
        cmbCanalFeed->addItem(c.nome.isEmpty() ? c.id : c.nome, c.id);
    cmbCanalFeed->setCurrentIndex(std::max(0, cmbCanalFeed->findData(filtrado)));
}

void TformFeed::mostrarFeed(bool manterPagina) {
    const FiltroFeed f = filtro();
    qint64 total = 0;
    try {
        total = contarFeed(bd(), f);
    } catch (const Erro&) {
    }
    const int pagina = manterPagina ? cmbPaginasFeed->currentIndex() : 0;
    const int paginas = totalPaginas(total);
    cmbPaginasFeed->clear();
    for (int p = 1; p <= paginas; ++p)
        cmbPaginasFeed->addItem(QString::number(p));
    cmbPaginasFeed->setCurrentIndex(std::clamp(pagina, 0, std::max(0, paginas - 1)));
    labelTotalFeed->setText(idioma().formatar(598, {QString::number(total)}));
    mostrado_ = f;
    mostrarPagina();
}

void TformFeed::mostrarPagina() {
    const QString escolhido = linhaFeed() >= 0 ? linhas_.value(linhaFeed()).id : QString();
    try {
        linhas_ = listarPaginaFeed(bd(), mostrado_, cmbPaginasFeed->currentIndex() + 1);
    } catch (const Erro&) {
        linhas_.clear();
    }
    const Catalogo& t = idioma();
    gridFeed->setRowCount(static_cast<int>(linhas_.size()));
    for (int r = 0; r < linhas_.size(); ++r) {
        const LinhaFeed& l = linhas_[r];
        gridFeed->setItem(r, colFeedNovo, celula(l.novo ? u"\u25CF"_s : QString(), Qt::AlignCenter));
        gridFeed->setItem(r, colFeedTitulo, celula(l.titulo));
        gridFeed->setItem(r, colFeedCanal, celula(l.canalNome.isEmpty() ? l.canalId : l.canalNome));
        gridFeed->setItem(r, colFeedData, celula(dataCurta(l.publicado), Qt::AlignCenter));
        gridFeed->setItem(r, colFeedTempo, celula(tempoDe(l, t), Qt::AlignCenter));
        if (l.id == escolhido)
            gridFeed->selectRow(r);
    }
}

void TformFeed::mostrarAndamento() {
    const Seguimento& s = nucleo_.seguimento();
    const bool ativo = s.atualizando();
    btnCancelarAtualizacao->setEnabled(ativo);
    btnAtualizarFeed->setEnabled(!ativo);
    btnVideosAntigos->setEnabled(!s.buscandoVideosAntigos());
    if (ativo)
        labelAndamentoFeed->setText(
            idioma().formatar(582, {QString::number(s.feitos()), QString::number(s.total())}));
    else if (s.buscandoVideosAntigos())
        labelAndamentoFeed->setText(idioma().formatar(721, {nomeCanal(s.canalVideosAntigos())}));
    else
        labelAndamentoFeed->clear();
}

QString TformFeed::nomeCanal(const QString& id) const {
    std::optional<CanalSeguido> c;
    try {
        c = lerCanalSeguido(bd(), id);
    } catch (const Erro&) {
    }
    return c && !c->nome.isEmpty() ? c->nome : id;
}

int TformFeed::linhaFeed() const {
    const QModelIndexList linhas = gridFeed->selectionModel()->selectedRows();
    return linhas.isEmpty() ? -1 : linhas.constFirst().row();
}

QString TformFeed::canalEscolhido() const {
    const QModelIndexList linhas = gridCanais->selectionModel()->selectedRows();
    if (linhas.isEmpty())
        return {};
    const QTableWidgetItem* item = gridCanais->item(linhas.constFirst().row(), colCanalId);
    return item ? item->text() : QString();
}

void TformFeed::btnTocarFeedClick() {
    const int linha = linhaFeed();
    if (linha < 0 || linha >= linhas_.size())
        return dialogos::aviso(this, idioma().texto(71));
    PedidoTocar pedido;
    pedido.id = linhas_[linha].id;
    // Next and previous go along the feed as it is listed here.
    pedido.feed = mostrado_;
    const QPointer<TformFeed> eu(this);
    if (nucleo_.tocar(pedido) && eu)
        close();
}

void TformFeed::btnAdicionarFeedClick() {
    const int linha = linhaFeed();
    if (linha < 0 || linha >= linhas_.size())
        return dialogos::aviso(this, idioma().texto(71));
    const LinhaFeed l = linhas_[linha];
    LinhaVideo v;
    v.codigo = l.id;
    v.titulo = l.titulo;
    v.tempo = l.tipo == TipoVideoFeed::aoVivo     ? duracaoAoVivo
              : l.tipo == TipoVideoFeed::agendado ? duracaoAgendada
                                                  : l.duracao.value_or(0);
    v.data = dataCurta(l.publicado);
    v.canal = l.canalNome;
    v.canalId = l.canalId;
    adicionarVideoACategoria(this, nucleo_, v);
}

void TformFeed::btnMarcarAssistidosClick() {
    if (nucleo_.seguimento().marcarAssistidos(mostrado_) < 0)
        dialogos::aviso(this, idioma().texto(77));
}

void TformFeed::btnSeguirCanalClick() {
    const QString texto = txtSeguirCanal->text().trimmed();
    if (texto.isEmpty())
        return dialogos::aviso(this, idioma().texto(558));
    const QPointer<TformFeed> eu(this);
    const Seguimento::Resultado r = nucleo_.seguimento().seguir(texto);
    if (!eu || r.recusado)
        return;
    if (!r.erro.isEmpty())
        return dialogos::erro(this, r.erro);
    txtSeguirCanal->clear();
    const QString nome = r.nome.isEmpty() ? r.id : r.nome + u" ("_s + r.id + u')';
    if (r.estado == EstadoSeguir::existente)
        dialogos::aviso(this, idioma().formatar(567, {nome}));
    mostrarCanais();
}

void TformFeed::btnDeixarSeguirClick() {
    const QString id = canalEscolhido();
    if (id.isEmpty())
        return;
    if (!dialogos::pergunta(this, idioma().formatar(597, {nomeCanal(id)})))
        return;
    if (!nucleo_.seguimento().deixarDeSeguir(id))
        dialogos::aviso(this, idioma().texto(77));
}

void TformFeed::btnAtualizarCanalClick() {
    const QString id = canalEscolhido();
    if (!id.isEmpty())
        nucleo_.seguimento().atualizar({id});
}

void TformFeed::btnVideosAntigosClick() {
    const QString id = canalEscolhido();
    if (!id.isEmpty())
        nucleo_.seguimento().buscarVideosAntigos(id);
}

void TformFeed::videosAntigosChegaram(const ResultadoVideosAntigos& r) {
    mostrarAndamento();
    if (r.cancelado)
        return;
    const Catalogo& t = idioma();
    const QString nome = nomeCanal(r.canal);
    if (r.mensagem)
        return dialogos::erro(this, t.formatar(723, {nome, t.formatar(r.mensagem, {r.texto})}));
    if (r.novos == 0)
        return dialogos::aviso(this, t.formatar(722, {nome}));
    // The channel's feed, at the page where the older ones begin (they are its oldest).
    mostrarCanais();
    cmbCanalFeed->setCurrentIndex(std::max(0, cmbCanalFeed->findData(r.canal)));
    mostrarFeed(false);
    qint64 total = 0;
    try {
        total = contarFeed(bd(), mostrado_);
    } catch (const Erro&) {
    }
    const qint64 primeiro = std::max<qint64>(0, total - r.novos);
    cmbPaginasFeed->setCurrentIndex(std::min<int>(static_cast<int>(primeiro / entradasPorPaginaFeed),
                                                  std::max(0, cmbPaginasFeed->count() - 1)));
    mostrarPagina();
    if (QTableWidgetItem* item =
            gridFeed->item(static_cast<int>(primeiro % entradasPorPaginaFeed), colFeedTitulo))
        gridFeed->scrollToItem(item, QAbstractItemView::PositionAtTop);
    abasFeed->setCurrentIndex(0);
    labelAndamentoFeed->setText(t.formatar(724, {QString::number(r.novos), nome}));
}

void TformFeed::btnAtualizarFeedClick() {
    nucleo_.seguimento().atualizar();
}

void TformFeed::btnExportarInscricoesClick() {
    const QString arquivo = dialogos::arquivoSalvar(this, idioma().texto(550), pastaExportacao(), u"opml"_s);
    if (arquivo.isEmpty())
        return;
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    FormatoInscricoes formato = FormatoInscricoes::opml;
    for (const QString& nome : nomesFormatosInscricoes())
        if (const auto f = formatoInscricoesPorNome(nome); f && extensaoInscricoes(*f) == extensao)
            formato = *f;
    QList<CanalExportado> canais;
    try {
        for (const CanalSeguido& c : listarCanaisSeguidos(bd()))
            canais.append({c.id, c.nome});
        gravarInscricoes(formato, canais, arquivo);
    } catch (const ErroGravacao& e) {
        return dialogos::erro(this, idioma().formatar(328, {motivoGravacao(idioma(), e)}));
    } catch (const Erro& e) {
        // The followed channels could not be read: nothing was written.
        return dialogos::erro(this, idioma().formatar(328, {e.texto()}));
    }
    dialogos::aviso(this, idioma().formatar(573, {QString::number(canais.size()), arquivo}));
}

} // namespace mirvane
