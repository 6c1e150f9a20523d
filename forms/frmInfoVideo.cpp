#include "frmInfoVideo.h"

#include "janelaModal.h"
#include "conteudoRolavel.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "biblioteca/bancoDados.h"
#include "nucleo/cursorEspera.h"
#include "dialogos.h"
#include "frmBiblioteca.h"
#include "imagens.h"
#include "nucleo/nucleo.h"
#include "rotuloElidido.h"
#include "tarefaMiniatura.h"
#include "nomesAcessiveis.h"
#include "youtube/metadados.h"
#include "youtube/servico.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <memory>

namespace mirvane {

namespace {

QLabel* rotuloHtml(QWidget* pai, const char* nome, const QRect& lugar) {
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    r->setGeometry(lugar);
    r->setTextFormat(Qt::RichText);
    r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return r;
}

QLabel* icone(QWidget* pai, const char* nome, int indice, const QPoint& lugar) {
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    r->setGeometry(QRect(lugar, QSize(24, 24)));
    r->setPixmap(imagem24(indice));
    return r;
}

// The title as many lines of the box as it can fill, the last one cut short with an ellipsis when the
// title goes on past it.
QString tituloQueCabe(const QString& titulo, const QFont& fonte, const QSize& caixa) {
    QString linha = titulo;
    linha.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    const QFontMetrics medidas(fonte);
    const int maximo = qMax(1, caixa.height() / medidas.lineSpacing());
    QTextLayout disposicao(linha, fonte);
    disposicao.beginLayout();
    QStringList linhas;
    while (true) {
        QTextLine l = disposicao.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(caixa.width());
        if (linhas.size() == maximo - 1) {
            linhas.append(
                medidas.elidedText(linha.mid(l.textStart()).trimmed(), Qt::ElideRight, caixa.width()));
            break;
        }
        linhas.append(linha.mid(l.textStart(), l.textLength()).trimmed());
    }
    disposicao.endLayout();
    return linhas.join(u'\n');
}

// "<b>word:</b> value": the value is shown as it is, whatever marks it holds.
QString linhaHtml(const QString& palavra, const QString& valor) {
    return QStringLiteral("<b>") + palavra.toHtmlEscaped() + QStringLiteral(":</b> ") + valor.toHtmlEscaped();
}

// The label's line with the value cut short to the label's width.
void linhaQueCabe(QLabel* rotulo, const QString& palavra, const QString& valor) {
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    const int palavraLargura = QFontMetrics(negrito).horizontalAdvance(palavra + u':') +
                               QFontMetrics(rotulo->font()).horizontalAdvance(u' ');
    const QString cabe =
        QFontMetrics(rotulo->font())
            .elidedText(valor, Qt::ElideRight, qMax(0, rotulo->width() - palavraLargura - 2));
    rotulo->setText(linhaHtml(palavra, cabe));
    rotulo->setToolTip(cabe == valor ? QString() : dicaTexto(valor));
}

} // namespace

TformInfoVideo::TformInfoVideo(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formInfoVideo"));
    // The controls stand on a content of the designed size, which scrolls on a screen too small for it.
    QWidget* const fundo = conteudoRolavel(this, QSize(405, 527));

    imgVideo = new QLabel(fundo);
    imgVideo->setObjectName(QStringLiteral("imgVideo"));
    imgVideo->setGeometry(16, 14, 160, 105);
    imgVideo->setScaledContents(true);
    imgVideo->setStyleSheet(
        QStringLiteral("#imgVideo { background-color: #1e1e1e; border: 1px solid #3a3a3a; }"));

    // Beside the picture: channel, date, duration.
    sImage5 = icone(fundo, "sImage5", 3, QPoint(188, 22));
    labelCanal = rotuloHtml(fundo, "labelCanal", QRect(218, 22, 175, 24));
    sImage6 = icone(fundo, "sImage6", 4, QPoint(188, 54));
    labelPublicado = rotuloHtml(fundo, "labelPublicado", QRect(218, 54, 175, 24));
    sImage7 = icone(fundo, "sImage7", 5, QPoint(188, 86));
    labelTempo = rotuloHtml(fundo, "labelTempo", QRect(218, 86, 175, 24));

    labelTitulo = new QLabel(fundo);
    labelTitulo->setObjectName(QStringLiteral("labelTitulo"));
    labelTitulo->setGeometry(16, 130, 372, 43);
    labelTitulo->setTextFormat(Qt::PlainText);
    labelTitulo->setAlignment(Qt::AlignCenter);
    labelTitulo->setWordWrap(true);
    QFont grande(QStringLiteral("Segoe UI"));
    grande.setPixelSize(15);
    labelTitulo->setFont(grande);
    auto* sombra = new QGraphicsDropShadowEffect(labelTitulo);
    sombra->setOffset(1, 1);
    sombra->setBlurRadius(3);
    sombra->setColor(Qt::black);
    labelTitulo->setGraphicsEffect(sombra);

    // Under the title: views, likes, dislikes (placed once their texts are known).
    sImage2 = icone(fundo, "sImage2", 0, QPoint(16, 192));
    labelVisualizacao = rotuloHtml(fundo, "labelVisualizacao", QRect(44, 192, 100, 24));
    sImage3 = icone(fundo, "sImage3", 1, QPoint(150, 192));
    labelGostei = rotuloHtml(fundo, "labelGostei", QRect(178, 192, 80, 24));
    sImage4 = icone(fundo, "sImage4", 2, QPoint(264, 192));
    labelNaoGostei = rotuloHtml(fundo, "labelNaoGostei", QRect(292, 192, 96, 24));

    QFont negrito = font();
    negrito.setBold(true);
    labelTituloInfo = new QLabel(fundo);
    labelTituloInfo->setObjectName(QStringLiteral("labelTituloInfo"));
    labelTituloInfo->setGeometry(16, 236, 372, 16);
    labelTituloInfo->setFont(negrito);
    txtTitulo = new QLineEdit(fundo);
    nomeAcessivel(txtTitulo, 25);
    labelTituloInfo->setBuddy(txtTitulo);
    txtTitulo->setObjectName(QStringLiteral("txtTitulo"));
    txtTitulo->setGeometry(16, 254, 372, 21);
    txtTitulo->setMaxLength(INT_MAX); // a long title comes back whole

    labelDescricao = new QLabel(fundo);
    labelDescricao->setObjectName(QStringLiteral("labelDescricao"));
    labelDescricao->setGeometry(16, 284, 372, 16);
    labelDescricao->setFont(negrito);
    txtDescricao = new QPlainTextEdit(fundo);
    nomeAcessivel(txtDescricao, 57);
    labelDescricao->setBuddy(txtDescricao);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setGeometry(16, 302, 372, 166);
    txtDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescricao->setTabChangesFocus(true);

    btnSeguirCanal = new QPushButton(fundo);
    btnSeguirCanal->setObjectName(QStringLiteral("btnSeguirCanal"));
    btnSeguirCanal->setGeometry(218, 112, 170, 18);
    btnSeguirCanal->setCursor(Qt::PointingHandCursor);
    btnSeguirCanal->setAutoDefault(false);
    btnSeguirCanal->setFlat(true);
    btnSeguirCanal->setStyleSheet(
        QStringLiteral("#btnSeguirCanal { text-align: left; color: #8fc1ff; padding: 0; }"));

    btnOK = new QPushButton(icone16(8), QStringLiteral("OK"), fundo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(79, 480, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    btnCancelar = new QPushButton(icone16(9), QStringLiteral("Cancelar"), fundo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(209, 480, 116, 33);
    btnCancelar->setCursor(Qt::PointingHandCursor);
    btnCancelar->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txtTitulo, txtDescricao);
    setTabOrder(txtDescricao, btnOK);
    setTabOrder(btnOK, btnCancelar);
}

void TformInfoVideo::preencher(const Catalogo& t, const QStringList& d, const QString& titulo,
                               const QString& descricao) {
    setWindowTitle(t.texto(48));
    labelTituloInfo->setText(t.texto(25));
    labelDescricao->setText(t.texto(57));
    btnOK->setText(t.texto(54));
    btnCancelar->setText(t.texto(55));
    btnSeguirCanal->setText(t.texto(575));
    labelGostei->setText(linhaHtml(t.texto(52), d.value(0)));
    labelNaoGostei->setText(linhaHtml(t.texto(53), d.value(1)));
    labelVisualizacao->setText(linhaHtml(t.texto(5), d.value(5)));
    // Beside the picture the place is fixed: a value too long for it (a channel name, mostly) ends in an
    // ellipsis and shows whole in the label's hint.
    // "X": a duration the lookup did not give (a video looked up without the API key).
    linhaQueCabe(labelTempo, t.texto(28),
                 d.value(3) == QLatin1String("X") ? d.value(3) : textoDuracao(d.value(3).toLongLong(), t));
    linhaQueCabe(labelPublicado, t.texto(56), d.value(6));
    linhaQueCabe(labelCanal, t.texto(27), d.value(7));
    distribuirContagens();

    tituloOriginal_ = titulo;
    descricaoOriginal_ = descricao;
    // A title longer than the heading's two lines shows whole in its hint, and in the box below.
    const QString cabe = tituloQueCabe(titulo, labelTitulo->font(), labelTitulo->size());
    labelTitulo->setText(cabe);
    labelTitulo->setToolTip(cabe == titulo ? QString() : dicaTexto(titulo));
    txtTitulo->setText(titulo);
    txtTitulo->setCursorPosition(0);
    tituloMostrado_ = txtTitulo->text();
    txtDescricao->setPlainText(descricao);
    descricaoMostrada_ = descricaoDaCaixa();
}

// The three counts share one row when they fit in it, else two; each row is centred in the band
// between the title and the title box.
void TformInfoVideo::distribuirContagens() {
    const std::pair<QLabel*, QLabel*> itens[] = {
        {sImage2, labelVisualizacao}, {sImage3, labelGostei}, {sImage4, labelNaoGostei}};
    constexpr int esquerda = 16, largura = 372, topo = 178, altura = 52, espaco = 14, alturaLinha = 24;
    const auto larguraDe = [](QLabel* rotulo) { return 28 + rotulo->sizeHint().width(); };
    QList<QList<int>> linhas{{}};
    int usada = 0;
    for (int i = 0; i < 3; ++i) {
        const int w = larguraDe(itens[i].second);
        if (!linhas.last().isEmpty() && usada + espaco + w > largura) {
            linhas.append(QList<int>());
            usada = 0;
        }
        usada += (linhas.last().isEmpty() ? 0 : espaco) + w;
        linhas.last().append(i);
    }
    int y = topo + (altura - int(linhas.size()) * alturaLinha - (int(linhas.size()) - 1) * 4) / 2;
    for (const QList<int>& linha : std::as_const(linhas)) {
        int total = 0;
        for (int i : linha)
            total += larguraDe(itens[i].second);
        // One row spreads over the whole width; a shorter row keeps its items together, centred.
        const int folga =
            linha.size() > 1 && linhas.size() == 1 ? (largura - total) / (int(linha.size()) - 1) : espaco;
        int x = esquerda + (linhas.size() == 1 && linha.size() > 1
                                ? 0
                                : (largura - total - folga * (int(linha.size()) - 1)) / 2);
        for (int i : linha) {
            const int w = qMin(larguraDe(itens[i].second), largura);
            itens[i].first->move(x, y);
            itens[i].second->setGeometry(x + 28, y, w - 28, alturaLinha);
            x += w + folga;
        }
        y += alturaLinha + 4;
    }
}

QString TformInfoVideo::descricaoDaCaixa() const {
    // The raw text keeps non-breaking spaces; paragraph marks become the line breaks typed.
    QString texto = txtDescricao->document()->toRawText();
    texto.replace(QChar::ParagraphSeparator, u'\n');
    texto.replace(QChar::LineSeparator, u'\n');
    return texto;
}

// The boxes change some texts as they show them (a carriage return before a line break, for one):
// a text the user left as it was shown goes back exactly as it came.
QString TformInfoVideo::tituloDigitado() const {
    return txtTitulo->text() == tituloMostrado_ ? tituloOriginal_ : txtTitulo->text();
}

QString TformInfoVideo::descricaoDigitada() const {
    const QString texto = descricaoDaCaixa();
    return texto == descricaoMostrada_ ? descricaoOriginal_ : texto;
}

// --- The library's command -------------------------------------------------------------------------------

namespace {

// What one details request keeps from its start to its end.
struct PedidoDetalhes {
    int posicaoAntiga = -1;
    QString id;
    qint64 categoria = 0;
    std::unique_ptr<CursorEspera> cursor;
    QString erroMiniatura;
};

} // namespace

void TformBiblioteca::mpopVideoInfoClick() {
    // Held for the lookup; the picture may download while other commands run, other details included.
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("video details"));
    if (!vez)
        return;
    const std::optional<int> escolhido = videoEscolhido();
    if (!escolhido)
        return;
    const int linha = *escolhido;

    auto pedido = std::make_shared<PedidoDetalhes>();
    pedido->posicaoAntiga = linha;
    pedido->id = gridVideos->item(linha, colVideoID)->text();
    pedido->categoria = codigoCategoria.toLongLong();
    const std::unique_ptr<ServicoYouTube> servico = nucleo_.servico();

    // The live figures first, from the service the settings choose; the lookup waits for the network
    // while the interface keeps running.
    const QPointer<TformBiblioteca> eu(this);
    QStringList detalhes;
    {
        CursorEspera cursor;
        try {
            detalhes = servico->consultarDetalhes(nucleo_.rede(), pedido->id);
        } catch (const Erro& e) {
            cursor.restaurar();
            vez->liberar();
            if (!eu || !isVisible())
                return;
            // A refused key, a video the service does not give and a changed page say why, as
            // everywhere else; any other failure says what failed, and how.
            const QString geral = idioma().formatar(201, {e.texto()});
            const QString texto = textoErroServico(e, *servico, idioma(), geral);
            if (texto == geral)
                dialogos::erroGeral(geral, this);
            else
                dialogos::erro(this, texto);
            return;
        }
    }
    vez->liberar();
    // Closed meanwhile: nobody is left to show the details to.
    if (!eu || !isVisible())
        return;

    // The window belongs to this one: closing the library takes a pending request with it.
    auto* janela = new TformInfoVideo(this);
    centralizarJanela(this, janela);
    pedido->cursor = std::make_unique<CursorEspera>();
    const auto guardado = lerTituloDescricao(bd(), pedido->id, pedido->categoria);
    janela->preencher(idioma(), detalhes, guardado.first, guardado.second);
    // The channel of the details (their last text), else the one the library keeps with the video.
    const QString idCanal = detalhes.value(9) != QStringLiteral("X") && !detalhes.value(9).isEmpty()
                                ? detalhes.value(9)
                                : gridVideos->item(linha, colVideoCanalID)->text();
    const QString nomeCanal = detalhes.value(7) != QStringLiteral("X") ? detalhes.value(7) : QString();
    connect(janela->btnSeguirCanal, &QPushButton::clicked, janela,
            [this, janela, idCanal, nomeCanal, id = pedido->id] {
                Seguimento& seguimento = nucleo_.seguimento();
                const Seguimento::Resultado r = idCanal.isEmpty()
                                                    ? seguimento.seguirCanalDoVideo(id)
                                                    : seguimento.seguirCanal(idCanal, nomeCanal);
                if (r.recusado)
                    return;
                if (!r.erro.isEmpty())
                    return dialogos::erro(janela, r.erro);
                dialogos::aviso(janela, idioma().formatar(r.estado == EstadoSeguir::novo ? 566 : 567,
                                                          {r.nome.isEmpty() ? r.id : r.nome}));
            });

    // The library stays usable while the picture downloads; the window shows once it has come or failed.
    baixarMiniaturaPara(janela, pedido->id, [this, janela, pedido](const ResultadoMiniatura& miniatura) {
        if (!miniatura.imagem.isNull())
            janela->imgVideo->setPixmap(QPixmap::fromImage(miniatura.imagem));
        pedido->erroMiniatura = miniatura.erro;
        pedido->cursor.reset();
        connect(janela, &QDialog::finished, this, [this, janela, pedido](int resultado) {
            janela->deleteLater();
            concluirDetalhes(resultado == QDialog::Accepted ? janela : nullptr, pedido->posicaoAntiga,
                             pedido->id, pedido->categoria);
            if (!pedido->erroMiniatura.isEmpty())
                dialogos::erroGeral(idioma().formatar(200, {pedido->erroMiniatura}), this);
        });
        janela->setWindowModality(Qt::ApplicationModal);
        janela->show();
    });
}

void TformBiblioteca::concluirDetalhes(const TformInfoVideo* confirmada, int posicaoAntiga, const QString& id,
                                       qint64 categoria) {
    // The page may have changed while the picture downloaded: the cell changed is the video's own.
    const auto doVideo = [&](int r) {
        return r >= 0 && r < gridVideos->rowCount() && gridVideos->item(r, colVideoID)->text() == id &&
               gridVideos->item(r, colVideoCategoria)->text() == QString::number(categoria);
    };
    int linha = posicaoAntiga;
    for (int r = 0; r < gridVideos->rowCount() && !doVideo(linha); ++r)
        linha = r;
    if (!doVideo(linha))
        linha = -1;
    if (confirmada) {
        const QString titulo = confirmada->tituloDigitado();
        try {
            gravarTituloDescricao(bd(), titulo, confirmada->descricaoDigitada(), id, categoria);
            if (linha >= 0)
                gridVideos->item(linha, colVideoTitulo)->setText(titulo);
        } catch (const Erro&) {
            falha(77);
        }
    }
    selecionarVideo(linha >= 0 ? linha : posicaoAntiga);
}

} // namespace mirvane
