#pragma once

#include "youtube/servico.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mirvane {

class Catalogo;
class Nucleo;

// The block of the options that chooses the YouTube service and holds the Data API key (v3) or the
// Invidious instance, with a button that tries the key or the instance and says in plain words what
// came back.
class SecaoYouTube : public QGroupBox {
    Q_OBJECT
public:
    // The try button asks through the core's network, holding its busy state.
    SecaoYouTube(Nucleo& nucleo, QWidget* pai);

    // Texts, and the service, key and instance as stored in the settings (not the key of the
    // environment).
    void preparar(const Catalogo& catalogo, const EscolhaServico& escolha);

    // The boxes' values as they would be stored.
    EscolhaServico escolha() const;
    QString chaveEscolhida() const;

    // Tries the key (one request of one quota unit) or the instance (one search page) in the box.
    void btnTestarChaveClick();

    QLabel* labelServico;
    QComboBox* cmbServico;
    QLabel* labelChave;
    QLineEdit* txtChave;
    QPushButton* btnTestarChave;
    QLabel* labelResultadoChave;
    QLabel* labelNotaChave;
    QLabel* labelInstancia;
    QLineEdit* txtInstancia;

private:
    // The rows and texts that belong to the service in the list.
    void mostrarServico();

    Nucleo& nucleo_;
    const Catalogo* catalogo_ = nullptr;
};

} // namespace mirvane
