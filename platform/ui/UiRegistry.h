#pragma once
// Inside the UI layer: the enabled canvases, graphics and the widgets that change how graphics below
// them show (masks, scroll lists, canvas groups), and the one order made from them that both the
// painter and the event system read: per canvas in drawing order (bottom first), its graphics in
// drawing order (parents before children, earlier siblings first), each with the clip that the masks
// and scroll viewports above it leave and the alpha of the canvas groups above it. The painter draws
// it forwards; a tap walks it backwards and skips graphics whose clip does not hold the point, so a
// tap lands on what is drawn there.
//
// Cost: the tree is walked only after a canvas, graphic, mask, scroll list or group comes or goes,
// the hierarchy or a canvas's sort order changes, or a scroll list's viewport is set to another
// object. Rectangles and clips are refreshed when the layout changes; group values (read live, like
// every CanvasGroup field) and the order of canvases (which follows their cameras' depths) on every
// read, over a handful of groups and canvases.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Camera.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Platform::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class InputField;
class Mask;
class RectTransform;
class ScrollRect;

// A graphic in drawing order with what lies above it, as of the current layout.
struct UiEntry {
    Graphic* graphic;
    Rect rect;                   // its screen rectangle (empty without a RectTransform)
    std::optional<Rect> clip;    // what the masks and scroll viewports above it leave; none: no clip
    float alpha = 1.0f;          // the canvas-group alphas at and above it, multiplied
    bool blocksRaycasts = true;  // every canvas group at and above it lets taps stop on it
    const Mask* mask = nullptr;  // an enabled Mask on its own object (it shows only with showMaskGraphic)
    int clipNode = -1, groupNode = -1;  // the registry's own: where the clip and the alpha come from
};

// One canvas and its graphics in drawing order.
struct CanvasLayer {
    Canvas* canvas;
    std::span<const UiEntry> graphics;
};

class UiRegistry {
public:
    static UiRegistry& Current();

    void Add(Graphic& g);
    void Remove(Graphic& g);
    void Add(Canvas& c);
    void Remove(Canvas& c);
    void Add(Mask& m);
    void Remove(Mask& m);
    void Add(ScrollRect& s);
    void Remove(ScrollRect& s);
    void Add(CanvasGroup& g);
    void Remove(CanvasGroup& g);
    void Add(InputField& f);
    void Remove(InputField& f);
    void MarkOrderChanged() { ++version_; }

    // The enabled canvases in drawing order: camera canvases whose camera draws, by the camera's depth
    // (then creation), then camera canvases without a drawing camera, then overlays; among canvases of
    // one place, the lower sort order, then the earlier canvas. Valid until the next change; hold no
    // entry past the frame.
    const std::vector<CanvasLayer>& DrawOrder();
    // The enabled input fields, and whether one of them is being edited (the platform's text input
    // follows it).
    const std::vector<InputField*>& InputFields() const { return fields_; }
    bool AnyFieldFocused() const;

private:
    struct ClipNode {
        const RectTransform* rect;
        int parent;
        Rect clip;
    };
    struct GroupNode {
        std::vector<const CanvasGroup*> groups;  // enabled ones on one object, in component order
        int parent;
        float alpha = 1.0f;
        bool blocks = true;
    };

    void Rebuild();
    void Collect(const Transform& t, bool isRoot, int clip, int group);
    int GroupsAbove(const Transform& canvasRoot);
    bool ViewportsMoved() const;
    void RefreshRects();
    void RefreshGroups();
    void SortCanvases();

    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;
    std::vector<Mask*> masks_;
    std::vector<ScrollRect*> scrolls_;
    std::vector<CanvasGroup*> groups_;
    std::vector<InputField*> fields_;

    std::vector<UiEntry> entries_;
    std::vector<CanvasLayer> layers_;
    std::vector<ClipNode> clipNodes_;
    std::vector<GroupNode> groupNodes_;
    std::vector<const GameObject*> viewports_;  // of scrolls_, as of the last walk
    std::uint64_t version_ = 1, built_ = 0;
    std::uint64_t rectsAt_ = 0;  // the LayoutGeneration() of the rectangles in entries_
};

}  // namespace Platform::UI
