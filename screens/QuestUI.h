#pragma once
// The quest tracker of the "ingame" overlay: one row per tracked story or daily quest, filled by the
// quest manager, stacked in a container in the order they were added.
//
// The scene sets questTrackerUITemplate (the template address of one row; the label of its first child
// shows the quest's title) and questTrackerContainer (the rectangle whose layout group stacks the rows).
// Without them the tracker keeps its rows only (Rows()), so the managers' tests run without widgets.
// A rebuild (AddQuestUIs) destroys every row under the container, inactive ones included, before it adds
// the list's. The treasure-hunt quest's row also shows the HUD's map button. The new-quest and
// completed popups come with the quest screens; Clear has nothing to close yet.
//
// A quest of no type or a global one gets no row; updating or removing a quest without a row is a
// warning and changes nothing.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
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

    void Init(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override {
        AddQuestUIs(quests);
    }
    void AddQuestUIs(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override;
    // Global quests (and quests of no type) get no row.
    void AddQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void UpdateQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void RemoveQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void Clear() override {}
    // The container's layout, laid out at once.
    void RebuildLayout();

    const std::vector<Row>& Rows() const { return rows_; }

private:
    // The row's widget from the template under the container, showing title; none without either.
    Platform::GameObject* MakeWidget(const std::string& title);
    static void ShowTitle(Platform::GameObject* widget, const std::string& title);

    std::vector<Row> rows_;
};
