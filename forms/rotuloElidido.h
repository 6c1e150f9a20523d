#pragma once

#include <QLabel>

namespace mirvane {

// A hint that shows outside text as it is: a hint guesses whether its text is markup, so the text
// goes escaped inside a rich-text envelope. Empty stays empty (no hint).
QString dicaTexto(const QString& texto);

// A label for text that comes from outside (a video's title, a category's name): shown as plain text
// on one line, cut short with an ellipsis at the label's width, whole in its hint when cut. It never
// asks its window for more room, so no text can widen a window.
class RotuloElidido : public QLabel {
    Q_OBJECT
public:
    explicit RotuloElidido(QWidget* pai = nullptr);

    // Hide QLabel's own: the text given is the whole text, the label shows what fits.
    void setText(const QString& texto);
    void clear();
    QString textoCompleto() const { return completo_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void elidir();

    QString completo_;
};

} // namespace mirvane
