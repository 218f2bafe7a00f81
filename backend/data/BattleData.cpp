/*
 * Finds a slot of the battle snapshot by its number.
 */
#include "backend/data/BattleData.h"

#include <string>

#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<SlotData> BattleData::GetSlot(std::int32_t slot) const {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 4 slots, 0
    // to 3 pass.
    if (slot < 0 || static_cast<std::size_t>(slot) >= Slots.size()) {
        Platform::Log::Warning("battle slot {} is outside the {} slots of the battle", slot, Slots.size());
        return nullptr;
    }
    return Slots[static_cast<std::size_t>(slot)];
}

}  // namespace Backend::Gloamkin::Data
