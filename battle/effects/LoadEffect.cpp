// The battle controller's effect loads (its asset cache's effect table).
#include "battle/controller/BattleManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;

// The result is handed over through effectPlayer: it is set only at the very end, so a null there
// after the routine has finished means that the load failed.
Platform::Routine BattleManager::LoadEffect(Platform::Ref<BattleManager> self, std::string effectID) {
    if (!self)
        co_return;
    Log::Info("load effect id: " + Log::OneLine(effectID));
    // Cleared first: whatever happens below, the last instance is never taken for this one.
    self->effectPlayer = nullptr;
    auto handle = self->effects_.Request(effectID);
    // An invalid handle counts as done; otherwise the wait below would never end for it.
    auto done = [&handle] { return !handle.IsValid() || handle.IsDone(); };
    if (!done())
        co_await Platform::WaitUntil(done);
    // The controller may have been destroyed during the wait, so the reference is tested again
    // before use.
    if (!self)
        co_return;
    auto asset = handle.IsValid() ? handle.Result() : nullptr;
    if (!asset) {
        Log::Warning(
            "Effect " + Log::OneLine(effectID) + " could not be loaded" +
            (handle.IsValid() && handle.HasFailed() ? ": " + Log::OneLine(handle.Error()) : std::string()));
        co_return;
    }
    Platform::GameObject* instance = Platform::Templates::Instantiate(asset->Address);
    if (!instance) {
        Log::Warning("Effect " + Log::OneLine(effectID) + " has no template to instantiate");
        co_return;
    }
    auto* player = instance->GetComponent<EffectPlayer>();
    if (!player) {
        Log::Warning("Effect " + Log::OneLine(effectID) + " has no EffectPlayer on its root; dropped");
        // The instance already exists at this point, so it is destroyed here rather than left
        // behind without an owner.
        Platform::Destroy(instance);
        co_return;
    }
    self->effectPlayer = player;
}

}  // namespace Harrowlane::Core::Battle
