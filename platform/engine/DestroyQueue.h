#pragma once
// Destroys requested during a frame, carried out at step 9 (or later, after a delay of game time): the
// components are disabled, then get their destroy notification, then the object is freed. Freed objects
// and components are taken out of the handle table at once (handles read as none) but stay in memory
// until the end of the frame, so a notification or routine step still running on them is safe.
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform {

class Component;
class GameObject;
class ObjectLifecycle;
class RoutineScheduler;

class DestroyQueue {
public:
    DestroyQueue(ObjectLifecycle& objects, RoutineScheduler& routines)
        : objects_(objects), routines_(routines) {}
    ~DestroyQueue();
    DestroyQueue(const DestroyQueue&) = delete;
    DestroyQueue& operator=(const DestroyQueue&) = delete;

    // Due at now + delay (a delay that is not a positive number: this frame).
    void Request(ObjectId id, bool isComponent, double now, float delaySeconds);
    // Step 9: every request due by now, including those that the destroy notifications make.
    void RunDue(double now);

    // Destroys at once, with the notifications (scene unloads and shutdown).
    void DestroyNow(GameObject& root);
    void DestroyNow(Component& c);

    // Frees the memory of everything destroyed so far (end of the frame).
    void EmptyGraveyard();

private:
    struct Pending {
        ObjectId id;
        bool isComponent = false;
        double at = 0.0;  // game time
    };
    void Free(GameObject& root);

    ObjectLifecycle& objects_;
    RoutineScheduler& routines_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
};

}  // namespace Platform
