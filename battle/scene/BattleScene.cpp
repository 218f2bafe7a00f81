/*
 * Registers the battle scene with the templates its menus spawn, and builds the whole scene in
 * code: cameras, four positions, the canvas and its screens. Small helpers make labels, bars,
 * panels, containers and positions, and Build stores pointers to the results in the fields of the
 * components that use them, with the BattleManager at the centre. Objects that hold wired
 * components are mostly kept inactive until their fields are set, because components wake on
 * activation. Menus refer to their templates by address, so the strings handed over in Build must
 * be those registered in RegisterTemplates. The model templates of the species are registered
 * separately, one per species number.
 */
#include "battle/scene/BattleScene.h"

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "battle/camera/BattleCamManager.h"
#include "battle/controller/BattleManager.h"
#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectTemplates.h"
#include "battle/field/MonsterObject.h"
#include "battle/field/MonsterSlot.h"
#include "battle/menus/AbilityButton.h"
#include "battle/menus/AbilitySelectionUI.h"
#include "battle/menus/AbilityUI.h"
#include "battle/menus/MonsterMinPanelUI.h"
#include "battle/menus/MonsterSwapUI.h"
#include "battle/result/BattleResultUI.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "shell/ui/ScreenBuild.h"
#include "world/characters/EncounterObject.h"

