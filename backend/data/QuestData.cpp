/*
 * Answers typed questions about a quest from the JSON text of its story variables. The typed
 * getters share Lookup, which asks the quest's own text first and the definition's second, and
 * they put in the fallback when both lack the value. Marked texts take one more step through
 * GetVarString, and the enum, reward and task readers build on these getters. Variables are parsed
 * again for each lookup, so a change to StoryVars shows in the next read.
 */
#include "backend/data/QuestData.h"

#include <charconv>
#include <chrono>
#include <system_error>
#include <utility>

#include "backend/data/config/Conf.h"
#include "backend/data/config/QuestConf.h"

namespace Backend::Gloamkin::Data {
namespace {

template <class T>
std::optional<T> Read(const StoryVariables& vars, std::string_view name) {
    // The branches not taken are discarded at compile time; a text result, for one, could not be
    // returned as an optional number.
    if constexpr (std::is_same_v<T, bool>)
        return vars.GetBool(name);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return vars.GetInt(name);
    else if constexpr (std::is_same_v<T, std::string>)
        return vars.GetText(name);
    else
        return vars.GetObject(name);
}

}  // namespace

QuestData::QuestData(std::string id, std::string storyId)
    : Id(std::move(id)), StoryId(std::move(storyId)), StoryVars("{}"), Created(Common::DateTime::UtcNow()) {}

std::shared_ptr<const Config::QuestConf> QuestData::Config() const {
    // Without a story id the definition is looked up under the empty id, which answers a definition of its
    // own without variables.
    return config_.Get([this](const Config::Conf& conf) {
        return conf.GetQuest(StoryId ? std::string_view(*StoryId) : std::string_view());
    });
}

template <class T>
std::optional<T> QuestData::Lookup(std::string_view name) const {
    // The test is on presence, not on the value: an own rewardCoins of 0 ends the search and hides
    // a default of 50.
    if (auto own = Read<T>(StoryVariables::ParseOrEmpty(StoryVars), name))
        return own;
    const auto definition = Config();
    if (!definition)
        return std::nullopt;
    return Read<T>(StoryVariables::ParseOrEmpty(definition->StoryVars), name);
}

bool QuestData::GetVar(std::string_view name, bool fallback) const {
    return Lookup<bool>(name).value_or(fallback);
}

std::int32_t QuestData::GetVar(std::string_view name, std::int32_t fallback) const {
    return Lookup<std::int32_t>(name).value_or(fallback);
}

std::string QuestData::GetVar(std::string_view name, std::string fallback) const {
    auto value = Lookup<std::string>(name);
    return value ? std::move(*value) : std::move(fallback);
}

StoryVariables QuestData::GetVar(std::string_view name, StoryVariables fallback) const {
    auto value = Lookup<StoryVariables>(name);
    return value ? std::move(*value) : std::move(fallback);
}

std::string QuestData::DropMarker(std::string_view text) {
    if (text.empty())
        return {};
    // One whole UTF-8 character: the lead byte and its continuation bytes.
    std::size_t length = 1;
    // Continuation bytes have the form 10xxxxxx. In "^Global" the G already stops the loop, so one
    // byte goes; a two-byte first character goes whole, which keeps the rest valid UTF-8.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(length));
}

std::string QuestData::GetVarString(std::string_view name, std::string fallback) const {
    // A missing variable makes this the fallback, which then loses its first character below. A
    // fallback therefore carries the marker too: "^Global" gives "Global", while "Global" would
    // give "lobal".
    const std::string text = GetVar(name, fallback);
    // A stored empty text returns the fallback with its marker still on; GetVarEnum copes by
    // parsing the fallback once more without it.
    if (text.empty())
        return fallback;
    return DropMarker(text);
}

std::optional<std::int32_t> QuestData::ParseDecimal(std::string_view text) {
    // from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Refuses trailing characters, as in "12a", and numbers beyond 32 bits, such as 2147483648.
    if (ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<std::string> QuestData::CurrentPath() const {
    const auto path = Lookup<StoryVariables>("currentPath");
    if (!path)
        return std::string();
    return path->GetText("^->");
}

bool QuestData::IsCompleted() const {
    return GetVar("isCompleted", false);
}

bool QuestData::IsFinished() const {
    // An absent path and an empty one both compare unequal to "exit", so neither counts as
    // finished.
    return CurrentPath() == std::optional<std::string>("exit");
}

std::string QuestData::Title() const {
    return GetVarString("title", "");
}

std::string QuestData::Description() const {
    return GetVarString("description", "");
}

QuestType QuestData::Type() const {
    return GetVarEnum<QuestType>("type", "^Global");
}

std::int32_t QuestData::RewardCoins() const {
    return GetVar("rewardCoins", std::int32_t{0});
}

std::int32_t QuestData::RewardXp() const {
    return GetVar("rewardXp", std::int32_t{0});
}

std::vector<std::int32_t> QuestData::GetRewardItems() const {
    std::vector<std::int32_t> items;
    for (int i = 1; i <= 3; ++i) {
        const std::int32_t item = GetVar("rewardItem" + std::to_string(i), std::int32_t{0});
        // Gaps close up: rewards 7, 0 and 9 give {7, 9}, so an index here is not the reward's
        // number.
        if (item > 0)
            items.push_back(item);
    }
    return items;
}

std::vector<QuestTask> QuestData::GetTasks() const {
    std::vector<QuestTask> tasks;
    const std::int32_t need = GetVar("objAmountNeed", std::int32_t{0});
    const std::int32_t done = GetVar("objAmountDone", std::int32_t{0});
    const std::pair<const char*, QuestTaskType> counted[] = {{"objHuntId", QuestTaskType::Hunt},
                                                             {"objCatchId", QuestTaskType::Catch},
                                                             {"objCollectId", QuestTaskType::Collect}};
    for (const auto& [name, type] : counted) {
        const std::int32_t id = GetVar(name, std::int32_t{0});
        if (id > 0)
            tasks.push_back(QuestTask{type, QuestTaskAmount{id, need, done}, std::nullopt, std::nullopt});
    }
    // A text holding only the marker ends up empty and adds no task.
    if (auto npc = GetVarString("objFindNpcId", ""); !npc.empty())
        tasks.push_back(QuestTask{QuestTaskType::Find, std::nullopt,
                                  QuestTaskFind{std::move(npc), need, done}, std::nullopt});
    if (auto npc = GetVarString("objVisitId", ""); !npc.empty())
        tasks.push_back(
            QuestTask{QuestTaskType::Visit, std::nullopt, std::nullopt, QuestTaskVisit{std::move(npc)}});
    return tasks;
}

}  // namespace Backend::Gloamkin::Data
