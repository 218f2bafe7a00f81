// Placeholder for the remote half: every operation succeeds on the next frame with nothing to fetch.
// The content server client replaces it.
#include "platform/content/ContentDelivery.h"

#include "platform/engine/Application.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/MainThread.h"

namespace Platform {
namespace {

struct Settings {
    std::string remoteLoadPath;
    ContentDelivery::PathVariables variables;
    std::vector<std::string> catalogs{"catalog"};
    std::string cacheFolder;
};

Settings& State() {
    return EngineLocal<Settings>();
}

struct EmptyDownload : ContentDownload {
    DownloadStatus Status() const override { return {0, 0, 1.0f}; }
};
struct EmptyCheck : CatalogCheck {
    const std::vector<std::string>& Names() const override { return names; }
    std::vector<std::string> names;
};
struct EmptySize : DownloadSizeQuery {
    std::int64_t Bytes() const override { return 0; }
};

template <class T>
std::shared_ptr<T> FinishNextFrame() {
    auto op = std::make_shared<T>();
    MainThread::Post([op] { op->Finish(); });
    return op;
}

}  // namespace

void ContentDelivery::SetRemoteLoadPath(std::string pattern) {
    State().remoteLoadPath = std::move(pattern);
}
const std::string& ContentDelivery::RemoteLoadPath() {
    return State().remoteLoadPath;
}
void ContentDelivery::SetPathVariables(PathVariables provider) {
    State().variables = std::move(provider);
}
void ContentDelivery::SetCatalogNames(std::vector<std::string> names) {
    State().catalogs = std::move(names);
}
void ContentDelivery::SetCacheFolder(std::string folder) {
    State().cacheFolder = std::move(folder);
}
const std::string& ContentDelivery::CacheFolder() {
    auto& state = State();
    if (state.cacheFolder.empty())
        state.cacheFolder = Application::persistentDataPath() + "/content-cache";
    return state.cacheFolder;
}
AsyncOperationPtr ContentDelivery::Initialise() {
    return FinishNextFrame<EmptyDownload>();
}
CatalogCheckPtr ContentDelivery::CheckCatalogs() {
    return FinishNextFrame<EmptyCheck>();
}
AsyncOperationPtr ContentDelivery::UpdateCatalogs(std::vector<std::string>) {
    return FinishNextFrame<EmptyDownload>();
}
DownloadSizeQueryPtr ContentDelivery::DownloadSize(std::string_view) {
    return FinishNextFrame<EmptySize>();
}
ContentDownloadPtr ContentDelivery::Download(const std::vector<ContentLocation>&) {
    return FinishNextFrame<EmptyDownload>();
}
AsyncOperationPtr ContentDelivery::ClearCache(std::string_view) {
    return FinishNextFrame<EmptyDownload>();
}

}  // namespace Platform
