/*
 * Drives content loading through an engine stepped frame by frame, against a small catalog and a
 * folder of files written for each test. A load returns a handle at once, and its operation
 * finishes while later frames are stepped, so the tests step before they look at a result or an
 * error. Handles of one address share an operation and a reference count, and releasing the last
 * one also gives back its dependencies. The scene tests register builders and connect the scene
 * manager to the catalog, so that a scene's load succeeds or fails with its content.
 */
#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using ContentTest::ContentFolder;
using ContentTest::Png;

namespace {

using TestSupport::kFrame;

// Several entries are made to go wrong: broken.png is written without picture data, missing.png is
// listed but never written, and Loop/a and Loop/b name each other. bad_panel.png uses the same
// good file as panel.png, so its dependency alone can make it fail. The template and the scene
// have no file because code builds them. The order of the entries matters too, since the label
// test expects its addresses in this order.
constexpr const char* kCatalog = R"({"entries": [
  {"address": "Assets/Items/item_3.png", "kind": "sprite", "file": "items/item_3.png", "labels": ["default"]},
  {"address": "Assets/Items/broken.png", "kind": "sprite", "file": "items/broken.png"},
  {"address": "Assets/Items/missing.png", "kind": "sprite", "file": "items/missing.png"},
  {"address": "Assets/Buffs/sheet.png", "kind": "spritesheet", "file": "fx/sheet.png", "grid": [2, 1]},
  {"address": "Strings/menu", "kind": "text", "file": "text/menu.json", "labels": ["default", "mobile"]},
  {"address": "Assets/UI/panel.png", "kind": "sprite", "file": "ui/panel.png",
   "dependencies": ["Strings/menu", "Assets/Items/item_3.png"]},
  {"address": "Assets/UI/bad_panel.png", "kind": "sprite", "file": "ui/panel.png",
   "dependencies": ["Assets/Items/broken.png"]},
  {"address": "Loop/a", "kind": "text", "file": "text/menu.json", "dependencies": ["Loop/b"]},
  {"address": "Loop/b", "kind": "text", "file": "text/menu.json", "dependencies": ["Loop/a"]},
  {"address": "Core/Avatar", "kind": "template", "labels": ["mobile"]},
  {"address": "mainmenu", "kind": "scene", "labels": ["default"], "dependencies": ["Assets/UI/panel.png"]}
]})";

// GoogleTest builds a new fixture for each test, so files written over by one test are written
// afresh for the next. Members are destroyed in reverse order: the folder goes first, while the
// engine still exists.
class ContentTest : public ::testing::Test {
protected:
    EngineScope engine;
    ContentFolder folder;

    void SetUp() override {
        folder.Write("items/item_3.png", Png(4, 2, 255, 0, 0));
        // The text starts with the eight bytes of the PNG signature, so a check of the signature
        // alone would let it through; the load has to fail on what follows.
        folder.Write("items/broken.png", "\x89PNG\r\n\x1a\nthis is not a picture");
        folder.Write("fx/sheet.png", Png(8, 4, 0, 0, 255));
        folder.Write("text/menu.json", "{\"hello\": 1}");
        folder.Write("ui/panel.png", Png(1, 1, 0, 255, 0, 128));
        // The folder is set before the catalog is loaded because entries hold relative file names,
        // which are read only when an address is loaded.
        Content::SetFolder(folder.Path());
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // catalog that did not load.
        ASSERT_TRUE(Content::LoadCatalog(kCatalog, "catalog.json"));
    }
    // Loads advance only while the engine steps, so a test that forgets this call sees a handle
    // that is not done.
    void Frames(int n) { engine->StepFrames(n, kFrame); }
};

