#pragma once
// The quest journal, the menu screen of the overlay "Quest": on the left the player's unfinished story
// quests and every daily quest, under their two headers; on the right the selected quest's title,
// description, objectives and rewards, and the claim of a completed quest.
//
// Lifecycle. Wake: the open sound; the first frame restarts the "OnEnter" tweens. Enable: subscribes the
// store's OnQuest and the buttons, and builds the list. Disable: the subscriptions end.
//
// Every quest update rebuilds the list from the store and selects its first entry. A rebuild with no
// entries selects nothing: the claim is off and sends nothing, while the detail labels keep what they
// showed. A claim sends ClaimQuest for the selected quest once per press and changes nothing until the
// server's update; a refused claim leaves the screen as it is (the room shows the server's error).
// Global quests and quests of no type are never listed. A name the configuration lacks (an objective's
// species, item or character, a reward item) shows as its id. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/data/QuestData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/QuestWidgets.h"
#include "shell/ui/ScreenBuild.h"

class QuestScreen : public Platform::Component {
public:
    using QuestPtr = std::shared_ptr<Backend::Gloamkin::Data::QuestData>;

    static constexpr std::string_view SceneName = "Quest";

    std::string TypeName() const override { return "QuestScreen"; }

    Platform::Ref<Platform::UI::Button> CloseButton, ClaimRewardsButton;
    Platform::Ref<Platform::UI::Text> Title, Description;
    Platform::Ref<Platform::UI::RectTransform> ListContainer, TasksContainer, RewardsContainer;
    Platform::Ref<Platform::GameObject> StoryTitle, DailyTitle, RewardTitle;
    Platform::Ref<Platform::UI::RectTransform> QuestDetailsRect, TasksContainerRect;
    // Template addresses.
    std::string QuestListItemTemplate, QuestRewardItemTemplate, QuestTaskItemTemplate;

    const QuestPtr& SelectedQuest() const { return selectedQuest_; }
    const std::vector<Platform::Ref<QuestListItem>>& QuestWidgets() const { return questWidgets_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowQuests();
    void AddEntry(const QuestPtr& quest);
    void OnQuestClicked(QuestListItem& entry);
    void OnQuestSelected(QuestListItem& entry);
    void ShowRewards(const Backend::Gloamkin::Data::QuestData& quest);
    void AddReward(const std::string& title, int amount, const std::string& iconPath);
    void OnClaimRewards();
    void OnClose();
    void OnQuestData(const QuestPtr& data);
    static Platform::Routine RebuildLayout(Platform::Ref<QuestScreen> self);

    QuestPtr selectedQuest_;
    std::vector<Platform::Ref<QuestListItem>> questWidgets_;
    bool closing_ = false;
    Harrowlane::Core::UI::ScreenBuild::TweenRefs entryTweens_, exitTweens_;
    Platform::Subscriptions subscriptions_;
};
