#pragma once

#include <QApplication>

namespace mirvane {

// The application object: an error that no command caught ends that command and is shown in a
// message box with its own text.
class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* destino, QEvent* evento) override;
};

// Shows the text of an error that reached the top.
void mostrarErroGeral(const QString& texto);

} // namespace mirvane
