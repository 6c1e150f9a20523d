#pragma once

#include "youtube/listagemCanal.h"

#include <QDialog>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace mirvane {

class Catalogo;
struct CanalImportado;
class Nucleo;
class Ocupacao;

// The turning wheel shown while a channel is listed or copied.
class AnimacaoProgresso : public QWidget {
    Q_OBJECT
public:
    explicit AnimacaoProgresso(QWidget* pai);
    void iniciar();
    void parar();
    bool ativa() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QTimer* relogio_;
    int passo_ = 0;
};

// Lists a channel's uploads page by page, lets the user tick videos and copies them into a category of
// the library (the one chosen in the library window, named nomeCategoria); depoisDeCopiar runs after
// a copy, before its summary, for that window to show what came in. The channel is the one that
// uploaded the video selected in the library window, or one of a subscription list.
class TformVideoCanal : public QDialog {
    Q_OBJECT
public:
    TformVideoCanal(Nucleo& nucleo, QWidget* pai, qint64 categoria, QString nomeCategoria,
                    std::function<void()> depoisDeCopiar);
    ~TformVideoCanal() override;

    enum Coluna {
        colVideoID,
        colVideoImage,
        colVideoTitulo,
        colVideoData,
        colVideoCopia,
        colVideoTempo,
        colVideoDescricao
    };

    bool cancelar = false; // set by the Cancel button while a listing runs
    QString autorCanal;    // the channel's author name, stored with every copied video

    QLabel* labelUserID;
    QLineEdit* txtUserName;
    QComboBox* cmbQtdeListagem;
    QCheckBox* ckbDeletarRepetido;
    QPushButton* btnListarVideos;
    QPushButton* btnCancelar;
    AnimacaoProgresso* animacaoProgresso;
    QLabel* labelInfoProgresso;
    QCheckBox* ckbSelecionaTudo;
    QCheckBox* ckbExcluir;
    QPushButton* btnCopiarVideos;
    QTableWidget* gridVideosCanal;
    QLabel* labelTotalVideos;
    // The channels of a subscription list, in place of the channel box; nullptr for one channel.
    QComboBox* cmbCanais = nullptr;

    // Opens the window on the channels of a list (frmBibliotecaFormatos.cpp): the user picks one, lists
    // its uploads and copies the ones ticked, then may pick the next; a copy leaves the window open.
    // Channels named by neither an id nor an address the listing takes are left out.
    void definirCanais(const QList<CanalImportado>& canais);

    // The catalogue texts of every control.
    void prepararAbertura();

    void FormShow();
    void btnListarVideosClick();
    void btnCancelarClick();
    void ckbSelecionaTudoClick();
    void btnCopiarVideosClick();

    // Escape and the close box give a listing up; during a copy they do nothing.
    void reject() override;

    bool listando() const { return !listagem_.isNull(); }
    bool copiando() const { return copiando_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void montarControles();
    QSqlDatabase bd() const;
    const Catalogo& idioma() const;
    void aviso(int mensagem);
    // The list, cancel and copy controls and the wheel at the end of a listing.
    void fimListagem(int mensagem);
    void listagemConcluida(const QList<VideoCanal>& videos);
    void adicionarLinha(const VideoCanal& video);
    void atualizarTotal();
    int marcados() const;

    Nucleo& nucleo_;
    qint64 categoria_;
    QString nomeCategoria_;
    std::function<void()> depoisDeCopiar_;
    QPointer<ListagemCanal> listagem_;
    std::shared_ptr<Ocupacao> vezListagem_; // the program's busy state, for the whole listing
    // Read once when the listing starts.
    qint64 categoriaListagem_ = 0;
    bool semRepetidos_ = false;
    bool copiando_ = false;
};

} // namespace mirvane
