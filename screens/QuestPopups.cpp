/*
 * Builds two modal popups, for a new quest and for a completed one, and stores in QuestUI the
 * widgets it needs to fill, show and close them. Both start switched off.
 */
#include "screens/QuestPopups.h"

#include "platform/ui/UI.h"
#include "screens/QuestUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kIcon{0.78f, 0.68f, 0.48f, 1.0f};

}  // namespace

void BuildQuestPopups(RectTransform& canvas, QuestUI& quests) {
    // ModalPanel returns the outer panel and the window inside it. Content goes into the window,
    // while the outer panel is what gets switched on and off, so both disappear together.
    auto [fresh, window] = ModalPanel("NewQuestPanel", canvas, {900.0f, 520.0f});
    RectTransform& icon = Placed("QuestIcon", window, {0.0f, 1.0f}, {30.0f, -30.0f}, {96.0f, 96.0f});
    Picture(icon, kIcon);
    quests.questIcon = &icon.GetGameObject();
    // Shifted 60 to the right to clear the icon: in the 900 wide window the title spans 160 to
    // 860, and the icon ends at 126.
    quests.newQuestTitle = Label(Placed("Title", window, {0.5f, 1.0f}, {60.0f, -40.0f}, {700.0f, 72.0f}),
                                 48.0f, TextAlignment::Left);
    quests.newQuestDescription =
        Label(Placed("Description", window, {0.5f, 0.5f}, {0.0f, 20.0f}, {820.0f, 220.0f}), 36.0f,
              TextAlignment::TopLeft);
    quests.newQuestCloseButton =
        PushButton(Placed("NewQuestClose", window, {0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 96.0f}), "OK");
    fresh.GetGameObject().SetActive(false);
    quests.newQuestPanel = &fresh.GetGameObject();

    auto [done, doneWindow] = ModalPanel("QuestCompletePanel", canvas, {800.0f, 400.0f});
    // Fixed text, so QuestUI gets no reference to it.
    Label(Placed("Header", doneWindow, {0.5f, 1.0f}, {0.0f, -30.0f}, {740.0f, 64.0f}), 44.0f,
          TextAlignment::Top, "Quest completed");
    quests.questCompleteTitle =
        Label(Placed("Title", doneWindow, {0.5f, 0.5f}, {0.0f, 20.0f}, {740.0f, 80.0f}), 40.0f,
              TextAlignment::Center);
    quests.questCompleteCloseButton = PushButton(
        Placed("QuestCompleteClose", doneWindow, {0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 96.0f}), "OK");
    done.GetGameObject().SetActive(false);
    quests.questCompletePanel = &done.GetGameObject();
}
