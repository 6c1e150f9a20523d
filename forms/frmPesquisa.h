#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QWebEngineView;

namespace mirvane {

class Catalogo;
class ServicoYouTube;
class TformPrincipalYTB;

// The search results window: a narrow tool window docked to the left of the main window, showing
// the page rendered from the search feed; a click on a result plays it in the main window.
class TformPesquisa : public QWidget {
    Q_OBJECT
public:
    explicit TformPesquisa(TformPrincipalYTB* principal);
    ~TformPesquisa() override;

    // Docks the window 4 pixels left of the main window, at its top, and shows it.
    void AparecerFormulario();
    // Searches YouTube for the words, renders the results with the template (file name inside
    // templates_search/) and shows them, from the service the command chose. Throws Erro when anything
    // fails.
    void executarPesquisa(const QString& palavras, const QString& arquivoModelo, ServicoYouTube& servico);
    // Marks the orders the service only comes near: disabled, with the hint saying what stands in.
    void mostrarOrdens(const ServicoYouTube& servico);
    // Texts of the labels, filter items and caption; the selected filters stay.
    void aplicarIdioma(const Catalogo& catalogo);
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

    // A navigation of the results browser is about to happen: play links are taken here.
    bool webPesquisaBeforeNavigate2(const QUrl& endereco);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    TformPrincipalYTB* principal_;
    QWebEngineView* webPesquisa_ = nullptr;
    int cargas_ = 0; // pages loaded so far: the number of the one awaited
};

} // namespace mirvane
