#pragma once
// The remote overlay scene "Quest": the quest journal (QuestScreen) on a canvas above the world UI, and
// the templates of its list entries, reward lines and objective lines. Remote: it loads only when the
// content catalog lists it as a scene.
//
// Layout, at a reference resolution of 1920 x 1080:
//   left      ListContainer: StoryTitle, the story entries, DailyTitle, the daily entries, stacked down
//   right     QuestDetails: QuestTitle, QuestDescription, TasksContainer (objective lines), RewardsContainer
//   (the
//             XP and Coins lines, RewardTitle, the item lines)
//   bottom    ClaimRewardsButton; CloseButton top right
#include <string_view>

#include "platform/engine/Scene.h"

struct QuestScene {
    static constexpr std::string_view Name = "Quest";
    // Above the world UI, below the notification overlay.
    static constexpr int SortingOrder = 20;
    static constexpr std::string_view ListItemTemplate = "UI/Quest/QuestListItem";
    static constexpr std::string_view RewardItemTemplate = "UI/Quest/QuestRewardItem";
    static constexpr std::string_view TaskItemTemplate = "UI/Quest/QuestTaskItem";

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the templates (again, if already registered).
    static void Register();
};
