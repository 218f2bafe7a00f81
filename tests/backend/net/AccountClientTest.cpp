#include "backend/net/AccountClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/AccountServicePeer.h"
#include "platform/account/AccountService.h"
#include "platform/account/Settings.h"
#include "platform/engine/Log.h"
#include "tests/backend/net/WebTestFixture.h"

namespace {

using Backend::Net::AccountClient;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Account::AccountError;
using Platform::Account::LoginResult;
using Platform::Account::RegisterUserResult;
using Table = AccountClient::Table;
using TestPeers::AccountServicePeer;
using TestPeers::ForcedError;
using TestSupport::FramesUntil;
using TestSupport::kFrame;

// The constructor registers the fixture's player with these credentials, so every login in this
// suite that should succeed has to use the same pair.
constexpr const char* kEmail = "ada@example.org";
constexpr const char* kPassword = "correct horse battery";

class AccountClientTest : public WebTesting::WebFixture {
protected:
    AccountClientTest() : account(Backend().AddComponent<AccountClient>(service)) {
        // The settings are static, so the base URL is redirected to the peer before Init and
        // before a test can send its first call.
        Platform::Account::Settings::SetBaseUrl(accounts.BaseUrl());
        account.Init(accounts.TitleId());
        playerId = accounts.AddAccount(kEmail, kPassword, "ada", "Ada");
    }
    ~AccountClientTest() override {
        // Both settings outlive the fixture because they are static. Without this reset a later
        // test in the same process would still address this test's peer.
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }

    // Calls that need a session run this first. It passes no error callback, so a refused login
    // shows up as a wait that ends without a result. It has to return void because ASSERT_TRUE
    // leaves the function with a plain return.
    void LogIn() {
        std::optional<LoginResult> result;
        account.LoginWithEmail(kEmail, kPassword, [&](const LoginResult& r) { result = r; }, {});
        ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    }
    // Frames until the service has answered every call made so far.
    void Settle() {
        ASSERT_TRUE(FramesUntil([&] { return service.PendingCount() == 0; }));
        // One more frame after the count reaches zero, so that anything delivered on the following
        // step has arrived before a test asserts that something did not happen.
        engine->Step(kFrame);
    }

    AccountServicePeer accounts;
    // Declared before account because the constructor passes it to AddComponent while the members
    // are being initialized.
    Platform::Account::AccountService service;
    AccountClient& account;
    std::string playerId;
};

// No call is made here. One step is enough for the title id to be logged at Info, and the id given
// to Init must by then be readable from the static settings.
TEST_F(AccountClientTest, FirstFrameLogsTheTitle) {
    LogCapture log;
    engine->Step(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Info, accounts.TitleId()));
    EXPECT_EQ(Platform::Account::Settings::TitleId(), accounts.TitleId());
}

TEST_F(AccountClientTest, LoginWithEmailGivesTicketAndAccount) {
    LogCapture log;
    std::optional<LoginResult> result;
    account.LoginWithEmail(kEmail, kPassword, [&](const LoginResult& r) { result = r; }, {});
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->PlayerId, playerId);
    // Has to hold before the loop below: find with an empty string returns 0, so with an empty
    // ticket each line would seem to contain it.
    ASSERT_FALSE(result->SessionTicket.empty());
    EXPECT_EQ(accounts.IssuedTickets().back(), result->SessionTicket);
    // Covers lines of every level, since neither the session ticket nor the password may reach the
    // log.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.Text.find(result->SessionTicket), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(kPassword), std::string::npos) << line.Text;
    }
}

// A refused login takes one of two routes. With an error callback the caller gets the AccountError
// and no Error line appears; without one, a single Error line names the failure.
TEST_F(AccountClientTest, LoginFailureGoesToTheCallbackOrIsLogged) {
    for (const bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with error callback" : "without error callback");
        LogCapture log;
        std::optional<AccountError> error;
        bool succeeded = false;
        // Stays empty in the second pass, which is what sends the failure to the log.
        AccountClient::ErrorCallback onError;
        if (withCallback)
            onError = [&](const AccountError& e) { error = e; };
        account.LoginWithEmail(
            kEmail, "wrong password", [&](const LoginResult&) { succeeded = true; }, onError);
        // The pass without an error callback gives no signal when the call is over, so the test
        // waits on the pending count instead.
        Settle();
        EXPECT_FALSE(succeeded);
        const auto errors = log.Texts(LogLevel::Error);
        if (withCallback) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Error, "InvalidEmailOrPassword");
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("InvalidEmailOrPassword"), std::string::npos) << errors[0];
            EXPECT_EQ(errors[0].find("wrong password"), std::string::npos);
        }
    }
}

