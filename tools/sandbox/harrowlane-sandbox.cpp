// harrowlane-sandbox: a whole backend for the client on this machine (account service, remote
// configuration, content, cloud, game server; see SandboxBackend.h). Prints one line per service,
// "<name> <address>", then "ready", and runs until SIGINT or SIGTERM.
//
//   build/dev/tools/sandbox/harrowlane-sandbox               # the client's default addresses where free
//   build/dev/tools/sandbox/harrowlane-sandbox --free-ports  # every service on a port the system picks
//   build/dev/tools/sandbox/harrowlane-sandbox --battle-on-enter  # a battle 2 s after entering the room
//   build/dev/tools/sandbox/harrowlane-sandbox --challenge-on-enter  # the wanderer challenges, 2 s after
//
// A service that could not take its default address is also printed as the client option that points
// the client at it ("option --account-url http://127.0.0.1:40123").
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/engine/Log.h"
#include "tools/sandbox/SandboxBackend.h"

int main(int argc, char** argv) {
    CLI::App cli{"harrowlane-sandbox: a local backend for the harrowlane client"};
    Tools::SandboxOptions options;
    bool noAdopt = false;
    std::string logLevel = "warning";
    cli.add_flag("--free-ports", options.FreePorts,
                 "Listen on ports the system picks, not the client's defaults");
    cli.add_flag("--no-adopt", noAdopt,
                 "Unknown devices do not log in: the client must log in by e-mail once");
    cli.add_flag("--battle-on-enter", options.World.BattleOnEnter,
                 "Start a battle against the room's encounter 2 s after the first room was entered");
    cli.add_flag("--challenge-on-enter", options.World.ChallengeOnEnter,
                 "The other player challenges the player once, 2 s after the first room was entered");
    cli.add_option("--room", options.World.StartRoom, "The room the player starts in");
    cli.add_option("--email", options.Email, "The account's e-mail address");
    cli.add_option("--password", options.Password, "The account's password");
    cli.add_option("--log-level", logLevel, "Lowest level written: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    CLI11_PARSE(cli, argc, argv);
    options.AdoptDevices = !noAdopt;
    if (std::find(options.World.Rooms.begin(), options.World.Rooms.end(), options.World.StartRoom) ==
        options.World.Rooms.end())
        options.World.Rooms.push_back(options.World.StartRoom);
    Platform::Log::SetLevel(logLevel == "error"     ? Platform::LogLevel::Error
                            : logLevel == "warning" ? Platform::LogLevel::Warning
                                                    : Platform::LogLevel::Info);

    // Blocked before the peers start their threads, which inherit the mask: only the wait below takes
    // the signals.
    // A shell starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        Tools::SandboxBackend sandbox(options);
        for (const Tools::SandboxService& service : sandbox.Services())
            std::cout << service.Name << ' ' << service.Address << '\n';
        const auto arguments = sandbox.ClientArguments();
        for (std::size_t i = 0; i + 1 < arguments.size(); i += 2)
            std::cout << "option " << arguments[i] << ' ' << arguments[i + 1] << '\n';
        std::cout << "ready" << std::endl;

        int received = 0;
        sigwait(&signals, &received);
        Platform::Log::Info("harrowlane-sandbox: stopping on signal {}", received);
    } catch (const std::exception& e) {
        std::cerr << "harrowlane-sandbox: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
