/*
 * Builds the quest journal's objects in code and wires them to the components that drive them.
 * Register hands the scene builder and three template builders to the platform. When the scene is
 * built, Build creates the canvas, adds a QuestScreen to the content rectangle and fills its
 * references and template addresses. QuestScreen later instantiates the templates by those
 * addresses, one widget per quest, reward or objective. Each template builder likewise fills the
 * references of the component it adds, so an object made here must be assigned to its field before
 * the component can use it.
 */
#include "screens/QuestScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/UI.h"
#include "screens/QuestScreen.h"
#include "screens/QuestWidgets.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kEntry{0.16f, 0.18f, 0.26f, 1.0f};
constexpr Color kSelected{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kIconBack{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kScreenBack{0.1f, 0.1f, 0.13f, 1.0f};

// The group positions the children, which is why rectangles placed inside a stack are given the
// offset {0, 0}.
VerticalLayoutGroup& Stack(RectTransform& rt, float spacing) {
    auto& stack = rt.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.spacing = spacing;
    stack.childAlignment = TextAlignment::TopLeft;
    return stack;
}

void BuildListItem(GameObject& root) {
    root.SetName("QuestListItem");
    RectTransform& entry = RectTransform::Of(root);
    entry.SetSizeDelta({620.0f, 90.0f});
    auto& item = root.AddComponent<QuestListItem>();
    // Made before Face, so it lies behind it and shows only as a rim: (628 - 620) / 2 = 4 units at
    // the sides and (98 - 90) / 2 = 4 above and below.
    RectTransform& highlight = Placed("Highlight", entry, {0.5f, 0.5f}, {0.0f, 0.0f}, {628.0f, 98.0f});
    Picture(highlight, kSelected);
    highlight.GetGameObject().SetActive(false);
    item.Highlight = &highlight.GetGameObject();
    // The button sits on this face, which covers the whole entry, and not on the root that carries
    // the QuestListItem.
    RectTransform& face = Stretched("Face", entry);
    TapTarget(face, kEntry);
    item.SelectButton = face.GetGameObject().AddComponent<Button>();
    // A strip on the left edge, 12 units wide. The title starts at 30, so the two never overlap.
    RectTransform& selected = Placed("Selected", entry, {0.0f, 0.5f}, {0.0f, 0.0f}, {12.0f, 90.0f});
    Picture(selected, kSelected);
    selected.GetGameObject().SetActive(false);
    item.Selected = &selected.GetGameObject();
    item.Title = Label(Placed("Title", entry, {0.0f, 0.5f}, {30.0f, 0.0f}, {570.0f, 80.0f}), 34.0f,
                       TextAlignment::Left);
}

void BuildRewardItem(GameObject& root) {
    root.SetName("QuestRewardItem");
    RectTransform& line = RectTransform::Of(root);
    line.SetSizeDelta({900.0f, 70.0f});
    auto& item = root.AddComponent<QuestRewardItem>();
    RectTransform& highlight = Stretched("Highlight", line);
    Picture(highlight, kSelected);
    highlight.GetGameObject().SetActive(false);
    item.Highlight = &highlight.GetGameObject();
    // kIconBack has alpha 0, so a line given no icon path shows no blank square here.
    item.Icon = Picture(Placed("Icon", line, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}), kIconBack);
    item.TitleText = Label(Placed("TitleText", line, {0.0f, 0.5f}, {80.0f, 0.0f}, {600.0f, 64.0f}), 32.0f,
                           TextAlignment::Left);
    // Anchored to the right edge. On a 900 wide line the icon takes 0 to 64, the title 80 to 680
    // and the amount 700 to 900.
    item.AmountText = Label(Placed("AmountText", line, {1.0f, 0.5f}, {0.0f, 0.0f}, {200.0f, 64.0f}), 32.0f,
                            TextAlignment::Right);
}

void BuildTaskItem(GameObject& root) {
    root.SetName("QuestTaskItem");
    RectTransform& line = RectTransform::Of(root);
    line.SetSizeDelta({900.0f, 56.0f});
    auto& item = root.AddComponent<QuestTaskItem>();
    // A plain coloured square: QuestTaskItem::Init sets only the title.
    item.Icon = Picture(Placed("Icon", line, {0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}), kSelected);
    item.Title = Label(Placed("Title", line, {0.0f, 0.5f}, {60.0f, 0.0f}, {840.0f, 52.0f}), 30.0f,
                       TextAlignment::Left);
}

}  // namespace

void QuestScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("QuestCanvas", SortingOrder);
    // The whole screen takes the taps, so nothing of the world UI below answers while it is open.
    RectTransform& content = Stretched("Quest", canvas);
    TapTarget(content, kScreenBack);
    // Put on the object before the QuestScreen is added, since its Awake collects the tweens of
    // this same object.
    FadeTweens(content, 0.3f);
    // The references below must be set by the time OnEnable runs: it skips an empty button
    // reference and does not come back to wire it.
    auto& screen = content.GetGameObject().AddComponent<QuestScreen>();
    screen.QuestListItemTemplate = std::string(ListItemTemplate);
    screen.QuestRewardItemTemplate = std::string(RewardItemTemplate);
    screen.QuestTaskItemTemplate = std::string(TaskItemTemplate);

    // The columns share the 1920 width: the list spans 60 to 680 and the details 760 to 1860,
    // which leaves 60 free on either side.
    RectTransform& list = Placed("ListContainer", content, {0.0f, 1.0f}, {60.0f, -140.0f}, {620.0f, 900.0f});
    Stack(list, 10.0f);
    screen.ListContainer = list;
    // Both headers start inside the list, but QuestScreen::ShowQuests takes them out and puts back
    // those whose section has entries.
    RectTransform& story = Placed("StoryTitle", list, {0.0f, 1.0f}, {0.0f, 0.0f}, {620.0f, 60.0f});
    Label(story, 38.0f, TextAlignment::Left, "Story");
    screen.StoryTitle = &story.GetGameObject();
    RectTransform& daily = Placed("DailyTitle", list, {0.0f, 1.0f}, {0.0f, 0.0f}, {620.0f, 60.0f});
    Label(daily, 38.0f, TextAlignment::Left, "Daily");
    screen.DailyTitle = &daily.GetGameObject();

    // Starts 140 down and is 780 high, so it ends at 920. The claim button's top is at 1080 - 40 -
    // 110 = 930, just below it.
    RectTransform& details =
        Placed("QuestDetails", content, {0.0f, 1.0f}, {760.0f, -140.0f}, {1100.0f, 780.0f});
    Stack(details, 16.0f);
    screen.QuestDetailsRect = details;
    screen.Title = Label(Placed("QuestTitle", details, {0.0f, 1.0f}, {0.0f, 0.0f}, {1100.0f, 70.0f}), 48.0f,
                         TextAlignment::Left);
    screen.Description =
        Label(Placed("QuestDescription", details, {0.0f, 1.0f}, {0.0f, 0.0f}, {1100.0f, 150.0f}), 32.0f,
              TextAlignment::TopLeft);
    RectTransform& tasks = Placed("TasksContainer", details, {0.0f, 1.0f}, {0.0f, 0.0f}, {1100.0f, 240.0f});
    Stack(tasks, 6.0f);
    // One rectangle fills both references: the first is the parent of the objective lines, the
    // second is what RebuildLayout lays out again.
    screen.TasksContainer = tasks;
    screen.TasksContainerRect = tasks;
    RectTransform& rewards =
        Placed("RewardsContainer", details, {0.0f, 1.0f}, {0.0f, 0.0f}, {1100.0f, 300.0f});
    Stack(rewards, 6.0f);
    screen.RewardsContainer = rewards;
    RectTransform& heading = Placed("RewardTitle", rewards, {0.0f, 1.0f}, {0.0f, 0.0f}, {900.0f, 50.0f});
    Label(heading, 32.0f, TextAlignment::Left, "Items");
    // Hidden until ShowRewards finds item rewards. It carries no QuestRewardItem, so clearing the
    // reward lines leaves it in place.
    heading.GetGameObject().SetActive(false);
    screen.RewardTitle = &heading.GetGameObject();

    screen.ClaimRewardsButton = PushButton(
        Placed("ClaimRewardsButton", content, {1.0f, 0.0f}, {-60.0f, 40.0f}, {420.0f, 110.0f}), "Claim");
    screen.CloseButton =
        PushButton(Placed("CloseButton", content, {1.0f, 1.0f}, {-30.0f, -30.0f}, {260.0f, 80.0f}), "Close");
}

void QuestScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    // Build copies these same constants into the screen's template fields, so both sides keep
    // matching when an address changes.
    Platform::Templates::Register(std::string(ListItemTemplate), &BuildListItem);
    Platform::Templates::Register(std::string(RewardItemTemplate), &BuildRewardItem);
    Platform::Templates::Register(std::string(TaskItemTemplate), &BuildTaskItem);
}
