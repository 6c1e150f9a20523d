#include "notificacaoDesktop.h"

#ifdef MIRVANE_MPRIS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>
#endif

namespace mirvane {

bool notificarDesktop(const QString& titulo, const QString& texto) {
#ifdef MIRVANE_MPRIS
    QDBusConnection sessao = QDBusConnection::sessionBus();
    const QString servico = QStringLiteral("org.freedesktop.Notifications");
    if (!sessao.isConnected() || !sessao.interface() || !sessao.interface()->isServiceRegistered(servico))
        return false;
    QDBusMessage pedido = QDBusMessage::createMethodCall(
        servico, QStringLiteral("/org/freedesktop/Notifications"), servico, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's).
    pedido << QStringLiteral("Mirvane") << 0U << QStringLiteral("mirvane") << titulo << texto << QStringList()
           << QVariantMap() << -1;
    // Not waited for: the window goes on whatever the server does.
    return sessao.send(pedido);
#else
    Q_UNUSED(titulo);
    Q_UNUSED(texto);
    return false;
#endif
}

} // namespace mirvane
