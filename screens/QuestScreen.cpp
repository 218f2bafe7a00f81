/*
 * Runs the quest journal: it lists the store's quests, shows the details of the selected one and
 * sends its claim. Opening the screen and each quest update lead to ShowQuests, which rebuilds the
 * list and selects the first entry. A tap on an entry takes the same path through OnQuestSelected,
 * which refills the objective and reward lines from templates and queues a layout pass for the
 * next frame. The selected quest is the state shared between selecting and claiming. The store
 * stays the source of truth: neither a claim nor an incoming update edits the list directly.
 */
#include "screens/QuestScreen.h"

#include <fmt/format.h>

#include "backend/data/ClaimQuest.h"
#include "backend/data/config/Conf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/ui/ContentSizeFitter.h"
#include "screens/MenuClose.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/UIUtils.h"

namespace D = Backend::Gloamkin::Data;
namespace Build = Harrowlane::Core::UI::ScreenBuild;
namespace Shell = Harrowlane::Core::Shell;

namespace {

// Out of the layout at once; gone at the end of the frame.
template <class T>
void ClearUnder(Platform::UI::RectTransform* container) {
    if (!container)
        return;
    // The false leaves out inactive widgets, so one cleared earlier in the same frame, still a
    // child until the frame ends, is not destroyed a second time.
    for (T* widget : container->GetGameObject().GetComponentsInChildren<T>(false)) {
        widget->GetGameObject().SetActive(false);
        Platform::Destroy(&widget->GetGameObject());
    }
}

// Returns null when the container or address is missing, when nothing is instantiated, or when the
// object has no T. Only the last case is logged here, and callers just skip the widget.
template <class T>
T* Make(const std::string& address, Platform::UI::RectTransform* container) {
    if (!container || address.empty())
        return nullptr;
    Platform::GameObject* object =
        Platform::Templates::Instantiate(address, container->GetGameObject().GetTransform());
    T* widget = object ? object->GetComponent<T>() : nullptr;
    if (object && !widget)
        Platform::Log::Error("quest journal: template {} makes no journal widget", address);
    return widget;
}

std::string ItemName(std::int32_t id) {
    // A missing configuration, item or name falls back to the id, so an unnamed item 12 reads
    // "12".
    const auto conf = D::Config::Conf::Data();
    const auto item = conf ? conf->GetItem(id) : nullptr;
    return item && item->Name ? *item->Name : std::to_string(id);
}

}  // namespace

void QuestScreen::Awake() {
    // Both sets are looked up once and kept: Start plays the entry tweens, OnClose the exit ones.
    entryTweens_ = Build::Tweens(GetGameObject(), "OnEnter");
    exitTweens_ = Build::Tweens(GetGameObject(), "OnExit");
    if (auto* audio = Shell::Audio())
        audio->PlayQuestTransition(true);
}

void QuestScreen::Start() {
    Build::RestartAll(entryTweens_);
}

// Every subscription goes into subscriptions_, which OnDisable clears, so disabling and enabling
// again does not make a button fire twice.
void QuestScreen::OnEnable() {
    if (auto* close = CloseButton.Get())
        subscriptions_ += close->onClick.Subscribe([this] { OnClose(); });
    if (auto* claim = ClaimRewardsButton.Get())
        subscriptions_ += claim->onClick.Subscribe([this] { OnClaimRewards(); });
    if (Backend::DataStore* store = Backend::Server::Store())
        subscriptions_ += store->OnQuest.Subscribe([this](const QuestPtr& quest) { OnQuestData(quest); });
    // Updates that came while the screen was disabled were not heard, so the list is read afresh
    // from the store.
    ShowQuests();
}

void QuestScreen::OnDisable() {
    subscriptions_.Clear();
}

