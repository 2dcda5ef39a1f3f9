// The window's keyboard without a window: the key table, text input to code page 437, the lock keys,
// and what a close request types.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_host.h"

namespace quillmark {
namespace {

// Feeds hand-made values and SDL events to the keyboard code and compares the key strings that
// come out. Tables of rows cover the pure translations: a key going down, typed UTF-8 text, and
// code page 437 in both directions. The queue tests build events with small helpers, feed them to
// a KeyboardInput in the order a keyboard would cause them, and drain the result; apart from the
// test about seeding itself, they seed the lock flags first. A key without a character is a zero
// byte followed by a scan code, so special(72) is the up arrow.
std::string special(int scanCode) {
    // The braces build the string from two characters. Built from a C string it would end at the
    // leading zero byte and come out empty.
    return std::string{'\0', static_cast<char>(scanCode)};
}

// Makes key strings readable in failure messages and expected lists: bytes outside 0x20 to 0x7E
// become a backslash and their decimal value. special(72) turns into \0H, because 72 is the letter
// H, and Esc turns into \27.
std::string printable(const std::string& key) {
    std::string out;
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed; 0x82
    // prints as \130, not as a negative number.
    for (unsigned char c : key)
        out += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c)) : "\\" + std::to_string(c);
    return out;
}

// One key press and what it must give. mod is SDL's modifier state at the press, while flags is
// the program's own lock byte, and the two can disagree. key stays empty unless the command is
// Key.
struct KeyRow {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    std::uint16_t mod;
    std::uint8_t flags;
    KeyCommand command;
    std::string key;
};

