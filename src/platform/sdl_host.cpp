// The window host: SDL2 window and renderer, key translation, the private flag byte, paced waits.
#include "platform/sdl_host.h"

#include <iconv.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "platform/png_output.h"

namespace quillmark {

namespace {

std::string specialKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// The keypad's keys as the PC keyboard gives them with Num Lock off, and the character they type with it on.
struct KeypadKey {
    SDL_Scancode scancode;
    int scanCodeWithoutNumLock;  // 0: the key gives nothing
    char characterWithNumLock;
};
// clang-format off
constexpr std::array<KeypadKey, 11> KeypadKeys{{
    {SDL_SCANCODE_KP_7,      71, '7'},   // Home
    {SDL_SCANCODE_KP_8,      72, '8'},   // up
    {SDL_SCANCODE_KP_9,      73, '9'},   // PgUp
    {SDL_SCANCODE_KP_4,      75, '4'},   // left
    {SDL_SCANCODE_KP_5,       0, '5'},
    {SDL_SCANCODE_KP_6,      77, '6'},   // right
    {SDL_SCANCODE_KP_1,      79, '1'},   // End
    {SDL_SCANCODE_KP_2,      80, '2'},   // down
    {SDL_SCANCODE_KP_3,      81, '3'},   // PgDn
    {SDL_SCANCODE_KP_0,      82, '0'},   // Ins
    {SDL_SCANCODE_KP_PERIOD, 83, '.'},   // Del
}};
// clang-format on

// The Unicode characters of code page 437 bytes 128..255.
// clang-format off
constexpr std::array<char32_t, 128> Cp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};
// clang-format on

// Decodes one UTF-8 character at s[i]; returns its length, or 0 when the bytes there are not one.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t* out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *out = c;
    return length;
}

std::array<std::uint32_t, 16> paletteArgb() {
    std::array<std::uint32_t, 16> lut{};
    for (std::size_t i = 0; i < lut.size(); ++i) {
        const Rgb& c = VgaPalette[i];
        lut[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
    }
    return lut;
}

constexpr int TextPageHeight = TextModeRows * 16;

// Palette indices to ARGB8888, the hot path of every frame: two pixels per look-up of a 256-entry table
// of ready-made pairs, or, where the processor has SSSE3, sixteen pixels per step with a byte shuffle
// on each colour channel.
void indexedToArgbPairs(const std::uint8_t* in, std::uint32_t* out, std::size_t n,
                        const std::array<std::uint32_t, 16>& lut) {
    static const std::array<std::uint64_t, 256> pairs = [&lut] {
        std::array<std::uint64_t, 256> table{};
        for (std::size_t a = 0; a < 16; ++a) {
            for (std::size_t b = 0; b < 16; ++b) table[a | (b << 4)] = lut[a] | (std::uint64_t{lut[b]} << 32);
        }
        return table;
    }();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const std::uint64_t two = pairs[(in[i] & 0x0Fu) | ((in[i + 1] & 0x0Fu) << 4)];
        std::memcpy(out + i, &two, sizeof two);  // little-endian: the first pixel is the low half
    }
    for (; i < n; ++i) out[i] = lut[in[i] & 0x0F];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLMARK_HAVE_SSSE3_PATH 1
__attribute__((target("ssse3"))) void indexedToArgbSsse3(const std::uint8_t* in, std::uint32_t* out,
                                                         std::size_t n,
                                                         const std::array<std::uint32_t, 16>& lut) {
    alignas(16) std::uint8_t blue[16], green[16], red[16];
    for (std::size_t k = 0; k < 16; ++k) {
        blue[k] = static_cast<std::uint8_t>(lut[k]);
        green[k] = static_cast<std::uint8_t>(lut[k] >> 8);
        red[k] = static_cast<std::uint8_t>(lut[k] >> 16);
    }
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
    const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
    const __m128i alpha = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i low4 = _mm_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), low4);
        const __m128i pb = _mm_shuffle_epi8(b, p);
        const __m128i pg = _mm_shuffle_epi8(g, p);
        const __m128i pr = _mm_shuffle_epi8(r, p);
        // In memory an ARGB8888 pixel is B, G, R, A.
        const __m128i bg0 = _mm_unpacklo_epi8(pb, pg), bg1 = _mm_unpackhi_epi8(pb, pg);
        const __m128i ra0 = _mm_unpacklo_epi8(pr, alpha), ra1 = _mm_unpackhi_epi8(pr, alpha);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bg0, ra0));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bg0, ra0));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bg1, ra1));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bg1, ra1));
    }
    for (; i < n; ++i) out[i] = lut[in[i] & 0x0F];
}
#endif

