/*
 * Maps an element to its display colour through one shared table. GetElementColor searches the
 * table that elementColorMap returns and falls back to white when the key is missing.
 */
#include "shell/data/BattleUIData.h"

#include "platform/engine/Log.h"

namespace Harrowlane::Core::Data {

// The function-local static is constructed on the first call, so the table is ready even for code
// that runs during static initialisation.
const std::map<BattleUIData::Element, Platform::UI::Color>& BattleUIData::elementColorMap() {
    // One element a line, as the table reads.
    // clang-format off
    static const std::map<Element, Platform::UI::Color> map = {
        {Element::None,    {1.0f, 0.0f, 0.0f, 1.0f}},  // red
        {Element::Pyro,    {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Hydro,   {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Dendro,  {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Electro, {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Anemo,   {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Cryo,    {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Geo,     {1.0f, 1.0f, 1.0f, 1.0f}},
        {Element::Crystal, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    // clang-format on
    return map;
}

Platform::UI::Color BattleUIData::GetElementColor(Element element) {
    const auto& map = elementColorMap();
    if (auto it = map.find(element); it != map.end())
        return it->second;
    // Logged as a number because such a value has no enumerator name; the warning repeats on each
    // miss.
    Platform::Log::Warning("No colour for element {}", static_cast<int>(element));
    return Platform::UI::Colors::White;
}

}  // namespace Harrowlane::Core::Data
