// The rotated caption of the board screen: its letters and the string that draws them.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The words of the caption, as they read down the screen.
inline constexpr std::string_view CaptionText = "WEEKLY CROSSWORD";

// The caption's drawing commands without the turn around them: colour 4, then every letter drawn
// twice, one pixel apart along the line, at one pixel per unit. Unturned the caption's pixels lie within
// 178 columns from the pen and the 14 rows that end on the pen's row.
std::string captionCommands();

}  // namespace quillmark
