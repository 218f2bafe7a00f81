#pragma once
// A small JSON client for one web service, as a component. Every request is the base address `Host`
// followed directly by a path; it carries "Authorization" (the value exactly as given, no scheme word)
// only while AuthToken is set, and runs as a routine of this component, so it survives scene changes
// with the persistent backend object and several may run at once, each completing on its own.
//
// Results arrive on the main thread, exactly one callback per request: a success callback with the
// decoded body (or the raw bytes), or an error callback. A failed transfer gives "WebRequestError: "
// followed by the reason, which is also logged as a warning; a success whose body is not the expected
// JSON (an empty redirect body, a truncated or too deeply nested body, a member of the wrong type) gives
// "ResponseError: " followed by the reason, after the warning "Response of <address> is not the expected
// JSON: <reason>". Either callback may be empty and is then skipped. There is no time-out of the client's
// own (the transport's deadline for requests applies) and no retry.
//
// The ticket travels only over https or to this machine: while AuthToken is set, a request to a plain
// http address elsewhere is held back and fails at once, inside the call, with "WebRequestError: " and
// the reason (the one warning line). Requests without a ticket (the game server's "/configs") go anywhere.
//
// With DebugMode every request ("GET: "/"POST: " and the address) and every successful response
// ("Response: <bytes> (<ms> ms)") is logged. Headers are never logged: they carry the session ticket.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/net/JsonBody.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace Backend::Net {

class WebClient : public Platform::Component {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ErrorCallback = std::function<void(const std::string&)>;
    template <class T>
    using SuccessCallback = std::function<void(const T&)>;

    static constexpr std::string_view ErrorPrefix = "WebRequestError: ";
    static constexpr std::string_view ResponseErrorPrefix = "ResponseError: ";

    WebClient();
    ~WebClient() override;

    // Base address that every path is appended to ("http://host:port").
    std::string Host;
    // Sent as the "Authorization" header while set.
    std::optional<std::string> AuthToken;
    bool DebugMode = false;

    // GET of Host + path; the body decoded from JSON into a T (give T a from_json) goes to onSuccess.
    template <class T>
    void Get(const std::string& path, SuccessCallback<T> onSuccess, ErrorCallback onError) {
        if (HoldBack(Host + path, onError))
            return;
        Platform::Net::HttpRequest request =
            Prepare(Platform::Net::HttpMethod::Get, Host + path, JsonHeaders);
        StartCoroutine(HandleResult<T>(std::move(request), std::move(onSuccess), std::move(onError)));
    }

    // GET of Host + path asking for a bitmap; the raw bytes go to onSuccess.
    void GetImage(const std::string& path, SuccessCallback<Bytes> onSuccess, ErrorCallback onError);

    // POST of Host + path with data as compact JSON; the answer decoded into a T goes to onSuccess.
    template <class T, class D>
    void Post(const std::string& path, const D& data, SuccessCallback<T> onSuccess, ErrorCallback onError) {
        Post<T>(Host, path, data, std::move(onSuccess), std::move(onError));
    }
    template <class T, class D>
    void Post(const std::string& host, const std::string& path, const D& data, SuccessCallback<T> onSuccess,
              ErrorCallback onError) {
        if (HoldBack(host + path, onError))
            return;
        std::string body;
        try {
            body = nlohmann::json(data).dump();
        } catch (const std::exception& e) {
            // Text that is not valid UTF-8 cannot travel as JSON: nothing is sent.
            Fail(std::string("request body could not be encoded: ") + e.what(), onError);
            return;
        }
        Platform::Net::HttpRequest request =
            Prepare(Platform::Net::HttpMethod::Post, host + path, JsonHeaders);
        request.Body.assign(body.begin(), body.end());
        StartCoroutine(HandleResult<T>(std::move(request), std::move(onSuccess), std::move(onError)));
    }

    // Sends a prepared request and delivers the body decoded into a T. A body that does not decode is a
    // "ResponseError: " for onError. Without onSuccess the body is not decoded at all.
    template <class T>
    Platform::Routine HandleResult(Platform::Net::HttpRequest request, SuccessCallback<T> onSuccess,
                                   ErrorCallback onError) {
        const auto started = std::chrono::steady_clock::now();
        const Platform::Net::HttpOperationPtr operation = http_->Send(std::move(request));
        co_await operation;
        const Platform::Net::HttpResult& result = operation->Result();
        if (!result.Succeeded()) {
            Fail(FailureReason(result), onError);
            co_return;
        }
        LogResponse(result, started);
        if (!onSuccess)
            co_return;
        std::string why;
        std::optional<T> value = DecodeJsonBody<T>(result.Body, why);
        if (!value) {
            Undecodable(operation->Url(), why, onError);
            co_return;
        }
        onSuccess(*value);
    }

    // Sends a prepared request and delivers the raw response bytes.
    Platform::Routine HandleResultRaw(Platform::Net::HttpRequest request, SuccessCallback<Bytes> onSuccess,
                                      ErrorCallback onError);

    // The reason of a failed result: the transfer's own text when no answer came, else the answer's body
    // (the transfer's text when that body is empty).
    static std::string FailureReason(const Platform::Net::HttpResult& result);

protected:
    enum class HeaderSet { Json, Image };
    static constexpr HeaderSet JsonHeaders = HeaderSet::Json;
    static constexpr HeaderSet ImageHeaders = HeaderSet::Image;

    // The request with the header set and (while set) the ticket; logs the address in DebugMode.
    Platform::Net::HttpRequest Prepare(Platform::Net::HttpMethod method, std::string url,
                                       HeaderSet headers) const;

    // Logs "WebRequestError: <reason>" as a warning and hands it to onError.
    static void Fail(const std::string& reason, const ErrorCallback& onError);
    // True (after failing the request) when the ticket would go to an address that does not keep secrets.
    bool HoldBack(const std::string& url, const ErrorCallback& onError) const;

private:
    void LogResponse(const Platform::Net::HttpResult& result,
                     std::chrono::steady_clock::time_point started) const;
    // Logs the warning about the body and hands "ResponseError: <reason>" to onError.
    static void Undecodable(const std::string& url, const std::string& reason, const ErrorCallback& onError);

    std::unique_ptr<Platform::Net::HttpClient> http_;
};

}  // namespace Backend::Net
