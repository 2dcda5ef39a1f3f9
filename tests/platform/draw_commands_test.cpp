// Drawing command strings read and obeyed: numbers, prefixes, scale, turn, colour, M, X, references,
// failures.
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"

namespace quillmark::drawtest {
namespace {

// Checks command strings by the result they return and by the pen, drawing colour, scale and turn
// they leave behind. Two tables drive parameterised tests: one gives the pen offset to expect, the
// other lists strings that must fail without changing anything. The remaining tests run several
// strings on one screen, so their order matters, as state set by one string is what the next
// starts with. The last group adds variables bound by address, which strings reach through
// references and X. Since commands take effect while the string is being read, a failing string
// can still have moved the pen.
struct PenCase {
    const char* commands;
    // Positive dy is down the screen. For a failing string this is the offset reached before the
    // failure: "r5," fails at the comma but has already moved 5 to the right.
    int dx, dy;  // where the pen ends, from (100, 100)
    Failure result;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print the
// row in messages, so it must stay in the same namespace as the struct.
void PrintTo(const PenCase& c, std::ostream* os) {
    *os << "\"" << c.commands << "\"";
}

// Each row is a test of its own with a new screen, so a scale or turn set by one row does not
// reach the next: after "s8r" the row "r3" still moves 3.
class DrawCommandsPenTest : public DrawCommandsTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(DrawCommandsPenTest, EndsWithThePenWhereTheNumbersSay) {
    const PenCase& c = GetParam();
    placePen(100, 100);
    // With no number after it, a direction counts 1 at the end of the string or before a letter,
    // but 0 once a semicolon or a sign has begun the number.
    EXPECT_EQ(screen.drawCommands(c.commands), c.result);
    EXPECT_EQ(screen.pen.x, 100 + c.dx);
    EXPECT_EQ(screen.pen.y, 100 + c.dy);
    // Holds for all rows, failing ones included: scaled counts are truncated to whole pixels, and
    // an absolute move sets the remainders to one half.
    EXPECT_EQ(screen.pen.remainderX, 128);
    EXPECT_EQ(screen.pen.remainderY, 128);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NumberReading, DrawCommandsPenTest, ::testing::Values(
    PenCase{"r5",            5,  0, Failure::None},
    PenCase{"R5",            5,  0, Failure::None},
    PenCase{"r 5",           5,  0, Failure::None},
    PenCase{"r\t5",          5,  0, Failure::None},
    PenCase{"r1 2",         12,  0, Failure::None},   // a blank between digits is not there
    PenCase{"r 1\t2 3 ",   123,  0, Failure::None},
    PenCase{"r+5",           5,  0, Failure::None},
    PenCase{"r+ 7",          7,  0, Failure::None},
    PenCase{"r-5",          -5,  0, Failure::None},
    PenCase{"r - 5",        -5,  0, Failure::None},
    PenCase{"e-2",          -2,  2, Failure::None},
    PenCase{"r",             1,  0, Failure::None},   // no number at the end: a count of 1
    PenCase{"r  \t",         1,  0, Failure::None},
    PenCase{"ru",            1, -1, Failure::None},   // a letter: no number
    PenCase{"r;",            0,  0, Failure::None},   // a number without digits is 0
    PenCase{"r;u2",          0, -2, Failure::None},
    PenCase{"r5;u2",         5, -2, Failure::None},   // the semicolon ends the number and is passed over
    PenCase{"r5 ; u2",       5, -2, Failure::None},
    PenCase{"r-",            0,  0, Failure::None},
    PenCase{"r+",            0,  0, Failure::None},
    PenCase{"r-u3",          0, -3, Failure::None},
    PenCase{"r1234",      1234,  0, Failure::None},
    PenCase{"r1234u1",    1234, -1, Failure::None},
    PenCase{"r12345",    12345,  0, Failure::None},   // a fifth digit at the very end
    PenCase{"r12345 \t ",12345,  0, Failure::None},
    PenCase{"r1234 5",   12345,  0, Failure::None},
    PenCase{"r00007",        7,  0, Failure::None},
    PenCase{"r12345u",       0,  0, Failure::IllegalFunctionCall},  // five digits and more
    PenCase{"r12345;",       0,  0, Failure::IllegalFunctionCall},
    PenCase{"r12345,",       0,  0, Failure::IllegalFunctionCall},
    PenCase{"r00007d1",      0,  0, Failure::IllegalFunctionCall},
    PenCase{"r123456",       0,  0, Failure::IllegalFunctionCall},
    PenCase{"r,",            0,  0, Failure::IllegalFunctionCall},  // the comma is left for a command
    PenCase{"r5,",           5,  0, Failure::IllegalFunctionCall},
    PenCase{"r5;;",          5,  0, Failure::IllegalFunctionCall}   // only one semicolon belongs to the number
));

// The long row visits (0,-3), (0,-2), (-2,-2), (5,-2), (6,-3), (7,-2), (6,-1) and (5,-2), which
// uses all eight directions and both letter cases. A diagonal applies its count to both axes.
INSTANTIATE_TEST_SUITE_P(Directions, DrawCommandsPenTest, ::testing::Values(
    PenCase{"u3",  0, -3, Failure::None},
    PenCase{"d3",  0,  3, Failure::None},
    PenCase{"l3", -3,  0, Failure::None},
    PenCase{"r3",  3,  0, Failure::None},
    PenCase{"e3",  3, -3, Failure::None},
    PenCase{"f3",  3,  3, Failure::None},
    PenCase{"g3", -3,  3, Failure::None},
    PenCase{"h3", -3, -3, Failure::None},
    PenCase{"u3 d1 L2 r7 E1 f1 G1 h1", 5, -2, Failure::None},
    PenCase{"bu5",  0, -5, Failure::None},
    PenCase{"nr8",  0,  0, Failure::None},            // N draws but keeps the pen
    PenCase{"nr8r2", 2,  0, Failure::None},           // ... for the next move only
    PenCase{"nc3r8", 0,  0, Failure::None},           // kept across a command that is not a move
    PenCase{"bnr8", 0,  0, Failure::None}
));

// The pixel count is count * scale / 4, multiplied before it is divided: s255r4 gives 1020 / 4 =
// 255, where dividing first would give 63 * 4 = 252. At scale 1 a count of 3 is 3/4 and is cut to
// 0.
INSTANTIATE_TEST_SUITE_P(Scale, DrawCommandsPenTest, ::testing::Values(
    PenCase{"s6u3",     0, -4, Failure::None},        // 4.5 truncated
    PenCase{"s6r4",     6,  0, Failure::None},
    PenCase{"s6l3",    -4,  0, Failure::None},        // truncated toward zero, not down
    PenCase{"s6d-3",    0, -4, Failure::None},
    PenCase{"s8e9",    18,-18, Failure::None},
    PenCase{"s12r5",   15,  0, Failure::None},
    PenCase{"s20g2",  -10, 10, Failure::None},
    PenCase{"s1r3",     0,  0, Failure::None},
    PenCase{"s255r4", 255,  0, Failure::None},
    PenCase{"s4r3",     3,  0, Failure::None},
    PenCase{"s8r",      2,  0, Failure::None},        // the implied count is scaled too
    PenCase{"r3",       3,  0, Failure::None}
));

// A sign on the first number makes the move relative; the second number needs none, as in
// "m-10,5". Absolute rows land on (30,40), which is -70 and -60 from the start. In the last row
// the blank is skipped, so 10 and 20 read as 1020 and the comma is missing.
INSTANTIATE_TEST_SUITE_P(AbsoluteAndRelativeMove, DrawCommandsPenTest, ::testing::Values(
    PenCase{"m30,40",       -70, -60, Failure::None},  // the screen pixel itself
    PenCase{"m 3 0 , 4 0",  -70, -60, Failure::None},
    PenCase{"s8 m30,40",    -70, -60, Failure::None},  // no scale for an absolute move
    PenCase{"a1 m30,40",    -70, -60, Failure::None},  // ... and no turn
    PenCase{"m+10,-5",       10,  -5, Failure::None},
    PenCase{"m-10,5",       -10,   5, Failure::None},
    PenCase{"s8 m+10,-5",    20, -10, Failure::None},
    PenCase{"m+10;,5",       10,   5, Failure::None},
    PenCase{"m",              0,   0, Failure::IllegalFunctionCall},
    PenCase{"m10",            0,   0, Failure::IllegalFunctionCall},
    PenCase{"m10,",           0,   0, Failure::IllegalFunctionCall},
    PenCase{"m10 20",         0,   0, Failure::IllegalFunctionCall}
));
// clang-format on

struct FailureCase {
    // No row has a command before the failing one that moves the pen or sets colour, scale or
    // turn, which is what lets the test demand an unchanged state.
    const char* commands;
    Failure result;
};

// Shows the command string in test messages, found in the same way as the overload for the pen
// table.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << "\"" << c.commands << "\"";
}

class DrawCommandsFailureTest : public DrawCommandsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DrawCommandsFailureTest, FailsWithItsCodeAndLeavesNothingOfTheFailingCommand) {
    const FailureCase& c = GetParam();
    placePen(100, 100);
    // A colour other than the usual 15 reveals a command that stores its number before it has
    // checked the rest: "p4," must not leave 4 behind.
    screen.drawingColour = 9;
    EXPECT_EQ(screen.drawCommands(c.commands), c.result);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 100);
    EXPECT_EQ(screen.drawingColour, 9);
    // Unset is the starting state, so a rejected value such as s0 or ta361 that was stored before
    // its range check would show here.
    EXPECT_FALSE(screen.drawState.scale.has_value());
    EXPECT_FALSE(screen.drawState.angle.has_value());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Code5, DrawCommandsFailureTest, ::testing::Values(
    FailureCase{"z",        Failure::IllegalFunctionCall},
    FailureCase{"1",        Failure::IllegalFunctionCall},
    FailureCase{";",        Failure::IllegalFunctionCall},
    FailureCase{",",        Failure::IllegalFunctionCall},
    FailureCase{"=",        Failure::IllegalFunctionCall},
    FailureCase{"c",        Failure::IllegalFunctionCall},
    FailureCase{"cr5",      Failure::IllegalFunctionCall},  // a colour command directly followed by a letter
    FailureCase{"c  r5",    Failure::IllegalFunctionCall},
    FailureCase{"c-1",      Failure::IllegalFunctionCall},
    FailureCase{"s",        Failure::IllegalFunctionCall},
    FailureCase{"s0",       Failure::IllegalFunctionCall},
    FailureCase{"s256",     Failure::IllegalFunctionCall},
    FailureCase{"s-4",      Failure::IllegalFunctionCall},
    FailureCase{"s;",       Failure::IllegalFunctionCall},  // no digits is 0, which no scale is
    FailureCase{"t",        Failure::IllegalFunctionCall},
    FailureCase{"t8",       Failure::IllegalFunctionCall},  // T not followed by A
    FailureCase{"tb8",      Failure::IllegalFunctionCall},
    FailureCase{"ta",       Failure::IllegalFunctionCall},
    FailureCase{"tar5",     Failure::IllegalFunctionCall},
    FailureCase{"ta361",    Failure::IllegalFunctionCall},
    FailureCase{"ta-361",   Failure::IllegalFunctionCall},
    FailureCase{"a",        Failure::IllegalFunctionCall},
    FailureCase{"a4",       Failure::IllegalFunctionCall},
    FailureCase{"a-1",      Failure::IllegalFunctionCall},
    FailureCase{"p",        Failure::IllegalFunctionCall},
    FailureCase{"p4",       Failure::IllegalFunctionCall},  // a fill with only one number
    FailureCase{"p4,",      Failure::IllegalFunctionCall},
    FailureCase{"p4,r",     Failure::IllegalFunctionCall},
    FailureCase{"p4;4",     Failure::IllegalFunctionCall},  // the comma is required
    FailureCase{"p4 4",     Failure::IllegalFunctionCall},  // reads as 44 with no comma
    FailureCase{"p-1,4",    Failure::IllegalFunctionCall},
    FailureCase{"p4,-1",    Failure::IllegalFunctionCall},
    FailureCase{"b5",       Failure::IllegalFunctionCall},  // the prefixes take no number
    FailureCase{"n;",       Failure::IllegalFunctionCall}
));
// clang-format on

