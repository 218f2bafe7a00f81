#include "backend/data/AbilityAction.h"

#include "backend/data/config/AbilityConf.h"
#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::AbilityConf> AbilityAction::Config() const {
    if (configResolved_)
        return config_;
    const auto conf = Data::Config::Conf::Data();
    if (!conf)
        return nullptr;
    config_ = conf->GetAbility(AbilityId ? std::string_view(*AbilityId) : std::string_view());
    configResolved_ = true;
    return config_;
}

}  // namespace Backend::Gloamkin::Data
