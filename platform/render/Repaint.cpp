#include "platform/render/Repaint.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ui/Canvas.h"

namespace Platform::Render {

PixelBox Compare(std::vector<Piece>& last, std::vector<Piece>& next) {
    PixelBox changed;
    auto keep = [](Piece& was, Piece& now) {
        now.fresh = false;
        now.bounds = was.bounds;
        now.words = std::move(was.words);
    };
    // Most frames hold the same pieces in the same order: no lookup.
    const bool sameKeys = last.size() == next.size() &&
                          std::equal(last.begin(), last.end(), next.begin(),
                                     [](const Piece& a, const Piece& b) { return a.key == b.key; });
    if (sameKeys) {
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (last[i].look == next[i].look)
                keep(last[i], next[i]);
            else
                changed = changed.Union(last[i].bounds);
        }
        return changed;
    }
    // Pieces came, went or moved: of the pieces that look as they did, the longest run in their old
    // order is kept (a canvas brought to the top leaves the others kept, not only itself).
    std::unordered_map<const void*, std::size_t> at;
    at.reserve(last.size());
    for (std::size_t i = 0; i < last.size(); ++i)
        at.emplace(last[i].key, i);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> was(next.size(), kNone);  // the same piece in last
    for (std::size_t i = 0; i < next.size(); ++i)
        if (const auto found = at.find(next[i].key);
            found != at.end() && last[found->second].look == next[i].look)
            was[i] = found->second;
    // The longest strictly rising run of was[], by patience: ends[k] is the piece ending the best run of
    // length k + 1 found so far, before[i] the piece before i in its run.
    std::vector<std::size_t> ends, before(next.size(), kNone);
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (was[i] == kNone)
            continue;
        const auto place = std::lower_bound(ends.begin(), ends.end(), was[i],
                                            [&](std::size_t e, std::size_t w) { return was[e] < w; });
        if (place != ends.begin())
            before[i] = *(place - 1);
        if (place == ends.end())
            ends.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> kept(last.size(), false);
    for (std::size_t i = ends.empty() ? kNone : ends.back(); i != kNone; i = before[i]) {
        kept[was[i]] = true;
        keep(last[was[i]], next[i]);
    }
    for (std::size_t i = 0; i < last.size(); ++i)
        if (!kept[i])
            changed = changed.Union(last[i].bounds);
    return changed;
}

void Repaint::Gather() {
    next_.clear();
    viewCount_ = 0;
    // One order for drawing and taps: a canvas drawn over another is the one that takes the tap.
    const std::vector<UI::CanvasLayer>& order = UI::UiRegistry::Current().DrawOrder();
    const std::vector<Camera*> cameras = Camera::allCameras();
    auto addCanvas = [&](const UI::CanvasLayer& layer) {
        for (const UI::UiEntry& e : layer.graphics)
            if (canvases_.Shows(e)) {
                Piece& p = next_.emplace_back();
                p.key = e.graphic;
                p.look = canvases_.Look(e);
                p.entry = &e;
            }
    };
    auto onCamera = [&](const UI::Canvas* c, const Camera* camera) {
        return c->renderMode() == UI::RenderMode::ScreenSpaceCamera && c->worldCamera() == camera;
    };
    for (Camera* camera : cameras) {
        if (viewCount_ == views_.size())
            views_.emplace_back();
        if (world_.Prepare(*camera, views_[viewCount_])) {
            Piece& p = next_.emplace_back();
            p.key = camera;
            p.look = views_[viewCount_].look;
            p.view = viewCount_++;
        }
        for (const UI::CanvasLayer& layer : order)
            if (onCamera(layer.canvas, camera))
                addCanvas(layer);
    }
    for (const UI::CanvasLayer& layer : order) {
        const UI::Canvas* c = layer.canvas;
        if (c->renderMode() == UI::RenderMode::ScreenSpaceCamera) {
            // A camera canvas without a drawing camera covers the screen, under the overlays.
            const Camera* camera = c->worldCamera();
            if (camera && std::find(cameras.begin(), cameras.end(), camera) != cameras.end())
                continue;
        }
        addCanvas(layer);
    }
}

void Repaint::Paint(Piece& piece, bool record) {
    if (record) {
        piece.bounds = {};
        piece.words.clear();
        surface_.Record(&piece.bounds);
        text_.Record(&piece.words);
    }
    if (piece.entry)
        canvases_.Draw(*piece.entry);
    else
        world_.Draw(views_[piece.view]);
    surface_.Record(nullptr);
    text_.Record(nullptr);
}

FrameDrawn Repaint::Draw(UI::Color background, bool whole) {
    canvases_.BeginFrame();
    Gather();
    const PixelBox all = surface_.Whole();
    whole = whole || all != size_ || background != background_;
    PixelBox dirty = all;
    if (!whole) {
        // Most of the picture: as cheap to draw all of it, and then nothing more needs measuring.
        auto most = [&] { return dirty.Intersect(all).Area() * 2 > all.Area(); };
        dirty = Compare(last_, next_);
        surface_.SetPainting(false);
        for (std::size_t i = 0; i < next_.size() && !most(); ++i)
            if (next_[i].fresh) {
                Paint(next_[i], true);
                dirty = dirty.Union(next_[i].bounds);
            }
        surface_.SetPainting(true);
        dirty = dirty.Intersect(all);
        whole = most();
    }
    FrameDrawn drawn;
    if (whole) {
        surface_.Clear(background);
        for (Piece& p : next_)
            Paint(p, true);
        drawn = {FrameDrawn::Kind::Whole, surface_.ToRect(all), next_.size()};
    } else if (!dirty.Empty()) {
        surface_.Limit(dirty);
        surface_.Clear(background);
        std::size_t count = 0;
        for (Piece& p : next_)
            if (p.bounds.Overlaps(dirty)) {
                Paint(p, false);
                ++count;
            }
        surface_.Limit(std::nullopt);
        drawn = {FrameDrawn::Kind::Part, surface_.ToRect(dirty), count};
    } else {
        drawn = {FrameDrawn::Kind::Kept, Rect{}, 0};
    }
    surface_.SetClip(std::nullopt);
    // Every text on screen stays on screen, drawn again this frame or not.
    for (const Piece& p : next_)
        text_.Keep(p.words);
    std::swap(last_, next_);
    size_ = all;
    background_ = background;
    return drawn;
}

}  // namespace Platform::Render
