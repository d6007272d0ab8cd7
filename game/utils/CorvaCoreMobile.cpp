/*
 * Puts reminders, reachability, vibration and modal dialogs behind one object that works with or
 * without a native service. The service is a table of replaceable functions, which has to be
 * filled before the first instance() call because the constructor settles there whether the object
 * counts as enabled. Later calls to the service test that flag, look the function up in the table
 * again and run it through guarded, so a std::exception ends in the log. Texts, lives and the
 * stand-by dialog come from a second table with usable defaults.
 */
#include "game/utils/CorvaCoreMobile.h"

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/MsgBox.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/LocalNotifications.h"
#include "vexel/services/NativeAlert.h"

namespace nestora {

namespace {

constexpr int64_t kDay = 24 * 60 * 60;

CorvaCoreMobile::Sources defaultSources() {
    CorvaCoreMobile::Sources s;
    s.text = [](const std::string& key) { return key; };
    // An empty answer makes initAFKLocalPushes leave out the reminder about lives.
    s.lives = [] { return std::optional<ReminderLives>(); };
    s.msgBox = [](const std::string& title, const std::string& message, const std::string& button) {
        MsgBox::show(title, message, button);
    };
    return s;
}

// Runs one call into the native service; a failure is logged and answers `fallback`.
template <class F, class R>
R guarded(const char* name, F&& call, R fallback) {
    // Only exceptions derived from std::exception are caught here; the result takes the type of
    // the fallback.
    try {
        return call();
    } catch (const std::exception& e) {
        Log::add(std::string("[CorvaCoreMobile] ") + name + " failed:", e.what());
        return fallback;
    }
}

}  // namespace

std::unique_ptr<CorvaCoreMobile>& CorvaCoreMobile::slot() {
    static std::unique_ptr<CorvaCoreMobile> core;
    return core;
}

CoreNativeService& CorvaCoreMobile::service() {
    static CoreNativeService s;
    return s;
}

CorvaCoreMobile::Sources& CorvaCoreMobile::sources() {
    static Sources s = defaultSources();
    return s;
}

void CorvaCoreMobile::resetForTests() {
    // Dropping the object makes the next instance() run the constructor again, against the service
    // installed by then.
    slot().reset();
    service() = CoreNativeService{};
    sources() = defaultSources();
    CONNECT_STATUS = false;
}

void CorvaCoreMobile::installPlatformService(vexel::KeyValueStore& notificationStore,
                                             std::function<bool()> reachable) {
    // The schedule and cancel functions share this one object, which lives as long as either of
    // them is kept.
    auto notifications = std::make_shared<vexel::LocalNotifications>(notificationStore);
    auto& s = service();
    s.isSupported = [] { return true; };
    s.create = [] {};
    s.scheduleLocalNotification = [notifications](int32_t id, int64_t delaySeconds, const std::string& title,
                                                  const std::string& message) {
        // The delay becomes an absolute time in whole seconds: at 1000500 ms a delay of 60 gives
        // 1000 + 60 = 1060.
        const int64_t now = vexel::clock().epochMs() / 1000;
        notifications->schedule({id, title, message, now + delaySeconds});
    };
    s.cancelAllLocalNotifications = [notifications] { notifications->cancelAll(); };
    s.vibrate = [](int32_t) {};
    s.isReachable = std::move(reachable);
    s.modalDialog = [](const std::string& title, const std::string& message, const std::string& button) {
        vexel::NativeAlert::show(title, message, {button}, nullptr);
    };
}

CorvaCoreMobile& CorvaCoreMobile::instance() {
    auto& core = slot();
    if (!core) core.reset(new CorvaCoreMobile());
    return *core;
}

CorvaCoreMobile::CorvaCoreMobile() {
    auto& s = service();
    try {
        if (s.isSupported && s.isSupported()) {
            if (s.create) s.create();
            // Scheduling and cancelling must both be present, so the reminder methods call them
            // without a test of their own; the entries for vibration, reachability and the dialog
            // are tested at each call.
            _enabled = s.scheduleLocalNotification && s.cancelAllLocalNotifications;
        }
    } catch (const std::exception& e) {
        _enabled = false;
        Log::add("[CorvaCoreMobile] cannot create the native service:", e.what());
    }
    _inited = true;
}

void CorvaCoreMobile::cancelAFKLocalPushes() {
    if (!enabled()) return;
    guarded(
        "cancelAllLocalNotifications",
        [] {
            service().cancelAllLocalNotifications();
            return true;
        },
        false);
}

void CorvaCoreMobile::localPush(int32_t pushCode, int64_t timeout, const std::string& message,
                                const std::optional<std::string>& title) {
    if (!enabled()) return;
    // Only an absent title falls back to the NAME_GAME text; an empty one is passed on as it is.
    const std::string heading = title ? *title : sources().text("NAME_GAME");
    guarded(
        "scheduleLocalNotification",
        [&] {
            service().scheduleLocalNotification(pushCode, timeout, heading, message);
            return true;
        },
        false);
    Log::add("[CorvaCoreMobile] local push", pushCode, "in", timeout);
}

void CorvaCoreMobile::initAFKLocalPushes() {
    if (!enabled()) return;
    cancelAFKLocalPushes();
    auto& text = sources().text;
    const std::string title = text("NAME_GAME");
    localPush(LOCALPUSH_7DAYS, 7 * kDay, text("localpush_7days"), title);
    localPush(LOCALPUSH_3DAYS, 3 * kDay, text("localpush_3days"), title);
    // Full lives need no reminder, and the strict comparison keeps the number of whole waits below
    // from going negative.
    if (auto lives = sources().lives(); lives && lives->life < lives->max_life) {
        // The next life takes my_time and each further one a full time_regeneration: with 2 of 5
        // lives, 1800 s per life and 600 s left, (5 - 2 - 1) * 1800 + 600 = 4200 s.
        const int64_t delay =
            static_cast<int64_t>(lives->max_life - lives->life - 1) * lives->time_regeneration +
            lives->my_time;
        localPush(LOCALPUSH_LIFES, delay, text("max_life_recovered"), title);
        Log::add("[TIME MAX LIFE PUSH ~~~~~~~~~~~~~~~~]", delay);
    }
}

void CorvaCoreMobile::vibrate(int32_t second) {
    if (!enabled() || !service().vibrate) return;
    guarded(
        "vibrate",
        [&] {
            service().vibrate(second);
            return true;
        },
        false);
}

bool CorvaCoreMobile::checkInternetConnect() {
    bool answer = false;
    // On the web the answer is true without asking the service; elsewhere a disabled service, a
    // missing entry or a failed call counts as offline.
    if (Config::isWeb) {
        answer = true;
    } else if (enabled() && service().isReachable) {
        answer = guarded(
            "isReachable", [] { return service().isReachable(); }, false);
    }
    CONNECT_STATUS = answer;
    Log::add("[CorvaCoreMobile] internet:", answer);
    return answer;
}

void CorvaCoreMobile::showModalDialogMessage(const std::string& title, const std::string& message,
                                             const std::string& txtBtn) {
    const std::string button = txtBtn.empty() ? std::string("OK") : txtBtn;
    if (enabled() && service().modalDialog) {
        guarded(
            "modalDialog",
            [&] {
                service().modalDialog(title, message, button);
                return true;
            },
            false);
    } else {
        sources().msgBox(title, message, button);
    }
}

namespace {
const vexel::TestReset resetsCorvaCoreMobile{vexel::ResetStage::Services, &CorvaCoreMobile::resetForTests};
}  // namespace

}  // namespace nestora
