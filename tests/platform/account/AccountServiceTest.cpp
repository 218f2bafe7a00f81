/*
 * Runs AccountService against a local HTTP peer that plays the account service, and checks
 * results, errors, wire format, session handling and logging. The fixture points the shared
 * Settings at its peer and registers one account with a linked device. Calls go through Await,
 * which runs frames until a callback has fired, and ErrorOf maps a call's name to ordinary
 * arguments so that tests can loop over kCalls. Settings are shared by all the tests here, so
 * whatever changes them has to put them back.
 */
#include "platform/account/AccountService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "peers/AccountServicePeer.h"
#include "peers/HttpPeer.h"
#include "peers/RawPeer.h"
#include "platform/account/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"
#include "tests/support/Frames.h"

namespace {

using namespace Platform::Account;
using json = nlohmann::json;
using TestPeers::AccountServicePeer;
using TestPeers::ForcedError;
using TestPeers::HttpPeer;
using TestPeers::HttpPeerResponse;
using TestSupport::FramesUntil;
using TestSupport::RunFrames;

// SetUp registers these values with the peer, so logging in with them succeeds and changing one
// gives a refusal. The log tests also search every captured line for the password and the device
// id, so keep both distinctive enough not to turn up in ordinary log text.
constexpr const char* kEmail = "ada@example.org";
constexpr const char* kPassword = "correct horse";
constexpr const char* kDevice = "a1b2c3d4e5f60718";

// What one call ended with, as gathered by Await. Both callbacks raise the same counter, so a
// success followed by an error shows up as 2 and not as one of each. If no callback came in time,
// both optionals are empty.
template <class R>
struct Outcome {
    std::optional<R> Result;
    std::optional<AccountError> Error;
    int Calls = 0;
};

class AccountServiceTest : public ::testing::Test {
public:
    // The peer member already exists here, so its title and URL can be handed to Settings before a
    // test makes its first call. The account id comes from the peer and is kept to compare with
    // what logins return.
    void SetUp() override {
        Settings::SetTitleId(peer.TitleId());
        Settings::SetBaseUrl(peer.BaseUrl());
        playerId = peer.AddAccount(kEmail, kPassword, "ada", "Ada");
        peer.LinkDevice(playerId, kDevice);
    }
    // Settings outlive the fixture. Left alone they would name a peer that is gone, and the
    // settings test at the end of the file expects to find the default URL.
    void TearDown() override {
        Settings::SetTitleId("");
        Settings::SetBaseUrl(std::string(Settings::DevelopmentBaseUrl));
    }

    // Runs one call to its end and checks that exactly one of its callbacks ran, once.
    template <class R, class F>
    Outcome<R> Await(F invoke) {
        // The callbacks share ownership of the outcome. If the wait times out and Await returns, a
        // callback that comes late still writes to live memory and not to a dead stack frame.
        auto out = std::make_shared<Outcome<R>>();
        invoke([out](const R& r) { out->Result = r, ++out->Calls; },
               [out](const AccountError& e) { out->Error = e, ++out->Calls; });
        // An answer has to arrive in a later frame, even one that is decided without any request.
        // Callers can therefore finish their own set-up after the call before a callback runs.
        EXPECT_EQ(out->Calls, 0) << "answered inside the call";
        EXPECT_TRUE(FramesUntil([&] { return out->Calls > 0; })) << "no answer in time";
        // FramesUntil stops at the first callback, so a second one would go unseen. Two more
        // frames give it the chance to run before the count is checked.
        RunFrames(2);
        EXPECT_EQ(out->Calls, 1);
        return *out;
    }

    // The defaults are the account made in SetUp. Capturing the parameters by reference is fine
    // because Await runs the lambda before this method returns.
    Outcome<LoginResult> LoginByEmail(std::string email = kEmail, std::string password = kPassword) {
        return Await<LoginResult>([&](auto done, auto failed) {
            service.LoginWithEmailAddress({email, password}, done, failed);
        });
    }

    // The fatal assertion ends only this helper: a test whose login fails here is marked as failed
    // but goes on with its next line.
    void LogIn() {
        auto o = LoginByEmail();
        // After a timeout there is neither result nor error, so the message must check before it
        // reads the error.
        ASSERT_TRUE(o.Result) << (o.Error ? o.Error->Report() : "");
    }

