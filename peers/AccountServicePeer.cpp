/*
 * Answers a game client's account calls over HTTP from tables in memory. HttpPeer hands each
 * request to Impl::Handle, which locks the one mutex, has Answer check the request and run the
 * named call, then journals the call with its status. Logins and registrations draw a ticket from
 * Issue, and the calls that need a login turn that ticket back into a player id. The public
 * methods let a test fill or read the same tables under the same mutex, so set-up may go on while
 * requests arrive.
 */
#include "peers/AccountServicePeer.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "peers/Journal.h"
#include "peers/Redact.h"
#include "platform/engine/Json.h"

namespace TestPeers {

using json = nlohmann::json;

namespace {

// Fills the "status" member of an error body. Codes without a case of their own fall in two
// groups: 503 gives "ServiceUnavailable", 409 gives "Error".
const char* StatusName(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 404:
            return "NotFound";
        default:
            return status >= 500 ? "ServiceUnavailable" : "Error";
    }
}

HttpPeerResponse Ok(json data) {
    return HttpPeerResponse::Json(200,
                                  json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}.dump());
}

// Sends the same number as the HTTP status and as "code" in the body, so a client may read either.
HttpPeerResponse Fail(int status, const std::string& error, int errorCode, const std::string& message) {
    return HttpPeerResponse::Json(status, json{{"code", status},
                                               {"status", StatusName(status)},
                                               {"error", error},
                                               {"errorCode", errorCode},
                                               {"errorMessage", message}}
                                              .dump());
}

HttpPeerResponse InvalidParams(const std::string& message) {
    return Fail(400, "InvalidParams", 1000, message);
}

