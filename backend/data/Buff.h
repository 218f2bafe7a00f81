#pragma once
// A buff on a slot: one of a damage, a freeze or a shield part. Decoded, not read by the client.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"
#include "backend/data/DamageBuff.h"
#include "backend/data/FreezeBuff.h"
#include "backend/data/ShieldBuff.h"

namespace Backend::Gloamkin::Data {

struct Buff final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.Buff";

    std::int32_t FromRound = 0;
    std::int32_t ToRound = 0;
    std::shared_ptr<Data::DamageBuff> Damage;
    std::shared_ptr<Data::FreezeBuff> Freeze;
    std::shared_ptr<Data::ShieldBuff> Shield;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &Buff::FromRound, "FromRound"),
                          Common::Wire::Field(2, &Buff::ToRound, "ToRound"),
                          Common::Wire::Field(3, &Buff::Damage, "Damage"),
                          Common::Wire::Field(4, &Buff::Freeze, "Freeze"),
                          Common::Wire::Field(5, &Buff::Shield, "Shield")};
    }
};

}  // namespace Backend::Gloamkin::Data
