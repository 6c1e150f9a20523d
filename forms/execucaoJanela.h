#pragma once

#include <functional>

namespace mirvane {

// The program with its window: the application object, the core, the main window it is handed to and
// the event loop, until the window closes. preparar runs once the application object exists, before the
// core and the main window are made.
// Options Qt does not know end it with 2. SIGTERM, SIGINT and SIGHUP close the main window as the user
// would; a second one while it closes ends the program at once.
int executarJanela(int& argc, char** argv, const std::function<void()>& preparar = {});

} // namespace mirvane
