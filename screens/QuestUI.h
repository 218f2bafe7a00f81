#pragma once
// The quest tracker of the "ingame" overlay: one row per tracked story or daily quest, filled by the
// quest manager, stacked in a container in the order they were added.
//
// The scene sets questTrackerUITemplate (the template address of one row; the label of its first child
// shows the quest's title) and questTrackerContainer (the rectangle whose layout group stacks the rows).
// Without them the tracker keeps its rows only (Rows()), so the managers' tests run without widgets.
// A rebuild (AddQuestUIs) destroys every row under the container, inactive ones included, before it adds
// the list's. The treasure-hunt quest's row also shows the HUD's map button.
//
// Two popups: the new-quest one (title "New Quest: <title>", the description, and the treasure-hunt
// icon for that quest only) and the quest-completed one (the title). Each close button hides its popup;
// Clear hides both and leaves the rows. The quest manager opens neither today; IsQuestUIOn tells whether
// one is up. The close buttons are wired while the tracker is enabled.
//
// A quest of no type or a global one gets no row; updating or removing a quest without a row is a
// warning and changes nothing.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/controls/QuestUIControl.h"

class QuestUI : public Platform::Component, public Harrowlane::Core::Managers::QuestUIControl {
public:
    struct Row {
        std::string id;
        std::string storyId;
        std::string title;
        Platform::Ref<Platform::GameObject> widget;  // none without a container
    };

    std::string TypeName() const override { return "QuestUI"; }

    std::string questTrackerUITemplate;
    Platform::Ref<Platform::UI::RectTransform> questTrackerContainer;
    // The new-quest popup.
    Platform::Ref<Platform::GameObject> newQuestPanel;
    Platform::Ref<Platform::UI::Text> newQuestTitle;
    Platform::Ref<Platform::UI::Text> newQuestDescription;
    Platform::Ref<Platform::UI::Button> newQuestCloseButton;
    Platform::Ref<Platform::GameObject> questIcon;
    // The quest-completed popup.
    Platform::Ref<Platform::GameObject> questCompletePanel;
    Platform::Ref<Platform::UI::Text> questCompleteTitle;
    Platform::Ref<Platform::UI::Button> questCompleteCloseButton;

    void Init(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override {
        AddQuestUIs(quests);
    }
    void AddQuestUIs(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override;
    // Global quests (and quests of no type) get no row.
    void AddQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void UpdateQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void RemoveQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    // Both popups hidden; the rows stay until the next rebuild.
    void Clear() override;
    void ShowNewQuest(const Harrowlane::Core::Data::QuestUIData& quest);
    void ShowQuestCompleted(const Harrowlane::Core::Data::QuestUIData& quest);
    // Either popup is up.
    bool IsQuestUIOn() const;
    // The container's layout, laid out at once.
    void RebuildLayout();

    const std::vector<Row>& Rows() const { return rows_; }

protected:
    void OnEnable() override;
    void OnDisable() override { subscriptions_.Clear(); }

private:
    // The row's widget from the template under the container, showing title; none without either.
    Platform::GameObject* MakeWidget(const std::string& title);
    static void ShowTitle(Platform::GameObject* widget, const std::string& title);

    std::vector<Row> rows_;
    Platform::Subscriptions subscriptions_;
};
