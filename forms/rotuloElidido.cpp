/*
 * Shows a text on one line, shortened to the label's width. The whole text stays in completo_, and
 * elidir() works out the visible part from it again after a new text, a resize or a font or style
 * change.
 */
#include "rotuloElidido.h"

#include <QEvent>
#include <QFontMetrics>

namespace mirvane {

QString dicaTexto(const QString& texto) {
    if (texto.isEmpty())
        return {};
    return QStringLiteral("<qt>") + texto.toHtmlEscaped() + QStringLiteral("</qt>");
}

RotuloElidido::RotuloElidido(QWidget* pai) : QLabel(pai) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void RotuloElidido::setText(const QString& texto) {
    completo_ = texto;
    elidir();
}

void RotuloElidido::clear() {
    setText(QString());
}

// Zero width with the Ignored policy keeps the text's length out of the layout.
QSize RotuloElidido::sizeHint() const {
    return QSize(0, QLabel::sizeHint().height());
}

QSize RotuloElidido::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

void RotuloElidido::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    elidir();
}

void RotuloElidido::changeEvent(QEvent* evento) {
    QLabel::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        elidir();
}

void RotuloElidido::elidir() {
    // One line: breaks and tabs of a title read as spaces.
    QString linha = completo_;
    for (QChar& c : linha)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    // A negative indent means automatic and counts as 0. Contents 100 wide, margin 2 and indent 5
    // leave 100 - 4 - 5 = 91.
    const int largura = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
    const QString cabe = fontMetrics().elidedText(linha, Qt::ElideRight, qMax(0, largura));
    QLabel::setText(cabe);
    setToolTip(cabe == linha ? QString() : dicaTexto(completo_));
}

} // namespace mirvane
