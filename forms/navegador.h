#pragma once

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;
class QWindow;

namespace mirvane {

// The player area. The program uses the web engine; a plain stand-in that only remembers the
// address serves measurements of the program without the engine.
class Navegador : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void navegar(const QUrl& endereco) = 0;
    // Shows a page of ours given as text, as if it had been loaded from the address base (its
    // origin, and the Referer of what it loads).
    virtual void mostrarPagina(const QString& html, const QUrl& base) = 0;
    // Shows a page that came from outside as its bytes and Content-Type, which the engine decodes as if
    // it had loaded them from base.
    virtual void mostrarConteudo(const QByteArray& dados, const QByteArray& tipo, const QUrl& base) = 0;
    // Starts the engine and a page process for pages from base's site, so that the page shown next
    // comes sooner; nothing else changes. The stand-in has nothing to start.
    virtual void preparar(const QUrl& base) { Q_UNUSED(base) }
    virtual void parar() = 0;
    // The address the browser was last sent to (the base address of a page of ours).
    virtual QUrl endereco() const = 0;
    // The page of ours last shown; empty after navegar.
    QString conteudo() const { return conteudo_; }
    // The web view, when there is one.
    virtual QWebEngineView* visao() const { return nullptr; }
    // Offers objeto to the pages shown from now on under nome, over a web channel (qwebchannel.js is
    // put into each page). The stand-in has no pages and ignores it.
    virtual void publicarObjeto(const QString& nome, QObject* objeto) {
        Q_UNUSED(nome)
        Q_UNUSED(objeto)
    }

    // The page shown leaves the full screen it asked for (telaCheiaPedida); nothing when it asked none.
    virtual void sairTelaCheia() {}

    using Fabrica = std::function<Navegador*(QWidget* pai)>;
    // Every player browser is made by the factory; the default one makes web engine browsers.
    static void definirFabrica(Fabrica fabrica);
    static Navegador* criar(QWidget* pai);

signals:
    void carregado(bool ok);
    // The page asked to show an element alone on the screen (the player's own full-screen button), or
    // to leave it; the request is granted, and the window decides how it shows.
    void telaCheiaPedida(bool ligar);

protected:
    QString conteudo_;
};

// The embedded web engine, set up for the player: no scroll bars, no text selection, no context
// menu, no dialogs of its own. Its view (and so the engine, the first time) is made when something is
// to be shown or prepared, once the window is on the screen, so that the window does not wait for it;
// what is asked of it before then is loaded as soon as it is there.
class NavegadorWeb : public Navegador {
    Q_OBJECT
public:
    explicit NavegadorWeb(QWidget* pai);
    ~NavegadorWeb() override;
    void navegar(const QUrl& endereco) override;
    void mostrarPagina(const QString& html, const QUrl& base) override;
    void mostrarConteudo(const QByteArray& dados, const QByteArray& tipo, const QUrl& base) override;
    void preparar(const QUrl& base) override;
    void parar() override;
    QUrl endereco() const override;
    QWebEngineView* visao() const override;
    void publicarObjeto(const QString& nome, QObject* objeto) override;
    void sairTelaCheia() override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarVisao();
    void montarCanal();
    void montarDepois();
    bool janelaExposta() const;

    enum class Pendente { nada, endereco, pagina, conteudo, preparo };
    void carregarPendente();

    QWebEngineView* visao_ = nullptr;
    QUrl pedido_;             // the address last asked for, also while it is still loading
    QByteArray dados_, tipo_; // a page from outside, until it is loaded
    QUrl basePreparo_;
    Pendente pendente_ = Pendente::nada;
    QPointer<QWindow> janelaObservada_;
    QHash<QString, QPointer<QObject>> publicados_;
};

// A dark area that remembers the address it was sent to.
class NavegadorSimples : public Navegador {
    Q_OBJECT
public:
    explicit NavegadorSimples(QWidget* pai);
    void navegar(const QUrl& endereco) override;
    void mostrarPagina(const QString& html, const QUrl& base) override;
    void mostrarConteudo(const QByteArray& dados, const QByteArray& tipo, const QUrl& base) override;
    void parar() override {}
    QUrl endereco() const override { return endereco_; }

private:
    QUrl endereco_;
};

} // namespace mirvane
