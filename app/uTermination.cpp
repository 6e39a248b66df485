/*
 * Routes SIGTERM, SIGINT and SIGHUP to a callback on the GUI thread through a self-pipe. The
 * handler only writes one byte to the pipe's non-blocking write end, and a QSocketNotifier on the
 * read end runs Drain in the event loop. The handler reaches the pipe through the file-level
 * globals, which hold the state of the most recently constructed object.
 */
#include "uTermination.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
int gWriteEnd = -1;
// Same index as Signals; the destructor puts these dispositions back.
struct sigaction gPrevious[sizeof(Signals) / sizeof(Signals[0])];

void OnSignal(int ASignal) {
    // The handler's write may change errno under the code the signal interrupted, so errno is put
    // back.
    const int saved = errno;
    const char byte = char(ASignal);
    [[maybe_unused]] ssize_t ignored = ::write(gWriteEnd, &byte, 1);
    errno = saved;
}

} // namespace

TTermination::TTermination(std::function<void()> AOnRequest) : FOnRequest(std::move(AOnRequest)) {
    // Non-blocking, so a full pipe never blocks the handler and Drain's read loop ends instead of
    // waiting.
    if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("Zentrio: cannot create the signal pipe");
    // Set before any handler is installed, so an early signal finds the pipe.
    gWriteEnd = FPipe[1];
    FNotifier = std::make_unique<QSocketNotifier>(FPipe[0], QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, &TTermination::Drain);
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(Signals[i], &action, &gPrevious[i]);
    }
    // Logging out with a session manager: the session ends the program like Exit.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (FOnRequest)
                FOnRequest();
        });
}

// Dispositions go back first, so no handler writes to a descriptor about to be closed.
TTermination::~TTermination() {
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &gPrevious[i], nullptr);
    gWriteEnd = -1;
    FNotifier.reset();
    ::close(FPipe[0]);
    ::close(FPipe[1]);
}

void TTermination::Drain() {
    char buffer[16];
    bool received = false;
    // Reads until the pipe is empty, so signals pending together give one call.
    while (::read(FPipe[0], buffer, sizeof buffer) > 0)
        received = true;
    if (received && FOnRequest)
        FOnRequest();
}
