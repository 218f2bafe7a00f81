#pragma once
// One action of one controlled slot: exactly one of an ability, an item, a swap or a skip.
// The battle menus build them through the factories below.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/AbilityAction.h"
#include "backend/data/ItemAction.h"
#include "backend/data/SwapAction.h"

namespace Backend::Gloamkin::Data {

struct BaseAction final : Common::Data::IPlayerMessage {
    static constexpr std::uint16_t Type = 940;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BaseAction";
    std::uint16_t MessageType() const override { return Type; }

    // 0 in what the client sends.
    std::int32_t PlayerId = 0;
    // The acting slot.
    std::int32_t Slot = 0;
    std::shared_ptr<Data::AbilityAction> Ability;
    std::shared_ptr<Data::ItemAction> Item;
    std::shared_ptr<Data::SwapAction> Swap;
    // The slot rests (the rest ability is sent this way).
    bool Skip = false;

    std::int32_t GetPlayerId() const override { return PlayerId; }
    void SetPlayerId(std::int32_t id) override { PlayerId = id; }

    static std::shared_ptr<BaseAction> CreateAbilityAction(std::int32_t slot, std::string abilityId,
                                                           std::vector<std::int32_t> targetSlots);
    static std::shared_ptr<BaseAction> CreateItemAction(std::int32_t sourceSlot, std::int32_t targetSlot,
                                                        std::string itemStackId);
    static std::shared_ptr<BaseAction> CreateSwapAction(std::int32_t slot, std::string monsterId);
    static std::shared_ptr<BaseAction> CreateSkipAction(std::int32_t slot);

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BaseAction::PlayerId, "PlayerId"),
                          Common::Wire::Field(2, &BaseAction::Slot, "Slot"),
                          Common::Wire::Field(3, &BaseAction::Ability, "Ability"),
                          Common::Wire::Field(4, &BaseAction::Item, "Item"),
                          Common::Wire::Field(5, &BaseAction::Swap, "Swap"),
                          Common::Wire::Field(6, &BaseAction::Skip, "Skip")};
    }
};

}  // namespace Backend::Gloamkin::Data
