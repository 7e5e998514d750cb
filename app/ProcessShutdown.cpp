#include "app/ProcessShutdown.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
// Time the orderly way gets before the alarm ends the process.
constexpr unsigned GraceSeconds = 4;

int pipeEnds[2] = {-1, -1};
ProcessShutdown::Cleanup cleanupStep;
std::atomic<bool> cleanedUp{false};
std::atomic<bool> endedNormally{false};
volatile std::sig_atomic_t signalSeen = 0;

void runCleanup(bool displayLost)
{
    if (cleanedUp.exchange(true) || !cleanupStep)
        return;
    cleanupStep(displayLost);
}

void onSignal(int sig)
{
    if (signalSeen) {
        // Asked twice: the first request is stuck, end now.
        ::_exit(128 + sig);
    }
    signalSeen = sig;
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(GraceSeconds);
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

void onExit()
{
    // exit() called from the middle of the program: the X11 layer does so
    // when the display went away. Release the databases and end here,
    // before the engine's own exit handlers, which may wait for ever on a
    // process in this state.
    if (endedNormally)
        return;
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(GraceSeconds);
    runCleanup(true);
    ::_exit(1);
}

void installHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : Signals)
        ::sigaction(sig, &action, nullptr);
}

} // namespace

void ProcessShutdown::install(Cleanup cleanup)
{
    cleanupStep = std::move(cleanup);
    if (pipeEnds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        pipeEnds[0] = pipeEnds[1] = -1;
    if (pipeEnds[0] >= 0) {
        auto* notifier =
            new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            unsigned char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(pipeEnds[0], &byte, 1);
            runCleanup(false);
            endedNormally = true;
            ::_exit(0);
        });
    }
    installHandlers();
    std::atexit(onExit);
}

void ProcessShutdown::reclaimSignals()
{
    installHandlers();
}

void ProcessShutdown::finished()
{
    endedNormally = true;
}

} // namespace app
