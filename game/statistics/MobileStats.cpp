/*
 * Turns game events, launches, errors and memory figures into calls on KontagentApiWrapper, and
 * passes launches and named events to an install tracker when one exists. init() has to succeed
 * first: it picks the key, decides whether this is a first start, starts the sampling timer and
 * sets inited_, the flag that trackEvent(), takeSample() and trackLaunch() test. The event helpers
 * only arrange their arguments and go through trackEvent(), which keeps exceptions away from
 * gameplay code. trackLaunch() belongs after init(), because it stores the "uid" whose absence
 * init() reads as a first start.
 */
#include "game/statistics/MobileStats.h"

#include <cmath>
#include <cstdio>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/FPSCounter.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"
#include "vexel/services/ProcessMemory.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {

vexel::KeyValueStore& uinfo() {
    return vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE);
}

// Declared so that static destruction, which runs in reverse, drops the tick subscription before
// the timer it listens to. resetForTests() keeps the same order.
std::unique_ptr<IInstallTracker> tracker_;
std::unique_ptr<vexel::Timer> timer_;
vexel::Subscription timerTick_;

std::string levelText(int32_t level) {
    return std::to_string(level);
}

}  // namespace

// Handed out by reference so that the keys can be filled in beforehand; init() copies the one it
// needs, so a later change has no effect on that run.
AnalyticsKeys& MobileStats::keys() {
    static AnalyticsKeys k;
    return k;
}

InstallTrackerFactory& MobileStats::installTrackerFactory() {
    static InstallTrackerFactory factory;
    return factory;
}

std::string MobileStats::analyticsUserId(const std::string& hashedDeviceId) {
    return KroSocApi::KT_network_user_id(hashedDeviceId);
}

// Reads as level 0 while no player record is loaded, so events can be reported before then.
int32_t MobileStats::currentFullLevel() {
    return Config::iam ? Config::iam->currentLvl() : 0;
}

void MobileStats::init() {
    if (initCalled_) return;
    // Set before the work starts, so a failed init() is not tried again: inited_ then stays false
    // and events are dropped for the rest of the run.
    initCalled_ = true;
    try {
        const std::string key = Config::isIOS       ? keys().ios
                                : Config::isAndroid ? keys().android
                                                    : keys().desktop;
        KontagentApiWrapper::DEV_API_KEY = key;
        const std::string deviceId = DeviceInfo::instance().getOpenUDID();
        auto& store = uinfo();
        // Only read here; trackLaunch() writes it. A run that ends between the two leaves "uid"
        // unset, so the next start counts as the first again and "install_at" is overwritten.
        if (!store.get("uid")) {
            is_first_lunch = true;
            store.set("install_at", vexel::clock().epochMs());
            store.flush();
        }
        auto& wrapper = KontagentApiWrapper::instance();
        wrapper.trackAppStart(is_first_lunch);
        wrapper.setUserId(analyticsUserId(deviceId));
        timer_ = std::make_unique<vexel::Timer>(PERFORMANCE_PERIOD_MS);
        timerTick_ = timer_->onTick([] { takeSample(); });
        timer_->start();
        // Set before the tracker is made: if the factory throws, the catch logs it and tracker_
        // stays null, but events and samples still go out.
        inited_ = true;
        if ((Config::isIOS || Config::isAndroid) && installTrackerFactory())
            tracker_ = installTrackerFactory()();
    } catch (const std::exception& e) {
        Log::add("MobileStats init ERROR!");
        Log::add(e.what());
    }
}

void MobileStats::trackLaunch() {
    if (!inited_) return;
    try {
        const std::string deviceId = DeviceInfo::instance().getOpenUDID();
        auto& store = uinfo();
        // Storing the id ends the first-start state for later runs only. is_first_lunch was fixed
        // in init(), so the reports below still see this run as the first.
        if (!store.get("uid")) {
            store.set("uid", deviceId);
            store.flush();
        }
        auto& wrapper = KontagentApiWrapper::instance();
        wrapper.trackApplicationStart(is_first_lunch);
        wrapper.trackAppStart(is_first_lunch);
        if (tracker_) {
            Log::add("[AdxTracker] reportAppOpen");
            tracker_->reportAppOpen(ADX_SCHEME, ADX_CLIENT_ID, Config::appId());
            trackADX("Launch");
            if (is_first_lunch) trackADX("TutorStart");
        }
        // Gives a figure at launch instead of waiting a full period for the first tick.
        takeSample();
    } catch (const std::exception& e) {
        Log::add("MobileStats trackLaunch ERROR!");
        Log::add(e.what());
    }
}

// Either part may be missing: without a tracker only the timer restarts, and before init() nothing
// happens.
void MobileStats::resume() {
    if (tracker_) {
        try {
            Log::add("[AdxTracker] reportAppResume");
            tracker_->reportAppResume(ADX_SCHEME, ADX_CLIENT_ID, Config::appId());
        } catch (const std::exception& e) {
            Log::add("MobileStats resume ERROR!");
            Log::add(e.what());
        }
    }
    // A full period from now, not the old schedule.
    if (timer_) {
        timer_->stop();
        timer_->start();
    }
}

// Stops the periodic samples only; events reported while paused still go through.
void MobileStats::pause() {
    if (timer_) timer_->stop();
}

bool MobileStats::timerRunning() {
    return timer_ && timer_->running();
}

