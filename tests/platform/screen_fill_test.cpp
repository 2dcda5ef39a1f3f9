// Tests of the flood fill on hand-made pictures, and against a plain region search on random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include "screen_test_fixture.h"

namespace quillmark::testing {
namespace {

using ScreenFillTest = ScreenTest;

// Checks the flood fill with small pictures written as rows of digits, with comparisons of the
// whole screen, and with random pictures compared against referenceFill. The hand-made pictures
// pin where the fill differs from a plain region search, which happens when a run it meets already
// has the fill colour. The random pictures keep that colour out of the region, so there both
// methods must agree. paint also moves the pen and sets the drawing colour, while fillFrom fills
// without touching either.
TEST_F(ScreenFillTest, SeedOnBorderColourPaintsNothingButMovesPenAndColour) {
    drawPicture(10, 10, {"444", "4.4", "444"});
    const Pixels before = grid();
    ASSERT_EQ(scr.paint(at(10, 10), 2, 4), Failure::None);
    EXPECT_GRID(before, grid());
    EXPECT_EQ(scr.pen.x, 10);
    EXPECT_EQ(scr.pen.y, 10);
    EXPECT_EQ(scr.drawingColour, 2);
}

TEST_F(ScreenFillTest, SeedOutsideViewportPaintsNothing) {
    scr.setViewport(100, 100, 200, 200);
    const Pixels before = grid();
    // Points count from the viewport's corner: (-1, 5) is screen (99, 105), one pixel too far
    // left, and (101, 5) is (201, 105), one too far right. Both calls succeed, and the pen follows
    // even to a seed that paints nothing.
    ASSERT_EQ(scr.paint(at(-1, 5), 3), Failure::None);
    ASSERT_EQ(scr.paint(at(101, 5), 3), Failure::None);
    EXPECT_GRID(before, grid());
    EXPECT_EQ(scr.pen.x, 201);
    EXPECT_EQ(scr.pen.y, 105);
}

// clang-format off
TEST_F(ScreenFillTest, FillEqualToBorderFillsEnclosedRegionOnly) {
    drawPicture(20, 20, {"..5555....",
                         ".5....5...",
                         "5......5..",
                         ".5..5..5..",
                         "..55.55..."});
    // Without a border argument the fill colour is also the border, so the 5s already drawn form
    // the outline. The seed is column 3 of the picture's middle row.
    ASSERT_EQ(scr.paint(at(23, 22), 5), Failure::None);
    const std::vector<std::string> filled{"0055550000",
                                          "0555555000",
                                          "5555555500",
                                          "0555555500",
                                          "0055055000"};
    EXPECT_EQ(picture(20, 20, 10, 5), filled);
    // Nothing else on the screen changed: the outside is still black.
    Pixels expected(ScreenWidth * ScreenHeight, 0);
    // The picture's own area was checked above, so it is copied from the screen here; the
    // comparison then tests just the pixels around it.
    for (int y = 20; y < 25; ++y)
        for (int x = 20; x < 30; ++x) expected[y * ScreenWidth + x] = scr.pixelAt(x, y);
    EXPECT_GRID(expected, grid());
}

TEST_F(ScreenFillTest, FillStopsAtRowAlreadyAllFillColourButSeedRowAlwaysSpreads) {
    // A grey cell bounded by black with blue strokes on some rows.
    drawPicture(20, 19, {"0000000000",
                         "0711777770",   // 20: beyond the all-grey row 21: stays
                         "0777777770",   // 21: all grey: the fill stops here going up
                         "0717777170",   // 22: repainted
                         "0777177770",   // 23: repainted, next to the seed's row
                         "0777777770",   // 24: the seed's row, all grey, still spreads
                         "0777777770",   // 25: all grey: the fill stops here going down
                         "0777777110",   // 26: stays
                         "0000000000"});
    // A row in which painting changes no pixel ends the spread in that direction. The seed's row
    // is exempt, otherwise a fill started on a row that already has the colour would stop at once.
    // Going up from 24, rows 23 and 22 hold 1s and are repainted, row 21 changes nothing, and so
    // row 20 keeps its 1s.
    ASSERT_EQ(scr.paint(at(24, 24), 7, 0), Failure::None);
    const std::vector<std::string> filled{"0000000000",
                                          "0711777770",
                                          "0777777770",
                                          "0777777770",
                                          "0777777770",
                                          "0777777770",
                                          "0777777770",
                                          "0777777110",
                                          "0000000000"};
    EXPECT_EQ(picture(20, 19, 10, 9), filled);
}

TEST_F(ScreenFillTest, AlreadyFilledRegionChangesNothingBeyondSeedNeighbours) {
    drawPicture(40, 40, {"0000000",
                         "0717770",   // two rows above the seed: stays
                         "0777770",
                         "0777770",   // the seed's row
                         "0777770",
                         "0771770",   // two rows below: stays
                         "0000000"});
    const Pixels before = grid();
    // The seed's row spreads to its two neighbours, but these are all 7 already and pass nothing
    // on, so the 1s two rows away stay.
    ASSERT_EQ(scr.paint(at(43, 43), 7, 0), Failure::None);
    EXPECT_GRID(before, grid());
}

TEST_F(ScreenFillTest, OverhangsToBothSidesReachPocketsBelowWideRow) {
    drawPicture(0, 0, {"000000000000000",
                       "077777777777770",
                       "070007777700070",
                       "070007777700070",
                       "000007777700000",
                       "000000000000000"});
    // The seed lies in the narrow bottom of the shape. The fill climbs columns 5 to 9 to the wide
    // row and must then turn back down where that row overhangs them, since the pockets in columns
    // 1 and 13 connect to the rest through the wide row alone.
    ASSERT_EQ(scr.paint(at(7, 4), 4, 0), Failure::None);
    const std::vector<std::string> filled{"000000000000000",
                                          "044444444444440",
                                          "040004444400040",
                                          "040004444400040",
                                          "000004444400000",
                                          "000000000000000"};
    EXPECT_EQ(picture(0, 0, 15, 6), filled);
}

TEST_F(ScreenFillTest, UnchangedLeftOverhangDoesNotTurnBackButRightOverhangAlwaysDoes) {
    // The wide row's parts over both pockets already have the fill colour.
    drawPicture(0, 0, {"000000000000000",
                       "044447777744440",
                       "070007777700070",
                       "070007777700070",
                       "000007777700000",
                       "000000000000000"});
    // Columns 1 to 4 and 10 to 13 of the wide row are 4 before the fill starts. The left overhang
    // changes nothing, so the pocket in column 1 keeps its 7s; the right one changes nothing
    // either, yet column 13 is filled. Treating both sides alike would break this expectation.
    ASSERT_EQ(scr.paint(at(7, 4), 4, 0), Failure::None);
    const std::vector<std::string> filled{"000000000000000",
                                          "044444444444440",
                                          "070004444400040",
                                          "070004444400040",
                                          "000004444400000",
                                          "000000000000000"};
    EXPECT_EQ(picture(0, 0, 15, 6), filled);
}

TEST_F(ScreenFillTest, RegionWithHoleIsFilledAroundBothSides) {
    drawPicture(100, 100, {"22222222",
                           "2......2",
                           "2.2222.2",
                           "2.2..2.2",   // the hole's inside is enclosed
                           "2.2222.2",
                           "2......2",
                           "22222222"});
    // The two dots in the middle stay 0 because the inner ring of 2s walls them in, while the fill
    // has to close the whole path around that ring.
    ASSERT_EQ(scr.paint(at(101, 105), 9, 2), Failure::None);
    const std::vector<std::string> filled{"22222222",
                                          "29999992",
                                          "29222292",
                                          "29200292",
                                          "29222292",
                                          "29999992",
                                          "22222222"};
    EXPECT_EQ(picture(100, 100, 8, 7), filled);
}
// clang-format on

TEST_F(ScreenFillTest, FillIsClippedToViewport) {
    scr.setViewport(10, 10, 19, 14);
    // The seed is the viewport's corner, screen (10, 10). The screen holds no border pixel, so the
    // viewport alone stops the fill; its limits are inclusive, giving 10 by 5 pixels.
    ASSERT_EQ(scr.paint(at(0, 0), 6), Failure::None);
    Pixels expected(ScreenWidth * ScreenHeight, 0);
    for (int y = 10; y <= 14; ++y)
        for (int x = 10; x <= 19; ++x) expected[y * ScreenWidth + x] = 6;
    EXPECT_GRID(expected, grid());
}

TEST_F(ScreenFillTest, WholeEmptyScreenIsFilledAndAgainWithAnotherColour) {
    ASSERT_EQ(scr.paint(at(320, 240), 5), Failure::None);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 5), grid());
    // The border colour 0 no longer occurs after the first fill, so the corner seed reaches the
    // whole screen.
    ASSERT_EQ(scr.paint(at(0, 479), 3, 0), Failure::None);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 3), grid());
}