// True when an OpenGL renderer is drawn by the processor (Mesa's llvmpipe, softpipe, swrast, as on a
// virtual display or a machine without a graphics driver).
bool rendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string_view name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!glGetString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* text = glGetString(GlRenderer);
    if (!text) return false;
    const std::string_view glName = reinterpret_cast<const char*>(text);
    return glName.find("llvmpipe") != std::string_view::npos ||
           glName.find("softpipe") != std::string_view::npos ||
           glName.find("Software Rasterizer") != std::string_view::npos ||
           glName.find("swrast") != std::string_view::npos;
}

// Starts SDL's video on the first driver that reaches a real display. The drivers that draw where nobody
// can see (offscreen, dummy) do not count: without a display the player must hear why, not stare at
// nothing. A driver named in SDL_VIDEODRIVER is SDL's own business and taken as it is.
bool initVideo(std::string* reason) {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        if (reason) *reason = SDL_GetError();
        return false;
    }
    std::string failures;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
            std::strcmp(name, "evdev") == 0) {
            continue;
        }
        if (!failures.empty()) failures += ", ";
        // Without any of these the Wayland library cannot connect either, but says so on standard
        // error itself, which would break the one line the player gets.
        if (std::strcmp(name, "wayland") == 0 && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
            SDL_getenv("WAYLAND_SOCKET") == nullptr && SDL_getenv("XDG_RUNTIME_DIR") == nullptr) {
            failures += "wayland not available";
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        failures += SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (reason) *reason = failures.empty() ? "no video driver" : failures;
    return false;
}

}  // namespace

KeyPress translateKeyDown(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, std::uint8_t flags) {
    // The keypad is told by its physical keys: layouts differ in what they call them, and the real
    // Num Lock, which X uses to pick their symbols, is not the program's.
    for (const KeypadKey& k : KeypadKeys) {
        if (k.scancode != scancode) continue;
        KeyPress press{KeyCommand::None, "", true};
        if (flags & FlagNumLock) {
            press.command = KeyCommand::Key, press.key = std::string(1, k.characterWithNumLock);
        } else if (k.scanCodeWithoutNumLock != 0) {
            press.command = KeyCommand::Key, press.key = specialKey(k.scanCodeWithoutNumLock);
        }
        return press;
    }
    const bool alt = (mod & KMOD_ALT) != 0;
    auto key = [](std::string s) { return KeyPress{KeyCommand::Key, std::move(s), false}; };
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (alt) return {KeyCommand::ToggleFullscreen, "", false};
            return key("\r");
        case SDLK_F11:
            return {KeyCommand::ToggleFullscreen, "", false};
        case SDLK_F12:
            return {KeyCommand::Screenshot, "", false};
        case SDLK_NUMLOCKCLEAR:
            return {KeyCommand::ToggleNumLock, "", false};
        case SDLK_CAPSLOCK:
            return {KeyCommand::ToggleCapsLock, "", false};
        case SDLK_ESCAPE:
            return key("\x1b");
        case SDLK_TAB:
            return key("\t");
        case SDLK_BACKSPACE:
            return key("\b");
        case SDLK_UP:
            return key(specialKey(72));
        case SDLK_DOWN:
            return key(specialKey(80));
        case SDLK_LEFT:
            return key(specialKey(75));
        case SDLK_RIGHT:
            return key(specialKey(77));
        case SDLK_HOME:
            return key(specialKey(71));
        case SDLK_END:
            return key(specialKey(79));
        case SDLK_PAGEUP:
            return key(specialKey(73));
        case SDLK_PAGEDOWN:
            return key(specialKey(81));
        case SDLK_INSERT:
            return key(specialKey(82));
        case SDLK_DELETE:
            return key(specialKey(83));
        default:
            break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return key(specialKey(59 + static_cast<int>(sym - SDLK_F1)));
    return {};
}

