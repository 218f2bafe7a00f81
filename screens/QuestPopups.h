#pragma once
// The quest tracker's two popups on the "ingame" canvas, both modal and hidden at first:
//   NewQuestPanel       a 900 x 520 window: QuestIcon (the treasure hunt's), Title, Description and
//                       NewQuestClose
//   QuestCompletePanel  a 800 x 400 window: "Quest completed", Title and QuestCompleteClose
#include "platform/ui/RectTransform.h"

class QuestUI;

void BuildQuestPopups(Platform::UI::RectTransform& canvas, QuestUI& quests);
