// Key scripts: a line of text naming keys ("QUILL{down}{esc}y") turned into the keys a host delivers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One step of a script: a key string (one character, or character 0 and a scan code), or, when
// toggle is not 0, a press of a lock key that flips those bits of the keyboard flag byte.
struct KeyScriptItem {
    std::string key;
    std::uint8_t toggle = 0;
    friend bool operator==(const KeyScriptItem&, const KeyScriptItem&) = default;
};

// Every character is one key, except:
//   {up} {down} {left} {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f10}  special keys,
//       character 0 and the PC keyboard's scan code;
//   {esc} {enter} {tab} {bksp}  the characters 27, 13, 9 and 8;
//   {numlock} {capslock}  a press of that lock key (bit 0x20, bit 0x40 of the flag byte);
//   {{  a literal "{".
// Names are case-blind. Returns nothing, with the reason in *error, for an unknown or unclosed name.
std::optional<std::vector<KeyScriptItem>> parseKeyScript(std::string_view text, std::string* error = nullptr);

}  // namespace quillmark
