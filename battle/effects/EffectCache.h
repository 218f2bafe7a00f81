#pragma once
// The battle's table of effect template loads by effect id: one load handle per id for as long as the
// battle controller is active. ReleaseAll (when the controller goes inactive) gives every handle back;
// the entries stay, so a later request of such an id loads afresh without taking the entry's place, and
// those fresh handles are given back at the next ReleaseAll. A failed load keeps its entry, so a missing
// template is not asked for again. Ids are only looked up as content addresses (Address). Main thread
// only.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Content.h"

namespace Harrowlane::Core::Battle {

class EffectCache {
public:
    static constexpr std::string_view Folder = "Assets/Effects/Ability/";
    // Folder + id + the object-template extension.
    static std::string Address(std::string_view effectId);

    EffectCache() = default;
    ~EffectCache() { ReleaseAll(); }
    EffectCache(const EffectCache&) = delete;
    EffectCache& operator=(const EffectCache&) = delete;

    // The handle to wait on for an id: the stored one while valid; a fresh one, not stored, for an entry
    // whose handle is no longer valid; a new stored one for an id the table lacks.
    Platform::ContentHandle<Platform::TemplateAsset> Request(const std::string& effectId);
    void ReleaseAll();

    std::size_t Size() const { return table_.size(); }
    bool Holds(std::string_view effectId) const;

private:
    std::map<std::string, Platform::ContentHandle<Platform::TemplateAsset>, std::less<>> table_;
    std::vector<Platform::ContentHandle<Platform::TemplateAsset>> unstored_;
};

}  // namespace Harrowlane::Core::Battle
