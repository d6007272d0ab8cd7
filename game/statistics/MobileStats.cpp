#include "game/statistics/MobileStats.h"

#include "game/utils/Log.h"

namespace nestora {

void MobileStats::init() { initialized_ = true; }

void MobileStats::trackError(const std::string& title, const std::string& text, const std::string& type) {
    Log::add("[MobileStats] " + title, text, "(" + type + ")");
}

void MobileStats::trackPayment(int32_t, const std::string&, const std::string&, int32_t) {}

void MobileStats::trackUse(const std::string&, const std::string&) {}

void MobileStats::pause() { paused_ = true; }

void MobileStats::resume() { paused_ = false; }

void MobileStats::resetForTests() {
    initialized_ = false;
    paused_ = false;
}

}  // namespace nestora
