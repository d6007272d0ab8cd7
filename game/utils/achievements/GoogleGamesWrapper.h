#pragma once
// The Google Play Games back end of the achievements manager.

#include <memory>

#include "game/utils/achievements/GameServiceWrapper.h"

namespace nestora {

/// Google Play Games on Android: achievements unlock whole; the open ones are those revealed,
/// and the quests take the service's ids from their `googleId`.
class GoogleGamesWrapper final : public GameServiceWrapper {
public:
    /// The platform's Google Play Games; none on the desktop.
    static std::shared_ptr<IGameService>& platform();
    static GoogleGamesWrapper& instance();
    static void resetForTests();
    /// The runtime's manufacturer text names Android.
    static bool isAndroid();

    void init(Callback itsOK = nullptr, Callback fail = nullptr) override;
    void login(Callback onComplete = nullptr, Callback onFail = nullptr) override;
    void getAchievements() override;
    void resetAchievement() override {}

private:
    explicit GoogleGamesWrapper(std::shared_ptr<IGameService> service);
    void reportFailed(const GameServiceEvent& event) override;
    std::string tag() const override { return "[GoogleGames]"; }
};

}  // namespace nestora
