#include "backend/data/NpcData.h"

#include "backend/data/config/Conf.h"
#include "backend/data/config/NpcConf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::NpcConf> NpcData::Config() const {
    if (configResolved_ || !Id)
        return config_;
    const auto conf = Data::Config::Conf::Data();
    if (!conf)
        return nullptr;
    config_ = conf->GetNpc(*Id);
    configResolved_ = true;
    return config_;
}

std::optional<Common::Data::Vec3> NpcData::GetPos() const {
    if (Pos)
        return Pos;
    if (const auto config = Config())
        return config->Pos;
    return std::nullopt;
}

}  // namespace Backend::Gloamkin::Data
