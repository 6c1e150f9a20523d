#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mirvane {

class Catalogo;

// A library video's details: live figures and the thumbnail from YouTube, and the title and
// description the library keeps, which can be edited here.
class TformInfoVideo : public QDialog {
    Q_OBJECT
public:
    explicit TformInfoVideo(QWidget* pai);

    // Puts the texts in place: the figures of the details list (likes, dislikes, title, duration, id,
    // views, date, author, ...) and the stored title and description.
    void preencher(const Catalogo& idioma, const QStringList& detalhes, const QString& titulo,
                   const QString& descricao);
    // What the boxes hold, as typed; a box left as it was shown gives back exactly what filled it.
    QString tituloDigitado() const;
    QString descricaoDigitada() const;

    QLabel* imgVideo;
    QLabel* labelCanal;
    QLabel* labelPublicado;
    QLabel* labelTempo;
    QLabel* labelTitulo;
    QLabel* labelVisualizacao;
    QLabel* labelGostei;
    QLabel* labelNaoGostei;
    QLabel* sImage2;
    QLabel* sImage3;
    QLabel* sImage4;
    QLabel* sImage5;
    QLabel* sImage6;
    QLabel* sImage7;
    QLabel* labelTituloInfo;
    QLineEdit* txtTitulo;
    QLabel* labelDescricao;
    QPlainTextEdit* txtDescricao;
    QPushButton* btnSeguirCanal; // follows the video's channel
    QPushButton* btnOK;
    QPushButton* btnCancelar;

private:
    QString descricaoDaCaixa() const;
    void distribuirContagens();

    QString tituloOriginal_, tituloMostrado_;
    QString descricaoOriginal_, descricaoMostrada_;
};

} // namespace mirvane
