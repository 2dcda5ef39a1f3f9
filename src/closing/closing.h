// The closing page in the text mode, the restore of the lock keys and the end of the run.
#pragma once

#include <array>
#include <string_view>

namespace quillmark {

// One line of the closing page: where it stands, its colours and its text (written with a line end).
struct ClosingLine {
    int row;
    int column;
    int foreground;
    int background;
    std::string_view text;
};

// The thirteen text lines of the page, top to bottom, the five personal lines among them.
extern const std::array<ClosingLine, 13> ClosingLines;

// Restores the lock keys the start-up switched, shows the page and ends the program (status 0).
void showClosingScreen();

}  // namespace quillmark
