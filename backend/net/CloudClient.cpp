/*
 * Sends the two set-up calls through the request helpers inherited from WebClient, passing empty
 * callbacks where no answer is wanted.
 */
#include "backend/net/CloudClient.h"

#include <utility>

namespace Backend::Net {

void CloudClient::GetAuthCode(SuccessCallback<Bytes> done) {
    GetImage("/api/code/create", std::move(done), {});
}

void CloudClient::ConfirmAuthCode(std::int32_t code) {
    nlohmann::json body = nlohmann::json::object();
    body["Pin"] = code;
    Post<nlohmann::json>("/api/code/confirm", body, {}, {});
}

}  // namespace Backend::Net
