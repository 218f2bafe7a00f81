#include "platform/account/Settings.h"

namespace Platform::Account {

namespace {

std::string& TitleIdValue() {
    static std::string value;
    return value;
}

std::string& BaseUrlValue() {
    static std::string value(Settings::DevelopmentBaseUrl);
    return value;
}

}  // namespace

const std::string& Settings::TitleId() {
    return TitleIdValue();
}

void Settings::SetTitleId(std::string titleId) {
    TitleIdValue() = std::move(titleId);
}

const std::string& Settings::BaseUrl() {
    return BaseUrlValue();
}

void Settings::SetBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.pop_back();
    BaseUrlValue() = std::move(baseUrl);
}

}  // namespace Platform::Account
