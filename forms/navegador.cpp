#include "navegador.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace mirvane {

namespace {

Navegador::Fabrica& fabrica() {
    static Navegador::Fabrica f;
    return f;
}

// Pages of the player show no dialogs of their own (script alerts, confirmations, prompts).
class PaginaSilenciosa : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

} // namespace

void Navegador::definirFabrica(Fabrica f) {
    fabrica() = std::move(f);
}

Navegador* Navegador::criar(QWidget* pai) {
    if (fabrica())
        return fabrica()(pai);
    return new NavegadorWeb(pai);
}

NavegadorWeb::NavegadorWeb(QWidget* pai) : Navegador(pai), visao_(new QWebEngineView(this)) {
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(visao_);
    auto* pagina = new PaginaSilenciosa(visao_);
    pagina->setBackgroundColor(Qt::black);
    visao_->setPage(pagina);
    visao_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* ajustes = pagina->settings();
    ajustes->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    ajustes->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    ajustes->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    ajustes->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    ajustes->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    ajustes->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);

    QWebEngineScript semSelecao;
    semSelecao.setName(QStringLiteral("semSelecao"));
    semSelecao.setInjectionPoint(QWebEngineScript::DocumentReady);
    semSelecao.setWorldId(QWebEngineScript::ApplicationWorld);
    semSelecao.setSourceCode(
        QStringLiteral("(function(){var s=document.createElement('style');"
                       "s.textContent='*{-webkit-user-select:none;user-select:none}';"
                       "(document.head||document.documentElement).appendChild(s);})();"));
    pagina->scripts().insert(semSelecao);
    connect(visao_, &QWebEngineView::loadFinished, this, &Navegador::carregado);
}

void NavegadorWeb::navegar(const QUrl& endereco) {
    pedido_ = endereco;
    conteudo_.clear();
    visao_->load(endereco);
}

void NavegadorWeb::mostrarPagina(const QString& html, const QUrl& base) {
    pedido_ = base;
    conteudo_ = html;
    visao_->setHtml(html, base);
}

void NavegadorWeb::parar() {
    visao_->stop();
}

QUrl NavegadorWeb::endereco() const {
    return pedido_;
}

NavegadorSimples::NavegadorSimples(QWidget* pai) : Navegador(pai) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

void NavegadorSimples::navegar(const QUrl& endereco) {
    endereco_ = endereco;
    conteudo_.clear();
    emit carregado(true);
}

void NavegadorSimples::mostrarPagina(const QString& html, const QUrl& base) {
    endereco_ = base;
    conteudo_ = html;
    emit carregado(true);
}

} // namespace mirvane
