#pragma once
// Inside the UI layer: the enabled canvases and graphics of the current engine and the tap order made
// from them (topmost first). The order is rebuilt only after a canvas or graphic comes or goes, or the
// hierarchy or a sort order changes, so a frame without such a change walks no tree.
#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"

namespace Platform {
class Transform;
}

namespace Platform::UI {

class Canvas;
class Graphic;

// A graphic in tap order with its screen rectangle as of the current layout.
struct TapEntry {
    Graphic* graphic;
    Rect rect;
};

class UiRegistry {
public:
    static UiRegistry& Current();

    void Add(Graphic& g);
    void Remove(Graphic& g);
    void Add(Canvas& c);
    void Remove(Canvas& c);
    void MarkOrderChanged() { ++version_; }

    // Enabled graphics under enabled canvases, topmost first, with their rectangles. Valid until the
    // next change. A hover test then scans one flat array instead of visiting every widget.
    const std::vector<TapEntry>& TapOrder();
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

private:
    void Rebuild();
    static void Collect(const Transform& t, bool isRoot, std::vector<Graphic*>& out);

    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;
    std::vector<TapEntry> order_;
    std::uint64_t version_ = 1, built_ = 0;
    std::uint64_t rectsAt_ = 0;  // the LayoutGeneration() of the rectangles in order_
};

}  // namespace Platform::UI
