#pragma once
// The game server's web client: downloads the game configuration document from the chosen server.
// It has no session ticket.
#include <functional>
#include <string>
#include <string_view>

#include "backend/net/WebClient.h"

namespace Backend::Net {

class ServerWebClient : public WebClient {
public:
    using DoneCallback = std::function<void()>;

    // GET "/configs". The body is a JSON text value whose content is the document's own JSON text; that
    // document is read into a new configuration, which becomes current only when it reads and indexes
    // cleanly, and then onDone runs. A download failure gives onError the "WebRequestError: " text; an
    // answer that does not decode gives onError a text saying which of the two steps failed, and the
    // previous configuration stays current.
    void LoadConfigs(DoneCallback onDone, ErrorCallback onError);

    // The handling of a downloaded "/configs" body (public for the loader's tests).
    static void InstallConfigs(std::string_view body, const DoneCallback& onDone,
                               const ErrorCallback& onError);
};

}  // namespace Backend::Net
