#include "painelInicio.h"

#include "frmOpcao.h"
#include "rotuloElidido.h"

#include "nucleo/nucleo.h"
#include "nucleo/seguimento.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

#include <memory>

namespace mirvane {

namespace {
constexpr int margemLink = 2;
// The newest videos of the feed the page lists.
constexpr int maximoFeed = 10;

// The links of a list, one a line, in place of those it had; each plays its request through the core.
void preencherLista(QVBoxLayout* caixa, QWidget* lista, Nucleo& nucleo, const char* prefixo,
                    const QList<std::pair<QString, PedidoTocar>>& itens) {
    while (QLayoutItem* item = caixa->takeAt(0)) {
        const std::unique_ptr<QLayoutItem> dono(item);
        if (QWidget* w = item->widget()) {
            // Out of the page at once (a click on it may still be on its way), gone once that is done.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    }
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const auto& [texto, pedido] = itens.at(i);
        auto* link = new LinkInicio(lista);
        link->setObjectName(QLatin1String(prefixo) + QString::number(i));
        link->definirTexto(texto);
        link->setAccessibleName(nucleo.catalogo().formatar(701, {texto}));
        caixa->addWidget(link, 0, Qt::AlignLeft);
        QObject::connect(link, &QAbstractButton::clicked, lista, [lista, &nucleo, pedido] {
            // The play waits for the network: it runs from the event loop, after this click, whose link
            // a new list may replace meanwhile.
            QTimer::singleShot(0, lista, [&nucleo, pedido] { nucleo.tocar(pedido); });
        });
    }
}
} // namespace

LinkInicio::LinkInicio(QWidget* pai) : QAbstractButton(pai) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void LinkInicio::definirTexto(const QString& texto) {
    completo_ = texto;
    updateGeometry();
    atualizarDica();
    update();
}

QString LinkInicio::linha() const {
    // One line: breaks and tabs of a title read as spaces.
    QString l = completo_;
    for (QChar& c : l)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return l;
}

QString LinkInicio::textoMostrado() const {
    // As wide as its hint: the whole line, which the elision's own measure may find a pixel too wide.
    if (width() >= sizeHint().width())
        return linha();
    return fontMetrics().elidedText(linha(), Qt::ElideRight, qMax(0, width() - 2 * margemLink));
}

QSize LinkInicio::sizeHint() const {
    const QFontMetricsF m(font());
    return QSize(qCeil(m.horizontalAdvance(linha())) + 1 + 2 * margemLink,
                 qCeil(m.height()) + 2 * margemLink);
}

QSize LinkInicio::minimumSizeHint() const {
    const QFontMetrics m = fontMetrics();
    return QSize(m.horizontalAdvance(QStringLiteral("\u2026")) + 2 * margemLink, m.height() + 2 * margemLink);
}

void LinkInicio::atualizarDica() {
    const QString mostrado = textoMostrado();
    setToolTip(mostrado == linha() ? QString() : dicaTexto(completo_));
}

void LinkInicio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont fonte = font();
    fonte.setUnderline(underMouse() && isEnabled());
    p.setFont(fonte);
    p.setPen(isEnabled() ? palette().color(QPalette::Link)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect area = rect().adjusted(margemLink, 0, -margemLink, 0);
    // The start side of the window: the right in a language laid out from the right.
    p.drawText(area, int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)),
               textoMostrado());
    if (hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        foco.rect = rect();
        foco.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &p, this);
    }
}

void LinkInicio::resizeEvent(QResizeEvent* evento) {
    QAbstractButton::resizeEvent(evento);
    atualizarDica();
}

void LinkInicio::enterEvent(QEnterEvent* evento) {
    QAbstractButton::enterEvent(evento);
    update();
}

void LinkInicio::leaveEvent(QEvent* evento) {
    QAbstractButton::leaveEvent(evento);
    update();
}

