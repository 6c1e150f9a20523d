#include "navegador.h"

#include <QFile>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <utility>

namespace mirvane {

namespace {

// A static local is built on first use, so a factory can be set from another file's static
// initialisation.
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

// An empty std::function tests false, so passing one to definirFabrica brings the default back.
Navegador* Navegador::criar(QWidget* pai) {
    if (fabrica())
        return fabrica()(pai);
    return new NavegadorWeb(pai);
}

NavegadorWeb::NavegadorWeb(QWidget* pai) : Navegador(pai) {
    // Dark until the engine shows its first page, like the player area it stands for.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
}

NavegadorWeb::~NavegadorWeb() {
    if (janelaObservada_)
        janelaObservada_->removeEventFilter(this);
}

QWebEngineView* NavegadorWeb::visao() const {
    // Asking for the view is needing it: it is made now rather than after the window shows.
    const_cast<NavegadorWeb*>(this)->montarVisao();
    return visao_;
}

void NavegadorWeb::montarVisao() {
    if (visao_)
        return;
    if (janelaObservada_) {
        janelaObservada_->removeEventFilter(this);
        janelaObservada_.clear();
    }
    visao_ = new QWebEngineView(this);
    layout()->addWidget(visao_);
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
    // The player's own full-screen button asks the engine; the window shows the video alone.
    ajustes->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(pagina, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest pedido) {
        pedido.accept();
        emit telaCheiaPedida(pedido.toggleOn());
    });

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
    montarCanal();
    if (isVisible())
        visao_->show();

    // What was asked for before the engine was there.
    carregarPendente();
}

void NavegadorWeb::carregarPendente() {
    if (!visao_)
        return;
    const Pendente pendente = std::exchange(pendente_, Pendente::nada);
    switch (pendente) {
    case Pendente::endereco:
        visao_->load(pedido_);
        break;
    case Pendente::pagina:
        visao_->setHtml(conteudo_, pedido_);
        break;
    case Pendente::conteudo:
        visao_->setContent(dados_, QString::fromLatin1(tipo_), pedido_);
        dados_.clear();
        break;
    case Pendente::preparo:
        // An empty page of that site: the engine starts its process now, and the page shown next reuses it.
        visao_->setHtml(QStringLiteral("<!DOCTYPE html><html><body style=\"background:#000\"></body></html>"),
                        basePreparo_);
        break;
    case Pendente::nada:
        break;
    }
}

// The hash keeps the object even with a view present, because montarCanal() registers from it.
// Before the view exists, keeping it is all that happens.
void NavegadorWeb::publicarObjeto(const QString& nome, QObject* objeto) {
    publicados_.insert(nome, objeto);
    if (visao_)
        montarCanal();
}

// Needs visao_ with its page set. The channel and its client script are added on the first call;
// later calls just register objects. Entries whose object has been destroyed read as null through
// QPointer and are skipped.
void NavegadorWeb::montarCanal() {
    if (publicados_.isEmpty())
        return;
    QWebEnginePage* pagina = visao_->page();
    if (!pagina->webChannel()) {
        auto* canal = new QWebChannel(pagina);
        pagina->setWebChannel(canal);
        // The channel's client script, from the module's own resources, in the page's own world.
        QFile arquivo(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        QWebEngineScript cliente;
        cliente.setName(QStringLiteral("qwebchannel"));
        // Runs before the page's own scripts, which can then use QWebChannel straight away.
        cliente.setInjectionPoint(QWebEngineScript::DocumentCreation);
        cliente.setWorldId(QWebEngineScript::MainWorld);
        cliente.setSourceCode(arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll())
                                                                : QString());
        pagina->scripts().insert(cliente);
    }
    for (auto it = publicados_.cbegin(); it != publicados_.cend(); ++it)
        if (it.value())
            pagina->webChannel()->registerObject(it.key(), it.value());
}

bool NavegadorWeb::janelaExposta() const {
    // The handle is null until the native window has been created, which counts as not exposed.
    const QWindow* janela = window()->windowHandle();
    return janela && janela->isExposed();
}

void NavegadorWeb::montarDepois() {
    // One turn of the event loop later, so that the window is drawn before the engine starts.
    QTimer::singleShot(0, this, &NavegadorWeb::montarVisao);
}

// Chooses how to wait for the window: already exposed, build on the next turn; native window
// present, watch it for its expose event; no handle, build on the next turn anyway. A repeated
// show while waiting, or with the view built, changes nothing.
void NavegadorWeb::showEvent(QShowEvent* evento) {
    Navegador::showEvent(evento);
    if (visao_ || janelaObservada_)
        return;
    if (janelaExposta()) {
        montarDepois();
        return;
    }
    // The engine starts once the window is on the screen: starting it takes longer than showing
    // the window, which would otherwise wait for it.
    janelaObservada_ = window()->windowHandle();
    if (janelaObservada_)
        janelaObservada_->installEventFilter(this);
    else
        montarDepois();
}

bool NavegadorWeb::eventFilter(QObject* objeto, QEvent* evento) {
    // Expose is also sent when a window becomes hidden, hence the isExposed() test. The event is
    // passed on to the base class in either case.
    if (objeto == janelaObservada_ && evento->type() == QEvent::Expose && janelaObservada_->isExposed()) {
        janelaObservada_->removeEventFilter(this);
        janelaObservada_.clear();
        montarDepois();
    }
    return Navegador::eventFilter(objeto, evento);
}

void NavegadorWeb::navegar(const QUrl& endereco) {
    pedido_ = endereco;
    conteudo_.clear();
    pendente_ = Pendente::endereco;
    if (visao_ || janelaExposta())
        montarVisao();
    carregarPendente();
}

void NavegadorWeb::mostrarPagina(const QString& html, const QUrl& base) {
    pedido_ = base;
    conteudo_ = html;
    pendente_ = Pendente::pagina;
    if (visao_ || janelaExposta())
        montarVisao();
    carregarPendente();
}

void NavegadorWeb::mostrarConteudo(const QByteArray& dados, const QByteArray& tipo, const QUrl& base) {
    pedido_ = base;
    conteudo_.clear();
    dados_ = dados;
    tipo_ = tipo;
    pendente_ = Pendente::conteudo;
    if (visao_ || janelaExposta())
        montarVisao();
    carregarPendente();
}

void NavegadorWeb::preparar(const QUrl& base) {
    // Only a browser that has shown nothing yet: a page asked for wins.
    if (visao_ || pendente_ != Pendente::nada)
        return;
    basePreparo_ = base;
    pendente_ = Pendente::preparo;
    if (janelaExposta())
        montarVisao();
}

void NavegadorWeb::sairTelaCheia() {
    if (visao_)
        visao_->page()->triggerAction(QWebEnginePage::ExitFullScreen);
}

void NavegadorWeb::parar() {
    if (visao_)
        visao_->stop();
    // Also drops a request still waiting for the engine, which then starts without a page. pedido_
    // stays, so endereco() keeps its answer.
    pendente_ = Pendente::nada;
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

// The signal is emitted inside the call, so listeners must be connected beforehand; the fields are
// set first so that they read the new values.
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

void NavegadorSimples::mostrarConteudo(const QByteArray& dados, const QByteArray& tipo, const QUrl& base) {
    Q_UNUSED(tipo)
    endereco_ = base;
    conteudo_ = QString::fromUtf8(dados);
    emit carregado(true);
}

} // namespace mirvane