// Rounds by printing and parsing back: 104,857,600 bytes times 9.54e-7 is 100.03415, printed as
// "100.034" and returned as 100.034. Even the largest 64-bit count needs under 20 characters, so
// the buffer is ample.
double MobileStats::memoryFigure(uint64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(bytes) * MEMORY_FACTOR);
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json MobileStats::performanceSample() {
    const auto memory = vexel::ProcessMemory::current().value_or(vexel::ProcessMemory{});
    // The runtime's reserved memory stands for its total, the part not resident for its free
    // memory, and the resident set for the process's private memory.
    const uint64_t total = memory.virtualBytes;
    // The values are unsigned, so a resident size above the virtual one would wrap to a huge
    // number; it counts as 0 instead.
    const uint64_t free =
        memory.virtualBytes > memory.residentBytes ? memory.virtualBytes - memory.residentBytes : 0;
    const uint64_t priv = memory.residentBytes;
    // "_bytes" carries the raw counts for the log line in takeSample(), which removes it before
    // reporting. Any other caller gets it along with the four figures.
    return {{"fps", FPSCounter::fps},
            {"tm", memoryFigure(total)},
            {"fm", memoryFigure(free)},
            {"pm", memoryFigure(priv)},
            {"_bytes", {total, free, priv}}};
}

void MobileStats::takeSample() {
    if (!inited_) return;
    auto sample = performanceSample();
    // Has to be a copy, since the erase below destroys the original element.
    const auto bytes = sample["_bytes"];
    sample.erase("_bytes");
    KontagentApiWrapper::instance().trackPrf(sample);
    // Whole kibibytes, rounded down: 2,047 bytes are logged as 1k.
    Log::add("MEM. total:" + std::to_string(bytes[0].get<uint64_t>() / 1024) +
             "k, free:" + std::to_string(bytes[1].get<uint64_t>() / 1024) +
             "k, private:" + std::to_string(bytes[2].get<uint64_t>() / 1024) + "k");
}

// The common path of the event helpers. Before init() the event is dropped, not kept for later; an
// exception from the wrapper ends here as two log lines.
void MobileStats::trackEvent(const std::string& eventName, const std::optional<std::string>& s1,
                             const std::optional<std::string>& s2, const std::optional<std::string>& s3,
                             double value) {
    if (!inited_) return;
    try {
        KontagentApiWrapper::instance().trackEvent(eventName, s1, s2, s3, value);
    } catch (const std::exception& e) {
        Log::add("MobileStats trackEvent ERROR!");
        Log::add(e.what());
    }
}

void MobileStats::trackPayment(int32_t price, const std::string& kind, const std::string& subtype,
                               int32_t count, const std::string&) {
    // An empty subtype stays empty, so the builder leaves st3 out instead of sending the A/B group.
    trackEvent(EVENT_PAYMENT, kind, std::to_string(price), subtype, count);
}

// The level at the time of the call goes second and the amount travels as the event's value: 5 of
// a kind at level 12 gives s2 "12" and value 5.
void MobileStats::trackIncoming(const std::string& kind, int32_t value,
                                const std::optional<std::string>& s3) {
    trackEvent(EVENT_INCOMING, kind, levelText(currentFullLevel()), s3, value);
}

// Here the level goes third, because the item takes the second place; with no item that place
// stays unset. The value is the default 1.
void MobileStats::trackUse(const std::string& kind, const std::optional<std::string>& itemId) {
    trackEvent(EVENT_USE, kind, itemId, levelText(currentFullLevel()));
}

void MobileStats::trackStartMission(int32_t mapLevel, int32_t smart, const std::string& type) {
    trackEvent(EVENT_START_MISSION, levelText(mapLevel), std::to_string(smart), type);
}

// The outcome comes first and the level second, unlike the start event, which leads with the
// level.
void MobileStats::trackEndMission(const std::string& result, int32_t level, int32_t smart, const std::string&,
                                  int32_t) {
    trackEvent(EVENT_END_MISSION, result, levelText(level), std::to_string(smart));
}

// Without a social network, or with the NOM one, there is no login to report.
void MobileStats::trackLogIn() {
    if (KroSocApi::network.empty() || KroSocApi::network == KroSocApi::NOM) return;
    trackEvent(EVENT_LOGIN, KroSocApi::network, KroSocApi::network_user_id, levelText(currentFullLevel()));
}

// The figures come from KroSocApi::iam, not from the argument, so that record and the friends list
// have to be filled before the call.
void MobileStats::setUserData(const SocApiUser&) {
    if (!inited_) return;
    const SocApiUser& me = KroSocApi::iam;
    KontagentApiWrapper::instance().trackUserInformation(
        me.birthYear(), me.sex, me.country, static_cast<int32_t>(FriendsAllList::allFriends.size()));
}

// Logging comes first and does not depend on init(), so early errors still reach the log.
void MobileStats::trackError(const std::string& title, const std::string& text, const std::string& type) {
    Log::add(title + ":\n" + text);
    if (inited_) KontagentApiWrapper::instance().trackError(type, title, std::nullopt, text);
}

// Depends on tracker_ rather than inited_: on the desktop, or with no factory set, the call does
// nothing and logs nothing.
void MobileStats::trackADX(const std::string& name, const std::string& data, const std::string& currency) {
    if (!tracker_) return;
    Log::add("[AdxTracker] event:" + name + ", data:" + data + ", currency:" + currency);
    tracker_->reportEvent(name, data, currency, ADX_CLIENT_ID);
}

void MobileStats::resetForTests() {
    inited_ = false;
    initCalled_ = false;
    is_first_lunch = false;
    tracker_.reset();
    timerTick_.reset();
    timer_.reset();
    keys() = AnalyticsKeys{};
    // An empty factory is what init() tests for, so the next init() makes no tracker unless a test
    // sets one.
    installTrackerFactory() = nullptr;
}

namespace {
const vexel::TestReset resetsMobileStats{vexel::ResetStage::Services, &MobileStats::resetForTests};
}  // namespace

}  // namespace nestora
