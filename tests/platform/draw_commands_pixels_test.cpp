// Drawing command strings on pixels: the lines and fills they make, clipping, colours, and what resets them.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"

namespace quillmark::drawtest {
namespace {

// Runs command strings on a screen with a headless host and compares the whole pixel grid with a
// set of expected changes. The drawsExactly helper takes the grid just before its string, so what
// earlier strings drew is part of the baseline and a stray pixel fails as surely as a missing one.
// The pen, drawing colour, scale and turn stay on the screen between strings of one test, so most
// later expectations rest on where the previous string stopped. Tests that need an independent
// result build a second host and screen and compare the two grids.
TEST_F(DrawCommandsTest, CutCornerFrameIsDrawnThroughItsCornersAndReturnsToTheStart) {
    placePen(8, 0);
    PixelSet frame;
    frame.run(8, 0, 631, 0, 15)
        .run(631, 0, 639, 8, 15)
        .run(639, 8, 639, 451, 15)
        .run(639, 451, 631, 459, 15)
        .run(631, 459, 8, 459, 15)
        .run(8, 459, 0, 451, 15)
        .run(0, 451, 0, 8, 15)
        .run(0, 8, 8, 0, 15);
    // The counts close the outline: 8 + 623 = 631 along the top, then f8 to (639,8), d443 to
    // (639,451), g8 to (631,459), l623 back to x = 8, h8 to (0,451), u443 to (0,8), and e8 ends at
    // (8,0).
    EXPECT_TRUE(drawsExactly("c15 r623 f8 d443 g8 l623 h8 u443 e8", frame));
    EXPECT_EQ(screen.pen.x, 8);
    EXPECT_EQ(screen.pen.y, 0);
}

TEST_F(DrawCommandsTest, StayPrefixDrawsAndBlindPrefixOnlyMoves) {
    placePen(100, 100);
    EXPECT_TRUE(drawsExactly("nr8", PixelSet().run(100, 100, 108, 100, 15)));
    EXPECT_EQ(screen.pen.x, 100);
    // The blind move starts at y = 100 because N kept the pen there, and an empty set means that
    // not even the end point is plotted.
    EXPECT_TRUE(drawsExactly("bu5", PixelSet()));
    EXPECT_EQ(screen.pen.y, 95);
    // With both prefixes the move neither draws nor shifts the pen, so it has no effect beyond
    // using up the prefixes.
    EXPECT_TRUE(drawsExactly("bnr5", PixelSet()));
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 95);
}

TEST_F(DrawCommandsTest, PrefixesWaitForTheNextMoveAndGoAfterIt) {
    placePen(100, 100);
    // B survives the colour and scale commands and is spent by the first r5, which goes from 105 -
    // 5 = 100 to 105 unseen; the second r5 draws 105 to 110. Scale 4 is one to one.
    EXPECT_TRUE(drawsExactly("b c3 s4 r5 r5", PixelSet().run(105, 100, 110, 100, 3)));
    // A prefix left at the end of a string does not reach the next string.
    EXPECT_TRUE(drawsExactly("b", PixelSet()));
    // Starts at x = 110, where the earlier string left the pen, and still in colour 3. A surviving
    // B would leave the grid unchanged here.
    EXPECT_TRUE(drawsExactly("d4", PixelSet().run(110, 100, 110, 104, 3)));
}

TEST_F(DrawCommandsTest, DirectionLetterAtTheEndMovesOnePixel) {
    placePen(100, 100);
    // Two pixels change for a count of 1, since a drawn move includes both its start and its end.
    EXPECT_TRUE(drawsExactly("c2 r", PixelSet().run(100, 100, 101, 100, 2)));
    EXPECT_TRUE(drawsExactly("g", PixelSet().run(101, 100, 100, 101, 2)));
}

TEST_F(DrawCommandsTest, AZeroMoveSetsThePixelUnderThePen) {
    placePen(100, 100);
    // The semicolon makes this a number without digits, which is 0, whereas a bare letter at the
    // end of the string counts as 1. A move of length zero still plots its one point.
    EXPECT_TRUE(drawsExactly("c6 r;", PixelSet().set(100, 100, 6)));
}

TEST_F(DrawCommandsTest, ScaleAloneDrawsNothingAndTheNextStringIsFiveTimesAsLarge) {
    placePen(100, 100);
    EXPECT_TRUE(drawsExactly("s20", PixelSet()));
    // Counts are multiplied by scale / 4, so 20 gives a factor of 5: r2 becomes 10 pixels and d1
    // becomes 5. The scale comes from the previous string.
    EXPECT_TRUE(drawsExactly("r2 d1", PixelSet().run(100, 100, 110, 100, 15).run(110, 100, 110, 105, 15)));
}

TEST_F(DrawCommandsTest, ScaledCountsAreTruncatedBeforeTheyAreDrawn) {
    placePen(100, 100);
    // At scale 6, u3 is 3 * 6 / 4 = 4.5 and is cut to 4, while r4 is exactly 6. The second move
    // therefore starts at y = 96, on the truncated end of the first.
    EXPECT_TRUE(drawsExactly("s6 u3 r4", PixelSet().run(100, 100, 100, 96, 15).run(100, 96, 106, 96, 15)));
    // Scale 8 replaces scale 6 and doubles the count: e9 goes 18 pixels on both axes, from
    // (106,96) to (124,78).
    EXPECT_TRUE(drawsExactly("s8 e9", PixelSet().run(106, 96, 124, 78, 15)));
}

TEST_F(DrawCommandsTest, TurnMinus90DrawsRightAsDownAndUpAsRight) {
    placePen(100, 100);
    EXPECT_TRUE(
        drawsExactly("ta-90 r10 u12", PixelSet().run(100, 100, 100, 110, 15).run(100, 110, 112, 110, 15)));
}

TEST_F(DrawCommandsTest, TurnZeroDrawsAsWithoutATurn) {
    // The mix of straight, diagonal, truncated, blind and stay moves lets a difference show in the
    // pixels or in the final pen.
    const char* const commands = "c5 r10 f5 s6 g3 l7 bu2 nh4";
    HeadlessHost otherHost;
    Screen plain{otherHost};
    ASSERT_EQ(plain.setMode(GraphicsMode), Failure::None);
    placePen(100, 100);
    // Copying the pen gives both screens the same start, remainders included. The plain screen
    // gets no turn command, so an unset angle is compared with a stored angle of 0.
    plain.pen = screen.pen;
    ASSERT_EQ(plain.drawCommands(commands), Failure::None);
    ASSERT_EQ(screen.drawCommands("ta0"), Failure::None);
    ASSERT_EQ(screen.drawCommands(commands), Failure::None);
    EXPECT_TRUE(sameGrid(Pixels(plain.pixels().begin(), plain.pixels().end()), grid()));
    EXPECT_EQ(screen.pen.x, plain.pen.x);
    EXPECT_EQ(screen.pen.y, plain.pen.y);
}

TEST_F(DrawCommandsTest, TurnedScaledMoveDrawsTheSegmentToTheNearestPixel) {
    // Plotting the point also places the pen there with remainders of one half, so no placePen is
    // needed. The pixel is already 15 when the line is drawn over it.
    ASSERT_EQ(screen.plot(at(200, 200), 15), Failure::None);
    // From (200,200) to (299,186): 100 pixels, y stepping once the exact line passes a quarter pixel.
    PixelSet line;
    // Integer form of 14k/99 + 3/4 rounded down. For k = 1 it is 353 / 396 = 0, so y stays 200;
    // for k = 2 it is 409 / 396 = 1, so y is 199 from x = 202; for k = 99 it is 5841 / 396 = 14,
    // which gives the end at y = 186.
    for (int k = 0; k <= 99; ++k) line.set(200 + k, 200 - (4 * k * 14 + 3 * 99) / (4 * 99), 15);
    EXPECT_TRUE(drawsExactly("ta8 s8 r50", line));
    EXPECT_EQ(screen.pen.x, 299);
    EXPECT_EQ(screen.pen.y, 186);
    // Remainders are 256ths of a pixel. The scaled count is 100, and 100 times the cosine of 8
    // degrees is 99.0268, or 25351/256 after rounding. That is 99 whole pixels and 7/256, so the
    // remainder goes from 128 to 135.
    EXPECT_EQ(screen.pen.remainderX, 135);
    EXPECT_EQ(screen.pen.remainderY, 149);
}

TEST_F(DrawCommandsTest, TurnOfOneStringTurnsTheStringsAfterIt) {
    placePen(100, 100);
    ASSERT_EQ(screen.drawCommands("a1"), Failure::None);
    // One quarter turn is counter-clockwise: right becomes up, from y = 100 to 97, and up becomes
    // left, from x = 100 to 98.
    EXPECT_TRUE(drawsExactly("r3 u2", PixelSet().run(100, 100, 100, 97, 15).run(100, 97, 98, 97, 15)));
}

TEST_F(DrawCommandsTest, StringWithoutColourDrawsInThePlotColour) {
    ASSERT_EQ(screen.drawCommands("c3"), Failure::None);
    // Plotting sets the drawing colour as well as the pen, so the later 7 wins over the 3 from the
    // string, and the next string starts at (50,50).
    ASSERT_EQ(screen.plot(at(50, 50), 7), Failure::None);
    EXPECT_TRUE(drawsExactly("r5", PixelSet().run(50, 50, 55, 50, 7)));
}

TEST_F(DrawCommandsTest, StringWithoutColourDrawsInTheColourOfTheLastFill) {
    placePen(100, 100);
    // The blind diagonal step takes the pen from the corner (100,100) to (101,101), because a fill
    // that starts on a border pixel fills nothing.
    ASSERT_EQ(screen.drawCommands("c4 r10 d10 l10 u10 bf1 p4,4"), Failure::None);
    placePen(300, 300);
    EXPECT_TRUE(drawsExactly("r5", PixelSet().run(300, 300, 305, 300, 4)));
}

TEST_F(DrawCommandsTest, FillInsideAnOutlineFillsItsInsideAndLeavesThePen) {
    placePen(100, 100);
    // Asserted rather than expected, since the fill below needs a closed outline to stay inside.
    ASSERT_TRUE(drawsExactly("c4 r10 d10 l10 u10", PixelSet()
                                                       .run(100, 100, 110, 100, 4)
                                                       .run(110, 100, 110, 110, 4)
                                                       .run(110, 110, 100, 110, 4)
                                                       .run(100, 110, 100, 100, 4)));
    // The first number is the fill colour and the second the border colour. The outline covers 100
    // to 110 on both axes, which leaves 101 to 109 inside, 81 pixels.
    EXPECT_TRUE(drawsExactly("bf1 p2,4", PixelSet().rectangle(101, 101, 109, 109, 2)));
    EXPECT_EQ(screen.pen.x, 101);
    EXPECT_EQ(screen.pen.y, 101);
    EXPECT_EQ(screen.drawingColour, 2);
}

TEST_F(DrawCommandsTest, FillOnABorderPixelFillsNothing) {
    // A segment with equal ends sets a single pixel, which serves as the whole border. The pen is
    // then placed right on it.
    screen.drawSegment(100, 100, 100, 100, 4);
    placePen(100, 100);
    // The start pixel is tested against the border colour first, both when the fill has that same
    // colour and, in the next string, when it differs.
    EXPECT_TRUE(drawsExactly("p4,4", PixelSet()));
    EXPECT_TRUE(drawsExactly("p2,4", PixelSet()));
    // The fill colour is taken over as the drawing colour even though no pixel was filled.
    EXPECT_EQ(screen.drawingColour, 2);
}

TEST_F(DrawCommandsTest, FillWithThePenOutsideTheViewportFillsNothingAndDoesNotFail) {
    ASSERT_EQ(screen.setViewport(100, 100, 200, 200), Failure::None);
    placePen(50, 50);
    EXPECT_TRUE(drawsExactly("p4,4", PixelSet()));
    // One pixel past the right edge: the corner (200,200) still belongs to the viewport, so x =
    // 201 is the first column outside.
    placePen(201, 150);
    EXPECT_TRUE(drawsExactly("p4,4", PixelSet()));
    EXPECT_EQ(screen.drawingColour, 4);
}

TEST_F(DrawCommandsTest, FillIsBoundedByTheViewport) {
    ASSERT_EQ(screen.setViewport(100, 100, 119, 109), Failure::None);
    placePen(105, 105);
    // No pixel of border colour 4 exists, so the viewport edges alone stop the fill. Both corners
    // count, giving 20 by 10 pixels.
    EXPECT_TRUE(drawsExactly("p9,4", PixelSet().rectangle(100, 100, 119, 109, 9)));
}

TEST_F(DrawCommandsTest, MovesAreScreenPixelsClippedToTheViewport) {
    ASSERT_EQ(screen.setViewport(100, 100, 200, 200), Failure::None);
    placePen(150, 150);
    // Clipping cuts pixels, not pen movement. The pen goes to (250,150), then (250,250), both
    // beyond the edge, so d100 and the absolute move leave no trace. The last move runs from y =
    // 250 to 175 and shows from 200 on. M takes screen coordinates, not offsets from the viewport
    // corner.
    EXPECT_TRUE(drawsExactly("c1 r100 d100 m150,250 u75", PixelSet()
                                                              .run(150, 150, 200, 150, 1)  // the rest is cut
                                                              .run(150, 200, 150, 175, 1)));
    EXPECT_EQ(screen.pen.x, 150);
    EXPECT_EQ(screen.pen.y, 175);
}

TEST_F(DrawCommandsTest, AbsoluteMoveDrawsUnlessBlind) {
    placePen(100, 100);
    // The first M draws to (104,100), the blind one jumps to (104,90), and the one with N draws to
    // (100,90) but leaves the pen at (104,90).
    EXPECT_TRUE(drawsExactly("m104,100 bm104,90 nm100,90",
                             PixelSet().run(100, 100, 104, 100, 15).run(104, 90, 100, 90, 15)));
    EXPECT_EQ(screen.pen.x, 104);
    EXPECT_EQ(screen.pen.y, 90);
}

TEST_F(DrawCommandsTest, AFailureKeepsWhatWasDrawnBeforeIt) {
    placePen(100, 100);
    const Pixels before = grid();
    // The commands are obeyed as they are read, so the colour and the first move have taken effect
    // by the time the second C finds a letter instead of a number.
    EXPECT_EQ(screen.drawCommands("c3 r5 cr5"), Failure::IllegalFunctionCall);
    EXPECT_TRUE(sameGrid(withChanges(before, PixelSet().run(100, 100, 105, 100, 3)), grid()));
    // The second string goes on from (105,100) in colour 3, which shows that the failure undid
    // neither. Its fill fails for want of a border colour.
    EXPECT_EQ(screen.drawCommands("d2 p4"), Failure::IllegalFunctionCall);
    EXPECT_TRUE(sameGrid(
        withChanges(before, PixelSet().run(100, 100, 105, 100, 3).run(105, 100, 105, 102, 3)), grid()));
}

TEST_F(DrawCommandsTest, ColourReferenceDrawsLikeTheColourNumber) {
    std::int16_t letterColour = 1;
    // The screen is given the address of the variable, so the variable must still exist when a
    // string that names it runs.
    screen.bindDrawVariable("LetterColour", &letterColour);
    placePen(100, 100);
    EXPECT_TRUE(drawsExactly("c=LetterColour; r4", PixelSet().run(100, 100, 104, 100, 1)));
}

// The same string in upper case and with blanks and tabs between all its characters.
std::string upperCased(std::string s) {
    // Changes the letters a to z and leaves digits, signs and blanks alone. The parameter is a
    // copy, so the caller's string stays as it was.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
std::string spreadOut(const std::string& s) {
    std::string out;
    // Adds a blank after even positions and a tab with a blank after odd ones, so r10 becomes r,
    // blank, 1, tab, blank, 0, blank. This splits numbers as well as two-letter commands such as
    // TA.
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        out += (i % 2 == 0) ? " " : "\t ";
    }
    return out;
}

TEST_F(DrawCommandsTest, CaseAndBlanksChangeNothing) {
    // Covers scale, both kinds of turn, both prefixes, a fill, a relative and an absolute move,
    // and a run that leaves the screen on the right.
    const std::string commands =
        "c14 s8 r10 f4 d6 ta8 g4 l10 bh2 nu5 c2 e3 ta-90 r12 a0 s4 bd3 p3,14 m+20,-7 c12 r1234 bm100,300 e15";
    const std::vector<std::string> variants = {upperCased(commands), spreadOut(commands),
                                               spreadOut(upperCased(commands))};
    placePen(100, 100);
    ASSERT_EQ(screen.drawCommands(commands), Failure::None);
    const Pixels expected = grid();
    ASSERT_FALSE(sameGrid(Pixels(expected.size(), 0), expected));  // something was drawn
    for (const std::string& variant : variants) {
        // A new host and screen for each variant keep the colour, scale, turn and pixels of one
        // run out of the next.
        HeadlessHost otherHost;
        Screen other{otherHost};
        ASSERT_EQ(other.setMode(GraphicsMode), Failure::None);
        // The same start as placePen gives: pixel (100,100) with both remainders at one half.
        other.pen = {100, 100, 128, 128};
        ASSERT_EQ(other.drawCommands(variant), Failure::None) << variant;
        EXPECT_TRUE(sameGrid(expected, Pixels(other.pixels().begin(), other.pixels().end()))) << variant;
        EXPECT_EQ(other.pen.x, screen.pen.x) << variant;
        EXPECT_EQ(other.pen.y, screen.pen.y) << variant;
        EXPECT_EQ(other.pen.remainderX, screen.pen.remainderX) << variant;
        EXPECT_EQ(other.pen.remainderY, screen.pen.remainderY) << variant;
    }
}

TEST_F(DrawCommandsTest, ModeAndViewportChangesResetScaleAndTurn) {
    struct Case {
        const char* name;
        // A callable with one signature lets the loop treat calls with different arguments alike,
        // and its result shows that the change itself succeeded.
        std::function<Failure(Screen&)> change;
    };
    const Case cases[] = {
        {"setMode", [](Screen& s) { return s.setMode(GraphicsMode); }},
        {"setViewport", [](Screen& s) { return s.setViewport(10, 10, 300, 300); }},
        {"setViewport with fill", [](Screen& s) { return s.setViewport(10, 10, 300, 300, 7); }},
        {"resetViewport", [](Screen& s) { return s.resetViewport(); }},
        {"clearViewport", [](Screen& s) { return s.clearViewport(); }},
        {"clearViewport graphicsOnly", [](Screen& s) { return s.clearViewport(graphicsOnly); }},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the change before it has just cleared both values.
        ASSERT_EQ(screen.drawCommands("s8 ta8"), Failure::None);
        ASSERT_EQ(c.change(screen), Failure::None) << c.name;
        // A reset leaves the values unset, which is distinct from storing scale 4 and angle 0.
        EXPECT_FALSE(screen.drawState.scale.has_value()) << c.name;
        EXPECT_FALSE(screen.drawState.angle.has_value()) << c.name;
        placePen(100, 100);
        ASSERT_EQ(screen.drawCommands("r5"), Failure::None);
        // With scale 8 and 8 degrees still in force, r5 would be 10 pixels long and end at
        // (110,99), so the end point (105,100) shows that both are gone.
        EXPECT_EQ(screen.pen.x, 105) << c.name;
        EXPECT_EQ(screen.pen.y, 100) << c.name;
        EXPECT_EQ(screen.pen.remainderX, 128) << c.name;
    }
}

TEST_F(DrawCommandsTest, WindowChangesKeepScaleAndTurn) {
    ASSERT_EQ(screen.drawCommands("s8 ta-90"), Failure::None);
    ASSERT_EQ(screen.setWindow(0, 0, 639, 479), Failure::None);
    // Unlike the viewport calls above, setting or resetting the window leaves both values stored;
    // -90 is kept as 270.
    EXPECT_EQ(screen.drawState.scale, 8);
    EXPECT_EQ(screen.drawState.angle, 270);
    screen.resetWindow();
    EXPECT_EQ(screen.drawState.scale, 8);
    EXPECT_EQ(screen.drawState.angle, 270);
    placePen(100, 100);
    ASSERT_EQ(screen.drawCommands("r5"), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    // Both are still applied: 5 * 8 / 4 = 10 pixels, turned from right to down.
    EXPECT_EQ(screen.pen.y, 110);
}

TEST_F(DrawCommandsTest, ResetDrawStateForgetsScaleAndTurn) {
    ASSERT_EQ(screen.drawCommands("s8 ta8 c4"), Failure::None);
    screen.resetDrawState();
    EXPECT_FALSE(screen.drawState.scale.has_value());
    EXPECT_FALSE(screen.drawState.angle.has_value());
    EXPECT_EQ(screen.drawingColour, 4);  // the colour is not part of it
}

// Arbitrary strings from arbitrary states: always a result of 0, 5 or 13, never a pixel outside the viewport.
TEST_F(DrawCommandsTest, ArbitraryStringsStayInsideTheViewportAndFailOnlyWithTheirCodes) {
    // One whole number, one real and one text are bound, so references can succeed or fail by
    // type. The text itself moves, turns and fills, which takes the X pieces through nested
    // commands.
    std::int16_t number = 3;
    float real = -2.5f;
    std::string text = "r3 u2 ta45 e7 p1,2";
    screen.bindDrawVariable("n", &number);
    screen.bindDrawVariable("v", &real);
    screen.bindDrawVariable("t", &text);
    // clang-format off
    const char* const pieces[] = {
        "u", "d", "l", "r", "e", "f", "g", "h", "b", "n", "c", "s", "t", "a", "p", "m", "x",
        "U", "R", "TA", "ta", "P", "M", "0", "1", "4", "8", "9", "12", "255", "360", "99999",
        "-", "+", ",", ";", " ", "\t", "=", "=n;", "=v;", "=t;", "xt;", "xn;", "=q;", "z", "?",
    };
    // clang-format on
    constexpr int pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    ASSERT_EQ(screen.setViewport(200, 150, 319, 249), Failure::None);
    // Taken after the viewport is set, so that a change made by that call is not mistaken for
    // drawing.
    const Pixels before = grid();
    // A fixed seed gives the same strings on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator that wraps at a power of two repeat after short cycles, so
        // they are dropped before the remainder operations use the value.
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        // The pen starts at x from -400 to 999 and y from -400 to 799, so moves begin inside the
        // viewport, outside it and off the screen.
        screen.pen.x = static_cast<std::int16_t>(static_cast<int>(next() % 1400) - 400);
        screen.pen.y = static_cast<std::int16_t>(static_cast<int>(next() % 1200) - 400);
        screen.pen.remainderX = static_cast<std::uint8_t>(next());
        screen.pen.remainderY = static_cast<std::uint8_t>(next());
        std::string commands;
        const int length = static_cast<int>(next() % 24);
        for (int i = 0; i < length; ++i) {
            if (next() % 16 == 0) {
                // About one piece in sixteen is a raw byte from 0 to 255. A zero byte does not cut
                // the string short, since the commands are passed with their length.
                commands += static_cast<char>(next() & 0xFF);
            } else {
                commands += pieces[next() % pieceCount];
            }
        }
        // Scale, turn and colour are not reset between rounds, so a string also meets whatever
        // state the earlier ones left, including those that failed halfway.
        const Failure f = screen.drawCommands(commands);
        ASSERT_TRUE(f == Failure::None || f == Failure::IllegalFunctionCall || f == Failure::TypeMismatch)
            << "\"" << commands << "\" gave " << failureCode(f);
        ASSERT_GE(screen.drawingColour, 0);
        ASSERT_LE(screen.drawingColour, 15);
    }
    const Pixels after = grid();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Skips the viewport with its edges included. What remains must equal the grid taken
            // before the first round.
            if (x >= 200 && x <= 319 && y >= 150 && y <= 249) continue;
            const std::size_t i = static_cast<std::size_t>(y) * ScreenWidth + x;
            ASSERT_EQ(after[i], before[i]) << "pixel (" << x << ", " << y << ") outside the viewport changed";
        }
    }
    EXPECT_FALSE(sameGrid(before, after));  // the strings did draw inside
}

}  // namespace
}  // namespace quillmark::drawtest
