/*
 * Lets the player spend experience items on the current monster, previews the outcome and animates
 * the stat gains once the server confirms. The selected item, the picked amount and the remaining
 * stock are the view's state; Reset reloads them from the store, ChangeAmount shifts units between
 * them and Show redraws everything from them. OnLevelUp sends the pick, and a matching result
 * starts LevelUpAnimation, which ends in Idle and Init. pending_ covers the wait for the reply and
 * countingDown_ the animation; either one blocks selecting, changing and sending.
 */
#include "screens/monsters/MonstersLevelUpUI.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/config/Conf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "screens/monsters/MonsterTexts.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;
using D::Config::Conf;
using MonsterTexts::SetText;
using Platform::Log;

namespace {

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so a huge XP total still maps
// to a high level and not to a negative one.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Reads the leading digits of a label, so "120" gives 120. A null text, an empty one or one that
// does not start with a number gives 0, because from_chars leaves the value untouched on failure.
std::int64_t ReadNumber(const Platform::UI::Text* text) {
    std::int64_t value = 0;
    if (text) {
        const std::string& s = text->text();
        std::from_chars(s.data(), s.data() + s.size(), value);
    }
    return value;
}

void Interactable(const Platform::Ref<Platform::UI::Button>& ref, bool on) {
    if (Platform::UI::Button* b = ref.Get())
        b->interactable = on;
}

// Rewinds as well as pausing, so a stopped tween does not leave its target frozen halfway.
void Halt(const Platform::Ref<Platform::TweenComponent>& ref) {
    if (Platform::TweenComponent* t = ref.Get()) {
        t->Pause();
        t->Rewind();
    }
}

// Kept in 64 bits because the fields hold differences of two stats, which may be negative.
struct Gains {
    std::int64_t hp = 0, atk = 0, def = 0;
};

// The stat gains at a level and rank against the monster's current values; none without a species.
Gains GainsAt(const D::MonsterData& m, std::int32_t rank, std::int32_t level) {
    if (!m.Config())
        return {};
    return {static_cast<std::int64_t>(Conf::CalcHP(MonsterTexts::BaseValue(m, D::Stat::HP), rank, level)) -
                m.HP(),
            static_cast<std::int64_t>(Conf::CalcATK(MonsterTexts::BaseValue(m, D::Stat::ATK), rank, level)) -
                m.ATK(),
            static_cast<std::int64_t>(Conf::CalcDEF(MonsterTexts::BaseValue(m, D::Stat::DEF), rank, level)) -
                m.DEF()};
}

}  // namespace

void MonstersLevelUpUI::OnEnable() {
    if (auto* b = MinusButton.Get())
        buttons_ += b->onClick.Subscribe([this] { ChangeAmount(-1); });
    if (auto* b = PlusButton.Get())
        buttons_ += b->onClick.Subscribe([this] { ChangeAmount(1); });
    if (auto* b = ConfirmButton.Get())
        buttons_ += b->onClick.Subscribe([this] { OnLevelUp(); });
    if (auto* b = CancelButton.Get())
        buttons_ += b->onClick.Subscribe([this] { OnCancel(); });
    // Idle first clears whatever an earlier showing left behind; Init then loads the stock and
    // draws.
    Idle();
    Init();
}

void MonstersLevelUpUI::OnDisable() {
    // A hidden view waits for nothing: a reply arriving later finds no subscriber, and a count-down
    // stops where it is.
    buttons_.Clear();
    request_.Clear();
    StopAllCoroutines();
    Idle();
}

// Returns the view to its resting state: no wait, no animation, touches let through. The blocker's
// colour is restored because LevelUpAnimation makes it transparent.
void MonstersLevelUpUI::Idle() {
    pending_ = false;
    countingDown_ = false;
    Halt(hpTween);
    Halt(atkTween);
    Halt(defTween);
    if (Platform::UI::Image* blocker = touchBlockerImg.Get()) {
        blocker->GetGameObject().SetActive(false);
        blocker->color = BlockerColor;
    }
}

void MonstersLevelUpUI::Init() {
    Reset();
    // Preselects the first owned item. With nothing owned the id stays 0, which ChangeAmount
    // treats as no selection.
    if (!itemsOwned_.empty())
        currentItemId_ = itemsOwned_.begin()->first;
    Show();
}