    // Every call with ordinary arguments; the error it ends with, if any.
    std::optional<AccountError> ErrorOf(const std::string& call) {
        // The tag is an empty value that carries the result type. Await needs that type spelled
        // out, and a generic lambda can take it from the argument's type without an explicit
        // template argument.
        auto run = [&](auto tag, auto invoke) {
            using R = typename decltype(tag)::type;
            return Await<R>(invoke).Error;
        };
        using std::type_identity;
        // The names equal the last part of the request path, which lets tests use one string here
        // and in the peer's LastCall and ForceError. A login or registration that succeeds also
        // replaces the service's session; the calls from LinkAndroidDeviceID on need one and
        // otherwise end with NotLoggedIn.
        if (call == "LoginWithEmailAddress")
            return LoginByEmail().Error;
        if (call == "LoginWithAndroidDeviceID") {
            return run(type_identity<LoginResult>{}, [&](auto d, auto f) {
                // No account creation is asked for, so this succeeds only because SetUp linked the
                // device.
                service.LoginWithAndroidDeviceID({.AndroidDeviceId = kDevice}, d, f);
            });
        }
        if (call == "LoginWithCustomID") {
            return run(type_identity<LoginResult>{}, [&](auto d, auto f) {
                // With creation allowed the call succeeds whether or not an earlier one has
                // already made the account.
                service.LoginWithCustomID({.CustomId = "custom-1", .CreateAccount = true}, d, f);
            });
        }
        if (call == "RegisterUser") {
            return run(type_identity<RegisterUserResult>{}, [&](auto d, auto f) {
                // The address is fixed and the peer refuses one that is taken, so this succeeds
                // only once per peer. A test that needs two successful registrations has to use
                // its own arguments.
                service.RegisterUser({"new@example.org", "secret99", "newbie", std::nullopt}, d, f);
            });
        }
        if (call == "LinkAndroidDeviceID") {
            return run(type_identity<LinkAndroidDeviceIDResult>{}, [&](auto d, auto f) {
                // Forcing the link lets the call succeed even if another account already holds the
                // device.
                service.LinkAndroidDeviceID({.AndroidDeviceId = "other-device", .ForceLink = true}, d, f);
            });
        }
        if (call == "UpdateUserTitleDisplayName") {
            return run(type_identity<UpdateUserTitleDisplayNameResult>{},
                       [&](auto d, auto f) { service.UpdateUserTitleDisplayName({"Countess"}, d, f); });
        }
        if (call == "GetTitleData") {
            return run(type_identity<GetTitleDataResult>{},
                       [&](auto d, auto f) { service.GetTitleData({{"server"}}, d, f); });
        }
        if (call == "GetUserReadOnlyData") {
            return run(type_identity<GetUserDataResult>{}, [&](auto d, auto f) {
                service.GetUserReadOnlyData({std::nullopt, {}}, d, f);
            });
        }
        if (call == "GetUserPublisherReadOnlyData") {
            return run(type_identity<GetUserDataResult>{}, [&](auto d, auto f) {
                service.GetUserPublisherReadOnlyData({std::nullopt, {}}, d, f);
            });
        }
        // An empty optional means success to the callers, so a misspelt name has to fail the test
        // here or it would pass unnoticed.
        ADD_FAILURE() << "unknown call " << call;
        return std::nullopt;
    }

    // Members are destroyed in reverse order: the service goes first, while the peer it may still
    // be talking to is alive.
    AccountServicePeer peer;
    AccountService service;
    std::string playerId;
};

// Each name needs a branch in ErrorOf. The order matters when the calls succeed: each login or
// registration takes over the session, so the five calls after RegisterUser run as the account it
// has just made, not as the one from SetUp.
const std::vector<std::string> kCalls = {
    "LoginWithEmailAddress", "LoginWithAndroidDeviceID", "LoginWithCustomID",
    "RegisterUser",          "LinkAndroidDeviceID",      "UpdateUserTitleDisplayName",
    "GetTitleData",          "GetUserReadOnlyData",      "GetUserPublisherReadOnlyData",
};

// ---- successes --------------------------------------------------------------------------------------

TEST_F(AccountServiceTest, EveryCallSucceedsWithOrdinaryArguments) {
    LogIn();
    for (const auto& call : kCalls) {
        SCOPED_TRACE(call);
        const auto error = ErrorOf(call);
        // The streamed text is evaluated only when the expectation fails, which is exactly when
        // there is an error to read.
        EXPECT_FALSE(error.has_value()) << error->Report();
        const auto seen = peer.LastCall(call);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->Status, 200);
    }
}

