#pragma once

#include <QString>

namespace mirvane {

// A notification on the desktop (org.freedesktop.Notifications on the session bus): false, and nothing
// shown, where there is no session bus, no notification service on it, or the build has no D-Bus.
bool notificarDesktop(const QString& titulo, const QString& texto);

} // namespace mirvane
