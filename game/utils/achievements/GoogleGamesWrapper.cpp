/*
 * Adapts the shared wrapper to Google Play Games, where one answer carries both the achievements
 * and their states. Loading filters that answer down to the open ones, writes the service's ids
 * into the matching quests and then synchronizes them. Reports use the shared path unchanged,
 * apart from how a failure is logged. The single instance is created on first use around the
 * service held by platform() at that moment.
 */
#include "game/utils/achievements/GoogleGamesWrapper.h"

#include "game/managers/QuestManager.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<GoogleGamesWrapper>& slot() {
    static std::unique_ptr<GoogleGamesWrapper> wrapper;
    return wrapper;
}
}  // namespace

std::shared_ptr<IGameService>& GoogleGamesWrapper::platform() {
    static std::shared_ptr<IGameService> service;
    return service;
}

GoogleGamesWrapper::GoogleGamesWrapper(std::shared_ptr<IGameService> service)
    : GameServiceWrapper(std::move(service), "GoogleGamesWrapper") {}

GoogleGamesWrapper& GoogleGamesWrapper::instance() {
    auto& w = slot();
    if (!w) w.reset(new GoogleGamesWrapper(platform()));
    return *w;
}

void GoogleGamesWrapper::resetForTests() {
    slot().reset();
    platform().reset();
}

bool GoogleGamesWrapper::isAndroid() {
    return vexel::Lifecycle::instance().device().manufacturer.find("Android") != std::string::npos;
}

void GoogleGamesWrapper::init(Callback itsOK, Callback) {
    // The callback is handed to the service's start rather than run here; if there is no service,
    // it is not called.
    guarded("init", [&] { service_->start(itsOK); });
    listen();
}

void GoogleGamesWrapper::login(Callback onComplete, Callback onFail) {
    // A player already signed in gets the callback at once, and the stored sign-in callbacks are
    // left untouched.
    if (isLogined()) {
        if (onComplete) onComplete();
        return;
    }
    GameServiceWrapper::login(std::move(onComplete), std::move(onFail));
}

void GoogleGamesWrapper::getAchievements() {
    wait({GameServiceAnswer::AchievementsLoaded, GameServiceAnswer::AchievementsFailed,
          [](const GameServiceEvent& loaded) {
              std::vector<std::string> open;
              auto& quests = QuestManager::instance();
              for (const auto& a : loaded.achievements) {
                  // With A revealed, B hidden and C unlocked, only A is open. The id below is
                  // written for any achievement that has a quest, open or not.
                  if (a.state != "hidden" && a.state != "unlocked") open.push_back(a.id);
                  if (auto* quest = quests.getQuestByGoogleId(a.id)) (*quest)["id"] = a.id;
                  Log::add("[GoogleGames] achievement", a.id, a.state);
              }
              // Runs after the loop, so the quests already carry the service's ids when the open
              // list reaches them.
              quests.synchronize(open);
          },
          [](const GameServiceEvent&) { Log::add("[GoogleGames] LoadAchievementsFailed"); }});
    try {
        service_->loadAchievements();
    } catch (const std::exception& e) {
        // Withdraws the waiter just added, since a request that threw brings no answer to remove
        // it.
        waiters_.pop_back();
        Log::add("[GoogleGames] : getAchievements error ", e.what());
        MobileStats::trackError(source_, e.what());
    }
}

void GoogleGamesWrapper::reportFailed(const GameServiceEvent& event) {
    // Writes to the log only; this failure is not sent to MobileStats, unlike its Game Center
    // counterpart.
    Log::add("UnlockAchievementFailed: errorId = " + event.errorId + ", failureReason = " + event.reason);
}

namespace {
const vexel::TestReset resetsGoogleGamesWrapper{vexel::ResetStage::Owners,
                                                &GoogleGamesWrapper::resetForTests};
}  // namespace

}  // namespace nestora
