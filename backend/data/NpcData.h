#pragma once
// The server-side state of one non-player character, nested in UpdateNpc and dialogue events.
// Field 2 is not used.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Wire.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data::Config {
struct NpcConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

struct NpcData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 700;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.NpcData";
    std::uint16_t MessageType() const override { return Type; }

    // The same as NpcConf::Id and the id configured on the character in the room scene.
    std::optional<std::string> Id;
    bool IsActive = false;
    // Absent: the character keeps the position placed in the scene.
    std::optional<Common::Data::Vec3> Pos;

    // The character's configuration entry, resolved on first use and kept (also after the configuration is
    // replaced); null when no entry has this id.
    std::shared_ptr<const Data::Config::NpcConf> Config() const;
    // Pos when present, else the configured position; nothing when neither exists.
    std::optional<Common::Data::Vec3> GetPos() const;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &NpcData::Id, "Id"),
                          Common::Wire::Field(3, &NpcData::IsActive, "IsActive"),
                          Common::Wire::Field(4, &NpcData::Pos, "Pos")};
    }

private:
    Config::ConfigCache<Config::NpcConf> config_;
};

}  // namespace Backend::Gloamkin::Data
