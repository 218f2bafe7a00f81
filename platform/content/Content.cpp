/*
 * Keeps a catalog of entries by address and turns requests for them into counted, shared loads
 * that a per-frame step carries to completion. A request goes through Acquire, which finds or
 * makes a Load and queues it. Step then advances each queued load through its dependencies, any
 * hold and any download, before Complete reads and decodes it. Scene requests sit in a second
 * queue that waits on such a load, runs the scene's builder and keeps the reference until the
 * scene is gone. All of this state hangs on one Core per engine, which handles and scene sources
 * refer to weakly. Results are stored untyped, so the kind checked at request time is what makes
 * the typed handles correct.
 */
#include "platform/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <utility>

#include "platform/content/ContentCache.h"
#include "platform/content/ImageDecoder.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"

namespace Platform {
namespace ContentDetail {

namespace fs = std::filesystem;

// Larger files are refused before they are read: nothing the client ships comes near it.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// One load of one address, shared by the handles and parent loads that count on it. The table, the
// queue, handles and parents may all point at it, so its life as an object is longer than its life
// as a load: refs and dropped say whether it still counts.
struct Load {
    std::string address;
    // A copy taken when the load is made, so replacing or forgetting the catalog entry does not
    // disturb a load under way.
    ContentEntry entry;
    bool cached = false;   // in the table of loads (failures of lookup are not)
    bool dropped = false;  // Reset ran: handles read as invalid
    // Starts at 1 for whoever asked for it, so a new load must not be counted again by its
    // requester.
    int refs = 1;
    AsyncOperationPtr op = std::make_shared<AsyncOperation>();
    // Type-erased; the entry's kind decides the real type. Stays null for scenes, which have
    // nothing to hand out.
    std::shared_ptr<const void> result;
    // Each element stands for one reference taken by Acquire, which Release gives back when this
    // load goes.
    std::vector<std::shared_ptr<Load>> deps;
    int depth = 0;        // links from the top-level load that made it
    std::string failure;  // set at request time: fails on its first step
    bool requested = false;
    AsyncOperationPtr fetch;  // a remote entry's file on its way into the download cache
};

// Shared by the copies of one handle, so releasing through one copy releases them all. The core is
// weak: a handle that outlives its engine does not keep the engine's content alive.
struct HandleState {
    std::weak_ptr<Core> core;
    std::shared_ptr<Load> load;
    bool released = false;
};

// A scene on its way in, or already built and holding its content. The handle does not give its
// reference back when destroyed, so a request must be released explicitly before it is erased.
struct SceneRequest {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncOperationPtr op;
    ContentHandleBase handle;
    bool built = false;
};

// The content state of one engine. The addresses in entries, sourceOf and order must stay the same
// set; AddEntries, SetCatalog and Reset change all three together.
struct Core : std::enable_shared_from_this<Core> {
    std::string folder;
    std::map<std::string, ContentEntry, std::less<>> entries;
    std::map<std::string, std::string, std::less<>> sourceOf;  // the catalog each address came from
    std::vector<std::string> order;                            // addresses in catalog order
    std::map<std::string, std::shared_ptr<Load>, std::less<>> loads;
    // Loads that still need steps. A load leaves at the end of the step in which it is done,
    // dropped or without references.
    std::vector<std::shared_ptr<Load>> pending;
    std::vector<SceneRequest> scenes;
    std::set<std::string, std::less<>> held;  // addresses whose loads wait before they are read
    Subscription poll;

    // Subscribes to the engine's poll unless already subscribed. Step unsubscribes when both
    // queues are empty, so whatever adds to a queue has to call this, or the new work would sit
    // there.
    void Poll() {
        if (!poll.Active())
            poll = MainThread::OnPoll().Subscribe([this] { Step(); });
    }