TEST_F(AccountServiceTest, LoginsCarryTicketPlayerAndWhetherTheAccountIsNew) {
    struct Case {
        std::string Name;
        std::function<void(AccountService&, ResultCallback<LoginResult>, ErrorCallback)> Login;
        bool NewlyCreated;
        bool SamePlayer;  // the account made in SetUp
    };
    // The cases share one peer and build on each other. The fifth creates the account for cid-7,
    // so the sixth sends the same request and must get NewlyCreated false. Neither of them is the
    // SetUp account, hence SamePlayer false for both.
    const std::vector<Case> cases = {
        {"e-mail",
         [](auto& s, auto d, auto f) {
             s.LoginWithEmailAddress({kEmail, kPassword}, d, f);
         },
         false, true},
        {"e-mail in other case",
         [](auto& s, auto d, auto f) {
             // Only the letter case differs from the registered address, and it must lead to the
             // same player.
             s.LoginWithEmailAddress({"ADA@Example.org", kPassword}, d, f);
         },
         false, true},
        {"linked device",
         [](auto& s, auto d, auto f) { s.LoginWithAndroidDeviceID({.AndroidDeviceId = kDevice}, d, f); },
         false, true},
        {"new device with create",
         [](auto& s, auto d, auto f) {
             s.LoginWithAndroidDeviceID({.AndroidDeviceId = "fresh-device", .CreateAccount = true}, d, f);
         },
         true, false},
        {"new custom id with create",
         [](auto& s, auto d, auto f) {
             s.LoginWithCustomID({.CustomId = "cid-7", .CreateAccount = true}, d, f);
         },
         true, false},
        {"known custom id",
         [](auto& s, auto d, auto f) {
             s.LoginWithCustomID({.CustomId = "cid-7", .CreateAccount = true}, d, f);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto o = Await<LoginResult>([&](auto d, auto f) { c.Login(service, d, f); });
        ASSERT_TRUE(o.Result) << o.Error->Report();
        // The peer lists its tickets in the order it issued them, so the last one belongs to the
        // login that has just ended. A ticket left over from an earlier case would not match.
        EXPECT_EQ(o.Result->SessionTicket, peer.IssuedTickets().back());
        EXPECT_EQ(o.Result->NewlyCreated, c.NewlyCreated);
        EXPECT_EQ(o.Result->PlayerId == playerId, c.SamePlayer);
        EXPECT_FALSE(o.Result->Profile.has_value()) << "not asked for";
        EXPECT_TRUE(service.IsLoggedIn());
        // One service runs through all the cases without forgetting its session, so this also
        // shows that each login replaces the player of the one before.
        EXPECT_EQ(service.PlayerId(), o.Result->PlayerId);
    }
}

TEST_F(AccountServiceTest, ProfileComesWhenAskedFor) {
    auto o = Await<LoginResult>([&](auto d, auto f) {
        // The flag is what brings the profile; the cases above leave it out and expect none.
        service.LoginWithAndroidDeviceID({.AndroidDeviceId = kDevice, .RequestProfile = true}, d, f);
    });
    ASSERT_TRUE(o.Result && o.Result->Profile);
    EXPECT_EQ(o.Result->Profile->PlayerId, playerId);
    EXPECT_EQ(o.Result->Profile->DisplayName, "Ada");
    EXPECT_EQ(o.Result->Profile->Username, "ada");
}

TEST_F(AccountServiceTest, CallsAfterLoginChangeAndReadTheAccount) {
    peer.SetTitleData("server", R"([{"Name":"eu-1"}])");
    peer.SetTitleData("motd", "hello");
    peer.SetUserReadOnlyData(playerId, "level", "12");
    peer.SetPublisherReadOnlyData(playerId, "wallet", "0xabc");
    // A second account holds another value under the same key. Reading it below proves that the
    // player id in the request picks the account, since the logged-in player's own value would be
    // 0xabc.
    const std::string other = peer.AddAccount("bob@example.org", "hunter22");
    peer.SetPublisherReadOnlyData(other, "wallet", "0xdef");
    LogIn();

    auto title = Await<GetTitleDataResult>([&](auto d, auto f) {
        service.GetTitleData({{"server", "absent"}}, d, f);
    });
    ASSERT_TRUE(title.Result);
    EXPECT_EQ(title.Result->Data, (std::map<std::string, std::string>{{"server", R"([{"Name":"eu-1"}])"}}))
        << "a missing key is simply not in the table";

    // No keys means the whole table: both entries set above, server and motd, come back.
    auto all = Await<GetTitleDataResult>([&](auto d, auto f) { service.GetTitleData({}, d, f); });
    ASSERT_TRUE(all.Result);
    EXPECT_EQ(all.Result->Data.size(), 2u);

    // Without a player id the service reads the data of the player who is logged in.
    auto mine = Await<GetUserDataResult>([&](auto d, auto f) { service.GetUserReadOnlyData({}, d, f); });
    ASSERT_TRUE(mine.Result);
    EXPECT_EQ(mine.Result->Data, (std::map<std::string, std::string>{{"level", "12"}}));

    auto theirs = Await<GetUserDataResult>([&](auto d, auto f) {
        service.GetUserPublisherReadOnlyData({other, {"wallet"}}, d, f);
    });
    ASSERT_TRUE(theirs.Result);
    EXPECT_EQ(theirs.Result->Data.at("wallet"), "0xdef");

    auto name = Await<UpdateUserTitleDisplayNameResult>(
        [&](auto d, auto f) { service.UpdateUserTitleDisplayName({"Countess"}, d, f); });
    ASSERT_TRUE(name.Result);
    EXPECT_EQ(name.Result->DisplayName, "Countess");
    EXPECT_EQ(peer.Account(playerId)->DisplayName, "Countess");

    // Without a callback the name is still set.
    service.UpdateUserTitleDisplayName({"Lovelace"}, {}, {});
    // There is no callback to wait for, so the number of pending calls falling to zero is the sign
    // that the request is over.
    ASSERT_TRUE(FramesUntil([&] { return service.PendingCount() == 0; }));
    EXPECT_EQ(peer.Account(playerId)->DisplayName, "Lovelace");

    auto link = Await<LinkAndroidDeviceIDResult>([&](auto d, auto f) {
        service.LinkAndroidDeviceID({.AndroidDeviceId = "tablet-9", .ForceLink = true}, d, f);
    });
    EXPECT_TRUE(link.Result);
    EXPECT_EQ(peer.AccountOfDevice("tablet-9"), playerId);
}

TEST_F(AccountServiceTest, RegistrationLogsTheNewAccountIn) {
    auto o = Await<RegisterUserResult>([&](auto d, auto f) {
        service.RegisterUser({"grace@example.org", "cobol1959", "grace", std::string("Grace")}, d, f);
    });
    ASSERT_TRUE(o.Result) << o.Error->Report();
    EXPECT_EQ(o.Result->Username, "grace");
    EXPECT_EQ(o.Result->SessionTicket, peer.IssuedTickets().back());
    EXPECT_EQ(peer.Account(o.Result->PlayerId)->DisplayName, "Grace");
    EXPECT_TRUE(service.IsLoggedIn());
    // The test never logs in by itself, so this call can only succeed with the ticket that came
    // with the registration.
    EXPECT_FALSE(ErrorOf("GetTitleData").has_value()) << "the new ticket is used";
}

// ---- what goes over the wire ------------------------------------------------------------------------

TEST_F(AccountServiceTest, RequestsFollowTheWireFormat) {
    LogIn();
    ASSERT_FALSE(ErrorOf("GetTitleData").has_value());
    const auto requests = peer.Http().Requests();
    // One login and one data call make exactly two requests, so an extra or repeated request would
    // show here. The indices below rely on that order.
    ASSERT_EQ(requests.size(), 2u);

    const auto& login = requests[0];
    EXPECT_EQ(login.Method, "POST");
    EXPECT_EQ(login.Target, "/Client/LoginWithEmailAddress");
    EXPECT_EQ(login.Header("Content-Type"), "application/json");
    EXPECT_FALSE(login.Header("X-Authorization").has_value()) << "no ticket before login";
    // Comparing parsed JSON ignores the order of keys and the spacing, but any field too many or
    // too few still fails. The caller never passed a title id: the service adds it from Settings.
    EXPECT_EQ(json::parse(login.Body),
              (json{{"Email", kEmail}, {"Password", kPassword}, {"TitleId", peer.TitleId()}}));

    const auto& title = requests[1];
    EXPECT_EQ(title.Target, "/Client/GetTitleData");
    EXPECT_EQ(title.Header("X-Authorization"), peer.IssuedTickets().back());
    EXPECT_EQ(title.HeaderCount("X-Authorization"), 1u);
    // The inner braces build an array with one element, so the expected body holds a list of keys
    // even when only one is asked for.
    EXPECT_EQ(json::parse(title.Body), (json{{"Keys", {"server"}}, {"TitleId", peer.TitleId()}}));
}

TEST_F(AccountServiceTest, DeviceRequestsSendOnlyWhatIsSet) {
    ErrorOf("LoginWithAndroidDeviceID");
    // Optional fields that were not set are left out of the body altogether, while CreateAccount
    // is sent even when it is false.
    EXPECT_EQ(json::parse(peer.LastCall("LoginWithAndroidDeviceID")->Body),
              (json{{"AndroidDeviceId", kDevice}, {"CreateAccount", false}, {"TitleId", peer.TitleId()}}));
    auto o = Await<LinkAndroidDeviceIDResult>([&](auto d, auto f) {
        service.LinkAndroidDeviceID({"dev-2", "Pixel 7", "Android 14", true}, d, f);
    });
    ASSERT_TRUE(o.Result);
    EXPECT_EQ(json::parse(peer.LastCall("LinkAndroidDeviceID")->Body), (json{{"AndroidDeviceId", "dev-2"},
                                                                             {"AndroidDevice", "Pixel 7"},
                                                                             {"OS", "Android 14"},
                                                                             {"ForceLink", true},
                                                                             {"TitleId", peer.TitleId()}}));
}

// ---- errors -----------------------------------------------------------------------------------------

TEST_F(AccountServiceTest, EveryCallReportsTheServicesError) {
    // One login is enough for the whole loop: the login calls in it are made to fail, and a failed
    // login leaves the earlier session in place.
    LogIn();
    for (const auto& call : kCalls) {
        SCOPED_TRACE(call);
        // The call's name is part of both texts, so an error delivered to the wrong call would
        // show. For GetTitleData the report reads "ForbiddenGetTitleData (HTTP 403, code 4321): no
        // GetTitleData for you".
        peer.ForceError(call, ForcedError{403, "Forbidden" + call, 4321, "no " + call + " for you"});
        const auto error = ErrorOf(call);
        peer.ClearForcedErrors();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->HttpCode, 403);
        EXPECT_EQ(error->Error, "Forbidden" + call);
        EXPECT_EQ(error->ErrorCode, 4321);
        EXPECT_EQ(error->ErrorMessage, "no " + call + " for you");
        EXPECT_EQ(error->Report(), "Forbidden" + call + " (HTTP 403, code 4321): no " + call + " for you");
    }
}

TEST_F(AccountServiceTest, RefusalsOfTheServiceArriveAsErrors) {
    struct Case {
        std::string Name;
        // The fixture comes in as an argument, so the lambdas need no captures and can still
        // change the peer, the session and the settings.
        std::function<std::optional<AccountError>(AccountServiceTest&)> Run;
        int HttpCode;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"wrong password", [](auto& t) { return t.LoginByEmail(kEmail, "wrong").Error; }, 400,
         "InvalidEmailOrPassword"},
        {"unknown e-mail", [](auto& t) { return t.LoginByEmail("nobody@example.org", kPassword).Error; }, 400,
         "InvalidEmailOrPassword"},
        {"unknown device without create",
         [](auto& t) {
             // The parameter's type is deduced, so the template keyword is needed for the compiler
             // to read the angle bracket after Await as a template argument list.
             return t
                 .template Await<LoginResult>([&](auto d, auto f) {
                     t.service.LoginWithAndroidDeviceID({.AndroidDeviceId = "never-seen"}, d, f);
                 })
                 .Error;
         },
         400, "AccountNotFound"},
        {"unknown custom id without create",
         [](auto& t) {
             return t
                 .template Await<LoginResult>(
                     [&](auto d, auto f) { t.service.LoginWithCustomID({.CustomId = "never-seen"}, d, f); })
                 .Error;
         },
         400, "AccountNotFound"},
        {"e-mail taken",
         [](auto& t) {
             return t
                 .template Await<RegisterUserResult>([&](auto d, auto f) {
                     t.service.RegisterUser({kEmail, "secret99", "someone", std::nullopt}, d, f);
                 })
                 .Error;
         },
         400, "EmailAddressNotAvailable"},
        {"device claimed without force",
         [](auto& t) {
             // The device must belong to somebody else first. Logging in as the SetUp account and
             // linking without ForceLink then meets the refusal.
             const auto other = t.peer.AddAccount("bob@example.org", "hunter22");
             t.peer.LinkDevice(other, "bobs-phone");
             t.LogIn();
             return t
                 .template Await<LinkAndroidDeviceIDResult>([&](auto d, auto f) {
                     t.service.LinkAndroidDeviceID({.AndroidDeviceId = "bobs-phone"}, d, f);
                 })
                 .Error;
         },
         400, "LinkedDeviceAlreadyClaimed"},
        {"display name too short",
         [](auto& t) {
             t.LogIn();
             return t
                 .template Await<UpdateUserTitleDisplayNameResult>(
                     [&](auto d, auto f) { t.service.UpdateUserTitleDisplayName({"x"}, d, f); })
                 .Error;
         },
         400, "InvalidParams"},
        {"other title",
         [](auto& t) {
             // The peer still expects its own title, so the refusal comes from the service. The
             // loop sets the right title again before the next case.
             Settings::SetTitleId("SOMEONE-ELSE");
             return t.LoginByEmail().Error;
         },
         400, "InvalidTitleId"},
        {"ticket this service never issued",
         [](auto& t) {
             // Logs in at a second peer with the same title and credentials, then turns the URL
             // back to the first. The session survives the change of URL, so the call is really
             // sent, carrying a ticket the first peer does not know, and ends with 401 and not
             // with a local NotLoggedIn.
             AccountServicePeer otherPeer(t.peer.TitleId());
             otherPeer.AddAccount(kEmail, kPassword);
             Settings::SetBaseUrl(otherPeer.BaseUrl());
             t.LogIn();
             Settings::SetBaseUrl(t.peer.BaseUrl());
             return t.ErrorOf("GetTitleData");
         },
         401, "NotAuthenticated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases change the title, the URL and the session, so all three are reset here. A case
        // that needs a session has to log in itself.
        Settings::SetTitleId(peer.TitleId());
        Settings::SetBaseUrl(peer.BaseUrl());
        service.ForgetSession();
        const auto error = c.Run(*this);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->HttpCode, c.HttpCode);
        EXPECT_EQ(error->Error, c.Error);
        EXPECT_FALSE(error->ErrorMessage.empty());
    }
}