void QuestScreen::ShowQuests() {
    // The headers are reused and not rebuilt. Taking them out of the container lets section()
    // append them again at the right place, and the header of an empty section stays hidden and
    // detached.
    for (const auto* header : {&StoryTitle, &DailyTitle})
        if (Platform::GameObject* object = header->Get()) {
            object->SetActive(false);
            object->GetTransform().SetParent(nullptr, false);
        }
    ClearUnder<QuestListItem>(ListContainer.Get());
    // These references point at the entries just discarded. Left in, they would be candidates for
    // the selection below.
    questWidgets_.clear();

    std::vector<QuestPtr> story, daily;
    if (Backend::DataStore* store = Backend::Server::Store(); store && store->Quests())
        for (const QuestPtr& quest : *store->Quests()) {
            if (!quest)
                continue;
            const D::QuestType type = quest->Type();
            if (type == D::QuestType::Story && !quest->IsFinished())
                story.push_back(quest);
            else if (type == D::QuestType::Daily)
                daily.push_back(quest);
        }
    // Appends a header and then its quests, so the order of the calls is the order on screen. Two
    // story quests and one daily give StoryTitle, entry, entry, DailyTitle, entry.
    auto section = [this](const Platform::Ref<Platform::GameObject>& header,
                          const std::vector<QuestPtr>& quests) {
        if (quests.empty())
            return;
        Platform::UI::RectTransform* container = ListContainer.Get();
        if (Platform::GameObject* object = header.Get(); object && container) {
            object->GetTransform().SetParent(&container->GetGameObject().GetTransform(), false);
            object->GetTransform().SetAsLastSibling();
            object->SetActive(true);
        }
        for (const QuestPtr& quest : quests)
            AddEntry(quest);
    };
    section(StoryTitle, story);
    section(DailyTitle, daily);

    // Calls OnQuestSelected and not OnQuestClicked, so a rebuild makes no tab sound.
    for (const auto& ref : questWidgets_)
        if (QuestListItem* first = ref.Get()) {
            OnQuestSelected(*first);
            return;
        }
    // Nothing to select: the last quest shown (perhaps just claimed) must not stay claimable.
    selectedQuest_.reset();
    if (auto* claim = ClaimRewardsButton.Get())
        claim->interactable = false;
}

void QuestScreen::AddEntry(const QuestPtr& quest) {
    QuestListItem* entry = Make<QuestListItem>(QuestListItemTemplate, ListContainer.Get());
    if (!entry)
        return;
    // The entry hands itself back to the callback, so one handler serves the whole list.
    entry->Init(quest, [this](QuestListItem& clicked) { OnQuestClicked(clicked); });
    questWidgets_.emplace_back(entry);
}

void QuestScreen::OnQuestClicked(QuestListItem& entry) {
    OnQuestSelected(entry);
    if (auto* audio = Shell::Audio())
        audio->PlayQuestLeftTab();
}

void QuestScreen::OnQuestSelected(QuestListItem& entry) {
    // Every entry is unmarked before the new one is marked, which keeps a single entry lit without
    // remembering the previous one.
    for (const auto& ref : questWidgets_)
        if (QuestListItem* item = ref.Get())
            item->SetSelected(false);
    entry.SetSelected(true);
    selectedQuest_ = entry.Data;
    if (!selectedQuest_)
        return;
    const D::QuestData& quest = *selectedQuest_;
    // Two different states are used here: IsCompleted opens the claim, while IsFinished below
    // turns the objective lines into "Done!".
    if (auto* claim = ClaimRewardsButton.Get())
        claim->interactable = quest.IsCompleted();
    if (auto* title = Title.Get())
        title->SetText(quest.Title());
    if (auto* description = Description.Get())
        description->SetText(quest.Description());

    ClearUnder<QuestTaskItem>(TasksContainer.Get());
    const bool finished = quest.IsFinished();
    for (const D::QuestTask& task : quest.GetTasks())
        if (QuestTaskItem* line = Make<QuestTaskItem>(QuestTaskItemTemplate, TasksContainer.Get()))
            line->Init(task, finished);

    ShowRewards(quest);
    // Passes a Ref because the screen may be destroyed before the coroutine resumes.
    StartCoroutine(RebuildLayout(Platform::Ref<QuestScreen>(this)));
}

