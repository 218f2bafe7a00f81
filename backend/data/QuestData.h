#pragma once
// One quest of the player. Its whole state is the JSON object of story variables that the server's
// story engine keeps; every reader parses the current text afresh (nothing derived is cached), falling
// back to the definition's default variables and then to the given fallback.
//
// A text variable is stored with a one-character marker ("^Global"); GetVarString drops it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/QuestTask.h"
#include "backend/data/StoryVariables.h"
#include "backend/data/config/ConfigCache.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data::Config {
struct QuestConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

// `Type` is the quest's kind here, so the message number lives in `MessageNumber` (and MessageType()).
struct QuestData final : Common::Data::IMessage {
    static constexpr std::uint16_t MessageNumber = 1200;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.QuestData";
    std::uint16_t MessageType() const override { return MessageNumber; }

    // The quest instance; claims name it.
    std::optional<std::string> Id;
    // The quest definition (QuestConf::Id).
    std::optional<std::string> StoryId;
    // JSON text of one object whose members are the story variables.
    std::optional<std::string> StoryVars;
    Common::DateTime Created;

    QuestData() = default;
    // A new quest: no variables yet ("{}"), created now (UTC).
    QuestData(std::string id, std::string storyId);

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &QuestData::Id, "Id"),
                          Common::Wire::Field(2, &QuestData::StoryId, "StoryId"),
                          Common::Wire::Field(3, &QuestData::StoryVars, "StoryVars"),
                          Common::Wire::Field(4, &QuestData::Created, "Created")};
    }

    // The definition, resolved on first use and kept; a definition of its own with this story id and no
    // variables when the configuration lacks one.
    std::shared_ptr<const Data::Config::QuestConf> Config() const;

    // The variable from the quest's own variables, else from the definition's, else `fallback`. A value
    // that does not convert to the asked kind counts as missing in that source.
    bool GetVar(std::string_view name, bool fallback) const;
    std::int32_t GetVar(std::string_view name, std::int32_t fallback) const;
    std::string GetVar(std::string_view name, std::string fallback) const;
    std::string GetVar(std::string_view name, const char* fallback) const {
        return GetVar(name, std::string(fallback));
    }
    StoryVariables GetVar(std::string_view name, StoryVariables fallback) const;

    // A text without its marker (the first character, whatever it is); `fallback` unchanged when the text
    // is empty.
    std::string GetVarString(std::string_view name, std::string fallback) const;

    // The marker-free text parsed as an enumerator name (case-sensitive) or a defined number. A text that
    // names nothing (empty, only the marker, unknown) answers `fallback` parsed the same way, and the
    // enumeration's 0 member when that names nothing either.
    template <Common::NamedEnum E>
    E GetVarEnum(std::string_view name, std::string fallback) const {
        if (auto value = ParseEnum<E>(GetVarString(name, fallback)))
            return *value;
        if (auto value = ParseEnum<E>(fallback.empty() ? fallback : DropMarker(fallback)))
            return *value;
        return E{};
    }

    // The path the story has reached: the text of the "^->" member of "currentPath"; "" when the variable
    // is missing, nothing when the member is.
    std::optional<std::string> CurrentPath() const;

    bool IsCompleted() const;
    // The story has reached its exit.
    bool IsFinished() const;
    std::string Title() const;
    std::string Description() const;
    // The "type" variable; Global when it is missing.
    QuestType Type() const;
    std::int32_t RewardCoins() const;
    std::int32_t RewardXp() const;
    // Item definition numbers of rewards 1 to 3 that are above 0, in that order.
    std::vector<std::int32_t> GetRewardItems() const;
    // Hunt, Catch, Collect, Find and Visit objectives, in that order; every counted one takes the same
    // need and done counts.
    std::vector<QuestTask> GetTasks() const;

    // Drops the first UTF-8 character.
    static std::string DropMarker(std::string_view text);

private:
    template <class T>
    std::optional<T> Lookup(std::string_view name) const;

    template <Common::NamedEnum E>
    static std::optional<E> ParseEnum(std::string_view text) {
        if (auto byName = Common::EnumFromName<E>(text))
            return byName;
        const auto number = ParseDecimal(text);
        if (!number)
            return std::nullopt;
        const auto value = static_cast<E>(*number);
        if (!Common::EnumName(value))
            return std::nullopt;
        return value;
    }
    static std::optional<std::int32_t> ParseDecimal(std::string_view text);
    Config::ConfigCache<Config::QuestConf> config_;
};

}  // namespace Backend::Gloamkin::Data