int cp437FromUnicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    for (std::size_t i = 0; i < Cp437High.size(); ++i) {
        if (Cp437High[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

char32_t unicodeFromCp437(std::uint8_t b) {
    if (b >= 0x80) return Cp437High[b - 0x80];
    return b;
}

std::vector<std::string> keysFromText(std::string_view utf8) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(utf8, i, &c);
        if (length == 0) {
            ++i;
            continue;
        }
        i += length;
        const int b = cp437FromUnicode(c);
        if (b >= 0) keys.emplace_back(1, static_cast<char>(b));
    }
    return keys;
}

ViewRect letterboxRect(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const int k = std::min(outputWidth / ScreenWidth, outputHeight / ScreenHeight);
    int w = 0;
    int h = 0;
    if (k >= 1) {
        w = ScreenWidth * k, h = ScreenHeight * k;
    } else if (outputWidth * 3 <= outputHeight * 4) {
        w = outputWidth, h = outputWidth * 3 / 4;
    } else {
        h = outputHeight, w = outputHeight * 4 / 3;
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

int initialWindowScale(int usableWidth, int usableHeight) {
    return std::max(1, std::min(usableWidth / ScreenWidth, usableHeight / ScreenHeight));
}

void convertIndexedPixels(const std::uint8_t* in, std::uint32_t* out, std::size_t n, bool vectorPath) {
    static const std::array<std::uint32_t, 16> lut = paletteArgb();
#ifdef QUILLMARK_HAVE_SSSE3_PATH
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (vectorPath && ssse3) {
        indexedToArgbSsse3(in, out, n, lut);
        return;
    }
#else
    (void)vectorPath;
#endif
    indexedToArgbPairs(in, out, n, lut);
}

int convertFrame(const FrameView& frame, std::uint32_t* out) {
    static const std::array<std::uint32_t, 16> lut = paletteArgb();
    if (frame.mode == DisplayMode::GraphicsMode) {
        const std::size_t n =
            std::min<std::size_t>(frame.pixels.size(), std::size_t{ScreenWidth} * ScreenHeight);
        convertIndexedPixels(frame.pixels.data(), out, n, true);
        return ScreenHeight;
    }
    const std::size_t cellCount =
        std::min<std::size_t>(frame.cells.size(), std::size_t{TextColumns} * TextModeRows);
    for (std::size_t i = 0; i < cellCount; ++i) {
        const TextCell cell = frame.cells[i];
        const std::uint32_t fg = lut[cell.attribute & 0x0F];
        const std::uint32_t bg = lut[(cell.attribute >> 4) & 0x07];
        const auto& glyph = Font8x16[cell.character];
        const std::size_t row = i / TextColumns;
        const std::size_t column = i % TextColumns;
        std::uint32_t* p = out + row * 16 * ScreenWidth + column * 8;
        for (int y = 0; y < 16; ++y, p += ScreenWidth) {
            const unsigned bits = glyph[static_cast<std::size_t>(y)];
            for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80u >> x)) ? fg : bg;
        }
    }
    return TextPageHeight;
}

std::string screenshotName(const std::tm& local) {
    char name[64];
    std::snprintf(name, sizeof name, "quillmark-%04d%02d%02d-%02d%02d%02d.png", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

std::string terminalPage(std::span<const TextCell> cells) {
    // The VGA colour order (blue first) against the ANSI one (red first).
    static constexpr std::array<int, 8> AnsiOf{0, 4, 2, 6, 1, 5, 3, 7};
    iconv_t cd = iconv_open("UTF-8", "CP437");
    std::string page;
    const std::size_t rows = cells.size() / TextColumns;
    for (std::size_t row = 0; row < rows; ++row) {
        const TextCell* line = cells.data() + row * TextColumns;
        std::size_t end = TextColumns;
        while (end > 0 && line[end - 1].character == ' ' && (line[end - 1].attribute & 0x70) == 0) --end;
        int current = -1;
        for (std::size_t col = 0; col < end; ++col) {
            const TextCell cell = line[col];
            if (cell.attribute != current) {
                current = cell.attribute;
                const int fg = cell.attribute & 0x0F;
                const int bg = (cell.attribute >> 4) & 0x07;
                char sgr[32];
                std::snprintf(sgr, sizeof sgr, "\x1b[0;%d;%d%sm", (fg < 8 ? 30 : 90) + AnsiOf[fg & 7],
                              40 + AnsiOf[bg], (cell.attribute & 0x80) ? ";5" : "");
                page += sgr;
            }
            const std::uint8_t b = cell.character;
            if (b < 0x20 || b == 0x7F) {
                page += ' ';
            } else if (b < 0x80) {
                page += static_cast<char>(b);
            } else {
                char in[1] = {static_cast<char>(b)};
                char out[8];
                char* inp = in;
                char* outp = out;
                std::size_t inLeft = 1;
                std::size_t outLeft = sizeof out;
                if (cd != reinterpret_cast<iconv_t>(-1) &&
                    iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1)) {
                    page.append(out, static_cast<std::size_t>(outp - out));
                } else {
                    page += '?';
                }
            }
        }
        page += "\x1b[0m\n";
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return page;
}

// --- KeyboardInput -------------------------------------------------------------------------------------

KeyboardInput::Action KeyboardInput::feed(const SDL_Event& event) {
    // The real keyboard types a keypad digit itself when its own Num Lock is on; that text comes right
    // after the key and is dropped, since the private Num Lock bit already decided what the key means.
    const bool dropText = dropKeypadText_;
    dropKeypadText_ = false;
    switch (event.type) {
        case SDL_KEYDOWN: {
            const SDL_Keysym& ks = event.key.keysym;
            const KeyPress press = translateKeyDown(ks.scancode, ks.sym, ks.mod, flags_);
            dropKeypadText_ = press.fromKeypad;
            switch (press.command) {
                case KeyCommand::Key:
                    if (!closed_) keys_.push_back({press.key, false});
                    return Action::None;
                case KeyCommand::ToggleFullscreen:
                    return event.key.repeat ? Action::None : Action::ToggleFullscreen;
                case KeyCommand::Screenshot:
                    return event.key.repeat ? Action::None : Action::Screenshot;
                case KeyCommand::ToggleNumLock:
                    // Before the seed the real state still holds the press, and the seed reads it.
                    if (!event.key.repeat && seeded_) flags_ ^= FlagNumLock;
                    return Action::None;
                case KeyCommand::ToggleCapsLock:
                    if (!event.key.repeat && seeded_) flags_ ^= FlagCapsLock;
                    return Action::None;
                case KeyCommand::None:
                    return Action::None;
            }
            return Action::None;
        }
        case SDL_TEXTINPUT: {
            std::vector<std::string> keys = keysFromText(event.text.text);
            if (dropText && keys.size() == 1) return Action::None;
            if (!closed_) {
                for (std::string& k : keys) keys_.push_back({std::move(k), false});
            }
            return Action::None;
        }
        case SDL_QUIT:
            requestClose();
            return Action::None;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go of in another window never come back up here: forget them, so that
                // Alt+Tab away and Enter on return is no Alt+Enter. The lock states stay.
                SDL_SetModState(
                    static_cast<SDL_Keymod>(SDL_GetModState() & (KMOD_NUM | KMOD_CAPS | KMOD_MODE)));
            }
            return Action::None;
        default:
            return Action::None;
    }
}

std::string KeyboardInput::popKey() {
    if (keys_.empty()) return "";
    QueuedKey k = std::move(keys_.front());
    keys_.pop_front();
    if (k.fromClose) --closeKeysWaiting_;
    return std::move(k.key);
}

void KeyboardInput::requestClose() {
    if (closed_ || closeKeysWaiting_ > 0) return;
    ++closeRequests_;
    std::vector<std::string> keys;
    if (closeHandler_) {
        keys = closeHandler_();
    } else if (closeRequests_ == 1) {
        keys.emplace_back("\x1b");
    }
    if (keys.empty()) {
        closed_ = true;
        keys_.clear();
        closeKeysWaiting_ = 0;
        return;
    }
    for (std::string& k : keys) keys_.push_back({std::move(k), true});
    closeKeysWaiting_ += static_cast<int>(keys.size());
}

void KeyboardInput::seedFlags(std::uint8_t flags) {
    if (seeded_) return;
    flags_ = flags;
    seeded_ = true;
}

// --- SdlHost -------------------------------------------------------------------------------------------

std::unique_ptr<SdlHost> SdlHost::open(std::string* reason) {
    // A crossword sits idle for long stretches: the screensaver may come on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!initVideo(reason)) return nullptr;
    std::unique_ptr<SdlHost> host(new SdlHost);
    SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, ScreenWidth, ScreenHeight};
    int scale = initialWindowScale(usable.w, usable.h);
    host->window_ = SDL_CreateWindow("QUILLMARK Crossword", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     ScreenWidth * scale, ScreenHeight * scale,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!host->window_) {
        if (reason) *reason = SDL_GetError();
        return nullptr;
    }
    // The title bar counts against the desktop too: one step smaller when the frame would not fit.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (scale > 1 && SDL_GetWindowBordersSize(host->window_, &top, &left, &bottom, &right) == 0 &&
        (ScreenHeight * scale + top + bottom > usable.h || ScreenWidth * scale + left + right > usable.w)) {
        --scale;
        SDL_SetWindowSize(host->window_, ScreenWidth * scale, ScreenHeight * scale);
        SDL_SetWindowPosition(host->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    host->argb_.assign(std::size_t{ScreenWidth} * ScreenHeight, 0xFF000000u);
    // On X11 the window has shared pixels of its own (MIT-SHM), and the picture is scaled into them here.
    // A renderer would gain little: under a virtual display or without a graphics driver its OpenGL is
    // Mesa's software one, which costs about 180 ms and a pool of threads to start only to be thrown
    // away, and even on a real graphics card it saves only the scaling, a few milliseconds for a changed
    // frame at 4K, while a crossword changes its frame only on keys. The hint keeps SDL from making a
    // test OpenGL context of its own to decide how to back the window's pixels.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::uint32_t windowFormat = SDL_GetWindowPixelFormat(host->window_);
    if (driver != nullptr && std::strcmp(driver, "x11") == 0 &&
        (windowFormat == SDL_PIXELFORMAT_RGB888 || windowFormat == SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(host->window_);
        // Both formats hold a pixel as the converted frame does, B, G, R and a byte the display ignores
        // or takes as opaque.
        host->useSurface_ = surface != nullptr && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                                                   surface->format->format == SDL_PIXELFORMAT_ARGB8888);
    }
    if (!host->useSurface_) {
        // No vsync: waiting for a refresh spins on some systems, and the program waits in the event queue.
        host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_ACCELERATED);
        if (host->renderer_ && rendersInSoftware(host->renderer_)) {
            SDL_DestroyRenderer(host->renderer_);
            host->renderer_ = nullptr;
        }
        if (!host->renderer_) {
            // SDL's own software renderer draws straight into the window's shared memory, far cheaper
            // than a graphics library emulated on the processor.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!host->renderer_) {
            if (reason) *reason = SDL_GetError();
            return nullptr;
        }
        // A window without alpha takes the converted pixels as they are (its unused byte is their alpha),
        // which spares SDL's software renderer a conversion of every pixel it stretches.
        const std::uint32_t textureFormat =
            windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        host->texture_ = SDL_CreateTexture(host->renderer_, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                           ScreenWidth, ScreenHeight);
        if (!host->texture_) {
            if (reason) *reason = SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureScaleMode(host->texture_, SDL_ScaleModeNearest);
    }
    SDL_EnableScreenSaver();
    SDL_StartTextInput();
    // Shown only now: choosing the renderer may have made the window anew.
    SDL_ShowWindow(host->window_);
    host->render();
    host->pumpEvents(0);
    return host;
}

SdlHost::~SdlHost() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlHost::pumpEvents(int timeoutMs) {
    // One look at the display connection per call: the queue is then drained without looking again.
    SDL_Event event;
    if (timeoutMs > 0) {
        if (SDL_WaitEventTimeout(&event, timeoutMs)) handleEvent(event);
    } else {
        SDL_PumpEvents();
    }
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(event);
}

void SdlHost::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                input_.feed(event);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
                render();
                break;
            default:
                break;
        }
        return;
    }
    if (renderer_ && (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)) {
        SDL_UpdateTexture(texture_, nullptr, argb_.data(), ScreenWidth * 4);
        render();
        return;
    }
    switch (input_.feed(event)) {
        case KeyboardInput::Action::ToggleFullscreen:
            toggleFullscreen();
            break;
        case KeyboardInput::Action::Screenshot:
            writeScreenshot();
            break;
        case KeyboardInput::Action::None:
            break;
    }
}

