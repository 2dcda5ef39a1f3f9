// Tests of the title screen: frames and band, the logo, the texts and the box, the flag panel, the leaf,
// the emblem, and the state the screen is left in.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/title_emblem.h"
#include "game/error_trap.h"
#include "panel_test_support.h"
#include "platform/screen.h"

namespace quillmark {
namespace {

using namespace paneltest;

class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetErrorTrap();
        installScreen(host);
        ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
        showTitleScreen();
        picture = snapshot();
    }
    void TearDown() override { resetErrorTrap(); }

    int colourAt(int x, int y) const { return pixelOf(picture, x, y); }

    RecordingHost host;
    Pixels picture;
};

// Where a pixel stands against an octagon with corners cut by `cut`-pixel diagonals.
enum class Place { Inside, OnEdge, Outside };
Place placeIn(int x, int y, int left, int top, int right, int bottom, int cut) {
    const int distances[] = {x - left,
                             right - x,
                             y - top,
                             bottom - y,
                             (x - left) + (y - top) - cut,
                             (right - x) + (y - top) - cut,
                             (x - left) + (bottom - y) - cut,
                             (right - x) + (bottom - y) - cut};
    const int nearest = *std::min_element(std::begin(distances), std::end(distances));
    if (nearest < 0) return Place::Outside;
    return nearest == 0 ? Place::OnEdge : Place::Inside;
}

TEST_F(TitleScreenTest, NoStepOfTheTitleFails) {
    EXPECT_EQ(UntrappedErrorCode, 0);
}

TEST_F(TitleScreenTest, BandIsBlueExactlyBetweenTheTwoWhiteFramesCutCornersIncluded) {
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const Place outer = placeIn(x, y, 0, 0, 639, 459, 8);
            const Place inner = placeIn(x, y, 12, 12, 628, 447, 4);
            const int got = colourAt(x, y);
            if (outer == Place::OnEdge || inner == Place::OnEdge) {
                ASSERT_EQ(got, White) << "frame pixel (" << x << "," << y << ")";
            } else if (outer == Place::Inside && inner == Place::Outside) {
                ASSERT_EQ(got, Blue) << "band pixel (" << x << "," << y << ")";
            } else if (outer == Place::Outside) {
                ASSERT_EQ(got, Black) << "pixel outside the outer frame (" << x << "," << y << ")";
            } else {
                ASSERT_NE(got, Blue) << "pixel inside the inner frame (" << x << "," << y << ")";
            }
        }
    }
}

TEST_F(TitleScreenTest, LogoAreaOutsideItsDrawingsIsBlack) {
    // Corners of the logo's viewport (30,40)-(622,399) that nothing draws on.
    EXPECT_EQ(colourAt(30, 60), Black);
    EXPECT_EQ(colourAt(622, 60), Black);
    EXPECT_EQ(colourAt(600, 250), Black);
    EXPECT_EQ(colourAt(30, 290), Black);
}

TEST_F(TitleScreenTest, XIsRed120PixelsHighWithItsLowerLeftAt70_208) {
    const Bounds x = boundsOf(picture, Red, 40, 60, 195, 215);
    EXPECT_EQ(x.x1, 70);
    EXPECT_EQ(x.y2, 208);
    EXPECT_EQ(x.y1, 88);
    EXPECT_EQ(x.x2, 190);
    EXPECT_EQ(colourAt(70, 208), Red);
    EXPECT_EQ(colourAt(190, 88), Red);
    // Inside the arms, filled; between them, black.
    EXPECT_EQ(colourAt(130, 148), Red);
    EXPECT_EQ(colourAt(130, 98), Black);
    EXPECT_EQ(colourAt(80, 148), Black);
}

struct LetterCase {
    const char* name;
    int pen;          // display x of the letter's pen
    int left, right;  // display columns of its outline
    int strokeX, strokeY;
    int holeX, holeY;  // a point of its inner hole, or -1
};

class TitleLetters : public TitleScreenTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(TitleLetters, LetterIsRed72PixelsHighOnRow160WithItsHoleBlack) {
    const LetterCase& c = GetParam();
    const Bounds b = boundsOf(picture, Red, c.left, 60, c.right, 200);
    EXPECT_EQ(b.y2, 160) << c.name;
    EXPECT_EQ(b.y1, 160 - 72) << c.name;
    EXPECT_EQ(b.x1, c.left) << c.name;
    EXPECT_EQ(b.x2, c.right) << c.name;
    EXPECT_EQ(colourAt(c.strokeX, c.strokeY), Red) << c.name << " stroke";
    if (c.holeX >= 0) {
        EXPECT_EQ(colourAt(c.holeX, c.holeY), Black) << c.name << " hole";
    }
}

