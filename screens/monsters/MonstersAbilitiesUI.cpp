/*
 * Shows the current monster's attack abilities as cards, details the selected one with its upgrade
 * cost, and sends the upgrade request. Refill takes the monster from MonstersUI and selects its
 * first attack; Show then redraws everything from currentMonster_ and selectedAbilityId_, and a
 * click on a card changes the id and calls Show again. OnLevelUp subscribes to the store's result
 * and error events, sends, and lets pending_ block further requests until an answer arrives or the
 * view is disabled. A matching result leads back to the monster's edit page.
 */
#include "screens/monsters/MonstersAbilitiesUI.h"

#include <fmt/format.h>

#include "backend/data/UpgradeAbilityLevel.h"
#include "backend/data/config/Conf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TweenComponent.h"
#include "screens/monsters/LevelUpItemWidget.h"
#include "screens/monsters/MonsterTexts.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/NumberText.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;
using D::Config::Conf;
using MonsterTexts::SetText;
using Platform::Log;

void MonstersAbilitiesUI::Awake() {
    for (const auto& card : Abilities) {
        Platform::TweenComponent* first = nullptr;
        if (AbilityWidget* widget = card.Get()) {
            const auto tweens =
                widget->GetGameObject().GetComponentsInChildren<Platform::TweenComponent>(true);
            if (!tweens.empty())
                first = tweens.front();
        }
        // A card that is missing or has no tween still adds an empty entry, so index i means the
        // same card here and in Abilities.
        abilityTweens_.emplace_back(first);
    }
    abilityDetailsTweens_ = ScreenBuild::Tweens(GetGameObject(), "AbilityDetail");
}

void MonstersAbilitiesUI::OnEnable() {
    if (auto* b = LevelUpButton.Get())
        buttons_ += b->onClick.Subscribe([this] { OnLevelUp(); });
    // Enabling the view drops the former selection and starts from the screen's current monster.
    Refill();
}

void MonstersAbilitiesUI::OnDisable() {
    buttons_.Clear();
    // Ends the wait for an answer, so one that comes while the view is disabled is not handled
    // here, and the level-up button works again on return.
    request_.Clear();
    pending_ = false;
}

void MonstersAbilitiesUI::Refill() {
    MonstersUI* screen = MonstersUI::Instance();
    currentMonster_ = screen ? screen->CurrentMonster() : nullptr;
    selectedAbilityId_.clear();
    if (currentMonster_ && !currentMonster_->AttackAbilities().empty())
        selectedAbilityId_ = currentMonster_->AttackAbilities().front()->Id.value_or("");
    Show();
}

