#include "frmPesquisa.h"

#include "adicionarCategoria.h"
#include "ancoras.h"
#include "dialogos.h"
#include "nomesAcessiveis.h"

#include "base/enderecos.h"
#include "base/espera.h"
#include "base/textoJson.h"
#include "biblioteca/bancoDados.h"
#include "nucleo/nucleo.h"
#include "youtube/servico.h"
#include "youtube/videoEndereco.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace mirvane {

namespace {

class PaginaResultados : public QWebEnginePage {
public:
    PaginaResultados(TformPesquisa* janela, QObject* pai) : QWebEnginePage(pai), janela_(janela) {}

protected:
    bool acceptNavigationRequest(const QUrl& endereco, NavigationType, bool) override {
        return janela_->webPesquisaBeforeNavigate2(endereco);
    }

private:
    TformPesquisa* janela_;
};

} // namespace

TformPesquisa::TformPesquisa(Nucleo& nucleo, QWidget* principal)
    : QWidget(nullptr, Qt::Tool), nucleo_(nucleo), principal_(principal) {
    setObjectName(QStringLiteral("formPesquisa"));
    setWindowTitle(QStringLiteral("Resultado Busca"));
    resize(249, 456);

    painelFiltro = new QWidget(this);
    painelFiltro->setObjectName(QStringLiteral("painelFiltro"));
    painelFiltro->setGeometry(0, 456 - 63, 249, 63);
    Ancoras::ancorar(painelFiltro, ancoraEsquerda | ancoraDireita | ancoraBase);

    labelDataEnvio = new QLabel(QStringLiteral("Data Envio:"), painelFiltro);
    labelDataEnvio->setObjectName(QStringLiteral("labelDataEnvio"));
    labelDataEnvio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelDataEnvio->setGeometry(4, 8, 90, 21);
    cmbDataEnvio = new QComboBox(painelFiltro);
    nomeAcessivel(cmbDataEnvio, 12);
    labelDataEnvio->setBuddy(cmbDataEnvio);
    cmbDataEnvio->setObjectName(QStringLiteral("cmbDataEnvio"));
    cmbDataEnvio->setProperty("fundoClaro", true);
    cmbDataEnvio->setGeometry(100, 8, 141, 21);
    cmbDataEnvio->addItems(
        {QStringLiteral("nenhuma"), QStringLiteral("hoje"), QStringLiteral("semana"), QStringLiteral("mes")});
    cmbDataEnvio->setCurrentIndex(0);
    Ancoras::ancorar(cmbDataEnvio, ancoraEsquerda | ancoraTopo | ancoraDireita);

    labelClassificacao = new QLabel(QStringLiteral("Classificação:"), painelFiltro);
    labelClassificacao->setObjectName(QStringLiteral("labelClassificacao"));
    labelClassificacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelClassificacao->setGeometry(4, 35, 90, 21);
    cmbClassificacao = new QComboBox(painelFiltro);
    nomeAcessivel(cmbClassificacao, 13);
    labelClassificacao->setBuddy(cmbClassificacao);
    cmbClassificacao->setObjectName(QStringLiteral("cmbClassificacao"));
    cmbClassificacao->setProperty("fundoClaro", true);
    cmbClassificacao->setGeometry(100, 35, 141, 21);
    cmbClassificacao->addItems({QStringLiteral("publicado"), QStringLiteral("visualização"),
                                QStringLiteral("relevante"), QStringLiteral("avaliação")});
    cmbClassificacao->setCurrentIndex(2);
    Ancoras::ancorar(cmbClassificacao, ancoraEsquerda | ancoraTopo | ancoraDireita);

    aplicarIdioma();
    connect(&nucleo_, &Nucleo::idiomaMudou, this, &TformPesquisa::aplicarIdioma);
    connect(&nucleo_, &Nucleo::resultadosProntos, this, &TformPesquisa::mostrarResultados);
    connect(&nucleo_, &Nucleo::videoPronto, this, [this] { marcarTocando(); });
    // A filter changed after a search runs it again at once, with the same words.
    for (QComboBox* filtro : {cmbDataEnvio, cmbClassificacao})
        connect(filtro, &QComboBox::activated, this, [this] {
            if (!palavras_.isNull())
                pesquisar(palavras_);
        });
    // The orders follow the service.
    connect(&nucleo_.configuracao(), &Configuracao::mudou, this, [this](Configuracao::Chave chave) {
        if (chave == Configuracao::Chave::servico || chave == Configuracao::Chave::instancia)
            mostrarOrdens(*nucleo_.servico());
    });
}

