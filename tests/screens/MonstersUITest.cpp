// The monster screen as its builder makes it, driven by taps: cards per tab, the way between the cards,
// the detail page and a view, the squad replacement and what it sends, and the cards' experience bars.
#include "screens/monsters/MonstersUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/menus/AbilityUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "shell/data/WebSiteSettings.h"
#include "tests/screens/MonsterFixture.h"

namespace {

using namespace MonsterTest;
using Harrowlane::Core::UI::MonsterTab;
using Ids = std::vector<std::string>;

Ids IdsOf(const std::vector<MonsterPtr>& monsters, std::size_t from, std::size_t to) {
    Ids ids;
    for (std::size_t i = from; i < to && i < monsters.size(); ++i)
        ids.push_back(*monsters[i]->Id);
    return ids;
}

class MonstersUITest : public MonsterFixture {
public:
    void OpenTab(const char* name) { Tap(std::string(name) + "Tab"); }
    MonsterWidget* CardOf(const std::string& id) {
        for (MonsterWidget* card : screen->Cards())
            if (card->Monster && card->Monster->Id == id)
                return card;
        return nullptr;
    }
    // The ids of the cards that are highlighted with their buttons shown.
    Ids WithButtons() {
        Ids ids;
        for (MonsterWidget* card : screen->Cards())
            if (card->ButtonsShown())
                ids.push_back(*card->Monster->Id);
        return ids;
    }
    Ids Highlighted() {
        Ids ids;
        for (MonsterWidget* card : screen->Cards())
            if (card->HighlightImage && card->HighlightImage->ActiveSelf())
                ids.push_back(*card->Monster->Id);
        return ids;
    }
    // The detail page of the storage monster at position i of the storage tab.
    void OpenStorageMonster(std::size_t i) {
        OpenTab("Storage");
        TapCard(i);
        ASSERT_TRUE(Shown("MonsterEdit"));
    }
};

// The squad tab (the default) shows the first four monsters as big cards, Recent and Storage alike every
// later one as a small card, in the store's order.
TEST_F(MonstersUITest, CardsPerTab) {
    for (int n : {0, 3, 4, 5, 9}) {
        SCOPED_TRACE(n);
        const auto team = Team(n);
        Deliver(team);
        if (!screen)
            Open();
        EXPECT_EQ(screen->CurrentTab()->Name, MonsterTab::Squad);
        const std::size_t squad = std::min<std::size_t>(4, team.size());
        EXPECT_EQ(CardIds(), IdsOf(team, 0, squad));
        for (MonsterWidget* card : screen->Cards()) {
            EXPECT_TRUE(card->IsBigWidget);
            EXPECT_EQ(card->GetComponent<Platform::UI::RectTransform>()->rect().width,
                      MonstersScene::BigCardSize.x);
        }
        for (const char* tab : {"Storage", "Recent"}) {
            SCOPED_TRACE(tab);
            OpenTab(tab);
            EXPECT_EQ(CardIds(), IdsOf(team, 4, team.size()));
            for (MonsterWidget* card : screen->Cards()) {
                EXPECT_FALSE(card->IsBigWidget);
                EXPECT_EQ(card->GetComponent<Platform::UI::RectTransform>()->rect().height,
                          MonstersScene::SmallCardSize.y);
            }
        }
        OpenTab("Squad");
    }
}

// Back leads from a view to the detail page and from the page to the cards; the back button shows on
// the page and in a view only.
TEST_F(MonstersUITest, BackLeadsFromAViewToThePageToTheCards) {
    Deliver(Team(5));
    Open();
    EXPECT_FALSE(Shown("BackButton"));
    TapCard(1);
    EXPECT_EQ(screen->CurrentMonsterId(), "m1");
    EXPECT_TRUE(Shown("MonsterEdit"));
    EXPECT_FALSE(Shown("SquadPanel"));
    EXPECT_TRUE(Shown("BackButton"));
    EXPECT_EQ(TextOf(screen->MonsterEditUI->Title), "Mossling");

    Tap("OpenPotential");
    EXPECT_TRUE(Shown("PotentialView"));
    EXPECT_FALSE(Shown("ViewButtons"));
    EXPECT_TRUE(Shown("BackButton"));

    Tap("BackButton");
    EXPECT_FALSE(Shown("PotentialView"));
    EXPECT_TRUE(Shown("ViewButtons"));
    EXPECT_TRUE(Shown("MonsterEdit"));
    EXPECT_TRUE(Shown("BackButton"));

    Tap("BackButton");
    EXPECT_FALSE(Shown("MonsterEdit"));
    EXPECT_TRUE(Shown("SquadPanel"));
    EXPECT_FALSE(Shown("BackButton"));
    EXPECT_EQ(CardIds(), (Ids{"m0", "m1", "m2", "m3"}));
}

// Putting a storage monster into the squad: the squad tab opens with the first squad member highlighted
// and only its card showing the buttons; the highlight follows the taps; replace sends one request with
// the storage monster in and the highlighted one out, and ends the replacement.
TEST_F(MonstersUITest, AReplacementFromStorageSendsOneRequestForTheHighlightedCard) {
    RecordRequests();
    Deliver(Team(6));
    Open();
    OpenStorageMonster(1);  // m5
    Tap("SendToSquad");
    EXPECT_EQ(screen->CurrentTab()->Name, MonsterTab::Squad);
    EXPECT_FALSE(Shown("MonsterEdit"));
    EXPECT_EQ(WithButtons(), Ids{"m0"});
    EXPECT_EQ(Highlighted(), Ids{"m0"});

    TapCard(2);
    EXPECT_EQ(WithButtons(), Ids{"m2"});
    TapCard(2);
    TapCard(1);
    EXPECT_EQ(WithButtons(), Ids{"m1"});
    EXPECT_EQ(Highlighted(), Ids{"m1"});
    EXPECT_FALSE(Shown("MonsterEdit"));

    TapCardButton(*CardOf("m1"), "ReplaceButton");
    SettleRequests(1);
    const auto sent = script.RequestsOf<D::ReplaceSquadMember>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].SwapInId, "m5");
    EXPECT_EQ(sent[0].SwapOutId, "m1");
    EXPECT_FALSE(screen->IsReplacing());
    EXPECT_TRUE(WithButtons().empty());
    EXPECT_TRUE(Highlighted().empty());
}

