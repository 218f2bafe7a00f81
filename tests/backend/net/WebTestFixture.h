#pragma once
// A fresh engine with a backend object and a loopback HTTP service, and a frame loop that runs until a
// condition holds (the transfers are real I/O, so it runs against a real-time deadline).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "tests/peers/HttpPeer.h"

namespace WebTesting {

constexpr double kFrame = 1.0 / 30.0;

class WebFixture : public ::testing::Test {
protected:
    WebFixture() { Platform::MainThread::Queue().Clear(); }
    ~WebFixture() override { Platform::MainThread::Queue().Clear(); }

    Platform::GameObject& Backend() { return *backend_; }

    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            engine->Step(kFrame);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::yield();
        }
    }
    // Frames for a short while, for checks that something does not happen.
    void FramesAWhile() {
        FramesUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    Platform::EngineScope engine;
    TestPeers::HttpPeer peer;

private:
    Platform::GameObject* backend_ = &Platform::GameObject::Create("Backend");
};

}  // namespace WebTesting
