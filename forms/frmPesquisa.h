#pragma once

#include "youtube/pesquisa.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QWebEngineView;

namespace mirvane {

class Nucleo;
class ServicoYouTube;
struct ResultadosPesquisa;

// The search results window: a narrow tool window docked to the left of the main window (principal),
// with the filters of the search and the page the core made of the results; a click on a result plays
// it. A filter changed runs the search again; "More results" at the end of the page adds the next page;
// the results of the video playing are marked.
class TformPesquisa : public QWidget {
    Q_OBJECT
public:
    TformPesquisa(Nucleo& nucleo, QWidget* principal);
    ~TformPesquisa() override;

    // Docks the window 4 pixels left of the main window, at its top, and shows it.
    void AparecerFormulario();
    // Asks the core to search for the words with the filters chosen here and the template of the
    // settings; the results show here when they are ready.
    void pesquisar(const QString& palavras);
    // Follows the height of the main window.
    void acompanharAltura(int altura);
    // Lays the results browser out over the client area above the filter panel.
    void ajustarNavegador();

    // Opens a page in the results browser and waits until it is complete, or at most the network
    // time-out.
    void carregarPagina(const QUrl& endereco);

    // The results browser (made when first needed, so that start-up does not wait for the engine).
    QWebEngineView* webPesquisa();

    QWidget* painelFiltro;
    QLabel* labelDataEnvio;
    QComboBox* cmbDataEnvio;
    QLabel* labelClassificacao;
    QComboBox* cmbClassificacao;

    // The menu of a result's link (add it to a category); nothing for any other link.
    std::unique_ptr<QMenu> menuDoResultado(const QUrl& link);

    // A navigation of the results browser is about to happen: play links are taken here.
    bool webPesquisaBeforeNavigate2(const QUrl& endereco);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    // Texts of the labels, filter items and caption; the selected filters stay.
    void aplicarIdioma();
    // The menu of a result: follow its channel (its video looked up for it).
    void menuResultado(const QPoint& onde);
    // The video of a result's link (the record whose link it is, else the address's video); empty for
    // any other link.
    QString videoDoLink(const QString& endereco) const;
    // Marks the orders the service only comes near: disabled, with the hint saying what stands in.
    void mostrarOrdens(const ServicoYouTube& servico);
    void mostrarResultados(const ResultadosPesquisa& resultados);
    // Marks the results that link to the video playing.
    void marcarTocando();

    Nucleo& nucleo_;
    QWidget* principal_;
    // What the page shown lists, in its order: a click on one of its links plays that record.
    QList<EntradaPesquisa> entradas_;
    QWebEngineView* webPesquisa_ = nullptr;
    int cargas_ = 0;   // pages loaded so far: the number of the one awaited
    QString palavras_; // the words of the last search asked for here (null: none yet)
};

} // namespace mirvane
