#pragma once

#include <functional>

namespace app {

// Ends the program promptly and in order when the system asks it to: on
// SIGTERM (shutdown, logout), SIGHUP (the terminal went away) and SIGINT,
// and when the display is lost (Qt's X11 layer then calls exit()). What is
// uncommitted is rolled back, the databases are detached, the engine is
// shut down, and only then does the process end, so that the databases
// and the engine's lock folder are free for the next program at once.
//
// The signals are turned into an event of the Qt event loop through a
// pipe, so the work runs where the program is between two steps and never
// inside a signal handler. A process that does not end within a few
// seconds anyway is ended by an alarm, and a second signal ends it at once.
class ProcessShutdown
{
public:
    using Cleanup = std::function<void(bool displayLost)>;

    // Installs the handlers. cleanup runs once, before the process ends
    // for any of the reasons above; it must not throw. Call after the
    // QApplication exists.
    static void install(Cleanup cleanup);
    // Puts our signal handlers back in front: the database engine installs
    // its own when it loads, and its shutdown never finishes while the
    // event loop runs. Call after each database is opened.
    static void reclaimSignals();
    // The program ended normally: nothing more to do at exit.
    static void finished();
};

} // namespace app
