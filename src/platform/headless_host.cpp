// The headless host: scripted keys and lock presses, a virtual clock, the last frame kept in memory.
#include "platform/headless_host.h"

#include <utility>

namespace quillmark {

HeadlessHost::HeadlessHost(std::uint8_t startFlags) : flags_(startFlags) {}

void HeadlessHost::pushKey(std::string key) {
    script_.push_back({std::move(key), 0});
}

void HeadlessHost::pushKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) pushKey(key);
}

void HeadlessHost::pushFlagToggle(std::uint8_t bit) {
    script_.push_back({"", bit});
}

// Lock presses take effect when the program reaches them in the script: before the key that follows
// them, and right after the key that precedes them.
void HeadlessHost::applyToggles() {
    while (!script_.empty() && script_.front().toggle != 0) {
        flags_ ^= script_.front().toggle;
        script_.pop_front();
    }
}

std::string HeadlessHost::takeKey() {
    applyToggles();
    if (script_.empty()) {
        starved_ = true;
        return "";
    }
    std::string key = std::move(script_.front().key);
    script_.pop_front();
    applyToggles();
    return key;
}

// The script is the whole future of the keyboard, so waiting is taking the next key.
std::string HeadlessHost::waitForKey() {
    if (starved_) return "";
    return takeKey();
}

void HeadlessHost::showFrame(const FrameView& frame) {
    lastMode_ = frame.mode;
    lastPixels_.assign(frame.pixels.begin(), frame.pixels.end());
    lastCells_.assign(frame.cells.begin(), frame.cells.end());
    ++framesShown_;
}

void HeadlessHost::endRun(int status) {
    ended_ = true;
    exitStatus_ = status;
}

}  // namespace quillmark