PainelInicio::PainelInicio(Nucleo& nucleo, QWidget* pai) : QScrollArea(pai), nucleo_(nucleo) {
    setObjectName(QStringLiteral("painelInicio"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget(this);
    conteudo->setObjectName(QStringLiteral("conteudoInicio"));
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(22, 18, 22, 18);
    coluna->setSpacing(6);

    const auto rotulo = [conteudo](const char* nome, bool quebra) {
        auto* r = new QLabel(conteudo);
        r->setObjectName(QLatin1String(nome));
        r->setTextFormat(Qt::PlainText);
        r->setWordWrap(quebra);
        return r;
    };
    lblBoasVindas = rotulo("lblBoasVindas", true);
    lblBoasVindas->setProperty("titulo", true);
    coluna->addWidget(lblBoasVindas);
    coluna->addSpacing(4);
    lblComoUsar = rotulo("lblComoUsar", true);
    coluna->addWidget(lblComoUsar);

    coluna->addSpacing(4);
    lblServico = rotulo("lblServico", true);
    coluna->addWidget(lblServico);
    lnkOpcoes = new LinkInicio(conteudo);
    lnkOpcoes->setObjectName(QStringLiteral("lnkOpcoes"));
    coluna->addWidget(lnkOpcoes, 0, Qt::AlignLeft);
    connect(lnkOpcoes, &QAbstractButton::clicked, this, &PainelInicio::abrirOpcoes);

    coluna->addSpacing(12);
    lblTocados = rotulo("lblTocados", true);
    lblTocados->setProperty("secao", true);
    coluna->addWidget(lblTocados);
    lblNenhumTocado = rotulo("lblNenhumTocado", true);
    coluna->addWidget(lblNenhumTocado);
    lstTocados = new QWidget(conteudo);
    lstTocados->setObjectName(QStringLiteral("lstTocados"));
    caixaTocados = new QVBoxLayout(lstTocados);
    caixaTocados->setContentsMargins(8, 0, 0, 0);
    caixaTocados->setSpacing(1);
    coluna->addWidget(lstTocados);

    coluna->addSpacing(12);
    lblFeed = rotulo("lblFeed", true);
    lblFeed->setProperty("secao", true);
    coluna->addWidget(lblFeed);
    lblFeedVazio = rotulo("lblFeedVazio", true);
    coluna->addWidget(lblFeedVazio);
    lstFeed = new QWidget(conteudo);
    lstFeed->setObjectName(QStringLiteral("lstFeed"));
    caixaFeed = new QVBoxLayout(lstFeed);
    caixaFeed->setContentsMargins(8, 0, 0, 0);
    caixaFeed->setSpacing(1);
    coluna->addWidget(lstFeed);
    coluna->addStretch(1);
    setWidget(conteudo);

    connect(&nucleo_, &Nucleo::idiomaMudou, this, &PainelInicio::atualizar);
    // A refresh stores each channel as it comes: the list follows once the event loop is free.
    auto* esperaFeed = new QTimer(this);
    esperaFeed->setSingleShot(true);
    esperaFeed->setInterval(200);
    // Hidden behind the player, it reads the lists again when it shows.
    connect(esperaFeed, &QTimer::timeout, this, [this] {
        if (isVisible())
            listarFeed();
    });
    connect(&nucleo_.seguimento(), &Seguimento::feedMudou, esperaFeed, qOverload<>(&QTimer::start));
    connect(&nucleo_.seguimento(), &Seguimento::canaisMudaram, esperaFeed, qOverload<>(&QTimer::start));
    connect(&nucleo_.configuracao(), &Configuracao::mudou, this, [this](Configuracao::Chave chave) {
        if (chave == Configuracao::Chave::servico || chave == Configuracao::Chave::chaveApi ||
            chave == Configuracao::Chave::instancia)
            aplicarTextos();
    });
    // While a command waits, nothing here starts another.
    connect(&nucleo_.ocupacao(), &EstadoOcupado::mudou, this,
            [conteudo](bool ocupado) { conteudo->setEnabled(!ocupado); });
    // The lists are read when it shows.
    aplicarTextos();
}

void PainelInicio::atualizar() {
    aplicarTextos();
    if (isVisible()) {
        listarTocados();
        listarFeed();
    }
}

void PainelInicio::showEvent(QShowEvent* evento) {
    QScrollArea::showEvent(evento);
    // What was played since it was last made.
    listarTocados();
    listarFeed();
}

void PainelInicio::aplicarTextos() {
    const Catalogo& t = nucleo_.catalogo();
    setAccessibleName(t.texto(700));
    lblBoasVindas->setText(t.texto(341));
    lblComoUsar->setText(t.texto(342));
    const QString servico = t.texto(mensagemNomeServico(nucleo_.configuracao().escolhaServico().servico));
    lblServico->setText(t.formatar(343, {servico}));
    lnkOpcoes->definirTexto(t.texto(344));
    lnkOpcoes->setAccessibleName(t.texto(344));
    lblTocados->setText(t.texto(345));
    lblNenhumTocado->setText(t.texto(346));
    lblFeed->setText(t.texto(702));
    lblFeedVazio->setText(t.texto(703));
}

void PainelInicio::listarTocados() {
    QList<VideoTocado> tocados;
    const bool aberta = nucleo_.bd().isOpen();
    if (aberta) {
        try {
            tocados = ultimosTocados(nucleo_.bd());
        } catch (const Erro&) {
            // A library that cannot be read only leaves the list empty.
        }
    }
    // Without its library the program keeps no such list: nothing of it shows.
    lblTocados->setVisible(aberta);
    lblNenhumTocado->setVisible(aberta && tocados.isEmpty());
    lstTocados->setVisible(!tocados.isEmpty());

    QList<std::pair<QString, PedidoTocar>> itens;
    for (qsizetype i = 0; i < tocados.size() && i < maximoTocados; ++i) {
        const VideoTocado& v = tocados.at(i);
        PedidoTocar pedido;
        pedido.id = v.id;
        pedido.categoria = v.categoria;
        itens.append({v.titulo.isEmpty() ? v.id : v.titulo, pedido});
    }
    preencherLista(caixaTocados, lstTocados, nucleo_, "lnkTocado", itens);
}

void PainelInicio::listarFeed() {
    QList<LinhaFeed> linhas;
    bool segue = false;
    if (nucleo_.bd().isOpen()) {
        try {
            segue = !idsCanaisSeguidos(nucleo_.bd()).isEmpty();
            if (segue)
                linhas = listarPaginaFeed(nucleo_.bd(), FiltroFeed(), 1).mid(0, maximoFeed);
        } catch (const Erro&) {
            // A feed that cannot be read only leaves the list empty.
        }
    }
    // The section is there once a channel is followed.
    lblFeed->setVisible(segue);
    lblFeedVazio->setVisible(segue && linhas.isEmpty());
    lstFeed->setVisible(!linhas.isEmpty());

    const Catalogo& t = nucleo_.catalogo();
    QList<std::pair<QString, PedidoTocar>> itens;
    for (const LinhaFeed& l : linhas) {
        PedidoTocar pedido;
        pedido.id = l.id;
        // Next and previous go along the whole feed, as the feed window lists it unfiltered.
        pedido.feed = FiltroFeed();
        const QString titulo = l.titulo.isEmpty() ? l.id : l.titulo;
        itens.append({l.canalNome.isEmpty() ? titulo : t.formatar(704, {titulo, l.canalNome}), pedido});
    }
    preencherLista(caixaFeed, lstFeed, nucleo_, "lnkFeed", itens);
}

void PainelInicio::abrirOpcoes() {
    if (nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("start page")))
        return;
    TformOpcao::executar(nucleo_, window());
}

} // namespace mirvane