// Forgets the pick and reads the stock afresh, so units picked but not sent return to their stack.
// Without a store or item list the view is left with no items.
void MonstersLevelUpUI::Reset() {
    currentItemId_ = 0;
    currentItemAmount_ = 0;
    itemsOwned_.clear();
    const Backend::DataStore* store = Backend::Server::Store();
    if (!store || !store->Items())
        return;
    for (const auto& item : *store->Items()) {
        if (!item)
            continue;
        const auto conf = item->Config();
        // Items without configuration, or of a type other than EXP, are not offered.
        if (!conf || conf->ItemType != D::ItemType::EXP)
            continue;
        itemsOwned_[item->ItemId] = item->Amount;  // a later stack of the same id replaces an earlier one
    }
}

// Redraws from the current state without changing the pick, so it can follow any change to it.
// Without a current monster the item cells are still built, but stats and buttons are left
// untouched.
void MonstersLevelUpUI::Show() {
    MonstersUI* screen = MonstersUI::Instance();
    const auto m = screen ? screen->CurrentMonster() : nullptr;
    shownMonsterId_ = m ? m->Id : std::nullopt;
    SetText(Title, m ? MonsterTexts::SpeciesName(*m) : std::string());
    if (m) {
        SetXpProgress(*m);
        SetText(LevelStat, fmt::format("{} / {}", m->Level(), m->MaxLevel()));
    }
    SetText(Amount, std::to_string(currentItemAmount_));

    if (Platform::GameObject* container = ItemContainer.Get()) {
        MonsterTexts::ClearCells<LevelUpItemWidget>(*container);
        const auto conf = Conf::Data();
        for (const auto& [id, available] : itemsOwned_) {
            Platform::GameObject* go =
                Platform::Templates::Instantiate(ItemTemplate, container->GetTransform());
            auto* cell = go ? go->GetComponent<LevelUpItemWidget>() : nullptr;
            if (!cell) {
                Log::Warning("Level-up view: no item cell template at \"{}\"", ItemTemplate);
                // One template serves all cells, so a first failure ends the loop with one
                // warning.
                break;
            }
            auto def = conf ? conf->GetItem(id) : nullptr;
            const bool selected = def && def->Id == currentItemId_;
            cell->Init(std::move(def), std::to_string(available), selected,
                       [this](LevelUpItemWidget& c) { OnItemSelected(c); });
        }
    }
    // The hint shows only when there is no entry at all. A stack picked down to 0 keeps its entry,
    // so picking the last unit does not bring the hint up.
    if (Platform::UI::Text* hint = resourceHint.Get())
        if (Platform::Transform* parent = hint->GetTransform().Parent())
            parent->GetGameObject().SetActive(itemsOwned_.empty());
    if (!m)
        return;
    MonsterTexts::PaintDots(Dots, m->Rank, On, Off);
    SetText(BaseHP, std::to_string(m->HP()));
    SetText(BaseATK, std::to_string(m->ATK()));
    SetText(BaseDef, std::to_string(m->DEF()));
    // Raising the potential opens up once the monster has reached the level cap of its present
    // rank.
    Interactable(IncreasePotentialButton, m->Level() >= m->MaxLevel());
    Interactable(ConfirmButton, currentItemAmount_ > 0 && !pending_);
    Interactable(MinusButton, currentItemAmount_ > 0);
}