TEST_F(AccountClientTest, RegisterEmailCreatesTheAccount) {
    std::optional<RegisterUserResult> result;
    account.RegisterEmail("bob", "bob@example.org", "hunter22",
                          [&](const RegisterUserResult& r) { result = r; });
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    // Looking the returned id up in the peer ties the result to the stored account and shows which
    // name, address and password the service received.
    const auto created = accounts.Account(result->PlayerId);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Username, "bob");
    EXPECT_EQ(created->Email, "bob@example.org");
    EXPECT_EQ(created->Password, "hunter22");
}

TEST_F(AccountClientTest, SavePlayerNameWithAndWithoutCallback) {
    LogIn();
    std::optional<std::string> stored;
    account.SavePlayerName("Lady Ada", [&](const std::string& name) { stored = name; });
    ASSERT_TRUE(FramesUntil([&] { return stored.has_value(); }));
    EXPECT_EQ(*stored, "Lady Ada");

    account.SavePlayerName("Countess", {});
    // This call has no callback to wait for, so Settle marks its end and the peer's stored display
    // name shows its effect.
    Settle();
    EXPECT_EQ(accounts.Account(playerId)->DisplayName, "Countess");
}

// A key the service does not have is an ordinary answer: the callback still runs, gets nullopt,
// and no Error line is written.
TEST_F(AccountClientTest, TitleDataOfOneKey) {
    accounts.SetTitleData("server", R"([{"Name":"eu1"}])");
    LogIn();
    struct Case {
        const char* Key;
        std::optional<std::string> Expected;
    };
    for (const Case& c :
         {Case{"server", std::string(R"([{"Name":"eu1"}])")}, Case{"missing", std::nullopt}}) {
        SCOPED_TRACE(c.Key);
        LogCapture log;
        bool called = false;
        // Starts as a text that neither case expects, so "missing" passes only if the callback
        // really hands over nullopt.
        std::optional<std::string> value = "untouched";
        account.GetTitleData(c.Key, [&](const std::optional<std::string>& v) {
            called = true;
            value = v;
        });
        ASSERT_TRUE(FramesUntil([&] { return called; }));
        EXPECT_EQ(value, c.Expected);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(AccountClientTest, LoadConfigGivesTheKeysThatExist) {
    accounts.SetTitleData("a", "1");
    accounts.SetTitleData("b", "two");
    accounts.SetTitleData("c", "not asked");
    LogIn();
    std::optional<Table> table;
    // Of the three keys asked for, "zzz" has no value and is left out of the table rather than
    // mapped to an empty text. "c" exists but was not asked for, so it must not appear either.
    account.LoadConfig({"a", "b", "zzz"}, [&](const Table& t) { table = t; });
    ASSERT_TRUE(FramesUntil([&] { return table.has_value(); }));
    EXPECT_EQ(*table, (Table{{"a", "1"}, {"b", "two"}}));
}

TEST_F(AccountClientTest, ReadOnlyUserDataLogsTheCountFirst) {
    const std::string other = accounts.AddAccount("eve@example.org", "pw123456");
    accounts.SetUserReadOnlyData(other, "rank", "3");
    accounts.SetUserReadOnlyData(other, "badge", "gold");
    accounts.SetPublisherReadOnlyData(other, "wallet", "0xabc");
    LogIn();
    struct Case {
        const char* Name;
        bool Publisher;
        Table Expected;
    };
    for (const Case& c : {Case{"user", false, Table{{"rank", "3"}, {"badge", "gold"}}},
                          Case{"publisher", true, Table{{"wallet", "0xabc"}}}}) {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        std::optional<Table> table;
        bool countLoggedFirst = false;
        auto done = [&](const Table& t) {
            table = t;
            // Read inside the callback, so it tells whether the count was already in the log when
            // the caller got its table.
            countLoggedFirst = log.Contains(LogLevel::Info, std::to_string(c.Expected.size()));
        };
        // The publisher call passes an empty key list and still gets the stored "wallet" entry,
        // while the user call names both of its keys.
        if (c.Publisher)
            account.GetPubDataReadOnly(other, {}, done, {});
        else
            account.GetDataReadOnly(other, {"rank", "badge"}, done);
        ASSERT_TRUE(FramesUntil([&] { return table.has_value(); }));
        EXPECT_EQ(*table, c.Expected);
        EXPECT_TRUE(countLoggedFirst);
        // The number has to be the whole text of the sole Info line, "2" for the user case and "1"
        // for the publisher case. Contains above would also accept it inside a longer line.
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{std::to_string(c.Expected.size())});
    }
}

TEST_F(AccountClientTest, LoginWithCustomIdCreatesTheAccountAndAsksForTheProfile) {
    std::optional<LoginResult> result;
    account.LoginWithCustomId("kiosk-7", [&](const LoginResult& r) { result = r; });
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->NewlyCreated);
    EXPECT_TRUE(result->Profile.has_value());
    // The result alone cannot show what the client asked for, so the request recorded by the peer
    // is parsed and its creation and profile flags are checked.
    const auto call = accounts.LastCall("LoginWithCustomID");
    ASSERT_TRUE(call);
    const auto body = nlohmann::json::parse(call->Body);
    EXPECT_EQ(body.at("CustomId"), "kiosk-7");
    EXPECT_EQ(body.at("CreateAccount"), true);
    EXPECT_EQ(body.at("RequestProfile"), true);
}

