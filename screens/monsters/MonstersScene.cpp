/*
 * Builds the monster screen's object tree in code and wires its parts into the components that run
 * it. Build makes the canvas, fills MonstersUI with tabs, texts and buttons, and calls
 * BuildDetailPage, which fills the four Views through one builder per view. The small helpers
 * return references to components that live on the scene's objects, and callers store their
 * addresses in the components' fields. Sibling order matters: a later child is drawn over an
 * earlier one. Register makes the scene and its templates known by name, and MonstersUI::Show
 * later asks for cards by those addresses.
 */
#include "screens/monsters/MonstersScene.h"

#include <string>

#include "battle/menus/AbilityUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "screens/monsters/AbilityWidget.h"
#include "screens/monsters/LevelUpItemWidget.h"
#include "screens/monsters/MonsterWidget.h"
#include "screens/monsters/MonstersAbilitiesUI.h"
#include "screens/monsters/MonstersEditUI.h"
#include "screens/monsters/MonstersLevelUpConfirmUI.h"
#include "screens/monsters/MonstersLevelUpUI.h"
#include "screens/monsters/MonstersUI.h"
#include "screens/monsters/PotentialWidget.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kCard{0.16f, 0.2f, 0.3f, 1.0f};
constexpr Color kHighlight{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kHp{0.85f, 0.25f, 0.25f, 1.0f};
constexpr Color kSp{0.25f, 0.6f, 0.9f, 1.0f};
constexpr Color kXp{0.5f, 0.85f, 0.35f, 1.0f};
constexpr Color kTrack{0.05f, 0.05f, 0.08f, 1.0f};
// DotsAt starts its dots in kDotOff, and the components that own dots receive both colours as On
// and Off, so a freshly built dot already has the owner's off colour.
constexpr Color kDotOn{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kDotOff{0.3f, 0.3f, 0.35f, 1.0f};
// Handed to MonstersUI as HighlightColor, which Show puts on the current tab's frame and title
// while the other tabs turn white.
constexpr Color kTab{0.95f, 0.75f, 0.25f, 1.0f};
constexpr Color kBackground{0.1f, 0.1f, 0.13f, 1.0f};

Text& LabelAt(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              float points, std::string text = {}, TextAlignment alignment = TextAlignment::Center) {
    return Label(Placed(std::move(name), parent, anchor, offset, size), points, alignment, std::move(text));
}

// Returns the fill, not the track: "HpFill" gives a dark "HpFillTrack" at the asked place with
// "HpFill" stretched inside it. To move or resize a bar, change the track and the fill follows.
// The track's name is made before name is moved into the fill.
Image& BarAt(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             Color colour) {
    RectTransform& track = Placed(name + "Track", parent, anchor, offset, size);
    Picture(track, kTrack);
    return FillBar(Stretched(std::move(name), track), colour);
}

Button& ButtonAt(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::string caption) {
    return PushButton(Placed(std::move(name), parent, anchor, offset, size), std::move(caption));
}

// Adds a scale tween that runs from 1 to the given scale in 0.12 seconds. For an entrance, callers
// pass 1 as the end and overwrite startValue on the returned tween, for instance 0.96 growing to
// 1; without that, an end of 1 would show no motion. The id is how others find the tween:
// MonstersUI::Awake collects "TabAnim" and "OnViewEnter" by name, so a renamed id must change
// there too.
TweenComponent& Pulse(GameObject& go, std::string id, float scale) {
    auto& tween = go.AddComponent<TweenComponent>();
    tween.id = std::move(id);
    tween.target = TweenTarget::Scale(go.GetTransform());
    tween.startValue = glm::vec4{1, 1, 1, 0};
    tween.endValue = {scale, scale, 1, 0};
    tween.duration = 0.12f;
    return tween;
}

// The container starts empty; what is instantiated under it later is lined up by the layout group,
// so the cells need no positions of their own.
RectTransform& Row(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, float spacing) {
    RectTransform& rt = Placed(std::move(name), parent, anchor, offset, size);
    auto& row = rt.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = spacing;
    row.childAlignment = TextAlignment::Center;
    return rt;
}

// Makes two dots, left to right, 48 apart and 36 wide, which leaves a gap of 12. The order in the
// vector is the order on screen.
std::vector<Ref<Image>> DotsAt(RectTransform& parent, glm::vec2 anchor, glm::vec2 offset) {
    std::vector<Ref<Image>> dots;
    for (int i = 0; i < 2; ++i)
        dots.emplace_back(&Picture(Placed("Dot" + std::to_string(i), parent, anchor,
                                          offset + glm::vec2(48.0f * static_cast<float>(i), 0.0f), {36, 36}),
                                   kDotOff));
    return dots;
}

// The card's bars and texts on rt; big cards stack them lower and taller.
void BuildCard(GameObject& root, bool big) {
    root.SetName(big ? "MonsterCard" : "MonsterCardSmall");
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta(big ? MonstersScene::BigCardSize : MonstersScene::SmallCardSize);
    auto& card = root.AddComponent<MonsterWidget>();
    card.IsBigWidget = big;
    // The highlight is 16 larger than the card in both directions, so 416 by 576 behind a big
    // card. The face is added after it and covers the middle, leaving a rim of 8 on each side when
    // the highlight is active. Adding the highlight later would put it over the face.
    RectTransform& highlight =
        Placed("Highlight", rt, {0.5f, 0.5f}, {0, 0},
               (big ? MonstersScene::BigCardSize : MonstersScene::SmallCardSize) + 16.0f);
    Picture(highlight, kHighlight);
    highlight.GetGameObject().SetActive(false);
    card.HighlightImage = &highlight.GetGameObject();
    RectTransform& face = Stretched("Face", rt);
    TapTarget(face, kCard);
    // The button sits on the face, the same object that carries the tap target, and not on the
    // card's root.
    card.SelectButton = &face.GetGameObject().AddComponent<Button>();
    // The inner width is the card's width less 20 on either side: 360 on a big card, 300 on a
    // small one. The bars and texts below are fractions of it, so both sizes share the same code.
    const float w = (big ? MonstersScene::BigCardSize.x : MonstersScene::SmallCardSize.x) - 40.0f;
    card.TitleText =
        &LabelAt(rt, "Title", {0.5f, 1}, {0, big ? -36.0f : -12.0f}, {w, 50}, big ? 40.0f : 30.0f);
    card.LevelStat = &LabelAt(rt, "Level", {0.5f, 1}, {0, big ? -90.0f : -58.0f}, {w, 40}, 28);
    // The three bars step down from y0 by dy: -40, -100 and -160 on a big card, -22, -52 and -82
    // on a small one.
    const float y0 = big ? -40.0f : -22.0f;
    const float dy = big ? 60.0f : 30.0f;
    const glm::vec2 bar{w * 0.6f, big ? 22.0f : 14.0f};
    // A bar is 0.6 of w wide and centred at -0.2 of w, so it runs from the left edge of the inner
    // width to 0.1 of w. The value text, 0.36 wide around 0.32, runs from 0.14 to the right edge.
    // On a big card that leaves about 14 between bar and text.
    const float barX = -w * 0.2f;
    card.HPFillImg = &BarAt(rt, "HpFill", {0.5f, 0.5f}, {barX, y0}, bar, kHp);
    card.HPTxt = &LabelAt(rt, "Hp", {0.5f, 0.5f}, {w * 0.32f, y0}, {w * 0.36f, 30}, 22);
    card.SPFillImg = &BarAt(rt, "SpFill", {0.5f, 0.5f}, {barX, y0 - dy}, bar, kSp);
    card.SPTxt = &LabelAt(rt, "Sp", {0.5f, 0.5f}, {w * 0.32f, y0 - dy}, {w * 0.36f, 30}, 22);
    card.XPFillImg = &BarAt(rt, "XpFill", {0.5f, 0.5f}, {barX, y0 - 2 * dy}, bar, kXp);
    card.XPTxt = &LabelAt(rt, "Xp", {0.5f, 0.5f}, {w * 0.32f, y0 - 2 * dy}, {w * 0.36f, 30}, 22);
    // Small cards end here, so their ButtonsPanel stays unset; code that handles both sizes has to
    // expect that.
    if (!big)
        return;
    // The panel starts hidden because a card is first shown unselected; MonstersUI::SetHighlight
    // asks for the buttons through ShowButtons. The card keeps just the panel, so the two buttons
    // can be reached through it alone.
    RectTransform& buttons = Placed("ButtonsPanel", rt, {0.5f, 0}, {0, 70}, {w, 90});
    ButtonAt(buttons, "ReplaceButton", {0.25f, 0.5f}, {0, 0}, {170, 80}, "Replace");
    ButtonAt(buttons, "CancelButton", {0.75f, 0.5f}, {0, 0}, {170, 80}, "Cancel");
    buttons.GetGameObject().SetActive(false);
    card.ButtonsPanel = &buttons.GetGameObject();
}

void BuildItemCell(GameObject& root) {
    root.SetName("ItemCell");
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({150, 170});
    auto& cell = root.AddComponent<LevelUpItemWidget>();
    // As on the cards, the highlight comes before the face and is larger, here by 14, which leaves
    // a rim of 7.
    RectTransform& highlight = Placed("Highlight", rt, {0.5f, 0.5f}, {0, 0}, {164, 184});
    Picture(highlight, kHighlight);
    highlight.GetGameObject().SetActive(false);
    cell.Highlight = &highlight.GetGameObject();
    RectTransform& face = Stretched("Face", rt);
    TapTarget(face, kCard);
    cell.SelectBtn = &face.GetGameObject().AddComponent<Button>();
    // The icon starts clear, so a cell without a sprite shows no blank square.
    cell.Icon = &Picture(Placed("Icon", rt, {0.5f, 1}, {0, -12}, {96, 96}), Colors::Clear);
    cell.AmountText = &LabelAt(rt, "Amount", {0.5f, 0}, {0, 24}, {146, 36}, 22);
}

// A display tile: it has a plain picture behind the texts and no button, unlike the cards and item
// cells.
void BuildAbilityTile(GameObject& root) {
    root.SetName("AbilityTile");
    RectTransform& rt = RectTransform::Of(root);
    rt.SetSizeDelta({220, 80});
    auto& tile = root.AddComponent<AbilityUI>();
    Picture(rt, kCard);
    tile.Title = &LabelAt(rt, "Title", {0.5f, 0.5f}, {24, 14}, {160, 34}, 24);
    tile.SP = &LabelAt(rt, "Cost", {0.5f, 0.5f}, {24, -20}, {160, 28}, 20);
    tile.abilityIconRenderer = &Picture(Placed("Icon", rt, {0, 0.5f}, {8, 0}, {52, 52}), Colors::Clear);
}

// Carries the two texts that a view has to fill from StatAt to its builder. The pointers do not
// own anything; the texts belong to the objects under the panel.
struct StatRow {
    Text *base, *gain;
};
// The name serves both as the caption and as the prefix of the object names, so "HP" gives
// "HPName", "HPBase" and "HPGain". The base and gain texts stay empty until the view's component
// writes them, and the gain is set apart by the experience bar's colour.
StatRow StatAt(RectTransform& parent, const char* name, float y) {
    LabelAt(parent, std::string(name) + "Name", {0, 0.5f}, {90, y}, {140, 44}, 28, name, TextAlignment::Left);
    Text& base = LabelAt(parent, std::string(name) + "Base", {0, 0.5f}, {230, y}, {140, 44}, 28);
    Text& gain = LabelAt(parent, std::string(name) + "Gain", {0, 0.5f}, {360, y}, {120, 44}, 28);
    gain.color = kXp;
    return {&base, &gain};
}

// The view panels share one place and size, the same as the ViewButtons panel, so two of them
// active together would overlap. MonstersUI keeps them apart: OpenView hides the previous view and
// the buttons, CloseView brings the buttons back. The panel is already inactive when it is
// returned, so the caller adds the view's component to an inactive object.
GameObject& ViewPanel(RectTransform& page, const char* name) {
    RectTransform& rt = Placed(name, page, {1, 0.5f}, {-20, 0}, {1100, 800});
    Picture(rt, kWindow);
    Pulse(rt.GetGameObject(), "OnViewEnter", 1.0f).startValue = glm::vec4{0.96f, 0.96f, 1, 0};
    rt.GetGameObject().SetActive(false);
    return rt.GetGameObject();
}

// Returns the text, which is stretched inside its own panel; hiding the text's object therefore
// leaves HintPanel in place.
Text& HintAt(RectTransform& parent, glm::vec2 offset) {
    RectTransform& panel = Placed("HintPanel", parent, {0.5f, 0}, offset, {1000, 60});
    return Label(Stretched("Hint", panel), 26, TextAlignment::Center);
}

void BuildLevelUpView(RectTransform& page, ViewControl& view) {
    GameObject& go = ViewPanel(page, "LevelUpView");
    RectTransform& rt = RectTransform::Of(go);
    auto& v = go.AddComponent<MonstersLevelUpUI>();
    v.On = kDotOn;
    v.Off = kDotOff;
    v.Title = &LabelAt(rt, "Title", {0.5f, 1}, {0, -40}, {1000, 56}, 40);
    v.LevelStat = &LabelAt(rt, "LevelStat", {0.5f, 1}, {-300, -100}, {300, 44}, 28);
    v.LevelStatDetailsPanel = &LabelAt(rt, "LevelDetails", {0.5f, 1}, {60, -100}, {380, 44}, 28);
    v.Dots = DotsAt(rt, {1, 1}, {-150, -100});
    v.minLevelDot = &Picture(Placed("LevelDot", rt, {0.5f, 1}, {280, -100}, {24, 24}), kXp).GetGameObject();
    // The preview bar is built first and the current bar is stretched inside it, so the current
    // experience is drawn on top. Where both are filled the darker green covers the lighter one,
    // and the preview shows just where it reaches further.
    v.XPProgressFill = &BarAt(rt, "XpProgress", {0.5f, 1}, {0, -150}, {900, 24}, {0.8f, 1.0f, 0.6f, 1.0f});
    v.XPCurrentFill =
        &FillBar(Stretched("XpCurrent", RectTransform::Of(v.XPProgressFill->GetGameObject())), kXp);
    const StatRow hp = StatAt(rt, "HP", 170), atk = StatAt(rt, "ATK", 120), def = StatAt(rt, "DEF", 70);
    v.BaseHP = hp.base;
    v.UpgradedHP = hp.gain;
    v.BaseATK = atk.base;
    v.UpgradedATK = atk.gain;
    v.BaseDef = def.base;
    v.UpgradedDef = def.gain;
    // The tweens sit on the gain texts, so a pulse enlarges the number to 1.25 and leaves its
    // caption and base value still.
    v.hpTween = &Pulse(hp.gain->GetGameObject(), "StatCount", 1.25f);
    v.atkTween = &Pulse(atk.gain->GetGameObject(), "StatCount", 1.25f);
    v.defTween = &Pulse(def.gain->GetGameObject(), "StatCount", 1.25f);
    v.ItemTemplate = std::string(MonstersScene::ItemCellTemplate);
    v.ItemContainer = &Row(rt, "Items", {0.5f, 0.5f}, {250, 120}, {560, 180}, 16).GetGameObject();
    v.resourceHint = &HintAt(rt, {0, 360});
    // HintAt creates the text empty, so the wording for a player without experience items is set
    // here.
    v.resourceHint->SetText("No experience items. Win battles to find some.");
    v.MinusButton = &ButtonAt(rt, "MinusButton", {0.5f, 0.5f}, {90, -90}, {100, 90}, "-");
    v.Amount = &LabelAt(rt, "Amount", {0.5f, 0.5f}, {250, -90}, {180, 70}, 40, "0");
    v.PlusButton = &ButtonAt(rt, "PlusButton", {0.5f, 0.5f}, {410, -90}, {100, 90}, "+");
    v.CancelButton = &ButtonAt(rt, "CancelButton", {0.5f, 0}, {-340, 80}, {280, 96}, "Cancel");
    v.IncreasePotentialButton =
        &ButtonAt(rt, "IncreasePotentialButton", {0.5f, 0}, {0, 80}, {320, 96}, "Potential");
    v.ConfirmButton = &ButtonAt(rt, "ConfirmButton", {0.5f, 0}, {340, 80}, {280, 96}, "Level up");
    // The blocker has to stay the last child: stretched over the panel, it covers the controls
    // built above it, and one added afterwards would lie on top of it. It starts inactive, with
    // the colour that the component uses while a request is pending.
    Image& blocker = TapTarget(Stretched("TouchBlocker", rt), MonstersLevelUpUI::BlockerColor);
    blocker.GetGameObject().SetActive(false);
    v.touchBlockerImg = &blocker;
    // Type is the text that MonstersUI::OpenView writes to the log; Panel is the object it
    // switches on and off.
    view.Type = "LevelUp";
    view.Panel = &go;
}

void BuildPotentialView(RectTransform& page, ViewControl& view) {
    GameObject& go = ViewPanel(page, "PotentialView");
    RectTransform& rt = RectTransform::Of(go);
    auto& v = go.AddComponent<MonstersLevelUpConfirmUI>();
    v.On = kDotOn;
    v.Off = kDotOff;
    v.Title = &LabelAt(rt, "Title", {0.5f, 1}, {0, -40}, {1000, 56}, 40);
    v.LevelStat = &LabelAt(rt, "LevelStat", {0.5f, 1}, {-300, -100}, {300, 44}, 28);
    v.Dots = DotsAt(rt, {1, 1}, {-150, -100});
    const StatRow hp = StatAt(rt, "HP", 170), atk = StatAt(rt, "ATK", 120), def = StatAt(rt, "DEF", 70);
    v.BaseHP = hp.base;
    v.UpgradedHP = hp.gain;
    v.BaseATK = atk.base;
    v.UpgradedATK = atk.gain;
    v.BaseDef = def.base;
    v.UpgradedDef = def.gain;
    v.ItemTemplate = std::string(MonstersScene::ItemCellTemplate);
    v.ItemContainer = &Row(rt, "Items", {0.5f, 0.5f}, {250, 120}, {560, 180}, 16).GetGameObject();
    // The hint sits lower than in the level-up view, at 200 instead of 360, as there is no amount
    // row here. Its text is left empty for the component to fill.
    v.ResourceHint = &HintAt(rt, {0, 200});
    v.LevelUpButton = &ButtonAt(rt, "RankUpButton", {0.5f, 0}, {0, 80}, {360, 96}, "Increase potential");
    view.Type = "Potential";
    view.Panel = &go;
}

void BuildAbilityView(RectTransform& page, ViewControl& view) {
    GameObject& go = ViewPanel(page, "AbilityView");
    RectTransform& rt = RectTransform::Of(go);
    auto& v = go.AddComponent<MonstersAbilitiesUI>();
    // The cards stand 260 apart and are 240 wide: centres at -390, -130, 130 and 390, with gaps of
    // 20. They are symmetric about the middle for four cards; another AbilityCards value needs a
    // new first offset.
    for (int i = 0; i < MonstersScene::AbilityCards; ++i) {
        RectTransform& card = Placed("AbilityCard" + std::to_string(i), rt, {0.5f, 1},
                                     {-390.0f + 260.0f * static_cast<float>(i), -130}, {240, 180});
        auto& w = card.GetGameObject().AddComponent<AbilityWidget>();
        // The highlight reaches 7 beyond the card on each side, which fits into the gap of 20 even
        // when two neighbours are highlighted.
        RectTransform& highlight = Placed("Highlight", card, {0.5f, 0.5f}, {0, 0}, {254, 194});
        Picture(highlight, kHighlight);
        w.Highlight = &highlight.GetGameObject();
        RectTransform& face = Stretched("Face", card);
        TapTarget(face, kCard);
        w.Button = &face.GetGameObject().AddComponent<Button>();
        // The tween scales the face alone. The icon and texts are the face's siblings under the
        // card, so they keep their size during the pulse.
        Pulse(face.GetGameObject(), "AbilityCard", 1.05f);
        w.Icon = &Picture(Placed("Icon", card, {0, 1}, {40, -40}, {56, 56}), Colors::Clear);
        w.Title = &LabelAt(card, "Title", {0.5f, 1}, {30, -40}, {160, 40}, 26);
        w.Level = &LabelAt(card, "Level", {0.5f, 0.5f}, {-50, -10}, {120, 34}, 22);
        w.STP = &LabelAt(card, "STP", {0.5f, 0.5f}, {60, -10}, {100, 34}, 22);
        w.DmgText = &LabelAt(card, "Dmg", {0.5f, 0}, {0, 30}, {220, 34}, 22);
        RectTransform& overlay = Placed("Overlay", card, {0.5f, 0}, {0, 6}, {220, 8});
        Picture(overlay, kHighlight);
        w.Overlay = &overlay.GetGameObject();
        // The cards enter Abilities from left to right, so an index in that vector is also the
        // position on screen.
        v.Abilities.emplace_back(&w);
    }
    // The details are a panel of their own so that the "AbilityDetail" tween can scale them
    // together without moving the cards above.
    RectTransform& details = Placed("Details", rt, {0.5f, 0.5f}, {0, -60}, {1000, 300});
    Pulse(details.GetGameObject(), "AbilityDetail", 1.0f).startValue = glm::vec4{0.97f, 0.97f, 1, 0};
    v.Title = &LabelAt(details, "Title", {0.5f, 1}, {0, -30}, {900, 50}, 36);
    v.Level = &LabelAt(details, "Level", {0, 1}, {120, -90}, {200, 40}, 28);
    v.LevelNext = &LabelAt(details, "LevelNext", {0, 1}, {320, -90}, {200, 40}, 28);
    v.Damage = &LabelAt(details, "Damage", {0, 1}, {120, -140}, {200, 40}, 28);
    v.DamageNext = &LabelAt(details, "DamageNext", {0, 1}, {320, -140}, {200, 40}, 28);
    v.ItemTemplate = std::string(MonstersScene::ItemCellTemplate);
    v.ItemContainer = &Row(details, "Items", {1, 0.5f}, {-20, -20}, {480, 180}, 16).GetGameObject();
    // The box and its text are stored separately: switching CapHint hides the background object
    // and the text at once, while CapHintText is for the wording. It starts hidden.
    RectTransform& cap = Placed("CapHint", rt, {0.5f, 0}, {0, 190}, {1000, 60});
    v.CapHint = &cap.GetGameObject();
    v.CapHintText = &Label(Stretched("Text", cap), 26, TextAlignment::Center);
    cap.GetGameObject().SetActive(false);
    v.LevelUpButton = &ButtonAt(rt, "AbilityUpButton", {0.5f, 0}, {0, 80}, {360, 96}, "Level up");
    view.Type = "Abilities";
    view.Panel = &go;
}

void BuildItemsView(RectTransform& page, ViewControl& view) {
    GameObject& go = ViewPanel(page, "ItemsView");
    go.AddComponent<MonstersItemsUI>();
    LabelAt(RectTransform::Of(go), "Title", {0.5f, 1}, {0, -40}, {1000, 56}, 40, "Items");
    view.Type = "Items";
    view.Panel = &go;
}

// Does two jobs: it returns the page's component and also fills the parts of the screen that live
// on the page, namely MonsterSelection and Views. The parent passed in is the Content object, so
// the page takes part in whatever is done to Content.
MonstersEditUI& BuildDetailPage(RectTransform& canvas, MonstersUI& screen) {
    RectTransform& page = Placed("MonsterEdit", canvas, {0.5f, 0.5f}, {0, -40}, {1840, 860});
    auto& edit = page.GetGameObject().AddComponent<MonstersEditUI>();
    Pulse(page.GetGameObject(), "MonsterEditEnter", 1.0f).startValue = glm::vec4{0.97f, 0.97f, 1, 0};
    RectTransform& left = Placed("Summary", page, {0, 0.5f}, {20, 0}, {660, 800});
    Picture(left, kWindow);
    edit.Title = &LabelAt(left, "Title", {0.5f, 1}, {0, -40}, {600, 60}, 44);
    RectTransform& potential = Placed("Potential", left, {0.5f, 1}, {0, -120}, {600, 260});
    auto& widget = potential.GetGameObject().AddComponent<PotentialWidget>();
    widget.On = kDotOn;
    widget.Off = kDotOff;
    widget.Dots = DotsAt(potential, {0, 1}, {40, -30});
    widget.LevelTxt = &LabelAt(potential, "Level", {1, 1}, {-150, -30}, {280, 44}, 30);
    // Three rows, 50 apart, at -90, -140 and -190. Names, values and changes start empty, and the
    // rows enter StatWidgets from top to bottom.
    for (int i = 0; i < 3; ++i) {
        const float y = -90.0f - 50.0f * static_cast<float>(i);
        PotentialWidget::StatsWidget stat;
        stat.StatName = &LabelAt(potential, "Stat" + std::to_string(i), {0, 1}, {120, y}, {200, 44}, 28, "",
                                 TextAlignment::Left);
        stat.StatValue = &LabelAt(potential, "Value" + std::to_string(i), {0, 1}, {320, y}, {160, 44}, 28);
        stat.StatChange = &LabelAt(potential, "Change" + std::to_string(i), {0, 1}, {480, y}, {120, 44}, 28);
        widget.StatWidgets.push_back(stat);
    }
    edit.Potential = &widget;
    RectTransform& abilities = Placed("Abilities", left, {0.5f, 0}, {0, 300}, {600, 200});
    // The tiles get their places from this grid: with cells of 280 and a spacing of 16, two
    // columns need 576 of the 600 available.
    auto& grid = abilities.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {280, 80};
    grid.spacing = {16, 16};
    edit.AbilityContainer = &abilities.GetGameObject();
    edit.AbilityUITemplate = std::string(MonstersScene::AbilityTileTemplate);
    edit.SendToSquad = &ButtonAt(left, "SendToSquad", {0.5f, 0}, {0, 80}, {360, 96}, "Send to squad");

    RectTransform& selection = Placed("ViewButtons", page, {1, 0.5f}, {-20, 0}, {1100, 800});
    screen.MonsterSelection = &selection.GetGameObject();
    // The size is fixed before the builders run because they receive references to elements;
    // growing the vector later would leave such references dangling. MonstersUI likewise keeps
    // pointers to its views.
    screen.Views.resize(4);
    // The position in these arrays ties a button to its view: index 0 opens the panel that
    // BuildLevelUpView puts into Views[0], and so on down to the items. Reorder the arrays and the
    // calls below together.
    const char* names[] = {"OpenLevelUp", "OpenPotential", "OpenAbilities", "OpenItems"};
    const char* captions[] = {"Level up", "Potential", "Abilities", "Items"};
    for (int i = 0; i < 4; ++i)
        screen.Views[static_cast<std::size_t>(i)].Button =
            &ButtonAt(selection, names[i], {0.5f, 1}, {0, -120.0f - 150.0f * static_cast<float>(i)},
                      {520, 120}, captions[i]);
    BuildLevelUpView(page, screen.Views[0]);
    BuildPotentialView(page, screen.Views[1]);
    BuildAbilityView(page, screen.Views[2]);
    BuildItemsView(page, screen.Views[3]);
    // Hidden until MonstersUI::OnMonsterSelected shows the page for a tapped card.
    page.GetGameObject().SetActive(false);
    return edit;
}

}  // namespace

void MonstersScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("MonstersUI", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    // The backdrop is a sibling of Content, not a child, so fading Content leaves the background
    // in place.
    TapTarget(Stretched("Backdrop", canvas), kBackground);
    RectTransform& content = Stretched("Content", canvas);
    FadeTweens(content, 0.25f);
    // Tabs and Views are still empty at this point. MonstersUI::Awake and OnEnable walk through
    // them to collect tweens and subscribe the buttons, so both have to run after this function
    // has filled them.
    auto& screen = root.AddComponent<MonstersUI>();
    screen.MonsterTemplate = std::string(CardTemplate);
    screen.MonsterSmallTemplate = std::string(SmallCardTemplate);
    screen.HighlightColor = kTab;

    // The order counts: MonstersUI::Show opens the second entry when no tab has been chosen yet,
    // which makes the squad the first tab shown.
    const struct {
        MonsterTab kind;
        const char* name;
    } tabs[] = {
        {MonsterTab::Recent, "Recent"}, {MonsterTab::Squad, "Squad"}, {MonsterTab::Storage, "Storage"}};
    float x = 170.0f;
    for (const auto& t : tabs) {
        TabControl tab;
        tab.Name = t.kind;
        // The screen tints the tab's own image and its title; the image shows as a frame around a dark face.
        RectTransform& tabRect = Placed(std::string(t.name) + "Tab", content, {0, 1}, {x, -70}, {260, 90});
        TapTarget(tabRect, Colors::White);
        // The button shares its object with the white image, because MonstersUI::Show looks for
        // the image to tint on the button's own object. The face inside is 8 smaller each way,
        // which leaves a visible frame of 4.
        Button& button = tabRect.GetGameObject().AddComponent<Button>();
        RectTransform& face = Placed("Face", tabRect, {0.5f, 0.5f}, {0, 0}, {252, 82});
        Picture(face, kWindow);
        tab.Button = &button;
        tab.Title = &Label(Stretched("Label", face), 40, TextAlignment::Center, t.name);
        x += 280.0f;
        RectTransform& panel =
            Placed(std::string(t.name) + "Panel", content, {0.5f, 0.5f}, {0, -60}, {1840, 840});
        Pulse(panel.GetGameObject(), "TabAnim", 1.0f).startValue = glm::vec4{0.98f, 0.98f, 1, 0};
        RectTransform& cards = Stretched("Cards", panel);
        // Four big cards with gaps of 40 take 1720 of the panel's 1840. In the grid, five small
        // cards with gaps of 24 take 1796; a sixth would need 2160 and goes to the next row.
        if (t.kind == MonsterTab::Squad) {
            auto& row = cards.GetGameObject().AddComponent<HorizontalLayoutGroup>();
            row.spacing = 40;
            row.childAlignment = TextAlignment::Center;
        } else {
            auto& grid = cards.GetGameObject().AddComponent<GridLayoutGroup>();
            grid.cellSize = SmallCardSize;
            grid.spacing = {24, 24};
            grid.childAlignment = TextAlignment::Top;
        }
        // Panel and Container differ on purpose: the panel is switched and animated, while the
        // container is emptied and refilled with cards by Show.
        tab.Panel = &panel.GetGameObject();
        tab.Container = &cards.GetGameObject();
        panel.GetGameObject().SetActive(false);
        screen.Tabs.push_back(std::move(tab));
    }
    screen.CoinsText = &LabelAt(content, "CoinsText", {1, 1}, {-620, -70}, {260, 60}, 34, "0");
    Button& diamonds = ButtonAt(content, "DiamondsButton", {1, 1}, {-340, -70}, {260, 90}, "0");
    screen.DiamondsButton = &diamonds;
    // The diamond count is the button's own caption, so the player's balance replaces the "0"
    // given above.
    screen.DiamondsText = diamonds.GetGameObject().GetComponentInChildren<Text>();
    screen.CloseButton = &ButtonAt(content, "CloseButton", {1, 1}, {-100, -70}, {160, 90}, "Close");
    // The page is added after the tab panels, and the back button after the page, so that the
    // button lies above the page it leads away from.
    screen.MonsterEditUI = &BuildDetailPage(content, screen);
    screen.BackButton = &ButtonAt(content, "BackButton", {0, 0}, {150, 60}, {240, 90}, "Back");
}

void MonstersScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    // A template builder receives just the root object, so the two card sizes are told apart by
    // small lambdas that pass the flag. The addresses must be registered before MonstersUI::Show
    // asks for them; otherwise it logs a warning and shows no cards.
    Platform::Templates::Register(std::string(CardTemplate), [](GameObject& root) { BuildCard(root, true); });
    Platform::Templates::Register(std::string(SmallCardTemplate),
                                  [](GameObject& root) { BuildCard(root, false); });
    Platform::Templates::Register(std::string(ItemCellTemplate), &BuildItemCell);
    Platform::Templates::Register(std::string(AbilityTileTemplate), &BuildAbilityTile);
}
