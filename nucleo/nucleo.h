#pragma once

#include "base/catalogo.h"
#include "nucleo/conexaoBiblioteca.h"
#include "nucleo/configuracao.h"
#include "nucleo/listaReproducao.h"
#include "nucleo/ocupacao.h"
#include "nucleo/seguimento.h"
#include "youtube/registros.h"
#include "youtube/servico.h"
#include "youtube/videoEndereco.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTranslator;

namespace mirvane {

// A play: the video, where it was chosen from, and where it starts.
struct PedidoTocar {
    QString id;
    // The library category it is played from (its saved start time, next and previous); 0: none.
    qint64 categoria = 0;
    // The second an address asked for (t=, start=); 0: none.
    qint64 inicio = 0;
    // What it was given as (an address typed or clicked), for the address box; empty: its watch address.
    QString endereco;
    // The order the library window lists the category in; it stays for the plays that follow.
    std::optional<QString> ordem;
    // The list it was chosen from, which next and previous follow from now on; without one they follow
    // the results of the last search.
    std::optional<QStringList> lista;
    // Played from the feed of the followed channels, listed with this filter: next and previous move
    // along the feed.
    std::optional<FiltroFeed> feed;
};

// A search: the words, the positions of the results window's date (any/today/week/month) and order
// (date/views/relevance/rating) lists, and the template (a file inside templates_search/).
struct PedidoPesquisa {
    QString palavras;
    int posicaoData = 0;
    int posicaoOrdem = 2;
    QString modelo;
};

// What a search found: the records, in the order shown, and the page made of them, for showing.
struct ResultadosPesquisa {
    QList<EntradaPesquisa> entradas;
    QString pagina;
    QString arquivo;   // where the page was written
    int largura = 230; // the template's width of the results window
    // A next page of the search was asked for (maisResultados): the entries hold the pages before it
    // too, and primeiraNova is the first of this page. Else a new search, shown from the top.
    bool continuacao = false;
    qsizetype primeiraNova = 0;
    bool haMais = false; // the service has a page after these
};

// A video looked up and made the current one, for the player to show.
struct VideoPronto {
    DadosVideo video;
    PedidoTocar pedido;
    // The start time saved for it in the category it is played from (-1: not in that category).
    qint64 tempoSalvo = -1;
    // The site's own player page (the 2015 service), which reports nothing; empty: our player page.
    QUrl paginaSite;
};

// The program without its windows: the settings, the language, the library file, the network, the busy
// state, the video playing and where next and previous lead, the followed channels. main() makes one and
// hands it to every window; windows ask it to act (play, search, load a language) and show what it tells
// them. Its commands that wait hold the busy state for their whole run.
class Nucleo : public QObject {
    Q_OBJECT
public:
    // janela: a first start makes the data folder and the settings, a language is chosen and written
    // when none is, and the library file is opened. linhaComando: the settings are read, never
    // written, and the library is the command's to open.
    enum class Uso { janela, linhaComando };
    enum class Comando { tocar, pesquisar };

    explicit Nucleo(Uso uso = Uso::janela, QObject* pai = nullptr);
    ~Nucleo() override;

    Configuracao& configuracao() { return *configuracao_; }
    const Configuracao& configuracao() const { return *configuracao_; }
    // The language in use; its id ("EN", "PT") is catalogo().id().
    const Catalogo& catalogo() const { return catalogo_; }
    // Loads the language file (a name inside lang/) and Qt's own translation of that language (the
    // texts of its dialogs and buttons), then idiomaMudou().
    void carregarIdioma(const QString& arquivo);
    // The language the user chose, written to the settings with its message count (a count of 0 or
    // less is not), then loaded. False when the settings could not be written.
    bool escolherIdioma(const QString& arquivo, const QString& quantidade);
    // Message 190 with the reason of the settings' last failed write.
    QString textoConfiguracaoNaoGravada() const;

    ConexaoBiblioteca& biblioteca() { return biblioteca_; }
    QSqlDatabase bd() const { return biblioteca_.bd(); }
    // Why the library file is closed, in the user's words (messages 220-222); empty while it is open.
    QString motivoBibliotecaFechada() const;

    // Made when first needed: nothing of the network before a command asks.
    QNetworkAccessManager& rede();
    EstadoOcupado& ocupacao() { return ocupacao_; }
    bool ocupado() const { return ocupacao_.ocupado(); }

    // The followed channels: following, the feed's marks, the refresh.
    Seguimento& seguimento() { return *seguimento_; }