TEST_F(ContentTest, AListedSpriteArrivesOnALaterFrame) {
    auto handle = Content::LoadSprite("Assets/Items/item_3.png");
    bool completed = false;
    auto sub = handle.Operation()->Completed().Subscribe([&](AsyncOperation&) { completed = true; });
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    // Before it is done, a handle is valid but has no result; asking early gives null, not a wait.
    EXPECT_EQ(handle.Result(), nullptr);
    Frames(1);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FALSE(handle.HasFailed()) << handle.Error();
    ASSERT_NE(handle.Result(), nullptr);
    EXPECT_EQ(handle.Result()->Size, glm::ivec2(4, 2));
    // In a picture of 4 by 2, (3, 1) is the last pixel, so a decode that stopped early or mixed up
    // the sides would show here.
    EXPECT_EQ(handle.Result()->At(3, 1), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(handle.Result()->Address, "Assets/Items/item_3.png");
}

struct FailCase {
    const char* address;
    const char* errorNames;
};

TEST_F(ContentTest, UnlistedWrongKindCorruptAndMissingFailTheirHandle) {
    // items/item_3.png is the file of a listed entry and still fails, because the lookup goes by
    // address and not by file name. The last three cases are all listed: one is of another kind,
    // one has bad bytes and one has no file on disk.
    const FailCase cases[] = {
        {"Assets/Items/item_99.png", "'Assets/Items/item_99.png' is not in the content catalog"},
        // A server text is only looked up: it never becomes a path.
        {"../items/item_3.png", "'../items/item_3.png' is not in the content catalog"},
        {"items/item_3.png", "'items/item_3.png' is not in the content catalog"},
        {"Strings/menu", "is a text, not a sprite"},
        {"Assets/Items/broken.png", "not a picture"},
        {"Assets/Items/missing.png", "is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A new capture for each case keeps the count of exactly one warning from including the
        // lines of the case before.
        LogCapture log;
        auto handle = Content::LoadSprite(c.address);
        Frames(1);
        ASSERT_TRUE(handle.IsDone());
        EXPECT_TRUE(handle.HasFailed());
        EXPECT_NE(handle.Error().find(c.errorNames), std::string::npos) << handle.Error();
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        // A failed handle is released like any other, and the count of its address must be back at
        // 0, whether or not the catalog lists that address.
        handle.Release();
        EXPECT_EQ(Content::ReferenceCount(c.address), 0);
    }
}

TEST_F(ContentTest, HandlesOfOneAddressShareTheLoadAndCountReferences) {
    auto first = Content::LoadSprite("Assets/Items/item_3.png");
    auto second = Content::LoadSprite("Assets/Items/item_3.png");
    EXPECT_EQ(first.Operation(), second.Operation());
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 2);
    Frames(1);
    auto copy = first;  // a copy is the same reference
    // Releasing the copy ends the one reference it shares with first, so first turns invalid as
    // well and the count goes from 2 to 1.
    copy.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Result(), nullptr);
    {
        LogCapture log;
        // This second release of the same reference must warn and change nothing. If it counted
        // down again, the count would reach 0 and second would lose its sprite.
        first.Release();
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    }
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 1);
    ASSERT_NE(second.Result(), nullptr);

    auto third = Content::LoadSprite("Assets/Items/item_3.png");
    EXPECT_TRUE(third.IsDone());  // already loaded: at once
    EXPECT_EQ(third.Result(), second.Result());
    second.Release();
    third.Release();
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 0);

    // With the last reference gone the next load reads the file again.
    folder.Write("items/item_3.png", Png(2, 2, 1, 2, 3));
    // The file is now 2 by 2 instead of 4 by 2, so the size tells a new read from a sprite kept in
    // memory.
    auto again = Content::LoadSprite("Assets/Items/item_3.png");
    Frames(1);
    ASSERT_NE(again.Result(), nullptr);
    EXPECT_EQ(again.Result()->Size, glm::ivec2(2, 2));
}

TEST_F(ContentTest, DependenciesLoadFirstAndAreGivenBackWithTheLoad) {
    auto panel = Content::LoadSprite("Assets/UI/panel.png");
    std::vector<float> progress;
    // The limit of five frames keeps a load that never finishes from hanging the test. One value
    // is stored per frame stepped, so the size of the list is the number of frames the load took.
    for (int i = 0; i < 5 && !panel.IsDone(); ++i) {
        Frames(1);
        progress.push_back(panel.Progress());
    }
    ASSERT_TRUE(panel.IsDone());
    EXPECT_FALSE(panel.HasFailed()) << panel.Error();
    EXPECT_GT(progress.size(), 1u);  // over more than one frame
    EXPECT_EQ(Content::ReferenceCount("Strings/menu"), 1);
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 1);

    // The sprite now has two holders, the panel's load and this handle. Releasing the panel takes
    // the text from 1 to 0 but the sprite from 2 to 1, so a dependency outlives the load that
    // brought it in while someone else holds it.
    auto item = Content::LoadSprite("Assets/Items/item_3.png");
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 2);
    panel.Release();
    EXPECT_EQ(Content::ReferenceCount("Strings/menu"), 0);
    EXPECT_EQ(Content::ReferenceCount("Assets/Items/item_3.png"), 1);
    EXPECT_NE(item.Result(), nullptr);
}

