/*
 * Keeps the title id and base address in one record per engine; the getters return references into
 * it, so a later setter changes what they show.
 */
#include "platform/account/Settings.h"

#include "platform/engine/EngineLocal.h"

namespace Platform::Account {

namespace {

struct Values {
    std::string TitleId;
    std::string BaseUrl{Settings::DevelopmentBaseUrl};
};

Values& Current() {
    return EngineLocal<Values>();
}

}  // namespace

const std::string& Settings::TitleId() {
    return Current().TitleId;
}

void Settings::SetTitleId(std::string titleId) {
    Current().TitleId = std::move(titleId);
}

const std::string& Settings::BaseUrl() {
    return Current().BaseUrl;
}

void Settings::SetBaseUrl(std::string baseUrl) {
    // A trailing slash would double the one in "/Client/"; an address of slashes alone becomes
    // empty.
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.pop_back();
    Current().BaseUrl = std::move(baseUrl);
}

}  // namespace Platform::Account
