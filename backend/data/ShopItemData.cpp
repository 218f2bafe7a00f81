/*
 * Finds the definition behind an offer by its ItemId, through the cache in config_, only when
 * asked.
 */
#include "backend/data/ShopItemData.h"

#include "backend/data/config/Conf.h"
#include "backend/data/config/ItemConf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::ItemConf> ShopItemData::Config() const {
    return config_.Get([this](const Config::Conf& conf) { return conf.GetItem(ItemId); });
}

}  // namespace Backend::Gloamkin::Data