TEST_F(ScreenFillTest, WorkListThatCannotGrowFailsWithOutOfMemory) {
    // One entry is too few even for an empty screen, and the fill must report that as a failure
    // instead of stopping early with success.
    scr.limitFillWorkList(1);
    EXPECT_EQ(scr.paint(at(320, 240), 5), Failure::OutOfMemory);
    // Going back to a black screen keeps anything the failed fill may have painted out of the next
    // check.
    scr.setMode(GraphicsMode);
    // A small ring is enough for a plain rectangle: it is reused as entries come and go.
    scr.limitFillWorkList(4);
    EXPECT_EQ(scr.paint(at(320, 240), 5), Failure::None);
    EXPECT_GRID(Pixels(ScreenWidth * ScreenHeight, 5), grid());
}

TEST_F(ScreenFillTest, FillFromLeavesPenAndDrawingColour) {
    scr.plot(at(3, 3), 2);
    // The single pixel of colour 2 is the only border on the screen: the fill must go around it,
    // leave it as it is and still reach the far corner.
    ASSERT_EQ(scr.fillFrom(100, 100, 6, 2), Failure::None);
    EXPECT_EQ(scr.pen.x, 3);
    EXPECT_EQ(scr.pen.y, 3);
    EXPECT_EQ(scr.drawingColour, 2);
    EXPECT_EQ(scr.pixelAt(639, 0), 6);
    EXPECT_EQ(scr.pixelAt(3, 3), 2);
}

