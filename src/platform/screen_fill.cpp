// Screen: the flood fill, run by run, with a first-in first-out ring of pending runs.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster.h"
#include "platform/screen.h"

namespace quillmark {

namespace {

// The fill spends its time looking for the ends of short runs and asking whether a run already has the
// fill colour; between scattered border pixels the rule comes back to each run about ten times, nearly
// always to find it filled already (and then paints nothing: that would change no pixel). Both questions
// are answered for 64 pixels at once: 64 pixels of a row are turned into two bit masks (bit i is pixel
// base + i), one of border pixels and one of pixels that are not the fill colour, and the masks are
// searched with bit scans.
using Bits = std::uint64_t;

#if defined(__SSE2__)
// The masks of the 64 pixels from p.
FillChunk scanChunk(const std::uint8_t* p, std::uint8_t border, std::uint8_t fill, std::uint32_t stamp) {
    const __m128i b = _mm_set1_epi8(static_cast<char>(border));
    const __m128i f = _mm_set1_epi8(static_cast<char>(fill));
    Bits isBorder = 0, isFill = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        isBorder |= static_cast<Bits>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, b))))
                    << (16 * i);
        isFill |= static_cast<Bits>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, f))))
                  << (16 * i);
    }
    return {isBorder, ~isFill, stamp};
}
#else
// Eight pixels a 64-bit word: 0x80 marks each zero byte exactly (the additions cannot carry), and a
// multiplication gathers the eight marks into eight bits, byte j giving bit j.
constexpr Bits Low7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr Bits Gather = 0x0102040810204080ULL;
Bits equalBits(const std::uint8_t* p, std::uint8_t colour) {
    Bits w = 0;
    for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
    w ^= 0x0101010101010101ULL * colour;
    const Bits zero = ~(((w & Low7) + Low7) | w | Low7);
    return ((zero >> 7) * Gather) >> 56;
}
// The masks of the 64 pixels from p.
FillChunk scanChunk(const std::uint8_t* p, std::uint8_t border, std::uint8_t fill, std::uint32_t stamp) {
    Bits isBorder = 0, isFill = 0;
    for (int i = 0; i < 8; ++i) {
        isBorder |= equalBits(p + 8 * i, border) << (8 * i);
        isFill |= equalBits(p + 8 * i, fill) << (8 * i);
    }
    return {isBorder, ~isFill, stamp};
}
#endif

// Bits a..b (0 <= a <= b <= 63).
constexpr Bits bitRange(int a, int b) {
    return (~Bits{0} >> (63 - b)) & (~Bits{0} << a);
}

// The masks of one row, one 64-pixel chunk at a time (the row is a whole number of chunks), made when
// the fill first looks at a chunk and kept true as runs are painted, so the many entries that search the
// same pixels again (short runs between scattered border pixels) read bits instead of bytes.
class RowMasks {
public:
    RowMasks(std::uint8_t* row, FillChunk* chunks, std::uint32_t stamp, std::uint8_t border,
             std::uint8_t fill)
        : row_(row), chunks_(chunks), stamp_(stamp), border_(border), fill_(fill) {}

    // Paints left..right and keeps the masks of its chunks true; a chunk without masks yet gets them
    // from the painted pixels when it is first looked at.
    void paint(int left, int right) {
        raster::UnsafeHorizontalRun(row_, left, right, fill_);
        for (int c = left >> 6; c <= right >> 6; ++c) {
            FillChunk& k = chunks_[c];
            if (k.stamp != stamp_) continue;
            const Bits run = bitRange(c == left >> 6 ? left & 63 : 0, c == right >> 6 ? right & 63 : 63);
            k.notFill &= ~run;
            // Painting in the border colour makes the run border.
            if (fill_ == border_) k.border |= run;
        }
    }

