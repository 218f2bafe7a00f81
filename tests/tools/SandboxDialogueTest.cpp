// The sandbox keeper's conversation, as the client reads the game server's answers: the greeting and
// its answers, the treasure hunt's page starting the quest, the shop's last line, the goodbye; another
// character's page ends at once; nothing before a login.
#include "tools/sandbox/SandboxDialogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/data/AuthRequest.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/GetNpcDialog.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/SelectDialogOption.h"
#include "backend/data/UpdateNpc.h"
#include "backend/net/MessageHandler.h"
#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using TestPeers::Bytes;
using Texts = std::vector<std::string>;

// Talks to the sandbox keeper through encoded frames and compares the pages that come back with
// the expected text and options. Open and Choose send a request on connection 0, and Pages decodes
// the answers into Shown values, which compare member by member. The place in the conversation is
// kept by the server between calls, so a choice follows an opened page. A separate test runs a
// server with a short greeting delay and reads the keeper's place by entering the room again.
template <class T>
Bytes Encode(const T& record) {
    Backend::Net::MessageHandler codec;
    return codec.Serialize(record).value_or(Bytes{});
}

// The page's lines (text, then " [tags]" and " +quest <story id>" for what they carry) and options.
struct Shown {
    Texts lines;
    Texts options;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::vector<Shown> Pages(const std::vector<Bytes>& frames) {
    std::vector<Shown> out;
    Backend::Net::MessageHandler codec;
    // The handler runs while its frame is handled, so the pages come out in the order of the
    // answers. Frames of other kinds have no handler here and add no page.
    codec.On<D::NpcDialog>([&](const std::shared_ptr<D::NpcDialog>& page) {
        Shown shown{{}, page->Options};
        for (const auto& line : page->Lines) {
            // Missing text counts as empty, so a line that carries tags alone starts with the
            // space before them, as the shop's " [SHOP:keeper]" does.
            std::string text = line->Text.value_or("");
            for (const std::string& tag : line->Tags)
                text += " [" + tag + "]";
            for (const auto& event : line->Events)
                if (event->StartQuest)
                    text += " +quest " + event->StartQuest->StoryId.value_or("");
            shown.lines.push_back(text);
        }
        out.push_back(shown);
    });
    for (const Bytes& frame : frames)
        codec.Handle(frame);
    return out;
}

class SandboxDialogueTest : public ::testing::Test {
protected:
    SandboxDialogueTest() {
        player = accounts.AddAccount("wren@example.org", "lantern", "wren", "Wren");
        server = std::make_unique<Tools::SandboxGameServer>(accounts, Tools::SandboxWorld{});
        server->ServeOn(peer);
    }
    ~SandboxDialogueTest() override { server->Stop(); }

    // Kept out of the constructor, so that a test can speak before the login.
    void LogIn() {
        D::AuthRequest auth;
        auth.Token = accounts.IssueTicket(player);
        server->Answer(0, Encode(auth));
    }
    std::vector<Shown> Open(const std::string& id) {
        D::GetNpcDialog request;
        request.NpcId = id;
        request.HasStarted = true;
        return Pages(server->Answer(0, Encode(request)));
    }
    std::vector<Shown> Choose(std::int32_t index) {
        D::SelectDialogOption choice;
        choice.NpcId = "keeper";
        // Counts from 0 in the order of the page's options: 1 on the greeting picks "What do you
        // sell?".
        choice.Index = index;
        return Pages(server->Answer(0, Encode(choice)));
    }

    TestPeers::AccountServicePeer accounts{"HL-DEV"};
    TestPeers::GameServerPeer peer;
    std::string player;
    std::unique_ptr<Tools::SandboxGameServer> server;
};

const Shown kGreeting{{"Keeper: Welcome to the sandbox, traveller! [mood:keeper,happy]",
                       "Keeper: Old maps speak of a chest buried somewhere in this room."},
                      {"Tell me about the chest", "What do you sell?", "Goodbye"}};

TEST_F(SandboxDialogueTest, TheKeepersAnswersLeadToTheHuntTheShopOrAGoodbye) {
    LogIn();
    struct Case {
        const char* name;
        std::vector<std::int32_t> choices;
        Shown last;
    };
    const Case cases[] = {
        {"the chest",
         {0},
         {{"Keeper: Take this map, and dig where it marks. +quest quest_treasure_hunt",
           "Hint: The map opens from the button at the top right."},
          {"Thank you"}}},
        {"the chest, then thanks", {0, 0}, {{"Keeper: Good luck out there!"}, {}}},
        {"the shop",
         {1},
         {{"Keeper: Have a look at what I have. [mood:keeper,happy]", " [SHOP:keeper]"}, {}}},
        {"goodbye", {2}, {{"Keeper: Safe travels."}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again goes back to the greeting wherever the case before ended, so the cases do
        // not depend on their order.
        EXPECT_EQ(Open("keeper"), std::vector<Shown>{kGreeting});
        std::vector<Shown> pages;
        for (std::int32_t choice : c.choices)
            pages = Choose(choice);
        // Holds the page after the last choice alone: for {0, 0} the map page has been replaced by
        // the farewell.
        EXPECT_EQ(pages, std::vector<Shown>{c.last});
    }
}

TEST_F(SandboxDialogueTest, AnotherCharacterOrNoLoginGetsNoConversation) {
    EXPECT_TRUE(Open("keeper").empty());
    LogIn();
    // One page without lines or options, which ends the conversation at once; before the login the
    // list of pages itself is empty.
    EXPECT_EQ(Open("stranger"), std::vector<Shown>{Shown{}});
}

// A while after the player first entered, the keeper comes over within talking reach of the spawn
// point: a room entered from then on places it there.
TEST(SandboxKeeperTest, TheKeeperComesOverToGreetThePlayer) {
    TestPeers::AccountServicePeer accounts{"HL-DEV"};
    const std::string player = accounts.AddAccount("wren@example.org", "lantern", "wren", "Wren");
    Tools::SandboxWorld world;
    // Long enough for the first entry below to find the keeper at its own place, and short enough
    // for the move to fall well within the five seconds of waiting.
    world.GreetSeconds = 0.2f;
    Tools::SandboxGameServer server(accounts, world);
    TestPeers::GameServerPeer peer;
    server.ServeOn(peer);
    D::AuthRequest auth;
    auth.Token = accounts.IssueTicket(player);
    server.Answer(0, Encode(auth));
    D::EnterRoomRequest enter;
    enter.RoomId = world.StartRoom;
    // Enters the room and returns where the answer places the keeper. The last matching update
    // wins, and the text stays empty if none has a position.
    const auto keeperAt = [&] {
        std::string at;
        Backend::Net::MessageHandler codec;
        codec.On<D::UpdateNpc>([&](const std::shared_ptr<D::UpdateNpc>& r) {
            if (r->Npc && r->Npc->Id == world.CharacterId && r->Npc->Pos)
                at = r->Npc->Pos->ToString();
        });
        for (const Bytes& frame : server.Answer(0, Encode(enter)))
            codec.Handle(frame);
        return at;
    };
    EXPECT_EQ(keeperAt(), "-4_0_4");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string at;
    // The place is read from the answer to entering, so each pass enters anew. The variable keeps
    // the last place seen, and a failure shows where the keeper stood.
    while ((at = keeperAt()) != "-1_0_1" && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(at, "-1_0_1");
    server.Stop();
}

}  // namespace
