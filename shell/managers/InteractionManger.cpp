/*
 * Keeps the entry list and the buttons of the loaded interaction list in step: adding, removing
 * and pruning change both, tied together by the id text stored when a thing was added. A button
 * press and the interaction key take the same path: check the enabled flag, prune, pick an entry,
 * call Interact. Callbacks given to the UI or to a delayed routine go through Bind and reach the
 * manager again when they fire. With no interaction list loaded, add, remove and prune return
 * without touching the entries.
 */
#include "shell/managers/InteractionManger.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "shell/Shell.h"

namespace Harrowlane::Core::Managers {

namespace {

using Interface::IInteractable;

// The reference holds the component base, so the control is recovered by a cast; an empty
// reference casts to null and leads to a new search. A failed search stores null, so the next call
// searches again.
template <class Control>
Control* Cached(Platform::Ref<Platform::Component>& cache) {
    if (auto* cached = dynamic_cast<Control*>(cache.Get()))
        return cached;
    Control* found = Control::Find();
    cache = dynamic_cast<Platform::Component*>(found);
    return found;
}

// Both parameters are taken by value: the coroutine needs its own copies, because the caller's
// temporaries are gone by the time the wait ends.
Platform::Routine AfterWait(std::function<void()> apply, bool waitLong) {
    if (waitLong)
        co_await Platform::WaitForSeconds(0.5);
    else
        co_await Platform::NextFrame{};
    apply();
}

}  // namespace

std::function<void()> InteractionManger::Bind(std::function<void(InteractionManger&)> call) {
    std::weak_ptr<InteractionManger> weak = weak_from_this();
    // A manager outside a shared pointer is kept alive by whoever made it.
    if (weak.expired())
        return [this, call = std::move(call)] { call(*this); };
    // A manager replaced on the game manager is never called back.
    return [weak = std::move(weak), call = std::move(call)] {
        // The locked pointer keeps the manager alive until the call returns, even if the call
        // makes its owner let go of it.
        if (auto self = weak.lock())
            call(*self);
    };
}

IInteractable* InteractionManger::Entry::Get() const {
    return dynamic_cast<IInteractable*>(owner.Get());
}

InteractionUIControl* InteractionManger::InteractionUI() const {
    return Cached<InteractionUIControl>(interactionUI);
}

DialogueUIControl* InteractionManger::DialogueUI() const {
    return Cached<DialogueUIControl>(dialogueUI);
}

void InteractionManger::Init() {
    interactables.clear();
    if (InteractionUIControl* ui = InteractionUI()) {
        ui->Init(Bind([](InteractionManger& self) { self.OnInteractKeyDown(); }));
    }
    Enable(true);
}

void InteractionManger::Enable(bool enable) {
    // Set before the UI check, so choices are accepted or refused by the new value at once, with
    // or without a list.
    isEnabled = enable;
    if (!InteractionUI())
        return;
    // The callback reads isEnabled when it runs, not the value passed here. With Enable(true)
    // followed at once by Enable(false), the next frame hides the list, and the older 0.5 s wait
    // then also passes false.
    Shell::RunOnGame(AfterWait(Bind([](InteractionManger& self) {
                                   self.FixMissingInteractableObjects();
                                   if (InteractionUIControl* ui = self.InteractionUI())
                                       ui->Enable(self.isEnabled);
                               }),
                               isEnabled));
}

void InteractionManger::Clear() {
    interactables.clear();
    // An Enable(true) still waiting finds false here when it runs, so it cannot bring the list
    // back.
    isEnabled = false;
    if (InteractionUIControl* ui = InteractionUI())
        ui->Clear();
}

std::vector<InteractionManger::Entry>::iterator InteractionManger::Find(const IInteractable& interactable) {
    // Identity is the object's address, not its id. An entry whose owner is gone yields null and
    // matches nothing.
    return std::ranges::find_if(interactables, [&](const Entry& e) { return e.Get() == &interactable; });
}

void InteractionManger::AddInteractableObject(IInteractable& interactable) {
    InteractionUIControl* ui = InteractionUI();
    if (!ui)
        return;
    FixMissingInteractableObjects();
    const std::string id = interactable.GetID();
    if (Find(interactable) != interactables.end()) {
        Platform::Log::Warning("Interactable interface for {} already exists", Platform::Log::OneLine(id));
        return;
    }
    // An entry can only watch its thing through a component handle, so a thing without one is
    // refused before a button is made.
    auto* owner = dynamic_cast<Platform::Component*>(&interactable);
    if (!owner) {
        Platform::Log::Warning("Interactable {} is no scene component; not listed",
                               Platform::Log::OneLine(id));
        return;
    }
    interactables.push_back({owner, id});
    // The callback captures the id, not the thing, so a late press looks the entry up again.
    ui->AddInteractableObjectUI(id, interactable.GetInteractionText(),
                                Bind([id](InteractionManger& self) { self.OnInteractableSelected(id); }));
}

void InteractionManger::RemoveInteractableObject(IInteractable& interactable) {
    InteractionUIControl* ui = InteractionUI();
    if (!ui)
        return;
    // If the leaving thing is already inactive, this drops its entry and button, and the lookup
    // below ends in the warning.
    FixMissingInteractableObjects();
    auto it = Find(interactable);
    if (it == interactables.end()) {
        Platform::Log::Warning("Interactable interface for {} does not exists",
                               Platform::Log::OneLine(interactable.GetID()));
        return;
    }
    // Copied before the erase destroys the entry; the stored id is the one its button was added
    // under.
    const std::string id = it->id;
    interactables.erase(it);
    ui->RemoveInteractableObjectUI(id);
}

void InteractionManger::FixMissingInteractableObjects() {
    InteractionUIControl* ui = InteractionUI();
    if (!ui)
        return;
    // Walks from the last index to 0, so an erase shifts only entries already checked. With three
    // entries and the middle one gone, it visits 2, erases 1, then visits 0; an empty list never
    // enters the loop.
    for (auto i = interactables.size(); i-- > 0;) {
        IInteractable* thing = interactables[i].Get();
        if (thing && thing->IsObjectActive())
            continue;
        const std::string id = interactables[i].id;
        interactables.erase(interactables.begin() + static_cast<std::ptrdiff_t>(i));
        ui->RemoveInteractableObjectUI(id);
    }
}

void InteractionManger::OnInteractableSelected(const std::string& id) {
    if (!isEnabled) {
        Platform::Log::Warning("Interaction manager is disabled cant trigger interaction.");
        return;
    }
    Platform::Log::Info("OnInteractableSelected {}", Platform::Log::OneLine(id));
    // Before choosing: a button may outlive the thing it was made for by a frame.
    FixMissingInteractableObjects();
    auto it = std::ranges::find_if(interactables, [&](const Entry& e) { return e.id == id; });
    IInteractable* thing = it == interactables.end() ? nullptr : it->Get();
    if (!thing) {
        Platform::Log::Warning("Interactable interface for {} does not exists", Platform::Log::OneLine(id));
        return;
    }
    // Called last, so an Interact that changes the list cannot invalidate an iterator still in use
    // here.
    thing->Interact();
}

void InteractionManger::OnInteractKeyDown() {
    if (!isEnabled) {
        Platform::Log::Warning("Interaction manager is disabled cant trigger interaction.");
        return;
    }
    FixMissingInteractableObjects();
    // The front can still be a dead entry when no list is loaded, since the prune then does
    // nothing; its null ends in the warning.
    IInteractable* first = interactables.empty() ? nullptr : interactables.front().Get();
    if (!first) {
        Platform::Log::Warning("No interactables available");
        return;
    }
    first->Interact();
}

// Filters without pruning, so a thing that is switched off but still exists is included.
std::vector<IInteractable*> InteractionManger::Interactables() const {
    std::vector<IInteractable*> out;
    for (const Entry& e : interactables)
        if (IInteractable* thing = e.Get())
            out.push_back(thing);
    return out;
}

}  // namespace Harrowlane::Core::Managers
