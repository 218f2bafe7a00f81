#pragma once
// The 2D layout of a UI object: a component beside the object's Transform that places its rectangle
// inside the parent's rectangle, as a UI editor would:
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                 the point of the own rectangle that anchoredPosition places (0..1 each)
//   anchoredPosition      the pivot's offset from the anchor box's pivot point, in canvas units
//   sizeDelta             the size beyond the anchor box (equal anchors: the size itself)
// A canvas's own RectTransform covers the screen (or its camera's viewport) in canvas units.
//
// Screen coordinates are pixels with the origin at the bottom left and y up, like pointer positions.
// Scale (the Transform's local x and y scale) applies about the pivot and to everything below;
// rotation is ignored, so a turning graphic keeps its upright rectangle for taps.
//
// Resolved rectangles are cached and recomputed only after a change, so an unchanged frame costs one
// comparison per rectangle read, and a change costs the changed rectangle and those below it.
// Everything that moves a rectangle goes through this class (or the canvas and scaler setters), which
// marks what it changed; so re-parent, reorder and scale UI objects here, not on the Transform. Code
// that changes a UI Transform directly calls MarkLayoutChanged(). A screen-size change is noticed by
// itself.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

namespace Platform::UI {

class Canvas;

// Rectangles contain their left and bottom edges, not their right and top ones, so two widgets that
// touch never both contain a point.
bool Contains(const Rect& r, glm::vec2 point);
// The overlap of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);
inline glm::vec2 Center(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Invalidates every cached rectangle.
void MarkLayoutChanged();
// Changes whenever any rectangle may have changed (a setter here, MarkLayoutChanged, the screen size).
std::uint64_t LayoutGeneration();

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    std::string TypeName() const override { return "RectTransform"; }

    // A new active object with a RectTransform, the last child of parent (nullptr: the scene root).
    static RectTransform& Create(std::string name, RectTransform* parent = nullptr);
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 localScale() const;
    // Setting a value it already has marks nothing, so a layout pass that finds everything in place
    // leaves the caches alone.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetLocalScale(glm::vec2 v);
    // Fills the parent: anchors 0 and 1, no offset, no extra size.
    void Stretch();
    // The size along one axis in own units, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Hierarchy changes that keep the cached layout right. SetParent keeps the local values.
    bool SetParent(RectTransform* parent);
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The parent object's RectTransform (nullptr at a root or under a plain object).
    RectTransform* ParentRect() const;
    // The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

    // Resolved geometry.
    Rect ScreenRect() const;
    // The own rectangle in own units, relative to the pivot (x, y: its bottom-left corner).
    Rect rect() const;
    // Screen pixels per own unit (the canvas scale times every scale on the way down).
    glm::vec2 UnitsToPixels() const;
    // Screen point to a point in own units relative to the pivot, and back.
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    glm::vec2 LocalToScreen(glm::vec2 localPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const { return Contains(ScreenRect(), screenPoint); }
    // Moves the rectangle (through its anchored position, in the parent's units) so that its pivot lies
    // on the screen point. Under a parent of scale 0 that axis cannot move and stays; a point that is not
    // finite moves nothing.
    void SetScreenPosition(glm::vec2 screenPoint);

protected:
    void OnDestroy() override { MarkLayoutChanged(); }

private:
    struct Resolved {
        Rect screen;
        glm::vec2 unitsToPixels{1.0f};
        glm::vec2 sizeUnits{0.0f};   // the size in own units (finite even at scale 0)
        glm::vec2 pivotPoint{0.0f};  // the pivot in screen pixels
    };
    const Resolved& Resolve() const;
    void Changed();
    void MarkSubtreeStale();

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f};

    mutable Resolved cache_;
    mutable bool stale_ = true;        // this or a parent changed since the cache was made
    mutable std::uint64_t stamp_ = 0;  // the everything-is-stale generation the cache was made at
    mutable const Transform* cachedParent_ = nullptr;
};

}  // namespace Platform::UI
