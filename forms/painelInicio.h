#pragma once

#include <QAbstractButton>
#include <QScrollArea>

class QLabel;
class QVBoxLayout;

namespace mirvane {

class Nucleo;

// A link of the start page: text in the link colour (a title from outside: plain, on one line, cut with
// an ellipsis at its width and whole in its hint), underlined under the
// pointer, reached by Tab and pressed by Space as any button.
class LinkInicio : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkInicio(QWidget* pai = nullptr);
    // Not QAbstractButton's text, which would take an "&" of a title for a shortcut.
    void definirTexto(const QString& texto);
    QString textoCompleto() const { return completo_; }
    // What it shows now (cut at its width).
    QString textoMostrado() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QString linha() const;
    void atualizarDica();

    QString completo_;
};

// The program's own start page in the player area, drawn with widgets so that nothing of the web engine
// runs until a page needs it: what to paste or type, the service in use with a link to Options, the last
// videos played from the library, each a link that plays it in its category through the core, and, once a
// channel is followed, the newest videos of the feed, each a link that plays it along the feed. It follows
// the language, the service, the feed and the busy state by itself.
class PainelInicio : public QScrollArea {
    Q_OBJECT
public:
    PainelInicio(Nucleo& nucleo, QWidget* pai);

    // Reads again what it shows (its lists while it shows: a hidden page reads them when it shows).
    void atualizar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void aplicarTextos();
    void listarTocados();
    void listarFeed();
    void abrirOpcoes();

    Nucleo& nucleo_;
    QLabel* lblBoasVindas = nullptr;
    QLabel* lblComoUsar = nullptr;
    QLabel* lblServico = nullptr;
    LinkInicio* lnkOpcoes = nullptr;
    QLabel* lblTocados = nullptr;
    QLabel* lblNenhumTocado = nullptr;
    QWidget* lstTocados = nullptr;
    QVBoxLayout* caixaTocados = nullptr;
    QLabel* lblFeed = nullptr;
    QLabel* lblFeedVazio = nullptr;
    QWidget* lstFeed = nullptr;
    QVBoxLayout* caixaFeed = nullptr;
};

} // namespace mirvane
