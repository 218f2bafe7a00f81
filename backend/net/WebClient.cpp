/*
 * Builds HTTP requests, runs them as coroutines and hands the outcome to the caller's callbacks. A
 * request first passes HoldBack, then Prepare adds the headers, and HandleResultRaw sends it and
 * waits. Failures go through Fail, so the log and the caller get the same prefixed reason. Empty
 * callbacks are skipped.
 */
#include "backend/net/WebClient.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/Url.h"

namespace Backend::Net {

using Platform::Log;
using Platform::Net::HttpMethod;
using Platform::Net::HttpRequest;
using Platform::Net::HttpResult;
using Platform::Net::HttpResultKind;

WebClient::WebClient() : http_(std::make_unique<Platform::Net::HttpClient>()) {}

// Destroying the transfer client aborts what is still under way; no callback runs afterwards.
WebClient::~WebClient() = default;

void WebClient::GetImage(const std::string& path, SuccessCallback<Bytes> onSuccess, ErrorCallback onError) {
    // Must come before the request is built, because Prepare attaches the ticket without looking
    // at the address.
    if (HoldBack(Host + path, onError))
        return;
    HttpRequest request = Prepare(HttpMethod::Get, Host + path, ImageHeaders);
    StartCoroutine(HandleResultRaw(std::move(request), std::move(onSuccess), std::move(onError)));
}

HttpRequest WebClient::Prepare(HttpMethod method, std::string url, HeaderSet headers) const {
    HttpRequest request;
    request.Method = method;
    request.Url = std::move(url);
    if (headers == HeaderSet::Json) {
        request.Headers.push_back({"Content-Type", "application/json"});
        request.Headers.push_back({"Accept", "application/json"});
    } else {
        request.Headers.push_back({"Accept", "image/bmp"});
    }
    // The ticket is the whole header value; no scheme word is put before it.
    if (AuthToken)
        request.Headers.push_back({"Authorization", *AuthToken});
    if (DebugMode)
        Log::Info("{}{}", method == HttpMethod::Post ? "POST: " : "GET: ",
                  Platform::Net::LoggableAddress(request.Url));
    return request;
}

// The parameters are taken by value because the coroutine outlives the call that started it.
Platform::Routine WebClient::HandleResultRaw(HttpRequest request, SuccessCallback<Bytes> onSuccess,
                                             ErrorCallback onError) {
    const auto started = std::chrono::steady_clock::now();
    const Platform::Net::HttpOperationPtr operation = http_->Send(std::move(request));
    co_await operation;
    // A reference into the operation, which the local pointer keeps alive until the callbacks have
    // returned.
    const HttpResult& result = operation->Result();
    if (!result.Succeeded()) {
        Fail(FailureReason(result), onError);
        co_return;
    }
    LogResponse(result, started);
    if (onSuccess)
        onSuccess(result.Body);
}

// True means the request must not be sent and onError has already run, so the caller just returns.
// Without a ticket any address passes.
bool WebClient::HoldBack(const std::string& url, const ErrorCallback& onError) const {
    if (!AuthToken || Platform::Net::KeepsSecrets(url))
        return false;
    Fail("the session ticket is not sent over plain http to " + Platform::Net::LoggableOrigin(url) +
             "; the request is held back",
         onError);
    return true;
}

std::string WebClient::FailureReason(const HttpResult& result) {
    // A 404 with body "no such file" reports that body; a 404 with an empty body reports
    // result.Error.
    if (result.Kind == HttpResultKind::ConnectionError || result.Status < 400 || result.Body.empty())
        return result.Error;
    return result.Text();
}

void WebClient::Fail(const std::string& reason, const ErrorCallback& onError) {
    const std::string message = std::string(ErrorPrefix) + reason;
    Log::Warning(Log::OneLine(message));
    if (onError)
        onError(message);
}

void WebClient::LogResponse(const HttpResult& result, std::chrono::steady_clock::time_point started) const {
    if (!DebugMode)
        return;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The size is in bytes, and the cast drops fractions: 12.9 ms logs as 12.
    Log::Info("Response: {0} ({1} ms)", result.Body.size(), elapsed.count());
}

void WebClient::Undecodable(const std::string& url, const std::string& reason, const ErrorCallback& onError) {
    Log::Warning("Response of {} is not the expected JSON: {}", Platform::Net::LoggableAddress(url),
                 Log::OneLine(reason));
    if (onError)
        onError(std::string(ResponseErrorPrefix) + reason);
}

}  // namespace Backend::Net
