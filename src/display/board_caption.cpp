// The rotated caption's letters: one stroke figure each, drawn twice for weight, joined into one string.
#include "display/board_caption.h"

namespace quillmark {

namespace {

// Each letter starts and ends on the base line at its left edge, reaching up to 13 rows above it.
struct CaptionGlyph {
    char letter;
    std::string_view strokes;
    int advance;  // pixels from this letter's start to the next one's
};

// clang-format off
constexpr CaptionGlyph CaptionGlyphs[] = {
    {'C', "br7 l5 h2 u9 e2 r5 bl7 bd13",                          11},
    {'D', "u13 r5 f2 d9 g2 l5",                                   11},
    {'E', "nr7 u7 nr5 u6 r7 bl7 bd13",                            11},
    {'K', "nu13 bu7br1 e6 bl6bd7 f6 bl7",                         11},
    {'L', "nu13 r7 bl7",                                          11},
    {'O', "br2 r3 e2 u9 h2 l3 g2 d9 f2 bl2",                      11},
    {'R', "u13 r5 f2 d3 g2 l5 br2 f5 d1 bl7",                     11},
    {'S', "bu2 f2 r3 e2 u2 h2 l3 h2 u3 e2 r3 f2 bd11 bl7",        11},
    {'W', "bu13 d11 f2 e2 nu6 f2 e2 u11 bd13 bl8",                12},
    {'Y', "bu13 f4 ne4 d9 bl4",                                   12},
    {' ', "",                                                     10},
};
constexpr std::string_view CaptionColour = "c4";
// The second drawing of a letter, one pixel further along, gives the strokes their weight.
constexpr std::string_view WeightStep = "br1";
// clang-format on

constexpr bool everyCaptionLetterHasAGlyph() {
    for (char letter : CaptionText) {
        bool found = false;
        for (const CaptionGlyph& glyph : CaptionGlyphs) found = found || glyph.letter == letter;
        if (!found) return false;
    }
    return true;
}
static_assert(everyCaptionLetterHasAGlyph(), "a letter of the caption has no glyph");

const CaptionGlyph* glyphOf(char letter) {
    for (const CaptionGlyph& glyph : CaptionGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

}  // namespace

std::string captionCommands() {
    std::string commands{CaptionColour};
    for (char letter : CaptionText) {
        const CaptionGlyph* glyph = glyphOf(letter);
        if (glyph == nullptr) continue;
        commands += glyph->strokes;
        commands += WeightStep;
        commands += glyph->strokes;
        commands += "br" + std::to_string(glyph->advance - 1);
    }
    return commands;
}

}  // namespace quillmark
