/*
 * Resolves a character's configuration entry by its id and picks its position, the record's own
 * value first and the configured one second.
 */
#include "backend/data/NpcData.h"

#include "backend/data/config/Conf.h"
#include "backend/data/config/NpcConf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::NpcConf> NpcData::Config() const {
    // The lambda below dereferences Id, so an absent one has to return first.
    if (!Id)
        return nullptr;
    return config_.Get([this](const Config::Conf& conf) { return conf.GetNpc(*Id); });
}

std::optional<Common::Data::Vec3> NpcData::GetPos() const {
    if (Pos)
        return Pos;
    if (const auto config = Config())
        return config->Pos;
    return std::nullopt;
}

}  // namespace Backend::Gloamkin::Data
