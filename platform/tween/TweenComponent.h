#pragma once
// A tween set up on an object, as a scene or template builder leaves it: a string id that screens
// collect it by ("OnEnter", "OnExit"), a target, an end value, a duration, a delay, an easing and loops.
//
//   auto& t = panel.AddComponent<Platform::TweenComponent>();
//   t.id = "OnEnter";
//   t.target = Platform::TweenTarget::LocalPosition(panel.GetTransform());
//   t.endValue = {0, 0, 0, 0};
//   t.duration = 0.3f;
//   ...
//   for (auto* tween : Platform::TweenComponent::FindById(screen, "OnEnter"))
//       tween->Restart(true);
//
// Lifecycle. The tween is made when the component wakes (or on first use) and kept (not killed on
// completion), so it can be restarted, played forward or backward, paused and rewound as often as needed. The
// start value is read when it first starts to play, or taken from startValue when that is set. It plays at
// once only when autoPlay is set; otherwise it waits for a call. It is killed when the component is
// destroyed. Playing goes on while the object is inactive, like any value change.
//
// Targets. A target is a getter and a setter of up to four numbers (x, y, z, w), so that a widget layer
// can offer its own (the anchored position of a rectangle, the alpha of a group, an image's colour)
// without this folder knowing it; transforms are targeted directly.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/tween/Tween.h"

namespace Platform {

struct TweenTarget {
    enum class Kind { None, AnchoredPosition, LocalPosition, Scale, Alpha, Color };
    Kind kind = Kind::None;
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;
    // The object the target belongs to: the tween stops silently once it is gone. The getter and
    // setter may hold plain pointers into it for that reason.
    ObjectId owner;

    explicit operator bool() const { return get && set; }

    static TweenTarget LocalPosition(Transform& transform);
    static TweenTarget Scale(Transform& transform);
    // A custom channel; owner is the object (or component) that holds the value.
    static TweenTarget Of(Kind kind, const Object& owner, std::function<glm::vec4()> get,
                          std::function<void(glm::vec4)> set);
};

class TweenComponent : public Component {
public:
    std::string TypeName() const override { return "TweenComponent"; }

    // Settings, set by the builder before the component wakes.
    std::string id;
    TweenTarget target;
    glm::vec4 endValue{0.0f};
    std::optional<glm::vec4> startValue;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool autoPlay = false;

    const std::string& Id() const { return id; }

    // Control. Without a target these do nothing (one warning). A component added to an object that
    // is already active wakes before its settings are filled in: its tween is made on the first call.
    void Restart(bool includeDelay = true);
    void PlayForward();
    void PlayBackwards();
    void Play();
    void Pause();
    void Rewind();
    void Complete();

    bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
    const TweenPtr& GetTween() const { return tween_; }
    Event<>& OnCompleted() { return completed_; }

    // The tween components of root and everything below it whose id is id, inactive ones included, in
    // hierarchy order.
    static std::vector<TweenComponent*> FindById(GameObject& root, std::string_view id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Ready();  // makes the tween on first use when the component woke before its target was set
    void Make();
    TweenPtr tween_;
    bool warned_ = false;
    Event<> completed_;
};

}  // namespace Platform
