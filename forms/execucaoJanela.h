#pragma once

#include <functional>

namespace mirvane {

// The program with its window: the application object, the core, the main window it is handed to and
// the event loop, until the window closes; an address among the arguments is played (the core's
// tocarEndereco). preparar runs once the application object exists, before the core and the main window
// are made.
// Arguments it does not take (lerArgumentosJanela) end it with 2 before anything is made. When another
// copy of the program runs, it is handed the address and raised instead (entregarACopiaAberta), and
// this one ends. SIGTERM, SIGINT and SIGHUP close the main window as the user would; a second one while
// it closes ends the program at once.
int executarJanela(int& argc, char** argv, const std::function<void()>& preparar = {});

} // namespace mirvane
