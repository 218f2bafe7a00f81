#pragma once
// Automatic placement of an object's children: a vertical or horizontal row, or a grid. A group places
// its active children that do not ignore layout, in sibling order, inside its rectangle less padding,
// as a block aligned by childAlignment; it anchors each child at its top left. With childControlWidth
// or childControlHeight it also sizes them: to their preferred size, or, with the matching
// childForceExpand, sharing out the whole row (across the row: its whole width).
//
// A child's preferred size is its LayoutElement's when set, else its own group's preferred size, else
// its current size. ContentSizeFitter (ContentSizeFitter.h) sizes an object to that preferred size.
//
// Groups re-lay themselves at the engine's layout step (right before the render notifications) when
// enabled, when their set of children or their size changed, or after SetDirty; a screen that reads
// positions in the same frame calls LayoutRebuilder::ForceRebuildLayoutImmediate first.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace Platform::UI {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes a child asks its group for; a negative value means "not set".
class LayoutElement : public Component {
public:
    std::string TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAlignment childAlignment = TextAlignment::TopLeft;

    // Lays the children out in the group's current rectangle.
    virtual void SetLayout() = 0;
    // The size the group needs for its children, in its own units.
    virtual glm::vec2 PreferredSize() const = 0;
    // Re-lay at the next layout step.
    void SetDirty() { dirty_ = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& Rect() const;
    // The children it places, in order.
    std::vector<RectTransform*> LaidOutChildren() const;
    // Places a child with its top-left corner at `topLeft` (own units from the group's top left).
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
    // The offset of a block of `used` units inside `available` by the alignment along an axis.
    float AlignOffset(int axis, float available, float used) const;

private:
    friend class LayoutRebuilder;
    friend class LayoutQueue;
    // A cheap fingerprint of what the layout depends on besides the fields: the children and the size.
    std::uint64_t Signature() const;
    bool dirty_ = true;
    std::uint64_t signature_ = 0;
};

// Preferred size of any laid-out object (see the top of this file).
glm::vec2 PreferredSizeOf(const RectTransform& rt);
glm::vec2 MinSizeOf(const RectTransform& rt);

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : main_(mainAxis) {}

private:
    int main_;  // 0: a row (horizontal), 1: a column (vertical)
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

// Cells of cellSize, filled left to right and then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    std::string TypeName() const override { return "GridLayoutGroup"; }

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    glm::vec2 PreferredSize() const override;

private:
    // Columns for n children: fixed, or as many as fit the current width (at least 1).
    int Columns(int n) const;
};

}  // namespace Platform::UI
