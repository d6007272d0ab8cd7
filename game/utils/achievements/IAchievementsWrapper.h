#pragma once
// What the achievements manager asks of a game-service back end.

#include <cstdint>
#include <functional>
#include <string>

namespace nestora {

/// A back end of the achievements manager. Every callback may be empty.
class IAchievementsWrapper {
public:
    using Callback = std::function<void()>;
    /// The default leaderboard of both services.
    static inline const std::string TOPSOCRE_LEADERBORD = "com.tw.quel.ru.top_total_score";

    virtual ~IAchievementsWrapper() = default;
    virtual void init(Callback itsOK = nullptr, Callback fail = nullptr) = 0;
    virtual bool isSupported() = 0;
    virtual bool isLogined() = 0;
    virtual void login(Callback onComplete = nullptr, Callback onFail = nullptr) = 0;
    virtual void addScore(int64_t score, const std::string& leaderboardName = TOPSOCRE_LEADERBORD,
                          Callback onComplete = nullptr, Callback onFail = nullptr) = 0;
    virtual void showScores(const std::string& leaderboardName = TOPSOCRE_LEADERBORD,
                            Callback onClosedWindow = nullptr, Callback onFail = nullptr) = 0;
    virtual void showAchievements(Callback onClosedWindow = nullptr, Callback onFail = nullptr) = 0;
    /// Loads the open achievements and hands them to QuestManager::synchronize.
    virtual void getAchievements() = 0;
    virtual void reportAchievement(const std::string& name, int value = 100, Callback onComplete = nullptr,
                                   Callback onFail = nullptr) = 0;
    virtual void resetAchievement() = 0;
    virtual std::string gcID() const = 0;
};

}  // namespace nestora
