/*
 * Checks the numbers and flags of a battle position's bars. The first test calls the text function
 * alone; the second opens a battle from the fixture, delivers its opening, and works on one slot
 * of each side.
 */
#include <gtest/gtest.h>

#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A NaN fill prints as 0, and a
// maximum of 0 still yields a text.
TEST(MonsterSlotTest, BarNumbersRoundHalfToEvenAndNeverShowWhatIsNoNumber) {
    struct Case {
        float ui;
        std::int32_t max;
        const char* text;
    };
    const std::vector<Case> cases{{2.5f, 10, "2/10"},
                                  {3.5f, 10, "4/10"},
                                  {40.4f, 100, "40/100"},
                                  {std::nanf(""), 5, "0/5"},
                                  {0.0f, 0, "0/0"}};
    for (const Case& c : cases)
        EXPECT_EQ(Harrowlane::Core::Battle::MonsterSlot::BarText(c.ui, c.max), c.text) << c.ui;
}

TEST_F(BattleFixture, ARestJumpsTheBarsAndTheSynchronisationAnimatesThemAtSpeedFive) {
    BattleManager& b = Open();
    Deliver(Opening());
    auto& wild = *b.OtherMonsters[0];
    // 12 of the opening's 30 HP is a fill of 0.4, checked with no frame stepped in between.
    wild.UpdateSlot(12, 4, false);  // a rest: fill and numbers at once
    EXPECT_EQ(wild.hpText->text(), "12/30");
    EXPECT_FLOAT_EQ(wild.hpIndicatorImg->fillAmount(), 0.4f);
    EXPECT_FALSE(wild.isKilled);

    auto& mine = *b.MyMonsters[0];
    mine.UpdateSlot(40, 20, false);
    mine.HP = 16;  // 40 -> 16 of 40
    mine.shouldUpdateHP = true;
    // The flag must drop by itself once the animation has run out.
    Seconds(1.2);
    EXPECT_FALSE(mine.shouldUpdateHP);
    EXPECT_EQ(mine.hpText->text(), "16/40");
    // The sum lies below the 32-bit minimum, so it must clamp there and not wrap round.
    mine.AddHP(-5'000'000'000LL);  // saturates
    EXPECT_EQ(mine.HP, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace BattleTest
