/*
 * Pins the colour tables for elements and rarities, then the fallback for values outside both
 * enumerations. The lookups are static and return a colour for any input; an unknown value is
 * reported only through a logged warning, so the second test captures the log as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "shell/data/BattleUIData.h"
#include "shell/data/RarityColorData.h"

namespace Harrowlane::Core::Data {
namespace {

using Backend::Gloamkin::Data::Element;
using Backend::Gloamkin::Data::Rarity;
using Platform::UI::Color;

TEST(ColorData, EveryElementAndRarityHasItsColour) {
    const Color white{1, 1, 1, 1};
    // Only None has a colour of its own, red; every other element listed is white.
    const std::vector<std::pair<Element, Color>> elements = {
        {Element::None, {1, 0, 0, 1}}, {Element::Pyro, white},    {Element::Hydro, white},
        {Element::Dendro, white},      {Element::Electro, white}, {Element::Anemo, white},
        {Element::Cryo, white},        {Element::Geo, white},     {Element::Crystal, white},
    };
    for (const auto& [element, colour] : elements)
        EXPECT_EQ(BattleUIData::GetElementColor(element), colour) << static_cast<int>(element);

    const std::vector<std::pair<Rarity, Color>> rarities = {
        {Rarity::Common, {1, 1, 1, 1}},  {Rarity::Rare, {0, 0.6f, 1, 1}},
        {Rarity::Epic, {0.8f, 0, 1, 1}}, {Rarity::Legendary, {1, 0.4f, 0, 1}},
        {Rarity::Special, {1, 0, 0, 1}},
    };
    for (const auto& [rarity, colour] : rarities)
        EXPECT_EQ(RarityColorData::GetRarityColor(rarity), colour) << static_cast<int>(rarity);
}

TEST(ColorData, AValueOutsideTheEnumerationIsWhiteWithAWarning) {
    Platform::EngineScope engine;
    // White is also a valid answer, for instance for Pyro or Common, so the captured warnings are
    // what tell the fallback from a real entry.
    Platform::LogCapture log;
    EXPECT_EQ(BattleUIData::GetElementColor(static_cast<Element>(42)), Color(1, 1, 1, 1));
    EXPECT_EQ(RarityColorData::GetRarityColor(static_cast<Rarity>(-1)), Color(1, 1, 1, 1));
    const auto warnings = log.Texts(Platform::LogLevel::Warning);
    // Must stop the test on a wrong count, since the next lines index both warnings.
    ASSERT_EQ(warnings.size(), 2u);
    // Warnings arrive in call order: the element's 42 first, then the rarity's -1.
    EXPECT_NE(warnings[0].find("42"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("-1"), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace Harrowlane::Core::Data