// Each letter is 24 units wide from its pen at 3 pixels per unit; W's outline starts 4 units in.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WORD, TitleLetters, ::testing::Values(
    LetterCase{"W", 200, 200, 272, 206, 124,  -1,  -1},
    LetterCase{"O", 284, 284, 356, 290, 124, 320, 124},
    LetterCase{"R", 368, 368, 422, 377, 124, 398, 106},
    LetterCase{"D", 434, 434, 506, 440, 124, 470, 124}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TitleScreenTest, LetterPensStartAtTheirDisplayColumnsOnRow160) {
    // R and D draw from the pen itself; W's and O's first strokes start 4 and 6 units in.
    EXPECT_EQ(colourAt(368, 160), Red);
    EXPECT_EQ(colourAt(434, 160), Red);
    EXPECT_EQ(colourAt(200 + 12, 160), Red);
    EXPECT_EQ(colourAt(200 + 11, 160), Black);
    EXPECT_EQ(colourAt(284 + 18, 160), Red);
    EXPECT_EQ(colourAt(284 + 17, 160), Black);
}

TEST_F(TitleScreenTest, ProductBoxIsWhiteFrom200_164To506_208FourPixelsBelowTheLetters) {
    for (int x = 200; x <= 506; ++x) {
        ASSERT_EQ(colourAt(x, 164), White) << x;
        ASSERT_EQ(colourAt(x, 208), White) << x;
    }
    for (int y = 164; y <= 208; ++y) {
        ASSERT_EQ(colourAt(200, y), White) << y;
        ASSERT_EQ(colourAt(506, y), White) << y;
    }
    EXPECT_NE(colourAt(199, 186), White);
    EXPECT_NE(colourAt(507, 186), White);
    EXPECT_NE(colourAt(300, 163), White);
    EXPECT_NE(colourAt(300, 209), White);
    for (int x = 201; x <= 505; ++x) ASSERT_NE(colourAt(x, 165), White) << x;
}

struct TextCase {
    int row;
    int column;
    std::string_view text;
};

TEST_F(TitleScreenTest, TextsAreWhiteCharactersOnBlackCellsOverTheDrawing) {
    const std::string_view copyright = "(c) 1995 QUILLMARK Crossword team";
    // clang-format off
    const TextCase texts[] = {
        { 3,  5, "PUZZLE #12"},
        { 3, 60, "      May 1, 1995"},
        {12, 36, "QUILLMARK Crossword"},
        {13, 29, copyright},
    };
    // clang-format on
    for (const TextCase& t : texts) {
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            const int column = t.column + static_cast<int>(i);
            const std::string why =
                textCellMismatch(picture, t.row, column, static_cast<unsigned char>(t.text[i]), White);
            ASSERT_EQ(why, "") << t.text;
        }
    }
}

TEST_F(TitleScreenTest, CopyrightLineFillsExactly33ColumnsFrom29Inside) {
    // Columns 28 and 62 of row 13 hold nothing: blank cells inside the box.
    for (int column : {28, 62}) EXPECT_EQ(textCellMismatch(picture, 13, column, ' ', White), "") << column;
    EXPECT_NE(textCellMismatch(picture, 13, 29, ' ', White), "");
    EXPECT_NE(textCellMismatch(picture, 13, 61, ' ', White), "");
}

TEST_F(TitleScreenTest, EveryLineEndsWithALineEndSoTheCursorStandsBelowTheLast) {
    EXPECT_EQ(screen().textCursor.row, 14);
    EXPECT_EQ(screen().textCursor.column, 1);
}

// The flag panel's window (0,0)-(71,36) on (16,301)-(624,443): logical x 23 is column 213, 50 is 444.
TEST_F(TitleScreenTest, FlagBarsCoverLogicalX0To23And50To71FullHeight) {
    // The emblem stands on the left bar between columns 40 and 165; outside it the bar is all red.
    for (int y = 301; y <= 443; ++y) {
        for (int x = 16; x <= 39; ++x) ASSERT_EQ(colourAt(x, y), Red) << x << "," << y;
        for (int x = 166; x <= 213; ++x) ASSERT_EQ(colourAt(x, y), Red) << x << "," << y;
        for (int x = 444; x <= 624; ++x) ASSERT_EQ(colourAt(x, y), Red) << x << "," << y;
    }
    // The white middle, inside the red edge and outside the leaf's viewport.
    for (int x = 214; x <= 443; ++x) {
        ASSERT_EQ(colourAt(x, 301), Red) << x;
        ASSERT_EQ(colourAt(x, 302), White) << x;
        ASSERT_EQ(colourAt(x, 443), Red) << x;
    }
    for (int y = 302; y <= 442; ++y) {
        ASSERT_EQ(colourAt(214, y), White) << y;
        ASSERT_EQ(colourAt(443, y), White) << y;
    }
    // Nothing of the panel lies outside its viewport.
    EXPECT_EQ(colourAt(300, 300), Black);
    EXPECT_EQ(colourAt(300, 444), Black);
}

