// The headless host: scripted keys, a virtual clock that never sleeps, frames kept in memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"

namespace quillmark {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(std::uint8_t startFlags = 0x00);

    // Queue key strings: one character, or character 0 followed by a scan code.
    void pushKey(std::string key);
    void pushKeys(const std::vector<std::string>& keys);
    // A player's press of a lock key at this point of the script: toggles that bit of the flag byte.
    void pushFlagToggle(std::uint8_t bit);

    // True once the program asked for a key the script no longer had.
    bool starved() const { return starved_; }

    std::string takeKey() override;
    std::string waitForKey() override;
    bool inputClosed() const override { return starved_; }
    std::uint8_t keyboardFlags() const override { return flags_; }
    void setKeyboardFlags(std::uint8_t flags) override { flags_ = flags; }
    void showFrame(const FrameView& frame) override;
    std::chrono::microseconds now() override { return clock_; }
    void sleepFor(std::chrono::microseconds duration) override { clock_ += duration; }
    void endRun(int status) override;

    // The last frame shown, copied.
    DisplayMode lastMode() const { return lastMode_; }
    const std::vector<std::uint8_t>& lastPixels() const { return lastPixels_; }
    const std::vector<TextCell>& lastCells() const { return lastCells_; }
    std::uint64_t framesShown() const { return framesShown_; }
    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }

private:
    struct ScriptItem {
        std::string key;  // empty for a flag toggle
        std::uint8_t toggle = 0;
    };
    void applyToggles();

    std::deque<ScriptItem> script_;
    std::uint8_t flags_;
    bool starved_ = false;
    std::chrono::microseconds clock_{0};
    DisplayMode lastMode_ = DisplayMode::TextMode;
    std::vector<std::uint8_t> lastPixels_;
    std::vector<TextCell> lastCells_;
    std::uint64_t framesShown_ = 0;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace quillmark