void MonstersAbilitiesUI::Show() {
    Log::Warning("ability show");
    // Stands in for the list of a missing monster, so the loop below hides the cards without a
    // special case.
    const std::vector<std::shared_ptr<D::AbilityData>> none;
    const auto& attacks = currentMonster_ ? currentMonster_->AttackAbilities() : none;
    for (std::size_t i = 0; i < Abilities.size(); ++i) {
        AbilityWidget* card = Abilities[i].Get();
        if (!card)
            continue;
        // Cards beyond the monster's attack abilities have nothing to show.
        card->GetGameObject().SetActive(i < attacks.size());
        if (i < attacks.size())
            card->Init(attacks[i], attacks[i] && attacks[i]->Id == selectedAbilityId_,
                       [this](const std::string& id) { OnAbilitySelected(id); });
    }
    // The animation starts at the end of the frame, after the cards have been switched on and
    // filled here.
    StartCoroutine(PlayAbilitySelectionAnim(this));

    std::shared_ptr<D::AbilityData> sel;
    // Looks the id up afresh among the monster's abilities. An empty selection matches nothing,
    // even an ability whose id is empty.
    if (currentMonster_)
        for (const auto& ability : currentMonster_->Abilities)
            if (ability && ability->Id == selectedAbilityId_ && !selectedAbilityId_.empty()) {
                sel = ability;
                break;
            }
    const auto def = sel ? sel->Config() : nullptr;
    Platform::GameObject* container = ItemContainer.Get();
    // Done before the early returns, so the materials of the former selection do not stay behind.
    if (container)
        MonsterTexts::ClearCells<LevelUpItemWidget>(*container);
    auto* button = LevelUpButton.Get();
    // Without a selected ability or its definition there is nothing to raise: the texts are
    // emptied, and the button and hint are reset from the last selection.
    if (!sel || !def) {
        for (const auto* text : {&Title, &Level, &LevelNext, &Damage, &DamageNext})
            SetText(*text, "");
        if (button)
            button->interactable = false;
        if (Platform::GameObject* hint = CapHint.Get())
            hint->SetActive(false);
        return;
    }
    const auto conf = Conf::Data();
    SetText(Title, def->Name.value_or(""));
    SetText(Level, fmt::format("Lvl {}", sel->Level));
    SetText(LevelNext, fmt::format("Lvl {}", static_cast<std::int64_t>(sel->Level) + 1));
    // Without configuration both damage values fall back to 1, so the labels still get a number.
    const double now = conf ? conf->GetAbilityDamage(sel->Level, def->Type) : 1.0;
    const double next = conf ? conf->GetAbilityDamage(sel->Level + 1, def->Type) : 1.0;
    SetText(Damage, "DMG " + NumberText::Percent(now, 0));
    SetText(DamageNext, "DMG " + NumberText::Percent(next, 0));

    // Starts true, so an upgrade that lists no materials counts as affordable.
    bool enough = true;
    if (conf)
        for (const auto& material : conf->UpgradeAbilityItems(def->Element, sel->Level)) {
            const auto stack = MonsterTexts::OwnedStack(material.ItemId);
            const std::int64_t have = stack ? stack->Amount : 0;
            // The definition comes from the owned stack if it has one, otherwise from the
            // configuration by id, so a material the player has none of can still show its icon.
            auto item = stack && stack->Config() ? stack->Config() : conf->GetItem(material.ItemId);
            // Without a container or a cell nothing is drawn, but the material still counts
            // towards enough.
            Platform::GameObject* go =
                container ? Platform::Templates::Instantiate(ItemTemplate, container->GetTransform())
                          : nullptr;
            if (auto* cell = go ? go->GetComponent<LevelUpItemWidget>() : nullptr)
                cell->Init(std::move(item), MonsterTexts::Cost(have, material.Amount), false, nullptr);
            // One shortage decides: with 7 of 5 and 1 of 2 owned, the second material makes this
            // false and later ones cannot make it true again.
            enough = enough && have >= material.Amount;
        }

    const auto capConf = conf ? conf->GetAbilityCap(currentMonster_->Type, currentMonster_->Rank) : nullptr;
    // Without a cap entry the iterator is default-made and must not be compared with the map's
    // end; the test of capConf comes first below for that reason.
    const auto capIt =
        capConf ? capConf->AbilityCaps.find(def->Type) : decltype(capConf->AbilityCaps)::const_iterator{};
    Platform::GameObject* hint = CapHint.Get();
    if (!capConf || capIt == capConf->AbilityCaps.end()) {
        Log::Warning(fmt::format(
            "Ability view: no ability cap for species {} at rank {}; the ability cannot be raised",
            currentMonster_->Type, currentMonster_->Rank));
        if (button)
            button->interactable = false;
        if (hint)
            hint->SetActive(false);
        return;
    }
    // The cap is the highest level reachable at this rank: with a cap of 10, level 9 can be raised
    // if the materials suffice, while level 10 shows the hint instead.
    if (sel->Level < capIt->second) {
        if (button)
            button->interactable = enough;
        if (hint)
            hint->SetActive(false);
    } else {
        if (button)
            button->interactable = false;
        if (hint)
            hint->SetActive(true);
        // Names the rank after the current one: at rank 2 the text asks for Potential Rank 3.
        SetText(CapHintText, fmt::format("Must be Potential Rank {} to level up",
                                         static_cast<std::int64_t>(currentMonster_->Rank) + 1));
    }
}

// Takes a Ref instead of using the view directly, because the view may be gone when the routine
// resumes; it is looked up again after the wait.
Platform::Routine MonstersAbilitiesUI::PlayAbilitySelectionAnim(Platform::Ref<MonstersAbilitiesUI> self) {
    co_await Platform::WaitForEndOfFrame{};
    MonstersAbilitiesUI* view = self.Get();
    if (!view)
        co_return;
    const std::vector<std::shared_ptr<D::AbilityData>> none;
    // Read after the wait, so if the selection changed twice within a frame, both routines play
    // towards the latest one.
    const auto& attacks = view->currentMonster_ ? view->currentMonster_->AttackAbilities() : none;
    for (std::size_t i = 0; i < view->abilityTweens_.size(); ++i)
        if (Platform::TweenComponent* tween = view->abilityTweens_[i].Get()) {
            if (i < attacks.size() && attacks[i] && attacks[i]->Id == view->selectedAbilityId_)
                tween->PlayForward();
            else
                tween->PlayBackwards();
        }
    ScreenBuild::RestartAll(view->abilityDetailsTweens_);
}

void MonstersAbilitiesUI::OnAbilitySelected(const std::string& abilityId) {
    selectedAbilityId_ = abilityId;
    // Redraws the cards as well as the details, since the highlight moves from one card to
    // another.
    Show();
    if (auto* audio = Shell::Audio())
        audio->PlayAbilityClicked();
}

void MonstersAbilitiesUI::OnLevelUp() {
    // One request at a time: a second click before the answer would subscribe again and send the
    // upgrade twice.
    if (pending_)
        return;
    // The monster whose abilities are shown, as long as the store still holds it.
    const auto monster = MonsterTexts::Stored(currentMonster_ ? currentMonster_->Id : std::nullopt);
    if (!monster || selectedAbilityId_.empty()) {
        Log::Warning("Ability view: the monster shown is no longer the player's; nothing is sent");
        return;
    }
    Backend::DataStore* store = Backend::Server::Store();
    Backend::Net::SocketClient* socket = Backend::Server::Socket();
    if (!store || !socket) {
        Log::Warning("Ability view: no game server connection; nothing is sent");
        return;
    }
    // The handlers are in place before the request goes out, so its answer cannot arrive unheard.
    pending_ = true;
    request_ += store->OnUpgradeResult.Subscribe([this](const auto& result) { OnUpgradeResult(result); });
    request_ += store->OnGameError.Subscribe([this](const auto& error) { OnError(error); });
    D::UpgradeAbilityLevel request;
    request.MonsterId = monster->Id;
    request.AbilityId = selectedAbilityId_;
    socket->Send(request);
    Log::Info("Send level up");
    MonsterTexts::ClickSound();
}

void MonstersAbilitiesUI::OnUpgradeResult(const std::shared_ptr<D::UpgradeMonsterResult>& result) {
    Log::Info("on monster data");
    // The wait ends before the result is examined, so each path below leaves the view ready for
    // another request.
    request_.Clear();
    pending_ = false;
    // A result without a monster, or for another one than is shown, does not navigate or report
    // success; the view reloads from the screen's current monster.
    if (!result || !result->Monster || !currentMonster_ || result->Monster->Id != currentMonster_->Id) {
        Log::Warning("Ability view: the upgrade result is not for the monster shown; the view is refilled");
        Refill();
        return;
    }
    if (MonstersUI* screen = MonstersUI::Instance()) {
        screen->Back();
        if (MonstersEditUI* page = screen->MonsterEditUI.Get())
            page->Show();
    }
    if (NotificationUI* ui = Shell::Notifications())
        ui->ShowAlertPanel("Success", "Ability was upgraded successfully!", "Ok", nullptr);
}

void MonstersAbilitiesUI::OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error) {
    Log::Warning("on error: " + (error ? error->ErrorMessage.value_or("") : std::string()));
    // Leaves the selection and texts as they are and frees the button's handler for another try.
    request_.Clear();
    pending_ = false;
}

}  // namespace Harrowlane::Core::UI
