#pragma once
// Test helper for the screens that download remote content: files published by a loopback content
// server under one bucket and badge with the catalog that lists them, and the current engine's content
// library pointed at that server and brought up to date as the boot does it (initialise, check, update
// what changed).
//
//   TestPeers::ContentPeer peer;
//   DownloadTest::Publish(peer, {{"Strings/menu", "text/menu.json", DownloadTest::Bytes(1000, 1),
//   {"default"}}}); ASSERT_TRUE(DownloadTest::BootContent(peer));
//   ... Platform::ContentDelivery::Download(Platform::Content::Locations("default")) ...
//   EXPECT_EQ(DownloadTest::Cached(), DownloadTest::HashesOf(files));
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "peers/ContentPeer.h"
#include "platform/content/ContentDelivery.h"
#include "tests/support/Frames.h"

namespace DownloadTest {

inline constexpr const char* kBucket = "b1";
inline constexpr const char* kBadge = "v1";

// A file of the content server and the catalog entry (a text asset) that names it.
struct RemoteFile {
    std::string Address;
    std::string Path;
    std::string Bytes;
    std::vector<std::string> Labels;
};

// n bytes that differ from those of another seed (so no two files share a hash).
inline std::string Bytes(std::size_t n, std::uint32_t seed) {
    std::string bytes(n, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

inline std::int64_t SizeOf(const std::vector<RemoteFile>& files, const std::string& label) {
    std::int64_t n = 0;
    for (const auto& f : files)
        if (std::find(f.Labels.begin(), f.Labels.end(), label) != f.Labels.end())
            n += static_cast<std::int64_t>(f.Bytes.size());
    return n;
}

inline void Publish(TestPeers::ContentPeer& peer, const std::vector<RemoteFile>& files) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& f : files) {
        peer.SetFile(kBucket, kBadge, f.Path, f.Bytes);
        entries.push_back({{"address", f.Address},
                           {"kind", "text"},
                           {"file", f.Path},
                           {"size", f.Bytes.size()},
                           {"sha256", TestPeers::ContentPeer::HashOf(f.Bytes)},
                           {"labels", f.Labels}});
    }
    peer.SetCatalog(kBucket, kBadge, "catalog", nlohmann::json{{"entries", entries}}.dump());
}

inline bool Await(const Platform::AsyncOperationPtr& op) {
    return TestSupport::FramesUntil([&] { return op->IsDone(); });
}

// The current engine's content library on the peer's catalog, as the boot leaves it.
inline ::testing::AssertionResult BootContent(TestPeers::ContentPeer& peer) {
    Platform::ContentDelivery::SetRemoteLoadPath(peer.LoadPath(kBucket, kBadge));
    if (!Await(Platform::ContentDelivery::Initialise()))
        return ::testing::AssertionFailure() << "not initialised in time";
    Platform::CatalogCheckPtr check = Platform::ContentDelivery::CheckCatalogs();
    if (!Await(check) || check->HasFailed())
        return ::testing::AssertionFailure() << "catalog check: " << check->Error();
    if (check->Names().empty())
        return ::testing::AssertionSuccess();
    Platform::AsyncOperationPtr update = Platform::ContentDelivery::UpdateCatalogs(check->Names());
    if (!Await(update) || update->HasFailed())
        return ::testing::AssertionFailure() << "catalog update: " << update->Error();
    return ::testing::AssertionSuccess();
}

// The names in the download cache, its catalogs aside, sorted.
inline std::vector<std::string> Cached() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Platform::ContentDelivery::CacheFolder(), ec))
        if (e.path().filename() != "catalogs")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> HashesOf(const std::vector<RemoteFile>& files) {
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(TestPeers::ContentPeer::HashOf(f.Bytes));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace DownloadTest