// Previews the picked items. With 400 XP and 3 items worth 50 each, the total is 550; if that
// level starts at 500 and the next at 700, the progress bar gets 50 out of 200. Level text, stat
// gains and both bars all use the level after capping.
void MonstersLevelUpUI::SetXpProgress(const D::MonsterData& m) {
    const auto conf = Conf::Data();
    const std::int64_t x = conf ? conf->GetItemXp(currentItemId_) : 0;
    const std::int64_t gained = x * currentItemAmount_;
    const std::int64_t total = static_cast<std::int64_t>(m.Xp) + gained;
    const std::int32_t cap = m.MaxLevel();
    Log::Info("max level upgrade {}", cap);

    const std::int32_t newLevel = Conf::Level(ToInt32(total));
    // This is where picking stops at the cap: plus goes off once the pick reaches it, while
    // ChangeAmount itself checks stock alone.
    Interactable(PlusButton, newLevel < cap);
    const std::int32_t shown = std::min(newLevel, cap);
    const std::int32_t level = m.Level();
    const std::int64_t gain = static_cast<std::int64_t>(shown) - level;

    if (Platform::UI::Text* details = LevelStatDetailsPanel.Get()) {
        if (gain >= 1) {
            details->SetText(fmt::format("Lvl {} + <color=#41db35>{}", level, gain));
        } else {
            details->SetText(fmt::format("Lvl {}", level));
            details->color = Platform::UI::Colors::White;
        }
    }
    if (Platform::GameObject* dot = minLevelDot.Get())
        dot->SetActive(gain > 0);

    const Gains gains = GainsAt(m, m.Rank, shown);
    SetText(UpgradedHP, MonsterTexts::Gain(gains.hp));
    SetText(UpgradedATK, MonsterTexts::Gain(gains.atk));
    SetText(UpgradedDef, MonsterTexts::Gain(gains.def));

    const std::int64_t lo = Conf::Xp(shown);
    // At the cap both bounds coincide: with cap 10 and level 10, min(11, 10) is 10 again. The hi
    // == lo tests then show full bars and avoid dividing by zero.
    const std::int64_t hi = Conf::Xp(std::min(shown + 1, cap));
    Log::Warning(fmt::format("max {} min {}", hi, lo));
    const float progress =
        hi == lo ? 1.0f : MonsterTexts::Fill(static_cast<double>(total - lo), static_cast<double>(hi - lo));
    Log::Info("xp: +{} => {} / {}, progress: {}", gained, total - lo, hi - lo, progress);
    if (Platform::UI::Image* fill = XPProgressFill.Get())
        fill->SetFillAmount(newLevel >= cap ? 1.0f : progress);
    if (Platform::UI::Image* fill = XPCurrentFill.Get())
        fill->SetFillAmount(
            hi == lo ? 1.0f
                     : MonsterTexts::Fill(static_cast<double>(m.Xp - lo), static_cast<double>(hi - lo)));
}

void MonstersLevelUpUI::OnItemSelected(LevelUpItemWidget& cell) {
    if (pending_ || countingDown_)
        return;
    // Switching items drops the earlier pick, so only one kind of item is ever sent. The id is
    // read before Show, which clears the cells, the pressed one included.
    Reset();
    currentItemId_ = cell.ItemConf ? cell.ItemConf->Id : 0;
    Show();
    MonsterTexts::ClickSound();
}

// Moves one unit between stock and pick, keeping their sum: 5 owned and 0 picked becomes 4 and 1
// after plus, and 5 and 0 again after minus. The two checks keep either side from going below
// zero.
void MonstersLevelUpUI::ChangeAmount(int add) {
    if (currentItemId_ == 0 || pending_ || countingDown_)
        return;
    auto it = itemsOwned_.find(currentItemId_);
    if (it == itemsOwned_.end())
        return;
    if (add > 0 && it->second <= 0)
        return;
    if (add < 0 && currentItemAmount_ <= 0)
        return;
    it->second -= add;
    currentItemAmount_ += add;
    Show();
    MonsterTexts::ClickSound();
}

void MonstersLevelUpUI::OnLevelUp() {
    if (pending_ || countingDown_)
        return;
    // Looked up in the store again, since the monster may have left the player's collection after
    // the view was drawn.
    const auto monster = MonsterTexts::Stored(shownMonsterId_);
    if (!monster) {
        Log::Warning("Level-up view: the monster shown is no longer the player's; nothing is sent");
        return;
    }
    Backend::DataStore* store = Backend::Server::Store();
    Backend::Net::SocketClient* socket = Backend::Server::Socket();
    if (!store || !socket) {
        Log::Warning("Level-up view: no game server connection; nothing is sent");
        return;
    }
    Log::Info("Send level up");
    // Set before anything is sent; from here the item and amount cannot change until the reply, so
    // the view keeps matching the request.
    pending_ = true;
    if (Platform::UI::Image* blocker = touchBlockerImg.Get())
        blocker->GetGameObject().SetActive(true);
    Interactable(ConfirmButton, false);
    // Subscribed before Send so that no reply is missed; EndWait or OnDisable drops both again.
    request_ += store->OnUpgradeResult.Subscribe([this](const auto& result) { OnUpgradeResult(result); });
    request_ += store->OnGameError.Subscribe([this](const auto& error) { OnError(error); });
    D::UpgradeMonsterLevel request;
    request.MonsterId = monster->Id;
    request.ItemId = currentItemId_;
    request.ItemAmount = currentItemAmount_;
    socket->Send(request);
    MonsterTexts::ClickSound();
}

// Shared end of both replies. It does not lower the touch blocker: after an error OnError does so,
// after a result it stays up until Idle.
void MonstersLevelUpUI::EndWait() {
    pending_ = false;
    Interactable(ConfirmButton, true);
    request_.Clear();
}