TEST_F(AccountServiceTest, CallsThatCannotBeMadeFailWithoutARequest) {
    struct Case {
        std::string Name;
        std::function<void()> Arrange;
        std::string Call;
        std::string Error;
    };
    // The link, name and data cases rely on nobody having logged in. In the last case the title
    // holds the bytes 0xff and 0xfe, which never occur in UTF-8, so the title cannot go into a
    // JSON body; the explicit length of 5 counts three letters and those two bytes.
    const std::vector<Case> cases = {
        {"no title id", [] { Settings::SetTitleId(""); }, "LoginWithEmailAddress", "TitleIdNotSet"},
        {"link before login", [] {}, "LinkAndroidDeviceID", "NotLoggedIn"},
        {"name before login", [] {}, "UpdateUserTitleDisplayName", "NotLoggedIn"},
        {"title data before login", [] {}, "GetTitleData", "NotLoggedIn"},
        {"user data before login", [] {}, "GetUserReadOnlyData", "NotLoggedIn"},
        {"publisher data before login", [] {}, "GetUserPublisherReadOnlyData", "NotLoggedIn"},
        {"text that is not UTF-8", [] { Settings::SetTitleId(std::string("bad\xff\xfe", 5)); },
         "RegisterUser", "RequestFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the title needs resetting: no case touches the URL, and as every call fails, none
        // leaves a session behind for the next.
        Settings::SetTitleId(peer.TitleId());
        c.Arrange();
        const std::size_t before = peer.Http().RequestCount();
        const auto error = ErrorOf(c.Call);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Error, c.Error);
        // Zero stands for an error that came without any HTTP answer. Together with the unchanged
        // request count it shows that the refusal was made locally.
        EXPECT_EQ(error->HttpCode, 0);
        EXPECT_EQ(peer.Http().RequestCount(), before);
    }
}