// The reference: the 4-connected pixels of the seed that are not border, within the viewport.
Pixels referenceFill(Pixels grid, const Viewport& v, int sx, int sy, std::uint8_t fill, std::uint8_t border) {
    auto at = [&](int x, int y) -> std::uint8_t& { return grid[y * ScreenWidth + x]; };
    // A seed on the border colour paints nothing, as in the fill under test. The seed must lie on
    // the screen, since the lookup does not check it.
    if (at(sx, sy) == border) return grid;
    std::vector<char> seen(grid.size(), 0);
    std::deque<std::pair<int, int>> open{{sx, sy}};
    seen[sy * ScreenWidth + sx] = 1;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        at(x, y) = fill;
        const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
        for (int i = 0; i < 4; ++i) {
            if (nx[i] < v.xmin || nx[i] > v.xmax || ny[i] < v.ymin || ny[i] > v.ymax) continue;
            char& s = seen[ny[i] * ScreenWidth + nx[i]];
            // Pixels are marked when queued, before they are painted. So when fill equals border,
            // a painted pixel that now reads as border was marked already, and the search finds
            // the same region either way.
            if (s || at(nx[i], ny[i]) == border) continue;
            s = 1;
            open.push_back({nx[i], ny[i]});
        }
    }
    return grid;
}

// Random pictures of border pixels and other colours, none of them the fill colour: every run the fill
// meets changes, so the fill must cover exactly the seed's region, with fill equal to border or not.
TEST_F(ScreenFillTest, RandomPicturesWithoutFillColourAreFilledExactlyOverTheSeedRegion) {
    // The fixed seed gives the same sequence of numbers on every run, so a failing round can be
    // reproduced.
    std::mt19937 random(1995);
    for (int round = 0; round < 40; ++round) {
        scr.setMode(GraphicsMode);
        const bool sameColour = round % 2 == 0;
        // Even rounds fill with the border colour itself. Odd rounds use 14, which lies outside
        // the 2 to 13 drawn for the other pixels.
        const std::uint8_t border = 1, fill = sameColour ? 1 : 14;
        // The share of border pixels goes from 0.25 to 0.60 over eight rounds, so regions range
        // from large and winding to tiny.
        std::bernoulli_distribution isBorder(0.25 + 0.05 * (round % 8));
        std::uniform_int_distribution<int> other(2, 13);
        auto pixels = scr.fixturePixels();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                pixels[y * ScreenWidth + x] =
                    isBorder(random) ? border : static_cast<std::uint8_t>(other(random));
        // Row 120 and column 160 close the picture off; without them a region could run out into
        // the black rest of the screen.
        for (int x = 0; x < 161; ++x) pixels[120 * ScreenWidth + x] = border;
        for (int y = 0; y < 121; ++y) pixels[y * ScreenWidth + 160] = border;
        if (round % 3 == 0) scr.setViewport(10, 5, 150, 100);
        const Viewport v = scr.viewport;
        // Seeds come from the part of the picture inside the viewport: 0 to 159 by 0 to 119 on the
        // full screen, 10 to 150 by 5 to 100 in the cut rounds. A seed may land on a border pixel,
        // and then both fills must leave the picture alone.
        std::uniform_int_distribution<int> xs(v.xmin, std::min<int>(v.xmax, 159)),
            ys(v.ymin, std::min<int>(v.ymax, 119));
        const int sx = xs(random), sy = ys(random);
        // The expected grid must be worked out before fillFrom runs, as it starts from the pixels
        // now on the screen.
        const Pixels expected = referenceFill(grid(), scr.viewport, sx, sy, fill, border);
        ASSERT_EQ(scr.fillFrom(sx, sy, fill, border), Failure::None);
        const std::string diff = firstDifference(expected, grid());
        ASSERT_TRUE(diff.empty()) << "round " << round << " seed (" << sx << "," << sy << "): " << diff;
    }
}

}  // namespace
}  // namespace quillmark::testing
