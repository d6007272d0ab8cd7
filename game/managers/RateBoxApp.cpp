/*
 * Decides whether the player may be asked to rate the app and turns the answer into lasting state.
 * init must run first: it sets isSuport, and the other calls do nothing with the component until
 * then. showRatingDialog parks the caller's callback in onClose_, and the component's listener,
 * onAnswer, later releases it through closePrompt. Both final answers raise isRate, which silences
 * the counters and the prompt from then on.
 */
#include "game/managers/RateBoxApp.h"

#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::function<void()> onClose_;

// A missing setting, one that is not a string, and any text other than exactly "yes" all count as
// no.
bool storedYes(const std::string& key) {
    auto value = SharedManager::getSetting(key);
    return value && value->is_string() && value->get<std::string>() == "yes";
}

void report(const std::string& decision) {
    MobileStats::trackEvent("action_rating_dialog", decision);
}

}  // namespace

// Returns a reference, so the platform code can put its component in place by assignment. That has
// to happen before init, which looks only once.
std::shared_ptr<IRateComponent>& RateBoxApp::component() {
    static std::shared_ptr<IRateComponent> c;
    return c;
}

RateTexts RateBoxApp::texts() {
    return {LangData::get("ratebox_title"), LangData::get("ratebox_msg"), LangData::get("ratebox_now"),
            LangData::get("ratebox_later"), LangData::get("ratebox_never")};
}

void RateBoxApp::init() {
    auto rating = component();
    if (!rating) {
        isSuport = false;
        Log::add("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    isSuport = true;
    isRate = storedYes("isRate");
    rating->setUp(APP_ID, texts(), 2, 5, 1, 3);
    rating->setAutoPrompt(false);
    // Never is stored under its own key but blocks through the same isRate flag. No listener is
    // needed then, since showRatingDialog will not open the prompt.
    if (storedYes("neverRate")) {
        isRate = true;
        return;
    }
    rating->setListener(onAnswer);
}

void RateBoxApp::LaunchRateBox() {
    if (!isSuport || isRate) return;
    component()->countLaunch();
}

void RateBoxApp::incrementEventCounter() {
    if (!isSuport || isRate) return;
    try {
        component()->countEvent();
    } catch (const std::exception& e) {
        Log::add("RateBox => ", "event counting failed:", e.what());
    }
}

void RateBoxApp::showRatingDialog(std::function<void()> onClose) {
    // A call made while a prompt is open runs its own callback at once and leaves the waiting
    // onClose_ untouched.
    if (isRate || !isSuport || isShow) {
        if (onClose) onClose();
        return;
    }
    const bool online = CorvaCoreMobile::instance().checkInternetConnect();
    const bool due = component()->conditionsMet();
    // Without a Config::iam the level counts as 0, below MIN_LEVEL. Level 9 is refused, level 10
    // passes.
    const int32_t level = Config::iam ? Config::iam->currentLvl() : 0;
    if (level >= MIN_LEVEL && online && due) {
        // The callback and isShow are set before show, so an answer that arrives during that call
        // already finds them.
        onClose_ = std::move(onClose);
        isShow = true;
        component()->show(texts());
        report("show_rating_dialog");
        return;
    }
    report("not_show_rating_dialog");
    if (onClose) onClose();
}

void RateBoxApp::closePrompt() {
    isShow = false;
    // isShow is cleared and the callback moved out before it runs, so a callback that asks for a
    // new prompt can store its own.
    if (auto done = std::move(onClose_)) done();
}

void RateBoxApp::onAnswer(RateAnswer answer) {
    switch (answer) {
        case RateAnswer::Rate:
            SharedManager::setSetting("isRate", "yes");
            isRate = true;
            report("did_rate");
            closePrompt();
            break;
        case RateAnswer::Later:
            resetRateBox();
            report("declined_to_rate");
            closePrompt();
            break;
        case RateAnswer::Never:
            SharedManager::setSetting("neverRate", "yes");
            isRate = true;
            report("will_never_rate");
            closePrompt();
            break;
        // Nothing is stored or reported, and isRate stays false, so a later call may ask again.
        case RateAnswer::NoNetwork:
            closePrompt();
            break;
        case RateAnswer::Displayed:
            isShow = true;
            break;
    }
}

void RateBoxApp::resetRateBox() {
    if (!isSuport) return;
    component()->reset();
    Log::add("RateBox => ", "Reset ratebox.");
}

void RateBoxApp::showInfo() {
    if (!isSuport) return;
    Log::add("RateBox => ",
             std::string("rated this version: ") + (component()->ratedThisVersion() ? "yes" : "no"),
             std::string("conditions met: ") + (component()->conditionsMet() ? "yes" : "no"));
}

void RateBoxApp::resetForTests() {
    isSuport = isRate = isShow = false;
    onClose_ = nullptr;
    // Drops the shared pointer itself; it does not call the component's own reset.
    component().reset();
}

namespace {
const vexel::TestReset resetsRateBoxApp{vexel::ResetStage::Services, &RateBoxApp::resetForTests};
}  // namespace

}  // namespace nestora