TEST_F(ContentTest, AFailedOrCircularDependencyFailsTheLoadAndNamesIt) {
    auto bad = Content::LoadSprite("Assets/UI/bad_panel.png");
    auto loop = Content::LoadText("Loop/a");
    // The two loads may finish on different frames, so the wait is for both, with at most 10
    // frames.
    EXPECT_TRUE(engine->StepUntil([&] { return bad.IsDone() && loop.IsDone(); }, kFrame, 10));
    EXPECT_TRUE(bad.HasFailed());
    EXPECT_NE(bad.Error().find("'Assets/Items/broken.png' failed"), std::string::npos) << bad.Error();
    EXPECT_TRUE(loop.HasFailed());
    EXPECT_NE(loop.Error().find("depends on itself"), std::string::npos) << loop.Error();
    bad.Release();
    loop.Release();
    // Failed loads must give back what they took on the way down, so the dependencies are checked
    // along with the addresses that were asked for.
    for (const char* a : {"Assets/UI/bad_panel.png", "Assets/Items/broken.png", "Loop/a", "Loop/b"})
        EXPECT_EQ(Content::ReferenceCount(a), 0) << a;
}

// A catalog whose entry "<prefix><i>" depends on the entries its function names, all texts of one file.
std::string GeneratedCatalog(const std::string& prefix, int count,
                             const std::function<std::vector<int>(int)>& dependencies) {
    std::string json = R"({"entries": [)";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every entry but the first, since JSON allows none after the last.
        // The std::string is needed because two plain character pointers cannot be added. Each raw
        // string ends or starts inside a JSON quote: with prefix "Chain/" and i = 0 the pieces
        // join to "address": "Chain/0".
        json += (i ? "," : "") + std::string(R"({"address": ")") + prefix + std::to_string(i) +
                R"(", "kind": "text", "file": "text/menu.json", "dependencies": [)";
        const auto deps = dependencies(i);
        // The same comma rule applies inside the list: dependencies 20 and 21 become
        // "Chain/20","Chain/21", and an empty list leaves a valid [].
        for (std::size_t d = 0; d < deps.size(); ++d)
            json += (d ? ",\"" : "\"") + prefix + std::to_string(deps[d]) + "\"";
        json += "]}";
    }
    return json + "]}";
}

