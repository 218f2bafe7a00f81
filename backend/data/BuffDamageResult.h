#pragma once
// A buff dealt damage; the reaction name is also the id of the effect played.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/AbilityDamage.h"

namespace Backend::Gloamkin::Data {

struct BuffDamageResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BuffDamageResult";

    std::optional<std::string> Reaction;
    std::vector<std::shared_ptr<Data::AbilityDamage>> Damages;
    // The buff ends with this damage.
    bool HasFinished = false;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BuffDamageResult::Reaction, "Reaction"),
                          Common::Wire::Field(2, &BuffDamageResult::Damages, "Damages"),
                          Common::Wire::Field(3, &BuffDamageResult::HasFinished, "HasFinished")};
    }
};

}  // namespace Backend::Gloamkin::Data