namespace Harrowlane::Core::Battle {

using namespace Platform::UI;
namespace SB = Harrowlane::Core::UI::ScreenBuild;

namespace {

// The HP and SP colours are shared by the monster panels and the bars of the field positions, so a
// change here shows in both.
constexpr Color kBarHp{0.3f, 0.8f, 0.3f, 1.0f};
constexpr Color kBarSp{0.3f, 0.6f, 0.95f, 1.0f};
constexpr Color kBarXp{0.9f, 0.8f, 0.3f, 1.0f};
constexpr Color kPanel{0.1f, 0.1f, 0.14f, 0.85f};

// The offset is counted from the anchor, so {0.5f, 1} with {0, -22} lies 22 below the middle of
// the parent's top edge. Callers keep the address of the returned Text, which belongs to the new
// game object.
Text& LabelAt(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              float fontSize, std::string text = {}) {
    return SB::Label(SB::Placed(std::move(name), parent, anchor, offset, size), fontSize,
                     TextAlignment::Center, std::move(text));
}

// Makes two rectangles: a dark one named with the suffix "Back" and, stretched over it, the fill.
// Only the fill's Image is returned, so whoever changes it later leaves the background at full
// width.
Image& BarAt(RectTransform& parent, std::string name, glm::vec2 offset, glm::vec2 size, Color color) {
    RectTransform& back = SB::Placed(name + "Back", parent, {0.5f, 0.5f}, offset, size);
    SB::Picture(back, {0.05f, 0.05f, 0.05f, 0.8f});
    return SB::FillBar(SB::Stretched(std::move(name), back), color);
}

// Scale tweens: shown at 1, hidden at 0 (a rectangle of size 0 takes no taps).
// A scale tween of a UI rectangle goes through the rectangle, so its layout (what is drawn and what takes
// a tap) follows the scale.
Platform::TweenTarget UiScale(RectTransform& rt) {
    // The lambdas outlive this call, so they capture a pointer to the rectangle and not the local
    // reference. The tween using this target must not outlive the rectangle; here both sit on the
    // same game object.
    RectTransform* r = &rt;
    return Platform::TweenTarget::Of(
        Platform::TweenTarget::Kind::Scale, rt.GetGameObject(),
        [r] { return glm::vec4(r->GetTransform().LocalScale(), 0.0f); },
        [r](glm::vec4 v) {
            // Only x and y are applied. The z and w of the tween's values, as in {1, 1, 1, 0},
            // have no effect on a UI rectangle.
            r->SetLocalScale({v.x, v.y});
        });
}

// Puts two tweens on one object that drive the same scale in opposite directions. They are told
// apart by id alone, and nothing is returned, so the code that plays them has to look for exactly
// these strings.
void ScaleTweens(Platform::GameObject& go, const char* enter, const char* exit, float duration) {
    auto& in = go.AddComponent<Platform::TweenComponent>();
    in.id = enter;
    in.target = UiScale(RectTransform::Of(go));
    in.endValue = {1, 1, 1, 0};
    in.duration = duration;
    auto& out = go.AddComponent<Platform::TweenComponent>();
    out.id = exit;
    out.target = UiScale(RectTransform::Of(go));
    out.endValue = {0, 0, 0, 0};
    out.duration = duration;
}

// A monster panel's parts on rt (its root), filling the panel's fields.
void FillPanel(MonsterMinPanelUI& panel, RectTransform& rt) {
    // This adds the Image to rt's own object. The reserve button template relies on it, since it
    // fetches that Image after calling FillPanel.
    SB::Picture(rt, kPanel);
    panel.cg = &rt.GetGameObject().AddComponent<CanvasGroup>();
    panel.title = &LabelAt(rt, "Title", {0.5f, 1.0f}, {0, -22}, {360, 40}, 26);
    // The three bar rows lie at 10, -16 and -42 from the panel's centre, a step of 26 each, with
    // the number to the right of its bar. The offsets are made for a panel of 380 x 130.
    panel.hpFill = &BarAt(rt, "HpFill", {-40, 10}, {220, 18}, kBarHp);
    panel.hpStat = &LabelAt(rt, "HpStat", {0.5f, 0.5f}, {120, 10}, {120, 26}, 20);
    panel.stpFill = &BarAt(rt, "StpFill", {-40, -16}, {220, 18}, kBarSp);
    panel.stpStat = &LabelAt(rt, "StpStat", {0.5f, 0.5f}, {120, -16}, {120, 26}, 20);
    panel.xpFill = &BarAt(rt, "XpFill", {-40, -42}, {220, 14}, kBarXp);
    panel.xpStat = &LabelAt(rt, "XpStat", {0.5f, 0.5f}, {120, -42}, {120, 26}, 18);
    // The indicator starts in a clear colour, so nothing shows until an element has been set.
    panel.elementIndicator =
        &SB::Picture(SB::Placed("Element", rt, {0, 1}, {26, -22}, {36, 36}), Colors::Clear);
}

// T has to derive from MonsterMinPanelUI, because FillPanel fills the fields of that base. This
// lets the swap menu's detail panel share the plain panel's layout.
template <class T>
T& PanelAt(RectTransform& parent, std::string name, glm::vec2 anchor, glm::vec2 offset) {
    // The same 380 x 130 as the reserve button and monster panel templates. FillPanel uses fixed
    // offsets, so the three sizes belong together.
    RectTransform& rt = SB::Placed(std::move(name), parent, anchor, offset, {380, 130});
    auto& panel = rt.GetGameObject().AddComponent<T>();
    FillPanel(panel, rt);
    return panel;
}

// The layout group arranges whatever is put under the rectangle, so children bring a size and no
// position. The spacing is the gap between neighbours, along the row or down the column.
RectTransform& Container(std::string name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                         glm::vec2 size, bool horizontal, float spacing) {
    RectTransform& rt = SB::Placed(std::move(name), parent, anchor, offset, size);
    if (horizontal)
        rt.GetGameObject().AddComponent<HorizontalLayoutGroup>().spacing = spacing;
    else
        rt.GetGameObject().AddComponent<VerticalLayoutGroup>().spacing = spacing;
    return rt;
}

// Each builder runs on a bare root object whenever its template is instantiated, so it adds the
// RectTransform before anything that needs one. The pointers it stores lead to parts of that one
// instance.
void RegisterTemplates() {
    Platform::Templates::Register(
        std::string(BattleScene::AbilityButtonTemplate), [](Platform::GameObject& root) {
            RectTransform& rt = root.AddComponent<RectTransform>();
            // The root only carries the size that counts in the menu's row. Everything visible or
            // pressable hangs on the child "Face", which stretches over it.
            rt.SetSizeDelta({240, 120});
            auto& button = root.AddComponent<Backend::AbilityButton>();
            RectTransform& face = SB::Stretched("Face", rt);
            button.Button = &SB::PushButton(face);
            button.cg = &face.GetGameObject().AddComponent<CanvasGroup>();
            button.Title = &LabelAt(face, "Title", {0.5f, 0.5f}, {0, 18}, {230, 44}, 30);
            button.SP = &LabelAt(face, "Cost", {0.5f, 0.5f}, {0, -30}, {230, 34}, 22);
            // Icon and element are clear until the button is given an ability, so an empty one
            // shows no white squares.
            button.abilityIconRenderer =
                &SB::Picture(SB::Placed("Icon", face, {0, 1}, {24, -24}, {40, 40}), Colors::Clear);
            button.elementTypeRenderer =
                &SB::Picture(SB::Placed("Element", face, {1, 1}, {-24, -24}, {32, 32}), Colors::Clear);
            RectTransform& highlight = SB::Placed("Highlight", face, {0.5f, 0}, {0, 6}, {220, 8});
            SB::Picture(highlight, {1, 0.9f, 0.3f, 1});
            highlight.GetGameObject().SetActive(false);
            button.HighlightImg = &highlight.GetGameObject();
        });
    Platform::Templates::Register(
        std::string(BattleScene::AbilityTileTemplate), [](Platform::GameObject& root) {
            RectTransform& rt = root.AddComponent<RectTransform>();
            rt.SetSizeDelta({200, 70});
            // A tile only shows an ability: it has no button and no highlight, and its parts sit
            // directly on the root.
            auto& tile = root.AddComponent<AbilityUI>();
            SB::Picture(rt, kPanel);
            tile.Title = &LabelAt(rt, "Title", {0.5f, 0.5f}, {20, 12}, {150, 34}, 22);
            tile.SP = &LabelAt(rt, "Cost", {0.5f, 0.5f}, {20, -18}, {150, 28}, 18);
            tile.abilityIconRenderer =
                &SB::Picture(SB::Placed("Icon", rt, {0, 0.5f}, {30, 0}, {44, 44}), Colors::Clear);
        });
    Platform::Templates::Register(
        std::string(BattleScene::ReserveButtonTemplate), [](Platform::GameObject& root) {
            RectTransform& rt = root.AddComponent<RectTransform>();
            rt.SetSizeDelta({380, 130});
            auto& panel = root.AddComponent<MonsterMinBtnUI>();
            RectTransform& face = SB::Stretched("Face", rt);
            // FillPanel must come before the lines below, since it creates the Image that is
            // fetched there. Without it GetComponent would find none to switch on.
            FillPanel(panel, face);
            panel.selectionBtn = &face.GetGameObject().AddComponent<Button>();
            // Panel pictures let taps through to the field. This one has to catch them, or the
            // Button on the same object would never be pressed.
            face.GetGameObject().GetComponent<Image>()->raycastTarget = true;
            RectTransform& highlight = SB::Placed("Highlight", face, {0.5f, 0}, {0, 4}, {360, 6});
            SB::Picture(highlight, {1, 0.9f, 0.3f, 1});
            highlight.GetGameObject().SetActive(false);
            panel.highlightImg = &highlight.GetGameObject();
        });
    Platform::Templates::Register(std::string(BattleScene::MonsterPanelTemplate),
                                  [](Platform::GameObject& root) {
                                      RectTransform& rt = root.AddComponent<RectTransform>();
                                      rt.SetSizeDelta({380, 130});
                                      // Nothing is pressed here, so the panel's parts go straight
                                      // on the root without a "Face" child.
                                      FillPanel(root.AddComponent<MonsterMinPanelUI>(), rt);
                                  });
}

// Hands back two things: the VirtualCamera as the result and its game object through the object
// parameter, because the rig stores game objects for some cameras and the component for another. A
// null parent creates the camera at the top level.
Platform::VirtualCamera& VirtualCam(std::string name, Platform::Transform* parent, glm::vec3 at,
                                    glm::vec3 angles, Platform::GameObject*& object) {
    auto& go = parent ? Platform::GameObject::Create(std::move(name), *parent)
                      : Platform::GameObject::Create(std::move(name));
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetEulerAngles(angles);
    object = &go;
    return go.AddComponent<Platform::VirtualCamera>();
}

// One position: the slot with its model in the world and its bars on the canvas.
MonsterSlot& Position(std::string name, glm::vec3 at, RectTransform& canvas, glm::vec2 uiAnchor) {
    auto& go = Platform::GameObject::Create(name);
    // The slot stays inactive while it is wired, so it does not wake with empty monsterObj or text
    // fields. It is activated just before the return.
    go.SetActive(false);
    go.GetTransform().SetPosition(at);
    auto& slot = go.AddComponent<MonsterSlot>();
    auto& modelRoot = Platform::GameObject::Create(name + "Model", go.GetTransform());
    auto& collider = modelRoot.AddComponent<Platform::BoxCollider>();
    // The box is 2 high with its centre at 1, so it reaches from 0 to 2 above the position's point
    // and the model stands on the ground. Its width and height match the picture of 160 x 200
    // pixels.
    collider.center = {0, 1, 0};
    collider.size = {1.6f, 2.0f, 1.6f};
    auto& highlight = Platform::GameObject::Create("Highlight", modelRoot.GetTransform());
    highlight.SetActive(false);
    // The collider and the MonsterObject share the object "Model", so a tap that hits the box
    // leads straight to the monster's component.
    auto& object = modelRoot.AddComponent<MonsterObject>();
    object.highlightObj = &highlight;
    slot.monsterObj = &object;

    // The bars are children of the canvas and not of the slot, so switching the slot's object on
    // or off leaves them as they are. They are reached through slotContainer.
    RectTransform& ui = SB::Placed(name + "UI", canvas, uiAnchor, {0, 0}, {340, 120});
    SB::Picture(ui, kPanel);
    slot.slotContainer = &ui.GetGameObject();
    slot.monsterNameText = &LabelAt(ui, "Name", {0.5f, 1}, {0, -20}, {330, 36}, 26);
    slot.hpIndicatorImg = &BarAt(ui, "Hp", {-50, 0}, {220, 20}, kBarHp);
    slot.hpText = &LabelAt(ui, "HpText", {0.5f, 0.5f}, {115, 0}, {110, 28}, 20);
    slot.spIndicatorImg = &BarAt(ui, "Sp", {-50, -30}, {220, 16}, kBarSp);
    slot.spText = &LabelAt(ui, "SpText", {0.5f, 0.5f}, {115, -30}, {110, 28}, 20);
    slot.hpStatsText = &LabelAt(ui, "Damage", {0.5f, 1}, {0, 24}, {200, 36}, 30);
    // The damage number and the buff picture start hidden and are activated separately from the
    // bars around them.
    slot.hpStatsText->GetGameObject().SetActive(false);
    slot.monsterLastAttackTypeImg =
        &SB::Picture(SB::Placed("LastAttack", ui, {0, 1}, {-20, -20}, {36, 36}), Colors::Clear);
    slot.BuffImage = &SB::Picture(SB::Placed("Buff", ui, {1, 1}, {20, -20}, {36, 36}), Colors::White);
    slot.BuffImage->GetGameObject().SetActive(false);
    // The bars stay hidden although the slot itself is activated next: an empty position shows
    // none.
    ui.GetGameObject().SetActive(false);
    go.SetActive(true);
    return slot;
}

}  // namespace

// The camera rig comes first because the manager refers to it, then the canvas and the screens on
// it. The manager is activated as the very last step, when every field it holds has been set.
void BattleScene::Build(Platform::Scene) {
    // The rendering camera, driven by whichever battle camera is shown.
    auto& cameraObject = Platform::GameObject::Create("MainCamera");
    cameraObject.SetTag("MainCamera");
    // The same position and angles as "GroundCam", so the view starts where that camera puts it
    // instead of jumping there.
    cameraObject.GetTransform().SetPosition({0, 8, -12});
    cameraObject.GetTransform().SetEulerAngles({30, 0, 0});
    cameraObject.AddComponent<Platform::Camera>().orthographic = false;
    cameraObject.AddComponent<Platform::CameraBrain>().DefaultBlend.time = 0.5f;

    auto& rigObject = Platform::GameObject::Create("BattleCamRig");
    // Inactive until the cameras exist and the fields are set, so that the BattleCamManager wakes
    // with a complete rig.
    rigObject.SetActive(false);
    auto& rig = rigObject.AddComponent<BattleCamManager>();
    Platform::GameObject* ground = nullptr;
    Platform::GameObject* selection = nullptr;
    Platform::GameObject* swapCam = nullptr;
    VirtualCam("GroundCam", nullptr, {0, 8, -12}, {30, 0, 0}, ground);
    VirtualCam("SelectionCam", nullptr, {-1, 6, -9}, {28, 0, 0}, selection);
    auto& swapRig = Platform::GameObject::Create("SwapRig");
    // The animator sits on the parent and the swap camera hangs below it, so moving the rig
    // carries the camera along while its own offset and tilt stay the same.
    auto& pan = swapRig.AddComponent<Platform::Animator>();
    auto controller = std::make_shared<Platform::AnimatorController>();
    Platform::AnimatorState panState;
    panState.name = "Pan";
    panState.length = 2.0f;
    // "Pan" plays through once and is not repeated.
    panState.loop = false;
    // The layer has a single state, which is also its default, and no transitions. Nothing leads
    // back to the start, so a second pan has to be played by code.
    controller->layers.push_back({"Base", {panState}, "Pan", {}});
    pan.runtimeAnimatorController(controller);
    auto& swapVcam = VirtualCam("SwapCam", &swapRig.GetTransform(), {0, 3, -6}, {20, 0, 0}, swapCam);
    rig.battleGroundCam = ground;
    rig.playerSelectionCam = selection;
    // This is the parent object, not "SwapCam" itself, so switching it takes the animator and the
    // camera together. The camera component is passed on its own two lines below.
    rig.monsterSwapCam = &swapRig;
    rig.monsterSwapAnim = &pan;
    rig.monsterSwapVirtualCamera = &swapVcam;
    rigObject.SetActive(true);

    RectTransform& canvas = SB::ScreenCanvas("BattleCanvas", 10);
    auto& managerObject = Platform::GameObject::Create("BattleManager");
    // Kept inactive until the end of Build. A manager that woke here would find no slots, buttons
    // or menus.
    managerObject.SetActive(false);
    auto& battle = managerObject.AddComponent<BattleManager>();
    battle.battleCanvas = &canvas.GetGameObject();
    battle.battleCam = &rig;

    // The index in the list is the position's number: 0 is at x = -2 and 1 at x = 2, on both
    // sides. The player's pair stands at z = -2, nearer the camera at z = -12, and its bars are
    // anchored low on the left; the other pair stands at z = 3 with its bars high on the right.
    battle.MyMonsters = {&Position("MySlot0", {-2, 0, -2}, canvas, {0.2f, 0.3f}),
                         &Position("MySlot1", {2, 0, -2}, canvas, {0.42f, 0.3f})};
    battle.OtherMonsters = {&Position("OtherSlot0", {-2, 0, 3}, canvas, {0.58f, 0.82f}),
                            &Position("OtherSlot1", {2, 0, 3}, canvas, {0.8f, 0.82f})};

    // Left active on purpose, unlike the hints below: it is what the screen shows while the battle
    // has not begun.
    battle.waitingHint =
        &LabelAt(canvas, "WaitingHint", {0.5f, 0.5f}, {0, 0}, {900, 80}, 48, "Waiting for the battle...")
             .GetGameObject();
    battle.monsterPanel = &LabelAt(canvas, "ItemTargetHint", {0.5f, 1}, {0, -160}, {900, 60}, 36,
                                   "Tap a monster to use the item on")
                               .GetGameObject();
    battle.monsterPanel->SetActive(false);
    for (int i = 0; i < 3; ++i)
        battle.battleEventTxts.emplace_back(&LabelAt(canvas, "BattleLog" + std::to_string(i), {0, 1},
                                                     {330, -40.0f - 36.0f * static_cast<float>(i)}, {620, 34},
                                                     24));
    Text& banner = LabelAt(canvas, "Banner", {0.5f, 1}, {0, -80}, {1100, 70}, 44);
    battle.abilityOverlayText = &banner;
    auto& bannerTween = banner.GetGameObject().AddComponent<Platform::TweenComponent>();
    bannerTween.target = UiScale(RectTransform::Of(banner.GetGameObject()));
    // The start is set explicitly, so each message grows from nothing even when the banner still
    // stands at full size from the one before. The menus' tweens set only their end values.
    bannerTween.startValue = glm::vec4{0, 0, 0, 0};
    bannerTween.endValue = {1, 1, 1, 0};
    bannerTween.duration = 0.2f;
    battle.abilityOverlayTween = &bannerTween;

    RectTransform& leave = SB::Placed("LeaveButton", canvas, {1, 1}, {-150, -70}, {240, 90});
    battle.LeaveButton = &SB::PushButton(leave, "Leave");

    RectTransform& options = SB::Placed("OptionsPanel", canvas, {0.5f, 0}, {0, 110}, {900, 140});
    // These ids are the handles for opening and closing the action panel; renaming one here means
    // renaming it where it is played.
    ScaleTweens(options.GetGameObject(), "OnEnter", "OnExit", 0.2f);
    battle.AbilityButon =
        &SB::PushButton(SB::Placed("AbilityButton", options, {0.5f, 0.5f}, {-300, 0}, {260, 110}), "Ability");
    battle.SwapButton =
        &SB::PushButton(SB::Placed("SwapButton", options, {0.5f, 0.5f}, {0, 0}, {260, 110}), "Swap");
    battle.InventoryButton =
        &SB::PushButton(SB::Placed("InventoryButton", options, {0.5f, 0.5f}, {300, 0}, {260, 110}), "Items");
    options.GetGameObject().SetActive(false);
    battle.optionsPanel = &options.GetGameObject();

    // The ability menu: its buttons in a row, the close button last.
    RectTransform& menuRt = Container("AbilityMenu", canvas, {0.5f, 0}, {0, 110}, {1500, 130}, true, 12);
    auto& menu = menuRt.GetGameObject().AddComponent<AbilitySelectionUI>();
    // Holds the address of a template and not a button: the ability buttons are instantiated from
    // it, while the "Back" button is made here once.
    menu.abilityButtonTemplate = std::string(AbilityButtonTemplate);
    // Only the size is set, since the row decides the position. At their own widths five ability
    // buttons of 240, this one of 160 and five gaps of 12 take 1420 of the row's 1500.
    RectTransform& menuClose = RectTransform::Create("AbilityClose", &menuRt);
    menuClose.SetSizeDelta({160, 120});
    menu.closeBtn = &SB::PushButton(menuClose, "Back");
    // The same object as the manager's optionsPanel, so the menu can bring the action panel back
    // itself. Both act on one active state.
    menu.abilityBtn = &options.GetGameObject();
    // The hint is a child of the canvas and not of the menu: the row would otherwise lay it out
    // among the buttons, and hiding the menu would hide the hint too. It has to be switched on its
    // own.
    menu.selectMonsterHint =
        &LabelAt(canvas, "SelectTargetHint", {0.5f, 1}, {0, -160}, {900, 60}, 36, "Tap a monster to target")
             .GetGameObject();
    menu.selectMonsterHint->SetActive(false);
    menuRt.GetGameObject().SetActive(false);
    battle.abilitySelection = &menu;

    // The swap menu.
    SB::Modal swapModal = SB::ModalPanel("SwapMenu", canvas, {1500, 860});
    // Inactive until opened: it wakes, wiring its buttons, once they are set.
    swapModal.panel.GetGameObject().SetActive(false);
    auto& swap = swapModal.panel.GetGameObject().AddComponent<MonsterSwapUI>();
    // The tweens scale the window, while the MonsterSwapUI sits on the panel, so the ids have to
    // be sought on the window's object.
    ScaleTweens(swapModal.window.GetGameObject(), "OnEnterSwap", "OnExitSwap", 0.2f);
    RectTransform& w = swapModal.window;
    swap.currentTeamMonster = &PanelAt<MonsterMinPanelUI>(w, "CurrentMonster", {0, 1}, {230, -100});
    swap.teamMonster = &PanelAt<MonsterMinPanelUI>(w, "TeamMonster", {0, 1}, {230, -250});
    // A column for two tiles: 70 + 6 + 70 = 146 of its height of 160.
    swap.currentMonAbilityContainer =
        &Container("CurrentAbilities", w, {0, 1}, {230, -400}, {400, 160}, false, 6).GetGameObject();
    // Three reserve buttons at their own width fit here: 3 x 380 + 2 x 12 = 1164 of 1300. A fourth
    // would need 1556.
    swap.squadContainer = &Container("Squad", w, {0.5f, 0}, {0, 120}, {1300, 140}, true, 12).GetGameObject();
    swap.selectedMonsterUI = &PanelAt<MonsterDetailPanelUI>(w, "SelectedMonster", {1, 1}, {-400, -100});
    swap.selectedMonsterUI->GetGameObject().SetActive(false);
    swap.selectedMonAbilityContainer =
        &Container("SelectedAbilities", w, {1, 1}, {-400, -300}, {400, 220}, false, 6).GetGameObject();
    // One tile template serves both lists, so a change to it shows for the current and the
    // selected monster alike.
    swap.abilityUIMTemplate = swap.abilityUILTemplate = std::string(AbilityTileTemplate);
    swap.monsterBtnUITemplate = std::string(ReserveButtonTemplate);
    swap.chooseBtn = &SB::PushButton(SB::Placed("ChooseButton", w, {1, 0}, {-200, 60}, {300, 90}), "Choose");
    swap.closeBtn = &SB::PushButton(SB::Placed("SwapClose", w, {0, 0}, {200, 60}, {300, 90}), "Back");
    swapModal.panel.GetGameObject().SetActive(false);
    battle.monsterSwap = &swap;

    // The result screen.
    SB::Modal resultModal = SB::ModalPanel("ResultScreen", canvas, {1500, 860});
    // Switched off before the component is added, for the same reason as the swap menu: closeBtn
    // is set only further down, and the component must not wake before that.
    resultModal.panel.GetGameObject().SetActive(false);
    auto& result = resultModal.panel.GetGameObject().AddComponent<BattleResultUI>();
    RectTransform& r = resultModal.window;
    result.resultLabel = &LabelAt(r, "ResultText", {0.5f, 1}, {0, -50}, {1200, 70}, 52);
    result.teamMonster0 = &PanelAt<MonsterMinPanelUI>(r, "TeamMonster0", {0.5f, 1}, {-350, -180});
    result.teamMonster1 = &PanelAt<MonsterMinPanelUI>(r, "TeamMonster1", {0.5f, 1}, {350, -180});
    // The two panels start hidden, so a place without a monster does not show an empty frame.
    result.teamMonster0->GetGameObject().SetActive(false);
    result.teamMonster1->GetGameObject().SetActive(false);
    result.abilityContainer0 =
        &Container("Abilities0", r, {0.5f, 1}, {-350, -380}, {400, 220}, false, 6).GetGameObject();
    result.abilityContainer1 =
        &Container("Abilities1", r, {0.5f, 1}, {350, -380}, {400, 220}, false, 6).GetGameObject();
    result.squadContainer =
        &Container("ResultSquad", r, {0.5f, 0}, {0, 200}, {1300, 140}, true, 12).GetGameObject();
    // Tiles and squad panels are created from these addresses, so Register must have run before
    // the screen is filled.
    result.abilityUIMTemplate = std::string(AbilityTileTemplate);
    result.squadMonsterTemplate = std::string(MonsterPanelTemplate);
    result.closeBtn = &SB::PushButton(SB::Placed("ResultClose", r, {0.5f, 0}, {0, 70}, {300, 90}), "Close");
    resultModal.panel.GetGameObject().SetActive(false);
    battle.BattleResultUI = &result;

    // The effects are attached while the manager is still inactive, so they are in place when it
    // wakes on the next line.
    AddEffectsTo(battle);
    managerObject.SetActive(true);
}

// Built from EncounterObject's folder and extension, so the battle and the world look for a
// species' model at the same address. Type 7 gives the folder, then "7", then the extension.
std::string BattleScene::ModelAddress(std::int32_t type) {
    return std::string(Level::EncounterObject::ModelFolder) + std::to_string(type) +
           std::string(Level::EncounterObject::TemplateExtension);
}

// A monster drawn by code until the content has pictures: a body of the species' colour, 160 x 200
// pixels (1.6 x 2 world units, the size of the model's collider), with two eyes.
std::shared_ptr<const Platform::Sprite> BattleScene::ModelPicture(glm::vec4 color) {
    auto sprite = std::make_shared<Platform::Sprite>();
    sprite->Size = {160, 200};
    // Clamped first, since a component outside 0 to 1 would not fit a byte. The conversion cuts
    // off the fraction: 0.9 becomes 229.
    const auto c = glm::u8vec4(glm::clamp(color, 0.0f, 1.0f) * 255.0f);
    sprite->Pixels.reserve(160 * 200 * 4);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x) {
            // Scales the pixel so that the body is the unit circle: an ellipse centred on (80,
            // 105) with radii 78 and 95. At x = 2 and y = 105 p is (-1, 0), just on the edge; at x
            // = 0 the pixel lies outside.
            const glm::vec2 p{(static_cast<float>(x) - 80.0f) / 78.0f,
                              (static_cast<float>(y) - 105.0f) / 95.0f};
            const bool body = glm::dot(p, p) <= 1.0f;
            // The absolute value folds the picture along x = 80, so one test draws both eyes.
            // Their centres are (52, 70) and (108, 70), with a radius of 10, since 100 is the
            // squared distance.
            const glm::vec2 eye{std::fabs(static_cast<float>(x) - 80.0f) - 28.0f,
                                static_cast<float>(y) - 70.0f};
            const bool isEye = body && glm::dot(eye, eye) <= 100.0f;
            const glm::u8vec4 px = !body ? glm::u8vec4(0) : isEye ? glm::u8vec4(20, 20, 30, 255) : c;
            // Four bytes per pixel, row after row, 128000 in all as reserved. Pixels outside the
            // body are 0 in alpha too, so the field shows through.
            sprite->Pixels.insert(sprite->Pixels.end(), {px.r, px.g, px.b, px.a});
        }
    return sprite;
}

