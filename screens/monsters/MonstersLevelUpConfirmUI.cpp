/*
 * Prices and sends a rank upgrade for the screen's current monster. Fill runs on each enable,
 * records the monster's id and derives both the hint and the button state from one text. OnLevelUp
 * looks that recorded id up again, subscribes to the store's two reply events and sends; whichever
 * reply comes first drops both subscriptions and clears pending_. A matching result leaves the
 * view, a mismatched one refills it, and an error keeps it as it is.
 */
#include "screens/monsters/MonstersLevelUpConfirmUI.h"

#include <fmt/format.h>

#include "backend/data/UpgradeMonsterRank.h"
#include "backend/data/config/Conf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "screens/monsters/LevelUpItemWidget.h"
#include "screens/monsters/MonsterTexts.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/Shell.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;
using D::Config::Conf;
using MonsterTexts::SetText;
using Platform::Log;

void MonstersLevelUpConfirmUI::OnEnable() {
    if (auto* b = LevelUpButton.Get())
        buttons_ += b->onClick.Subscribe([this] { OnLevelUp(); });
    Fill();
}

void MonstersLevelUpConfirmUI::OnDisable() {
    buttons_.Clear();
    request_.Clear();
    pending_ = false;
}

// Redraws the whole view from the current monster, the configuration and the store. The cells are
// cleared before new ones are added, so calling it again does not pile them up.
void MonstersLevelUpConfirmUI::Fill() {
    MonstersUI* screen = MonstersUI::Instance();
    const auto m = screen ? screen->CurrentMonster() : nullptr;
    // OnLevelUp and OnUpgradeResult compare against this id, not the screen's current monster, so
    // a request stays tied to what the player saw.
    shownMonsterId_ = m ? m->Id : std::nullopt;
    if (!m) {
        if (auto* b = LevelUpButton.Get())
            b->interactable = false;
        return;
    }
    const std::string name = MonsterTexts::SpeciesName(*m);
    // Costs, materials and gains below are all taken for this rank: a monster at rank 2 is priced
    // for rank 3.
    const std::int32_t next = m->Rank + 1;
    Log::Info("Load LevelUp: {}", name);
    SetText(Title, name);
    SetText(LevelStat, fmt::format("{} / {}", m->Level(), m->MaxLevel()));

    std::string hint;
    Platform::GameObject* container = ItemContainer.Get();
    // Adds one cell to the container. Null means there is no container or no usable template, and
    // callers then skip the cell but still work out the hint.
    const auto cell = [&]() -> LevelUpItemWidget* {
        if (!container)
            return nullptr;
        Platform::GameObject* go = Platform::Templates::Instantiate(ItemTemplate, container->GetTransform());
        auto* widget = go ? go->GetComponent<LevelUpItemWidget>() : nullptr;
        if (!widget)
            Log::Warning("Potential view: no item cell template at \"{}\"", ItemTemplate);
        return widget;
    };
    if (container)
        MonsterTexts::ClearCells<LevelUpItemWidget>(*container);

    const std::int64_t cost = Conf::GetMonsterUpgradeCoins(next);
    const Backend::DataStore* store = Backend::Server::Store();
    // Without a store or a player the balance counts as 0, so any positive cost reads as
    // unaffordable.
    const std::int64_t coins = store && store->Player() ? store->Player()->Coins : 0;
    if (LevelUpItemWidget* c = cell())
        c->InitCoins(MonsterTexts::Cost(coins, cost), false, nullptr);
    if (coins < cost)
        hint = "You don't have enough coins to increase potential";

    const auto conf = Conf::Data();
    const auto species = m->Config();
    if (conf && species)
        for (const auto& material : conf->UpgradeRankItems(species->Element, next)) {
            const auto stack = MonsterTexts::OwnedStack(material.ItemId);
            const std::int64_t have = stack ? stack->Amount : 0;
            auto def = stack && stack->Config() ? stack->Config() : conf->GetItem(material.ItemId);
            if (LevelUpItemWidget* c = cell())
                c->Init(std::move(def), MonsterTexts::Cost(have, material.Amount), false, nullptr);
            // A missing material overwrites the coin hint. With 500 of 800 coins and 3 of 5 of a
            // material, the resources text is the one shown.
            if (have < material.Amount)
                hint = "You don't have enough resources to increase potential";
        }

    // The top rank replaces whatever hint was found above. An empty text means nothing stands in
    // the way, and that alone enables the button.
    const std::string text = m->Rank < Conf::MaxRank() ? hint : std::string("Maximum potential reached");
    if (auto* b = LevelUpButton.Get())
        b->interactable = text.empty();
    if (Platform::UI::Text* t = ResourceHint.Get()) {
        // The hint's parent is switched rather than the text itself, so whatever surrounds the
        // text hides with it.
        if (Platform::Transform* parent = t->GetTransform().Parent())
            parent->GetGameObject().SetActive(!text.empty());
        t->SetText(text);
    }
    MonsterTexts::PaintDots(Dots, m->Rank, On, Off);
    SetText(BaseHP, std::to_string(m->HP()));
    SetText(BaseATK, std::to_string(m->ATK()));
    SetText(BaseDef, std::to_string(m->DEF()));
    const std::int32_t level = m->Level();
    const bool known = species != nullptr;
    // Difference between a stat at the next rank and now, at an unchanged level: 130 against 120
    // gives 10. It is widened to 64 bits before subtracting so it cannot overflow, and is blank
    // for a monster without a species.
    const auto gain = [&](std::int32_t calc, std::int32_t now) {
        return known ? MonsterTexts::Gain(static_cast<std::int64_t>(calc) - now) : std::string();
    };
    SetText(UpgradedHP, gain(Conf::CalcHP(MonsterTexts::BaseValue(*m, D::Stat::HP), next, level), m->HP()));
    SetText(UpgradedATK,
            gain(Conf::CalcATK(MonsterTexts::BaseValue(*m, D::Stat::ATK), next, level), m->ATK()));
    SetText(UpgradedDef,
            gain(Conf::CalcDEF(MonsterTexts::BaseValue(*m, D::Stat::DEF), next, level), m->DEF()));
}

void MonstersLevelUpConfirmUI::OnLevelUp() {
    if (pending_)
        return;
    const auto monster = MonsterTexts::Stored(shownMonsterId_);
    if (!monster) {
        Log::Warning("Potential view: the monster shown is no longer the player's; nothing is sent");
        return;
    }
    Backend::DataStore* store = Backend::Server::Store();
    Backend::Net::SocketClient* socket = Backend::Server::Socket();
    if (!store || !socket) {
        Log::Warning("Potential view: no game server connection; nothing is sent");
        return;
    }
    // Flag and subscriptions are in place before Send, so a reply cannot arrive unheard. The
    // button stays enabled while waiting; pending_ is what turns further presses away.
    pending_ = true;
    request_ += store->OnUpgradeResult.Subscribe([this](const auto& result) { OnUpgradeResult(result); });
    request_ += store->OnGameError.Subscribe([this](const auto& error) { OnError(error); });
    D::UpgradeMonsterRank request;
    request.MonsterId = monster->Id;
    socket->Send(request);
    Log::Info("Send level up");
    MonsterTexts::ClickSound();
}

void MonstersLevelUpConfirmUI::OnUpgradeResult(const std::shared_ptr<D::UpgradeMonsterResult>& result) {
    Log::Info("on monster data");
    request_.Clear();
    pending_ = false;
    if (!result || !result->Monster || result->Monster->Id != shownMonsterId_) {
        Log::Warning("Potential view: the upgrade result is not for the monster shown; the view is refilled");
        Fill();
        return;
    }
    MonstersUI* screen = MonstersUI::Instance();
    if (screen) {
        // The view is left first, then the detail page is filled again so that it shows the new
        // rank's values.
        screen->Back();
        if (MonstersEditUI* page = screen->MonsterEditUI.Get())
            page->Show();
    }
    if (NotificationUI* ui = Shell::Notifications())
        ui->ShowAlertPanel("Success", "Potential was upgraded successfully!", "Ok", nullptr);
}

// Nothing is refilled, so the costs and the button stay as they were and the player can press
// again.
void MonstersLevelUpConfirmUI::OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error) {
    Log::Warning("on error: " + (error ? error->ErrorMessage.value_or("") : std::string()));
    request_.Clear();
    pending_ = false;
}

}  // namespace Harrowlane::Core::UI
