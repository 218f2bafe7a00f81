/*
 * Downloads the configuration as raw bytes and unwraps it in two stages. The body is first parsed
 * as a JSON text value, then the text inside it goes to Conf::Load. Failures of either stage leave
 * through Refuse, while a failed download is reported by HandleResultRaw, so onDone runs only
 * after a successful load.
 */
#include "backend/net/ServerWebClient.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "backend/data/config/Conf.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace Backend::Net {

using Platform::Log;

namespace {

// Length in characters, not bytes: UTF-8 continuation bytes do not start a character.
std::size_t CharacterCount(std::string_view text) {
    // For example, "é" is the bytes C3 A9: C3 is counted, A9 matches the continuation pattern
    // 10xxxxxx and is skipped, giving 1.
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Takes the message by value because it is edited in place; onError receives the same cleaned text
// as the log.
void Refuse(std::string message, const WebClient::ErrorCallback& onError) {
    // Reasons can quote the document: keep the line a single line.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    Log::Warning(message);
    if (onError)
        onError(message);
}

}  // namespace

void ServerWebClient::LoadConfigs(DoneCallback onDone, ErrorCallback onError) {
    Platform::Net::HttpRequest request =
        Prepare(Platform::Net::HttpMethod::Get, Host + "/configs", JsonHeaders);
    // onError is copied into the lambda because both paths need it: this routine for a failed
    // transfer, InstallConfigs for an unusable body.
    StartCoroutine(HandleResultRaw(
        std::move(request),
        [onDone = std::move(onDone), onError](const Bytes& body) {
            InstallConfigs(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), onDone,
                           onError);
        },
        onError));
}

void ServerWebClient::InstallConfigs(std::string_view body, const DoneCallback& onDone,
                                     const ErrorCallback& onError) {
    std::string unreadable;
    std::optional<nlohmann::json> value = Platform::Json::Parse(body, unreadable);
    if (!value) {
        Refuse("ConfigError: the configuration answer is unreadable: " + unreadable, onError);
        return;
    }
    // A bare object such as {"a":1} stops here; the accepted form is "{\"a\":1}". The check also
    // keeps get_ref below from throwing on another type.
    if (!value->is_string()) {
        Refuse("ConfigError: the configuration answer is not a JSON text value", onError);
        return;
    }
    const std::string document = std::move(value->get_ref<std::string&>());
    Log::Info("{}", CharacterCount(document));
    std::string error;
    if (!Gloamkin::Data::Config::Conf::Load(document, &error)) {
        Refuse("ConfigError: the configuration document could not be read: " + error, onError);
        return;
    }
    if (onDone)
        onDone();
}

}  // namespace Backend::Net