// Every call carries a password, a device or custom id or the ticket. 0.0.0.0 reaches the loopback peer
// on Linux but is not a loopback address, so it stands for a plain http service elsewhere: nothing is
// sent there, and each held-back call says so in one warning.
TEST_F(AccountServiceTest, NoCallGoesOverPlainHttpToAnotherMachine) {
    // Has to come before the change of URL. With a session in place, the calls that need one get
    // past the NotLoggedIn check, so it is the address that stops them.
    LogIn();
    Settings::SetBaseUrl("http://0.0.0.0:" + std::to_string(peer.Http().Port()));
    for (const auto& call : kCalls) {
        SCOPED_TRACE(call);
        // A fresh capture for each call keeps the count of warnings below to that call alone.
        Platform::LogCapture log;
        const std::size_t before = peer.Http().RequestCount();
        const auto error = ErrorOf(call);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Error, "RequestFailed");
        EXPECT_NE(error->ErrorMessage.find("plain http"), std::string::npos) << error->ErrorMessage;
        EXPECT_EQ(peer.Http().RequestCount(), before);
        const auto warnings = log.Texts(Platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("0.0.0.0"), std::string::npos) << warnings[0];
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.Text.find(kPassword), std::string::npos) << line.Text;
            EXPECT_EQ(line.Text.find(kDevice), std::string::npos) << line.Text;
        }
    }
    EXPECT_TRUE(service.IsLoggedIn()) << "a held-back call is no reason to forget the session";
}

