/*
 * Builds the keeper's pages from two facts, the stage of the conversation and the index of the
 * chosen answer. AddTo picks the quest that the map line will start and gives two rules one shared
 * Keeper: opening resets the stage and sends the greeting, while a choice reads the stage, moves
 * it on and sends the next page. A mutex covers reading and moving, so two requests cannot act on
 * the same stage.
 */
#include "tools/sandbox/SandboxDialogue.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/GetNpcDialog.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/QuestData.h"
#include "backend/data/SelectDialogOption.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;

namespace {

std::shared_ptr<D::DialogLine> Line(std::string text, std::vector<std::string> tags = {}) {
    auto line = std::make_shared<D::DialogLine>();
    line->Text = std::move(text);
    line->Tags = std::move(tags);
    return line;
}

std::shared_ptr<D::QuestData> Started(const SandboxQuest& quest) {
    auto data = std::make_shared<D::QuestData>(quest.Id, quest.StoryId);
    // This parse does not throw: bad text gives a discarded value, which is no object and so, like
    // an array or a number, is replaced by an empty one.
    nlohmann::json vars = nlohmann::json::parse(quest.Vars, nullptr, false);
    if (!vars.is_object())
        vars = nlohmann::json::object();
    // Written after the parse, so a "title" or "type" already in Vars gives way to the quest's own
    // fields.
    vars["title"] = "^" + quest.Title;
    vars["type"] = "^" + quest.Type;
    data->StoryVars = vars.dump();
    return data;
}

// Where the keeper's conversation stands, and its pages.
class Keeper {
public:
    enum class Stage { Greeting, Chest, Done };

    Keeper(std::string id, std::shared_ptr<D::QuestData> hunt) : id_(std::move(id)), hunt_(std::move(hunt)) {}

    D::NpcDialog Open(const std::optional<std::string>& npcId) {
        // A request without an id also differs from id_ and gets a page for the empty id; the
        // stage stays as it was.
        if (npcId != id_)
            return D::NpcDialog(npcId.value_or(""));
        std::lock_guard lock(mutex_);
        // A conversation broken off halfway starts over here, so the next index is read against
        // the greeting's options.
        stage_ = Stage::Greeting;
        return Greeting();
    }

    D::NpcDialog Choose(std::int32_t index) {
        std::lock_guard lock(mutex_);
        D::NpcDialog page(id_);
        if (stage_ == Stage::Greeting && index == 0) {
            stage_ = Stage::Chest;
            auto map = Line("Keeper: Take this map, and dig where it marks.");
            auto event = std::make_shared<D::QuestEvent>();
            // Each telling hands out the same QuestData object, so nothing may change it for one
            // conversation.
            event->StartQuest = hunt_;
            map->Events = {event};
            page.Lines = {map, Line("Hint: The map opens from the button at the top right.")};
            page.Options = {"Thank you"};
        } else if (stage_ == Stage::Greeting && index == 1) {
            stage_ = Stage::Done;
            page.Lines = {Line("Keeper: Have a look at what I have.", {"mood:keeper,happy"}),
                          Line("", {std::string("SHOP:") + SandboxDialogue::ShopId})};
        } else if (stage_ == Stage::Chest) {
            // The chest page has a single answer, so its index is not looked at.
            stage_ = Stage::Done;
            page.Lines = {Line("Keeper: Good luck out there!")};
        } else {
            // "Goodbye" (index 2), an index outside the greeting's options and a choice after the
            // end all come here.
            stage_ = Stage::Done;
            page.Lines = {Line("Keeper: Safe travels.")};
        }
        return page;
    }

private:
    D::NpcDialog Greeting() const {
        D::NpcDialog page(id_);
        page.Lines = {Line("Keeper: Welcome to the sandbox, traveller!", {"mood:keeper,happy"}),
                      Line("Keeper: Old maps speak of a chest buried somewhere in this room.")};
        page.Options = {"Tell me about the chest", "What do you sell?", "Goodbye"};
        return page;
    }

    const std::string id_;
    const std::shared_ptr<D::QuestData> hunt_;
    std::mutex mutex_;
    Stage stage_ = Stage::Greeting;  // guarded by mutex_
};

}  // namespace

void SandboxDialogue::AddTo(TestPeers::RoomScript& script, const SandboxWorld& world) {
    // If several quests share the story id, the last one wins.
    std::shared_ptr<D::QuestData> hunt;
    for (const SandboxQuest& quest : world.Quests)
        if (quest.StoryId == "quest_treasure_hunt")
            hunt = Started(quest);
    if (!hunt)
        hunt = Started({"sandbox-treasure-hunt", "quest_treasure_hunt", "Find the buried chest"});
    // Both rules hold the keeper, so it lives as long as either of them and they see one stage.
    auto keeper = std::make_shared<Keeper>(world.CharacterId, hunt);
    script.SetRule<D::GetNpcDialog>(
        [keeper](const D::GetNpcDialog& r) { return TestPeers::RoomScript::Answers(keeper->Open(r.NpcId)); });
    script.SetRule<D::SelectDialogOption>([keeper](const D::SelectDialogOption& r) {
        return TestPeers::RoomScript::Answers(keeper->Choose(r.Index));
    });
}

}  // namespace Tools