// Rows that differ in one input show which input decides. Keypad 8 gives special(72) with Num Lock
// off and "8" with it on, while the separate up arrow gives special(72) either way. Enter becomes
// a window command once Alt is in mod.
TEST(TranslateKeyDown, EveryKeyOfTheTableGivesItsKeyString) {
    const std::uint8_t off = 0x00;
    const std::uint8_t num = FlagNumLock;
    // clang-format off
    const std::vector<KeyRow> rows{
        {"up",              SDL_SCANCODE_UP,        SDLK_UP,        0,        off, KeyCommand::Key, special(72)},
        {"down",            SDL_SCANCODE_DOWN,      SDLK_DOWN,      0,        off, KeyCommand::Key, special(80)},
        {"left",            SDL_SCANCODE_LEFT,      SDLK_LEFT,      0,        off, KeyCommand::Key, special(75)},
        {"right",           SDL_SCANCODE_RIGHT,     SDLK_RIGHT,     0,        off, KeyCommand::Key, special(77)},
        {"up, Num Lock on", SDL_SCANCODE_UP,        SDLK_UP,        0,        num, KeyCommand::Key, special(72)},
        {"keypad 8",        SDL_SCANCODE_KP_8,      SDLK_KP_8,      0,        off, KeyCommand::Key, special(72)},
        {"keypad 2",        SDL_SCANCODE_KP_2,      SDLK_KP_2,      0,        off, KeyCommand::Key, special(80)},
        {"keypad 4",        SDL_SCANCODE_KP_4,      SDLK_KP_4,      0,        off, KeyCommand::Key, special(75)},
        {"keypad 6",        SDL_SCANCODE_KP_6,      SDLK_KP_6,      0,        off, KeyCommand::Key, special(77)},
        {"keypad 7",        SDL_SCANCODE_KP_7,      SDLK_KP_7,      0,        off, KeyCommand::Key, special(71)},
        {"keypad 1",        SDL_SCANCODE_KP_1,      SDLK_KP_1,      0,        off, KeyCommand::Key, special(79)},
        {"keypad 9",        SDL_SCANCODE_KP_9,      SDLK_KP_9,      0,        off, KeyCommand::Key, special(73)},
        {"keypad 3",        SDL_SCANCODE_KP_3,      SDLK_KP_3,      0,        off, KeyCommand::Key, special(81)},
        {"keypad 0",        SDL_SCANCODE_KP_0,      SDLK_KP_0,      0,        off, KeyCommand::Key, special(82)},
        {"keypad point",    SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0,        off, KeyCommand::Key, special(83)},
        {"keypad 5",        SDL_SCANCODE_KP_5,      SDLK_KP_5,      0,        off, KeyCommand::None, ""},
        {"keypad 8, Num",   SDL_SCANCODE_KP_8,      SDLK_KP_8,      0,        num, KeyCommand::Key, "8"},
        {"keypad 2, Num",   SDL_SCANCODE_KP_2,      SDLK_KP_2,      0,        num, KeyCommand::Key, "2"},
        {"keypad 4, Num",   SDL_SCANCODE_KP_4,      SDLK_KP_4,      0,        num, KeyCommand::Key, "4"},
        {"keypad 6, Num",   SDL_SCANCODE_KP_6,      SDLK_KP_6,      0,        num, KeyCommand::Key, "6"},
        {"keypad 5, Num",   SDL_SCANCODE_KP_5,      SDLK_KP_5,      0,        num, KeyCommand::Key, "5"},
        {"keypad 0, Num",   SDL_SCANCODE_KP_0,      SDLK_KP_0,      0,        num, KeyCommand::Key, "0"},
        {"keypad pt, Num",  SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0,        num, KeyCommand::Key, "."},
        // X names a keypad key after the real Num Lock; the physical key is what counts.
        {"keypad 8 as Up",  SDL_SCANCODE_KP_8,      SDLK_UP,        0,        num, KeyCommand::Key, "8"},
        {"Esc",             SDL_SCANCODE_ESCAPE,    SDLK_ESCAPE,    0,        off, KeyCommand::Key, "\x1b"},
        {"Enter",           SDL_SCANCODE_RETURN,    SDLK_RETURN,    0,        off, KeyCommand::Key, "\r"},
        {"keypad Enter",    SDL_SCANCODE_KP_ENTER,  SDLK_KP_ENTER,  0,        off, KeyCommand::Key, "\r"},
        {"Tab",             SDL_SCANCODE_TAB,       SDLK_TAB,       0,        off, KeyCommand::Key, "\t"},
        {"Backspace",       SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0,        off, KeyCommand::Key, "\b"},
        {"F1",              SDL_SCANCODE_F1,        SDLK_F1,        0,        off, KeyCommand::Key, special(59)},
        {"F2",              SDL_SCANCODE_F2,        SDLK_F2,        0,        off, KeyCommand::Key, special(60)},
        {"F3",              SDL_SCANCODE_F3,        SDLK_F3,        0,        off, KeyCommand::Key, special(61)},
        {"F4",              SDL_SCANCODE_F4,        SDLK_F4,        0,        off, KeyCommand::Key, special(62)},
        {"F5",              SDL_SCANCODE_F5,        SDLK_F5,        0,        off, KeyCommand::Key, special(63)},
        {"F6",              SDL_SCANCODE_F6,        SDLK_F6,        0,        off, KeyCommand::Key, special(64)},
        {"F7",              SDL_SCANCODE_F7,        SDLK_F7,        0,        off, KeyCommand::Key, special(65)},
        {"F8",              SDL_SCANCODE_F8,        SDLK_F8,        0,        off, KeyCommand::Key, special(66)},
        {"F9",              SDL_SCANCODE_F9,        SDLK_F9,        0,        off, KeyCommand::Key, special(67)},
        {"F10",             SDL_SCANCODE_F10,       SDLK_F10,       0,        off, KeyCommand::Key, special(68)},
        {"Home",            SDL_SCANCODE_HOME,      SDLK_HOME,      0,        off, KeyCommand::Key, special(71)},
        {"End",             SDL_SCANCODE_END,       SDLK_END,       0,        off, KeyCommand::Key, special(79)},
        {"PgUp",            SDL_SCANCODE_PAGEUP,    SDLK_PAGEUP,    0,        off, KeyCommand::Key, special(73)},
        {"PgDn",            SDL_SCANCODE_PAGEDOWN,  SDLK_PAGEDOWN,  0,        off, KeyCommand::Key, special(81)},
        {"Ins",             SDL_SCANCODE_INSERT,    SDLK_INSERT,    0,        off, KeyCommand::Key, special(82)},
        {"Del",             SDL_SCANCODE_DELETE,    SDLK_DELETE,    0,        off, KeyCommand::Key, special(83)},
        {"Alt+Enter",       SDL_SCANCODE_RETURN,    SDLK_RETURN,    KMOD_LALT, off, KeyCommand::ToggleFullscreen, ""},
        {"Alt+kp Enter",    SDL_SCANCODE_KP_ENTER,  SDLK_KP_ENTER,  KMOD_RALT, off, KeyCommand::ToggleFullscreen, ""},
        {"F11",             SDL_SCANCODE_F11,       SDLK_F11,       0,        off, KeyCommand::ToggleFullscreen, ""},
        {"F12",             SDL_SCANCODE_F12,       SDLK_F12,       0,        off, KeyCommand::Screenshot, ""},
        {"Num Lock",        SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0,  off, KeyCommand::ToggleNumLock, ""},
        {"Caps Lock",       SDL_SCANCODE_CAPSLOCK,  SDLK_CAPSLOCK,  0,        off, KeyCommand::ToggleCapsLock, ""},
        // Characters come from the text input, never from the key going down.
        {"letter a",        SDL_SCANCODE_A,         SDLK_a,         0,        off, KeyCommand::None, ""},
        {"slash",           SDL_SCANCODE_SLASH,     SDLK_SLASH,     0,        off, KeyCommand::None, ""},
        {"space",           SDL_SCANCODE_SPACE,     SDLK_SPACE,     0,        off, KeyCommand::None, ""},
        {"keypad divide",   SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0,        off, KeyCommand::None, ""},
        {"Shift",           SDL_SCANCODE_LSHIFT,    SDLK_LSHIFT,    KMOD_LSHIFT, off, KeyCommand::None, ""},
    };
    // clang-format on
    for (const KeyRow& row : rows) {
        // The lock state is passed in with the call, so the rows don't depend on each other or on
        // the real keyboard's locks.
        const KeyPress press = translateKeyDown(row.scancode, row.sym, row.mod, row.flags);
        // Compared as integers so that a failure prints plain numbers; the row's name tells which
        // key went wrong.
        EXPECT_EQ(static_cast<int>(press.command), static_cast<int>(row.command)) << row.name;
        EXPECT_EQ(printable(press.key), printable(row.key)) << row.name;
    }
}