    // The first pixel of x..last that is not border, or last + 1.
    int skipBorder(int x, int last) {
        while (x <= last) {
            const int c = x >> 6;
            Bits open = ~chunk(c).border & (~Bits{0} << (x & 63));
            if (c == last >> 6) open &= bitRange(0, last & 63);
            if (open) return (c << 6) + std::countr_zero(open);
            x = (c + 1) << 6;
        }
        return last + 1;
    }

    // The last pixel before the next border pixel at or right of x (x itself is not border), no further
    // than last. changed is set when a pixel of x..that end is not yet the fill colour.
    int runEnd(int x, int last, bool& changed) {
        const int lastChunk = last >> 6;
        // Past last counts as a stop.
        const Bits beyond = (last & 63) == 63 ? 0 : ~Bits{0} << ((last & 63) + 1);
        int c = x >> 6;
        FillChunk w = chunk(c);
        Bits from = ~Bits{0} << (x & 63);
        Bits other = 0;
        for (;;) {
            const Bits stops = (w.border & from) | (c == lastChunk ? beyond : 0);
            if (stops) {
                // Only the pixels before the stop belong to the run.
                const int k = std::countr_zero(stops);
                other |= w.notFill & from & ((Bits{1} << k) - 1);
                changed = other != 0;
                return (c << 6) + k - 1;
            }
            other |= w.notFill & from;
            if (c == lastChunk) break;
            ++c;
            // A run that goes on into a chunk without masks is likely long (a whole row of an open
            // area): its bytes are searched straight, which is quicker than making masks read once.
            if (chunks_[c].stamp != stamp_) {
                const int end = byteRunEnd(c << 6, last);
                changed = other != 0 || anyOther(c << 6, end);
                return end;
            }
            w = chunks_[c];
            from = ~Bits{0};
        }
        changed = other != 0;
        return last;
    }

    // The first pixel of the run that continues left from x (pixel x - 1 onwards), no further left than
    // first. changed is set when a pixel left of x that joins the run is not yet the fill colour.
    int runStart(int x, int first, bool& changed) {
        Bits other = 0;
        while (x > first) {
            const int c = (x - 1) >> 6;
            const int o = (x - 1) & 63;
            const FillChunk w = chunk(c);
            Bits stops = w.border & bitRange(0, o);
            // Left of first counts as a stop.
            if (c == first >> 6 && (first & 63) > 0) stops |= bitRange(0, (first & 63) - 1);
            if (stops) {
                const int k = 63 - std::countl_zero(stops);
                // Only the pixels right of the stop belong to the run.
                if (k < o) other |= w.notFill & bitRange(k + 1, o);
                changed = other != 0;
                return (c << 6) + k + 1;
            }
            other |= w.notFill & bitRange(0, o);
            x = c << 6;
        }
        changed = other != 0;
        return first;
    }

private:
    int byteRunEnd(int x, int last) const {
        const void* hit = std::memchr(row_ + x, border_, static_cast<std::size_t>(last - x + 1));
        return hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row_) - 1 : last;
    }
    bool anyOther(int left, int right) const {
        unsigned differ = 0;
        for (int x = left; x <= right; ++x) differ |= static_cast<unsigned>(row_[x] ^ fill_);
        return differ != 0;
    }

    // By value: a chunk just made is used from registers, not read back from where it was stored.
    FillChunk chunk(int c) {
        FillChunk& k = chunks_[c];
        if (k.stamp == stamp_) return k;
        const FillChunk made = scanChunk(row_ + (c << 6), border_, fill_, stamp_);
        // Field by field, so the masks go straight from registers to memory.
        k.border = made.border;
        k.notFill = made.notFill;
        k.stamp = made.stamp;
        return made;
    }

    std::uint8_t* row_;
    FillChunk* chunks_;
    std::uint32_t stamp_;
    std::uint8_t border_, fill_;
};
static_assert(ScreenWidth % 64 == 0, "rows are whole chunks");

