#pragma once
// A clip that moves one object: its local position and local rotation keyed over time, and the
// component that plays one clip at a time on its own transform (a camera's fly-by, a prop's swing).
//
//   auto clip = std::make_shared<Platform::AnimationClip>();
//   clip->name = "FlyBy"; clip->length = 2.0f;
//   clip->positionKeys = {{0.0f, {0, 2, -6}}, {2.0f, {0, 3, -2}}};
//   cam.AddComponent<Platform::Animation>().Play(clip);
//
// Timing. A playing animation advances with the animators (after the updates and routines, before the
// late updates) by the frame's scaled time, writing the keys at its time: positions between two keys
// linearly, rotations along the shorter arc; before the first key the first, after the last the last. A
// clip without keys of a kind leaves that part of the transform alone. At the clip's length the last pose
// is written and the animation stops (isPlaying false). Nothing is drawn, so headless it only keeps time
// and the pose, as a host would. A length that is negative or not finite counts as 0: the clip ends on
// the next advance. Keys are taken in time order whatever order the clip lists them in.
//
// Stop() freezes where it stands. Playing a clip while another plays replaces it from its start. A
// disabled component does not advance. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace Platform {

struct AnimationClip {
    struct PositionKey {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };
    struct RotationKey {
        float time = 0.0f;
        glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::string name;
    float length = 0.0f;
    std::vector<PositionKey> positionKeys;  // local position
    std::vector<RotationKey> rotationKeys;  // local rotation
};

class Animation : public Component {
public:
    std::string TypeName() const override { return "Animation"; }

    // The clip Play() without an argument plays.
    std::shared_ptr<const AnimationClip> clip;

    void Play();
    void Play(std::shared_ptr<const AnimationClip> clip);
    void Stop();
    bool isPlaying() const { return playing_; }
    // The clip last played (none before the first play) and the seconds into it.
    const std::shared_ptr<const AnimationClip>& Current() const { return current_; }
    float time() const { return time_; }

    // One advance (the frame loop calls this; public for tools that scrub).
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;

private:
    void Write() const;

    std::shared_ptr<const AnimationClip> current_;
    std::vector<AnimationClip::PositionKey> positions_;
    std::vector<AnimationClip::RotationKey> rotations_;
    float length_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Platform