// One piece of typed text and the keys it must become, one string per key. An empty list means
// that the whole text is dropped.
struct TextRow {
    const char* name;
    std::string utf8;
    std::vector<std::string> keys;
};

// The bytes C3 A9 decode to U+00E9, which is 0x82 in code page 437. After a bad sequence decoding
// picks up again at the next usable byte, so C3 followed by "(" still gives "(". The overlong C0
// AF must not turn into a slash. The literal of the mixed row is split because a hex escape
// swallows every hex digit after it, and the b would join B6.
TEST(KeysFromText, CharactersBecomeCodePage437BytesAndTheRestIsDropped) {
    // clang-format off
    const std::vector<TextRow> rows{
        {"ASCII letter",         "q",                         {"q"}},
        {"upper case",           "Q",                         {"Q"}},
        {"slash and backslash",  "/\\",                       {"/", "\\"}},
        {"space",                " ",                         {" "}},
        {"tilde",                "~",                         {"~"}},
        {"e acute",              "\xC3\xA9",                  {"\x82"}},
        {"German sharp s",       "\xC3\x9F",                  {"\xE1"}},
        {"pound sign",           "\xC2\xA3",                  {"\x9C"}},
        {"dark shade",           "\xE2\x96\x93",              {"\xB2"}},
        {"no-break space",       "\xC2\xA0",                  {"\xFF"}},
        {"Cyrillic zhe dropped", "\xD0\xB6",                  {}},
        {"Greek alpha kept",     "\xCE\xB1",                  {"\xE0"}},
        {"Greek lambda dropped", "\xCE\xBB",                  {}},
        {"euro sign dropped",    "\xE2\x82\xAC",              {}},
        {"CJK dropped",          "\xE6\xBC\xA2",              {}},
        {"emoji dropped",        "\xF0\x9F\x98\x80",          {}},
        {"mixed keeps order",    "a\xD0\xB6" "b\xC3\xA9",     {"a", "b", "\x82"}},
        {"control character",    "\x01",                      {}},
        {"delete character",     "\x7F",                      {}},
        {"cut-off sequence",     "\xC3",                      {}},
        {"bad continuation",     "\xC3(",                     {"("}},
        {"overlong slash",       "\xC0\xAF",                  {}},
        {"surrogate",            "\xED\xA0\x80",              {}},
    };
    // clang-format on
    for (const TextRow& row : rows) {
        const std::vector<std::string> keys = keysFromText(row.utf8);
        // ASSERT rather than EXPECT, because the loop below indexes row.keys by the size of keys
        // and could run past its end if the sizes differed.
        ASSERT_EQ(keys.size(), row.keys.size()) << row.name;
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys[i], row.keys[i]) << row.name << " #" << i;
    }
}

