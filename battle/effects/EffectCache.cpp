/*
 * Maps effect ids to template load handles. The first request for an id stores its handle in the
 * table; once that handle has been released, later requests go to a side list that the next
 * ReleaseAll empties.
 */
#include "battle/effects/EffectCache.h"

#include "world/characters/EncounterObject.h"

namespace Harrowlane::Core::Battle {

std::string EffectCache::Address(std::string_view effectId) {
    return std::string(Folder) + std::string(effectId) +
           std::string(Level::EncounterObject::TemplateExtension);
}

Platform::ContentHandle<Platform::TemplateAsset> EffectCache::Request(const std::string& effectId) {
    auto it = table_.find(effectId);
    if (it == table_.end())
        return table_.emplace(effectId, Platform::Content::LoadTemplate(Address(effectId))).first->second;
    if (it->second.IsValid())
        return it->second;
    // Handles that have since become invalid are dropped first, so the side list does not grow
    // with dead entries.
    std::erase_if(unstored_, [](const auto& h) { return !h.IsValid(); });
    unstored_.push_back(Platform::Content::LoadTemplate(Address(effectId)));
    return unstored_.back();
}

void EffectCache::ReleaseAll() {
    // Entries are released but not erased: an invalid entry is what sends a later Request down the
    // side-list path.
    for (auto& [id, handle] : table_)
        if (handle.IsValid())
            handle.Release();
    for (auto& handle : unstored_)
        if (handle.IsValid())
            handle.Release();
    unstored_.clear();
}

bool EffectCache::Holds(std::string_view effectId) const {
    auto it = table_.find(effectId);
    return it != table_.end() && it->second.IsValid();
}

}  // namespace Harrowlane::Core::Battle
