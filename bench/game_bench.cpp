// Benchmarks of the game's drawing and of whole runs on a host that answers at once and never sleeps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <random>
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "persist/persist.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {
namespace {

// Keys from a queue; input counts as closed while the queue is empty, so a run stops where it waits.
class BenchHost final : public Host {
public:
    std::deque<std::string> keys;
    std::string takeKey() override { return next(); }
    std::string waitForKey() override { return next(); }
    bool inputClosed() const override { return keys.empty(); }
    std::uint8_t keyboardFlags() const override { return 0; }
    void setKeyboardFlags(std::uint8_t) override {}
    void showFrame(const FrameView& frame) override { benchmark::DoNotOptimize(frame.pixels.data()); }
    std::chrono::microseconds now() override { return clock_; }
    void sleepFor(std::chrono::microseconds d) override { clock_ += d; }
    void endRun(int) override {}

private:
    std::string next() {
        if (keys.empty()) return "";
        std::string key = std::move(keys.front());
        keys.pop_front();
        return key;
    }
    std::chrono::microseconds clock_{0};
};

// A scratch directory as the current one, so the progress file cases touch nothing of the user's.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/quillmark-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr && getcwd(previous_, sizeof previous_) != nullptr &&
            chdir(pattern) == 0) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() {
        std::remove("kribo12.sav");
        if (!path_.empty() && chdir(previous_) == 0) rmdir(path_.c_str());
    }

private:
    std::string path_;
    char previous_[4096] = {};
};

// The board as the run leaves it at its first key loop pass.
void setUpBoard(BenchHost& host) {
    resetRunState();
    host.keys = {"x"};
    installScreen(host);
    runGame();
}

void BM_ShowTitleScreen(benchmark::State& state) {
    BenchHost host;
    installScreen(host);
    for (auto _ : state) {
        (void)screen().setMode(GraphicsMode);
        showTitleScreen();
    }
}
BENCHMARK(BM_ShowTitleScreen)->Unit(benchmark::kMicrosecond);

// From the title key to the first pass of the key loop (the title screen itself included).
void BM_TitleAndBoardSetUp(benchmark::State& state) {
    BenchHost host;
    for (auto _ : state) setUpBoard(host);
}
BENCHMARK(BM_TitleAndBoardSetUp)->Unit(benchmark::kMicrosecond);

void BM_LetterGlyphs(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) {
        for (int letter = 1; letter <= 26; ++letter) {
            (void)screen().plot(at(100, 100), 7);
            benchmark::DoNotOptimize(screen().drawCommands("c=LetterColour;" + LetterGlyphs[letter]));
        }
    }
}
BENCHMARK(BM_LetterGlyphs)->Unit(benchmark::kMicrosecond);

void BM_DigitRow(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    std::string row;
    for (char digit : std::string("1234567891011")) row += DigitGlyphs[digit - '0'];
    for (auto _ : state) {
        (void)screen().plot(at(60, 40), 7);
        benchmark::DoNotOptimize(screen().drawCommands(row));
    }
}
BENCHMARK(BM_DigitRow)->Unit(benchmark::kMicrosecond);

// Erasing a cell that holds a letter: the letter is drawn outside the timing's main work only by
// measuring the pair and the letter alone; the erase is their difference.
void BM_DrawLetterThenEraseCell(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) {
        drawLetter("W");
        eraseCell();
    }
}
BENCHMARK(BM_DrawLetterThenEraseCell);

void BM_DrawLetter(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) drawLetter("W");
}
BENCHMARK(BM_DrawLetter);

// A cell with no letter is already all fill colour: the fill ends after three rows.
void BM_EraseEmptyCell(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) eraseCell();
}
BENCHMARK(BM_EraseEmptyCell);

void BM_ShowSolutionAndAdvert(benchmark::State& state) {
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) {
        host.keys = {"x"};
        showSolution();
    }
}
BENCHMARK(BM_ShowSolutionAndAdvert)->Unit(benchmark::kMicrosecond);

// 10,000 keys of play: moves, letters and erases, in a fixed pseudo-random order.
void BM_PlaySession(benchmark::State& state) {
    static const char* const Moves[] = {"\0H", "\0P", "\0K", "\0M"};
    std::mt19937 random(12);
    std::deque<std::string> session{"x"};
    for (int i = 0; i < 10000; ++i) {
        const int kind = static_cast<int>(random() % 10);
        if (kind < 5) {
            session.emplace_back(Moves[random() % 4], 2);
        } else if (kind < 9) {
            session.emplace_back(1, static_cast<char>('A' + random() % 26));
        } else {
            session.emplace_back(" ");
        }
    }
    BenchHost host;
    for (auto _ : state) {
        resetRunState();
        host.keys = session;
        installScreen(host);
        runGame();
    }
    state.counters["keys_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 10000), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaySession)->Unit(benchmark::kMillisecond);

void BM_SaveFullBoard(benchmark::State& state) {
    ScratchDirectory scratch;
    BenchHost host;
    setUpBoard(host);
    for (int cell = 1; cell <= WhiteCellCount; ++cell) CellEntries[cell] = std::string(1, 'A' + cell % 26);
    for (auto _ : state) saveProgress();
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

// Loading redraws every letter and answers the prompt with Continue.
void BM_LoadFullBoard(benchmark::State& state) {
    ScratchDirectory scratch;
    BenchHost host;
    setUpBoard(host);
    for (int cell = 1; cell <= WhiteCellCount; ++cell) CellEntries[cell] = std::string(1, 'A' + cell % 26);
    saveProgress();
    for (auto _ : state) {
        host.keys = {"c"};
        loadProgress();
    }
}
BENCHMARK(BM_LoadFullBoard)->Unit(benchmark::kMicrosecond);

// Files that are not a game the program wrote: each must load in about the time of a normal one
// (the 50 MB line is read to its end once, but only 125 bytes of it are kept).
enum class OddFile { FiftyMegabytesNoLineEnd, OnlyLineEnds, OneLineNoLineEnd, TenThousandDigitLineTwo };

void writeOddFile(OddFile kind) {
    std::ofstream out("kribo12.sav", std::ios::binary | std::ios::trunc);
    const std::string letters(WhiteCellCount, 'J');
    switch (kind) {
        case OddFile::FiftyMegabytesNoLineEnd: {
            const std::string block(1 << 20, 'J');
            for (int i = 0; i < 50; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
            break;
        }
        case OddFile::OnlyLineEnds:
            for (int i = 0; i < 5000; ++i) out << "\r\n";
            break;
        case OddFile::OneLineNoLineEnd:
            out << letters;
            break;
        case OddFile::TenThousandDigitLineTwo:
            out << letters << "\r\n" << std::string(10000, '7') << "\r\n";
            break;
    }
}

void BM_LoadOddFile(benchmark::State& state) {
    ScratchDirectory scratch;
    writeOddFile(static_cast<OddFile>(state.range(0)));
    BenchHost host;
    setUpBoard(host);
    for (auto _ : state) {
        host.keys = {"c"};
        loadProgress();
    }
}
BENCHMARK(BM_LoadOddFile)->ArgName("fifty_mb_no_line_end")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadOddFile)->ArgName("only_line_ends")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadOddFile)->ArgName("one_line_no_line_end")->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadOddFile)->ArgName("ten_thousand_digit_line_two")->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmark
