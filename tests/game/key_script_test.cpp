// Key scripts: plain characters, named keys with their PC scan codes, lock-key presses, "{{", bad names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_script.h"

namespace quillmark {
namespace {

// Checks how a script string becomes a list of key items, each holding the key's bytes and a lock
// bit that is 0 for ordinary keys. The tests compare whole lists or sizes, so order and count
// matter as well as content, and special builds the two-byte form expected for keys without a
// character. A refused script must give no list and a reason.
std::string special(int scanCode) {
    // The braces build a string of exactly two bytes; made from a C string it would end at the
    // leading NUL and be empty.
    return std::string{'\0', static_cast<char>(scanCode)};
}

struct NamedCase {
    const char* script;
    std::string key;
};

TEST(KeyScript, EveryPlainCharacterIsOneKey) {
    const auto items = parseKeyScript("aZ /\\}1");
    ASSERT_TRUE(items.has_value());
    const std::vector<KeyScriptItem> expected{{"a", 0},  {"Z", 0}, {" ", 0}, {"/", 0},
                                              {"\\", 0}, {"}", 0}, {"1", 0}};
    EXPECT_EQ(*items, expected);
}

TEST(KeyScript, NamedKeysGiveTheirCharacterOrScanCode) {
    // clang-format off
    const NamedCase cases[] = {
        {"{up}",    special(72)}, {"{down}",  special(80)}, {"{left}",  special(75)}, {"{right}", special(77)},
        {"{home}",  special(71)}, {"{end}",   special(79)}, {"{pgup}",  special(73)}, {"{pgdn}",  special(81)},
        {"{ins}",   special(82)}, {"{del}",   special(83)},
        {"{f1}",    special(59)}, {"{f2}",    special(60)}, {"{f5}",    special(63)}, {"{f10}",   special(68)},
        {"{esc}",   "\x1B"},      {"{enter}", "\r"},        {"{tab}",   "\t"},        {"{bksp}",  "\b"},
        {"{UP}",    special(72)}, {"{Esc}",   "\x1B"},
    };
    // clang-format on
    for (const NamedCase& c : cases) {
        const auto items = parseKeyScript(c.script);
        ASSERT_TRUE(items.has_value()) << c.script;
        ASSERT_EQ(items->size(), 1U) << c.script;
        EXPECT_EQ((*items)[0], (KeyScriptItem{c.key, 0})) << c.script;
    }
}

TEST(KeyScript, LockKeysArePressesThatToggleTheirBit) {
    const auto items = parseKeyScript("a{numlock}{capslock}b");
    ASSERT_TRUE(items.has_value());
    // A lock press has no key bytes, only its bit in the PC keyboard flags: 0x20 for Num Lock,
    // 0x40 for Caps Lock. It keeps its place between the characters.
    const std::vector<KeyScriptItem> expected{{"a", 0}, {"", 0x20}, {"", 0x40}, {"b", 0}};
    EXPECT_EQ(*items, expected);
}

TEST(KeyScript, DoubleBraceIsALiteralBrace) {
    // Read from the left in pairs: "{{", "{{", "{up}", "{{", hence three braces with the arrow
    // before the last.
    const auto items = parseKeyScript("{{{{{up}{{");
    ASSERT_TRUE(items.has_value());
    const std::vector<KeyScriptItem> expected{{"{", 0}, {"{", 0}, {special(72), 0}, {"{", 0}};
    EXPECT_EQ(*items, expected);
}

TEST(KeyScript, EmptyScriptHasNoKeys) {
    const auto items = parseKeyScript("");
    // An empty script is valid and differs from a refused one, which has no value at all.
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->empty());
}

TEST(KeyScript, UnknownOrUnclosedNamesAreRefusedWithTheirReason) {
    // One bad name refuses the whole script, even after good keys as in "x{}", and a space inside
    // the braces is not trimmed.
    for (const char* script : {"{f11}", "{upp}", "x{}", "{up", "ab{", "{ up}", "{f0}"}) {
        std::string error;
        EXPECT_FALSE(parseKeyScript(script, &error).has_value()) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
    std::string error;
    parseKeyScript("x{nope}y", &error);
    EXPECT_NE(error.find("{nope}"), std::string::npos) << error;
}

}  // namespace
}  // namespace quillmark
