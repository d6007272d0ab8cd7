#pragma once
// What both game-service back ends share: guarded calls, the sign-in pair, answers matched to
// the operations waiting for them.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/utils/achievements/IAchievementsWrapper.h"
#include "game/utils/achievements/IGameService.h"

namespace nestora {

/// The common half of GameCenterWrapper and GoogleGamesWrapper over an IGameService. Each
/// waiting operation takes the next answer of its kind; achievement reports go to the service
/// one at a time, so each answer ends its own report.
class GameServiceWrapper : public IAchievementsWrapper {
public:
    GameServiceWrapper(std::shared_ptr<IGameService> service, std::string source);

    bool isSupported() override;
    bool isLogined() override;
    void login(Callback onComplete = nullptr, Callback onFail = nullptr) override;
    void addScore(int64_t score, const std::string& leaderboardName = TOPSOCRE_LEADERBORD,
                  Callback onComplete = nullptr, Callback onFail = nullptr) override;
    void showScores(const std::string& leaderboardName = TOPSOCRE_LEADERBORD,
                    Callback onClosedWindow = nullptr, Callback onFail = nullptr) override;
    void showAchievements(Callback onClosedWindow = nullptr, Callback onFail = nullptr) override;
    void reportAchievement(const std::string& name, int value = 100, Callback onComplete = nullptr,
                           Callback onFail = nullptr) override;
    std::string gcID() const override { return _gcID; }

protected:
    /// An operation waiting for one of two answers.
    struct Waiter {
        GameServiceAnswer ok;
        std::optional<GameServiceAnswer> failed;
        std::function<void(const GameServiceEvent&)> onOk;
        std::function<void(const GameServiceEvent&)> onFailed;
    };
    struct Report {
        std::string name;
        int value;
        Callback onComplete, onFail;
    };

    /// Runs a call into the platform; a throw is logged as "[Error in <source>::<operation>()]",
    /// reported to analytics, and gives false.
    bool guarded(const std::string& operation, const std::function<void()>& call);
    void listen();
    void wait(Waiter waiter);
    void onAnswer(const GameServiceEvent& event);
    void onSignedIn();
    void onSignInFailed();
    void sendNextReport();
    /// The platform's own report of one achievement, after the back end's checks.
    virtual void sendReport(const Report& report);
    /// How a failed report is logged and reported.
    virtual void reportFailed(const GameServiceEvent& event) = 0;
    /// The "[GameCenter]" or "[GoogleGames]" prefix of the view and load lines.
    virtual std::string tag() const = 0;

    std::shared_ptr<IGameService> service_;
    std::string source_;
    std::string _gcID;
    Callback _onAuthSucceeded;
    Callback _onAuthFailed;
    std::deque<Waiter> waiters_;
    std::deque<Report> reports_;
    bool reportInFlight_ = false;
};

}  // namespace nestora
