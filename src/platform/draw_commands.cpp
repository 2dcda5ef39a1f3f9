// The drawing command interpreter: turtle-graphics strings read straight from their text onto the Screen.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/screen.h"

namespace quillmark {

namespace {

using DrawVariables = std::map<std::string, DrawVariable, std::less<>>;

// A text that names itself through X would otherwise never end; no sane picture nests this deep.
constexpr int MaxNestedTexts = 16;

// 0.0174532924 is pi/180 as the nearest single-precision value; the turn factors are computed from it.
constexpr float RadiansPerDegree = 0.0174532924f;

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == '_';
}
constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Nearest integer, halves to the even neighbour, whatever the floating-point environment says.
std::int64_t roundHalfEven(double v) {
    const double below = std::floor(v);
    const double fraction = v - below;
    auto n = static_cast<std::int64_t>(below);
    if (fraction > 0.5 || (fraction == 0.5 && (n & 1) != 0)) ++n;
    return n;
}

std::int64_t floorDiv256(std::int64_t v) {
    return v >= 0 ? v / 256 : -((-v + 255) / 256);
}

std::int16_t saturate16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// A name in a string matches a registered name letter for letter, in either case; blanks in the string
// are passed over as everywhere else in the notation.
bool nameMatches(std::string_view registered, std::string_view written) {
    std::size_t i = 0;
    for (char c : written) {
        if (isBlank(c)) continue;
        if (i == registered.size() || upper(registered[i]) != upper(c)) return false;
        ++i;
    }
    return i == registered.size() && i > 0;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// One call of drawCommands: the prefixes live here, the pen, colour, scale and turn on the Screen.
class Interpreter {
public:
    Interpreter(Screen& screen, const DrawVariables& variables) : screen_(screen), variables_(variables) {}

    Failure run(std::string_view text, int depth) {
        std::string_view saved = text_;
        std::size_t savedAt = at_;
        text_ = text;
        at_ = 0;
        Failure result = runCommands(depth);
        text_ = saved;
        at_ = savedAt;
        return result;
    }

private:
    Failure runCommands(int depth) {
        for (;;) {
            skipBlanks();
            if (atEnd()) return Failure::None;
            const char command = upper(text_[at_++]);
            Failure f = Failure::None;
            switch (command) {
                case 'U':
                    f = directionMove(0, -1);
                    break;
                case 'D':
                    f = directionMove(0, 1);
                    break;
                case 'L':
                    f = directionMove(-1, 0);
                    break;
                case 'R':
                    f = directionMove(1, 0);
                    break;
                case 'E':
                    f = directionMove(1, -1);
                    break;
                case 'F':
                    f = directionMove(1, 1);
                    break;
                case 'G':
                    f = directionMove(-1, 1);
                    break;
                case 'H':
                    f = directionMove(-1, -1);
                    break;
                case 'B':
                    blind_ = true;
                    break;
                case 'N':
                    stay_ = true;
                    break;
                case 'C':
                    f = colourCommand();
                    break;
                case 'S':
                    f = scaleCommand();
                    break;
                case 'T':
                    f = turnCommand();
                    break;
                case 'A':
                    f = quarterTurnCommand();
                    break;
                case 'P':
                    f = fillCommand();
                    break;
                case 'M':
                    f = moveCommand();
                    break;
                case 'X':
                    f = textCommand(depth);
                    break;
                default:
                    f = Failure::IllegalFunctionCall;
                    break;
            }
            if (f != Failure::None) return f;
        }
    }

    // Reading

    bool atEnd() const { return at_ >= text_.size(); }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[at_])) ++at_;
    }
    // The next character that is not a blank, or 0 at the end.
    char peek() {
        skipBlanks();
        return atEnd() ? '\0' : text_[at_];
    }

    // A number after a command letter. The end or a letter means there is none (value stays empty);
    // anything else starts one, and a number without a single digit is 0.
    Failure readNumber(std::optional<int>& value) {
        value.reset();
        skipBlanks();
        if (atEnd() || isLetter(text_[at_])) return Failure::None;
        char c = text_[at_];
        bool negative = false;
        while (c == '+' || c == '-') {
            if (c == '-') negative = !negative;
            ++at_;
            c = peek();
        }
        int magnitude = 0;
        if (c == '=') {
            ++at_;
            Failure f = readNumericReference(magnitude);
            if (f != Failure::None) return f;
        } else {
            int digits = 0;
            while (isDigit(c)) {
                ++at_;
                magnitude = magnitude * 10 + (c - '0');
                ++digits;
                c = peek();
                if (digits == 5) {
                    // A fifth digit is only taken when the string ends after it.
                    if (!atEnd()) return Failure::IllegalFunctionCall;
                    break;
                }
            }
            if (c == ';') ++at_;  // a comma stays for the command that wants a second number
        }
        value = negative ? -magnitude : magnitude;
        return Failure::None;
    }

    Failure readRequiredNumber(int& value) {
        std::optional<int> n;
        Failure f = readNumber(n);
        if (f != Failure::None) return f;
        if (!n) return Failure::IllegalFunctionCall;
        value = *n;
        return Failure::None;
    }

    Failure expectComma() {
        if (peek() != ',') return Failure::IllegalFunctionCall;
        ++at_;
        return Failure::None;
    }

    // A reference is a name of letters, digits and "_" ended by ";", for example "LetterColour;".
    Failure readReference(const DrawVariable*& variable) {
        skipBlanks();
        const std::size_t start = at_;
        while (!atEnd() && (isNameCharacter(text_[at_]) || isBlank(text_[at_]))) ++at_;
        if (atEnd() || text_[at_] != ';') return Failure::IllegalFunctionCall;
        const std::string_view written = text_.substr(start, at_ - start);
        ++at_;
        variable = nullptr;
        for (const auto& [name, candidate] : variables_) {
            if (nameMatches(name, written)) {
                variable = &candidate;
                break;
            }
        }
        if (variable == nullptr) return Failure::IllegalFunctionCall;
        return Failure::None;
    }

    Failure readNumericReference(int& value) {
        const DrawVariable* variable = nullptr;
        Failure f = readReference(variable);
        if (f != Failure::None) return f;
        if (const auto* p = std::get_if<const std::string*>(variable)) {
            return *p == nullptr ? Failure::IllegalFunctionCall : Failure::TypeMismatch;
        }
        if (const auto* p = std::get_if<const std::int16_t*>(variable)) {
            if (*p == nullptr) return Failure::IllegalFunctionCall;
            value = **p;
            return Failure::None;
        }
        double real = 0;
        if (const auto* p = std::get_if<const float*>(variable)) {
            if (*p == nullptr) return Failure::IllegalFunctionCall;
            real = **p;
        } else {
            const double* d = std::get<const double*>(*variable);
            if (d == nullptr) return Failure::IllegalFunctionCall;
            real = *d;
        }
        // A real stands for a 16-bit integer, as the variables the program names are; beyond that range it
        // has no meaning as a count, colour or angle.
        if (!std::isfinite(real) || std::abs(real) > 65536.0) return Failure::IllegalFunctionCall;
        const std::int64_t rounded = roundHalfEven(real);
        if (rounded < -32768 || rounded > 32767) return Failure::IllegalFunctionCall;
        value = static_cast<int>(rounded);
        return Failure::None;
    }

    // Commands

    Failure directionMove(int unitX, int unitY) {
        std::optional<int> n;
        Failure f = readNumber(n);
        if (f != Failure::None) return f;
        const int count = n.value_or(1);
        moveBy(unitX * count, unitY * count);
        return Failure::None;
    }

    Failure colourCommand() {
        int colour = 0;
        Failure f = readRequiredNumber(colour);
        if (f != Failure::None) return f;
        if (colour < 0) return Failure::IllegalFunctionCall;
        screen_.drawingColour = std::min(colour, 15);
        return Failure::None;
    }

    Failure scaleCommand() {
        int scale = 0;
        Failure f = readRequiredNumber(scale);
        if (f != Failure::None) return f;
        if (scale < 1 || scale > 255) return Failure::IllegalFunctionCall;
        screen_.drawState.scale = scale;
        return Failure::None;
    }

    Failure turnCommand() {
        if (upper(peek()) != 'A') return Failure::IllegalFunctionCall;
        ++at_;
        int angle = 0;
        Failure f = readRequiredNumber(angle);
        if (f != Failure::None) return f;
        if (angle < -360 || angle > 360) return Failure::IllegalFunctionCall;
        setTurn(angle < 0 ? 360 + angle : angle);
        return Failure::None;
    }

    Failure quarterTurnCommand() {
        int quarters = 0;
        Failure f = readRequiredNumber(quarters);
        if (f != Failure::None) return f;
        if (quarters < 0 || quarters > 3) return Failure::IllegalFunctionCall;
        setTurn(90 * quarters);
        return Failure::None;
    }

    void setTurn(int degrees) {
        const float theta = static_cast<float>(degrees) * RadiansPerDegree;
        screen_.drawState.angle = degrees;
        screen_.drawState.cosine = std::cos(theta);
        screen_.drawState.sine = std::sin(theta);
    }

    Failure fillCommand() {
        int fill = 0;
        int border = 0;
        Failure f = readRequiredNumber(fill);
        if (f == Failure::None) f = expectComma();
        if (f == Failure::None) f = readRequiredNumber(border);
        if (f != Failure::None) return f;
        if (fill < 0 || border < 0) return Failure::IllegalFunctionCall;
        fill = std::min(fill, 15);
        border = std::min(border, 15);
        const Pen& pen = screen_.pen;
        const Viewport& v = screen_.viewport;
        // A pen outside the viewport fills nothing, and that is no failure.
        if (pen.x >= v.xmin && pen.x <= v.xmax && pen.y >= v.ymin && pen.y <= v.ymax) {
            f = screen_.fillFrom(pen.x, pen.y, fill, border);
            if (f != Failure::None) return f;
        }
        screen_.drawingColour = fill;
        return Failure::None;
    }

    Failure moveCommand() {
        // A sign right before x makes the pair an offset, scaled and turned like any move.
        const char first = peek();
        const bool relative = first == '+' || first == '-';
        int x = 0;
        int y = 0;
        Failure f = readRequiredNumber(x);
        if (f == Failure::None) f = expectComma();
        if (f == Failure::None) f = readRequiredNumber(y);
        if (f != Failure::None) return f;
        if (relative) {
            moveBy(x, y);
        } else {
            arrive(x, y, 128, 128);
        }
        return Failure::None;
    }

    Failure textCommand(int depth) {
        const DrawVariable* variable = nullptr;
        Failure f = readReference(variable);
        if (f != Failure::None) return f;
        const auto* text = std::get_if<const std::string*>(variable);
        if (text == nullptr) return Failure::TypeMismatch;
        if (*text == nullptr) return Failure::IllegalFunctionCall;
        if (depth + 1 > MaxNestedTexts) return Failure::IllegalFunctionCall;
        return run(**text, depth + 1);
    }

    // Moves

    // An offset in pixels, scaled, turned and added to the pen in 1/256 pixel.
    void moveBy(int dx, int dy) {
        if (const auto& scale = screen_.drawState.scale) {
            dx = dx * *scale / 4;  // truncated toward zero, as integer division does
            dy = dy * *scale / 4;
        }
        std::int64_t offsetX = static_cast<std::int64_t>(dx) * 256;
        std::int64_t offsetY = static_cast<std::int64_t>(dy) * 256;
        if (screen_.drawState.angle) {
            offsetX = roundHalfEven(
                256.0 * turnedComponent(dx, screen_.drawState.cosine, dy, screen_.drawState.sine));
            offsetY = roundHalfEven(
                256.0 * turnedComponent(dy, screen_.drawState.cosine, -dx, screen_.drawState.sine));
        }
        const Pen& pen = screen_.pen;
        const std::int64_t fineX = static_cast<std::int64_t>(pen.x) * 256 + pen.remainderX + offsetX;
        const std::int64_t fineY = static_cast<std::int64_t>(pen.y) * 256 + pen.remainderY + offsetY;
        const std::int64_t x = floorDiv256(fineX);
        const std::int64_t y = floorDiv256(fineY);
        arrive(x, y, static_cast<std::uint8_t>(fineX - x * 256), static_cast<std::uint8_t>(fineY - y * 256));
    }

    // a * c + b * s in single precision. Each product is exact in a double and rounded once to float,
    // so no fused multiply-add can sneak in and change the last bit of a turned move.
    static float turnedComponent(int a, float c, int b, float s) {
        const auto first = static_cast<float>(static_cast<double>(static_cast<float>(a)) * c);
        const auto second = static_cast<float>(static_cast<double>(static_cast<float>(b)) * s);
        return static_cast<float>(static_cast<double>(first) + static_cast<double>(second));
    }

    // The end of every move: the line unless blind, the pen unless it stays; then both prefixes go.
    void arrive(std::int64_t x, std::int64_t y, std::uint8_t remainderX, std::uint8_t remainderY) {
        Pen& pen = screen_.pen;
        if (!blind_) {
            // The pen is 16-bit, so a move lands within the int range; the clamp only keeps that explicit.
            constexpr std::int64_t lo = std::numeric_limits<int>::min() / 2;
            constexpr std::int64_t hi = std::numeric_limits<int>::max() / 2;
            screen_.drawSegment(pen.x, pen.y, static_cast<int>(std::clamp(x, lo, hi)),
                                static_cast<int>(std::clamp(y, lo, hi)), screen_.drawingColour);
        }
        if (!stay_) {
            pen.x = saturate16(x);
            pen.y = saturate16(y);
            pen.remainderX = remainderX;
            pen.remainderY = remainderY;
        }
        blind_ = false;
        stay_ = false;
    }

    Screen& screen_;
    const DrawVariables& variables_;
    std::string_view text_;
    std::size_t at_ = 0;
    bool blind_ = false;
    bool stay_ = false;
};

}  // namespace

Failure Screen::drawCommands(std::string_view s) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    Interpreter interpreter(*this, drawVariables_);
    return interpreter.run(s, 0);
}

void Screen::bindDrawVariable(const std::string& name, DrawVariable variable) {
    // Names are read in either case, so two names differing only in case would be one name.
    std::erase_if(drawVariables_, [&](const auto& entry) { return sameNameIgnoringCase(entry.first, name); });
    drawVariables_.emplace(name, variable);
}

void Screen::unbindDrawVariables() {
    drawVariables_.clear();
}

}  // namespace quillmark