    // A load that carries its error from the start but reports it on its first step, so a caller
    // can still subscribe to the operation after the request returns. It is not put in the table:
    // each bad request gets its own, and none shows up in the reference counts.
    std::shared_ptr<Load> Failing(std::string address, std::string failure) {
        auto load = std::make_shared<Load>();
        load->address = std::move(address);
        load->failure = std::move(failure);
        pending.push_back(load);
        Poll();
        return load;
    }

    // One reference on the address's load, made when it is not loaded yet; depth counts the links from
    // the top-level load that asks.
    std::shared_ptr<Load> Acquire(std::string_view address, std::optional<ContentKind> kind, int depth) {
        // The catalog and the kind are checked before the table, so an address that is no longer
        // listed fails here even while an earlier load of it is still held.
        auto listed = entries.find(address);
        if (listed == entries.end())
            return Failing(std::string(address),
                           "'" + std::string(address) + "' is not in the content catalog");
        const ContentEntry& entry = listed->second;
        if (kind && entry.Kind != *kind)
            return Failing(std::string(address), "'" + std::string(address) + "' is a " +
                                                     ContentKindName(entry.Kind) + ", not a " +
                                                     ContentKindName(*kind));
        // A load that failed also stays in the table until its last reference goes, so asking
        // again before then returns the same failure and does not retry.
        if (auto it = loads.find(address); it != loads.end()) {
            ++it->second->refs;
            return it->second;
        }
        // The walk of the top-level load bounded the depth; this holds should the catalog change while
        // the load is under way.
        if (depth > Content::kMaxDependencyDepth)
            return Failing(std::string(address), TooDeep(address));
        // Dependencies arrive with a depth of 1 or more and skip the walk, since the walk for
        // their top-level load has already covered them.
        if (depth == 0) {
            if (std::string reason = CheckDependencies(address); !reason.empty())
                return Failing(std::string(address), std::move(reason));
        }
        auto load = std::make_shared<Load>();
        load->address = std::string(address);
        load->entry = entry;
        load->cached = true;
        load->depth = depth;
        loads.emplace(load->address, load);
        pending.push_back(load);
        Poll();
        return load;
    }

    static std::string TooDeep(std::string_view address) {
        return "its dependencies go more than " + std::to_string(Content::kMaxDependencyDepth) +
               " deep (down to '" + std::string(address) + "')";
    }

    // One walk per top-level load over the catalog below it, before anything is loaded. A visited set
    // keeps it linear in the entries and links it reaches however much they share; each entry's height
    // (its longest chain below) bounds the depth of every path through it; and an entry met again on
    // the path that leads to it is a cycle, which would otherwise wait for itself for ever. The reason
    // for refusing the load, or empty.
    std::string CheckDependencies(std::string_view root) const {
        // One entry on the path being walked. An explicit stack takes the place of recursion, so a
        // long chain in a catalog does not use up the call stack.
        struct Step {
            const ContentEntry* entry;
            std::size_t next = 0;
            int height = 0;  // the longest chain of links below it found so far
        };
        auto first = entries.find(root);
        if (first == entries.end())
            return {};
        // The views point into strings owned by entries, which does not change during the walk.
        // Example: A needs B and C, and B needs C. C finishes with height 0, B with 1, which
        // raises A to 2. When A then reaches C itself, C is found here and is not walked again.
        std::map<std::string_view, int> heights;  // entries walked whole
        std::set<std::string_view> onPath;
        std::vector<Step> path{{&first->second}};
        onPath.insert(first->first);
        while (!path.empty()) {
            Step& top = path.back();
            if (top.next == top.entry->Dependencies.size()) {
                // Copied because pop_back destroys the element that top refers to.
                const Step done = top;
                path.pop_back();
                onPath.erase(done.entry->Address);
                heights.emplace(done.entry->Address, done.height);
                if (!path.empty())
                    path.back().height = std::max(path.back().height, done.height + 1);
                continue;
            }
            const std::string& dep = top.entry->Dependencies[top.next++];
            auto listed = entries.find(dep);
            if (listed == entries.end())
                continue;  // its load fails as unlisted and names it
            // Tested before heights: an entry on the path is not finished yet and has no height.
            // With A needing B and B needing A, the walk stands at B and reports that 'A' depends
            // on itself through 'B'.
            if (onPath.contains(dep))
                return "'" + dep + "' depends on itself through '" + top.entry->Address + "'";
            // With only the root on the path the size is 1, which is the one link from the root to
            // dep.
            const int depth = static_cast<int>(path.size());  // links from the root down to dep
            if (auto walked = heights.find(dep); walked != heights.end()) {
                // A finished entry can be met again by a longer way down, so its known height is
                // added to the present depth. At depth 30 with a height of 3 the path would have
                // 33 links, over the limit of 32, although the first way to it may have passed.
                if (depth + walked->second > Content::kMaxDependencyDepth)
                    return TooDeep(dep);
                top.height = std::max(top.height, walked->second + 1);
                continue;
            }
            if (depth > Content::kMaxDependencyDepth)
                return TooDeep(dep);
            // This may move the vector's storage, so top must not be used after it.
            path.push_back({&listed->second});
            onPath.insert(listed->first);
        }
        return {};
    }

