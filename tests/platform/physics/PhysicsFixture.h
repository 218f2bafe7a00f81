#pragma once
// Test helpers for the physics: a fresh engine whose fixed step is one frame, objects with one collider
// each, and a component that writes the trigger and pointer notifications it gets into a journal.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Frames.h"

namespace PhysicsTest {

using namespace Platform;
using TestSupport::kFrame;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// "<object> enter <other object>", "<object> exit ...", "<object> mouse enter" and so on.
class Listener : public Component, public ITriggerHandler, public IMouseHandler {
public:
    explicit Listener(Journal& j) : journal_(j) {}
    void OnTriggerEnter(Collider& other) override { journal_.Add(Name() + " enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { journal_.Add(Name() + " exit " + other.Name()); }
    void OnMouseEnter() override { journal_.Add(Name() + " mouse enter"); }
    void OnMouseExit() override { journal_.Add(Name() + " mouse exit"); }
    void OnMouseDown() override { journal_.Add(Name() + " mouse down"); }

private:
    Journal& journal_;
};

class PhysicsFixture : public ::testing::Test {
public:
    PhysicsFixture() { engine->Clock().SetFixedDeltaTime(kFrame); }

    SphereCollider& Sphere(const std::string& name, glm::vec3 at, float radius, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        auto& c = go.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        go.AddComponent<Listener>(journal);
        return c;
    }
    BoxCollider& Box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        go.AddComponent<Listener>(journal);
        return c;
    }
    CapsuleCollider& Capsule(const std::string& name, glm::vec3 at, float radius, float height, int direction,
                             bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        auto& c = go.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        c.direction = direction;
        c.isTrigger = trigger;
        go.AddComponent<Listener>(journal);
        return c;
    }
    // One frame (one fixed step); what was written during it.
    std::vector<std::string> Frame() {
        engine->Step(kFrame);
        return journal.Take();
    }

    EngineScope engine;
    Journal journal;
};

using Lines = std::vector<std::string>;

}  // namespace PhysicsTest