TEST_F(AccountClientTest, EveryOtherFailureIsOneErrorLineWithTheServicesMessage) {
    // The login comes before any error is forced, because LoginWithEmailAddress is itself one of
    // the calls that are made to fail below.
    LogIn();
    struct Case {
        // The name of the service operation the peer is told to fail, which differs from the
        // client's method name: GetTitleData and LoadConfig both go through "GetTitleData".
        const char* Call;
        // Makes one client call whose success callback sets the flag, so the loop can check that a
        // failed call does not run it.
        std::function<void(AccountClient&, bool&)> Run;
        bool ErrorCallbackGiven = false;
    };
    const std::vector<Case> cases = {
        {"LoginWithEmailAddress",
         [](AccountClient& a, bool& ok) {
             a.LoginWithEmail(kEmail, kPassword, [&ok](auto&) { ok = true; }, {});
         }},
        {"RegisterUser",
         [](AccountClient& a, bool& ok) {
             a.RegisterEmail("x", "x@example.org", "pw", [&ok](auto&) { ok = true; });
         }},
        {"UpdateUserTitleDisplayName",
         [](AccountClient& a, bool& ok) { a.SavePlayerName("Name", [&ok](auto&) { ok = true; }); }},
        {"GetTitleData",
         [](AccountClient& a, bool& ok) { a.GetTitleData("server", [&ok](auto&) { ok = true; }); }},
        {"GetTitleData",
         [](AccountClient& a, bool& ok) { a.LoadConfig({"server"}, [&ok](auto&) { ok = true; }); }},
        {"GetUserReadOnlyData",
         [](AccountClient& a, bool& ok) { a.GetDataReadOnly("p", {"k"}, [&ok](auto&) { ok = true; }); }},
        {"GetUserPublisherReadOnlyData",
         [](AccountClient& a, bool& ok) {
             a.GetPubDataReadOnly("p", {"k"}, [&ok](auto&) { ok = true; }, {});
         }},
        {"LoginWithCustomID",
         [](AccountClient& a, bool& ok) { a.LoginWithCustomId("c", [&ok](auto&) { ok = true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call);
        // Drops the error forced for the case before, so that just the operation under test fails.
        accounts.ClearForcedErrors();
        accounts.ForceError(c.Call, ForcedError{503, "ServiceUnavailable", 1123, "The service is resting"});
        LogCapture log;
        bool succeeded = false;
        c.Run(account, succeeded);
        Settle();
        EXPECT_FALSE(succeeded);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("The service is resting"), std::string::npos) << errors[0];
    }
}

// The caller learns that the registration is over (to let the player try again); the line is still
// the wrapper's.
TEST_F(AccountClientTest, FailedRegistrationIsLoggedThenReported) {
    LogCapture log;
    bool failed = false, succeeded = false;
    // Counted inside the failure callback: a value of 1 proves that the line was written before
    // the caller was told. No error is forced here, as the peer is expected to refuse these values
    // itself.
    std::size_t errorsWhenFailed = 0;
    account.RegisterEmail(
        "x", "x@example.org", "pw", [&](const RegisterUserResult&) { succeeded = true; },
        [&] {
            failed = true;
            errorsWhenFailed = log.Texts(LogLevel::Error).size();
        });
    ASSERT_TRUE(FramesUntil([&] { return failed; }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(errorsWhenFailed, 1u);
}

// With an error callback given, the message goes there and the Error log stays empty. The table
// test above covers the same call without one.
TEST_F(AccountClientTest, PublisherDataFailureGoesToTheGivenCallback) {
    LogIn();
    accounts.ForceError("GetUserPublisherReadOnlyData", ForcedError{400, "Nope", 1, "no data for you"});
    LogCapture log;
    std::optional<AccountError> error;
    account.GetPubDataReadOnly(
        "p", {}, [](const Table&) {}, [&](const AccountError& e) { error = e; });
    ASSERT_TRUE(FramesUntil([&] { return error.has_value(); }));
    EXPECT_EQ(error->ErrorMessage, "no data for you");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