TEST_F(DrawCommandsTest, EmptyAndBlankStringsDoNothing) {
    placePen(100, 100);
    EXPECT_EQ(screen.drawCommands(""), Failure::None);
    // Blanks and tabs are skipped wherever they stand, so a string made of them holds no command
    // and succeeds like an empty one.
    EXPECT_EQ(screen.drawCommands(" \t  "), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 100);
}

TEST_F(DrawCommandsTest, AFailureKeepsWhatTheCommandsBeforeItMovedAndSet) {
    placePen(100, 100);
    // Scale 8 turns the first r5 into 10 pixels, to x = 110. The turn is then stored, s0 fails,
    // and the last r5 is not reached.
    EXPECT_EQ(screen.drawCommands("c3 s8 r5 ta90 s0 r5"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.pen.x, 110);
    EXPECT_EQ(screen.pen.y, 100);
    EXPECT_EQ(screen.drawingColour, 3);
    // The rejected 0 has not overwritten the scale that the same string set earlier.
    EXPECT_EQ(screen.drawState.scale, 8);
    EXPECT_EQ(screen.drawState.angle, 90);
}

TEST_F(DrawCommandsTest, OutsideTheGraphicsModeEveryStringFailsWith5) {
    ASSERT_EQ(screen.setMode(TextMode), Failure::None);
    placePen(100, 100);
    EXPECT_EQ(screen.drawCommands("r5"), Failure::IllegalFunctionCall);
    // The mode is checked even when there is nothing to read, so the empty string, which succeeds
    // in the graphics mode, fails here.
    EXPECT_EQ(screen.drawCommands(""), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.pen.x, 100);
}

TEST_F(DrawCommandsTest, ColourCommandTakesItsNumberAndCountsAbove15As15) {
    EXPECT_EQ(screen.drawCommands("c4"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 4);
    // The blank between the digits is skipped, so this is colour 14 and not colour 1 followed by a
    // stray 4.
    EXPECT_EQ(screen.drawCommands("C 1 4"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 14);
    // Large colours are limited to 15 and do not wrap round, which would make 16 come out as 0.
    EXPECT_EQ(screen.drawCommands("c16"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 15);
    // Setting 3 first makes the 15 meaningful, as the previous string already left 15. The five
    // digits are accepted because they end the string.
    EXPECT_EQ(screen.drawCommands("c3 c99999"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 15);
    // A number without digits is 0, a valid colour, whereas the same form fails for the scale,
    // where 0 is out of range.
    EXPECT_EQ(screen.drawCommands("c;"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 0);
    // The colour is not reset by a new string.
    EXPECT_EQ(screen.drawCommands("c7"), Failure::None);
    EXPECT_EQ(screen.drawCommands("r1"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 7);
    // A colour set before a failing command stays.
    EXPECT_EQ(screen.drawCommands("c3 x"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.drawingColour, 3);
}

TEST_F(DrawCommandsTest, FillCommandLeavesTheDrawingColourAtTheFillColour) {
    placePen(-5, -5);  // outside the viewport: nothing to fill, and no failure
    // Leaves 4 and not 3: the fill replaces the colour set by C, and the border colour 7 is not
    // kept.
    EXPECT_EQ(screen.drawCommands("c3 p4,7"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 4);
    EXPECT_EQ(screen.pen.x, -5);
    EXPECT_EQ(screen.pen.y, -5);
    // The blanks are skipped and 20 is limited to 15, the same limit that the colour command
    // applies.
    EXPECT_EQ(screen.drawCommands("p 2 0 , 3"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 15);
    EXPECT_EQ(screen.drawCommands("p,4"), Failure::None);  // a comma right away: the fill colour is 0
    EXPECT_EQ(screen.drawingColour, 0);
}

TEST_F(DrawCommandsTest, ScaleAndTurnSurviveFromOneStringToTheNext) {
    placePen(100, 100);
    EXPECT_EQ(screen.drawCommands("s20"), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.drawCommands("r2"), Failure::None);
    EXPECT_EQ(screen.pen.x, 110);
    EXPECT_EQ(screen.drawCommands("ta-90"), Failure::None);
    EXPECT_EQ(screen.drawCommands("r2"), Failure::None);
    // The turn joins the stored scale and does not replace it: r2 is still 10 pixels long but now
    // goes down, so x stays at 110 and y reaches 110.
    EXPECT_EQ(screen.pen.x, 110);
    EXPECT_EQ(screen.pen.y, 110);
}

TEST_F(DrawCommandsTest, PrefixesAreClearedAtTheStartOfEveryString) {
    placePen(100, 100);
    EXPECT_EQ(screen.drawCommands("n"), Failure::None);
    // If the N from the string before were still waiting, the pen would stay at 100.
    EXPECT_EQ(screen.drawCommands("r5"), Failure::None);
    EXPECT_EQ(screen.pen.x, 105);
}

TEST_F(DrawCommandsTest, TurnAnglesAreStoredWithNegativesTakenFrom360) {
    struct Case {
        const char* commands;
        int angle;
    };
    // clang-format off
    const Case cases[] = {
        {"ta0",     0},
        {"ta8",     8},
        {"ta-90", 270},
        {"TA 3 6 0", 360},
        {"ta-360",  0},
        {"ta+45",  45},
        {"a0",      0},
        {"a1",     90},
        {"a2",    180},
        {"a3",    270},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Clears the angle of the previous case, so a command that stored nothing would leave it
        // unset and fail the comparison.
        screen.resetDrawState();
        EXPECT_EQ(screen.drawCommands(c.commands), Failure::None) << c.commands;
        // Negative angles have 360 added, so -90 becomes 270 and -360 becomes 0, while a positive
        // 360 is stored as it is. The A command stores its number times 90.
        EXPECT_EQ(screen.drawState.angle, c.angle) << c.commands;
    }
}

TEST_F(DrawCommandsTest, TurnFactorsAreSinglePrecisionCosineAndSine) {
    EXPECT_EQ(screen.drawCommands("ta8"), Failure::None);
    // Compared for exact equality, so factors kept in another precision or rounded differently
    // would fail here.
    EXPECT_EQ(screen.drawState.cosine, 0.99026805f);
    EXPECT_EQ(screen.drawState.sine, 0.13917311f);
    EXPECT_EQ(screen.drawCommands("ta0"), Failure::None);
    // The factors are exactly 1 and 0 at this angle, so a turn of zero adds no rounding error to a
    // move.
    EXPECT_EQ(screen.drawState.cosine, 1.0f);
    EXPECT_EQ(screen.drawState.sine, 0.0f);
}

TEST_F(DrawCommandsTest, TurnMinus90MakesRightStraightDownAndUpStraightRight) {
    placePen(100, 100);
    // Offsets are rounded to 256ths of a pixel, so a tiny error in the cosine of a right angle
    // vanishes and x does not drift.
    EXPECT_EQ(screen.drawCommands("ta-90 r10"), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 110);
    EXPECT_EQ(screen.drawCommands("u12"), Failure::None);
    EXPECT_EQ(screen.pen.x, 112);
    EXPECT_EQ(screen.pen.y, 110);
    // Whole-pixel offsets leave the remainders at one half.
    EXPECT_EQ(screen.pen.remainderX, 128);
    EXPECT_EQ(screen.pen.remainderY, 128);
}

TEST_F(DrawCommandsTest, QuarterTurnIsCounterClockwiseOnTheScreen) {
    placePen(100, 100);
    // Right becomes up, which lowers y from 100 to 90 because y grows downwards.
    EXPECT_EQ(screen.drawCommands("a1 r10"), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 90);
    // A new turn replaces the old one. Half a turn sends right to the left; adding it to the
    // quarter turn would have sent the pen down.
    EXPECT_EQ(screen.drawCommands("a2 r10"), Failure::None);
    EXPECT_EQ(screen.pen.x, 90);
    EXPECT_EQ(screen.pen.y, 90);
}

TEST_F(DrawCommandsTest, TurnZeroChangesNothing) {
    placePen(100, 100);
    // r10 goes to (110,100) and e3 to (113,97). At scale 6, g3 is 4.5 cut to 4, so the pen ends at
    // (109,101), as it would with no turn set.
    EXPECT_EQ(screen.drawCommands("ta0 r10 e3 s6 g3"), Failure::None);
    EXPECT_EQ(screen.pen.x, 109);
    EXPECT_EQ(screen.pen.y, 101);
    EXPECT_EQ(screen.pen.remainderX, 128);
    EXPECT_EQ(screen.pen.remainderY, 128);
}

TEST_F(DrawCommandsTest, TurnedMoveEndsNearestTheExactPointWithItsRemainders) {
    placePen(200, 200);
    EXPECT_EQ(screen.drawCommands("ta8 s8 r50"), Failure::None);
    EXPECT_EQ(screen.pen.x, 299);
    EXPECT_EQ(screen.pen.y, 186);
    EXPECT_EQ(screen.pen.remainderX, 135);
    // The start is 200 * 256 + 128 = 51328 in 256ths. The move goes up by 100 times the sine of 8
    // degrees, 13.9173 pixels or 3563/256, leaving 47765, which is 186 * 256 + 149.
    EXPECT_EQ(screen.pen.remainderY, 149);
}

TEST_F(DrawCommandsTest, TurnedMovesCarryTheirFractionsFromOneMoveToTheNext) {
    // Each r50 at 8 degrees is 12675/256 right and 1781/256 up; two of them carry the fractions over.
    placePen(200, 200);
    EXPECT_EQ(screen.drawCommands("ta8 r50"), Failure::None);
    EXPECT_EQ(screen.pen.x, 250);
    EXPECT_EQ(screen.pen.y, 193);
    // 200 * 256 + 128 + 12675 = 64003, which is 250 whole pixels and 3/256.
    EXPECT_EQ(screen.pen.remainderX, 3);
    EXPECT_EQ(screen.pen.remainderY, 139);
    EXPECT_EQ(screen.drawCommands("r50"), Failure::None);
    EXPECT_EQ(screen.pen.x, 299);
    EXPECT_EQ(screen.pen.y, 186);
    // 64003 + 12675 = 76678 = 299 * 256 + 134. One move of 100 leaves 135, because it rounds to
    // 256ths once and not twice.
    EXPECT_EQ(screen.pen.remainderX, 134);
    EXPECT_EQ(screen.pen.remainderY, 150);
    // An N move computes the same point but leaves pen and remainders.
    EXPECT_EQ(screen.drawCommands("nr50"), Failure::None);
    EXPECT_EQ(screen.pen.remainderX, 134);
    EXPECT_EQ(screen.pen.remainderY, 150);
    // An absolute move puts the pen at a coordinate: remainders one half again.
    EXPECT_EQ(screen.drawCommands("m10,10"), Failure::None);
    EXPECT_EQ(screen.pen.remainderX, 128);
    EXPECT_EQ(screen.pen.remainderY, 128);
}

TEST_F(DrawCommandsTest, RelativeMoveIsTurnedLikeADirection) {
    placePen(200, 200);
    // Scale comes first and the turn after it: the offset (50,0) becomes (100,0) and is then
    // turned, which gives the same end point and remainders as r50 under these settings.
    EXPECT_EQ(screen.drawCommands("ta8 s8 m+50,0"), Failure::None);
    EXPECT_EQ(screen.pen.x, 299);
    EXPECT_EQ(screen.pen.y, 186);
    EXPECT_EQ(screen.pen.remainderX, 135);
    EXPECT_EQ(screen.pen.remainderY, 149);
}

TEST_F(DrawCommandsTest, AMoveBeyondThe16BitRangeStopsThePenAtItsEdge) {
    placePen(30000, -30000);
    // At scale 255 a count of 9999 is 637436 pixels, far beyond 16 bits, so the sum must be formed
    // in a wider type and limited before it is stored. Otherwise the pen would wrap round to the
    // opposite side.
    EXPECT_EQ(screen.drawCommands("s255 r9999 u9999"), Failure::None);
    EXPECT_EQ(screen.pen.x, std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(screen.pen.y, std::numeric_limits<std::int16_t>::min());
}

// Variable references

class DrawVariablesTest : public DrawCommandsTest {
protected:
    void SetUp() override {
        // This override hides the one in the base class, so the base must be called here to enter
        // the graphics mode that the strings need.
        DrawCommandsTest::SetUp();
        screen.bindDrawVariable("LetterColour", &letterColour);
        screen.bindDrawVariable("Count", &count);
        screen.bindDrawVariable("Single", &single);
        // The bound name differs from the member name and contains an underscore and a digit;
        // strings must use the bound name.
        screen.bindDrawVariable("Double_2", &twice);
        screen.bindDrawVariable("Shape", &shape);
        placePen(100, 100);
    }

    // The members below are bound by address, so a test changes what a string reads by assigning
    // to them, with no new binding.
    std::int16_t letterColour = 1;
    std::int16_t count = 7;
    float single = 2.5f;
    // The tests that read this through Double_2 assign a value first.
    double twice = 0;
    std::string shape = "r5 u2";
};

TEST_F(DrawVariablesTest, ColourFromAReferenceIsTheVariablesCurrentValue) {
    EXPECT_EQ(screen.drawCommands("c=LetterColour;"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 1);
    // No rebinding follows, so the next string gives 12 only if the variable is read when the
    // string runs.
    letterColour = 12;
    EXPECT_EQ(screen.drawCommands("c=LetterColour;r1"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 12);
    EXPECT_EQ(screen.pen.x, 101);
}

TEST_F(DrawVariablesTest, ReferencesAreReadInEitherCaseAndWithBlanks) {
    // Names are compared without regard to case, and blanks inside them are dropped, so "LETTER
    // colour" matches LetterColour.
    EXPECT_EQ(screen.drawCommands("C = LETTER colour ;"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 1);
    EXPECT_EQ(screen.drawCommands("r=Cou nt;"), Failure::None);
    EXPECT_EQ(screen.pen.x, 107);
}

TEST_F(DrawVariablesTest, ANegatedReferenceAndAReferenceAsEitherFillNumber) {
    // The minus stands before the reference and applies to its value: count is 7, so the pen goes
    // from 100 to 93.
    EXPECT_EQ(screen.drawCommands("r-=count;"), Failure::None);
    EXPECT_EQ(screen.pen.x, 93);
    // Outside the screen the fill touches no pixel, yet both its numbers are read and its colour
    // is stored, so no outline is needed.
    placePen(-1, -1);
    // The semicolon closes the first reference and the comma is still required after it. The fill
    // colour is 7 from count, the border colour 1.
    EXPECT_EQ(screen.drawCommands("p=count;,=lettercolour;"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 7);
}

TEST_F(DrawVariablesTest, RealValuesRoundToTheNearestWithHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        { 2.5,  2},
        { 3.5,  4},
        {-2.5, -2},
        {-3.5, -4},
        { 0.5,  0},
        { 1.4999,  1},
        { 2.5001,  3},
        {32767.0, 32767},
        {-32768.5, -32768},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The halves in the table are exact in single precision, and 1.4999 and 2.5001 stay on
        // their own side of the half, so both types must give the same whole number.
        single = static_cast<float>(c.value);
        twice = c.value;
        // Starting from 0 makes the pen position equal to the rounded value. From 100 the case of
        // 32767 would be stopped at the edge of the 16-bit range.
        placePen(0, 0);
        EXPECT_EQ(screen.drawCommands("r=single;"), Failure::None) << c.value;
        EXPECT_EQ(screen.pen.x, c.expected) << "single " << c.value;
        placePen(0, 0);
        EXPECT_EQ(screen.drawCommands("r=double_2;"), Failure::None) << c.value;
        EXPECT_EQ(screen.pen.x, c.expected) << "double " << c.value;
    }
}

TEST_F(DrawVariablesTest, ARealBeyondA16BitNumberFailsWith5) {
    for (double v : {32767.5, -32769.5, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        // 32767.5 rounds to the even 32768 and -32769.5 to -32770, both just out of range, unlike
        // -32768.5 above, which rounds to -32768 and fits. An infinity or a NaN has no whole
        // number at all.
        twice = v;
        EXPECT_EQ(screen.drawCommands("r=Double_2;"), Failure::IllegalFunctionCall) << v;
        EXPECT_EQ(screen.pen.x, 100);
    }
}

TEST_F(DrawVariablesTest, TextWhereANumberIsNeededFailsWith13) {
    // The name is found but its type is wrong, so the result differs from that of an unknown name.
    EXPECT_EQ(screen.drawCommands("c=Shape;"), Failure::TypeMismatch);
    EXPECT_EQ(screen.drawCommands("r=Shape;"), Failure::TypeMismatch);
    // The mismatch is in the second number, after the fill colour has already been read.
    EXPECT_EQ(screen.drawCommands("p4,=Shape;"), Failure::TypeMismatch);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 100);
}

TEST_F(DrawVariablesTest, XInterpretsTheTextAndGoesOn) {
    // The text moves to (105,98), and the outer string then continues with r1 to (106,98).
    EXPECT_EQ(screen.drawCommands("xShape; r1"), Failure::None);
    EXPECT_EQ(screen.pen.x, 106);
    EXPECT_EQ(screen.pen.y, 98);
    // The text sees the prefixes, scale and turn in force.
    placePen(100, 100);
    // The N given outside is spent by the first move of the text, so r5 leaves the pen at x = 100.
    // The second move is not held: u2 at scale 8 is 4 pixels, to y = 96.
    EXPECT_EQ(screen.drawCommands("s8 n X shape;"), Failure::None);
    EXPECT_EQ(screen.pen.x, 100);
    EXPECT_EQ(screen.pen.y, 96);
}

TEST_F(DrawVariablesTest, AFailureInsideXEndsTheWholeString) {
    shape = "r5 z r5";
    EXPECT_EQ(screen.drawCommands("xShape; r100"), Failure::IllegalFunctionCall);
    // The first r5 of the text has moved the pen; neither the r5 after the failure nor the outer
    // r100 has run.
    EXPECT_EQ(screen.pen.x, 105);
}

TEST_F(DrawVariablesTest, XNamingANumberFailsWith13) {
    // The reverse of a text given as a number: the names exist, but X needs text and these hold a
    // whole number and a real.
    EXPECT_EQ(screen.drawCommands("xCount;"), Failure::TypeMismatch);
    EXPECT_EQ(screen.drawCommands("xSingle;"), Failure::TypeMismatch);
}

TEST_F(DrawVariablesTest, MalformedOrUnknownReferencesFailWith5) {
    // clang-format off
    const char* const cases[] = {
        "c=",              // nothing after "="
        "c=;",             // no name
        "c= ;",
        "c=LetterColour",  // no ";"
        "c=LetterColour r5",
        "c=Letter-Colour;",
        "c=Nothing;",      // not registered
        "c=LetterColou;",
        "x",
        "x;",
        "xShape",
        "x=Shape;",        // X takes the name itself
        "xNothing;",
    };
    // clang-format on
    for (const char* c : cases) {
        // The whole name up to the semicolon must match, so a name one letter short is unknown. A
        // missing semicolon fails even when the name before it is right.
        EXPECT_EQ(screen.drawCommands(c), Failure::IllegalFunctionCall) << c;
        // All cases share one screen, so a reference that stored a colour before failing would
        // show here and in the cases after it.
        EXPECT_EQ(screen.drawingColour, 15) << c;
    }
    EXPECT_EQ(screen.pen.x, 100);
}

TEST_F(DrawVariablesTest, AReferenceEndsTheNumber) {
    // The semicolon completes the number, so r moves by 7 at once. The 5 is then read as a
    // command, which fails after the pen has reached 107.
    EXPECT_EQ(screen.drawCommands("r=Count;5"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.pen.x, 107);
}

TEST_F(DrawVariablesTest, ATextThatNamesItselfFailsWith5) {
    // The text moves before it names itself, so the pen counts how many levels were entered before
    // the nesting limit stopped them.
    shape = "r1 xShape;";
    EXPECT_EQ(screen.drawCommands("xShape;"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.pen.x, 116);  // one r1 for each of the 16 texts that could nest
}

TEST_F(DrawVariablesTest, SixteenNestedTextsAreDrawnAndASeventeenthFails) {
    // Sized once and not grown afterwards, because the addresses of its elements are bound below
    // and a reallocation would invalidate them.
    std::vector<std::string> texts(17);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Builds a chain in which T0 calls T1 and so on up to T16, which has only its own move.
        // The distance the pen travels is therefore the number of texts run.
        texts[i] = i + 1 < texts.size() ? "r1 xT" + std::to_string(i + 1) + ";" : "r1";
        screen.bindDrawVariable("T" + std::to_string(i), &texts[i]);
    }
    // Starting at T1 nests the 16 texts T1 to T16, the most that is allowed, and moves the pen by
    // 16.
    EXPECT_EQ(screen.drawCommands("xT1;"), Failure::None);
    EXPECT_EQ(screen.pen.x, 116);
    placePen(100, 100);
    // Starting at T0 makes it 17. T0 to T15 move one pixel each before T16 is refused, so the pen
    // ends at 116 again, this time with a failure.
    EXPECT_EQ(screen.drawCommands("xT0;"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.pen.x, 116);
}

TEST_F(DrawVariablesTest, ANameBoundAgainInAnotherCaseReplacesTheFirst) {
    std::int16_t other = 3;
    // The name is the same apart from case, so the string must find 3 here and not the 1 that
    // SetUp bound.
    screen.bindDrawVariable("LETTERCOLOUR", &other);
    EXPECT_EQ(screen.drawCommands("c=LetterColour;"), Failure::None);
    EXPECT_EQ(screen.drawingColour, 3);
}

TEST_F(DrawVariablesTest, UnboundVariablesAreUnknown) {
    // Drops number and text bindings alike, so C and X both fail as they do for a name that was
    // not registered.
    screen.unbindDrawVariables();
    EXPECT_EQ(screen.drawCommands("c=LetterColour;"), Failure::IllegalFunctionCall);
    EXPECT_EQ(screen.drawCommands("xShape;"), Failure::IllegalFunctionCall);
}

}  // namespace
}  // namespace quillmark::drawtest