// A hostile catalog costs one walk of its entries: a long chain or a cycle fails the load on its first
// frame and names the reason, before anything below it is loaded; a chain within the bound, and a
// lattice whose entries share dependencies (a number of paths far beyond counting), load.
TEST_F(ContentTest, DeepOrCircularChainsFailAtOnceAndSharedOnesLoad) {
    // The expected errors below spell out 32 and Chain/33, which is this bound plus one, so
    // changing the constant means changing those texts. The cycle of 30 entries and the lattice 30
    // deep also rely on staying within it.
    constexpr int kMax = Content::kMaxDependencyDepth;
    // Entry i depends on i + 1, and the last one on back, or on nothing when back is negative.
    // chain(30, 10) gives 0, 1, up to 29 and then 10 again, a cycle entered from outside. The
    // inner lambda captures by value because it outlives this call's parameters.
    const auto chain = [](int count, int back) {
        return [count, back](int i) {
            if (i + 1 < count)
                return std::vector<int>{i + 1};
            return back < 0 ? std::vector<int>{} : std::vector<int>{back};
        };
    };
    // A lattice of 31 rows of 20: every entry of a row depends on every entry of the next.
    const auto lattice = [](int i) {
        std::vector<int> next;
        if (i / 20 + 1 < 31)
            for (int j = 0; j < 20; ++j)
                next.push_back((i / 20 + 1) * 20 + j);
        return next;
    };
    struct Case {
        const char* name;
        std::string catalog;
        const char* fails;  // nullptr: loads
        int frames;         // within which it is done
        const char* below;  // a dependency of the load, loaded only when it loads
    };
    // The two chains around the bound differ by one entry: 33 entries make 32 links and load, 34
    // make 33 links and fail at Chain/33. Loads that succeed get 2 * 32 + 4 = 68 frames, an upper
    // limit and not an exact count.
    const Case cases[] = {
        {"a chain of 4000", GeneratedCatalog("Chain/", 4000, chain(4000, -1)), "more than 32 deep", 1,
         "Chain/1"},
        {"one link past the bound", GeneratedCatalog("Chain/", kMax + 2, chain(kMax + 2, -1)),
         "down to 'Chain/33'", 1, "Chain/1"},
        {"a cycle within the bound", GeneratedCatalog("Chain/", 30, chain(30, 10)),
         "'Chain/10' depends on itself through 'Chain/29'", 1, "Chain/1"},
        {"a chain as deep as the bound", GeneratedCatalog("Chain/", kMax + 1, chain(kMax + 1, -1)), nullptr,
         2 * kMax + 4, "Chain/1"},
        {"a shared lattice 30 deep", GeneratedCatalog("Chain/", 31 * 20, lattice), nullptr, 2 * kMax + 4,
         "Chain/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Content::LoadCatalog(c.catalog, "generated"));
        LogCapture log;
        auto handle = Content::LoadText("Chain/0");
        // With c.frames at 1 for the failing cases, this also checks that the error comes on the
        // first frame and not after a walk down the chain, one level per frame.
        EXPECT_TRUE(engine->StepUntil([&] { return handle.IsDone(); }, kFrame, c.frames));
        EXPECT_EQ(handle.HasFailed(), c.fails != nullptr) << handle.Error();
        if (c.fails) {
            EXPECT_NE(handle.Error().find(c.fails), std::string::npos) << handle.Error();
            EXPECT_EQ(Content::ReferenceCount(c.below), 0);  // nothing below was loaded
            EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        } else {
            // In the lattice all 20 entries of the first row name Chain/20, yet the count is 1,
            // because only Chain/0 was loaded from that row.
            EXPECT_EQ(Content::ReferenceCount(c.below), 1);
        }
        handle.Release();
        EXPECT_EQ(Content::ReferenceCount(c.below), 0);
        // Every case uses the same addresses, so the catalog is emptied before the next one is
        // loaded.
        Content::SetCatalog({}, "generated");
    }
}

TEST_F(ContentTest, SheetsTextsTemplatesAndLabels) {
    // The catalog entry for a template has no file; what it loads is the builder registered here
    // under the same address.
    Templates::Register("Core/Avatar", [](GameObject&) {});
    auto sheet = Content::LoadSpriteSheet("Assets/Buffs/sheet.png");
    auto text = Content::LoadText("Strings/menu");
    auto avatar = Content::LoadTemplate("Core/Avatar");
    Frames(1);
    ASSERT_NE(sheet.Result(), nullptr);
    ASSERT_EQ(sheet.Result()->size(), 2u);
    // The sheet is 8 by 4 with a grid of 2 columns and 1 row, so each cell is 8 / 2 = 4 wide and 4
    // high.
    EXPECT_EQ((*sheet.Result())[1].Size, glm::ivec2(4, 4));
    ASSERT_NE(text.Result(), nullptr);
    EXPECT_EQ(*text.Result(), "{\"hello\": 1}");
    ASSERT_NE(avatar.Result(), nullptr);
    EXPECT_EQ(avatar.Result()->Address, "Core/Avatar");

    std::vector<std::string> mobile;
    for (const auto& l : Content::Locations("mobile"))
        mobile.push_back(l.Address);
    // The comparison covers order as well as content: the locations come in the order of the
    // catalog's entries.
    EXPECT_EQ(mobile, (std::vector<std::string>{"Strings/menu", "Core/Avatar"}));
    EXPECT_TRUE(Content::Locations("nothing").empty());
}

TEST_F(ContentTest, AFileLinkedOutOfTheFolderIsRefusedWhenOpened) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything links to it or reads it.
    std::ofstream(folder.Root() / "secret.png", std::ios::binary) << Png(1, 1, 9, 9, 9);
    std::filesystem::create_symlink(folder.Root() / "secret.png", folder.Path() + "/items/linked.png");
    // The listed path has no parent step and is not absolute, so the catalog itself must be
    // accepted. Only opening the file can show where the link leads, which is why the failure is
    // expected from the load.
    ASSERT_TRUE(Content::LoadCatalog(
        R"({"entries":[{"address":"Linked","kind":"sprite","file":"items/linked.png"}]})", "update"));
    auto handle = Content::LoadSprite("Linked");
    Frames(1);
    EXPECT_TRUE(handle.HasFailed());
    EXPECT_NE(handle.Error().find("leads out of the content folder"), std::string::npos) << handle.Error();
}

