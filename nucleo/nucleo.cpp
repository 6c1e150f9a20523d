#include "nucleo/nucleo.h"

#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "nucleo/cursorEspera.h"
#include "youtube/metadados.h"
#include "youtube/pesquisa.h"
#include "youtube/servico.h"
#include "youtube/servicos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTimer>
#include <QTranslator>

#include <utility>

namespace mirvane {

namespace {

using Chave = Configuracao::Chave;

QString arquivoConfiguracao() {
    return pastaDados() + QStringLiteral("config.ini");
}

// First start: the data folder, the settings from the program's default ones and the library's folder.
// The language is chosen from the system's when the settings are read.
void semearConfiguracao() {
    const QString arquivo = arquivoConfiguracao();
    if (QFileInfo(arquivo).exists() || QFileInfo(arquivo).isSymLink())
        return;
    QDir().mkpath(pastaDados() + QStringLiteral("bd"));
    QFile padrao(pastaAplicativo() + QStringLiteral("config.ini"));
    try {
        // The settings will hold the key: only their owner reads them.
        gravarArquivoSeguro(arquivo, padrao.open(QIODevice::ReadOnly) ? padrao.readAll() : QByteArray(),
                            GravacaoSegura::Permissoes::somenteDono);
    } catch (const ErroGravacao&) {
        return; // a read-only home: the program runs on the settings it keeps in memory
    }
    Configuracao config(arquivo);
    if (!config.contem(Chave::versao))
        config.gravarTexto(Chave::versao, QStringLiteral("1.5"));
}

QString pastaIdiomas() {
    return pastaAplicativo() + QStringLiteral("lang/");
}

} // namespace

Nucleo::Nucleo(Uso uso, QObject* pai) : QObject(pai), biblioteca_(arquivoBiblioteca()) {
    if (uso == Uso::janela)
        semearConfiguracao();
    configuracao_ = std::make_unique<Configuracao>(arquivoConfiguracao(), uso == Uso::linhaComando, this);
    // Settings an administrator wrote without a language, or naming a file that is gone, get one.
    carregarIdioma(idiomaConfigurado(*configuracao_, pastaIdiomas(), QLocale::system().language()));
    // Without its library the program still plays and searches: the window says why once.
    if (uso == Uso::janela)
        biblioteca_.abrir();
    connect(&ocupacao_, &EstadoOcupado::mudou, this, [this](bool agora) {
        // After the command's last step, outside the stack that gave the state back.
        if (!agora && enderecoPendente_)
            QTimer::singleShot(0, this, [this] {
                if (!enderecoPendente_ || ocupado())
                    return;
                const PedidoTocar pedido = *std::exchange(enderecoPendente_, std::nullopt);
                tocar(pedido);
            });
    });
    seguimento_ = std::make_unique<Seguimento>(*this);
}

Nucleo::~Nucleo() = default;

void Nucleo::carregarIdioma(const QString& arquivo) {
    catalogo_.carregar(pastaIdiomas() + arquivo);
    // Numbers and dates follow the language, also those of the video that plays.
    const QLocale antes;
    QLocale::setDefault(catalogo_.local());
    mudarConvencoes(video_, antes, QLocale());
    carregarTraducaoQt();
    // Arabic lays the windows out from the right; every other language from the left.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(catalogo_.local(QLocale::c()).textDirection());
    Q_EMIT idiomaMudou();
}

void Nucleo::carregarTraducaoQt() {
    if (traducaoQt_) {
        QCoreApplication::removeTranslator(traducaoQt_.get());
        traducaoQt_.reset();
    }
    // The file's own locale rather than the system's of the same language: Debian's
    // qt6-translations-l10n has Brazilian Portuguese only, which a Portuguese system should still get.
    // Its forms are tried from the most to the least precise ("zh_CN", then "zh").
    const QLocale local = catalogo_.local(QLocale::c());
    auto traducao = std::make_unique<QTranslator>();
    if (local.language() == QLocale::C ||
        !traducao->load(local, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao.get()))
        return;
    traducaoQt_ = std::move(traducao);
}

bool Nucleo::escolherIdioma(const QString& arquivo, const QString& quantidade) {
    bool gravado = configuracao_->gravarTexto(Chave::idioma, arquivo);
    // A file's count of 0 or less is not copied: it would mean nothing to an older copy either.
    if (quantidadeValida(quantidade))
        gravado = configuracao_->gravarTexto(Chave::quantidadeMensagens, quantidade) && gravado;
    carregarIdioma(configuracao_->texto(Chave::idioma));
    return gravado;
}

QString Nucleo::textoConfiguracaoNaoGravada() const {
    QString texto = catalogo_.formatar(190, {configuracao_->caminho()});
    if (const auto& falha = configuracao_->ultimaFalha())
        texto += QStringLiteral("\r\n\r\n") + motivoGravacao(catalogo_, *falha);
    return texto;
}

QString Nucleo::motivoBibliotecaFechada() const {
    const auto& falha = biblioteca_.falha();
    if (biblioteca_.aberta() || !falha)
        return {};
    switch (falha->motivo()) {
    case ErroBancoDados::Motivo::danificado:
        return catalogo_.formatar(220, {QDir::toNativeSeparators(biblioteca_.arquivo())});
    case ErroBancoDados::Motivo::maisNovo:
        return catalogo_.formatar(221, {QDir::toNativeSeparators(biblioteca_.arquivo())});
    case ErroBancoDados::Motivo::outro:
        break;
    }
    return catalogo_.formatar(222, {falha->texto()});
}

QNetworkAccessManager& Nucleo::rede() {
    if (!rede_)
        rede_ = new QNetworkAccessManager(this);
    return *rede_;
}

std::unique_ptr<ServicoYouTube> Nucleo::servico() const {
    return novoServicoYouTube(configuracao_->escolhaServico());
}

std::optional<EnderecoVideo> Nucleo::reconhecerEndereco(const QString& texto) const {
    return servico()->reconhecerEndereco(texto);
}

bool Nucleo::tocarEndereco(const QString& texto) {
    const std::optional<EnderecoVideo> video = reconhecerEndereco(texto);
    if (!video) {
        QTimer::singleShot(0, this,
                           [this, aviso = textoNaoEnderecoVideo(texto)] { Q_EMIT this->aviso(aviso); });
        return false;
    }
    PedidoTocar pedido;
    pedido.id = video->id;
    pedido.inicio = video->inicio;
    pedido.endereco = texto.trimmed();
    QTimer::singleShot(0, this, [this, pedido] {
        if (ocupado())
            enderecoPendente_ = pedido;
        else
            tocar(pedido);
    });
    return true;
}

QString Nucleo::textoNaoEnderecoVideo(const QString& texto) const {
    return catalogo_.formatar(660, {texto.trimmed()});
}

bool Nucleo::executar(Comando comando, const QString& nome, const ServicoYouTube& servico,
                      const std::function<void()>& passos) {
    auto vez = ocupacao_.ocupar(nome);
    if (!vez)
        return false;
    CursorEspera cursor;
    try {
        passos();
    } catch (const std::exception& e) {
        cursor.restaurar();
        // A refused key, a video the service does not give or a page that changed say why; anything
        // else is the one message of a failed play or search.
        Q_EMIT falhou(comando, textoErroServico(e, servico, catalogo_, catalogo_.texto(128)));
    }
    return true;
}

bool Nucleo::tocar(const PedidoTocar& pedidoDado) {
    // Copied: the request may be one the play replaces (the current one, the list's).
    const PedidoTocar pedido = pedidoDado;
    const std::shared_ptr<ServicoYouTube> servico = this->servico();
    return executar(Comando::tocar, QStringLiteral("play"), *servico, [this, &pedido, servico] {
        categoria_ = pedido.categoria;
        Q_EMIT tocarComecou(pedido);
        // Looked up aside: a failed play leaves the video playing as it was.
        DadosVideo novo;
        const std::optional<ErroYouTube::Motivo> recusa = servico->carregarVideo(rede(), pedido.id, novo);

        VideoPronto pronto;
        // A library that cannot be read only loses the saved start time.
        if (biblioteca_.aberta()) {
            QString codigo = QString::number(pedido.categoria);
            try {
                pronto.tempoSalvo = tempoVideo(bd(), pedido.id, codigo, false);
            } catch (const ErroBancoDados&) {
                pronto.tempoSalvo = -1;
            }
        }
        video_ = novo;
        pedidoAtual_ = pedido;
        pronto.video = video_;
        pronto.pedido = pedido;
        pronto.paginaSite = servico->paginaSite(pedido.id, pronto.tempoSalvo);
        if (!pronto.paginaSite.isEmpty()) {
            // The 2015 player is the site's own page, which says nothing of its end.
            lista_.limpar();
        } else {
            if (pedido.ordem)
                lista_.definirOrdem(*pedido.ordem);
            if (pedido.lista)
                lista_.definirIds(*pedido.lista);
            if (pedido.feed)
                lista_.acompanharFeed(bd(), pedido.id, *pedido.feed);
            else
                lista_.acompanhar(bd(), pedido.id, pedido.categoria);
        }
        Q_EMIT videoPronto(pronto);
        Q_EMIT listaMudou();
        // Played from the library: kept for the start page.
        if (pronto.tempoSalvo >= 0 && pedido.categoria != 0)
            registrarTocado(video_.id, pedido.categoria, video_.titulo);
        // Every play, from anywhere, marks the video watched in the feed.
        if (biblioteca_.aberta() && marcarAssistido(bd(), pedido.id, QDateTime::currentDateTimeUtc()))
            Q_EMIT assistidoMarcado(pedido.id);
        // Playing needs no key: the refusal is told once, and the plays go on without it.
        if (recusa && !avisouChaveRecusada_) {
            avisouChaveRecusada_ = true;
            Q_EMIT aviso(servico->explicarRecusa(*recusa, true, catalogo_));
        }
    });
}

void Nucleo::registrarTocado(const QString& id, qint64 categoria, const QString& titulo) {
    // Under the title the library gives it.
    QString guardado = titulo;
    try {
        const QString daBiblioteca = lerTituloDescricao(bd(), id, categoria).first;
        if (!daBiblioteca.isEmpty())
            guardado = daBiblioteca;
    } catch (const Erro&) {
    }
    mirvane::registrarTocado(bd(), id, guardado, categoria);
}

bool Nucleo::tocarDaLista(const std::optional<QString>& id) {
    // Like a button that is disabled while another command waits: nothing happens, nothing is said.
    if (!id || ocupado())
        return false;
    PedidoTocar pedido;
    pedido.id = *id;
    pedido.categoria = lista_.categoria();
    // Along the feed, the next one is played from the feed as well.
    pedido.feed = lista_.feed();
    return tocar(pedido);
}

bool Nucleo::proximo() {
    return tocarDaLista(lista_.proximo());
}

bool Nucleo::anterior() {
    return tocarDaLista(lista_.anterior());
}

bool Nucleo::pesquisar(const PedidoPesquisa& pedido) {
    return executarPesquisa(pedido, false);
}

bool Nucleo::maisResultados() {
    // A token means nothing to another service than the one that gave it (the settings changed since).
    if (continuacaoPesquisa_.isEmpty() || servico()->nome() != servicoPesquisa_)
        return false;
    return executarPesquisa(pesquisaAtual_, true);
}

bool Nucleo::executarPesquisa(const PedidoPesquisa& pedidoDado, bool continuar) {
    const std::shared_ptr<ServicoYouTube> servico = this->servico();
    // Read once: the request given may be the one kept here, which a new search replaces.
    const PedidoPesquisa pedido = pedidoDado;
    return executar(
        Comando::pesquisar, QStringLiteral("search"), *servico, [this, pedido, continuar, servico] {
            // An order the service lacks goes as the nearest it has.
            const int posicaoOrdem = servico->ordem(pedido.posicaoOrdem, catalogo_).posicao;
            const TextosPesquisa textos = textosPesquisa(catalogo_);
            ModeloPesquisa modelo =
                lerModeloPesquisa(pastaAplicativo() + QStringLiteral("templates_search/") + pedido.modelo,
                                  [] { QCoreApplication::processEvents(); });
            aplicarTextosModelo(modelo, textos);
            QString continuacao = continuar ? continuacaoPesquisa_ : QString();
            const QList<EntradaPesquisa> novas =
                servico->pesquisar(rede(), pedido.palavras, pedido.posicaoData, posicaoOrdem,
                                   QDateTime::currentDateTimeUtc(), textos, &continuacao);
            ResultadosPesquisa r;
            r.continuacao = continuar;
            if (continuar) {
                // A video that moved up between the two requests shows once, where it showed first.
                QSet<QString> vistos;
                for (const EntradaPesquisa& e : std::as_const(entradasPesquisa_))
                    vistos.insert(e.id);
                r.entradas = entradasPesquisa_;
                r.primeiraNova = r.entradas.size();
                for (const EntradaPesquisa& e : novas)
                    if (!vistos.contains(e.id))
                        r.entradas.append(e);
            } else {
                r.entradas = novas;
            }
            r.haMais = !continuacao.isEmpty();
            r.pagina = montarPaginaEntradas(modelo, r.entradas, r.haMais ? catalogo_.texto(623) : QString(),
                                            r.primeiraNova);
            r.largura = modelo.largura;
            // Next and previous follow the results in the order they show in.
            QStringList ids;
            for (const EntradaPesquisa& e : std::as_const(r.entradas))
                if (ehIdVideo(e.id))
                    ids.append(e.id);
            lista_.definirIds(ids);
            r.arquivo = gravarPaginaPesquisa(r.pagina);
            pesquisaAtual_ = pedido;
            entradasPesquisa_ = r.entradas;
            continuacaoPesquisa_ = continuacao;
            servicoPesquisa_ = servico->nome();
            Q_EMIT resultadosProntos(r);
        });
}

} // namespace mirvane