void BattleScene::RegisterModel(std::int32_t type, glm::vec4 color) {
    // The builder runs later, long after this call, so type and colour are captured by value. It
    // draws a new picture for each model it builds.
    Platform::Templates::Register(ModelAddress(type), [type, color](Platform::GameObject& root) {
        root.SetName("Monster" + std::to_string(type));
        auto& look = root.AddComponent<Platform::SpriteRenderer>();
        look.sprite = ModelPicture(color);
        auto controller = std::make_shared<Platform::AnimatorController>();
        Platform::AnimatorState idle, attack;
        idle.name = "Idle";
        attack.name = "Attack";
        attack.length = 0.5f;
        attack.loop = false;
        Platform::AnimatorTransition toAttack, back;
        toAttack.to = "Attack";
        // The condition names the trigger declared below; the two strings must stay equal, or the
        // attack would never start.
        toAttack.conditions = {{Platform::AnimatorConditionMode::If, "NormalAttack", 0.0f}};
        back.from = "Attack";
        back.to = "Idle";
        // The way back has no condition: the attack is left by its exit time, so no code has to
        // end it.
        back.hasExitTime = true;
        controller->layers.push_back({"Base", {idle, attack}, "Idle", {toAttack, back}});
        Platform::AnimatorControllerParameter trigger;
        trigger.name = "NormalAttack";
        trigger.type = Platform::AnimatorControllerParameterType::Trigger;
        controller->parameters = {trigger};
        root.AddComponent<Platform::Animator>().runtimeAnimatorController(controller);
    });
}

