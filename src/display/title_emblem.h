// The publisher emblem's own shapes on the title screen: the monogram "QM" and the name "QUILL".
#pragma once

#include <string_view>

namespace quillmark {

// clang-format off
// Drawn at 2 pixels per unit under the emblem's turn, from 14 units right of and 9 below the tile's
// top-left corner: the Q's outline and its hole, the Q painted white, then the M's outline and its
// paint (the paint leaves the drawing colour white, so the M names red again). The last blind move
// leaves the pen at the tile's lower-left corner for the page edge. The strokes are 4 units wide, so
// every paint seed stands well inside its outline at any turn.
constexpr std::string_view EmblemMonogram =
    "c4 bl4 r9f3d24f5l4h2l11h3u24e3 bf2bd2 r5f1d20g1l5h1u20e1 bl3bd11 p15,4"
    "c4 br20bu15 r4f3e3r4d30l4u17g3h3d17l4u30 br2bd15 p15,4"
    "bl31bd38";

// Drawn at one pixel per unit, still turned, from 7 units right of and 52 below the tile's corner:
// the pen stands on the name's base line; each letter is an outline 14 rows high, filled in its own
// colour from a seed inside its stroke, and the name is moved 6 pixels right to sit in the middle of
// the inner outline.
constexpr std::string_view EmblemName =
    "c14 br6"
    "bu13br2 r7f2d9f3l3h1l8h2u9e2 bf1bd2 r5d7l5u7 bl1bd4 p14,14"  // Q
    "br15bu7 r4d9r3u9r4d11g2l7h2u11 bf2bd3 p14,14"                // U
    "br12bu5 r4d13l4u13 bf2bd5 p14,14"                            // I
    "br5bu7 r4d9r5d4l9u13 bf2bd5 p14,14"                          // L
    "br10bu7 r4d9r5d4l9u13 bf2bd5 p14,14";                        // L
// clang-format on

}  // namespace quillmark
