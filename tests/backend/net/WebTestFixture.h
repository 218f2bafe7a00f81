#pragma once
// A fresh engine with a backend object and a loopback HTTP service. Tests run their frames with
// TestSupport::FramesUntil (the transfers are real I/O, so it runs against a real-time cap).
#include <gtest/gtest.h>

#include "peers/HttpPeer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/Frames.h"

namespace WebTesting {

class WebFixture : public ::testing::Test {
protected:
    Platform::GameObject& Backend() { return *backend_; }

    Platform::EngineScope engine;
    TestPeers::HttpPeer peer;

private:
    Platform::GameObject* backend_ = &Platform::GameObject::Create("Backend");
};

}  // namespace WebTesting