// A missing member and one of another type both give nullopt, so a number sent as "Email" is
// answered like no e-mail at all. An empty string does come back as a value; callers that refuse
// it test for that themselves.
std::optional<std::string> Text(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// Only the JSON literal true counts: a missing member, the string "true" and the number 1 all read
// as false.
bool Flag(const json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// An estimate of what one record holds: the struct itself plus the lengths of its texts. Spare
// string capacity is not counted, and a call without the header adds nothing for it.
std::size_t JournalBytes(const AccountCall& call) {
    return sizeof call + call.Name.size() + call.Body.size() + call.Authorization.value_or("").size();
}

class AccountServicePeer::Impl {
public:
    // Tickets stay valid until this many newer ones have been issued; an account adopts at most this
    // many devices, the oldest making way. Bounds for a peer that runs for hours, far past any test.
    static constexpr std::size_t kLiveTickets = 10'000;
    // Applied only when a device login adopts an unknown id; the other ways of linking a device do
    // not trim the list.
    static constexpr std::size_t kAdoptedDevices = 1'000;

    // The handler captures this, so the object must stay at one address; the outer class holds it
    // by unique_ptr. The handler is set in the body, when all the members it uses have been built.
    Impl(std::string titleId, std::uint16_t port) : titleId_(std::move(titleId)), http_(port) {
        http_.SetFallback([this](const HttpPeerRequest& r) { return Handle(r); });
    }

    // Const after construction, which is why TitleId() may hand out a reference without taking the
    // lock.
    const std::string titleId_;

    // Guards the mutable tables, journals and settings below it. Mutable so that the const readers
    // can lock it too.
    mutable std::mutex mutex_;
    // In order of creation. Searches run from the front, so where two accounts match, the older
    // one is used.
    std::vector<PeerAccount> accounts_;
    std::map<std::string, std::string> tickets_;  // ticket -> player id
    // Holds the same tickets as tickets_, whose map order says nothing about age; Issue must
    // change both together.
    std::deque<std::string> ticketOrder_;         // the live tickets, oldest first
    // A record for tests to read. Ticket checks use tickets_, so a redacted or trimmed journal
    // does not log anyone out.
    Journal<std::string> issued_;
    bool redact_ = false;
    std::map<std::string, std::string> titleData_;
    std::map<std::string, std::map<std::string, std::string>> userData_;
    std::map<std::string, std::map<std::string, std::string>> publisherData_;
    std::map<std::string, ForcedError> forced_;
    std::map<std::string, HttpPeerResponse> forcedBodies_;
    Journal<AccountCall> calls_;
    std::mt19937_64 random_{std::random_device{}()};
    int nextPlayer_ = 1;
    // A player id and not a pointer, since accounts_ may move its elements when it grows.
    std::optional<std::string> adopter_;
    // Last, so that its thread stops before the state it reads goes.
    HttpPeer http_;

    // With mutex_ held.
    PeerAccount* Find(const std::string& playerId) {
        // A linear scan. The pointer it returns is good until the next Create, which may
        // reallocate the vector, and only while the lock is held.
        for (auto& a : accounts_) {
            if (a.PlayerId == playerId)
                return &a;
        }
        return nullptr;
    }

    // Call with mutex_ held. The reference it returns lasts until the next Create, so callers fill
    // in the account at once.
    PeerAccount& Create() {
        char id[17];
        // Sixteen hex digits and the terminator fill the 17 bytes. The first account has
        // nextPlayer_ 1, so 0xA001, and becomes "000000000000A001".
        std::snprintf(id, sizeof id, "%016X", static_cast<unsigned>(0xA000 + nextPlayer_++));
        accounts_.push_back({});
        accounts_.back().PlayerId = id;
        return accounts_.back();
    }

    // Call with mutex_ held. The player id is not checked against the accounts; Find decides later
    // whether it names one.
    std::string Issue(const std::string& playerId) {
        std::string ticket =
            playerId + "-" + std::to_string(random_()) + "-" + std::to_string(issued_.Total());
        tickets_[ticket] = playerId;
        ticketOrder_.push_back(ticket);
        // With 10,000 live tickets, the next one makes 10,001 and the front of the queue goes from
        // both containers. The new ticket is at the back, so it is not the one dropped.
        if (ticketOrder_.size() > kLiveTickets) {
            tickets_.erase(ticketOrder_.front());
            ticketOrder_.pop_front();
        }
        // Only the journal gets the placeholder; tickets_ and the caller need the real text, or
        // the next call could not authenticate.
        issued_.Add(redact_ ? std::string(kRedacted) : ticket);
        return ticket;
    }

    // Building this answer issues a ticket, so call it once for a login that has succeeded. The
    // profile is added on request and leaves out names that are empty.
    json LoginData(const PeerAccount& a, bool created, const json& body) {
        json data{{"SessionTicket", Issue(a.PlayerId)}, {"PlayerId", a.PlayerId}, {"NewlyCreated", created}};
        if (Flag(body, "RequestProfile")) {
            json profile{{"PlayerId", a.PlayerId}};
            if (!a.DisplayName.empty())
                profile["DisplayName"] = a.DisplayName;
            if (!a.Username.empty())
                profile["Username"] = a.Username;
            data["Profile"] = profile;
        }
        return data;
    }

    // Without a "Keys" array the whole table is returned; an empty array gives an empty object.
    // With keys "a", "b" and 5 and a table that has only "a", the result holds "a" alone: unknown
    // keys and non-strings are passed over without an error.
    static json Select(const std::map<std::string, std::string>& table, const json& body) {
        json out = json::object();
        const auto keys = body.find("Keys");
        if (keys == body.end() || !keys->is_array()) {
            for (const auto& [k, v] : table)
                out[k] = v;
            return out;
        }
        for (const auto& key : *keys) {
            if (!key.is_string())
                continue;
            const auto it = table.find(key.get<std::string>());
            if (it != table.end())
                out[it->first] = it->second;
        }
        return out;
    }

    HttpPeerResponse Handle(const HttpPeerRequest& request) {
        // Held for the whole request, so calls run one at a time and the helpers below need no
        // lock of their own. The mutex is not recursive: nothing called from here may use the
        // public methods that lock it.
        std::lock_guard lock(mutex_);
        AccountCall call;
        // The prefix is 8 characters long, so "/Client/GetTitleData" becomes "GetTitleData". Any
        // other path is kept whole, and the journal shows what was asked for.
        call.Name = request.Path.starts_with("/Client/") ? request.Path.substr(8) : request.Path;
        call.Body = request.Body;
        call.Authorization = request.Header("X-Authorization");
        HttpPeerResponse answer = Answer(request, call);
        call.Status = answer.Status;
        // Must come after Answer, which looks up the ticket in call.Authorization; redacting first
        // would turn valid callers away with 401.
        if (redact_) {
            call.Body = RedactJson(call.Body);
            if (call.Authorization)
                call.Authorization = kRedacted;
        }
        // Recorded before the answer is returned, so a client that has its answer can already find
        // the call in Calls().
        calls_.Add(std::move(call));
        return answer;
    }

    // The checks run in a fixed order: call name, body, title id, ticket, forced answers, then the
    // call itself. The first that fails decides the answer, so a wrong title id with a bad ticket
    // gives 400, not 401.
    HttpPeerResponse Answer(const HttpPeerRequest& request, const AccountCall& call) {
        static const std::vector<std::string> open = {"LoginWithEmailAddress", "LoginWithAndroidDeviceID",
                                                      "LoginWithCustomID", "RegisterUser"};
        static const std::vector<std::string> authenticated = {
            "LinkAndroidDeviceID", "UpdateUserTitleDisplayName", "GetTitleData", "GetUserReadOnlyData",
            "GetUserPublisherReadOnlyData"};
        const bool isOpen = Contains(open, call.Name);
        if (request.Method != "POST" || !request.Path.starts_with("/Client/") ||
            (!isOpen && !Contains(authenticated, call.Name))) {
            return Fail(404, "APINotFound", 1133, "The API is not available");
        }
        // Depth-limited: a body of nested brackets must not take the peer's stack.
        std::string unreadable;
        // Text that cannot be parsed becomes a null value, which is not an object, so it gets the
        // same InvalidRequest as a valid array or number.
        const json body = Platform::Json::Parse(request.Body, unreadable).value_or(json());
        if (!body.is_object())
            return Fail(400, "InvalidRequest", 1123, "The request body is not a JSON object");
        if (Text(body, "TitleId").value_or("") != titleId_) {
            return Fail(400, "InvalidTitleId", 1004, "Invalid title id");
        }
        std::string caller;
        if (!isOpen) {
            // No header and an unknown or expired ticket both end at tickets_.end(), and so get
            // the same 401.
            const auto it = call.Authorization ? tickets_.find(*call.Authorization) : tickets_.end();
            if (it == tickets_.end())
                return Fail(401, "NotAuthenticated", 1074, "This API requires a login");
            caller = it->second;
        }
        // Reached only by requests that passed the checks above: a forced error on GetTitleData
        // does not hide a missing login. If a call has both a forced error and a forced body, the
        // error wins. Neither touches the accounts.
        if (const auto f = forced_.find(call.Name); f != forced_.end()) {
            return Fail(f->second.Status, f->second.Error, f->second.ErrorCode, f->second.Message);
        }
        if (const auto f = forcedBodies_.find(call.Name); f != forcedBodies_.end())
            return f->second;

        if (call.Name == "LoginWithEmailAddress") {
            const auto email = Text(body, "Email");
            const auto password = Text(body, "Password");
            if (!email || !password)
                return InvalidParams("Email and Password are required");
            for (const auto& a : accounts_) {
                // The e-mail is compared without regard to case, the password exactly. An unknown
                // address and a wrong password leave the loop alike and get the same error.
                if (Lower(a.Email) == Lower(*email) && a.Password == *password)
                    return Ok(LoginData(a, false, body));
            }
            return Fail(400, "InvalidEmailOrPassword", 1142, "Invalid email address or password");
        }
        if (call.Name == "LoginWithAndroidDeviceID" || call.Name == "LoginWithCustomID") {
            const bool device = call.Name == "LoginWithAndroidDeviceID";
            const auto id = Text(body, device ? "AndroidDeviceId" : "CustomId");
            if (!id || id->empty())
                return InvalidParams(device ? "AndroidDeviceId is required" : "CustomId is required");
            // An id that is already linked logs in to its own account before adoption or creation
            // is considered, so turning adoption on does not redirect known devices.
            for (const auto& a : accounts_) {
                if (Contains(device ? a.Devices : a.CustomIds, *id))
                    return Ok(LoginData(a, false, body));
            }
            // Custom ids are not adopted. If adopter_ names no account, Find gives null and the
            // login goes on as if adoption were off.
            if (PeerAccount* adopter = device && adopter_ ? Find(*adopter_) : nullptr) {
                adopter->Devices.push_back(*id);
                // The 1,001st id pushes out the first in the list, whichever way that one was
                // linked. A dropped device counts as unknown at its next login and is adopted
                // again.
                if (adopter->Devices.size() > kAdoptedDevices)
                    adopter->Devices.erase(adopter->Devices.begin());
                return Ok(LoginData(*adopter, false, body));
            }
            if (!Flag(body, "CreateAccount"))
                return Fail(400, "AccountNotFound", 1001, "User not found");
            PeerAccount& a = Create();
            (device ? a.Devices : a.CustomIds).push_back(*id);
            return Ok(LoginData(a, true, body));
        }
        if (call.Name == "RegisterUser") {
            const auto email = Text(body, "Email");
            const auto password = Text(body, "Password");
            const auto username = Text(body, "Username");
            if (!email || email->find('@') == std::string::npos)
                return InvalidParams("Email address is not valid");
            if (!password || password->size() < 6)
                return InvalidParams("Password must be at least 6 characters");
            if (!username || username->size() < 3)
                return InvalidParams("Username must be at least 3 characters");
            // Both names are checked account by account, so the oldest account that clashes picks
            // the error: if the first has the user name and the second the e-mail, the answer is
            // UsernameNotAvailable. Nothing is created until the loop has passed them all.
            for (const auto& a : accounts_) {
                if (Lower(a.Email) == Lower(*email)) {
                    return Fail(400, "EmailAddressNotAvailable", 1006, "Email address not available");
                }
                if (Lower(a.Username) == Lower(*username)) {
                    return Fail(400, "UsernameNotAvailable", 1009, "Username not available");
                }
            }
            PeerAccount& a = Create();
            a.Email = *email;
            a.Password = *password;
            a.Username = *username;
            a.DisplayName = Text(body, "DisplayName").value_or("");
            // Built here and not by LoginData, so a registration carries no "NewlyCreated" and
            // ignores "RequestProfile".
            json data{
                {"SessionTicket", Issue(a.PlayerId)}, {"PlayerId", a.PlayerId}, {"Username", a.Username}};
            return Ok(data);
        }
        if (call.Name == "LinkAndroidDeviceID") {
            const auto id = Text(body, "AndroidDeviceId");
            if (!id || id->empty())
                return InvalidParams("AndroidDeviceId is required");
            // The flag is the same for the whole request, so a refusal comes at the first other
            // holder, before anything is erased. With ForceLink, every other account loses the id.
            for (auto& a : accounts_) {
                if (a.PlayerId != caller && Contains(a.Devices, *id)) {
                    if (!Flag(body, "ForceLink")) {
                        return Fail(400, "LinkedDeviceAlreadyClaimed", 1012,
                                    "This device is already linked to another account");
                    }
                    std::erase(a.Devices, *id);
                }
            }
            PeerAccount* me = Find(caller);
            // Linking a device the caller already has succeeds and adds no duplicate.
            if (me && !Contains(me->Devices, *id))
                me->Devices.push_back(*id);
            return Ok(json::object());
        }
        if (call.Name == "UpdateUserTitleDisplayName") {
            const auto name = Text(body, "DisplayName");
            if (!name || name->size() < 3 || name->size() > 25) {
                return InvalidParams("DisplayName must be 3 to 25 characters");
            }
            // The answer repeats the name from the request, whether or not the ticket's player has
            // an account.
            if (PeerAccount* me = Find(caller))
                me->DisplayName = *name;
            return Ok(json{{"DisplayName", *name}});
        }
        if (call.Name == "GetTitleData")
            return Ok(json{{"Data", Select(titleData_, body)}});
        // The two user data calls.
        const std::string player = Text(body, "PlayerId").value_or(caller);
        // Must precede table[player], which inserts an empty table for a new key; unknown ids
        // would otherwise pile up there.
        if (!Find(player))
            return Fail(400, "AccountNotFound", 1001, "User not found");
        // Takes whatever earlier branches left over, today just the publisher call. A new name in
        // the authenticated list needs its own branch above, or it would be answered with
        // publisher data.
        auto& table = call.Name == "GetUserReadOnlyData" ? userData_ : publisherData_;
        return Ok(json{{"Data", Select(table[player], body)}});
    }
};

AccountServicePeer::AccountServicePeer(std::string titleId, std::uint16_t port)
    : impl_(std::make_unique<Impl>(std::move(titleId), port)) {}
AccountServicePeer::~AccountServicePeer() = default;

std::string AccountServicePeer::BaseUrl() const {
    return impl_->http_.BaseUrl();
}
const std::string& AccountServicePeer::TitleId() const {
    return impl_->titleId_;
}
HttpPeer& AccountServicePeer::Http() {
    return impl_->http_;
}

// Stores the values as given, without RegisterUser's checks on length or on names in use.
std::string AccountServicePeer::AddAccount(std::string email, std::string password, std::string username,
                                           std::string displayName) {
    std::lock_guard lock(impl_->mutex_);
    PeerAccount& a = impl_->Create();
    a.Email = std::move(email);
    a.Password = std::move(password);
    a.Username = std::move(username);
    a.DisplayName = std::move(displayName);
    return a.PlayerId;
}

// An unknown player id is ignored without an error. The device is not taken from an account that
// already has it, and a login goes to the older of the two.
void AccountServicePeer::LinkDevice(const std::string& playerId, std::string deviceId) {
    std::lock_guard lock(impl_->mutex_);
    if (PeerAccount* a = impl_->Find(playerId))
        a->Devices.push_back(std::move(deviceId));
}

void AccountServicePeer::LinkCustomId(const std::string& playerId, std::string customId) {
    std::lock_guard lock(impl_->mutex_);
    if (PeerAccount* a = impl_->Find(playerId))
        a->CustomIds.push_back(std::move(customId));
}

// Returns a copy, which stays usable after the lock is released and does not follow later changes.
std::optional<PeerAccount> AccountServicePeer::Account(const std::string& playerId) const {
    std::lock_guard lock(impl_->mutex_);
    if (PeerAccount* a = impl_->Find(playerId))
        return *a;
    return std::nullopt;
}

std::optional<std::string> AccountServicePeer::AccountOfDevice(const std::string& deviceId) const {
    std::lock_guard lock(impl_->mutex_);
    for (const auto& a : impl_->accounts_) {
        if (Contains(a.Devices, deviceId))
            return a.PlayerId;
    }
    return std::nullopt;
}

// The id is not checked here but at each device login, through Find.
void AccountServicePeer::AdoptUnknownDevices(std::optional<std::string> playerId) {
    std::lock_guard lock(impl_->mutex_);
    impl_->adopter_ = std::move(playerId);
}

std::size_t AccountServicePeer::AccountCount() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->accounts_.size();
}

void AccountServicePeer::SetTitleData(std::string key, std::string value) {
    std::lock_guard lock(impl_->mutex_);
    impl_->titleData_[std::move(key)] = std::move(value);
}

// Does not ask for an existing account, though a client reading the data gets AccountNotFound
// until there is one. A key set twice keeps the later value.
void AccountServicePeer::SetUserReadOnlyData(const std::string& playerId, std::string key,
                                             std::string value) {
    std::lock_guard lock(impl_->mutex_);
    impl_->userData_[playerId][std::move(key)] = std::move(value);
}

void AccountServicePeer::SetPublisherReadOnlyData(const std::string& playerId, std::string key,
                                                  std::string value) {
    std::lock_guard lock(impl_->mutex_);
    impl_->publisherData_[playerId][std::move(key)] = std::move(value);
}

// Keyed by the bare call name, as in "GetTitleData", without "/Client/". Forcing the same call
// again replaces the earlier error.
void AccountServicePeer::ForceError(std::string call, ForcedError error) {
    std::lock_guard lock(impl_->mutex_);
    impl_->forced_[std::move(call)] = std::move(error);
}

void AccountServicePeer::ForceBody(std::string call, int status, std::string body) {
    std::lock_guard lock(impl_->mutex_);
    impl_->forcedBodies_[std::move(call)] = HttpPeerResponse::Json(status, std::move(body));
}

void AccountServicePeer::ClearForcedErrors() {
    std::lock_guard lock(impl_->mutex_);
    impl_->forced_.clear();
    impl_->forcedBodies_.clear();
}

std::string AccountServicePeer::IssueTicket(const std::string& playerId) {
    std::lock_guard lock(impl_->mutex_);
    return impl_->Issue(playerId);
}

// A ticket pushed out by newer ones gives nullopt, just like one that was not issued here.
std::optional<std::string> AccountServicePeer::PlayerOfTicket(const std::string& ticket) const {
    std::lock_guard lock(impl_->mutex_);
    const auto it = impl_->tickets_.find(ticket);
    if (it == impl_->tickets_.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> AccountServicePeer::IssuedTickets() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->issued_.Copy();
}

std::vector<AccountCall> AccountServicePeer::Calls() const {
    std::lock_guard lock(impl_->mutex_);
    return impl_->calls_.Copy();
}

void AccountServicePeer::SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(impl_->mutex_);
    impl_->calls_.SetLimits(limits);
    impl_->issued_.SetLimits(limits);
    impl_->http_.SetJournalLimits(limits);
}

// Handle and Issue read the flag as they add a record, so calls and tickets journalled earlier
// keep the form they were stored in.
void AccountServicePeer::SetRedactSecrets(bool redact) {
    {
        std::lock_guard lock(impl_->mutex_);
        impl_->redact_ = redact;
    }
    impl_->http_.SetRedactSecrets(redact);
}

// Searches from the newest record back and returns a copy of the first match, so a repeated call
// gives its latest use. A request outside "/Client/" is found under its full path.
std::optional<AccountCall> AccountServicePeer::LastCall(const std::string& name) const {
    std::lock_guard lock(impl_->mutex_);
    for (auto it = impl_->calls_.rbegin(); it != impl_->calls_.rend(); ++it) {
        if (it->Name == name)
            return *it;
    }
    return std::nullopt;
}

}  // namespace TestPeers
