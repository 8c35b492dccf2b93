/*
 * Turns quit signals into calls on the event loop with a self-pipe. The handler only writes the
 * signal number to the pipe, and a socket notifier on the read end drains it on the UI thread.
 * That drain records the first signal and calls the callback. WatchQuitSignals must run after the
 * QCoreApplication exists, since the notifier is parented to it.
 */
#include "platform/ui/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_wakeFds[2] = {-1, -1};  // the handler writes the signal's number to [1]
// Keeps the first number drained and is never reset.
int g_nReceived = 0;
std::function<void(int)> g_onSignal;

// Runs in signal context: only async-signal-safe calls.
extern "C" void WakeLoop(int nSignal)
{
    const int savedErrno = errno;
    // The number is stored in a single byte, which fits the three signals handled here.
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    // The write does not block; if the pipe is full, the byte is dropped.
    [[maybe_unused]] const ssize_t n = ::write(g_wakeFds[1], &byte, 1);
    errno = savedErrno;
}

void DeliverPending()
{
    unsigned char byte = 0;
    // Reads until the non-blocking pipe is empty, since one activation may cover several signals.
    while (::read(g_wakeFds[0], &byte, 1) == 1) {
        if (!g_nReceived) g_nReceived = byte;
        if (g_onSignal) g_onSignal(byte);
    }
}

}  // namespace

void WatchQuitSignals(std::function<void(int nSignal)> onSignal)
{
    g_onSignal = std::move(onSignal);
    // A later call only replaces the callback.
    if (g_wakeFds[0] >= 0) return;
    if (::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // signals keep their default action
    auto* notifier = new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { DeliverPending(); });
    struct sigaction sa {};
    sa.sa_handler = WakeLoop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;  // reset: a second signal is not caught
    for (int sig : kQuitSignals) ::sigaction(sig, &sa, nullptr);
}

int QuitSignalReceived()
{
    return g_nReceived;
}

void ResendQuitSignal()
{
    const int sig = QuitSignalReceived();
    if (!sig) return;
    // Restoring the default action makes raise end the process by this signal.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