    // Gives one reference back and, with the last one, takes the load out of the table and
    // releases its dependencies in turn. Loads dropped by a reset are left alone, as the table no
    // longer knows them.
    void Release(const std::shared_ptr<Load>& load) {
        if (load->dropped || --load->refs > 0)
            return;
        if (load->cached) {
            auto it = loads.find(load->address);
            // The address alone is not enough: the table's entry is erased only if it is this very
            // load.
            if (it != loads.end() && it->second == load)
                loads.erase(it);
        }
        // Emptied before the recursion, so the load no longer lists references that are being
        // given back.
        auto deps = std::exchange(load->deps, {});
        for (const auto& d : deps)
            Release(d);
        load->result.reset();
    }

    // Ends the load with a reason. Dependencies already acquired are not given back here but when
    // the failed load itself is released.
    void Fail(Load& load, std::string error) {
        Log::Warning("Content '{}' failed to load: {}", Log::OneLine(load.address), Log::OneLine(error));
        load.op->Fail(std::move(error));
    }

    // The bytes of a catalog file, refusing a path that leads out of the folder once links are followed.
    std::optional<std::string> ReadFile(const std::string& file, std::string& error) const {
        if (folder.empty()) {
            error = "no content folder is set";
            return std::nullopt;
        }
        if (!ContentCatalog::IsSafeRelativePath(file)) {
            error = "the path '" + file + "' leaves the content folder";
            return std::nullopt;
        }
        std::error_code ec;
        // Both paths are resolved the same way, so a content folder that is itself reached through
        // a link still compares equal to the start of its files' paths. The weak form accepts a
        // file that does not exist, which is then reported as missing further down.
        const fs::path base = fs::weakly_canonical(fs::path(folder), ec);
        const fs::path full = ec ? fs::path() : fs::weakly_canonical(fs::path(folder) / file, ec);
        if (ec) {
            error = "the file '" + file + "' cannot be resolved: " + ec.message();
            return std::nullopt;
        }
        // Compares whole path components, not characters: with the base /data/content, the path
        // /data/content2/a.png differs at the last base component, where a plain string prefix
        // would have matched.
        auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
        if (b != base.end()) {
            error = "the file '" + file + "' leads out of the content folder";
            return std::nullopt;
        }
        if (!fs::is_regular_file(full, ec)) {
            error = "the file '" + file + "' is missing";
            return std::nullopt;
        }
        const auto size = fs::file_size(full, ec);
        if (ec || size > kMaxFileBytes) {
            error = "the file '" + file + "' cannot be read or is too large";
            return std::nullopt;
        }
        std::ifstream in(full, std::ios::binary);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // A read that yields fewer bytes than the size asked for counts as a failure, so a file
        // that shrank in between is not returned padded with zeros. An empty file gives an empty
        // string.
        if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
            error = "the file '" + file + "' cannot be read";
            return std::nullopt;
        }
        return bytes;
    }

