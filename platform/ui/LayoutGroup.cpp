/*
 * Places a layout group's children by rewriting their anchors, sizeDelta and anchoredPosition.
 * SetLayout reads the group's own size, takes the children LaidOutChildren lets through, works out
 * the block they fill and hands each one to Place with a corner measured down from the top left.
 * PreferredSizeOf and the groups' PreferredSize call each other, so nested groups are measured
 * from the inside out without moving anything. A group is in LayoutQueue while enabled, and
 * Signature condenses its size and children into one comparable number.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutQueue.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {
namespace {

// 0 for the start of the axis (left, top), 0.5 for the middle, 1 for the end (right, bottom).
float AlignmentFraction(TextAlignment a, int axis) {
    // Relies on the enum listing its values row by row, three to a row: value 5 is column 2, row
    // 1, so 1.0 across and 0.5 down.
    const int i = static_cast<int>(a);
    const int column = i % 3, row = i / 3;
    return static_cast<float>(axis == 0 ? column : row) / 2.0f;
}

// Multiplying after the xor makes the result depend on the order of the values, so reordered
// siblings show up in the hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001b3ULL;
}

std::uint64_t Bits(glm::vec2 v) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

glm::vec2 SizeOf(const RectTransform& rt) {
    const Rect r = rt.rect();
    return {r.width, r.height};
}

}  // namespace

glm::vec2 PreferredSizeOf(const RectTransform& rt) {
    glm::vec2 size = SizeOf(rt);
    // Later sources override earlier ones, the element per axis: a group asking for 200 by 50
    // beside an element with only preferredHeight 80 gives 200 by 80.
    if (const LayoutGroup* g = rt.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled())
        size = g->PreferredSize();
    if (const LayoutElement* e = rt.GetComponent<LayoutElement>(); e && e->IsActiveAndEnabled()) {
        if (e->preferredWidth >= 0)
            size.x = e->preferredWidth;
        if (e->preferredHeight >= 0)
            size.y = e->preferredHeight;
    }
    return size;
}

glm::vec2 MinSizeOf(const RectTransform& rt) {
    // An unset minimum falls back to the preferred size, not to zero.
    glm::vec2 size = PreferredSizeOf(rt);
    if (const LayoutElement* e = rt.GetComponent<LayoutElement>(); e && e->IsActiveAndEnabled()) {
        if (e->minWidth >= 0)
            size.x = e->minWidth;
        if (e->minHeight >= 0)
            size.y = e->minHeight;
    }
    return size;
}

void LayoutGroup::OnEnable() {
    dirty_ = true;
    LayoutQueue::Current().Add(*this);
}

void LayoutGroup::OnDisable() {
    LayoutQueue::Current().Remove(*this);
}

RectTransform& LayoutGroup::Rect() const {
    return RectTransform::Of(GetGameObject());
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : GetTransform().Children()) {
        GameObject& go = t->GetGameObject();
        if (!go.ActiveSelf())
            continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (const LayoutElement* e = go.GetComponent<LayoutElement>(); e && e->Enabled() && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    const glm::vec2 pivot = child.pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    // The anchor is the parent's top left with y up, while topLeft.y counts down, hence the minus.
    // The position is the pivot's, not the corner's: corner (10, 20), size (100, 40) and pivot
    // (0.5, 0.5) give (60, -40).
    child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1.0f - pivot.y))});
}

float LayoutGroup::AlignOffset(int axis, float available, float used) const {
    // Negative when the block is too big: 140 units in 100, centred, start at -20 and stick out
    // equally on both sides.
    return (available - used) * AlignmentFraction(childAlignment, axis);
}

std::uint64_t LayoutGroup::Signature() const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    h = Mix(h, Bits(SizeOf(Rect())));
    // Covers direct children only, inactive ones too; LayoutElement values and grandchildren are
    // not mixed in. Place writes sizeDelta, so a layout pass can itself change the result.
    for (Transform* t : GetTransform().Children()) {
        h = Mix(h, reinterpret_cast<std::uintptr_t>(t));
        h = Mix(h, t->GetGameObject().ActiveSelf());
        if (const RectTransform* rt = t->GetGameObject().GetComponent<RectTransform>())
            h = Mix(h, Bits(rt->sizeDelta()));
    }
    return h;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const int main = main_, cross = 1 - main_;
    const glm::vec2 size = SizeOf(Rect());
    const glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    // Index 0 is x and 1 is y, as in glm vectors, so swapping main and cross lets one routine
    // serve rows and columns.
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const std::vector<RectTransform*> children = LaidOutChildren();
    if (children.empty())
        return;

    std::vector<glm::vec2> sizes;
    float used = 0;
    for (RectTransform* c : children) {
        glm::vec2 s = control[0] || control[1] ? PreferredSizeOf(*c) : SizeOf(*c);
        for (int axis = 0; axis < 2; ++axis)
            if (!control[axis])
                s[axis] = SizeOf(*c)[axis];
        if (control[cross] && expand[cross])
            s[cross] = inner[cross];
        sizes.push_back(s);
        used += s[main];
    }
    used += spacing * static_cast<float>(children.size() - 1);
    // Only spare room is shared out; children that overflow are not shrunk. Widths 100 and 60 with
    // spacing 20 in 300 use 180, so each child gains 60, and setting used to 300 leaves no
    // alignment offset.
    if (control[main] && expand[main] && used < inner[main]) {
        const float share = (inner[main] - used) / static_cast<float>(children.size());
        for (glm::vec2& s : sizes)
            s[main] += share;
        used = inner[main];
    }

    const glm::vec2 start{padding.left, padding.top};
    float along = start[main] + AlignOffset(main, inner[main], used);
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[main] = along;
        // Across the row each child is aligned on its own, not as part of the block.
        topLeft[cross] = start[cross] + AlignOffset(cross, inner[cross], sizes[i][cross]);
        Place(*children[i], topLeft, sizes[i]);
        along += sizes[i][main] + spacing;
    }
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = main_, cross = 1 - main_;
    const std::vector<RectTransform*> children = LaidOutChildren();
    glm::vec2 size{0, 0};
    for (const RectTransform* c : children) {
        const glm::vec2 s = PreferredSizeOf(*c);
        size[main] += s[main];
        size[cross] = std::max(size[cross], s[cross]);
    }
    // The count is unsigned, so without this test an empty group would wrap around to a huge
    // spacing instead of returning its padding alone.
    if (!children.empty())
        size[main] += spacing * static_cast<float>(children.size() - 1);
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

int GridLayoutGroup::Columns(int n) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up, so the row count is an upper bound: 7 children in 3 rows need 3 columns,
            // but 4 children get 2 columns and fill just 2 rows.
            return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible:
            break;
    }
    const float width = SizeOf(Rect()).x - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // A row has one gap fewer than cells, so one spacing is added before dividing: width 320,
    // cells of 100 and gaps of 10 give 330 / 110 = 3.
    const float fit = std::floor((width + spacing.x) / step);
    // Sizes come from callers: a width that is no number, or absurd, must not reach the int cast.
    if (!(step > 0.0f) || !std::isfinite(fit))
        return 1;
    return static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(std::max(1, n))));
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    // Capped at n so that the aligned block holds no empty columns: 3 children under a fixed count
    // of 5 are centred as 3.
    const int columns = std::min(Columns(n), n);
    const int rows = (n + columns - 1) / columns;
    const glm::vec2 size = SizeOf(Rect());
    const glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const glm::vec2 used{columns * cellSize.x + (columns - 1) * spacing.x,
                         rows * cellSize.y + (rows - 1) * spacing.y};
    const glm::vec2 origin{padding.left + AlignOffset(0, inner.x, used.x),
                           padding.top + AlignOffset(1, inner.y, used.y)};
    for (int i = 0; i < n; ++i) {
        const glm::vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        Place(*children[static_cast<std::size_t>(i)], origin + cell * (cellSize + spacing), cellSize);
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LaidOutChildren().size());
    // Zero children must give zero columns and rows, or a gap would be subtracted from the
    // padding. For a Flexible grid the result follows the group's current width, through Columns.
    const int columns = n == 0 ? 0 : std::min(Columns(n), n);
    const int rows = columns == 0 ? 0 : (n + columns - 1) / columns;
    auto extent = [](int count, float cell, float gap) {
        return count == 0 ? 0.0f : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    };
    return glm::vec2(extent(columns, cellSize.x, spacing.x), extent(rows, cellSize.y, spacing.y)) +
           glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

}  // namespace Platform::UI