TformPesquisa::~TformPesquisa() = default;

QWebEngineView* TformPesquisa::webPesquisa() {
    if (!webPesquisa_) {
        webPesquisa_ = new QWebEngineView(this);
        webPesquisa_->setObjectName(QStringLiteral("webPesquisa"));
        auto* pagina = new PaginaResultados(this, webPesquisa_);
        pagina->setBackgroundColor(QColor(30, 30, 30));
        webPesquisa_->setPage(pagina);
        // No menu of the engine's own; a result's link has one of ours.
        webPesquisa_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(webPesquisa_, &QWidget::customContextMenuRequested, this, &TformPesquisa::menuResultado);
        pagina->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // The page is a local file that shows the thumbnails of the web.
        pagina->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        ajustarNavegador();
        webPesquisa_->show();
    }
    return webPesquisa_;
}

void TformPesquisa::ajustarNavegador() {
    if (webPesquisa_)
        webPesquisa_->setGeometry(0, 0, width(), height() - painelFiltro->height());
}

void TformPesquisa::aplicarIdioma() {
    const Catalogo& catalogo = nucleo_.catalogo();
    const int posicaoData = cmbDataEnvio->currentIndex();
    const int ordem = cmbClassificacao->currentIndex();
    labelDataEnvio->setText(catalogo.texto(12));
    labelClassificacao->setText(catalogo.texto(13));
    for (int i = 0; i < 4; ++i) {
        cmbDataEnvio->setItemText(i, catalogo.texto(14 + i));
        cmbClassificacao->setItemText(i, catalogo.texto(18 + i));
    }
    cmbDataEnvio->setCurrentIndex(posicaoData);
    cmbClassificacao->setCurrentIndex(ordem);
    setWindowTitle(catalogo.texto(622));
    mostrarOrdens(*nucleo_.servico());
}

void TformPesquisa::acompanharAltura(int altura) {
    const int moldura = frameGeometry().height() - height();
    resize(width(), qMax(painelFiltro->height(), altura - moldura));
    ajustarNavegador();
}

void TformPesquisa::AparecerFormulario() {
    // Shown first: only a shown window knows the size of its frame, which the placement counts.
    show();
    const QRect principal = principal_->frameGeometry();
    const int largura = frameGeometry().width();
    const int aEsquerda = principal.left() - largura - 4;
    const int aDireita = principal.right() + 1 + 4;
    // On the main window's left, or on its right in a window laid out from the right (Arabic); on the
    // other side where the screen ends first; where there is no room on either side (a maximised
    // window, a small screen or a high scale), inside it, over its edge. The window never leaves the
    // screen's free area.
    const bool daDireita = layoutDirection() == Qt::RightToLeft;
    int esquerda = daDireita ? aDireita : aEsquerda;
    int topo = principal.top();
    if (const QScreen* tela = principal_->screen()) {
        const QRect area = tela->availableGeometry();
        // No taller than the screen (its frame counted, known now that it shows).
        const int moldura = frameGeometry().height() - height();
        if (frameGeometry().height() > area.height())
            resize(width(), qMax(painelFiltro->height(), area.height() - moldura));
        const bool cabeEsquerda = aEsquerda >= area.left();
        const bool cabeDireita = aDireita + largura - 1 <= area.right();
        if (!daDireita && !cabeEsquerda)
            esquerda = cabeDireita ? aDireita : qMax(area.left(), principal.left());
        else if (daDireita && !cabeDireita)
            esquerda = cabeEsquerda ? aEsquerda : principal.right() + 1 - largura;
        esquerda = qBound(area.left(), esquerda, qMax(area.left(), area.right() + 1 - largura));
        const int altura = frameGeometry().height();
        topo = qBound(area.top(), topo, qMax(area.top(), area.bottom() + 1 - altura));
    }
    move(esquerda, topo);
    raise();
    ajustarNavegador();
}