void SdlHost::render() {
    if (useSurface_) {
        surface_ = nullptr;  // drawn anew, bars and all
        presentSurface(ViewRect{0, 0, ScreenWidth, pictureHeight_});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        const ViewRect r = letterboxRect(w, h);
        const SDL_Rect src{0, 0, ScreenWidth, pictureHeight_};
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(renderer_, texture_, &src, &dst);
    }
    SDL_RenderPresent(renderer_);
}

namespace {

// The picture pixel each of `to` output pixels shows when `from` picture pixels are stretched over them:
// the one under the output pixel's centre, as a graphics card samples it; at a whole multiple k that is
// simply output pixel / k.
void nearestSources(int from, int to, std::vector<int>* sources) {
    sources->resize(static_cast<std::size_t>(std::max(to, 0)));
    if (to <= 0 || from <= 0) return;
    for (int i = 0; i < to; ++i) {
        const auto source = (std::int64_t{2} * i + 1) * from / (std::int64_t{2} * to);
        (*sources)[static_cast<std::size_t>(i)] = static_cast<int>(std::min<std::int64_t>(source, from - 1));
    }
}

// The first output pixel whose (ascending) source is `source` or later.
int firstShowing(const std::vector<int>& sources, int source) {
    return static_cast<int>(std::lower_bound(sources.begin(), sources.end(), source) - sources.begin());
}

}  // namespace

