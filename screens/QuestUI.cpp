/*
 * Keeps the quest tracker's rows and its two popups. Calls made through the control interface
 * change rows_ and the widgets under the container together, matching rows by quest id, and lay
 * the container out again when a widget is added or removed. The rows are the record, and a row
 * may exist without a widget. The popups are independent of the rows: they are filled and shown on
 * request, and closing one asks the world UI for the next pending quest event.
 */
#include "screens/QuestUI.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Text.h"
#include "screens/HUDUI.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/Shell.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/UIManager.h"

using Harrowlane::Core::Data::QuestUIData;

namespace {

// Gone from the layout at once (a destroyed object stays a child until the end of the frame), then gone.
void Discard(Platform::GameObject& widget) {
    widget.SetActive(false);
    Platform::Destroy(widget);
}

// An empty reference is ignored here and in SetText, and Shown counts it as hidden, so the tracker
// also works with no popups attached.
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(active);
}

void SetText(const Platform::Ref<Platform::UI::Text>& label, std::string text) {
    if (Platform::UI::Text* l = label.Get())
        l->SetText(std::move(text));
}

bool Shown(const Platform::Ref<Platform::GameObject>& object) {
    return object && object->ActiveSelf();
}

}  // namespace

void QuestUI::OnEnable() {
    // The handler keeps a reference to the panel field itself, not a copy, and reads it when the
    // button is pressed. Pass only members of this component: a temporary would dangle.
    const auto closeTo = [this](const Platform::Ref<Platform::GameObject>& panel) {
        return [this, &panel] {
            // Hidden before the pending events are asked for, so IsQuestUIOn no longer counts this
            // popup when they are handled.
            SetActive(panel, false);
            if (auto* ui = Harrowlane::Core::Shell::WorldUI())
                ui->ShowPendingQuestEvents();
        };
    };
    if (Platform::UI::Button* close = newQuestCloseButton.Get())
        subscriptions_ += close->onClick.Subscribe(closeTo(newQuestPanel));
    if (Platform::UI::Button* close = questCompleteCloseButton.Get())
        subscriptions_ += close->onClick.Subscribe(closeTo(questCompletePanel));
}

void QuestUI::Clear() {
    SetActive(newQuestPanel, false);
    SetActive(questCompletePanel, false);
}

void QuestUI::ShowNewQuest(const QuestUIData& quest) {
    // The texts and icon are set before the panel is activated, so it does not come up with the
    // previous quest's content. The icon is set both ways, since an earlier quest may have left it
    // on.
    SetText(newQuestTitle, "New Quest: " + quest.title);
    SetText(newQuestDescription, quest.description);
    SetActive(questIcon, quest.StoryId() == Harrowlane::Core::Managers::QuestManager::TreasureHuntStoryId);
    SetActive(newQuestPanel, true);
}

void QuestUI::ShowQuestCompleted(const QuestUIData& quest) {
    SetText(questCompleteTitle, quest.title);
    SetActive(questCompletePanel, true);
}

bool QuestUI::IsQuestUIOn() const {
    return Shown(newQuestPanel) || Shown(questCompletePanel);
}

void QuestUI::AddQuestUIs(const std::vector<QuestUIData>& quests) {
    rows_.clear();
    if (Platform::UI::RectTransform* container = questTrackerContainer.Get()) {
        // Walks the container's children and not rows_, so children that belong to no row go as
        // well. The list is taken before anything is discarded.
        const std::vector<Platform::Transform*> children =
            container->GetGameObject().GetTransform().Children();
        for (Platform::Transform* child : children)
            Discard(child->GetGameObject());
    }
    for (const auto& quest : quests)
        AddQuestUI(quest);
}

// The id is not looked up first: adding the same quest twice gives two rows, and updating or
// removing then finds the earlier one.
void QuestUI::AddQuestUI(const QuestUIData& quest) {
    if (!quest.data)
        return;
    const auto type = quest.data->Type();
    if (type == Backend::Gloamkin::Data::QuestType::None ||
        type == Backend::Gloamkin::Data::QuestType::Global)
        return;
    const std::string storyId = quest.StoryId();
    Platform::Log::Warning("AddQuestUI {}", Platform::Log::OneLine(storyId));
    // The row is stored even when MakeWidget returns null, which keeps Rows() complete without a
    // container or template.
    rows_.push_back({quest.Id(), storyId, quest.title, MakeWidget(quest.title)});
    RebuildLayout();
    // For this story only, the quest is also handed to the HUD's map. With no HUD or no map on it
    // the step is skipped and the row stays.
    if (storyId == Harrowlane::Core::Managers::QuestManager::TreasureHuntStoryId)
        if (auto* hud = Platform::FindObjectOfType<HUDUI>())
            if (TreasureHuntQuest* map = hud->treasureHunt.Get())
                map->QuestInit(*quest.data);
}

Platform::GameObject* QuestUI::MakeWidget(const std::string& title) {
    Platform::UI::RectTransform* container = questTrackerContainer.Get();
    if (!container || questTrackerUITemplate.empty())
        return nullptr;
    Platform::GameObject* widget =
        Platform::Templates::Instantiate(questTrackerUITemplate, container->GetGameObject().GetTransform());
    ShowTitle(widget, title);
    return widget;
}

void QuestUI::ShowTitle(Platform::GameObject* widget, const std::string& title) {
    if (!widget)
        return;
    // Only the first child is looked at. A template whose first child has no Text keeps its own
    // label.
    Platform::Transform* first = widget->GetTransform().GetChild(0);
    if (auto* label = first ? first->GetGameObject().GetComponent<Platform::UI::Text>() : nullptr)
        label->SetText(title);
}

void QuestUI::UpdateQuestUI(const QuestUIData& quest) {
    auto row = std::ranges::find_if(rows_, [&](const Row& r) { return r.id == quest.Id(); });
    if (row == rows_.end()) {
        Platform::Log::Warning("Failed to update quest ui");
        return;
    }
    // Only the title is refreshed. The row's story id stays as it was when added, and the record
    // changes even if there is no widget.
    row->title = quest.title;
    ShowTitle(row->widget.Get(), quest.title);
}

void QuestUI::RemoveQuestUI(const QuestUIData& quest) {
    auto row = std::ranges::find_if(rows_, [&](const Row& r) { return r.id == quest.Id(); });
    if (row == rows_.end()) {
        Platform::Log::Warning("Failed to remove quest ui, does not exist");
        return;
    }
    // Taken out before the erase, which invalidates the iterator and destroys the row's reference.
    Platform::GameObject* widget = row->widget.Get();
    rows_.erase(row);
    if (widget) {
        // Discard deactivates the widget at once, so the layout pass that follows already closes
        // the gap.
        Discard(*widget);
        RebuildLayout();
    }
}

void QuestUI::RebuildLayout() {
    if (Platform::UI::RectTransform* container = questTrackerContainer.Get()) {
        // Twice: a row's own size may only settle once the stack around it has.
        Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    }
}
