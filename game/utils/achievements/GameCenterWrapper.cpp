/*
 * Adapts the shared wrapper to Game Center and works out which achievements are still open.
 * Loading runs as a chain: the descriptions fill a list, the progress answer strikes the finished
 * ones from it, and what is left goes to QuestManager. Reports pass a support and sign-in check
 * before they enter the shared sending path. The single instance is built on first use.
 */
#include "game/utils/achievements/GameCenterWrapper.h"

#include <algorithm>

#include "game/managers/QuestManager.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<GameCenterWrapper>& slot() {
    static std::unique_ptr<GameCenterWrapper> wrapper;
    return wrapper;
}
}  // namespace

std::shared_ptr<IGameService>& GameCenterWrapper::platform() {
    static std::shared_ptr<IGameService> service;
    return service;
}

GameCenterWrapper::GameCenterWrapper(std::shared_ptr<IGameService> service)
    : GameServiceWrapper(std::move(service), "GameCenterWrapper") {}

GameCenterWrapper& GameCenterWrapper::instance() {
    auto& w = slot();
    // The constructor takes its own copy of the service pointer, so platform() has to be filled
    // before the first instance() call; a later assignment goes unnoticed until the wrapper is
    // reset.
    if (!w) w.reset(new GameCenterWrapper(platform()));
    return *w;
}

void GameCenterWrapper::resetForTests() {
    slot().reset();
    platform().reset();
}

bool GameCenterWrapper::iOS() {
    return vexel::Lifecycle::instance().device().manufacturer.find("iOS") != std::string::npos;
}

void GameCenterWrapper::init(Callback itsOK, Callback) {
    guarded("init", [this] { service_->start(nullptr); });
    listen();
    // The callback runs before init returns and does not depend on the guarded start, so it also
    // runs when there is no service.
    if (itsOK) itsOK();
}

void GameCenterWrapper::getAchievements() {
    wait({GameServiceAnswer::DescriptionsLoaded, GameServiceAnswer::DescriptionsFailed,
          [this](const GameServiceEvent& descriptions) {
              // Emptied on each load, so ids from an earlier load do not pile up.
              _completeAchievements.clear();
              for (const auto& d : descriptions.achievements) {
                  if (d.hidden) continue;
                  Log::add("[GameCenter] achievement", d.id);
                  _completeAchievements.push_back(d.id);
              }
              // The second waiter is added before loadProgress is called, so an answer delivered
              // during that call already finds it.
              wait({GameServiceAnswer::ProgressLoaded, GameServiceAnswer::ProgressFailed,
                    [this](const GameServiceEvent& progress) {
                        for (const auto& p : progress.achievements) {
                            Log::add("[GameCenter] progress", p.id, p.completed ? "true" : "false",
                                     p.percent);
                            // Both conditions must hold for an achievement to count as finished.
                            // With A, B and C loaded, B completed at 100 and C completed at 99,
                            // the quests are synchronized with A and C.
                            if (!p.completed || p.percent != 100) continue;
                            auto& open = _completeAchievements;
                            open.erase(std::remove(open.begin(), open.end(), p.id), open.end());
                        }
                        QuestManager::instance().synchronize(_completeAchievements);
                    },
                    [this](const GameServiceEvent&) {
                        MobileStats::trackError(source_, "achievementsProgressFailed");
                    }});
              try {
                  service_->loadProgress();
              } catch (const std::exception& e) {
                  // The request threw, so its waiter, the last one added, is withdrawn; left in
                  // place it would take the answer meant for a later load.
                  waiters_.pop_back();
                  Log::add("[GameCenter] : getAchievements error ", e.what());
                  MobileStats::trackError(source_, e.what());
              }
          },
          [this](const GameServiceEvent&) { MobileStats::trackError(source_, "achievementsFailed"); }});
    try {
        service_->loadDescriptions();
    } catch (const std::exception& e) {
        waiters_.pop_back();
        Log::add("[GameCenter] : getAchievements error ", e.what());
        MobileStats::trackError(source_, e.what());
    }
}

void GameCenterWrapper::sendReport(const Report& report) {
    // A report turned away here gets no waiter, so no answer will move the queue on. Sending the
    // next one by hand keeps reportInFlight_ from staying true and holding back the remaining
    // reports.
    if (!isSupported() || !isLogined()) {
        if (report.onFail) report.onFail();
        sendNextReport();
        return;
    }
    GameServiceWrapper::sendReport(report);
}

void GameCenterWrapper::reportFailed(const GameServiceEvent&) {
    Log::add("achievementReportFailed\n");
    MobileStats::trackError(source_, "achievementReportFailed");
}

void GameCenterWrapper::resetAchievement() {
    // No waiter is added for a reset, so its outcome is not passed on to anyone.
    if (!isSupported() || !isLogined()) return;
    try {
        service_->resetAchievements();
    } catch (const std::exception& e) {
        Log::add("[Error in GameCenterWrapper::resetAchievement()]", e.what());
    }
}

namespace {
const vexel::TestReset resetsGameCenterWrapper{vexel::ResetStage::Owners, &GameCenterWrapper::resetForTests};
}  // namespace

}  // namespace nestora