void NearestScaler::setLayout(int pictureHeight, const ViewRect& view) {
    view_ = view;
    nearestSources(ScreenWidth, view.w, &columnSource_);
    nearestSources(pictureHeight, view.h, &rowSource_);
}

ViewRect NearestScaler::draw(const std::uint32_t* picture, const ViewRect& part, std::uint32_t* out,
                             std::ptrdiff_t pitch) const {
    if (part.w <= 0 || part.h <= 0) return {};
    const int x0 = firstShowing(columnSource_, part.x);
    const int x1 = firstShowing(columnSource_, part.x + part.w);
    const int y0 = firstShowing(rowSource_, part.y);
    const int y1 = firstShowing(rowSource_, part.y + part.h);
    if (x1 <= x0 || y1 <= y0) return {};
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = out + y * pitch;
        const int source = rowSource_[static_cast<std::size_t>(y)];
        // Rows that show the same picture row are copies of the first of them.
        if (y > y0 && rowSource_[static_cast<std::size_t>(y - 1)] == source) {
            std::memcpy(row + x0, row - pitch + x0, static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        const std::uint32_t* in = picture + static_cast<std::ptrdiff_t>(source) * ScreenWidth;
        for (int x = x0; x < x1; ++x) row[x] = in[columnSource_[static_cast<std::size_t>(x)]];
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ViewRect changedPart(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    const std::size_t frameSize = std::size_t{ScreenWidth} * ScreenHeight;
    if (before.size() < frameSize || after.size() < frameSize) return {0, 0, ScreenWidth, ScreenHeight};
    int top = ScreenHeight, bottom = 0, left = ScreenWidth, right = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* a = before.data() + std::size_t{ScreenWidth} * static_cast<unsigned>(y);
        const std::uint8_t* b = after.data() + std::size_t{ScreenWidth} * static_cast<unsigned>(y);
        if (std::memcmp(a, b, ScreenWidth) == 0) continue;
        top = std::min(top, y), bottom = y + 1;
        int l = 0;
        while (a[l] == b[l]) ++l;
        int r = ScreenWidth;
        while (a[r - 1] == b[r - 1]) --r;
        left = std::min(left, l), right = std::max(right, r);
    }
    if (top >= bottom) return {};
    return {left, top, right - left, bottom - top};
}

void SdlHost::presentSurface(ViewRect dirty) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s == nullptr) return;
    const bool layoutChanged = s != surface_ || s->w != surfaceWidth_ || s->h != surfaceHeight_ ||
                               pictureHeight_ != layoutPictureHeight_;
    if (!layoutChanged && (dirty.w <= 0 || dirty.h <= 0)) return;  // nothing on screen changes
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    if (layoutChanged) {
        surface_ = s, surfaceWidth_ = s->w, surfaceHeight_ = s->h, layoutPictureHeight_ = pictureHeight_;
        const ViewRect v = letterboxRect(s->w, s->h);
        scaler_.setLayout(pictureHeight_, v);
        // The bars are black once per layout; the frames after it draw only the picture's changes.
        const std::array<SDL_Rect, 4> bars{{
            {0, 0, s->w, v.y},
            {0, v.y + v.h, s->w, s->h - v.y - v.h},
            {0, v.y, v.x, v.h},
            {v.x + v.w, v.y, s->w - v.x - v.w, v.h},
        }};
        const std::uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(s, &bar, black);
        }
        dirty = ViewRect{0, 0, ScreenWidth, pictureHeight_};
    }
    const ViewRect& v = scaler_.view();
    const std::ptrdiff_t pitch = s->pitch / 4;
    std::uint32_t* origin = static_cast<std::uint32_t*>(s->pixels) + v.y * pitch + v.x;
    const ViewRect drawn = scaler_.draw(argb_.data(), dirty, origin, pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (layoutChanged) {
        SDL_UpdateWindowSurface(window_);
    } else if (drawn.w > 0 && drawn.h > 0) {
        const SDL_Rect changed{v.x + drawn.x, v.y + drawn.y, drawn.w, drawn.h};
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }
}

