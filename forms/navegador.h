#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;

namespace mirvane {

// The player area. The program uses the web engine; a plain stand-in that only remembers the
// address serves measurements of the program without the engine.
class Navegador : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void navegar(const QUrl& endereco) = 0;
    virtual void parar() = 0;
    // The address the browser was last sent to.
    virtual QUrl endereco() const = 0;
    // The web view, when there is one.
    virtual QWebEngineView* visao() const { return nullptr; }

    using Fabrica = std::function<Navegador*(QWidget* pai)>;
    // Every player browser is made by the factory; the default one makes web engine browsers.
    static void definirFabrica(Fabrica fabrica);
    static Navegador* criar(QWidget* pai);

signals:
    void carregado(bool ok);
};

// The embedded web engine, set up for the player: no scroll bars, no text selection, no context
// menu, no dialogs of its own.
class NavegadorWeb : public Navegador {
    Q_OBJECT
public:
    explicit NavegadorWeb(QWidget* pai);
    void navegar(const QUrl& endereco) override;
    void parar() override;
    QUrl endereco() const override;
    QWebEngineView* visao() const override { return visao_; }

private:
    QWebEngineView* visao_;
    QUrl pedido_; // the address last asked for, also while it is still loading
};

// A dark area that remembers the address it was sent to.
class NavegadorSimples : public Navegador {
    Q_OBJECT
public:
    explicit NavegadorSimples(QWidget* pai);
    void navegar(const QUrl& endereco) override;
    void parar() override {}
    QUrl endereco() const override { return endereco_; }

private:
    QUrl endereco_;
};

} // namespace mirvane
