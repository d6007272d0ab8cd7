#include "game/managers/RateBoxApp.h"

#include "game/mobile/Config.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

bool RateBoxApp::supported() {
    return Config::isAndroid || Config::isIOS;
}

void RateBoxApp::init() {
    if (!supported()) return;
    initialized_ = true;
}

void RateBoxApp::LaunchRateBox() {
    if (!supported() || !initialized_) return;
    ++launches_;
}

void RateBoxApp::resetRateBox() {
    if (!supported()) return;
    launches_ = 0;
    Log::add("RateBox => ", "Reset ratebox.");
}

void RateBoxApp::incrementEventCounter() {
    ++events_;
    Log::add("RateBox => ", "event " + std::to_string(events_));
}

void RateBoxApp::showRatingDialog(std::function<void()> next) {
    // The prompt never shows on this build, so it is never due.
    if (next) next();
}

void RateBoxApp::resetForTests() {
    initialized_ = false;
    launches_ = 0;
    events_ = 0;
}

namespace {
const vexel::TestReset resetsRateBoxApp{vexel::ResetStage::Services, &RateBoxApp::resetForTests};
}  // namespace

}  // namespace nestora