void TformPesquisa::carregarPagina(const QUrl& endereco) {
    QWebEngineView* visao = webPesquisa();
    // The entries are the page's text: the wait ends once the document has been read, and the
    // thumbnails fill in afterwards, so a thumbnail host that stalls never holds the list back. The
    // new document carries the number of this load, so that the page it replaces (the same file of
    // the search before) is never taken for it.
    const int carga = ++cargas_;
    QWebEngineScriptCollection& scripts = visao->page()->scripts();
    for (const QWebEngineScript& antiga : scripts.find(QStringLiteral("marcaCarga")))
        scripts.remove(antiga);
    QWebEngineScript marca;
    marca.setName(QStringLiteral("marcaCarga"));
    marca.setInjectionPoint(QWebEngineScript::DocumentCreation);
    marca.setWorldId(QWebEngineScript::ApplicationWorld);
    marca.setSourceCode(QStringLiteral("window.mirvaneCarga=%1;").arg(carga));
    scripts.insert(marca);

    const auto lido = std::make_shared<bool>(false);
    QTimer vigia;
    vigia.setInterval(30);
    connect(&vigia, &QTimer::timeout, visao, [visao, carga, lido] {
        visao->page()->runJavaScript(
            QStringLiteral("window.mirvaneCarga===%1&&document.readyState!=='loading'").arg(carga),
            QWebEngineScript::ApplicationWorld, [lido](const QVariant& v) {
                if (v.toBool())
                    *lido = true;
            });
    });
    // Not the engine's loadFinished: the page before may still be loading its pictures, and the
    // end of that load, cut short by this one, would be taken for this one.
    const QPointer<QWebEngineView> guarda(visao);
    Espera espera;
    espera.limite(tempoLimiteTransferencia()).desistirSe([lido, guarda] { return *lido || !guarda; }, 10);
    visao->load(endereco);
    vigia.start();
    espera.esperar();
    if (!guarda)
        throw Erro(QStringLiteral("The results browser was closed."));
}

void TformPesquisa::pesquisar(const QString& palavras) {
    // The service is read again by the search itself; the orders it lacks are marked first, so that
    // the item chosen is one it has.
    mostrarOrdens(*nucleo_.servico());
    palavras_ = palavras;
    PedidoPesquisa pedido;
    pedido.palavras = palavras;
    pedido.posicaoData = cmbDataEnvio->currentIndex();
    pedido.posicaoOrdem = cmbClassificacao->currentIndex();
    pedido.modelo = nucleo_.configuracao().texto(Configuracao::Chave::modeloPesquisa);
    nucleo_.pesquisar(pedido);
}

void TformPesquisa::mostrarResultados(const ResultadosPesquisa& resultados) {
    resize(resultados.largura, height());
    ajustarNavegador();
    entradas_ = resultados.entradas;
    // The same file again would be a reload, which the engine shows where it was scrolled to: each page
    // has an address of its own (the file ignores the query), so a new search shows from its top, and a
    // next page from where it begins (its anchor).
    QUrl endereco = QUrl::fromLocalFile(resultados.arquivo);
    endereco.setQuery(QStringLiteral("pagina=%1").arg(cargas_ + 1));
    if (resultados.continuacao)
        endereco.setFragment(QStringLiteral("mirvaneNovas"));
    try {
        carregarPagina(endereco);
    } catch (const Erro&) {
        // The search itself is done: what failed is showing it, the one message of a failed search.
        dialogos::erro(principal_, nucleo_.catalogo().texto(128));
        return;
    }
    marcarTocando();
    AparecerFormulario();
}

void TformPesquisa::marcarTocando() {
    if (!webPesquisa_)
        return;
    const QString id = nucleo_.videoAtual().id;
    // The links of the video playing get an attribute and a style of ours, whatever the template.
    const QString script =
        QStringLiteral("(function(id){var e=document.getElementById('mirvaneEstilo');"
                       "if(!e&&document.head){e=document.createElement('style');e.id='mirvaneEstilo';"
                       "e.textContent='a[data-mirvane-tocando]{box-shadow:inset 3px 0 0 #3d7ab8;"
                       "background:rgba(61,122,184,0.22)!important}';document.head.appendChild(e);}"
                       "document.querySelectorAll('a[data-mirvane-tocando]').forEach(function(a){"
                       "a.removeAttribute('data-mirvane-tocando');});"
                       "if(!id)return 0;var n=0;document.querySelectorAll('a[href]').forEach(function(a){"
                       "if(a.href.indexOf('v='+id+'#')>=0){a.setAttribute('data-mirvane-tocando','');++n;}});"
                       "return n;})('%1')")
            .arg(ehIdVideo(id) ? id : QString());
    webPesquisa_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void TformPesquisa::mostrarOrdens(const ServicoYouTube& servico) {
    auto* modelo = qobject_cast<QStandardItemModel*>(cmbClassificacao->model());
    if (!modelo)
        return;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const OrdemOferecida o = servico.ordem(i, nucleo_.catalogo());
        QStandardItem* item = modelo->item(i);
        item->setEnabled(o.exata);
        item->setToolTip(o.dica);
    }
    const int atual = cmbClassificacao->currentIndex();
    if (atual >= 0) {
        const OrdemOferecida o = servico.ordem(atual, nucleo_.catalogo());
        cmbClassificacao->setToolTip(o.dica);
        // The item chosen before the service changed moves to the order that stands in for it.
        if (!o.exata)
            cmbClassificacao->setCurrentIndex(o.posicao);
    }
}

