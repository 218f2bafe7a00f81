#include "platform/ui/LayoutGroup.h"

#include "tests/support/UiFixture.h"

namespace UiTest {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    RectTransform& canvas = NewCanvas("Canvas");

    // A row of preferred size w x h (a LayoutElement says so).
    static RectTransform& Row(RectTransform& parent, const std::string& name, float w, float h) {
        RectTransform& rt = RectTransform::Create(name, &parent);
        auto& e = rt.GetGameObject().AddComponent<LayoutElement>();
        e.preferredWidth = w;
        e.preferredHeight = h;
        rt.SetSizeDelta({w, h});
        return rt;
    }
};

TEST_F(LayoutGroupTest, AVerticalListPlacesRowsBelowEachOtherAndItsFitterGrowsWithThem) {
    RectTransform& list = NewRect("List", canvas, {100, 100, 300, 50});
    list.SetPivot({0, 1});  // grows downwards from its top edge at 150
    list.SetAnchoredPosition({100, 150});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& a = Row(list, "A", 100, 20);
    RectTransform& b = Row(list, "B", 50, 30);
    RectTransform& hidden = Row(list, "Hidden", 50, 1000);
    hidden.GetGameObject().SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // Height: 5 + 20 + 4 + 30 + 5 = 64; rows as wide as the list less padding.
    EXPECT_EQ(list.ScreenRect(), (Rect{100, 86, 300, 64}));
    EXPECT_EQ(a.ScreenRect(), (Rect{110, 125, 280, 20}));
    EXPECT_EQ(b.ScreenRect(), (Rect{110, 91, 280, 30}));

    // A row added later is placed at the layout step of the next frame.
    RectTransform& c = Row(list, "C", 10, 10);
    Step();
    EXPECT_EQ(list.ScreenRect(), (Rect{100, 72, 300, 78}));
    EXPECT_EQ(c.ScreenRect(), (Rect{110, 77, 280, 10}));
}

TEST_F(LayoutGroupTest, AHorizontalRowAlignsItsBlockAndCanShareOutTheWidth) {
    RectTransform& bar = NewRect("Bar", canvas, {0, 0, 500, 100});
    auto& group = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = TextAlignment::Center;
    RectTransform& a = Row(bar, "A", 100, 40);
    RectTransform& b = Row(bar, "B", 200, 60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // The block is 310 wide: 95 on each side; each row centred across.
    EXPECT_EQ(a.ScreenRect(), (Rect{95, 30, 100, 40}));
    EXPECT_EQ(b.ScreenRect(), (Rect{205, 20, 200, 60}));

    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // 190 left over, 95 more for each.
    EXPECT_EQ(a.ScreenRect(), (Rect{0, 30, 195, 40}));
    EXPECT_EQ(b.ScreenRect(), (Rect{205, 20, 295, 60}));
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfCells) {
    RectTransform& grid = NewRect("Grid", canvas, {0, 0, 350, 400});
    auto& group = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    group.cellSize = {100, 50};
    group.spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&RectTransform::Create("Cell" + std::to_string(i), &grid));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns fit in 350 (3 x 100 + 2 x 10 = 320); the grid's top edge is at 400.
    EXPECT_EQ(cells[0]->ScreenRect(), (Rect{0, 350, 100, 50}));
    EXPECT_EQ(cells[2]->ScreenRect(), (Rect{220, 350, 100, 50}));
    EXPECT_EQ(cells[3]->ScreenRect(), (Rect{0, 295, 100, 50}));
    EXPECT_EQ(group.PreferredSize(), glm::vec2(320, 105));

    group.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group.constraintCount = 2;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(cells[4]->ScreenRect(), (Rect{0, 240, 100, 50}));
}

TEST_F(LayoutGroupTest, NestedGroupsSizeFromTheLeavesUp) {
    // A list of cards, each a horizontal group of an icon and a label: the list's height comes from
    // the cards' own groups.
    RectTransform& list = NewRect("List", canvas, {0, 0, 400, 10});
    list.SetPivot({0, 1});
    list.SetAnchoredPosition({0, 1000});
    list.GetGameObject().AddComponent<VerticalLayoutGroup>().childControlHeight = true;
    list.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 2; ++i) {
        RectTransform& card = RectTransform::Create("Card" + std::to_string(i), &list);
        card.SetSizeDelta({400, 0});
        auto& row = card.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row.padding = {0, 0, 10, 10};
        Row(card, "Icon", 64, 64);
        Row(card, "Label", 200, 30);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_EQ(list.ScreenRect(), (Rect{0, 832, 400, 168}));  // two cards of 10 + 64 + 10
}

}  // namespace
}  // namespace UiTest