    // Reads and decodes a load whose dependencies are in; fails it with the reason otherwise.
    void Complete(Load& load) {
        const ContentEntry& e = load.entry;
        std::string error;
        std::optional<std::string> bytes;
        if (!e.File.empty()) {
            bytes = e.Remote ? ContentCache::Read(e, error) : ReadFile(e.File, error);
            if (!bytes)
                return Fail(load, error);
        }
        auto span = [&] {
            return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                 bytes->size());
        };
        // The type stored in each case must be exactly the one its Load function names in its
        // handle, because Result casts without a check.
        switch (e.Kind) {
            case ContentKind::Scene:
                break;
            case ContentKind::Template:
                // The builder must be registered by the time the load gets here, not when it is
                // requested. The result holds just the address.
                if (!Templates::Has(load.address))
                    return Fail(load, "no builder is registered for the template '" + load.address + "'");
                load.result = std::make_shared<const TemplateAsset>(TemplateAsset{load.address});
                break;
            case ContentKind::Sprite: {
                auto sprite = ImageDecoder::Decode(span(), load.address, error);
                if (!sprite)
                    return Fail(load, error);
                load.result = std::make_shared<const Sprite>(std::move(*sprite));
                break;
            }
            case ContentKind::SpriteSheet: {
                auto sheet = ImageDecoder::Decode(span(), load.address, error);
                if (!sheet)
                    return Fail(load, error);
                auto cells = ImageDecoder::Slice(*sheet, e.Columns, e.Rows);
                if (cells.empty())
                    return Fail(load, "the sheet is too small for its grid");
                load.result = std::make_shared<const std::vector<Sprite>>(std::move(cells));
                break;
            }
            case ContentKind::Text:
                load.result = std::make_shared<const std::string>(std::move(*bytes));
                break;
        }
        // Comes after the result is stored, so that whoever is told of the completion can read it.
        load.op->Finish();
    }

    // One stage of a load: ask for its dependencies, then, once they are all done, read it.
    void Advance(const std::shared_ptr<Load>& load) {
        if (load->op->IsDone() || load->dropped || load->refs <= 0)
            return;
        if (!load->failure.empty())
            return Fail(*load, load->failure);
        // The flag keeps dependencies from being acquired, and counted, again on each later step.
        if (!load->requested) {
            load->requested = true;
            // Any kind is accepted for a dependency. One that is not listed yields a failing load,
            // whose error then reaches this load below.
            for (const std::string& dep : load->entry.Dependencies)
                load->deps.push_back(Acquire(dep, std::nullopt, load->depth + 1));
            if (!load->deps.empty())
                return;
        }
        std::size_t done = 0;
        for (const auto& d : load->deps) {
            if (!d->op->IsDone())
                continue;
            // The first failure in list order ends the load without waiting for the other
            // dependencies.
            if (d->op->HasFailed())
                return Fail(*load, "its dependency '" + d->address + "' failed: " + d->op->Error());
            ++done;
        }
        if (done < load->deps.size()) {
            // Dependencies make up the first nine tenths: with 1 of 2 done this reports 0.45. The
            // rest is left for the load's own file.
            load->op->SetProgress(0.9f * static_cast<float>(done) / static_cast<float>(load->deps.size()));
            return;
        }
        // Stands before AwaitFile, so a held remote entry does not start its download either.
        if (held.contains(load->address))
            return;
        if (!AwaitFile(*load))
            return;
        Complete(*load);
    }

    // A remote entry's file must be in the download cache before it is read: fetched first when not.
    // False while the fetch runs or once it failed the load.
    bool AwaitFile(Load& load) {
        const ContentEntry& e = load.entry;
        if (!e.Remote || e.File.empty())
            return true;
        if (!load.fetch) {
            if (ContentCache::IsCached(e))
                return true;
            load.fetch = ContentCache::Fetch(e);
            load.op->SetProgress(0.9f);
            return false;
        }
        if (!load.fetch->IsDone())
            return false;
        if (load.fetch->HasFailed()) {
            Fail(load, "its file could not be fetched: " + load.fetch->Error());
            return false;
        }
        return true;
    }

