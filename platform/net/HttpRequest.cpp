/*
 * Builds requests as plain values: the factories fill in the method, address and body and leave
 * the limits at their defaults. No address is checked here, so a bad one shows only once the
 * request is sent.
 */
#include "platform/net/HttpRequest.h"

namespace Platform::Net {

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
    }
    // Only a value outside the enum gets here.
    return "GET";
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.Method = HttpMethod::Get;
    r.Url = std::move(url);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::vector<std::uint8_t> body, std::string contentType) {
    HttpRequest r;
    r.Method = HttpMethod::Post;
    r.Url = std::move(url);
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::string_view body, std::string contentType) {
    return Post(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()), std::move(contentType));
}

// Replaces rather than adds: "Accept" followed by "accept" leaves one header, with the later
// value.
HttpRequest& HttpRequest::WithHeader(std::string_view name, std::string value) {
    SetHeader(Headers, name, std::move(value));
    return *this;
}

HttpRequest& HttpRequest::WithTimeout(std::chrono::milliseconds timeout) {
    Timeout = timeout;
    return *this;
}

}  // namespace Platform::Net