TEST_F(AccountServiceTest, AnswersThatAreNotServiceAnswersAreErrorsNotSuccesses) {
    // This peer sends fixed answers as they are, which allows bodies that are malformed or
    // contradict their own HTTP status.
    HttpPeer raw;
    Settings::SetBaseUrl(raw.BaseUrl());
    struct Case {
        std::string Name;
        HttpPeerResponse Answer;
        int HttpCode;
        std::string Error;
    };
    // A usable code in the body wins over the HTTP status: status 200 with code 429 is reported as
    // 429. A code that does not fit, such as 1e40, falls back to the status, here 400. A name that
    // is missing, empty or not text becomes ServiceError, while a success that lacks usable data
    // is an InvalidResponse.
    const std::vector<Case> cases = {
        {"login without a ticket", HttpPeerResponse::Json(200, R"({"code":200,"data":{"PlayerId":"P1"}})"),
         200, "InvalidResponse"},
        {"login with an empty ticket",
         HttpPeerResponse::Json(200, R"({"code":200,"data":{"SessionTicket":"","PlayerId":"P1"}})"), 200,
         "InvalidResponse"},
        {"ticket that is not text",
         HttpPeerResponse::Json(200, R"({"code":200,"data":{"SessionTicket":42,"PlayerId":"P1"}})"), 200,
         "InvalidResponse"},
        {"data that is not an object", HttpPeerResponse::Json(200, R"({"code":200,"data":[1,2]})"), 200,
         "InvalidResponse"},
        {"not JSON", HttpPeerResponse::Text(200, "<html>captive portal</html>"), 200, "InvalidResponse"},
        {"JSON that is not an object", HttpPeerResponse::Json(200, "[]"), 200, "InvalidResponse"},
        {"truncated JSON", HttpPeerResponse::Json(200, R"({"code":200,"data":{"Sess)"), 200,
         "InvalidResponse"},
        {"gateway error page", HttpPeerResponse::Text(502, "<h1>Bad Gateway</h1>", "text/html"), 502,
         "ServiceError"},
        {"error inside a 200 answer",
         HttpPeerResponse::Json(200, R"({"code":429,"error":"APIClientRequestRateLimitExceeded"})"), 429,
         "APIClientRequestRateLimitExceeded"},
        {"error code out of range",
         HttpPeerResponse::Json(400, R"({"code":1e40,"error":"Odd","errorCode":99999999999})"), 400, "Odd"},
        {"error without a name", HttpPeerResponse::Json(500, R"({"code":500})"), 500, "ServiceError"},
        {"error with an empty name and message",
         HttpPeerResponse::Json(400, R"({"code":400,"error":"","errorMessage":""})"), 400, "ServiceError"},
        {"empty error name inside a 200 answer", HttpPeerResponse::Json(200, R"({"code":403,"error":""})"),
         403, "ServiceError"},
        {"error name that is not text", HttpPeerResponse::Json(400, R"({"code":400,"error":7})"), 400,
         "ServiceError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Setting the same route again replaces the answer of the case before.
        raw.Route("POST", "/Client/LoginWithEmailAddress", c.Answer);
        const auto o = LoginByEmail();
        EXPECT_FALSE(o.Result.has_value());
        ASSERT_TRUE(o.Error.has_value());
        EXPECT_EQ(o.Error->HttpCode, c.HttpCode);
        EXPECT_EQ(o.Error->Error, c.Error);
        // None of the answers carries a usable error code. The one that has the field holds
        // 99999999999, which does not fit in 32 bits and counts as absent.
        EXPECT_EQ(o.Error->ErrorCode, 0);
        EXPECT_FALSE(o.Error->ErrorMessage.empty());
        EXPECT_FALSE(service.IsLoggedIn()) << "a broken answer must not count as a login";
    }
}

// A value nested `levels` deep: {"a":{"a":...{}...}}.
std::string Deep(int levels) {
    // Deep(2) gives {"a":{"a":{}}}: two openings, the innermost empty object and two closing
    // braces. The braces thus nest one deeper than the argument, and the text has 6 * levels + 2
    // characters, or 600,002 for 100,000 levels.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"a\":";
    text += "{}";
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

TEST_F(AccountServiceTest, DeeplyNestedAnswersAreRefusedAndTheServiceGoesOn) {
    LogIn();
    // A hundred thousand levels is under a megabyte and overflows any stack that copies it level by level.
    const std::string deep = Deep(100'000);
    // The nesting sits in the data, in an error's message and at the top level. All three must be
    // refused before their content is read: otherwise the second would come out as the error Odd
    // with code 400, not as InvalidResponse with the HTTP status 200.
    const std::string bodies[] = {
        R"({"code":200,"status":"OK","data":)" + deep + "}",
        R"({"code":400,"status":"BadRequest","error":"Odd","errorMessage":)" + deep + "}",
        deep,
    };
    for (const auto& call : kCalls) {
        for (const auto& body : bodies) {
            SCOPED_TRACE(call + " " + body.substr(0, 40));
            peer.ForceBody(call, 200, body);
            const auto error = ErrorOf(call);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->Error, "InvalidResponse");
            EXPECT_EQ(error->HttpCode, 200);
            EXPECT_NE(error->ErrorMessage.find("nested deeper than 64 levels"), std::string::npos)
                << error->ErrorMessage;
        }
        peer.ClearForcedErrors();
    }
    // Nesting well within the limit is an ordinary answer.
    peer.ForceBody("GetTitleData", 200, R"({"code":200,"data":{"Data":{"k":)" + Deep(40) + "}}}");
    // Three enclosing objects and the 41 braces of Deep(40) make 44 levels, under the limit of 64.
    auto o = Await<GetTitleDataResult>([&](auto d, auto f) { service.GetTitleData({}, d, f); });
    ASSERT_TRUE(o.Result) << o.Error->Report();
    // A value that is an object and not text is handed over as its JSON text. Ten characters cover
    // the first two levels.
    EXPECT_EQ(o.Result->Data.at("k").substr(0, 10), R"({"a":{"a":)");
    peer.ClearForcedErrors();
    EXPECT_FALSE(ErrorOf("GetTitleData").has_value());
}

TEST(AccountSettingsTest, ANewEngineStartsWithoutTitleOrSession) {
    Settings::SetTitleId("OUTER");
    {
        // The scope gives the code inside it its own title, URL and default service. Leaving the
        // block brings the outer values back, which the check after it relies on.
        Platform::EngineScope engine;
        EXPECT_EQ(Settings::TitleId(), "");
        EXPECT_EQ(Settings::BaseUrl(), Settings::DevelopmentBaseUrl);
        EXPECT_FALSE(AccountService::Default().IsLoggedIn());
        Settings::SetTitleId("INNER");
        Settings::SetBaseUrl("http://127.0.0.1:1/");
        EXPECT_EQ(Settings::BaseUrl(), "http://127.0.0.1:1");
    }
    EXPECT_EQ(Settings::TitleId(), "OUTER");
    // A plain TEST has no fixture to tidy up, so the title is emptied by hand for the tests that
    // follow.
    Settings::SetTitleId("");
}

TEST_F(AccountServiceTest, UnreachableServiceIsAConnectionError) {
    // The connection fails before there is any HTTP status, so the code stays 0 and the message
    // has to say which host was tried.
    Settings::SetBaseUrl("http://127.0.0.1:" + std::to_string(TestPeers::ClosedLoopbackPort()) + "/");
    const auto o = LoginByEmail();
    ASSERT_TRUE(o.Error);
    EXPECT_EQ(o.Error->Error, "ConnectionError");
    EXPECT_EQ(o.Error->HttpCode, 0);
    EXPECT_NE(o.Error->ErrorMessage.find("127.0.0.1"), std::string::npos) << o.Error->ErrorMessage;
}

// ---- session ----------------------------------------------------------------------------------------

// A service that answers a byte a second never goes silent long enough for the stall rule: the login
// still ends, at the requests' deadline.
TEST_F(AccountServiceTest, ALoginTheServiceTricklesEndsAtTheDeadline) {
    // The deadline is a shared setting. The destructor puts the saved value back even when a fatal
    // assertion leaves the test early, and the copy is taken before the next line changes it.
    struct Restore {
        Platform::Net::NetSettings saved = Platform::Net::NetSettings::Current();
        ~Restore() { Platform::Net::NetSettings::Current() = saved; }
    } restore;
    Platform::Net::NetSettings::Current().HttpRequestDeadline = std::chrono::milliseconds(300);
    // At one byte a second the 80 bytes of the body alone would take 80 seconds, so the login
    // cannot end by itself within the time allowed below.
    TestPeers::RawPeer trickle(TestPeers::RawScripts::HttpTrickle(
        "HTTP/1.1 200 OK\r\nContent-Length: 80\r\n\r\n" + std::string(80, ' '), std::chrono::seconds(1)));
    Settings::SetBaseUrl(trickle.HttpUrl(""));
    const auto started = std::chrono::steady_clock::now();
    const auto o = LoginByEmail();
    // The deadline is 300 ms; the wider bound leaves room for slow machines and the extra frames
    // in Await, yet is far below the time the full answer would need.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    ASSERT_TRUE(o.Error);
    EXPECT_EQ(o.Error->Error, "ConnectionError");
    EXPECT_FALSE(service.IsLoggedIn());
}

TEST_F(AccountServiceTest, FailedLoginKeepsTheSessionAndForgettingDropsIt) {
    LogIn();
    const std::string ticket = peer.IssuedTickets().back();
    EXPECT_TRUE(LoginByEmail(kEmail, "wrong").Error);
    EXPECT_TRUE(service.IsLoggedIn());
    EXPECT_FALSE(ErrorOf("GetTitleData").has_value());
    // The ticket from before the failed login is sent again, so the refusal neither cleared nor
    // replaced it.
    EXPECT_EQ(peer.LastCall("GetTitleData")->Authorization, ticket);

    service.ForgetSession();
    EXPECT_FALSE(service.IsLoggedIn());
    EXPECT_EQ(service.PlayerId(), "");
    EXPECT_EQ(ErrorOf("GetTitleData")->Error, "NotLoggedIn");
}

TEST_F(AccountServiceTest, DestroyedServiceCallsNothingBack) {
    // A route that never answers keeps the login open for as long as the test needs it.
    HttpPeerResponse silent;
    silent.NeverAnswer = true;
    peer.Http().Route("POST", "/Client/LoginWithEmailAddress", silent);
    auto local = std::make_unique<AccountService>();
    int calls = 0;
    local->LoginWithEmailAddress(
        {kEmail, kPassword}, [&](const LoginResult&) { ++calls; }, [&](const AccountError&) { ++calls; });
    // Waits until the peer has the request, so that the service is destroyed with a call truly
    // under way and not merely queued.
    ASSERT_TRUE(FramesUntil([&] { return peer.Http().RequestCount() == 1; }));
    // Refused locally (not logged in): its answer is already posted when the service goes.
    local->GetTitleData(
        {}, [&](const GetTitleDataResult&) { ++calls; }, [&](const AccountError&) { ++calls; });
    local.reset();
    // Gives the answer already posted for the refused call, and anything left of the login, the
    // chance to run. Without these frames the count would be zero whether or not the service
    // cancels its callbacks.
    RunFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(AccountServiceTest, SecretsNeverReachTheLog) {
    Platform::LogCapture capture;
    LogIn();
    ErrorOf("LoginWithAndroidDeviceID");
    ErrorOf("LinkAndroidDeviceID");
    std::vector<std::string> reports;
    // Reports are gathered as well as log lines, because their text is made for showing and must
    // be just as free of secrets.
    reports.push_back(LoginByEmail(kEmail, "wrong-password").Error->Report());
    peer.ForceError("GetTitleData", ForcedError{500, "InternalError", 1, "database down"});
    reports.push_back(ErrorOf("GetTitleData")->Report());
    service.GetTitleData({}, {}, {});  // no callbacks at all
    // The call has no callback, so this wait makes sure that what it logs is captured before the
    // lines are searched.
    ASSERT_TRUE(FramesUntil([&] { return service.PendingCount() == 0; }));

    // Read after the last call, so the list holds every ticket the peer issued during the test.
    std::vector<std::string> secrets = peer.IssuedTickets();
    // These repeat the literals used above and in ErrorOf. If a device id changes there, it must
    // change here too, or the search looks for text that was never sent.
    secrets.insert(secrets.end(), {kPassword, "wrong-password", kDevice, "other-device", kEmail});
    for (const auto& line : capture.Lines()) {
        for (const auto& s : secrets)
            EXPECT_EQ(line.Text.find(s), std::string::npos) << line.Text;
    }
    for (const auto& report : reports) {
        for (const auto& s : secrets)
            EXPECT_EQ(report.find(s), std::string::npos) << report;
    }
}

TEST(AccountSettingsTest, DefaultsAndTrailingSlashes) {
    EXPECT_EQ(Settings::BaseUrl(), "http://127.0.0.1:18090");
    // Two slashes at the end show that all of them are removed, not just one.
    Settings::SetBaseUrl("http://accounts.example.org//");
    EXPECT_EQ(Settings::BaseUrl(), "http://accounts.example.org");
    // Without a fixture the default has to be restored here, as later tests in the same process
    // would otherwise start with this URL.
    Settings::SetBaseUrl(std::string(Settings::DevelopmentBaseUrl));
}

}  // namespace
