/*
 * Runs content delivery against a test server and a cache folder on disk, and checks both what can
 * be loaded and what was requested or stored. The fixture publishes files with a catalog, Boot
 * reads the catalog in, and downloads or loads then fill the cache with files named by the SHA-256
 * of their bytes. Request counts show whether the cache was used; they add up until cleared, so
 * tests clear them just before the step they measure. A second run is played by dropping the
 * engine, making a new one and calling Configure again on the same folder.
 */
#include "platform/content/ContentDelivery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/ContentPeer.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Sha256.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using ContentTest::ContentFolder;
using ContentTest::Png;
using TestPeers::ContentFault;
using TestPeers::ContentPeer;
using TestSupport::FramesUntil;
namespace fs = std::filesystem;

namespace {

using nlohmann::json;

// A file the content server publishes and the catalog entry that names it.
struct File {
    std::string Address;
    std::string Kind;
    // Empty for an entry with no file of its own, such as the scene; the helpers skip it when they
    // publish, hash or count.
    std::string Path;
    std::string Bytes;
    std::vector<std::string> Labels;
    // Addresses of other entries that must be fetched along with this one.
    std::vector<std::string> Dependencies;
};

json EntryOf(const File& f) {
    json e = {{"address", f.Address}, {"kind", f.Kind}};
    // An empty path is itself a reason to refuse an entry, so one without a file leaves out all
    // three keys instead.
    if (!f.Path.empty()) {
        e["file"] = f.Path;
        e["size"] = f.Bytes.size();
        e["sha256"] = Net::Sha256::Hex(f.Bytes);
    }
    if (!f.Labels.empty())
        e["labels"] = f.Labels;
    if (!f.Dependencies.empty())
        e["dependencies"] = f.Dependencies;
    return e;
}

// extra goes in as raw JSON after the well-formed entries, so a test can publish what File cannot
// express, such as a size given as text.
std::string CatalogOf(const std::vector<File>& files, std::vector<json> extra = {}) {
    json entries = json::array();
    for (const auto& f : files)
        entries.push_back(EntryOf(f));
    for (auto& e : extra)
        entries.push_back(std::move(e));
    return json{{"entries", entries}}.dump();
}

// Tests pick these by position: 0 is the menu picture, 1 the 30,000-byte text, 2 the scene, 3 the
// panel and 4 the far map. Keep the order and the map last: one test takes the first four as the
// "default" set and another drops the last.
std::vector<File> Label() {
    return {
        {"Assets/UI/menu.png", "sprite", "ui/menu.png", Png(8, 4, 255, 0, 0), {"default"}, {}},
        {"Strings/menu", "text", "text/menu.json", std::string(30'000, 'm'), {"default"}, {}},
        {"mainmenu", "scene", "", "", {"default"}, {"Assets/UI/panel.png"}},
        // Reached only as a dependency of the scene: fetched with the label all the same.
        {"Assets/UI/panel.png", "sprite", "ui/panel.png", Png(2, 2, 0, 255, 0), {}, {}},
        {"Assets/Far/map.png", "sprite", "far/map.png", Png(16, 16, 0, 0, 255), {"desktop"}, {}},
    };
}

class ContentDeliveryTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the engine, the server and the variables exist
    // by the time Configure uses them.
    ContentDeliveryTest() { Configure(); }

    // The settings a fresh engine needs (a second run makes a new engine on the same cache).
    void Configure() {
        // With the starting variables this comes to the base address plus /b1/v1, the place where
        // Publish puts its files.
        ContentDelivery::SetRemoteLoadPath(peer.BaseUrl() + "/{BUCKET}/{BADGE}");
        // Looks the name up in vars at the time of the call, so a test can change a value later
        // without configuring again. nullopt says the name is unknown, which is not the same as an
        // empty value.
        ContentDelivery::SetPathVariables([this](std::string_view name) -> std::optional<std::string> {
            auto it = vars.find(std::string(name));
            if (it == vars.end())
                return std::nullopt;
            return it->second;
        });
        ContentDelivery::SetCacheFolder(Cache().string());
    }

    fs::path Cache() const { return folder.Root() / "cache"; }

    // Removes nothing from the server: a file dropped from a later list is no longer named by the
    // catalog, but it has not been taken down.
    void Publish(const std::vector<File>& files, std::vector<json> extra = {}) {
        for (const auto& f : files)
            if (!f.Path.empty())
                peer.SetFile("b1", "v1", f.Path, f.Bytes);
        peer.SetCatalog("b1", "v1", "catalog", CatalogOf(files, std::move(extra)));
    }

    // Waits for the end, not for success: a failed operation is done too, so tests that need a
    // good result check HasFailed afterwards. It returns void because the ASSERT macros need that.
    static void Await(const AsyncOperationPtr& op) {
        ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); })) << "not done in time";
    }

    // Initialise and update, as the boot does.
    void Boot() {
        Await(ContentDelivery::Initialise());
        auto update = ContentDelivery::UpdateCatalogs();
        Await(update);
        ASSERT_FALSE(update->HasFailed()) << update->Error();
    }

    // Names of the files in the cache folder, catalogs aside.
    std::vector<std::string> Cached() const {
        std::vector<std::string> names;
        // With an error code the iterator does not throw, so a cache folder that does not exist
        // yet gives an empty list.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Cache(), ec))
            if (e.path().filename() != "catalogs")
                names.push_back(e.path().filename().string());
        // Folder order is not defined, so this list and the one from HashesOf are both sorted
        // before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The names the cache should hold for these files, one hash for each entry with a path.
    static std::vector<std::string> HashesOf(const std::vector<File>& files) {
        std::vector<std::string> names;
        for (const auto& f : files)
            if (!f.Path.empty())
                names.push_back(Net::Sha256::Hex(f.Bytes));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Requests for the catalog and its hash are left out, so an expected 0 or 1 speaks of content
    // files alone.
    std::size_t FileRequests(const std::vector<File>& files) const {
        std::size_t n = 0;
        for (const auto& f : files)
            if (!f.Path.empty())
                n += peer.RequestCount("b1", "v1", f.Path);
        return n;
    }

    // Members are destroyed in reverse order, so the engine goes first, while the variables, the
    // server and the folder it was set up with still exist.
    ContentFolder folder;
    ContentPeer peer;
    std::map<std::string, std::string> vars{{"BUCKET", "b1"}, {"BADGE", "v1"}};
    std::unique_ptr<EngineScope> engine = std::make_unique<EngineScope>();
};

// The panel has no label and is added by its address, as the scene's dependency. That fits
// "default", the label the tests ask for: the menu picture, 30,000 bytes of text, nothing for the
// scene, and the panel.
std::int64_t SizeOf(const std::vector<File>& files, const std::string& label) {
    std::int64_t n = 0;
    for (const auto& f : files)
        if (std::find(f.Labels.begin(), f.Labels.end(), label) != f.Labels.end() ||
            f.Address == "Assets/UI/panel.png")
            n += static_cast<std::int64_t>(f.Bytes.size());
    return n;
}

// Walks the whole path once: initialise, check, update, size, download and load, then a second
// download that has nothing left to do.
TEST_F(ContentDeliveryTest, ALabelIsFetchedIntoTheCacheWithLiveProgressAndOnlyOnce) {
    const auto files = Label();
    Publish(files);
    Await(ContentDelivery::Initialise());
    auto check = ContentDelivery::CheckCatalogs();
    Await(check);
    ASSERT_FALSE(check->HasFailed()) << check->Error();
    EXPECT_EQ(check->Names(), std::vector<std::string>{"catalog"});
    auto update = ContentDelivery::UpdateCatalogs(check->Names());
    Await(update);
    ASSERT_FALSE(update->HasFailed()) << update->Error();
    ASSERT_TRUE(Content::IsListed("mainmenu"));

    const std::int64_t expected = SizeOf(files, "default");
    auto size = ContentDelivery::DownloadSize("default");
    Await(size);
    // Nothing is cached yet, so the size is the full sum, the dependency included.
    EXPECT_EQ(size->Bytes(), expected);

    peer.SetThroughput(150'000);  // spread over frames, so progress can be seen moving
    auto download = ContentDelivery::Download(Content::Locations("default"));
    std::vector<DownloadStatus> seen;
    // The condition doubles as a sampler: it stores the status each time it is asked, before it
    // looks whether the download is done, so the final state is among the samples.
    ASSERT_TRUE(FramesUntil([&] {
        seen.push_back(download->Status());
        return download->IsDone();
    }));
    ASSERT_FALSE(download->HasFailed()) << download->Error();
    EXPECT_EQ(download->Status().TotalBytes, expected);
    EXPECT_EQ(download->Status().DownloadedBytes, expected);
    EXPECT_FLOAT_EQ(download->Status().CompletedFraction, 1.0f);
    EXPECT_FLOAT_EQ(download->Progress(), 1.0f);
    // More than one sample must lie strictly between 0 and the total; a download that jumps from
    // start to end would fail here.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(),
                            [&](const DownloadStatus& s) {
                                return s.DownloadedBytes > 0 && s.DownloadedBytes < expected;
                            }),
              1)
        << "no progress between start and end";
    // The order is by less-than, so equal neighbours pass and a byte count that falls does not.
    EXPECT_TRUE(
        std::is_sorted(seen.begin(), seen.end(), [](const DownloadStatus& a, const DownloadStatus& b) {
            return a.DownloadedBytes < b.DownloadedBytes;
        }));

    // Cached by hash, for this user only; the far label's file is not fetched.
    std::vector<File> label(files.begin(), files.begin() + 4);
    // The first four entries give three names, since the scene has no file.
    EXPECT_EQ(Cached(), HashesOf(label));
    struct stat st {};
    ASSERT_EQ(::stat(Cache().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((Cache() / Net::Sha256::Hex(files[0].Bytes)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Loads read the cache: no request.
    peer.ClearCounts();
    auto menu = Content::LoadSprite("Assets/UI/menu.png");
    Await(menu.Operation());
    ASSERT_FALSE(menu.HasFailed()) << menu.Error();
    EXPECT_EQ(menu.Result()->Size, glm::ivec2(8, 4));
    auto again = ContentDelivery::Download(Content::Locations("default"));
    Await(again);
    EXPECT_FALSE(again->HasFailed());
    // With nothing to fetch the total is 0, yet the fraction must read 1, so that a progress bar
    // ends full.
    EXPECT_EQ(again->Status().TotalBytes, 0);
    EXPECT_FLOAT_EQ(again->Status().CompletedFraction, 1.0f);
    auto recheck = ContentDelivery::CheckCatalogs();
    Await(recheck);
    // An empty list from a check that did not fail means the catalog in use matches the server's.
    EXPECT_TRUE(recheck->Names().empty());
    EXPECT_EQ(FileRequests(files), 0u);
}

TEST_F(ContentDeliveryTest, ASecondRunStartsFromTheCachedCatalogAndFetchesNothing) {
    const auto files = Label();
    Publish(files);
    Boot();
    Await(ContentDelivery::Download(Content::Locations("default")));

    // A new engine: nothing in memory, the same data folder.
    engine.reset();
    // The old engine is dropped first, because assignment alone would build the new one while the
    // old still lived.
    engine = std::make_unique<EngineScope>();
    Configure();
    peer.ClearCounts();
    // No update follows, so the entries listed next can come only from the cache on disk.
    Await(ContentDelivery::Initialise());
    EXPECT_TRUE(Content::IsListed("Assets/UI/menu.png")) << "the cached catalog was not read";
    auto check = ContentDelivery::CheckCatalogs();
    Await(check);
    EXPECT_TRUE(check->Names().empty());
    auto download = ContentDelivery::Download(Content::Locations("default"));
    Await(download);
    EXPECT_EQ(download->Status().TotalBytes, 0);
    // The check needs the server's hash file, not the catalog, so an unchanged catalog is not sent
    // again.
    EXPECT_EQ(peer.RequestCount("b1", "v1", "catalog.json"), 0u);
    EXPECT_EQ(FileRequests(files), 0u);
}

TEST_F(ContentDeliveryTest, ALoadOfAnUncachedEntryFetchesItOnceForAllAskers) {
    const auto files = Label();
    Publish(files);
    Boot();
    // The two loads and the size query start before any of them is awaited, so the second load has
    // to share the first one's fetch instead of sending its own.
    auto first = Content::LoadSprite("Assets/Far/map.png");
    auto second = Content::LoadSprite("Assets/Far/map.png");
    auto size = ContentDelivery::DownloadSize("Assets/Far/map.png");
    Await(first.Operation());
    ASSERT_FALSE(first.HasFailed()) << first.Error();
    EXPECT_EQ(first.Result()->Size, glm::ivec2(16, 16));
    // The far map was not cached when its size was asked, so the query gives the whole file
    // although a fetch was already under way.
    EXPECT_EQ(size->Bytes(), static_cast<std::int64_t>(files[4].Bytes.size()));
    EXPECT_EQ(peer.RequestCount("b1", "v1", "far/map.png"), 1u);
}

TEST_F(ContentDeliveryTest, ADamagedCachedFileFailsItsLoadAndIsFetchedAgainNextTime) {
    const auto files = Label();
    Publish(files);
    Boot();
    Await(ContentDelivery::Download(Content::Locations("default")));
    const fs::path cached = Cache() / Net::Sha256::Hex(files[1].Bytes);
    // Opening with in as well as out keeps the contents instead of emptying the file, so just the
    // first byte turns from m to X and the size stays 30,000. The temporary stream closes at the
    // end of the statement, so the byte is on disk before the load.
    std::ofstream(cached, std::ios::binary | std::ios::in) << "X";  // same size, other bytes
    auto damaged = Content::LoadText("Strings/menu");
    Await(damaged.Operation());
    EXPECT_TRUE(damaged.HasFailed());
    // The failing load removes the bad file, which is what lets the next load fetch a new one.
    EXPECT_FALSE(fs::exists(cached));
    damaged.Release();
    auto fresh = Content::LoadText("Strings/menu");
    Await(fresh.Operation());
    ASSERT_FALSE(fresh.HasFailed()) << fresh.Error();
    EXPECT_EQ(*fresh.Result(), files[1].Bytes);
}

// A bad file in the label fails the download and leaves no trace of itself; the rest is kept, so the
// next attempt fetches the missing file alone.
TEST_F(ContentDeliveryTest, AFailedFileFailsTheDownloadAndARetryFetchesOnlyIt) {
    struct Case {
        std::string Name;
        ContentFault Fault;
    };
    // The faults are put on the 30,000-byte text, long enough for a break after 1000 bytes to fall
    // in the middle.
    const std::vector<Case> cases = {
        {"wrong bytes", {.WrongBytes = true}},
        {"dropped", {.DropAfter = 1000}},
        {"error status", {.Status = 500}},
        {"stalled", {.StallAfter = 1000}},
    };
    // Keeps the stalled case short: waiting for more bytes ends after 300 ms.
    Net::NetSettings::Current().HttpStallTimeout = std::chrono::milliseconds(300);
    const auto files = Label();
    Publish(files);
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The retry of the case before left the label fully cached, and then no request would be
        // sent for the fault to act on.
        Await(ContentDelivery::ClearCache("default"));
        peer.ClearCounts();
        peer.SetFault("b1", "v1", "text/menu.json", c.Fault);
        auto failed = ContentDelivery::Download(Content::Locations("default"));
        Await(failed);
        ASSERT_TRUE(failed->HasFailed());
        EXPECT_NE(failed->Error().find("text/menu.json"), std::string::npos) << failed->Error();
        // The other files go on into the cache, whole and checked; nothing of the bad one is left.
        const std::vector<std::string> good = HashesOf({files[0], files[3]});
        // The download may report its failure while other files are still on their way, so this
        // gives them more frames to arrive.
        EXPECT_TRUE(FramesUntil([&] { return Cached() == good; })) << ::testing::PrintToString(Cached());

        peer.ClearFaults();
        peer.ClearCounts();
        auto retry = ContentDelivery::Download(Content::Locations("default"));
        Await(retry);
        ASSERT_FALSE(retry->HasFailed()) << retry->Error();
        // The total counts what is missing, 30,000 bytes, not the whole label.
        EXPECT_EQ(retry->Status().TotalBytes, static_cast<std::int64_t>(files[1].Bytes.size()));
        EXPECT_EQ(FileRequests(files), 1u);
    }
}

// Entries a hostile or broken server might publish: each is refused with a log line naming it, the good
// entry beside it stays, and nothing but the good file reaches the cache.
TEST_F(ContentDeliveryTest, HostileEntriesAreRefusedAndNeverTouchTheCache) {
    // Seven bytes, so path x with size 7 and this hash would make a valid entry; the cases start
    // from that and spoil it.
    const std::string bytes = "payload";
    const std::string hash = Net::Sha256::Hex(bytes);
    // A null leaves its key out altogether, which is a different case from an empty or wrong
    // value.
    auto entry = [&](json file, json size, json sha) {
        json e = {{"address", "Evil/x"}, {"kind", "text"}, {"labels", {"default"}}};
        if (!file.is_null())
            e["file"] = file;
        if (!size.is_null())
            e["size"] = size;
        if (!sha.is_null())
            e["sha256"] = sha;
        return e;
    };
    struct Case {
        std::string Name;
        json Entry;
    };
    // A size must be a whole number, not negative and not huge: -1, 7.5, the text "7" and 2^40 are
    // refused. A hash needs 64 hex digits: substr(1) leaves 63, and 64 times z has the length but
    // not the digits.
    const std::vector<Case> cases = {
        {"absolute path", entry("/etc/passwd", 7, hash)},
        {"parent folder", entry("ui/../../x", 7, hash)},
        {"another scheme", entry("file:///etc/passwd", 7, hash)},
        {"another host", entry("//evil.example/x", 7, hash)},
        {"user and host", entry("a@evil.example/x", 7, hash)},
        {"escaped parent", entry("%2e%2e/x", 7, hash)},
        {"query", entry("x?y=1", 7, hash)},
        {"control character", entry("x\x01y", 7, hash)},
        {"newline", entry("x\ny", 7, hash)},
        {"backslash", entry("..\\x", 7, hash)},
        {"empty path", entry("", 7, hash)},
        {"negative size", entry("x", -1, hash)},
        {"size as text", entry("x", "7", hash)},
        {"fractional size", entry("x", 7.5, hash)},
        {"huge size", entry("x", std::int64_t{1} << 40, hash)},
        {"short hash", entry("x", 7, hash.substr(1))},
        {"hash not hex", entry("x", 7, std::string(64, 'z'))},
        {"hash as number", entry("x", 7, 12)},
        {"no size or hash", entry("x", nullptr, nullptr)},
        {"hash without size", entry("x", nullptr, hash)},
    };
    const File good{"Assets/UI/menu.png", "sprite", "ui/menu.png", Png(2, 2, 1, 2, 3), {"default"}, {}};
    // The server does hold x, so an entry accepted by mistake could be fetched and would show in
    // the count at the end.
    peer.SetFile("b1", "v1", "x", bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the case before left on disk and in the listing, so neither can decide the
        // result of this one.
        fs::remove_all(Cache());
        Content::Reset();
        Publish({good}, {c.Entry});
        LogCapture log;
        // Boot also expects the update to succeed: a bad entry is left out by itself and does not
        // fail the catalog around it.
        Boot();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "entry refused")) << c.Name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Evil/x"));
        EXPECT_FALSE(Content::IsListed("Evil/x"));
        ASSERT_TRUE(Content::IsListed(good.Address));
        auto download = ContentDelivery::Download(Content::Locations("default"));
        Await(download);
        EXPECT_FALSE(download->HasFailed()) << download->Error();
        EXPECT_EQ(Cached(), HashesOf({good}));
    }
    // No case clears the counts, so this 0 covers the whole table.
    EXPECT_EQ(peer.RequestCount("b1", "v1", "x"), 0u);
}

// A catalog that cannot be trusted or read fails the update; the one cached before stays, on disk and
// in what can be loaded, and no file is fetched for it.
TEST_F(ContentDeliveryTest, AMalformedCatalogFailsTheUpdateAndTheCachedOneStays) {
    const auto files = Label();
    Publish(files);
    Boot();
    // The cached catalog's text, to be compared byte for byte after each failed update.
    const std::string before = *AtomicFile::Read((Cache() / "catalogs" / "catalog.json").string());
    // This entry is well formed, so New/x staying unlisted shows that the catalog was turned down
    // as a whole.
    const std::string entryWithNewFile = json{
        {"address", "New/x"},
        {"kind", "text"},
        {"file", "x"},
        {"size", 1},
        {"sha256", std::string(64, 'a')}}.dump();
    struct Case {
        std::string Name;
        std::string Catalog;
        std::optional<std::string> Hash;  // none: the catalog's own
        std::string ErrorPart;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"entries\": [", std::nullopt, "catalog"},
        {"not an object", "[1, 2]", std::nullopt, "entries"},
        {"entries not a list", "{\"entries\": {}}", std::nullopt, "entries"},
        {"an address twice", "{\"entries\": [" + entryWithNewFile + "," + entryWithNewFile + "]}",
         std::nullopt, "twice"},
        {"bytes that do not match the hash", "{\"entries\": [" + entryWithNewFile + "]}",
         Net::Sha256::Hex("something else"), "hash"},
        {"a hash file that is no hash", "{\"entries\": [" + entryWithNewFile + "]}", "not a hash\n",
         "SHA-256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The two files are set one by one, not through Publish, so that the hash can disagree
        // with the text. With no hash given the true one is used, and the failure then has to come
        // from the content.
        peer.SetFile("b1", "v1", "catalog.json", c.Catalog);
        peer.SetFile("b1", "v1", "catalog.hash", c.Hash.value_or(Net::Sha256::Hex(c.Catalog)));
        LogCapture log;
        auto update = ContentDelivery::UpdateCatalogs({"catalog"});
        Await(update);
        ASSERT_TRUE(update->HasFailed());
        EXPECT_NE(update->Error().find(c.ErrorPart), std::string::npos) << update->Error();
        // A failed update logs one error, neither none nor a repeat for each step.
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(Content::IsListed("Assets/UI/menu.png"));
        EXPECT_FALSE(Content::IsListed("New/x"));
        // Read gives an optional, so a cached catalog that had gone missing would fail here too.
        EXPECT_EQ(AtomicFile::Read((Cache() / "catalogs" / "catalog.json").string()), before);
        // Boot fetched the catalog alone, so there were no content files before the failed update
        // either.
        EXPECT_TRUE(Cached().empty());
    }
    peer.RemoveFile("b1", "v1", "catalog.json");
    auto missing = ContentDelivery::UpdateCatalogs();
    Await(missing);
    EXPECT_NE(missing->Error().find("HTTP 404"), std::string::npos) << missing->Error();
    EXPECT_TRUE(Content::IsListed("Assets/UI/menu.png"));
}

TEST_F(ContentDeliveryTest, AnUpdatedCatalogReplacesTheEntriesOfTheOldOne) {
    auto files = Label();
    Publish(files);
    Boot();
    ASSERT_TRUE(Content::IsListed("Assets/Far/map.png"));
    // Takes out the far map. The new bytes below give the menu picture another hash under the same
    // path, so the catalog changes in two ways.
    files.pop_back();
    files[0].Bytes = Png(3, 3, 9, 9, 9);
    Publish(files);
    auto check = ContentDelivery::CheckCatalogs();
    Await(check);
    EXPECT_EQ(check->Names(), std::vector<std::string>{"catalog"});
    auto update = ContentDelivery::UpdateCatalogs(check->Names());
    Await(update);
    ASSERT_FALSE(update->HasFailed()) << update->Error();
    EXPECT_FALSE(Content::IsListed("Assets/Far/map.png"));
    auto menu = Content::LoadSprite("Assets/UI/menu.png");
    Await(menu.Operation());
    ASSERT_FALSE(menu.HasFailed()) << menu.Error();
    // 3 by 3 is the new picture; the one published first was 8 by 4.
    EXPECT_EQ(menu.Result()->Size, glm::ivec2(3, 3));
}

// The load path's placeholders are filled at each request; a value that is not one plain segment
// could point the request elsewhere, so it fails the request before anything is sent.
TEST_F(ContentDeliveryTest, PathValuesThatAreNotPlainSegmentsFailBeforeAnyRequest) {
    Publish(Label());
    struct Case {
        std::string Name;
        std::optional<std::string> Badge;  // none: the provider knows no BADGE
        std::string ErrorPart;
    };
    // A missing value and an empty one fail with different messages: the first has no value at
    // all, the second is a bad segment.
    const std::vector<Case> cases = {
        {"unknown", std::nullopt, "{BADGE}, which has no value"},
        {"parent", "..", "not a plain path segment"},
        {"two segments", "v1/../../x", "not a plain path segment"},
        {"host", "@evil.example", "not a plain path segment"},
        {"query", "v1?x", "not a plain path segment"},
        {"empty", "", "not a plain path segment"},
        {"control", "v\r\n1", "not a plain path segment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Badge)
            vars["BADGE"] = *c.Badge;
        else
            vars.erase("BADGE");
        // The check and the update each fill in the path for themselves, so both are tried with
        // the bad value.
        auto check = ContentDelivery::CheckCatalogs();
        Await(check);
        EXPECT_TRUE(check->HasFailed());
        EXPECT_TRUE(check->Names().empty());
        EXPECT_NE(check->Error().find(c.ErrorPart), std::string::npos) << check->Error();
        auto update = ContentDelivery::UpdateCatalogs();
        Await(update);
        EXPECT_TRUE(update->HasFailed());
    }
    // The counts are not cleared between cases, so 0 holds for the whole table, catalog and hash
    // requests included.
    EXPECT_EQ(peer.TotalRequests(), 0u);
    // The value is read at each request: fixing it is enough.
    vars["BADGE"] = "v1";
    Boot();
    EXPECT_TRUE(Content::IsListed("mainmenu"));
}

TEST_F(ContentDeliveryTest, ACheckThatCannotReachTheServerFailsWithNoList) {
    Publish(Label());
    // The check reads the hash file, so the fault is put there and not on catalog.json.
    peer.SetFault("b1", "v1", "catalog.hash", {.Status = 503});
    auto check = ContentDelivery::CheckCatalogs();
    Await(check);
    EXPECT_TRUE(check->HasFailed());
    EXPECT_NE(check->Error().find("HTTP 503"), std::string::npos) << check->Error();
    // The list is also empty when the catalog is up to date, so a caller must look at HasFailed
    // before it relies on an empty list.
    EXPECT_TRUE(check->Names().empty());
}

TEST_F(ContentDeliveryTest, ClearingALabelRemovesItsFilesOnly) {
    const auto files = Label();
    Publish(files);
    Boot();
    Await(ContentDelivery::Download(Content::Locations("default")));
    Await(ContentDelivery::Download(Content::Locations("desktop")));
    Await(ContentDelivery::ClearCache("default"));
    // The panel goes as well, though it has no label, because the scene depends on it; the map
    // under "desktop" stays.
    EXPECT_EQ(Cached(), HashesOf({files[4]}));
    auto size = ContentDelivery::DownloadSize("default");
    Await(size);
    EXPECT_EQ(size->Bytes(), SizeOf(files, "default"));
}

// A cached file of the right size but other bytes is fetched again by the download that meets it, in
// the same run (the file changed after it was checked) and at the next start, so no load fails on it.
TEST_F(ContentDeliveryTest, ACachedFileOfTheRightSizeButOtherBytesIsFetchedAgainByTheDownload) {
    const auto files = Label();
    Publish(files);
    Boot();
    // The passes build on each other: the second starts with the cache the first has repaired, so
    // its opening download has nothing to fetch.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "at the next start" : "in the same run");
        Await(ContentDelivery::Download(Content::Locations("default")));
        const fs::path cached = Cache() / Net::Sha256::Hex(files[1].Bytes);
        std::ofstream(cached, std::ios::binary | std::ios::in) << "X";  // same size, other bytes
        // Here the byte is already wrong when the new engine starts, so it has no check of its own
        // from before the change to go by.
        if (restart) {
            engine.reset();
            engine = std::make_unique<EngineScope>();
            Configure();
            Await(ContentDelivery::Initialise());
        }
        peer.ClearCounts();
        LogCapture log;
        // Asking for the size is enough to find the damage: the text is counted as missing and the
        // warning is logged before a download begins.
        auto size = ContentDelivery::DownloadSize("default");
        Await(size);
        EXPECT_EQ(size->Bytes(), static_cast<std::int64_t>(files[1].Bytes.size()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Strings/menu' is damaged"));
        auto download = ContentDelivery::Download(Content::Locations("default"));
        Await(download);
        ASSERT_FALSE(download->HasFailed()) << download->Error();
        EXPECT_EQ(download->Status().TotalBytes, static_cast<std::int64_t>(files[1].Bytes.size()));
        EXPECT_EQ(FileRequests(files), 1u);
        auto menu = Content::LoadText("Strings/menu");
        Await(menu.Operation());
        ASSERT_FALSE(menu.HasFailed()) << menu.Error();
        EXPECT_EQ(*menu.Result(), files[1].Bytes);
        menu.Release();
    }
}

// The cache stays within its limit and leaves the disk its kept-free bytes: a download or a load's fetch
// that would pass either is refused before any request, with an error that says which. Files no catalog
// names any more make room first; files a catalog names stay.
TEST_F(ContentDeliveryTest, TheCacheLimitAndTheFreeSpaceRefuseAFetchBeforeAnyRequest) {
    const auto files = Label();
    Publish(files);
    Boot();
    const std::int64_t label = SizeOf(files, "default");
    const std::int64_t map = static_cast<std::int64_t>(files[4].Bytes.size());
    // Has the form of a cached file's name, 64 hex digits, but no catalog names it, so it may be
    // removed to make room.
    const std::string stale(64, 'a');  // a file of an older release
    struct Case {
        const char* name;
        // In bytes: the most the cache may hold, and what must stay free on the disk.
        std::int64_t limit, keepFree;
        bool load;           // a load of the far map instead of a download of the default label
        const char* refuse;  // nullptr: fetched
    };
    // The first and third limits are one byte below what the fetch needs. In the last case the map
    // and the label together leave 10 bytes, so the 50,000-byte stale file has to go.
    const Case cases[] = {
        {"a limit below the label", label - 1, 0, false, "pass its limit"},
        {"more kept free than the disk has", std::int64_t{1} << 40, std::int64_t{1} << 60, false,
         "not enough free disk space"},
        {"a load's fetch past the limit", map - 1, 0, true, "pass its limit"},
        {"room once the stale file goes", label + map + 10, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with neither label cached, whatever the one before it fetched.
        Await(ContentDelivery::ClearCache("default"));
        Await(ContentDelivery::ClearCache("desktop"));
        std::ofstream(Cache() / stale, std::ios::binary) << std::string(50'000, 's');
        if (!c.load) {
            // Downloads start with the map already cached, under a wide limit because the one from
            // the case before is still set. The load case skips this, or its map would come from
            // the cache and there would be no fetch to refuse.
            ContentDelivery::SetCacheLimits(std::int64_t{1} << 40);
            Await(ContentDelivery::Download(Content::Locations("desktop")));
        }
        ContentDelivery::SetCacheLimits(c.limit, c.keepFree);
        peer.ClearCounts();
        LogCapture log;
        // Stays empty on success in both branches, so the checks below serve loads and downloads
        // alike.
        std::string error;
        if (c.load) {
            auto sprite = Content::LoadSprite("Assets/Far/map.png");
            Await(sprite.Operation());
            error = sprite.HasFailed() ? sprite.Error() : "";
            sprite.Release();
        } else {
            auto download = ContentDelivery::Download(Content::Locations("default"));
            Await(download);
            error = download->HasFailed() ? download->Error() : "";
        }
        if (c.refuse) {
            EXPECT_NE(error.find(c.refuse), std::string::npos) << error;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.refuse));
            EXPECT_EQ(FileRequests(files), 0u);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_FALSE(fs::exists(Cache() / stale));
            // The map stays although room was needed, because the catalog still names it.
            EXPECT_EQ(Cached(), HashesOf({files[0], files[1], files[3], files[4]}));
        }
    }
}

// With no catalog in effect nothing can be found: the boot asks which are missing. A cached catalog
// that matches its hash but cannot be read is dropped, so the next check names it for an update.
TEST_F(ContentDeliveryTest, ACatalogInEffectNeitherFromTheCacheNorAnUpdateIsMissing) {
    Publish(Label());
    Await(ContentDelivery::Initialise());
    // The cache is empty and no update has run, so Initialise finds no catalog to put in effect.
    EXPECT_EQ(ContentDelivery::MissingCatalogs(), std::vector<std::string>{"catalog"});
    peer.SetFault("b1", "v1", "catalog.json", {.Status = 503});
    Await(ContentDelivery::UpdateCatalogs());
    // The failed update has put nothing in effect, so the catalog is still reported.
    EXPECT_EQ(ContentDelivery::MissingCatalogs(), std::vector<std::string>{"catalog"});
    peer.ClearFaults();
    Await(ContentDelivery::UpdateCatalogs());
    EXPECT_TRUE(ContentDelivery::MissingCatalogs().empty());

    // Valid JSON, but its entries are a number and not a list. The matching hash written beside it
    // gets it past the hash check, so the refusal has to come from reading the entries.
    const std::string unreadable = "{\"entries\": 7}";
    AtomicFile::Write((Cache() / "catalogs" / "catalog.json").string(), unreadable, nullptr);
    AtomicFile::Write((Cache() / "catalogs" / "catalog.hash").string(), Net::Sha256::Hex(unreadable),
                      nullptr);
    // The files were replaced under a running engine that had its catalog already; a new engine
    // has to start from them.
    engine.reset();
    engine = std::make_unique<EngineScope>();
    Configure();
    LogCapture log;
    Await(ContentDelivery::Initialise());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped"));
    EXPECT_EQ(ContentDelivery::MissingCatalogs(), std::vector<std::string>{"catalog"});
    auto check = ContentDelivery::CheckCatalogs();
    Await(check);
    // The server's catalog has not changed since the last update; it is named because the local
    // copy was dropped.
    EXPECT_EQ(check->Names(), std::vector<std::string>{"catalog"});
}

}  // namespace