std::unique_ptr<QMenu> TformPesquisa::menuDoResultado(const QUrl& link) {
    const QString endereco = parteTexto(link.toString(), u'#', 0);
    for (const EntradaPesquisa& e : std::as_const(entradas_)) {
        if (endereco.isEmpty() || enderecoAssistir(e.id) != endereco)
            continue;
        auto menu = std::make_unique<QMenu>(this);
        menu->setObjectName(QStringLiteral("popmenuResultado"));
        QAction* adicionar = menu->addAction(nucleo_.catalogo().texto(584));
        adicionar->setObjectName(QStringLiteral("mpopAdicionarResultado"));
        connect(adicionar, &QAction::triggered, this, [this, e] {
            LinhaVideo v;
            v.codigo = e.id;
            v.titulo = e.titulo;
            v.tempo = e.segundos;
            v.data = e.data;
            v.canal = e.canal;
            v.canalId = e.idCanal;
            adicionarVideoACategoria(this, nucleo_, v);
        });
        return menu;
    }
    return nullptr;
}

bool TformPesquisa::webPesquisaBeforeNavigate2(const QUrl& endereco) {
    const QString texto = endereco.toString();
    // The link after the results: their next page, added under them.
    if (texto == enderecoMaisResultados()) {
        if (!nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("more results")))
            QTimer::singleShot(0, this, [this] {
                if (!nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("more results")))
                    nucleo_.maisResultados();
            });
        return false;
    }
    if (!texto.contains(QLatin1String("navegador")))
        return true;
    // While another command runs the click is refused and only cancels the navigation.
    if (nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("play result")))
        return false;
    PedidoTocar pedido;
    pedido.endereco = parteTexto(texto, u'#', 0);
    // The record whose link it is; a link the template makes of its own is taken as an address.
    for (const EntradaPesquisa& e : std::as_const(entradas_)) {
        if (enderecoAssistir(e.id) == pedido.endereco) {
            pedido.id = e.id;
            break;
        }
    }
    if (pedido.id.isEmpty()) {
        const std::optional<EnderecoVideo> video = nucleo_.reconhecerEndereco(pedido.endereco);
        if (!video)
            return false;
        pedido.id = video->id;
        pedido.inicio = video->inicio;
    }
    // The engine asks from inside its own event: the play, which waits for the network, runs just after.
    QTimer::singleShot(0, this, [this, pedido] {
        if (!nucleo_.ocupacao().recusarSeOcupado(QStringLiteral("play result")))
            nucleo_.tocar(pedido);
    });
    return false;
}

QString TformPesquisa::videoDoLink(const QString& endereco) const {
    const QString semMarca = parteTexto(endereco, u'#', 0);
    for (const EntradaPesquisa& e : std::as_const(entradas_))
        if (enderecoAssistir(e.id) == semMarca)
            return e.id;
    const std::optional<EnderecoVideo> video = nucleo_.reconhecerEndereco(semMarca);
    return video ? video->id : QString();
}

void TformPesquisa::menuResultado(const QPoint& onde) {
    const QWebEngineContextMenuRequest* pedido =
        webPesquisa_ ? webPesquisa_->lastContextMenuRequest() : nullptr;
    if (!pedido || !pedido->linkUrl().isValid())
        return;
    const QString id = videoDoLink(pedido->linkUrl().toString());
    if (id.isEmpty())
        return;
    QMenu menu(this);
    QAction* seguir = menu.addAction(nucleo_.catalogo().texto(575));
    seguir->setObjectName(QStringLiteral("mpopSeguirCanalResultado"));
    seguir->setEnabled(!nucleo_.ocupado());
    if (menu.exec(webPesquisa_->mapToGlobal(onde)) != seguir)
        return;
    const QPointer<TformPesquisa> eu(this);
    const Seguimento::Resultado r = nucleo_.seguimento().seguirCanalDoVideo(id);
    if (!eu || r.recusado)
        return;
    if (!r.erro.isEmpty())
        return dialogos::erro(this, r.erro);
    dialogos::aviso(this, nucleo_.catalogo().formatar(r.estado == EstadoSeguir::novo ? 566 : 567,
                                                      {r.nome.isEmpty() ? r.id : r.nome}));
}

void TformPesquisa::closeEvent(QCloseEvent* evento) {
    // The close box only hides the window; it lives until the program ends.
    evento->ignore();
    hide();
}

} // namespace mirvane
