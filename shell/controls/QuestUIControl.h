#pragma once
// What the quest manager asks of the quest tracker of the "ingame" overlay: one row per tracked quest.
// The tracker is a screen, above the shell, so the manager never names it: the tracker implements this
// interface and Find() answers the loaded one.
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).
#include <vector>

#include "shell/controls/LoadedControl.h"
#include "shell/data/QuestUIData.h"

namespace Harrowlane::Core::Managers {

class QuestUIControl : public LoadedControl<QuestUIControl> {
public:
    virtual ~QuestUIControl() = default;

    // The world UI stands: every row rebuilt from the list.
    virtual void Init(const std::vector<Data::QuestUIData>& quests) = 0;
    // Every row replaced by the list's.
    virtual void AddQuestUIs(const std::vector<Data::QuestUIData>& quests) = 0;
    virtual void AddQuestUI(const Data::QuestUIData& quest) = 0;
    // The quest's row takes the new title.
    virtual void UpdateQuestUI(const Data::QuestUIData& quest) = 0;
    virtual void RemoveQuestUI(const Data::QuestUIData& quest) = 0;
    // The world UI is cleared: the popups close (the rows stay until the next rebuild).
    virtual void Clear() = 0;

protected:
    QuestUIControl() = default;
    QuestUIControl(const QuestUIControl&) = default;
    QuestUIControl& operator=(const QuestUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
