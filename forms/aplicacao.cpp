#include "aplicacao.h"

#include "dialogos.h"
#include "erro.h"

namespace mirvane {

namespace {

// The engine would announce each page's media on the session bus as a player of its own, beside the
// program's, and take the media keys: the desktop is to see one player, the program.
void semSessaoMidiaDoMotor() {
    QByteArray opcoes = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (opcoes.contains("MediaSessionService"))
        return;
    if (!opcoes.isEmpty())
        opcoes += ' ';
    opcoes += "--disable-features=MediaSessionService,HardwareMediaKeyHandling";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", opcoes);
}

} // namespace

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    semSessaoMidiaDoMotor();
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
