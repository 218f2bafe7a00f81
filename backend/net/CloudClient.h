#pragma once
// The cloud web API of the two-factor set-up: the set-up image for the player's authenticator and the
// confirmation of the first code. Host comes from the environment; AuthToken is the account service's
// session ticket, set at login. Neither call reports a failure to its caller: failures are logged.
#include <cstdint>
#include <functional>

#include "backend/net/WebClient.h"

namespace Backend::Net {

class CloudClient : public WebClient {
public:
    // GET "/api/code/create" as a bitmap; done receives the image bytes.
    void GetAuthCode(SuccessCallback<Bytes> done);
    // POST "/api/code/confirm" with {"Pin":code}; the answer is not looked at.
    void ConfirmAuthCode(std::int32_t code);
};

}  // namespace Backend::Net