// The white pixels of the leaf's viewport that no white path joins to its edge: pockets inside the leaf.
std::vector<Pixel> enclosedWhitePixels(const Pixels& pixels) {
    constexpr int x1 = 216, y1 = 309, x2 = 441, y2 = 435;
    std::vector<char> reached((x2 - x1 + 1) * (y2 - y1 + 1), 0);
    auto index = [&](int x, int y) { return (y - y1) * (x2 - x1 + 1) + (x - x1); };
    std::deque<Pixel> work;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (x != x1 && x != x2 && y != y1 && y != y2) continue;
            if (pixelOf(pixels, x, y) != White) continue;
            reached[index(x, y)] = 1;
            work.push_back({x, y});
        }
    }
    while (!work.empty()) {
        const Pixel p = work.front();
        work.pop_front();
        const Pixel next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const Pixel& n : next) {
            if (n.x < x1 || n.x > x2 || n.y < y1 || n.y > y2) continue;
            if (reached[index(n.x, n.y)] || pixelOf(pixels, n.x, n.y) != White) continue;
            reached[index(n.x, n.y)] = 1;
            work.push_back(n);
        }
    }
    std::vector<Pixel> enclosed;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixelOf(pixels, x, y) == White && !reached[index(x, y)]) enclosed.push_back({x, y});
    return enclosed;
}

TEST_F(TitleScreenTest, LeafIsFilledRedStemIncluded) {
    // The seed (23,18) is pixel (331,382); the stem, logical x 22.25..23.25 from y 21 down, is columns
    // 327..332 from row 394 to the viewport's bottom row 435.
    EXPECT_EQ(colourAt(331, 382), Red);
    for (int y = 394; y <= 435; ++y)
        for (int x = 327; x <= 332; ++x) ASSERT_EQ(colourAt(x, y), Red) << x << "," << y;
    EXPECT_EQ(colourAt(326, 420), White);
    EXPECT_EQ(colourAt(333, 420), White);
    // The tip (23,0) is the viewport's top-middle pixel; the top row of the middle is white around it.
    EXPECT_EQ(colourAt(331, 309), Red);
    EXPECT_EQ(colourAt(320, 309), White);
}