TEST_F(ContentTest, AMalformedCatalogIsRefusedWholeWithOneErrorLine) {
    // Raw strings pass backslashes on unchanged, so the JSON text ..\\secret.png stands for a path
    // with one backslash. The entry with a size but no hash is refused as well, so the two have to
    // be given together.
    const char* bad[] = {
        "{\"entries\": [",
        R"({"entries": {}})",
        R"({"entries": [{"address": "New", "kind": "sprite", "file": "/etc/passwd"}]})",
        R"({"entries": [{"address": "New", "kind": "sprite", "file": "items/../../secret.png"}]})",
        R"({"entries": [{"address": "New", "kind": "sprite", "file": "..\\secret.png"}]})",
        R"({"entries": [{"address": "New", "kind": "sprite"}]})",
        R"({"entries": [{"address": "New", "kind": "movie", "file": "a.mp4"}]})",
        R"({"entries": [{"address": "New", "kind": "spritesheet", "file": "a.png", "grid": [0, 2]}]})",
        R"({"entries": [{"address": "New", "kind": "text", "file": "a"}, {"address": "New", "kind": "text", "file": "b"}]})",
        // Size and hash are optional in a local catalog, but checked when given.
        R"({"entries": [{"address": "New", "kind": "text", "file": "a", "size": -3, "sha256": "00"}]})",
        R"({"entries": [{"address": "New", "kind": "text", "file": "a", "size": 3}]})",
        // A good entry ahead of a bad one is not applied either.
        R"({"entries": [{"address": "Strings/menu", "kind": "text", "file": "other.json"}, {"kind": "text"}]})",
    };
    for (const char* text : bad) {
        LogCapture log;
        EXPECT_FALSE(Content::LoadCatalog(text, "remote catalog")) << text;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << text;
    }
    // Checked after all the bad catalogs, so one entry slipping in from any of them would show.
    // The last of them would have moved Strings/menu to other.json.
    EXPECT_FALSE(Content::IsListed("New"));
    EXPECT_EQ(Content::Find("Strings/menu")->File, "text/menu.json");

    // Catalog files are named relative to the content folder: the first two paths point outside it
    // and the third names nothing in it.
    for (const char* path : {"../catalog.json", "/etc/passwd", "missing.json"}) {
        LogCapture log;
        EXPECT_FALSE(Content::LoadCatalogFile(path)) << path;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << path;
    }
    folder.Write("catalog2.json", R"({"entries":[{"address":"New","kind":"text","file":"text/menu.json"}]})");
    // A good file loads by the same call, which shows that the refusals above were about their
    // paths and that a refused catalog does not block the next one.
    EXPECT_TRUE(Content::LoadCatalogFile("catalog2.json"));
    EXPECT_TRUE(Content::IsListed("New"));
}

// Adds scenes on top of the same folder and catalog, so scene loads and plain loads can be checked
// against the same reference counts.
class ContentSceneTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        SceneManager::Register(
            "mainmenu", [](Scene) { GameObject::Create("menu root"); }, true);
        // room_42 has a builder but no entry in the base catalog, so a test can tell a scene that
        // is not listed from one that nobody can build.
        SceneManager::Register(
            "room_42", [](Scene) { GameObject::Create("room root"); }, true);
        // From here on, a scene load asks the catalog first and builds the scene after its content
        // is there.
        Content::InstallSceneSource();
    }
};