// The table of the upper half is checked against the C library's own code page 437 converter, byte by
// byte, both ways: a wrong digit in one row shows here.
TEST(Cp437Table, AgreesWithIconvForEveryUpperByte) {
    // iconv_open takes the target encoding first. Naming the byte order in UTF-32LE keeps a byte
    // order mark out of the output, so the first four bytes are the character itself.
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv has no CP437";
    // The counter is an int because an 8-bit one would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in[1] = {static_cast<char>(b)};
        unsigned char out[8] = {};
        // iconv moves these pointers and lowers the counts as it converts, so they are set up
        // afresh for every byte.
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << b;
        // Puts the little-endian bytes together: 0x82 comes out as E9 00 00 00, which makes 0xE9.
        // The top byte is widened before its shift so that it can't reach the sign bit of an int.
        const char32_t expected =
            out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        EXPECT_EQ(unicodeFromCp437(static_cast<std::uint8_t>(b)), expected) << "byte " << b;
        // The way back must give the same byte, which also shows that no two upper bytes share a
        // character.
        EXPECT_EQ(cp437FromUnicode(expected), b) << "byte " << b;
    }
    iconv_close(cd);
    EXPECT_EQ(cp437FromUnicode(U'A'), 'A');
    // Control characters and delete have no key byte. The answer is -1 and not a byte value, since
    // 0xFF is itself a valid result, the no-break space.
    EXPECT_EQ(cp437FromUnicode(U'\x1F'), -1);
    EXPECT_EQ(cp437FromUnicode(U'\x7F'), -1);
}

// --- the keyboard queue ---------------------------------------------------------------------------------

