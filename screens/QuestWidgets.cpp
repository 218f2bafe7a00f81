/*
 * Fills and drives the journal's three small widgets: a selectable list entry, a reward line and
 * an objective line. The screen instantiates each from a template and then calls Init, which
 * copies the data into whichever labels are attached. A tap on an entry goes back to the screen
 * through the callback given to Init, and the screen answers with SetSelected. Objective texts are
 * composed in Line, which has no widget state and returns nothing when a task lacks the data its
 * type needs.
 */
#include "screens/QuestWidgets.h"

#include <fmt/format.h>

#include "backend/data/config/Conf.h"
#include "shell/ui/UIUtils.h"

namespace D = Backend::Gloamkin::Data;
using D::Config::Conf;

namespace {

// As in the two lookups below, each step may come back empty, and the id itself is then the name:
// an unknown 7 reads "7".
std::string MonsterName(std::int32_t id) {
    const auto conf = Conf::Data();
    const auto monster = conf ? conf->GetMonster(id) : nullptr;
    return monster && monster->Name ? *monster->Name : std::to_string(id);
}

std::string ItemName(std::int32_t id) {
    const auto conf = Conf::Data();
    const auto item = conf ? conf->GetItem(id) : nullptr;
    return item && item->Name ? *item->Name : std::to_string(id);
}

std::string NpcName(const std::string& id) {
    const auto conf = Conf::Data();
    const auto npc = conf ? conf->GetNpc(id) : nullptr;
    return npc && npc->Name ? *npc->Name : id;
}

}  // namespace

// Data is kept because the screen reads it back when this entry is selected. A null quest gives an
// empty title.
void QuestListItem::Init(QuestPtr data, Callback onSelected) {
    Data = std::move(data);
    onSelected_ = std::move(onSelected);
    if (auto* title = Title.Get())
        title->SetText(Data ? Data->Title() : std::string());
}

void QuestListItem::SetSelected(bool isSelected) {
    if (auto* h = Highlight.Get())
        h->SetActive(isSelected);
    if (auto* s = Selected.Get())
        s->SetActive(isSelected);
}

void QuestListItem::OnEnable() {
    if (auto* button = SelectButton.Get())
        subscriptions_ += button->onClick.Subscribe([this] {
            // Looked up at the tap and not when subscribing, so the button may be wired before
            // Init has supplied the callback.
            if (onSelected_)
                onSelected_(*this);
        });
}

void QuestListItem::OnDisable() {
    subscriptions_.Clear();
}

void QuestRewardItem::Init(const std::string& title, int amount, const std::string& iconPath) {
    if (auto* t = TitleText.Get())
        t->SetText(title);
    // Amounts below 2 print nothing: 1 gives an empty label, 250 gives "250".
    if (auto* a = AmountText.Get())
        a->SetText(amount < 2 ? std::string() : std::to_string(amount));
    if (!iconPath.empty())
        if (auto* icon = Icon.Get())
            Harrowlane::Core::UI::UIUtils::LoadSprite(*this, iconPath, *icon);
}

// Switches only the highlight; the line itself stays visible.
void QuestRewardItem::SetActive(bool isActive) {
    if (auto* h = Highlight.Get())
        h->SetActive(isActive);
}

std::optional<std::string> QuestTaskItem::Line(const D::QuestTask& task, bool isFinished) {
    // Tested first, so a finished quest reads "Done!" on every line whatever the task's type or
    // data.
    if (isFinished)
        return std::string("Done!");
    // Builds the counted lines: 3 done of 10 with the name "Wolf" gives "Defeat: 3 / 10 Wolf".
    // Without an Amount there is no line.
    const auto counted = [&](const char* verb, const std::string& name) -> std::optional<std::string> {
        if (!task.Amount)
            return std::nullopt;
        return fmt::format("{}: {} / {} {}", verb, task.Amount->AmountDone, task.Amount->AmountNeed, name);
    };
    switch (task.Type) {
        case D::QuestTaskType::Hunt:
            // The name is worked out before counted() runs its own check, so Amount must be tested
            // here too before its Id is read.
            return counted("Defeat", task.Amount ? MonsterName(task.Amount->Id) : std::string());
        case D::QuestTaskType::Catch:
            return counted("Catch", task.Amount ? MonsterName(task.Amount->Id) : std::string());
        case D::QuestTaskType::Collect:
            return counted("Collect", task.Amount ? ItemName(task.Amount->Id) : std::string());
        case D::QuestTaskType::Visit:
            if (!task.Visit)
                return std::nullopt;
            return "Visit: " + NpcName(task.Visit->NpcId);
        case D::QuestTaskType::Find:
            if (!task.Find)
                return std::nullopt;
            return fmt::format("Find: {} / {} {}", task.Find->AmountDone, task.Find->AmountNeed,
                               NpcName(task.Find->NpcId));
        case D::QuestTaskType::None:
            break;
    }
    return std::nullopt;
}

void QuestTaskItem::Init(const D::QuestTask& questTask, bool isFinished) {
    // With no line to show, the label keeps the text it already had.
    if (auto line = Line(questTask, isFinished))
        if (auto* title = Title.Get())
            title->SetText(std::move(*line));
}
