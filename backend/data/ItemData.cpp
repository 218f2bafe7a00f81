/*
 * Without a loaded configuration the result is null and nothing is marked as resolved, so a later
 * call tries again; afterwards even a null definition is kept.
 */
#include "backend/data/ItemData.h"

#include "backend/data/config/Conf.h"
#include "backend/data/config/ItemConf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::ItemConf> ItemData::Config() const {
    if (configResolved_)
        return config_;
    const auto conf = Data::Config::Conf::Data();
    if (!conf)
        return nullptr;
    config_ = conf->GetItem(ItemId);
    configResolved_ = true;
    return config_;
}

}  // namespace Backend::Gloamkin::Data
