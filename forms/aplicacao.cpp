#include "aplicacao.h"

#include "dialogos.h"
#include "erro.h"

namespace mirvane {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Mirvane"));
    setOrganizationName(QStringLiteral("Holvantek"));
    setApplicationDisplayName(QString());
}

void mostrarErroGeral(const QString& texto, QWidget* sobre) {
    dialogos::erro(sobre ? sobre : QApplication::activeWindow(), texto);
}

bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const Erro& e) {
        mostrarErroGeral(e.texto());
    } catch (const std::exception& e) {
        mostrarErroGeral(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace mirvane
