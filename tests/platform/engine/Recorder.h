#pragma once
// Test helper: a component that writes each notification it receives into a shared journal as
// "<id>:<Notification>", with optional hooks to act from inside a notification.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace EngineTest {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public Platform::Component {
public:
    Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    std::string TypeName() const override { return "Recorder"; }

    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
    int field = 0;  // set by builders to check that it is in place before Awake

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { journal_.Add(id_ + ":OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { journal_.Add(id_ + ":OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* what, const std::function<void(Recorder&)>& hook) {
        journal_.Add(id_ + ":" + what);
        if (hook)
            hook(*this);
    }
    Journal& journal_;
    std::string id_;
};

}  // namespace EngineTest