void SdlHost::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    render();
}

void SdlHost::writeScreenshot() {
    if (!haveFrame_) return;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string name = screenshotName(local);
    // Written under another name first, so that nobody ever sees half a picture under the real one.
    const std::string partial = name + ".part";
    std::string reason;
    if (!writePng(lastFrame(), partial, &reason)) {
        std::fprintf(stderr, "quillmark: could not write the screenshot %s: %s\n", name.c_str(),
                     reason.c_str());
        std::remove(partial.c_str());
        return;
    }
    if (std::rename(partial.c_str(), name.c_str()) != 0) {
        std::fprintf(stderr, "quillmark: could not write the screenshot %s: %s\n", name.c_str(),
                     std::strerror(errno));
        std::remove(partial.c_str());
    }
}

void SdlHost::setIcon(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

FrameView SdlHost::lastFrame() const {
    return FrameView{lastMode_, lastPixels_, lastCells_};
}

void SdlHost::seedFlagsIfNeeded() const {
    if (input_.flagsSeeded()) return;
    // Read as late as possible: the window has had its focus by then, and with it the real lock state.
    SDL_PumpEvents();
    const SDL_Keymod mod = SDL_GetModState();
    std::uint8_t flags = 0;
    if (mod & KMOD_NUM) flags |= FlagNumLock;
    if (mod & KMOD_CAPS) flags |= FlagCapsLock;
    input_.seedFlags(flags);
}

std::uint8_t SdlHost::keyboardFlags() const {
    seedFlagsIfNeeded();
    return input_.flags();
}

void SdlHost::setKeyboardFlags(std::uint8_t flags) {
    input_.setFlags(flags);
}

std::string SdlHost::takeKey() {
    pumpEvents(0);
    // The key loop asks without pause; after one empty answer the next question waits in the event
    // queue, which wakes at once for a key or a window event and keeps the waiting game off the processor.
    if (!input_.hasKey() && !input_.closed() && emptyPolls_ > 0) pumpEvents(100);
    if (input_.hasKey()) {
        emptyPolls_ = 0;
        return input_.popKey();
    }
    ++emptyPolls_;
    return "";
}

std::string SdlHost::waitForKey() {
    for (;;) {
        pumpEvents(0);
        if (input_.hasKey()) {
            emptyPolls_ = 0;
            return input_.popKey();
        }
        if (input_.closed()) return "";
        pumpEvents(500);
    }
}

void SdlHost::showFrame(const FrameView& frame) {
    // The part of the picture that differs from the frame on screen: a key changes a cell or two, and
    // only those reach the window. A change of mode or size is the whole picture.
    ViewRect dirty{0, 0, ScreenWidth, ScreenHeight};
    if (useSurface_ && haveFrame_ && frame.mode == DisplayMode::GraphicsMode &&
        lastMode_ == DisplayMode::GraphicsMode) {
        dirty = changedPart(lastPixels_, frame.pixels);
    }
    lastMode_ = frame.mode;
    lastPixels_.assign(frame.pixels.begin(), frame.pixels.end());
    lastCells_.assign(frame.cells.begin(), frame.cells.end());
    haveFrame_ = true;
    emptyPolls_ = 0;
    pictureHeight_ = convertFrame(frame, argb_.data());
    if (useSurface_) {
        dirty.h = std::min(dirty.h, pictureHeight_ - dirty.y);
        presentSurface(dirty);
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, argb_.data(), ScreenWidth * 4);
    render();
}

std::chrono::microseconds SdlHost::now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SdlHost::sleepFor(std::chrono::microseconds duration) {
    // Paced waits end early for a key or a close, so a blinking prompt never holds a key back.
    const auto deadline = now() + duration;
    for (;;) {
        if (input_.hasKey() || input_.closed()) return;
        const auto left = deadline - now();
        if (left <= std::chrono::microseconds{0}) return;
        // Rounded up: a wait that ends a fraction of a millisecond late costs nothing, a spin does.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pumpEvents(static_cast<int>(std::min<long long>(ms, 500)));
    }
}

void SdlHost::endRun(int status) {
    ended_ = true;
    exitStatus_ = status;
}

}  // namespace quillmark
