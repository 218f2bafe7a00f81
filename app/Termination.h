#pragma once
// How the client ends on SIGINT (Ctrl-C) and SIGTERM.
//
// The first signal only asks the frame loop to stop (StopRequested); the client then ends as it does
// on quit: the game socket says goodbye within the close deadline, the preferences are saved. Nothing
// on the main thread waits for the outside without a deadline, but should the end still take longer
// than the grace given to Install, a watchdog ends the process the way the signal itself would have
// (killed by it, so a script sees which). A second signal ends the process at once.
//
//   Termination::Install(closeDeadline + margin);
//   engine->Run(&Termination::StopRequested(), frames);
//   engine->Shutdown();
//   Termination::Finished();
//
// Install once, on the main thread, before anything else starts threads that might take the signals.
#include <atomic>
#include <chrono>

namespace Harrowlane::App {

struct Termination {
    // Takes SIGINT and SIGTERM and starts the watchdog.
    static void Install(std::chrono::milliseconds grace);
    // True once a signal came.
    static const std::atomic<bool>& StopRequested();
    // The client has ended in time: the watchdog stands down (and is joined).
    static void Finished();
};

}  // namespace Harrowlane::App