void MonstersLevelUpUI::OnUpgradeResult(const std::shared_ptr<D::UpgradeMonsterResult>& result) {
    Log::Info("on upgrade result");
    EndWait();
    if (!result || !result->Monster || result->Monster->Id != shownMonsterId_) {
        Log::Warning("Level-up view: the upgrade result is not for the monster shown; the view is refilled");
        // Idle lowers the blocker and Init discards the pick, so the view starts over from the
        // store's stock.
        Idle();
        Init();
        return;
    }
    // Takes over from pending_, which EndWait has just cleared, so input stays locked while the
    // gains count down.
    countingDown_ = true;
    StartCoroutine(LevelUpAnimation(this));
}

// The pick survives an error, so the player can confirm the same amount again.
void MonstersLevelUpUI::OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error) {
    Log::Warning("on error: " + (error ? error->ErrorMessage.value_or("") : std::string()));
    EndWait();
    if (Platform::UI::Image* blocker = touchBlockerImg.Get())
        blocker->GetGameObject().SetActive(false);
}

// Nothing needs undoing: picked units were deducted in this view's own map, not in the store.
void MonstersLevelUpUI::OnCancel() {
    if (MonstersUI* screen = MonstersUI::Instance())
        screen->Back();
    MonsterTexts::ClickSound();
}

// Counts the stat gains down to zero, then refills the view. It holds a Ref and resolves it again
// after each wait, because the component may be gone by the time the routine resumes.
Platform::Routine MonstersLevelUpUI::LevelUpAnimation(Platform::Ref<MonstersLevelUpUI> self) {
    co_await Platform::NextFrame{};
    MonstersLevelUpUI* view = self.Get();
    if (!view)
        co_return;
    // The blocker turns invisible but stays active, so the animation can be seen while touches are
    // still held off.
    if (Platform::UI::Image* blocker = view->touchBlockerImg.Get())
        blocker->color.a = 0.0f;
    // If the monster is no longer stored, the deltas stay 0, the loop is skipped and the view is
    // refilled at once.
    const auto m = MonsterTexts::Stored(view->shownMonsterId_);
    std::int64_t deltas[3] = {0, 0, 0};
    const Platform::Ref<Platform::UI::Text>* bases[3] = {&view->BaseHP, &view->BaseATK, &view->BaseDef};
    const Platform::Ref<Platform::UI::Text>* gains[3] = {&view->UpgradedHP, &view->UpgradedATK,
                                                         &view->UpgradedDef};
    const Platform::Ref<Platform::TweenComponent>* tweens[3] = {&view->hpTween, &view->atkTween,
                                                                &view->defTween};
    if (m) {
        const std::int64_t now[3] = {m->HP(), m->ATK(), m->DEF()};
        for (int i = 0; i < 3; ++i) {
            // The old value comes from the label Show wrote, so it must be read before the next
            // line overwrites it: label 120 and new value 127 give 7.
            deltas[i] = now[i] - ReadNumber(bases[i]->Get());
            SetText(*bases[i], std::to_string(now[i]));
            SetText(*gains[i], MonsterTexts::Gain(deltas[i]));
        }
    }
    std::int64_t maxDelta = std::max({deltas[0], deltas[1], deltas[2]});
    // Time per point, shortened so that long counts stay within the maximum. With 0.05 s per point
    // and a 2 s limit, 100 points take 0.02 s each, while 10 points keep 0.05 s and finish in half
    // a second.
    const double step =
        maxDelta > 0 ? std::min<double>(view->animDurationPerStatPoint, view->maxAnimationDuration / maxDelta)
                     : 0.0;
    // Runs as many rounds as the largest gain. For gains of 3, 1 and 0 there are three rounds: the
    // second stat's tween plays in the first round and halts in the second, the third stat's never
    // plays.
    while (maxDelta > 0) {
        for (int i = 0; i < 3; ++i) {
            if (deltas[i] <= 0) {
                Halt(*tweens[i]);
            } else {
                --deltas[i];
                if (Platform::TweenComponent* t = tweens[i]->Get())
                    t->PlayForward();
            }
        }
        --maxDelta;
        for (int i = 0; i < 3; ++i)
            SetText(*gains[i], MonsterTexts::Gain(deltas[i]));
        co_await Platform::WaitForSeconds(step);
        view = self.Get();
        if (!view)
            co_return;
    }
    // Idle halts the tweens still running and unlocks input; Init then reloads the stock and
    // redraws with the new level.
    view->Idle();
    view->Init();
}

}  // namespace Harrowlane::Core::UI
