/*
 * Feeds encoded request frames straight to RoomScript::Answer and compares the frames that come
 * back with the expected dialog pages. Rules are set per request type, and the room's own journal
 * then shows which requests it took in. The second test adds holding and releasing of answers,
 * where the order of HoldAnswers, SetRule and ReleaseAnswers decides the result.
 */
#include "peers/RoomScript.h"

#include <gtest/gtest.h>

#include "backend/data/GetNpcDialog.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/SelectDialogOption.h"
#include "tests/support/Wire.h"

namespace {

using namespace TestPeers;
namespace D = Backend::Gloamkin::Data;

D::GetNpcDialog Ask(const char* npc) {
    D::GetNpcDialog ask;
    ask.NpcId = npc;
    ask.HasStarted = true;
    return ask;
}

// The NpcId of every page among the answers, "-" for any other frame.
std::vector<std::string> Pages(const std::vector<Bytes>& answers) {
    std::vector<std::string> pages;
    for (const Bytes& a : answers) {
        auto page = TestSupport::Decode<D::NpcDialog>(a);
        // A page without an NpcId gives an empty string, so it cannot be mistaken for a frame that
        // does not decode.
        pages.push_back(page ? page->NpcId.value_or("") : "-");
    }
    return pages;
}

TEST(RoomScriptRulesTest, ARuleAnswersItsKindAndTheJournalKeepsTheDecodedRequests) {
    GameServerPeer server;
    RoomScript room(server);
    room.SetRule<D::GetNpcDialog>([](const D::GetNpcDialog& r) {
        D::NpcDialog page;
        page.NpcId = r.NpcId;
        // Two copies of the page show that one request may be answered with several frames, in
        // order.
        return RoomScript::Answers(page, page);
    });

    struct Step {
        const char* what;
        Bytes frame;
        std::vector<std::string> answered;
    };
    const std::vector<Step> steps{
        {"a request with a rule", TestSupport::Encode(Ask("keeper")), {"keeper", "keeper"}},
        {"a kind without a rule", TestSupport::Encode(D::SelectDialogOption{}), {}},
        {"a body that does not decode", RoomScript::Frame(D::GetNpcDialog::Type, {0xff, 0xff, 0xff}), {}},
        {"a second request", TestSupport::Encode(Ask("smith")), {"smith", "smith"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Pages(room.Answer(s.frame)), s.answered);
    }
    // Four frames went in but two names are kept: neither the kind without a rule nor the
    // undecodable body enters the journal.
    EXPECT_EQ(room.Requests(), (std::vector<std::string>{std::string(D::GetNpcDialog::FullName),
                                                         std::string(D::GetNpcDialog::FullName)}));
    const auto asked = room.RequestsOf<D::GetNpcDialog>();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].NpcId, "smith");
    EXPECT_TRUE(room.RequestsOf<D::SelectDialogOption>().empty());
    // A zero timeout is enough because both requests were recorded before Answer returned.
    EXPECT_TRUE(room.WaitForRequests(2, RoomScript::Timeout(0)));
}

TEST(RoomScriptRulesTest, HeldAnswersWaitAndANewRuleReplacesTheOld) {
    GameServerPeer server;
    RoomScript room(server);
    room.SetRule<D::GetNpcDialog>([](const D::GetNpcDialog&) { return RoomScript::Answers(D::NpcDialog{}); });
    room.HoldAnswers();
    EXPECT_TRUE(room.Answer(TestSupport::Encode(Ask("keeper"))).empty()) << "held, not sent";
    EXPECT_EQ(room.Requests().size(), 1u) << "the request is kept all the same";

    // Set while answers are still held. The old rule would return one page, so an empty result
    // after the release must come from the new rule.
    room.SetRule<D::GetNpcDialog>([](const D::GetNpcDialog&) { return std::vector<Bytes>{}; });
    room.ReleaseAnswers();
    EXPECT_TRUE(room.Answer(TestSupport::Encode(Ask("keeper"))).empty()) << "the new rule answers nothing";
    EXPECT_EQ(room.Requests().size(), 2u);
}

}  // namespace