TEST_F(TitleScreenTest, LeafKeepsTheFewPixelsCutOffAtItsSpikeTipsWhite) {
    // The fill covers the one region joined to its seed. Where the two lines of a spike tip run close
    // together they cut off a pixel or two of the white middle, and those stay white inside the leaf.
    const std::vector<Pixel> expected = {{365, 344}, {293, 345}, {390, 347},
                                         {348, 359}, {291, 400}, {292, 400}};
    std::vector<Pixel> enclosed = enclosedWhitePixels(picture);
    std::sort(enclosed.begin(), enclosed.end(),
              [](const Pixel& a, const Pixel& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    ASSERT_EQ(enclosed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(enclosed[i].x, expected[i].x) << i;
        EXPECT_EQ(enclosed[i].y, expected[i].y) << i;
    }
}

// The emblem's strings drawn on a black screen from the same pen, with the monogram replaced by a blind
// move from where the inner outline leaves the pen to the tile's lower-left corner, and the name drawn
// alone. What the title shows of the tile, page edge and name must be exactly this.
Pixels emblemWithoutMonogram(RecordingHost& host, bool withName) {
    installScreen(host);
    Screen& s = screen();
    (void)s.setMode(GraphicsMode);
    (void)s.plot(at(40, 314));
    (void)s.drawCommands(std::string{"ta8s8"} +
                         "c15 r50 d62 l50 u62 bf1 r48 d60 l48 u60 bf1 p2,15"
                         "bf2 c15 r42 d54 l42 u54 bf1 r40 d52 l40 u52 bf4 br5"
                         "bl14bd53"
                         "c15 f2 r50 u62 nh2f2 d62 nh4 l50 h2 bu12br5");
    if (withName) {
        (void)s.drawCommands("s4");
        (void)s.drawCommands(EmblemName);
    }
    return snapshot();
}

TEST_F(TitleScreenTest, MonogramEndsAtTheTilesLowerLeftCornerWhereThePageEdgeStarts) {
    const Pixels reference = emblemWithoutMonogram(host, false);
    int whites = 0;
    for (int y = 280; y <= 460; ++y) {
        for (int x = 30; x <= 170; ++x) {
            if (pixelOf(reference, x, y) != White) continue;
            ++whites;
            ASSERT_EQ(colourAt(x, y), White) << "tile or page edge pixel (" << x << "," << y << ")";
        }
    }
    EXPECT_GT(whites, 500);
}

TEST_F(TitleScreenTest, NameStartsWhereThePageEdgeLeavesThePenAndIsYellow) {
    const Pixels reference = emblemWithoutMonogram(host, true);
    const std::string why = [&] {
        for (int y = 280; y <= 460; ++y) {
            for (int x = 30; x <= 170; ++x) {
                const bool want = pixelOf(reference, x, y) == Yellow;
                const bool got = colourAt(x, y) == Yellow;
                if (want == got) continue;
                std::ostringstream out;
                out << "pixel (" << x << "," << y << ") is " << colourAt(x, y);
                return out.str();
            }
        }
        return std::string{};
    }();
    EXPECT_EQ(why, "");
}

TEST_F(TitleScreenTest, EmblemAndNameAreTurnedByEightDegreesAsOneDrawing) {
    // "r50" at scale 8 under the turn ends 99 pixels right of and 14 up from the pen: the tile's top edge.
    EXPECT_EQ(colourAt(40, 314), White);
    EXPECT_EQ(colourAt(139, 300), White);
    // The name's base line climbs to the right with the tile: its lowest yellow pixel near the left end
    // lies several rows below its lowest one near the right end.
    const Bounds left = boundsOf(picture, Yellow, 60, 380, 90, 440);
    const Bounds right = boundsOf(picture, Yellow, 120, 370, 150, 440);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_GE(left.y2 - right.y2, 6);
}

TEST_F(TitleScreenTest, MonogramIsRedOutlinesPaintedWhiteInsideOnTheGreenTile) {
    // Across row 359 the Q's two sides and the M's two uprights each show as red, white, red on green,
    // with the Q's hole green between its sides.
    std::vector<int> runs;
    for (int x = 58; x <= 136; ++x) {
        if (runs.empty() || runs.back() != colourAt(x, 359)) runs.push_back(colourAt(x, 359));
    }
    const std::vector<int> expected = {Green, Red,   White, Red,   Green, Red,   White, Red,  Green,
                                       Red,   White, Red,   Green, Red,   White, Red,   Green};
    EXPECT_EQ(runs, expected);
    // The Q's left side, 9 units right of and 24 below the tile's corner, turned, is the pixel (64,359);
    // the M's left upright (108,353); the Q's hole (75,358).
    EXPECT_EQ(colourAt(64, 359), White);
    EXPECT_EQ(colourAt(108, 353), White);
    EXPECT_EQ(colourAt(75, 358), Green);
}

TEST_F(TitleScreenTest, LeavesTheWholeScreenViewportNoWindowTextColour15AngleEightScaleFour) {
    const Screen& s = screen();
    EXPECT_EQ(s.viewport.xmin, 0);
    EXPECT_EQ(s.viewport.ymin, 0);
    EXPECT_EQ(s.viewport.xmax, 639);
    EXPECT_EQ(s.viewport.ymax, 479);
    EXPECT_EQ(s.originX, 0);
    EXPECT_EQ(s.originY, 0);
    EXPECT_FALSE(s.windowSet);
    EXPECT_EQ(s.foreground, 15);
    EXPECT_EQ(s.drawState.angle, 8);
    EXPECT_EQ(s.drawState.scale, 4);
}

TEST_F(TitleScreenTest, LogoPenStandsAtTheLastLettersStartAfterTheLogo) {
    // W, O and R advance it by 84, 84 and 66; D, the last, does not.
    EXPECT_EQ(LogoPen.x, 404.0f);
    EXPECT_EQ(LogoPen.y, 120.0f);
}

TEST_F(TitleScreenTest, RowsBelowTheOuterFrameAndThePromptRowStayBlack) {
    for (int y = 460; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(colourAt(x, y), Black) << x << "," << y;
}

}  // namespace
}  // namespace quillmark
