// Tests of the coordinate frame, plot, segments and boxes, on pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "screen_test_fixture.h"

namespace quillmark::testing {
namespace {

using ScreenRasterTest = ScreenTest;

// Checks the coordinate frame and the drawing calls pixel by pixel. Tests keep the grid from
// before a call, apply the expected pixels with withChanges and compare the whole screen, so a
// stray pixel fails just as a missing one does. A logical point goes through the window's scale
// and the viewport's origin to become a pixel. The pen and, with a window, logicalPen hold where
// the last call ended, and steps count from there. pixelsOf turns bare coordinates into changes of
// one colour.
std::vector<PixelChange> pixelsOf(const std::vector<std::pair<int, int>>& xy, std::uint8_t colour) {
    std::vector<PixelChange> out;
    for (auto [x, y] : xy) out.push_back({x, y, colour});
    return out;
}

TEST_F(ScreenRasterTest, SetModeGraphicsStartsBlackWithPenAtCentreAndDefaults) {
    scr.setMode(GraphicsMode);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
    EXPECT_EQ(scr.pen.x, 320);
    EXPECT_EQ(scr.pen.y, 240);
    EXPECT_EQ(scr.pen.remainderX, 128);
    EXPECT_EQ(scr.foreground, 15);
    EXPECT_EQ(scr.drawingColour, 15);
    EXPECT_FALSE(scr.viewportSet);
    EXPECT_FALSE(scr.windowSet);
    EXPECT_EQ(scr.textAreaBottom, 29);
    EXPECT_EQ(scr.textCursor.row, 1);
    EXPECT_EQ(scr.textCursor.column, 1);
}

// Viewport corners in pixels, window corners in logical units, then one logical point and the
// screen pixel it must land on.
struct WindowCase {
    // Also becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    int vx1, vy1, vx2, vy2;
    float wx1, wy1, wx2, wy2;
    double lx, ly;
    int px, py;
};

class ScreenWindowMapping : public ScreenRasterTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ScreenWindowMapping, LogicalPointLandsOnPixel) {
    const WindowCase& c = GetParam();
    ASSERT_EQ(scr.setViewport(c.vx1, c.vy1, c.vx2, c.vy2), Failure::None);
    ASSERT_EQ(scr.setWindow(c.wx1, c.wy1, c.wx2, c.wy2), Failure::None);
    const Pixels before = grid();
    // In the first case y is 59 + 15 * 420 / 479 = 72.15, so 72. Halves go to the even neighbour:
    // with a scale of 5, 24.5 gives 122.5 and then 122, while 21.5 gives 107.5 and then 108.
    ASSERT_EQ(scr.plot(at(c.lx, c.ly), 14), Failure::None);
    EXPECT_GRID(withChanges(before, {{c.px, c.py, 14}}), grid());
    EXPECT_EQ(scr.pen.x, c.px);
    EXPECT_EQ(scr.pen.y, c.py);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, ScreenWindowMapping, ::testing::Values(
    WindowCase{"BoardPoint11_15",     0, 59, 639, 479,  0, 0, 639, 479,  11,   15,  11,        72},
    WindowCase{"BoardPoint21_35",     0, 59, 639, 479,  0, 0, 639, 479,  21,   35,  21,        90},
    WindowCase{"HeaderPoint20_460",   0,  0, 639,  55,  0, 0, 639, 479,  20,  460,  20,        53},
    WindowCase{"HalfGoesDownToEven", 216, 309, 441, 435, 0, 0, 45,  31,  24.5,  0,  216 + 122, 309},
    WindowCase{"HalfGoesUpToEven",   216, 309, 441, 435, 0, 0, 45,  31,  21.5,  0,  216 + 108, 309},
    WindowCase{"CornersInAnyOrder",  639, 479, 0,   59, 639, 479, 0, 0,  11,   15,  11,        72}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ScreenRasterTest, WindowScaleIsViewportSpanOverWindowSpan) {
    scr.setViewport(216, 309, 441, 435);
    scr.setWindow(0, 0, 45, 31);
    // Spans are differences, not pixel counts: 441 - 216 = 225 over 45 is 5, and 435 - 309 = 126
    // over 31 is the vertical scale.
    EXPECT_DOUBLE_EQ(scr.scaleX, 5.0);
    EXPECT_DOUBLE_EQ(scr.scaleY, 126.0 / 31.0);
}

TEST_F(ScreenRasterTest, SetWindowRecomputesLogicalPenFromPen) {
    scr.setViewport(100, 100, 199, 199);  // pen goes to the centre (150, 150)
    scr.setWindow(0, 0, 99 * 2, 99 * 2);  // half a pixel per unit
    // The pen is 50 pixels from the viewport's corner, and at half a pixel per unit that is
    // logical 100.
    EXPECT_FLOAT_EQ(scr.logicalPen.x, 100.0f);
    EXPECT_FLOAT_EQ(scr.logicalPen.y, 100.0f);
    // A step from there counts in logical units.
    const Pixels before = grid();
    scr.plot(stepBy(10, -20), 3);
    // Logical (110, 80) is (55, 40) in pixels from the corner, so screen (155, 140).
    EXPECT_GRID(withChanges(before, {{155, 140, 3}}), grid());
    EXPECT_FLOAT_EQ(scr.logicalPen.x, 110.0f);
    EXPECT_FLOAT_EQ(scr.logicalPen.y, 80.0f);
}

TEST_F(ScreenRasterTest, StepInWindowCountsFromLogicalPenNotFromWherePenWasMoved) {
    scr.setViewport(0, 59, 639, 479);
    scr.setWindow(0, 0, 639, 479);
    scr.plot(at(11, 15), 2);
    scr.pen.x = 500;  // as a drawing command string leaves it
    scr.pen.y = 400;
    const Pixels before = grid();
    // The step counts from (11, 15), which plot left in logicalPen, and ignores the pen's (500,
    // 400). Row 35 lands at 59 + 35 * 420 / 479 = 89.7, so 90.
    scr.plot(stepBy(10, 20), 3);  // logical (21, 35)
    EXPECT_GRID(withChanges(before, {{21, 90, 3}}), grid());
}

TEST_F(ScreenRasterTest, StepWithoutWindowCountsFromWherePenWasMoved) {
    scr.setViewport(100, 100, 300, 300);
    scr.pen.x = 150;
    scr.pen.y = 160;
    const Pixels before = grid();
    // A missing first point starts the line at the pen and the zero step ends it there, so the
    // single pixel shows the place used. The pen already holds screen pixels, and the viewport's
    // origin is not added again.
    scr.line(std::nullopt, stepBy(0, 0), 5);
    EXPECT_GRID(withChanges(before, {{150, 160, 5}}), grid());
}

TEST_F(ScreenRasterTest, SetViewportWithoutFillOrBorderChangesNoPixel) {
    paintPixels({{10, 10, 3}, {50, 50, 4}});
    const Pixels before = grid();
    ASSERT_EQ(scr.setViewport(5, 5, 60, 60), Failure::None);
    EXPECT_GRID(before, grid());
    EXPECT_EQ(scr.drawingColour, 15);
}

TEST_F(ScreenRasterTest, WithoutWindowPointsCountFromViewportOriginAndStepsFromPen) {
    scr.setViewport(10, 20, 100, 200);
    const Pixels before = grid();
    scr.plot(at(5, 6), 2);
    scr.plot(stepBy(1, 1), 3);
    scr.plot(at(2.5, 3.5), 4);  // halves to even: (2, 4)
    EXPECT_GRID(withChanges(before, {{15, 26, 2}, {16, 27, 3}, {12, 24, 4}}), grid());
}

TEST_F(ScreenRasterTest, PlotOutsideViewportMovesPenButSetsNothing) {
    scr.setViewport(100, 100, 200, 200);
    const Pixels before = grid();
    ASSERT_EQ(scr.plot(at(-50, -60), 9), Failure::None);
    EXPECT_GRID(before, grid());
    // The pen holds screen coordinates even outside the viewport: 100 - 50 = 50 and 100 - 60 = 40.
    EXPECT_EQ(scr.pen.x, 50);
    EXPECT_EQ(scr.pen.y, 40);
    EXPECT_EQ(scr.drawingColour, 9);
    // A line without a first point starts there and is cut at the viewport.
    scr.line(std::nullopt, at(50, 0), 9);  // from (50,40) to (150,100): only its end is inside
    EXPECT_EQ(scr.pixelAt(150, 100), 9);
    EXPECT_EQ(scr.pixelAt(99, 100), 0);
    EXPECT_EQ(scr.pen.x, 150);
    EXPECT_EQ(scr.pen.y, 100);
}

TEST_F(ScreenRasterTest, PlotWithoutColourUsesForegroundSetByTextColour) {
    const Pixels before = grid();
    scr.setTextColor(0);
    scr.plot(at(1, 1));
    EXPECT_GRID(before, grid());  // black on black: a pixel, but no visible change
    scr.setTextColor(14);
    scr.plot(at(2, 1));
    EXPECT_GRID(withChanges(before, {{2, 1, 14}}), grid());
    EXPECT_EQ(scr.drawingColour, 14);
}

TEST_F(ScreenRasterTest, SetTextColourLeavesDrawingColour) {
    scr.plot(at(0, 0), 3);
    scr.setTextColor(12);
    EXPECT_EQ(scr.drawingColour, 3);
}

TEST_F(ScreenRasterTest, ColoursAbove15AreDrawnAs15AndOthersFail) {
    const Pixels before = grid();
    EXPECT_EQ(scr.plot(at(0, 0), 16), Failure::None);
    EXPECT_EQ(scr.plot(at(1, 0), 255), Failure::None);
    // 255 is the last colour accepted; 256 and -1 are refused before the pen moves or a pixel is
    // set.
    EXPECT_EQ(scr.plot(at(2, 0), 256), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.plot(at(3, 0), -1), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.line(at(0, 5), at(3, 5), 200), Failure::None);
    EXPECT_GRID(withChanges(before, {{0, 0, 15}, {1, 0, 15}, {0, 5, 15}, {1, 5, 15}, {2, 5, 15}, {3, 5, 15}}),
                grid());
    EXPECT_EQ(scr.pen.x, 3);  // the failed plots left the pen
    EXPECT_EQ(scr.pen.y, 5);
}

TEST_F(ScreenRasterTest, SegmentExampleSetsSamePixelsInBothDirections) {
    // Each y is floor(k * 3 / 10 + 0.75): k = 1 gives 1.05 and row 1, k = 4 gives 1.95 and still
    // row 1, k = 5 gives 2.25 and row 2.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                                    {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}};
    const Pixels blank = grid();
    scr.line(at(0, 0), at(10, 3), 5);
    EXPECT_GRID(withChanges(blank, pixelsOf(expected, 5)), grid());
    scr.setMode(GraphicsMode);
    // Segments are worked out from their left end whichever point comes first, so the pixels
    // match; the pen still ends on the second point given.
    scr.line(at(10, 3), at(0, 0), 5);
    EXPECT_GRID(withChanges(blank, pixelsOf(expected, 5)), grid());
    EXPECT_EQ(scr.pen.x, 0);
    EXPECT_EQ(scr.pen.y, 0);
}

TEST_F(ScreenRasterTest, SteepSegmentStepsXAfterAQuarterPixel) {
    const Pixels blank = grid();
    scr.line(at(20, 20), at(23, 10), 6);  // a = 10, dx = 3, from the left end upward
    std::vector<std::pair<int, int>> expected;
    // k counts rows upward from (20, 20). The column moves at k = 1 (1.05), k = 5 (2.25) and k = 8
    // (3.15).
    for (int k = 0; k <= 10; ++k)
        expected.push_back({20 + static_cast<int>(std::floor(k * 3.0 / 10 + 0.75)), 20 - k});
    EXPECT_GRID(withChanges(blank, pixelsOf(expected, 6)), grid());
}

TEST_F(ScreenRasterTest, EqualEndPointsGiveOnePixel) {
    const Pixels blank = grid();
    scr.line(at(7, 9), at(7, 9), 2);
    EXPECT_GRID(withChanges(blank, {{7, 9, 2}}), grid());
}

// The pixels of the segment as the closed formula gives them, from its left end.
std::set<std::pair<int, int>> formulaPixels(int x1, int y1, int x2, int y2) {
    // Starting from the left end makes the result independent of the order of the end points, and
    // leaves dx at zero or more for the formulas below.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const long dx = x2 - x1, dy = y2 - y1, a = std::labs(dy), s = dy < 0 ? -1 : 1;
    std::set<std::pair<int, int>> out;
    if (a < dx) {
        // This is floor(k * a / dx + 3/4) in whole numbers; for (0,0)-(10,3) and k = 5 it is (60 +
        // 30) / 40 = 2. The quotient is never negative, so the division rounds down, and applying
        // the sign afterwards makes rising and falling segments step at the same places.
        for (long k = 0; k <= dx; ++k)
            out.insert({int(x1 + k), int(y1 + s * ((4 * k * a + 3 * dx) / (4 * dx)))});
    } else {
        // Segments with equal spans come here too. The end points must differ, because with both
        // spans zero the divisor would be zero.
        for (long k = 0; k <= a; ++k) out.insert({int(x1 + (4 * k * dx + 3 * a) / (4 * a)), int(y1 + s * k)});
    }
    return out;
}

TEST_F(ScreenRasterTest, RandomSegmentsMatchTheClosedFormulaAndAreCutToTheViewport) {
    std::mt19937 random(12);
    // The ranges reach about 200 pixels past each screen edge, so segments can start, end or lie
    // wholly outside.
    std::uniform_int_distribution<int> xs(-200, 840), ys(-200, 680);
    for (int round = 0; round < 300; ++round) {
        scr.setMode(GraphicsMode);
        const bool cut = round % 2 == 1;
        if (cut) scr.setViewport(100, 80, 500, 400);
        const Viewport v = scr.viewport;
        const int x1 = xs(random), y1 = ys(random), x2 = xs(random), y2 = ys(random);
        const Pixels blank = grid();
        // drawSegment takes screen pixels, without window or origin, so the formula's points can
        // be used directly. A cut segment must keep the pixels of the full one that fall inside
        // the viewport; recomputing it from its cut ends could shift them.
        scr.drawSegment(x1, y1, x2, y2, 11);
        std::vector<PixelChange> expected;
        for (auto [x, y] : formulaPixels(x1, y1, x2, y2))
            if (x >= v.xmin && x <= v.xmax && y >= v.ymin && y <= v.ymax) expected.push_back({x, y, 11});
        const std::string diff = firstDifference(withChanges(blank, expected), grid());
        ASSERT_TRUE(diff.empty()) << "segment (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
                                  << "): " << diff;
    }
}

TEST_F(ScreenRasterTest, SegmentWhollyOutsideViewportSetsNothing) {
    scr.setViewport(100, 100, 200, 200);
    const Pixels blank = grid();
    // Each segment misses the viewport by one pixel on one side: x stops at 99, x starts at 201, y
    // stays at 99.
    scr.drawSegment(0, 0, 99, 300, 4);
    scr.drawSegment(201, 0, 640, 479, 4);
    scr.drawSegment(0, 99, 639, 99, 4);
    EXPECT_GRID(blank, grid());
}

TEST_F(ScreenRasterTest, BoxWithEqualCornersSetsOnePixel) {
    const Pixels blank = grid();
    scr.line(at(30, 40), at(30, 40), 7, LineKind::Box);
    EXPECT_GRID(withChanges(blank, {{30, 40, 7}}), grid());
}

TEST_F(ScreenRasterTest, BoxSetsBorderOfRectangleFromCornersInAnyOrder) {
    std::vector<PixelChange> border;
    // The two rows include the corner pixels, so the columns need just rows 21 and 22.
    for (int x = 10; x <= 14; ++x) border.push_back({x, 20, 1}), border.push_back({x, 23, 1});
    for (int y = 21; y <= 22; ++y) border.push_back({10, y, 1}), border.push_back({14, y, 1});
    const Pixels blank = grid();
    const std::vector<std::pair<Point, Point>> orders{{at(10, 20), at(14, 23)},
                                                      {at(14, 23), at(10, 20)},
                                                      {at(14, 20), at(10, 23)},
                                                      {at(10, 23), at(14, 20)}};
    for (const auto& [p1, p2] : orders) {
        scr.setMode(GraphicsMode);
        scr.line(p1, p2, 1, LineKind::Box);
        EXPECT_GRID(withChanges(blank, border), grid());
        // The pen goes to the second corner as it was given, not to a corner of the sorted
        // rectangle.
        EXPECT_EQ(scr.pen.x, p2.x);
        EXPECT_EQ(scr.pen.y, p2.y);
    }
}

TEST_F(ScreenRasterTest, FilledBoxCoversSameRectangleFromCornersInAnyOrder) {
    std::vector<PixelChange> inside;
    for (int y = 5; y <= 7; ++y)
        for (int x = 3; x <= 6; ++x) inside.push_back({x, y, 12});
    const Pixels blank = grid();
    const std::vector<std::pair<Point, Point>> orders{
        {at(3, 5), at(6, 7)}, {at(6, 7), at(3, 5)}, {at(6, 5), at(3, 7)}, {at(3, 7), at(6, 5)}};
    for (const auto& [p1, p2] : orders) {
        scr.setMode(GraphicsMode);
        scr.line(p1, p2, 12, LineKind::FilledBox);
        EXPECT_GRID(withChanges(blank, inside), grid());
    }
}

TEST_F(ScreenRasterTest, FilledBoxIsClippedToViewport) {
    scr.setViewport(10, 10, 12, 11);
    const Pixels blank = grid();
    // Relative to the viewport's corner this is screen (5, 5) to (110, 110), which covers the
    // viewport on every side, so exactly its 3 by 2 pixels are set.
    scr.line(at(-5, -5), at(100, 100), 8, LineKind::FilledBox);
    std::vector<PixelChange> inside;
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 12; ++x) inside.push_back({x, y, 8});
    EXPECT_GRID(withChanges(blank, inside), grid());
}

TEST_F(ScreenRasterTest, SetViewportFillsRectangleAndDrawsBorderOutside) {
    const Pixels blank = grid();
    // The corners come in reverse and are sorted to (10, 10)-(13, 12). Colour 7 fills that
    // rectangle, and 4 goes one pixel outside it, on columns 9 and 14 and rows 9 and 13.
    ASSERT_EQ(scr.setViewport(13, 12, 10, 10, 7, 4), Failure::None);
    std::vector<PixelChange> expected;
    for (int y = 9; y <= 13; ++y)
        for (int x = 9; x <= 14; ++x) {
            const bool edge = x == 9 || x == 14 || y == 9 || y == 13;
            expected.push_back({x, y, static_cast<std::uint8_t>(edge ? 4 : 7)});
        }
    EXPECT_GRID(withChanges(blank, expected), grid());
    EXPECT_EQ(scr.viewport.xmin, 10);
    EXPECT_EQ(scr.viewport.ymin, 10);
    EXPECT_EQ(scr.viewport.xmax, 13);
    EXPECT_EQ(scr.viewport.ymax, 12);
    EXPECT_EQ(scr.originX, 10);
    EXPECT_EQ(scr.originY, 10);
    EXPECT_EQ(scr.drawingColour, 7);
    // The viewport is 4 pixels wide and 3 high; halving rounds down, so the pen goes to (12, 11).
    EXPECT_EQ(scr.pen.x, 10 + 4 / 2);
    EXPECT_EQ(scr.pen.y, 10 + 3 / 2);
}

TEST_F(ScreenRasterTest, SetViewportBorderAtScreenEdgeIsClippedToScreen) {
    // The border would lie on columns -1 and 640 and rows -1 and 480, all off the screen, so no
    // pixel shows it.
    ASSERT_EQ(scr.setViewport(0, 0, 639, 479, std::nullopt, 4), Failure::None);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
}

struct BadViewport {
    int x1, y1, x2, y2;
};

TEST_F(ScreenRasterTest, SetViewportRejectsEqualCornersAndCornersOffScreen) {
    for (const auto& v : {BadViewport{5, 5, 5, 10}, BadViewport{5, 5, 10, 5}, BadViewport{-1, 0, 10, 10},
                          BadViewport{0, 0, 640, 10}, BadViewport{0, 0, 10, 480}}) {
        scr.setMode(GraphicsMode);
        // A fill colour is passed so that a call which painted first and refused afterwards would
        // leave visible pixels.
        EXPECT_EQ(scr.setViewport(v.x1, v.y1, v.x2, v.y2, 7), Failure::IllegalFunctionCall);
        EXPECT_FALSE(scr.viewportSet);
        EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
    }
}

TEST_F(ScreenRasterTest, SetWindowRejectsEqualCorners) {
    EXPECT_EQ(scr.setWindow(1, 0, 1, 5), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.setWindow(0, 2, 5, 2), Failure::IllegalFunctionCall);
    EXPECT_FALSE(scr.windowSet);
}

TEST_F(ScreenRasterTest, WindowStaysInForceAndIsRemappedOntoNewViewport) {
    scr.setWindow(0, 0, 639, 479);
    scr.setViewport(0, 59, 639, 479);
    EXPECT_TRUE(scr.windowSet);
    // The window's 479 units now cover rows 59 to 479, a span of 420. Resetting the viewport
    // brings the span back to 479 and the scale to 1, with the window still set.
    EXPECT_DOUBLE_EQ(scr.scaleY, 420.0 / 479.0);
    scr.resetViewport();
    EXPECT_DOUBLE_EQ(scr.scaleY, 1.0);
    scr.resetWindow();
    const Pixels blank = grid();
    scr.plot(at(3, 4), 1);
    EXPECT_GRID(withChanges(blank, {{3, 4, 1}}), grid());
}

TEST_F(ScreenRasterTest, ViewportChangesResetDrawStateButWindowChangesKeepIt) {
    const DrawState turned{4, 90, 0.0f, 1.0f};
    // Zero scale and zero angle count as reset here; the other two fields are not looked at.
    auto isReset = [&] { return !scr.drawState.scale && !scr.drawState.angle; };
    scr.drawState = turned;
    scr.setWindow(0, 0, 10, 10);
    scr.resetWindow();
    EXPECT_FALSE(isReset());
    scr.setViewport(1, 1, 5, 5);
    EXPECT_TRUE(isReset());
    // The state is turned again before each call, because the previous one has just reset it and
    // would hide a missing reset.
    scr.drawState = turned;
    scr.resetViewport();
    EXPECT_TRUE(isReset());
    scr.drawState = turned;
    scr.clearViewport(graphicsOnly);
    EXPECT_TRUE(isReset());
    scr.drawState = turned;
    scr.setMode(GraphicsMode);
    EXPECT_TRUE(isReset());
}

TEST_F(ScreenRasterTest, ResetViewportRestoresWholeScreenAndPenCentre) {
    scr.setViewport(10, 10, 20, 20);
    scr.plot(at(1, 1), 3);
    scr.resetViewport();
    EXPECT_FALSE(scr.viewportSet);
    EXPECT_EQ(scr.originX, 0);
    EXPECT_EQ(scr.viewport.xmax, 639);
    EXPECT_EQ(scr.pen.x, 320);
    EXPECT_EQ(scr.pen.y, 240);
}

TEST_F(ScreenRasterTest, ClearViewportWithViewportSetClearsOnlyIt) {
    // (10, 10) and (12, 11) lie inside the viewport set below and must go; (5, 5) and (13, 11),
    // one column past its edge, must stay.
    paintPixels({{5, 5, 9}, {10, 10, 9}, {12, 11, 9}, {13, 11, 9}});
    scr.locate(3, 4);
    scr.setTextColor(6);
    scr.setViewport(10, 10, 12, 12);
    const Pixels before = grid();
    scr.clearViewport();
    EXPECT_GRID(withChanges(before, {{10, 10, 0}, {12, 11, 0}}), grid());
    EXPECT_EQ(scr.textCursor.row, 3);
    EXPECT_EQ(scr.textCursor.column, 4);
    // Clearing sets the drawing colour to the foreground, 6 from setTextColor, and puts the pen at
    // the viewport's centre, 10 + 3 / 2 = 11.
    EXPECT_EQ(scr.drawingColour, 6);
    EXPECT_EQ(scr.pen.x, 11);
    EXPECT_EQ(scr.pen.y, 11);
}

TEST_F(ScreenRasterTest, ClearViewportWithoutViewportClearsScreenAndHomesTextCursor) {
    paintPixels({{0, 0, 9}, {639, 479, 9}});
    scr.locate(3, 4);
    // With no viewport set the whole screen is cleared and the text cursor goes home, whereas a
    // clear inside a viewport leaves the cursor where it was.
    scr.clearViewport(graphicsOnly);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
    EXPECT_EQ(scr.textCursor.row, 1);
    EXPECT_EQ(scr.textCursor.column, 1);
}

TEST_F(ScreenRasterTest, DrawingFailsInTextMode) {
    scr.setMode(TextMode);
    EXPECT_EQ(scr.plot(at(1, 1), 3), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.line(at(1, 1), at(5, 5), 3), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.paint(at(1, 1), 3), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.setViewport(1, 1, 5, 5), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.clearViewport(), Failure::IllegalFunctionCall);
    // The refused calls must leave the pixels untouched as well as return a failure.
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
}

TEST_F(ScreenRasterTest, PointsBeyondSixteenBitsFailAndLeaveThePen) {
    EXPECT_EQ(scr.plot(at(40000, 0), 3), Failure::IllegalFunctionCall);
    // The first point is valid and the second is not. Both have to be checked before anything is
    // drawn or the pen moves, or a trace of (1, 1) would remain.
    EXPECT_EQ(scr.line(at(1, 1), at(0, -40000), 3), Failure::IllegalFunctionCall);
    EXPECT_EQ(scr.pen.x, 320);
    EXPECT_EQ(scr.pen.y, 240);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 0), grid());
}

}  // namespace
}  // namespace quillmark::testing
