#pragma once
// Content by address: the catalog of the content folder, loads with counted handles, locations by label,
// and the source of the scenes that are remote content.
//
//   Platform::Content::SetFolder(dataPath + "/content");
//   Platform::Content::LoadCatalogFile("catalog.json");
//   Platform::Content::InstallSceneSource();            // remote scenes now need their catalog entry
//
//   auto icon = Platform::Content::LoadSprite("Assets/Items/item_3.png");
//   co_await icon.Operation();                          // in a routine; done on a later frame
//   if (icon.HasFailed()) Log::Warning("no icon: {}", icon.Error());
//   else image.sprite = icon.Result();
//   icon.Release();                                     // when the picture is no longer shown
//
// Handles. Each Load call takes one reference on the address's load; loads of the same address share
// one operation and one result. Release gives the reference back (once; copies of a handle share it),
// and the result is dropped with the last reference, so the next load reads the file again (a load
// whose last reference goes before it is done is abandoned: its operation never completes). A handle
// is valid from its load until it is released. A load first loads its dependencies (each counted, and
// given back with it); a failed dependency fails the load and is named in its error. Before a top-level
// load (one made by a Load call) starts, the catalog below it is walked once: a dependency that leads
// back to itself, or a chain more than kMaxDependencyDepth links deep, fails the load at once and is
// named in its error, so a hostile catalog costs one linear walk, not a load per link.
//
// Timing. A load never completes inside the call that starts it: the content step (at the engine's
// poll, step 2 of a frame) moves each pending load on by one stage per frame, so a subscriber to
// Operation()->Completed() added right after the call is always called, and progress moves over frames.
// A load of an address that is already loaded is done at once.
//
// Trust. Addresses (some come from the server: room ids, effect ids) are only looked up in the
// catalog, never made into paths; an unlisted one fails and its error names it. Only catalog files
// become paths, and only inside the content folder (checked when the catalog is read, and again, after
// links are followed, when a file is opened). Entries of remote catalogs are read from the download
// cache instead, by their hash (see ContentDelivery); a load of one whose file is not cached yet fetches
// it first, and one whose cached file fails its hash fails (the file is dropped, so the next load
// fetches it again). A malformed catalog gives one error line and changes
// nothing loaded. A file that cannot be read or decoded fails its handle.
//
// Scenes stay code: a builder registered with SceneManager under the scene's name (as remote). The
// catalog says whether the scene's content is present; as the scene source, a remote scene loads only
// when its name is listed as a scene, after its dependencies, and the dependencies are given back when
// no scene of that name is loaded any more.
//
// Main thread only; the state belongs to the current engine.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentCatalog.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Sprite.h"

namespace Platform {

namespace ContentDetail {
struct Load;
struct Core;
struct HandleState;
class Source;
}  // namespace ContentDetail

// A template's address, once its content is present: instantiate it with Templates::Instantiate.
struct TemplateAsset {
    std::string Address;
};

class ContentHandleBase {
public:
    bool IsValid() const;  // made by a load and not yet released
    bool IsDone() const;
    bool HasFailed() const;
    std::string Error() const;
    float Progress() const;
    const std::string& Address() const;
    // The load's operation (shared by every handle of the address); awaitable in a routine.
    AsyncOperationPtr Operation() const;
    // Gives the reference back. A second release, or one of a default handle, logs a warning.
    void Release();

protected:
    std::shared_ptr<const void> RawResult() const;
    friend struct Content;
    std::shared_ptr<ContentDetail::HandleState> state_;
};

template <class T>
class ContentHandle : public ContentHandleBase {
public:
    // The loaded asset; none until done, on failure and after release.
    std::shared_ptr<const T> Result() const { return std::static_pointer_cast<const T>(RawResult()); }
};

struct ContentLocation {
    std::string Address;
    ContentKind Kind = ContentKind::Sprite;
};

struct Content {
    // The longest chain of dependencies a load may have, in links. The content's deepest is a scene's
    // template's sprite; each link takes a frame down and one back up, so a chain of thousands would
    // hold a screen for minutes.
    static constexpr int kMaxDependencyDepth = 32;

    // The folder catalog files are found in (a setting). Changing it does not drop loaded assets.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    // Adds a catalog: its entries replace listed ones of the same address. False (and one error line
    // naming source) for a malformed catalog, which changes nothing.
    static bool LoadCatalog(std::string_view json, std::string_view source);
    // Puts a parsed catalog in the place of the entries that an earlier one of the same source added:
    // addresses it no longer lists are forgotten (loads already made stay). How updated remote catalogs
    // take effect.
    static void SetCatalog(ContentCatalog catalog, std::string_view source);
    // A catalog file inside the content folder, by a relative path.
    static bool LoadCatalogFile(std::string_view file);
    // Forgets every catalog entry and drops every load (their handles become invalid).
    static void Reset();

    static bool IsListed(std::string_view address);
    static std::optional<ContentEntry> Find(std::string_view address);
    // The entries carrying the label, in catalog order.
    static std::vector<ContentLocation> Locations(std::string_view label);

    static ContentHandle<Sprite> LoadSprite(std::string_view address);
    static ContentHandle<std::vector<Sprite>> LoadSpriteSheet(std::string_view address);
    static ContentHandle<std::string> LoadText(std::string_view address);
    static ContentHandle<TemplateAsset> LoadTemplate(std::string_view address);

    // Holds the loads of an address before they are read (its dependencies still load), until the hold
    // is lifted: a test's way to keep a load open for as many frames as it likes. Reset lifts no hold.
    static void Hold(std::string_view address, bool hold);
    // References held on an address (0 when it is not loaded).
    static int ReferenceCount(std::string_view address);
    // Every address with references held on it, and how many, in address order: what a screen or a
    // scene left loaded when it went.
    static std::map<std::string, int> ReferenceCounts();

    // The scene source over this engine's catalog, and its installation in SceneManager.
    static std::shared_ptr<ISceneSource> SceneSource();
    static void InstallSceneSource();

private:
    friend class ContentDetail::Source;
    static ContentHandleBase Load(std::string_view address, ContentKind kind);
    static void AddEntries(ContentCatalog catalog, std::string_view source);
};

}  // namespace Platform
