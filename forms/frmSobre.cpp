#include "frmSobre.h"

#include "janelaModal.h"
#include "abrirEndereco.h"
#include "nucleo/cursorEspera.h"
#include "dialogos.h"
#include "imagens.h"
#include "nomesAcessiveis.h"
#include "nucleo/nucleo.h"
#include "unitFuncoes.h"

#include <QDate>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace mirvane {

namespace {
// Shown in the language's short date.
const QDate dataLancamento(2015, 3, 10);
} // namespace

QString montarTextoSobre(const Catalogo& catalogo, const QString& versao) {
    // The version comes from a file a user can edit: it is shown as text, never as markup.
    return formatarMensagem(QStringLiteral("%s<br><br><b>%s </b>%s<br><b>%s </b>%s<br>"),
                            {QStringLiteral("Mirvane"), catalogo.texto(147), versao.toHtmlEscaped(),
                             catalogo.texto(12), QLocale().toString(dataLancamento, formatoDataCurta())});
}

// Draws in logical units of 100 by 41 whatever the scale: at 2 the pixmap has 200 by 82 pixels and
// the same coordinates still fit.
QPixmap logotipoPrograma(qreal escala) {
    const QSize tamanho(100, 41);
    QPixmap logo(tamanho * escala);
    // Has to be set before the painter starts, which takes its coordinate scale from the pixmap.
    logo.setDevicePixelRatio(escala);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The icon's red box without the empty square around it, at the left, full height.
    QSvgRenderer icone(QStringLiteral(":/imagens/mirvane.svg"));
    icone.setViewBox(QRectF(13, 46, 230, 164));
    const qreal alturaIcone = 30;
    // Keeps the proportions of the view box: 30 * 230 / 164 is about 42.1, so the text starts at
    // about 46.1 and has about 53.9 left.
    const qreal larguraIcone = alturaIcone * 230 / 164;
    icone.render(&p, QRectF(0, (tamanho.height() - alturaIcone) / 2, larguraIcone, alturaIcone));
    QFont fonte(p.font());
    fonte.setBold(true);
    fonte.setPixelSize(15);
    p.setFont(fonte);
    p.setPen(QColor(0xe4, 0xe4, 0xe4));
    const QRectF areaTexto(larguraIcone + 4, 0, tamanho.width() - larguraIcone - 4, tamanho.height());
    p.drawText(areaTexto, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mirvane"));
    return logo;
}

TformSobre::TformSobre(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("formSobre"));
    setFixedSize(451, 199);

    sImage1 = new QLabel(this);
    sImage1->setObjectName(QStringLiteral("sImage1"));
    sImage1->setGeometry(8, 70, 100, 41);
    sImage1->setPixmap(logotipoPrograma(devicePixelRatioF()));

    InfoSobre = new QLabel(this);
    InfoSobre->setObjectName(QStringLiteral("InfoSobre"));
    InfoSobre->setTextFormat(Qt::RichText);
    InfoSobre->move(129, 36);

    // The link label shows the maker's address and opens exactly that text.
    webLink2 = new QLabel(this);
    nomeAcessivel(webLink2, 665);
    webLink2->setObjectName(QStringLiteral("webLink2"));
    webLink2->setTextFormat(Qt::RichText);
    webLink2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    webLink2->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    webLink2->setOpenExternalLinks(false);
    connect(webLink2, &QLabel::linkActivated, this,
            [](const QString& endereco) { abrirEndereco(QUrl(endereco)); });

    btnOK = new QPushButton(icone16(8), QString(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(314, 150, 116, 33);
    btnOK->setCursor(Qt::PointingHandCursor);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TformSobre::preparar(const Catalogo& catalogo, const QString& versao) {
    setWindowTitle(catalogo.texto(89));
    InfoSobre->setText(montarTextoSobre(catalogo, versao));
    // The constructor only placed this label; its size follows from the text and has to be taken
    // again after each change.
    InfoSobre->adjustSize();
    const QString site = enderecos().fabricante;
    webLink2->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(site.toHtmlEscaped(), site.toHtmlEscaped()));
    // Right-justified at its designed right edge; a long address grows to the left.
    const int largura = qMax(130, webLink2->sizeHint().width());
    // The right edge stays at 259: a hint of 180 gives x 79 and width 180, while a hint of 100 is
    // raised to 130 and gives x 129.
    webLink2->setGeometry(129 + 130 - largura, 159, largura, webLink2->sizeHint().height());
    btnOK->setText(catalogo.texto(54));
}

void TformSobre::executar(const Nucleo& nucleo, QWidget* dono) {
    TformSobre sobre(dono);
    sobre.preparar(nucleo.catalogo(), nucleo.configuracao().texto(Configuracao::Chave::versao));
    executarModal(dono, sobre);
}

void abrirAjuda(const Nucleo& nucleo) {
    abrirEndereco(QUrl(paginaSite(QStringLiteral("/ajuda"), nucleo.catalogo().id())));
}

void verificarAtualizacoes(Nucleo& nucleo, QWidget* dono) {
    auto vez = nucleo.ocupacao().ocupar(QStringLiteral("update check"));
    if (!vez)
        return;
    const int instalado = nucleo.configuracao().inteiro(Configuracao::Chave::versaoAtualizacao);
    // The busy state and the hourglass last until the answer is in; the window keeps working meanwhile.
    auto ocupacao = std::make_shared<Ocupacao>(std::move(*vez));
    auto cursor = std::make_shared<CursorEspera>();
    const Catalogo& idioma = nucleo.catalogo();
    verificarAtualizacao(nucleo.rede(), dono, [dono, &idioma, ocupacao, cursor, instalado](int novo) {
        cursor->restaurar();
        ocupacao->liberar();
        if (novo <= -1)
            dialogos::erro(dono, idioma.texto(146));
        else if (instalado < novo) {
            if (dialogos::pergunta(dono, idioma.texto(144), dialogos::Icone::aviso))
                abrirEndereco(QUrl(enderecoPaginaProduto()));
        } else
            dialogos::informacao(dono, idioma.texto(145));
    });
}

} // namespace mirvane
