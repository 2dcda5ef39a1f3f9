// Key scripts: a line of text naming keys ("QUILL{down}{esc}y") turned into the keys a host delivers.
#include "platform/key_script.h"

#include <array>

namespace quillmark {

namespace {

// Parses a key script in one pass from left to right, with no state kept between calls. Plain
// characters become items directly; a braced name is looked up in a constant table by a case-blind
// comparison, and its row is then converted to a key string or a lock toggle. The first bad name
// ends the parse, and the items gathered so far are dropped.
struct NamedKey {
    std::string_view name;
    char first;    // the character, or 0 for a special key
    int scanCode;  // for a special key; -1 for a character key
    std::uint8_t toggle;
};

// clang-format off
constexpr std::array<NamedKey, 26> NamedKeys{{
    {"up",       0,   72, 0},
    {"down",     0,   80, 0},
    {"left",     0,   75, 0},
    {"right",    0,   77, 0},
    {"home",     0,   71, 0},
    {"end",      0,   79, 0},
    {"pgup",     0,   73, 0},
    {"pgdn",     0,   81, 0},
    {"ins",      0,   82, 0},
    {"del",      0,   83, 0},
    {"f1",       0,   59, 0},
    {"f2",       0,   60, 0},
    {"f3",       0,   61, 0},
    {"f4",       0,   62, 0},
    {"f5",       0,   63, 0},
    {"f6",       0,   64, 0},
    {"f7",       0,   65, 0},
    {"f8",       0,   66, 0},
    {"f9",       0,   67, 0},
    {"f10",      0,   68, 0},
    {"esc",      27,  -1, 0},
    {"enter",    13,  -1, 0},
    {"tab",      9,   -1, 0},
    {"bksp",     8,   -1, 0},
    {"numlock",  0,   -1, 0x20},
    {"capslock", 0,   -1, 0x40},
}};
// clang-format on

bool sameName(std::string_view given, std::string_view name) {
    if (given.size() != name.size()) return false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        char c = given[i];
        // Only the given name is folded, so the table's names must be in lower case to match at
        // all.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

KeyScriptItem itemFor(const NamedKey& k) {
    // Tested first because lock rows also have scan code -1 and would otherwise become a
    // one-character key.
    if (k.toggle != 0) return {"", k.toggle};
    if (k.scanCode < 0) return {std::string(1, k.first), 0};
    // The character list keeps the leading zero: {down} gives two characters, 0 and 80.
    return {std::string{'\0', static_cast<char>(k.scanCode)}, 0};
}

}  // namespace

std::optional<std::vector<KeyScriptItem>> parseKeyScript(std::string_view text, std::string* error) {
    std::vector<KeyScriptItem> items;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            items.push_back({std::string(1, text[i]), 0});
            ++i;
            continue;
        }
        // Must come before the search for a closing brace: "{{up}" gives the four keys "{", "u",
        // "p" and "}".
        if (i + 1 < text.size() && text[i + 1] == '{') {
            items.push_back({"{", 0});
            i += 2;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            if (error) *error = "unclosed key name \"" + std::string(text.substr(i)) + "\"";
            return std::nullopt;
        }
        // For "{up}" at i = 0, close is 3 and the name is the 2 characters from 1. An empty "{}"
        // matches no row and is reported as unknown.
        const std::string_view name = text.substr(i + 1, close - i - 1);
        const NamedKey* found = nullptr;
        for (const NamedKey& k : NamedKeys) {
            if (sameName(name, k.name)) found = &k;
        }
        if (found == nullptr) {
            if (error) *error = "unknown key name \"{" + std::string(name) + "}\"";
            return std::nullopt;
        }
        items.push_back(itemFor(*found));
        i = close + 1;
    }
    return items;
}

}  // namespace quillmark