// Cancel ends the replacement: back to Storage for a monster from storage, on the squad tab for a squad
// member; nothing is sent.
TEST_F(MonstersUITest, CancelReturnsToStorageOnlyForAStorageMonster) {
    struct Case {
        const char* name;
        bool fromStorage;
        MonsterTab after;
    };
    const Case cases[] = {{"storage monster", true, MonsterTab::Storage},
                          {"squad member", false, MonsterTab::Squad}};
    RecordRequests();
    Deliver(Team(6));
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromStorage) {
            OpenStorageMonster(0);
        } else {
            OpenTab("Squad");
            TapCard(2);
        }
        Tap("SendToSquad");
        ASSERT_EQ(WithButtons(), Ids{c.fromStorage ? "m0" : "m0"});
        TapCardButton(*CardOf("m0"), "CancelButton");
        EXPECT_FALSE(screen->IsReplacing());
        EXPECT_EQ(screen->CurrentTab()->Name, c.after);
        EXPECT_TRUE(WithButtons().empty());
    }
    TestSupport::FramesAWhile();
    EXPECT_TRUE(script.RequestsOf<D::ReplaceSquadMember>().empty());
}

// A replacement needs another monster to swap with, and the joining monster must still be listed when
// replace is pressed; otherwise it ends with a log line and sends nothing.
TEST_F(MonstersUITest, AReplacementWithoutBothMonstersSendsNothing) {
    RecordRequests();
    Platform::LogCapture log;
    Deliver({Monster("solo", 1)});
    Open();
    TapCard(0);
    Tap("SendToSquad");
    EXPECT_FALSE(screen->IsReplacing());
    EXPECT_TRUE(WithButtons().empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "no other monster"));
    TapCard(0);  // a plain card tap again: the detail page
    EXPECT_TRUE(Shown("MonsterEdit"));

    Tap("BackButton");
    Deliver(Team(6));
    OpenStorageMonster(1);  // m5
    Tap("SendToSquad");
    ASSERT_TRUE(screen->IsReplacing());
    auto without = Team(5);  // m5 has left the collection
    Deliver(without);
    TapCard(3);
    ASSERT_EQ(WithButtons(), Ids{"m3"});
    TapCardButton(*CardOf("m3"), "ReplaceButton");
    EXPECT_FALSE(screen->IsReplacing());
    EXPECT_TRUE(WithButtons().empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "no longer listed"));
    TestSupport::FramesAWhile();
    Frames(5);
    EXPECT_TRUE(script.RequestsOf<D::ReplaceSquadMember>().empty());
}

// A new monster list closes an open view along with the detail page: nothing stays open over the new
// cards to act on whichever monster the store then answers.
TEST_F(MonstersUITest, ANewListClosesAnOpenView) {
    Deliver(Team(5));
    Open();
    TapCard(2);
    Tap("OpenAbilities");
    ASSERT_TRUE(Shown("AbilityView"));
    Deliver({Monster("m0", 1), Monster("m1", 2)});
    EXPECT_EQ(screen->CurrentView(), nullptr);
    EXPECT_FALSE(Shown("AbilityView"));
    EXPECT_FALSE(Shown("MonsterEdit"));
    EXPECT_EQ(CardIds(), (Ids{"m0", "m1"}));
    // The page opens with its view buttons again.
    TapCard(1);
    EXPECT_TRUE(Shown("ViewButtons"));
}