// Lines appear in the order they are added: XP, Coins, the heading, then the items. A zero XP or
// coin reward gets no line.
void QuestScreen::ShowRewards(const D::QuestData& quest) {
    ClearUnder<QuestRewardItem>(RewardsContainer.Get());
    if (const std::int32_t xp = quest.RewardXp(); xp != 0)
        AddReward("XP", xp, "Assets/Items/XP.png");
    if (const std::int32_t coins = quest.RewardCoins(); coins != 0)
        AddReward("Coins", coins, "Assets/Items/coins.png");
    const std::vector<std::int32_t> items = quest.GetRewardItems();
    if (Platform::GameObject* heading = RewardTitle.Get()) {
        heading->SetActive(!items.empty());
        // Above the item lines, after the experience and coins.
        if (RewardsContainer &&
            heading->GetTransform().IsChildOf(RewardsContainer->GetGameObject().GetTransform()))
            heading->GetTransform().SetAsLastSibling();
    }
    // An id of 0 is skipped and a repeated id gets a line each time: {5, 0, 5} gives two lines.
    // The amount 1 is not printed, as QuestRewardItem shows numbers from 2 up.
    for (const std::int32_t id : items)
        if (id != 0)
            AddReward(ItemName(id), 1, Harrowlane::Core::UI::UIUtils::ItemSpriteAddress(id));
}

void QuestScreen::AddReward(const std::string& title, int amount, const std::string& iconPath) {
    if (QuestRewardItem* line = Make<QuestRewardItem>(QuestRewardItemTemplate, RewardsContainer.Get()))
        line->Init(title, amount, iconPath);
}

Platform::Routine QuestScreen::RebuildLayout(Platform::Ref<QuestScreen> self) {
    // Waits until the discarded lines are really gone and the new ones exist. The method is static
    // and reaches the screen only through self, which must be tested after the wait.
    co_await Platform::NextFrame{};
    if (!self)
        co_return;
    // Twice each: a line's own size may only settle once the stack around it has.
    for (auto* rect : {self->TasksContainerRect.Get(), self->TasksContainerRect.Get(),
                       self->QuestDetailsRect.Get(), self->QuestDetailsRect.Get()})
        if (rect)
            Platform::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// The quest passed in is only logged, and may be null. The list comes from the store, which has to
// hold the update by the time this event fires.
void QuestScreen::OnQuestData(const QuestPtr& data) {
    Platform::Log::Info("====> OnQuestData: {} IsCompleted: {}",
                        Platform::Log::OneLine(data && data->Id ? *data->Id : ""),
                        data && data->IsCompleted());
    ShowQuests();
}

// Completion is not tested here: the button's interactable flag, set by OnQuestSelected and
// ShowQuests, carries that condition, so any other caller must check it first.
void QuestScreen::OnClaimRewards() {
    if (!selectedQuest_)
        return;
    const std::string id = selectedQuest_->Id.value_or("");
    Platform::Log::Info("claim rewards: {}", Platform::Log::OneLine(id));
    D::ClaimQuest request;
    // The optional id is passed on as it is. The empty fallback above serves the log only.
    request.QuestId = selectedQuest_->Id;
    if (auto* socket = Backend::Server::Socket())
        socket->Send(request);
    else
        Platform::Log::Warning("quest journal: no game socket, the claim is not sent");
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void QuestScreen::OnClose() {
    // closing_ is never reset, so further presses neither restart the exit tweens nor start a
    // second close.
    if (closing_)
        return;
    closing_ = true;
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
    Build::RestartAll(exitTweens_);
    StartCoroutine(CloseMenuOverlay(Platform::Ref<Platform::Component>(this), std::string(SceneName)));
    if (auto* audio = Shell::Audio())
        audio->PlayQuestTransition(false);
}
