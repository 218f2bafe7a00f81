#pragma once
// The input of one engine: what the platform (or a test) feeds, and the frame's view of it. At step 1
// the frame takes the fed state, works out which keys went down or up since the previous frame, and
// consumes the touches and the scroll delta. Input reads it for the game.
#include <set>

#include "platform/engine/Input.h"

namespace Platform {

class InputFrame {
public:
    InputState& Feed() { return feed_; }
    // Step 1.
    void Advance();

    const InputState& Current() const { return frame_; }
    bool Held(KeyCode key) const { return frame_.held.contains(key); }
    bool WentDown(KeyCode key) const { return down_.contains(key); }
    bool WentUp(KeyCode key) const { return up_.contains(key); }
    bool AnyHeld() const { return !frame_.held.empty(); }
    bool AnyWentDown() const { return !down_.empty(); }

private:
    InputState feed_;
    InputState frame_;
    std::set<KeyCode> previousHeld_;
    std::set<KeyCode> down_, up_;
};

}  // namespace Platform