    void StepScenes() {
        // By index: a completion or a scene's builder may start more scene loads.
        for (std::size_t i = 0; i < scenes.size();) {
            SceneRequest& r = scenes[i];
            // A built request stays queued just to watch its scene. It also keeps the poll
            // subscribed, which is how the unloading gets noticed.
            if (r.built) {
                // Its dependencies stay loaded while a scene of that name is.
                if (SceneManager::GetSceneByName(r.name).IsLoaded()) {
                    ++i;
                    continue;
                }
                r.handle.Release();
                scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const AsyncOperationPtr load = r.handle.Operation();
            if (!load->IsDone()) {
                // Scaled again, so a load at 0.45 shows as 0.405 and the scene does not look
                // complete before its builder has run.
                r.op->SetProgress(0.9f * load->Progress());
                ++i;
                continue;
            }
            // Copied because r does not survive what follows: the erase removes it, and a builder
            // that starts another scene load may make the vector reallocate.
            const AsyncOperationPtr op = r.op;
            const std::string name = r.name;
            if (load->HasFailed()) {
                Log::Error("Scene '{}' couldn't be loaded: {}", Log::OneLine(name),
                           Log::OneLine(load->Error()));
                r.handle.Release();
                scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                // Called after the request is out of the queue, so a subscriber that starts the
                // scene again finds a consistent list.
                op->Fail(load->Error());
                continue;
            }
            // Set before the builder runs, as r may be dangling afterwards.
            r.built = true;
            SceneManager::BuildRegisteredScene(name, r.mode);
            op->Finish();
            ++i;
        }
    }

    // The per-frame entry point. Loads go before scenes, so a scene is built in the same frame in
    // which its content becomes ready.
    void Step() {
        auto core = shared_from_this();  // a completion callback may reset the content
        // Advance appends dependencies to pending while this loop runs. Iterating over a copy
        // keeps the loop valid and leaves the newcomers to the next step.
        const auto snapshot = pending;
        for (const auto& load : snapshot)
            Advance(load);
        std::erase_if(pending, [](const std::shared_ptr<Load>& l) {
            return l->op->IsDone() || l->dropped || l->refs <= 0;
        });
        StepScenes();
        if (pending.empty() && scenes.empty())
            poll.Reset();
    }

    // Cuts every load in the table and the queue loose. Their operations are not completed, and
    // their handles read as invalid through the dropped flag; scene requests that are still open
    // are failed instead, so their waiters are told.
    void DropAll() {
        for (auto& [address, load] : loads)
            load->dropped = true;
        for (auto& load : pending)
            load->dropped = true;
        loads.clear();
        pending.clear();
        // Taken out first, so a scene load started by a subscriber to one of these failures goes
        // into the fresh list and is not swept up with the old ones.
        auto requests = std::exchange(scenes, {});
        for (auto& r : requests)
            if (!r.op->IsDone())
                r.op->Fail("the content was reset");
    }
};

// The engine owns the core through this pointer. It has to be a shared_ptr for weak_from_this and
// shared_from_this to work.
struct Holder {
    std::shared_ptr<Core> core = std::make_shared<Core>();
};

Core& TheCore() {
    return *EngineLocal<Holder>().core;
}

// Lets SceneManager load scenes through the content. It may outlive its engine, in which case a
// request comes back already failed.
class Source : public ISceneSource {
public:
    explicit Source(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    AsyncOperationPtr LoadScene(const std::string& name, LoadSceneMode mode) override {
        auto op = std::make_shared<AsyncOperation>();
        auto core = core_.lock();
        if (!core) {
            op->Fail("the content of another engine");
            return op;
        }
        core->scenes.push_back({name, mode, op, SceneHandle(name), false});
        core->Poll();
        return op;
    }

private:
    // Defined further down. It is a member because Content::Load is private and opens itself to
    // this class as a friend.
    static ContentHandleBase SceneHandle(const std::string& name);
    std::weak_ptr<Core> core_;
};

}  // namespace ContentDetail

using namespace ContentDetail;

// Handles -------------------------------------------------------------------------------------------

bool ContentHandleBase::IsValid() const {
    // A handle can be done and invalid at once: after a release or a reset the operation can still
    // be queried, but the result is withheld.
    return state_ && !state_->released && !state_->load->dropped;
}

bool ContentHandleBase::IsDone() const {
    return state_ && state_->load->op->IsDone();
}

bool ContentHandleBase::HasFailed() const {
    return state_ && state_->load->op->HasFailed();
}

std::string ContentHandleBase::Error() const {
    return state_ ? state_->load->op->Error() : std::string("the handle was never loaded");
}

float ContentHandleBase::Progress() const {
    return state_ ? state_->load->op->Progress() : 0.0f;
}

const std::string& ContentHandleBase::Address() const {
    // Static so that the reference returned for a default handle stays valid.
    static const std::string none;
    return state_ ? state_->load->address : none;
}

AsyncOperationPtr ContentHandleBase::Operation() const {
    return state_ ? state_->load->op : nullptr;
}

void ContentHandleBase::Release() {
    if (!state_ || state_->released) {
        Log::Warning("Content handle of '{}' released while it holds nothing", Log::OneLine(Address()));
        return;
    }
    // Marked even when the engine is gone and there is no count left to lower.
    state_->released = true;
    if (auto core = state_->core.lock())
        core->Release(state_->load);
}

std::shared_ptr<const void> ContentHandleBase::RawResult() const {
    if (!IsValid() || !IsDone() || HasFailed())
        return nullptr;
    return state_->load->result;
}

// Catalog -------------------------------------------------------------------------------------------

void Content::SetFolder(std::string folder) {
    TheCore().folder = std::move(folder);
}

const std::string& Content::Folder() {
    return TheCore().folder;
}

bool Content::LoadCatalog(std::string_view json, std::string_view source) {
    std::string error;
    auto catalog = ContentCatalog::Parse(json, error);
    if (!catalog) {
        Log::Error("Content catalog '{}' refused: {}", Log::OneLine(std::string(source)),
                   Log::OneLine(error));
        return false;
    }
    AddEntries(std::move(*catalog), source);
    return true;
}

void Content::AddEntries(ContentCatalog catalog, std::string_view source) {
    Core& core = TheCore();
    for (ContentEntry& e : catalog.Entries) {
        // A replaced entry keeps its old place in the order; only new addresses go to the end.
        // Ownership passes to the latest source in either case.
        if (!core.entries.contains(e.Address))
            core.order.push_back(e.Address);
        core.sourceOf.insert_or_assign(e.Address, std::string(source));
        // The key is copied out beforehand because the same call moves e, address included, into
        // the map.
        std::string address = e.Address;
        core.entries.insert_or_assign(std::move(address), std::move(e));
    }
}

void Content::SetCatalog(ContentCatalog catalog, std::string_view source) {
    Core& core = TheCore();
    // Removes what this source still owns. If catalog a listed X and catalog b replaced it, X
    // belongs to b and survives an update of a that no longer lists it. Addresses that the update
    // lists again are re-added, and so move to the end of the order.
    std::erase_if(core.order, [&](const std::string& address) {
        auto it = core.sourceOf.find(address);
        if (it == core.sourceOf.end() || it->second != source)
            return false;
        core.sourceOf.erase(it);
        core.entries.erase(address);
        return true;
    });
    AddEntries(std::move(catalog), source);
}

bool Content::LoadCatalogFile(std::string_view file) {
    std::string error;
    auto text = TheCore().ReadFile(std::string(file), error);
    if (!text) {
        Log::Error("Content catalog '{}' refused: {}", Log::OneLine(std::string(file)), Log::OneLine(error));
        return false;
    }
    // The path doubles as the source name, so a later SetCatalog has to pass the same string to
    // replace these entries.
    return LoadCatalog(*text, file);
}

void Content::Reset() {
    Core& core = TheCore();
    core.DropAll();
    core.entries.clear();
    core.sourceOf.clear();
    core.order.clear();
}

bool Content::IsListed(std::string_view address) {
    return TheCore().entries.contains(address);
}

std::optional<ContentEntry> Content::Find(std::string_view address) {
    const auto& entries = TheCore().entries;
    auto it = entries.find(address);
    if (it == entries.end())
        return std::nullopt;
    return it->second;
}

std::vector<ContentLocation> Content::Locations(std::string_view label) {
    const Core& core = TheCore();
    std::vector<ContentLocation> out;
    for (const std::string& address : core.order) {
        // at() relies on each address in order having an entry.
        const ContentEntry& e = core.entries.at(address);
        if (e.HasLabel(label))
            out.push_back({e.Address, e.Kind});
    }
    return out;
}

// Loads ---------------------------------------------------------------------------------------------

ContentHandleBase Content::Load(std::string_view address, ContentKind kind) {
    Core& core = TheCore();
    ContentHandleBase handle;
    handle.state_ = std::make_shared<HandleState>();
    handle.state_->core = core.weak_from_this();
    // Depth 0 marks a top-level load, which triggers the dependency walk. The reference that
    // Acquire returns belongs to the handle and is given back by its Release.
    handle.state_->load = core.Acquire(address, kind, 0);
    return handle;
}

// Puts a type on an untyped handle without any check, so callers must pair T with the kind they
// pass to Load, and that kind with what Complete stores for it.
template <class T>
static ContentHandle<T> Typed(ContentHandleBase base) {
    ContentHandle<T> handle;
    static_cast<ContentHandleBase&>(handle) = std::move(base);
    return handle;
}

ContentHandle<Sprite> Content::LoadSprite(std::string_view address) {
    return Typed<Sprite>(Load(address, ContentKind::Sprite));
}

ContentHandle<std::vector<Sprite>> Content::LoadSpriteSheet(std::string_view address) {
    return Typed<std::vector<Sprite>>(Load(address, ContentKind::SpriteSheet));
}

ContentHandle<std::string> Content::LoadText(std::string_view address) {
    return Typed<std::string>(Load(address, ContentKind::Text));
}

ContentHandle<TemplateAsset> Content::LoadTemplate(std::string_view address) {
    return Typed<TemplateAsset>(Load(address, ContentKind::Template));
}

void Content::Hold(std::string_view address, bool hold) {
    Core& core = TheCore();
    if (hold) {
        // Holds are a set, not a count: holding an address twice still takes a single lift. The
        // address need not be listed or loaded.
        core.held.emplace(address);
        return;
    }
    if (auto it = core.held.find(address); it != core.held.end())
        core.held.erase(it);
}

int Content::ReferenceCount(std::string_view address) {
    const auto& loads = TheCore().loads;
    auto it = loads.find(address);
    return it == loads.end() ? 0 : it->second->refs;
}

std::map<std::string, int> Content::ReferenceCounts() {
    std::map<std::string, int> counts;
    for (const auto& [address, load] : TheCore().loads)
        if (load->refs > 0)
            counts.emplace(address, load->refs);
    return counts;
}

// Scenes --------------------------------------------------------------------------------------------

ContentHandleBase ContentDetail::Source::SceneHandle(const std::string& name) {
    return Content::Load(name, ContentKind::Scene);
}

std::shared_ptr<ISceneSource> Content::SceneSource() {
    // A weak reference, so SceneManager holding the source does not keep the core alive.
    return std::make_shared<Source>(TheCore().weak_from_this());
}

void Content::InstallSceneSource() {
    SceneManager::SetSceneSource(SceneSource());
}

}  // namespace Platform
