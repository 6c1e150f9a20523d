#pragma once

#include "servicoYouTube.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;

namespace mirvane {

class Catalogo;

// The block of the options that chooses the YouTube service and holds the Data API key, with a
// button that tries the key and says in plain words what YouTube thinks of it.
class SecaoYouTube : public QGroupBox {
    Q_OBJECT
public:
    SecaoYouTube(QNetworkAccessManager& cliente, QWidget* pai);

    // Texts, and the service and key as stored in the settings (not the key of the environment).
    void preparar(const Catalogo& catalogo, Servico servico, const QString& chave);

    Servico servicoEscolhido() const;
    QString chaveEscolhida() const;

    // Tries the key in the box with one request of one quota unit.
    void btnTestarChaveClick();

    QLabel* labelServico;
    QComboBox* cmbServico;
    QLabel* labelChave;
    QLineEdit* txtChave;
    QPushButton* btnTestarChave;
    QLabel* labelResultadoChave;
    QLabel* labelNotaChave;

private:
    QNetworkAccessManager& cliente_;
    const Catalogo* catalogo_ = nullptr;
};

} // namespace mirvane
