/*
 * Looks up the action's ability definition through its config cache; an absent AbilityId is passed
 * on as an empty id.
 */
#include "backend/data/AbilityAction.h"

#include "backend/data/config/AbilityConf.h"
#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data {

std::shared_ptr<const Config::AbilityConf> AbilityAction::Config() const {
    return config_.Get([this](const Config::Conf& conf) {
        return conf.GetAbility(AbilityId ? std::string_view(*AbilityId) : std::string_view());
    });
}

}  // namespace Backend::Gloamkin::Data