SDL_Event keyDown(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event keyUp(SDL_Scancode scancode, SDL_Keycode sym) {
    // Starting from the matching press keeps scan code and key symbol the same for both halves of
    // a keystroke.
    SDL_Event e = keyDown(scancode, sym);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copying one byte less than the array holds leaves the zero from the cleared event as
    // terminator; longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// Empties the queue and returns the keys in their printable form, so expected lists are written
// with escapes, "\\13" for Enter. Keys taken here are gone, which the close tests use to answer a
// pending Esc.
std::vector<std::string> drain(KeyboardInput& input) {
    std::vector<std::string> keys;
    while (input.hasKey()) keys.push_back(printable(input.popKey()));
    return keys;
}

using Keys = std::vector<std::string>;

// Seven events give six keys. The press and release of Q add nothing, because the letter comes
// from the text event between them, and the text "ab" splits into two keys.
TEST(KeyboardInput, KeysWaitInTheOrderTheyCame) {
    KeyboardInput input;
    input.seedFlags(0);
    input.feed(keyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT));
    input.feed(keyDown(SDL_SCANCODE_Q, SDLK_q));
    input.feed(text("q"));
    input.feed(keyUp(SDL_SCANCODE_Q, SDLK_q));
    input.feed(keyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
    input.feed(text("ab"));
    input.feed(keyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, true));  // typematic repeat counts as a key
    EXPECT_EQ(drain(input), (Keys{"\\0M", "q", "\\27", "a", "b", "\\0M"}));
    // Popping an empty queue gives an empty string, which can't be mistaken for a key.
    EXPECT_EQ(input.popKey(), "");
}

// A keypad press can arrive twice, as a key going down and as text, depending on the real Num
// Lock. The text after such a press is dropped whatever it says, even the comma for the decimal
// point. Producing no key isn't the test for dropping: keypad 5 and keypad divide both give none
// on the press, yet the "5" is swallowed and the "/" is kept.
TEST(KeyboardInput, TheRealKeyboardsKeypadTextNeverCountsTwice) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::vector<SDL_Event> events;
        Keys keys;
    };
    const std::vector<Case> cases{
        // Private Num Lock off, real one on: X types "8" after the key; the key is the up arrow.
        {"private off, real on", 0x00, {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8), text("8")}, {"\\0H"}},
        {"private off, real off", 0x00, {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8)}, {"\\0H"}},
        // Private Num Lock on: the digit once, whether or not the real keyboard types it too.
        {"private on, real on", FlagNumLock, {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8), text("8")}, {"8"}},
        {"private on, real off", FlagNumLock, {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8)}, {"8"}},
        {"keypad 5 with both off", 0x00, {keyDown(SDL_SCANCODE_KP_5, SDLK_KP_5), text("5")}, {}},
        {"decimal comma of a layout",
         0x00,
         {keyDown(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), text(",")},
         {"\\0S"}},
        // Only the text right after the keypad key is its own; a later one is a key of its own.
        {"later text kept",
         0x00,
         {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8), keyUp(SDL_SCANCODE_KP_8, SDLK_KP_8), text("8")},
         {"\\0H", "8"}},
        {"keypad divide types slash",
         0x00,
         {keyDown(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), text("/")},
         {"/"}},
    };
    for (const Case& c : cases) {
        // A new input for each case, so neither queued keys nor a text still to be dropped carries
        // over into the next one.
        KeyboardInput input;
        input.seedFlags(c.flags);
        for (const SDL_Event& e : c.events) input.feed(e);
        EXPECT_EQ(drain(input), c.keys) << c.name;
    }
}

TEST(KeyboardInput, WindowKeysNeverReachTheProgram) {
    KeyboardInput input;
    input.seedFlags(0);
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_F11, SDLK_F11)), KeyboardInput::Action::ToggleFullscreen);
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)),
              KeyboardInput::Action::ToggleFullscreen);
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_F12, SDLK_F12)), KeyboardInput::Action::Screenshot);
    // A held F12 or F11 does not fire again and again.
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_F12, SDLK_F12, 0, true)), KeyboardInput::Action::None);
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_F11, SDLK_F11, 0, true)), KeyboardInput::Action::None);
    EXPECT_FALSE(input.hasKey());
    // The same key without Alt is an ordinary Enter: no action for the window, and a carriage
    // return in the queue.
    EXPECT_EQ(input.feed(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)), KeyboardInput::Action::None);
    EXPECT_EQ(drain(input), (Keys{"\\13"}));
}

// A modifier released while another window has the focus sends no release here. Left set, Alt
// would turn the next plain Enter into the fullscreen command, so held modifiers are cleared,
// while Num Lock and Caps Lock are states and stay.
TEST(KeyboardInput, LosingTheFocusForgetsHeldModifiersButNotTheLocks) {
    KeyboardInput input;
    input.seedFlags(0);
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LALT | KMOD_RSHIFT | KMOD_LCTRL | KMOD_NUM | KMOD_CAPS));
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(input.feed(focusLost), KeyboardInput::Action::None);
    EXPECT_EQ(SDL_GetModState(), KMOD_NUM | KMOD_CAPS);
    // The modifier state is global to SDL, so it is put back for the tests that run after this one
    // in the same process.
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(input.hasKey());
}