TEST_F(ContentSceneTest, AListedRemoteSceneLoadsAfterItsContentOverFrames) {
    auto op = SceneManager::LoadSceneAsync("mainmenu", LoadSceneMode::Additive);
    // One frame is too few on purpose: the scene needs the panel, and the panel needs its own two
    // dependencies first. Until all of that is done, the scene must not be visible by name.
    Frames(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("mainmenu").IsValid());
    ASSERT_TRUE(engine->StepUntil([&] { return op->IsDone(); }, kFrame, 10));
    EXPECT_FALSE(op->HasFailed()) << op->Error();
    EXPECT_TRUE(SceneManager::GetSceneByName("mainmenu").IsLoaded());
    EXPECT_NE(GameObject::Find("menu root"), nullptr);
    EXPECT_EQ(Content::ReferenceCount("Assets/UI/panel.png"), 1);  // held while the scene is loaded

    SceneManager::UnloadSceneAsync("mainmenu");
    // Unloading takes effect over frames, so the counts are read after a few. Both must be 0: the
    // scene's own address and the panel it held.
    Frames(3);
    EXPECT_EQ(Content::ReferenceCount("mainmenu"), 0);
    EXPECT_EQ(Content::ReferenceCount("Assets/UI/panel.png"), 0);
}

TEST_F(ContentSceneTest, AnUnlistedRemoteSceneFailsAndNamesIt) {
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("room_42", LoadSceneMode::Single);
    // The name has a builder, so the load starts and the refusal comes from the content on a later
    // frame. Compare the unregistered name at the end of the next test, which fails at once.
    EXPECT_FALSE(op->IsDone());
    Frames(2);
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->HasFailed());
    EXPECT_NE(op->Error().find("'room_42' is not in the content catalog"), std::string::npos) << op->Error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'room_42' couldn't be loaded"));
    // The builder must not have run at all; a failed load leaves no half-made scene behind.
    EXPECT_EQ(GameObject::Find("room root"), nullptr);
}

// Rooms are named by the game server: a name no code registered is built by the fallback builder, but
// only when the catalog lists it as a scene; a registered builder keeps its own scene.
TEST_F(ContentSceneTest, TheFallbackBuildsOnlyScenesTheCatalogLists) {
    ASSERT_TRUE(Content::LoadCatalog(R"({"entries":[{"address":"room_7","kind":"scene"},
                                                   {"address":"room_42","kind":"scene"}]})",
                                     "rooms.json"));
    // The fallback puts the scene's name into its object, so the checks can tell which builder ran
    // and for which scene.
    SceneManager::SetRemoteFallback([](Scene scene) { GameObject::Create("fallback of " + scene.Name()); });
    struct Case {
        const char* name;
        bool loads;
        const char* root;  // the object the scene's builder made
    };
    const Case cases[] = {
        {"room_7", true, "fallback of room_7"},  // listed, no builder
        {"room_42", true, "room root"},          // listed, its own builder
        {"room_8", false, nullptr},              // not listed
        {"Strings/menu", false, nullptr},        // listed, but no scene
        {"../room_7", false, nullptr},           // never a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto op = SceneManager::LoadSceneAsync(c.name, LoadSceneMode::Single);
        ASSERT_TRUE(engine->StepUntil([&] { return op->IsDone(); }, kFrame, 10));
        EXPECT_EQ(op->HasFailed(), !c.loads) << op->Error();
        // A refused name must not leave an empty scene behind, so validity has to match the
        // expected outcome in both directions.
        EXPECT_EQ(SceneManager::GetSceneByName(c.name).IsValid(), c.loads);
        if (c.root)
            EXPECT_NE(GameObject::Find(c.root), nullptr);
        else
            EXPECT_TRUE(log.Contains(LogLevel::Error, "couldn't be loaded"));
    }
    // Finding room root above shows that the registered builder ran; this shows that the fallback
    // did not run in addition to it.
    EXPECT_EQ(GameObject::Find("fallback of room_42"), nullptr);

    // Without the fallback an unregistered name fails before it reaches the content.
    SceneManager::SetRemoteFallback({});
    // room_7 is still listed and loaded a moment ago, so the missing fallback is the only thing
    // that changed. No frame is stepped before the checks, because this failure is there as soon
    // as the call returns.
    auto op = SceneManager::LoadSceneAsync("room_7", LoadSceneMode::Single);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->HasFailed());
}

}  // namespace
