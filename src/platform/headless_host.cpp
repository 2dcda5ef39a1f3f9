// Placeholder until the owning change lands.
#include "platform/headless_host.h"
namespace quillmark {
HeadlessHost::HeadlessHost(std::uint8_t f) : flags_(f) {}
void HeadlessHost::pushKey(std::string k) { script_.push_back({std::move(k), 0}); }
void HeadlessHost::pushKeys(const std::vector<std::string>& ks) { for (auto& k : ks) pushKey(k); }
void HeadlessHost::pushFlagToggle(std::uint8_t b) { script_.push_back({"", b}); }
void HeadlessHost::applyToggles() {}
std::string HeadlessHost::takeKey() { if (script_.empty()) { starved_ = true; return ""; } auto k = script_.front().key; script_.pop_front(); return k; }
std::string HeadlessHost::waitForKey() { return takeKey(); }
void HeadlessHost::showFrame(const FrameView&) { ++framesShown_; }
void HeadlessHost::endRun(int s) { ended_ = true; exitStatus_ = s; }
}