    // The service the settings choose, read again at each call: a command asks once, at its start.
    std::unique_ptr<ServicoYouTube> servico() const;
    // The video a text names for that service (the address box), with the start it asks for.
    std::optional<EnderecoVideo> reconhecerEndereco(const QString& texto) const;

    // The video last played, and the category that plays and saves its start time refer to ("the
    // category of the video", kept across plays that name none).
    const DadosVideo& videoAtual() const { return video_; }
    qint64 categoriaAtual() const { return categoria_; }
    void definirCategoriaAtual(qint64 categoria) { categoria_ = categoria; }
    // Makes a video the current one without playing it (what tests arrange).
    void definirVideoAtual(const DadosVideo& video) { video_ = video; }
    // The request the current video was played by.
    const PedidoTocar& pedidoAtual() const { return pedidoAtual_; }
    const ListaReproducao& lista() const { return lista_; }
    bool podeProximo() const { return lista_.proximo().has_value(); }
    bool podeAnterior() const { return lista_.anterior().has_value(); }

    // Looks the video up and makes it the current one (videoPronto), holding the busy state; a failure
    // leaves what plays as it was and is told (falhou). False when refused because another command
    // runs.
    bool tocar(const PedidoTocar& pedido);
    // The next or the previous video of the list; nothing while another command runs.
    bool proximo();
    bool anterior();
    // Plays the video of an address handed from outside the windows (the command line, another copy of
    // the program, the desktop), from no category. It runs from the event loop, once the command that
    // runs meanwhile has ended (the last address handed waits, not each). False when the service takes
    // the text for no video address: that is told (aviso, textoNaoEnderecoVideo), from the event loop.
    bool tocarEndereco(const QString& texto);
    // "... is not the address of a YouTube video."
    QString textoNaoEnderecoVideo(const QString& texto) const;
    // Searches, writes the results page and gives the results (resultadosProntos), holding the busy
    // state; false when refused.
    bool pesquisar(const PedidoPesquisa& pedido);
    // The next page of the last search, added under what it showed; false when refused or when the
    // search has no page after the ones shown.
    bool maisResultados();

Q_SIGNALS:
    void idiomaMudou();
    // A play has taken the busy state and is about to look the video up.
    void tocarComecou(const mirvane::PedidoTocar& pedido);
    void videoPronto(const mirvane::VideoPronto& pronto);
    void resultadosProntos(const mirvane::ResultadosPesquisa& resultados);
    void listaMudou();
    // A play marked the video watched (the feed's mark for new goes).
    void assistidoMarcado(const QString& idVideo);
    // A command failed: the text to show, in the user's words.
    void falhou(mirvane::Nucleo::Comando comando, const QString& texto);
    // Something the user should know that failed nothing (a key refused, which plays go on without).
    void aviso(const QString& texto);

private:
    // Qt's translation for the language of the catalogue, in place of the one before (none for a language
    // Qt has none of: its English).
    void carregarTraducaoQt();
    bool executar(Comando comando, const QString& nome, const ServicoYouTube& servico,
                  const std::function<void()>& passos);
    bool tocarDaLista(const std::optional<QString>& id);
    bool executarPesquisa(const PedidoPesquisa& pedido, bool continuar);
    void registrarTocado(const QString& id, qint64 categoria, const QString& titulo);

    std::unique_ptr<Configuracao> configuracao_;
    Catalogo catalogo_;
    std::unique_ptr<QTranslator> traducaoQt_;
    ConexaoBiblioteca biblioteca_;
    QNetworkAccessManager* rede_ = nullptr;
    EstadoOcupado ocupacao_;
    DadosVideo video_;
    qint64 categoria_ = 0;
    PedidoTocar pedidoAtual_;
    ListaReproducao lista_;
    // The address handed while another command ran.
    std::optional<PedidoTocar> enderecoPendente_;
    // A refused key is told once a run; the plays that follow go without it silently.
    bool avisouChaveRecusada_ = false;
    // The last search, what it showed so far and the service's token of its next page (empty: none).
    PedidoPesquisa pesquisaAtual_;
    QList<EntradaPesquisa> entradasPesquisa_;
    QString continuacaoPesquisa_;
    QString servicoPesquisa_; // the service that gave the token
    // Last: it goes first, while the library and the network it uses are still there.
    std::unique_ptr<Seguimento> seguimento_;
};

} // namespace mirvane
