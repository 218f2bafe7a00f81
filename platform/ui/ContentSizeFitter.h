#pragma once
// Sizes its object along each axis to the preferred (or minimum) size of what it holds (see
// LayoutGroup.h), at the same layout step as the groups. A list's content under a scroll view carries
// one so that the list grows with its rows.
#include <string>

#include "platform/engine/Component.h"

namespace Platform::UI {

class RectTransform;

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    std::string TypeName() const override { return "ContentSizeFitter"; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Lays out every group and fitter at or below `root` now: sizes from the leaves up, then positions from
// the root down. The layout step runs the same for whatever changed during the frame.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void MarkLayoutForRebuild(RectTransform& rt);

private:
    friend class LayoutGroup;
    friend class ContentSizeFitter;
    friend class LayoutQueue;
    static void Rebuild(RectTransform& rt);
};

}  // namespace Platform::UI