// The same searches over the bytes of a row, for a row the fill has not searched before: making masks
// pays only when the same pixels are searched again (between scattered border pixels a row is searched
// many times; in an open area or a board cell about once).
class RowBytes {
public:
    RowBytes(std::uint8_t* row, std::uint8_t border, std::uint8_t fill)
        : row_(row), border_(border), fill_(fill) {}

    // No chunk of a row searched for the first time has masks yet, so there are none to keep true.
    void paint(int left, int right) { raster::UnsafeHorizontalRun(row_, left, right, fill_); }

    int skipBorder(int x, int last) const {
        while (x <= last && row_[x] == border_) ++x;
        return x;
    }

    int runEnd(int x, int last, bool& changed) const {
        const void* hit = std::memchr(row_ + x, border_, static_cast<std::size_t>(last - x + 1));
        const int end = hit ? static_cast<int>(static_cast<const std::uint8_t*>(hit) - row_) - 1 : last;
        changed = anyOther(x, end);
        return end;
    }

    int runStart(int x, int first, bool& changed) const {
        int start = x;
        while (start > first && row_[start - 1] != border_) --start;
        changed = start < x && anyOther(start, x - 1);
        return start;
    }

private:
    bool anyOther(int left, int right) const {
        unsigned differ = 0;
        for (int x = left; x <= right; ++x) differ |= static_cast<unsigned>(row_[x] ^ fill_);
        return differ != 0;
    }

    std::uint8_t* row_;
    std::uint8_t border_, fill_;
};

// Processes one entry whose parent run is left..right, over the row it spreads into (searched through
// row); entry(from, to, direction) adds a work entry on that row and is false when the list cannot grow.
// A run that was already all fill colour is not painted again: it would not change a pixel.
template <class Row, class AddEntry>
Failure spreadInto(Row& row, int left, int right, int direction, const Viewport& v, AddEntry&& entry) {
    int x = row.skipBorder(left, right);
    if (x > right) return Failure::None;

    // The first child may reach beyond the parent on both sides. It reaches left of left only when x is
    // left itself (otherwise pixel x - 1 was passed over as border), so the left part's change is what the
    // search for the run's start saw.
    bool leftChanged = false, rightChanged = false;
    const int childLeft = x > left ? x : row.runStart(x, v.xmin, leftChanged);
    int childRight = row.runEnd(x, v.xmax, rightChanged);
    const bool changed = leftChanged || rightChanged;
    if (changed) row.paint(childLeft, childRight);
    if (changed && !entry(childLeft, childRight, direction)) return Failure::OutOfMemory;
    // An overhang of two pixels or more turns back to the parent's row; one pixel would meet the border
    // there.
    if (childLeft <= left - 2 && leftChanged && !entry(childLeft, left - 1, -direction))
        return Failure::OutOfMemory;

    // Further children start right of a border pixel, so they never reach left of it.
    while (childRight < right) {
        x = row.skipBorder(childRight + 1, right);
        if (x > right) break;
        bool childChanged = false;
        childRight = row.runEnd(x, v.xmax, childChanged);
        if (childChanged) {
            row.paint(x, childRight);
            if (!entry(x, childRight, direction)) return Failure::OutOfMemory;
        }
    }
    // The right overhang goes back whether or not it changed.
    if (childRight >= right + 2 && !entry(right + 2, childRight, -direction)) return Failure::OutOfMemory;
    return Failure::None;
}

}  // namespace

// The ring's size is a power of two, so an index wraps with a mask.
bool Screen::growFillRing() {
    if (fillCount_ >= fillRingLimit_) return false;
    std::vector<FillEntry> bigger;
    try {
        bigger.resize(std::max<std::size_t>(256, fillRing_.size() * 2));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < fillCount_; ++i)
        bigger[i] = fillRing_[(fillHead_ + i) & (fillRing_.size() - 1)];
    fillRing_.swap(bigger);
    fillHead_ = 0;
    return true;
}