void BattleScene::Register() {
    // The templates and effects go in together with the scene, so they are known by the time Build
    // hands their addresses to the menus.
    RegisterTemplates();
    EffectTemplates::RegisterBattleEffects();
    Platform::SceneManager::Register(
        std::string(Name), [](Platform::Scene scene) { Build(scene); }, true);
}

// A further species needs its own RegisterModel call here, and its abilities an entry among the
// effects below.
void RegisterBattle() {
    BattleScene::Register();
    // The species of the local sandbox, whose catalog lists their model templates without files.
    BattleScene::RegisterModel(1, {0.9f, 0.43f, 0.16f, 1.0f});
    BattleScene::RegisterModel(2, {0.35f, 0.7f, 0.27f, 1.0f});
    BattleScene::RegisterModel(3, {0.24f, 0.51f, 0.86f, 1.0f});
    // Their abilities' effects, listed without files too: a strike each, the ultimate with the camera's
    // fly-by round the target, the rest none (a rest plays the battle's own "resting").
    EffectTemplates::RegisterAbilityEffects({"Tackle", "Flame Burst", "Vine Lash", "Tide Spray"});
    EffectTemplates::RegisterAbilityEffect("Starfall", EffectTemplates::Kind::CameraStrike);
    EffectTemplates::RegisterAbilityEffect("Rest", EffectTemplates::Kind::Plain);
}

}  // namespace Harrowlane::Core::Battle
