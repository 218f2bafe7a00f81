#include "app/Termination.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Harrowlane::App::Termination;

// Each case runs in a child process of its own (the handlers and the watchdog are the process's), which
// ends the way the client would: by the signal, or with the code it returns.
TEST(TerminationTest, ASignalEndsTheClientWithinTheGraceWhateverItWaitsFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* Name;
        std::function<void()> Client;
        std::function<bool(int)> Ends;
    };
    const std::vector<Case> cases = {
        // The loop stops, the end takes its normal course in time: the client's own exit code.
        {"an end in time",
         [] {
             Termination::Install(2s);
             std::raise(SIGTERM);
             if (!Termination::StopRequested().load())
                 std::_Exit(3);
             Termination::Finished();
             std::exit(0);
         },
         ::testing::ExitedWithCode(0)},
        // Something in the end never returns: the watchdog ends it as the signal would have.
        {"an end that hangs",
         [] {
             Termination::Install(200ms);
             std::raise(SIGTERM);
             for (;;)
                 ::pause();
         },
         ::testing::KilledBySignal(SIGTERM)},
        {"Ctrl-C during an end that hangs",
         [] {
             Termination::Install(200ms);
             std::raise(SIGINT);
             for (;;)
                 ::pause();
         },
         ::testing::KilledBySignal(SIGINT)},
        // A second signal does not wait for the grace.
        {"a second signal",
         [] {
             Termination::Install(std::chrono::hours(1));
             std::raise(SIGINT);
             std::raise(SIGINT);
             std::_Exit(4);
         },
         ::testing::KilledBySignal(SIGINT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EXIT(c.Client(), c.Ends, "");
    }
}

}  // namespace
