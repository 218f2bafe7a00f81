/*
 * Turns the first SIGINT or SIGTERM into a stop flag for the frame loop and a wake-up for a
 * watchdog thread, which ends the process unless Finished comes within the grace. The handler
 * takes no lock; g_finished passes between the threads under the mutex. After Install, Finished
 * must run before a normal exit, because destroying a joinable std::thread calls std::terminate.
 */
#include "app/Termination.h"

#include <semaphore.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "platform/engine/Log.h"

namespace Harrowlane::App {

namespace {

std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
// Posted by the signal handler (sem_post is safe there) and by Finished.
sem_t g_wake;

std::mutex g_mutex;
std::condition_variable g_finishedChanged;
bool g_finished = false;  // guarded by g_mutex
std::thread g_watchdog;

extern "C" void OnSignal(int number) {
    if (g_stop.exchange(true)) {
        // The second one: no more waiting.
        std::signal(number, SIG_DFL);
        // The signal is blocked while its own handler runs, so this one strikes as the handler
        // returns.
        std::raise(number);
        return;
    }
    // Stored before the post, so the woken watchdog reads the right number.
    g_signal.store(number);
    sem_post(&g_wake);
}

void Watch(std::chrono::milliseconds grace) {
    // A signal handled on this thread can interrupt the wait, which is then simply resumed.
    while (sem_wait(&g_wake) != 0 && errno == EINTR) {
    }
    std::unique_lock lock(g_mutex);
    // The predicate is tested before any waiting, so a wake-up from Finished returns at once.
    if (g_finishedChanged.wait_for(lock, grace, [] { return g_finished; }))
        return;
    const int number = g_signal.load();
    Platform::Log::Error("the client did not end within {} ms of the signal; ending it now", grace.count());
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

void Termination::Install(std::chrono::milliseconds grace) {
    sem_init(&g_wake, 0, 0);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    g_watchdog = std::thread([grace] { Watch(grace); });
}

const std::atomic<bool>& Termination::StopRequested() {
    return g_stop;
}

void Termination::Finished() {
    {
        // The lock must be released before the join, as the watchdog needs it to return.
        std::lock_guard lock(g_mutex);
        g_finished = true;
    }
    // This reaches a watchdog already counting down the grace; the post below reaches one still
    // waiting for a first signal.
    g_finishedChanged.notify_all();
    sem_post(&g_wake);
    if (g_watchdog.joinable())
        g_watchdog.join();
}

}  // namespace Harrowlane::App