TEST(KeyboardInput, LockKeysToggleOnlyThePrivateBits) {
    KeyboardInput input;
    input.seedFlags(0x20 | 0x03);  // Num Lock on, two bits of the system's own
    input.feed(keyDown(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR));
    // 0x23 with the Num Lock bit 0x20 flipped leaves 0x03; the two low bits must come through
    // untouched.
    EXPECT_EQ(input.flags(), 0x03);
    input.feed(keyDown(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, true));  // held: no toggle
    EXPECT_EQ(input.flags(), 0x03);
    input.feed(keyUp(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR));
    EXPECT_EQ(input.flags(), 0x03);
    input.feed(keyDown(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK));
    EXPECT_EQ(input.flags(), 0x43);
    // setFlags replaces the whole byte, so the two low bits are gone too and the next Caps Lock
    // press leads to 0x00, not 0x03.
    input.setFlags(0x40);
    input.feed(keyDown(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK));
    EXPECT_EQ(input.flags(), 0x00);
    EXPECT_FALSE(input.hasKey());
    // The private Num Lock decides the keypad at once.
    input.feed(keyDown(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR));
    input.feed(keyDown(SDL_SCANCODE_KP_4, SDLK_KP_4));
    EXPECT_EQ(drain(input), (Keys{"4"}));
}

// The seed stands as given, whatever was pressed before it. Were the early press applied on top,
// the seed 0x40 would come out as 0x00.
TEST(KeyboardInput, ALockPressBeforeTheSeedIsLeftToTheSeed) {
    KeyboardInput input;
    input.feed(keyDown(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK));
    EXPECT_FALSE(input.flagsSeeded());
    input.seedFlags(0x40);
    EXPECT_EQ(input.flags(), 0x40);
    input.seedFlags(0x00);  // seeded once only
    EXPECT_EQ(input.flags(), 0x40);
}

TEST(KeyboardInput, WithoutAHandlerTheFirstCloseIsEscAndTheNextClosesInput) {
    KeyboardInput input;
    input.seedFlags(0);
    input.feed(text("a"));
    input.feed(quit());
    EXPECT_FALSE(input.closed());
    // A second request while the first one's Esc still waits is the same request.
    input.feed(quit());
    EXPECT_FALSE(input.closed());
    // Taking the Esc out of the queue ends the first request, so the next close counts as a new
    // one. The Esc waited behind the "a" typed earlier.
    EXPECT_EQ(drain(input), (Keys{"a", "\\27"}));
    input.feed(text("b"));
    input.feed(quit());
    EXPECT_TRUE(input.closed());
    EXPECT_FALSE(input.hasKey()) << "keys queued before the input closed are dropped";
    input.feed(text("c"));
    input.feed(keyDown(SDL_SCANCODE_UP, SDLK_UP));
    EXPECT_FALSE(input.hasKey()) << "no key arrives after the input closed";
    // Three close events were fed, but the one that came while the Esc was waiting isn't counted.
    EXPECT_EQ(input.closeRequests(), 2);
}

TEST(KeyboardInput, AHandlerDecidesWhatACloseTypes) {
    KeyboardInput input;
    input.seedFlags(0);
    // One list of keys per call of the handler, the empty one meaning that input closes. The
    // handler steps through them by index, so a close that should be ignored must not reach it, or
    // a later call would run past the end.
    std::vector<std::vector<std::string>> answers{{"\x1b", "\x1b"}, {"n"}, {}};
    std::size_t asked = 0;
    input.setCloseHandler([&]() { return answers[asked++]; });
    input.feed(quit());
    input.feed(quit());  // ignored: both Escs still wait
    EXPECT_EQ(asked, 1u);
    // One key is popped instead of draining, so that the next close arrives with half of the
    // answer still in the queue.
    EXPECT_EQ(printable(input.popKey()), "\\27");
    input.feed(quit());  // ignored: the second Esc still waits
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(printable(input.popKey()), "\\27");
    // Both Escs are gone now, so the handler is asked a second time and its "n" is queued.
    input.feed(quit());
    EXPECT_EQ(drain(input), (Keys{"n"}));
    input.feed(quit());
    EXPECT_EQ(asked, 3u);
    EXPECT_TRUE(input.closed());
}

}  // namespace
}  // namespace quillmark
