#pragma once
// The quest tracker of the "ingame" overlay: one row per tracked story or daily quest, filled by the
// quest manager. For now the rows are kept as (quest id, story id, title); their widgets and the
// new-quest and completed popups come with the HUD's screens.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "shell/controls/QuestUIControl.h"

class QuestUI : public Platform::Component, public Harrowlane::Core::Managers::QuestUIControl {
public:
    struct Row {
        std::string id;
        std::string storyId;
        std::string title;
    };

    std::string TypeName() const override { return "QuestUI"; }

    void Init(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override {
        AddQuestUIs(quests);
    }
    void AddQuestUIs(const std::vector<Harrowlane::Core::Data::QuestUIData>& quests) override;
    // Global quests (and quests of no type) get no row.
    void AddQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void UpdateQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void RemoveQuestUI(const Harrowlane::Core::Data::QuestUIData& quest) override;
    void Clear() override {}

    const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};