// A card's experience bar counts from the start of the monster's level to the start of the next.
TEST_F(MonstersUITest, ExperienceAroundLevelBoundaries) {
    struct Case {
        std::int32_t xp;
        const char* level;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {0, "Level  1", "0/300", 0.0f},     {299, "Level  1", "299/300", 299.0f / 300},
        {300, "Level  2", "0/900", 0.0f},   {1199, "Level  2", "899/900", 899.0f / 900},
        {1200, "Level  3", "0/1500", 0.0f},
    };
    std::vector<MonsterPtr> team;
    for (const Case& c : cases)
        team.push_back(Monster("x" + std::to_string(c.xp), 1, c.xp));
    Deliver(team);
    Open();
    std::vector<MonsterWidget*> cards = screen->Cards();
    OpenTab("Storage");
    for (MonsterWidget* card : screen->Cards())
        cards.push_back(card);
    ASSERT_EQ(cards.size(), std::size(cases));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(cases[i].xp);
        EXPECT_EQ(TextOf(cards[i]->LevelStat), cases[i].level);
        EXPECT_EQ(TextOf(cards[i]->XPTxt), cases[i].text);
        EXPECT_FLOAT_EQ(cards[i]->XPFillImg->fillAmount(), cases[i].fill);
        const std::string hp = std::to_string(cards[i]->Monster->HP());
        EXPECT_EQ(TextOf(cards[i]->HPTxt), hp + "/" + hp);
        EXPECT_FLOAT_EQ(cards[i]->HPFillImg->fillAmount(), 1.0f);
    }
}

// A species the configuration lacks: an empty name, bars of a maximum of 0 filled to 0, no tiles.
TEST_F(MonstersUITest, AnUnknownSpeciesShowsEmptyNameAndBars) {
    Deliver({Monster("odd", 42)});
    Open();
    ASSERT_EQ(screen->Cards().size(), 1u);
    MonsterWidget& card = *screen->Cards()[0];
    EXPECT_EQ(TextOf(card.TitleText), "");
    EXPECT_EQ(TextOf(card.HPTxt), "0/0");
    EXPECT_EQ(card.HPFillImg->fillAmount(), 0.0f);
    EXPECT_EQ(card.SPFillImg->fillAmount(), 0.0f);
    TapCard(0);
    EXPECT_EQ(TextOf(screen->MonsterEditUI->Title), "");
    EXPECT_TRUE(screen->MonsterEditUI->AbilityContainer->GetComponentsInChildren<AbilityUI>(false).empty());
}

// Coins and diamonds follow the player; the diamonds button opens the player's site.
TEST_F(MonstersUITest, CoinsDiamondsAndTheDiamondsPage) {
    std::vector<std::string> opened;
    Platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Harrowlane::Core::Data::WebSiteSettings::Current().PlayerSiteUrl = "https://players.example";
    DeliverPlayer(1234, 56);
    Deliver(Team(2));
    Open();
    EXPECT_EQ(TextOf(screen->CoinsText), "1234");
    EXPECT_EQ(TextOf(screen->DiamondsText), "56");
    DeliverPlayer(99, 7);
    EXPECT_EQ(TextOf(screen->CoinsText), "99");
    EXPECT_EQ(TextOf(screen->DiamondsText), "7");
    Tap("DiamondsButton");
    EXPECT_EQ(opened, std::vector<std::string>{"https://players.example/inventory/diamonds"});
    Platform::Application::SetUrlOpener(nullptr);
}

// The detail page loads its ability icons through the screen's sprite cache: one entry per address,
// shared by every page that shows it, given back when the screen goes inactive and loaded again after.
TEST_F(MonstersUITest, AbilityIconsGoThroughTheScreensSpriteCache) {
    Deliver(Team(2));
    Open();
    TapCard(0);  // Emberfox: rest, slash, blaze
    EXPECT_EQ(screen->Sprites().Size(), 3u);
    Tap("BackButton");
    TapCard(1);  // Mossling: rest, slash
    EXPECT_EQ(screen->Sprites().Size(), 3u);
    const auto tiles = screen->MonsterEditUI->AbilityContainer->GetComponentsInChildren<AbilityUI>(false);
    EXPECT_EQ(tiles.size(), 2u);
    screen->GetGameObject().SetActive(false);
    EXPECT_FALSE(screen->Sprites().Holds("Assets/Effects/Sprites/Ability/slash.png"));
    screen->GetGameObject().SetActive(true);
    TapCard(0);
    EXPECT_EQ(screen->Sprites().Size(), 3u);
}

}  // namespace
