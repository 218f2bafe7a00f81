#pragma once
// Endpoints and identifiers that are built into the client rather than delivered by the remote
// configuration: the development and staging environments' cloud addresses, game-server addresses and
// account title, and every environment's account-service address. One record, so a build (or a test)
// changes them in one place.
#include <string>

#include "platform/account/Settings.h"

namespace Backend {

struct ServerSettings {
    // The account title of development and staging builds.
    std::string DevTitleId = "HL-DEV";
    // Development: everything runs on this machine.
    std::string DevCloudHost = "http://127.0.0.1:7071";
    std::string DevServerUrl = "127.0.0.1:5000";
    // Staging: the hosted test environment.
    std::string StageCloudHost = "https://cloud-staging.harrowlane.example";
    std::string StageServerUrl = "game-staging.harrowlane.example:9000";
    // The account service of each environment: a build for staging or production must not send its
    // logins to this machine.
    std::string DevAccountUrl{Platform::Account::Settings::DevelopmentBaseUrl};
    std::string StageAccountUrl = "https://accounts-staging.harrowlane.example";
    std::string ProdAccountUrl = "https://accounts.harrowlane.example";

    // The settings that Server::Setup reads, one set per engine: writable before Setup runs, and back
    // to the built-in values in a new engine.
    static ServerSettings& Current();
};

}  // namespace Backend
