#pragma once
// An ordered list of feedbacks that it owns, played together from one call: each active feedback at its
// own times (see Feedback.h), on routines of the list's object, so deactivating or destroying the object
// stops whatever is still to come.
//
//   auto& list = go.AddComponent<Platform::FeedbackList>();
//   auto& move = list.Add<Platform::PositionFeedback>();
//   move.AnimatePositionTarget = target; move.DestinationPositionTransform = goal;
//   list.Initialize();   // each active feedback's initialisation, in order
//   list.Play();         // each active feedback at its times; returns at once
//
// Playing again while a play is under way starts another round beside it. Feedbacks must not be added or
// removed while the list plays (those still to come are skipped). Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/feedback/Feedback.h"

namespace Platform {

class FeedbackList : public Component {
public:
    std::string TypeName() const override { return "FeedbackList"; }

    std::vector<std::unique_ptr<Feedback>> Feedbacks;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto feedback = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *feedback;
        Feedbacks.push_back(std::move(feedback));
        return ref;
    }

    void Initialize();
    void Play();
    // The longest span over every feedback (active or not); 0 for an empty list.
    double TotalDuration() const;
    // Whether a play's routines are still running.
    bool IsPlaying() const;

private:
    static Routine PlayOneCR(Ref<FeedbackList> self, std::size_t index, std::vector<double> times);
    std::vector<RoutineHandle> plays_;
};

}  // namespace Platform