// Small enough to be inlined into the search; growing is the rare case.
bool Screen::pushFill(FillEntry entry) {
    if (fillCount_ == fillRing_.size() && !growFillRing()) [[unlikely]]
        return false;
    if (fillCount_ >= fillRingLimit_) return false;
    fillRing_[(fillHead_ + fillCount_) & (fillRing_.size() - 1)] = entry;
    ++fillCount_;
    return true;
}

// Processes one entry: the parent run left..right of row spreads into the next row in direction.
Failure Screen::spreadFill(int left, int right, int row, int direction, std::uint8_t fill,
                           std::uint8_t border) {
    const int y = row + direction;
    if (y < viewport.ymin || y > viewport.ymax) return Failure::None;
    std::uint8_t* pixels = raster::rowAt(pixels_.data(), y);
    auto entry = [&](int from, int to, int dir) {
        return pushFill({static_cast<std::int16_t>(from), static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(to - from + 1), static_cast<std::int8_t>(dir)});
    };
    if (fillRowSeen_[static_cast<std::size_t>(y)] != fillStamp_) {
        fillRowSeen_[static_cast<std::size_t>(y)] = fillStamp_;
        RowBytes bytes(pixels, border, fill);
        return spreadInto(bytes, left, right, direction, viewport, entry);
    }
    RowMasks masks(pixels, rowChunks(y), fillStamp_, border, fill);
    return spreadInto(masks, left, right, direction, viewport, entry);
}

Failure Screen::fillFrom(int sx, int sy, int fill, int border) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto f = raster::drawColour(fill);
    const auto b = raster::drawColour(border);
    if (!f || !b) return Failure::IllegalFunctionCall;
    if (!insideViewport(sx, sy)) return Failure::None;
    std::uint8_t* seedRow = raster::rowAt(pixels_.data(), sy);
    if (seedRow[sx] == *b) return Failure::None;

    dirty_ = true;
    fillHead_ = fillCount_ = 0;
    // A new stamp makes every chunk's masks out of date: the pixels may have changed since the last fill.
    if (++fillStamp_ == 0) {
        for (FillChunk& k : fillChunks_) k.stamp = 0;
        std::fill(fillRowSeen_.begin(), fillRowSeen_.end(), 0);
        fillStamp_ = 1;
    }
    // The seed's run always spreads, up at once and down from the list, even when it was all fill colour.
    fillRowSeen_[static_cast<std::size_t>(sy)] = fillStamp_;
    RowBytes seed(seedRow, *b, *f);
    bool unused = false;
    const int left = seed.runStart(sx, viewport.xmin, unused);
    const int right = seed.runEnd(sx, viewport.xmax, unused);
    seed.paint(left, right);
    if (!pushFill({static_cast<std::int16_t>(left), static_cast<std::int16_t>(sy),
                   static_cast<std::int16_t>(right - left + 1), 1}))
        return Failure::OutOfMemory;
    if (Failure r = spreadFill(left, right, sy, -1, *f, *b); r != Failure::None) return r;
    while (fillCount_ > 0) {
        // Field by field: an entry pushed a moment ago is still on its way to memory in pieces, and a
        // load of the whole entry would have to wait for them all.
        const FillEntry& e = fillRing_[fillHead_];
        const int left = e.left, row = e.row, length = e.length, direction = e.direction;
        fillHead_ = (fillHead_ + 1) & (fillRing_.size() - 1);
        --fillCount_;
        if (Failure r = spreadFill(left, left + length - 1, row, direction, *f, *b); r != Failure::None)
            return r;
    }
    return Failure::None;
}

Failure Screen::paint(Point p, int fill, std::optional<int> border) {
    if (mode != GraphicsMode) return Failure::IllegalFunctionCall;
    const auto f = raster::drawColour(fill);
    const auto b = raster::drawColour(border.value_or(fill));
    if (!f || !b) return Failure::IllegalFunctionCall;
    Pixel seed;
    if (Failure r = resolvePoint(p, seed); r != Failure::None) return r;
    drawingColour = *f;
    return fillFrom(seed.x, seed.y, *f, *b);
}

}  // namespace quillmark
