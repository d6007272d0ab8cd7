/*
 * Matches asynchronous service answers to the operations that asked for them. An operation puts a
 * waiter in a queue and then calls the service; onAnswer later hands the event to the oldest
 * waiter that accepts its kind. Sign-in answers bypass that queue and use one stored pair of
 * callbacks. Achievement reports have a queue of their own, from which the next is sent once the
 * current one has ended, by answer, by throw or by refusal. A waiter must be added before its
 * service call, and withdrawn if that call fails.
 */
#include "game/utils/achievements/GameServiceWrapper.h"

#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"

namespace nestora {

GameServiceWrapper::GameServiceWrapper(std::shared_ptr<IGameService> service, std::string source)
    : service_(std::move(service)), source_(std::move(source)) {}

bool GameServiceWrapper::guarded(const std::string& operation, const std::function<void()>& call) {
    // Without a service this gives false and logs nothing, so callers treat a missing platform
    // like a failed call.
    if (!service_) return false;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Log::add("[Error in " + source_ + "::" + operation + "()]", e.what());
        MobileStats::trackError(source_, e.what());
        return false;
    }
}

bool GameServiceWrapper::isSupported() {
    bool supported = false;
    if (!guarded("isSupported", [&] { supported = service_->isSupported(); })) return false;
    return supported;
}

bool GameServiceWrapper::isLogined() {
    bool signedIn = false;
    if (!guarded("isLogined", [&] { signedIn = service_->isSignedIn(); })) return false;
    return signedIn;
}

void GameServiceWrapper::listen() {
    guarded("init",
            [this] { service_->setListener([this](const GameServiceEvent& event) { onAnswer(event); }); });
}

void GameServiceWrapper::wait(Waiter waiter) {
    waiters_.push_back(std::move(waiter));
}

void GameServiceWrapper::onAnswer(const GameServiceEvent& event) {
    if (event.kind == GameServiceAnswer::SignedIn) return onSignedIn();
    if (event.kind == GameServiceAnswer::SignInFailed) return onSignInFailed();
    // The search runs from the oldest waiter. With two scores pending, a ScoreFailed ends the
    // first and leaves the second waiting; an event no waiter accepts is dropped.
    for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
        const bool ok = it->ok == event.kind;
        if (!ok && it->failed != event.kind) continue;
        // The waiter is moved out and erased before its handler runs, because a handler may call
        // wait() and a push into the deque would invalidate the iterator.
        Waiter waiter = std::move(*it);
        waiters_.erase(it);
        auto& handler = ok ? waiter.onOk : waiter.onFailed;
        if (handler) handler(event);
        return;
    }
}

void GameServiceWrapper::onSignedIn() {
    const std::string old = _gcID;
    std::string id, name;
    guarded("login", [&] {
        id = service_->playerId();
        name = service_->playerName();
    });
    Log::add("[" + source_ + "] signed in, old id:", old, "new id:", id);
    _gcID = id;
    Log::add("[" + source_ + "] player", id, name);
    if (_onAuthSucceeded) _onAuthSucceeded();
}

void GameServiceWrapper::onSignInFailed() {
    Log::add("[" + source_ + "] sign-in failed, old id:", _gcID);
    // A failed sign-in forgets the previous player, so gcID() is empty afterwards.
    _gcID.clear();
    if (_onAuthFailed) _onAuthFailed();
}

void GameServiceWrapper::login(Callback onComplete, Callback onFail) {
    // One pair is kept, not a queue: a second login replaces the callbacks of the first. They stay
    // set after an answer, so a later sign-in event runs them again.
    _onAuthSucceeded = std::move(onComplete);
    _onAuthFailed = std::move(onFail);
    // onFail has been moved from by now, so the stored copy is the one to call.
    if (!guarded("login", [this] { service_->signIn(); }) && _onAuthFailed) _onAuthFailed();
}

void GameServiceWrapper::addScore(int64_t score, const std::string& leaderboardName, Callback onComplete,
                                  Callback onFail) {
    wait({GameServiceAnswer::ScoreReported, GameServiceAnswer::ScoreFailed,
          [onComplete](const GameServiceEvent&) {
              if (onComplete) onComplete();
          },
          [onFail](const GameServiceEvent&) {
              Log::add("scoreReportFailed\n");
              if (onFail) onFail();
          }});
    if (!guarded("addScore", [&] { service_->submitScore(score, leaderboardName); })) {
        // No answer will come for a call that failed, and the waiter just added would otherwise
        // swallow the result of the next score.
        waiters_.pop_back();
        if (onFail) onFail();
    }
}

void GameServiceWrapper::showScores(const std::string& leaderboardName, Callback onClosedWindow,
                                    Callback onFail) {
    // A view has no failure answer. An empty optional differs from every kind, so this waiter ends
    // on ViewClosed alone.
    wait({GameServiceAnswer::ViewClosed, std::nullopt,
          [onClosedWindow](const GameServiceEvent&) {
              if (onClosedWindow) onClosedWindow();
          },
          nullptr});
    try {
        service_->showLeaderboard(leaderboardName);
    } catch (const std::exception& e) {
        waiters_.pop_back();
        Log::add(tag() + " : showScores error ", e.what());
        MobileStats::trackError(source_, e.what());
        if (onFail) onFail();
    }
}

void GameServiceWrapper::showAchievements(Callback onClosedWindow, Callback onFail) {
    wait({GameServiceAnswer::ViewClosed, std::nullopt,
          [onClosedWindow](const GameServiceEvent&) {
              if (onClosedWindow) onClosedWindow();
          },
          nullptr});
    try {
        service_->showAchievements();
    } catch (const std::exception& e) {
        waiters_.pop_back();
        Log::add(tag() + " : showAchievements error ", e.what());
        MobileStats::trackError(source_, e.what());
        if (onFail) onFail();
    }
}

void GameServiceWrapper::reportAchievement(const std::string& name, int value, Callback onComplete,
                                           Callback onFail) {
    reports_.push_back({name, value, std::move(onComplete), std::move(onFail)});
    // While a report is under way the new one just queues; the end of the current report sends it.
    if (!reportInFlight_) sendNextReport();
}

void GameServiceWrapper::sendNextReport() {
    if (reports_.empty()) {
        reportInFlight_ = false;
        return;
    }
    Report report = std::move(reports_.front());
    // Taken off the queue before sending, since sendReport can come back here at once when the
    // call fails, and would then send the same report again.
    reports_.pop_front();
    reportInFlight_ = true;
    sendReport(report);
}

void GameServiceWrapper::sendReport(const Report& report) {
    wait({GameServiceAnswer::AchievementReported, GameServiceAnswer::AchievementFailed,
          [this, done = report.onComplete](const GameServiceEvent&) {
              // The callback runs while reportInFlight_ is still true, so a report made inside it
              // joins the end of the queue. With A under way and B queued, a C reported from A's
              // callback goes out after B.
              if (done) done();
              sendNextReport();
          },
          [this, fail = report.onFail](const GameServiceEvent& event) {
              reportFailed(event);
              if (fail) fail();
              sendNextReport();
          }});
    if (!guarded("reportAchievement", [&] { service_->reportAchievement(report.name, report.value); })) {
        // The failed call gets the same ending as a failed answer, minus reportFailed: waiter
        // withdrawn, caller told, next report sent. Without a service, the whole queue fails in
        // turn this way.
        waiters_.pop_back();
        if (report.onFail) report.onFail();
        sendNextReport();
    }
}

}  // namespace nestora
