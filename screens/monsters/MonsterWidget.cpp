/*
 * Fills a monster's card and manages its click handlers. Init stores the monster, rebinds the
 * select button and passes the card's labels and images to the static FillBars, which needs no
 * card and so can fill other views. ShowButtons binds the replacement buttons when they are shown;
 * their handlers and the select handler live in subscriptions that are emptied before being bound
 * again.
 */
#include "screens/monsters/MonsterWidget.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "backend/data/config/Conf.h"
#include "screens/monsters/MonsterTexts.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;
using D::Config::Conf;

// A null entry in bars is skipped, so a view may supply just some of the labels and images.
void MonsterWidget::FillBars(const D::MonsterData& monster, const Bars& bars) {
    const auto pair = [](std::int64_t a, std::int64_t b) { return fmt::format("{}/{}", a, b); };
    if (bars.hpText)
        bars.hpText->SetText(pair(monster.HP(), monster.GetMax(D::Stat::HP)));
    if (bars.hpFill)
        bars.hpFill->SetFillAmount(MonsterTexts::Fill(monster.HP(), monster.GetMax(D::Stat::HP)));
    if (bars.spText)
        bars.spText->SetText(pair(monster.STA(), monster.GetMax(D::Stat::STA)));
    if (bars.spFill)
        bars.spFill->SetFillAmount(MonsterTexts::Fill(monster.STA(), monster.GetMax(D::Stat::STA)));
    const std::int32_t level = monster.Level();
    // Total experience is turned into progress within the level. If level 4 starts at 100 and
    // level 5 at 250, a monster with 160 shows "60/150" and a fill of 0.4.
    const std::int64_t a = Conf::Xp(level);
    const std::int64_t b = Conf::Xp(level + 1);
    if (bars.xpText)
        bars.xpText->SetText(pair(monster.Xp - a, b - a));
    if (bars.xpFill)
        bars.xpFill->SetFillAmount(
            MonsterTexts::Fill(static_cast<double>(monster.Xp - a), static_cast<double>(b - a)));
}

void MonsterWidget::Init(MonsterPtr monster, std::function<void(const MonsterPtr&)> onTargetSelected) {
    Monster = std::move(monster);
    // Released before the button is looked up, so a handler of an earlier Init does not survive.
    select_ = {};
    if (Platform::UI::Button* button = SelectButton.Get())
        select_ = button->onClick.Subscribe([this, callback = std::move(onTargetSelected)] {
            if (callback)
                callback(Monster);
        });
    // Handler and highlight are reset before the null check, so they apply to a card without a
    // monster too; the code below needs one.
    Highlight(false);
    if (!Monster)
        return;
    if (auto* title = TitleText.Get())
        title->SetText(MonsterTexts::SpeciesName(*Monster));
    if (auto* level = LevelStat.Get())
        level->SetText("Level  " + std::to_string(Monster->Level()));
    FillBars(*Monster,
             {HPTxt.Get(), SPTxt.Get(), XPTxt.Get(), HPFillImg.Get(), SPFillImg.Get(), XPFillImg.Get()});
}

void MonsterWidget::Highlight(bool isActive) {
    if (Platform::GameObject* highlight = HighlightImage.Get())
        highlight->SetActive(isActive);
}

void MonsterWidget::ShowButtons(bool isActive, std::function<void(const MonsterPtr&)> onReplace,
                                std::function<void()> onCancel) {
    if (!IsBigWidget)
        return;
    Platform::GameObject* panel = ButtonsPanel.Get();
    if (!panel)
        return;
    panel->SetActive(isActive);
    if (!isActive)
        return;
    // Both go before the buttons are searched, so a panel with fewer than two buttons keeps no
    // handler of an earlier showing.
    replace_ = {};
    cancel_ = {};
    std::vector<Platform::UI::Button*> buttons;
    // The roles come from the order of the panel's direct children: the first with a Button
    // replaces, the second cancels. Children without a Button are not counted, but swapping the
    // two buttons in the scene swaps their actions.
    for (Platform::Transform* child : panel->GetTransform().Children())
        if (auto* button = child->GetGameObject().GetComponent<Platform::UI::Button>())
            buttons.push_back(button);
    if (!buttons.empty())
        replace_ = buttons[0]->onClick.Subscribe([this, onReplace = std::move(onReplace)] {
            // Reads the card's monster at click time, so a later Init changes what is reported.
            if (onReplace)
                onReplace(Monster);
        });
    if (buttons.size() > 1)
        cancel_ = buttons[1]->onClick.Subscribe([onCancel = std::move(onCancel)] {
            if (onCancel)
                onCancel();
        });
}

bool MonsterWidget::ButtonsShown() const {
    const Platform::GameObject* panel = ButtonsPanel.Get();
    // Checks the whole hierarchy: an active panel under a hidden parent does not count as shown.
    return IsBigWidget && panel && panel->ActiveInHierarchy();
}

}  // namespace Harrowlane::Core::UI
