/*
 * Draws a monster's current values into a panel, and for the button variant adds the highlight,
 * enabling and click handling. Init is a one-time copy of the values: the panel does not follow
 * later changes of the data, so callers run it again for each new state.
 */
#include "battle/menus/MonsterMinPanelUI.h"

#include <fmt/format.h>

#include "backend/data/config/Conf.h"
#include "backend/data/config/MonsterConf.h"
#include "battle/controller/BattleManager.h"

namespace D = Backend::Gloamkin::Data;

namespace {
// Guards the division: a whole of 0 or less gives 0 instead of infinity or no number.
float Ratio(double part, double whole) {
    return whole > 0 ? static_cast<float>(part / whole) : 0.0f;
}
}  // namespace

void MonsterMinPanelUI::Init(std::shared_ptr<D::MonsterData> data) {
    Data = std::move(data);
    if (!Data)
        return;
    auto conf = Data->Config();
    const std::int32_t level = Data->Level();
    if (auto* t = title.Get())
        t->SetText(fmt::format("{} Level {}", conf ? conf->Name.value_or("") : std::string(), level));
    const std::int32_t hp = Data->HP(), maxHp = Data->GetMax(D::Stat::HP);
    const std::int32_t sta = Data->STA(), maxSta = Data->GetMax(D::Stat::STA);
    if (auto* f = hpFill.Get())
        f->SetFillAmount(Ratio(hp, maxHp));
    if (auto* t = hpStat.Get())
        t->SetText(fmt::format("{}/{}", hp, maxHp));
    if (auto* f = stpFill.Get())
        f->SetFillAmount(Ratio(sta, maxSta));
    if (auto* t = stpStat.Get())
        t->SetText(fmt::format("{}/{}", sta, maxSta));
    // The bar counts from the start of the current level. With Xp(level) 100, Xp(level + 1) 180
    // and 130 experience, it shows "30/80" and a fill of 0.375.
    const auto a = static_cast<std::int64_t>(D::Config::Conf::Xp(level));
    const auto b = static_cast<std::int64_t>(D::Config::Conf::Xp(level + 1));
    if (auto* f = xpFill.Get())
        f->SetFillAmount(Ratio(static_cast<double>(Data->Xp - a), static_cast<double>(b - a)));
    if (auto* t = xpStat.Get())
        t->SetText(fmt::format("{}/{}", Data->Xp - a, b - a));
    if (auto* g = cg.Get()) {
        g->alpha = hp <= 0 ? 0.3f : 1.0f;
        g->interactable = hp > 0;
    }
    if (auto* controller = Harrowlane::Core::Battle::BattleManager::instance();
        controller && elementIndicator)
        controller->LoadElementSprite(
            std::string(Backend::Common::EnumName(conf ? conf->Element : D::Element::None).value_or("None")),
            *elementIndicator);
}

void MonsterMinBtnUI::Highlight(bool enable) {
    if (auto* h = highlightImg.Get())
        h->SetActive(enable);
}

void MonsterMinBtnUI::SetEnable(bool enable) {
    // Writes the same group as Init, so the later call wins; call it after Init when a living
    // monster must be disabled.
    if (auto* g = cg.Get()) {
        g->alpha = enable ? 1.0f : 0.3f;
        g->interactable = enable;
    }
    if (auto* b = selectionBtn.Get())
        b->interactable = enable;
}

void MonsterMinBtnUI::OnClick(std::function<void()> handler) {
    // Drops the old handler first, so refilling a button never leaves two handlers on one click.
    click_.Reset();
    if (auto* b = selectionBtn.Get())
        click_ = b->onClick.Subscribe(std::move(handler));
}
