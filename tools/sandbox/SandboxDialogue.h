#pragma once
// The sandbox keeper's conversation, as rules of the room script: GetNpcDialog opens it with a greeting
// and three answers; the answers lead to the treasure hunt (a line that starts the world's treasure-hunt
// quest, then a hint and a farewell), to the keeper's shop (a last line tagged "SHOP:keeper", which ends
// the dialogue and opens the shop) or to a goodbye. Any other character answers with a page without
// options, which ends its dialogue at once. The rules keep where the conversation stands; they run on
// the peer's thread.
#include "peers/RoomScript.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace Tools {

struct SandboxDialogue {
    static constexpr const char* ShopId = "keeper";

    static void AddTo(TestPeers::RoomScript& script, const SandboxWorld& world);
};

}  // namespace Tools
