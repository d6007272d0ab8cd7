#pragma once
// The wording of wall posts and friend requests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"

namespace vexel {
class Timer;
}

namespace nestora {

class WallPostImageType;

/// The one place that words the messages to friends: each post takes its text from the
/// language texts, picks its picture kind and wall and hands it to the active social back end;
/// each request leaves the desktop's full screen and goes to the back end's request. A life sent
/// is also announced by one mob-server push for every burst, 2 s after the burst's last life.
class WallPostManager {
public:
    using Done = std::function<void()>;
    using Sent = std::function<void(bool)>;

    static constexpr double LIFE_PUSH_DELAY_MS = 2000;

    static WallPostManager& instance();
    ~WallPostManager();

    // Wall posts.
    void levelComplete(int32_t level, int32_t stars, int32_t points, Done onOK = nullptr);
    void locationOpen(int32_t location, Done onOK = nullptr);
    void overtakingFriendInLeveL(const std::string& friendId);
    void friendBreakRecord(const std::string& friendId, int32_t level, int32_t score, const std::string& name,
                           Done onOK = nullptr);
    void advertise();
    void advertise2();
    void openBooster(const std::string& boosterId, Done onOK = nullptr);
    void shopNewStuff();
    void promotion(const std::string& first, const std::string& second);
    void saleOut();
    void promotionWinner(const std::string& first, const std::string& second);
    void dailyBonus(int32_t day);
    void bonusQuestComplete();
    /// The wheel's present ({type, add}) on the friend's wall (own wall without a friend).
    void sendPresent(const std::string& friendId, const nlohmann::json& present);
    void jackopt();
    void lastLevel(Done onOK = nullptr);

    // Requests.
    void requestLifeSend(const std::string& friendId);
    /// Asks the ids (joined by ",") for a life: mob-server push, game-server forwarding, request.
    void requestLifeAsk(const std::string& ids);
    void requestLocationAskHelp(const std::string& friendId, int32_t location);
    void requestLocationAskGive(const std::string& friendId);
    void requestHellpMoney(const std::string& friendId, Sent callback = nullptr);
    void requestThanks(const std::string& friendId);
    void requesAddFriend(const std::string& friendId, const std::string& text);
    void requestDailyInvite(const std::string& friendId);
    /// Invites a random friend not invited yet; with nobody left sends nothing and answers false.
    void requestBooserFrend(Sent callback = nullptr);

    /// The picture key of a day's daily bonus: its booster ids above 0, one after the other.
    static std::string dailyBonusKey(int32_t bonusId, int32_t bonusId2);
    /// A post's tracking tag: the MD5 (32 lowercase hex digits) of the text followed by the wall.
    static std::string trackingTag(const std::string& text, const std::string& wall);

    /// The ids gathered for the next life push ("" when none).
    const std::string& pendingLifeIds() const { return lifeIds_; }

    static void resetForTests();

private:
    WallPostManager();
    static std::unique_ptr<WallPostManager>& instanceSlot();

    void post(const std::string& wall, const std::string& text, const WallPostImageType& image,
              Done onOK = nullptr);
    /// The kind of that name, or the default picture for a name without a kind.
    static const WallPostImageType& kindOr(const std::string& name);
    void request(const std::string& text, const std::string& ids, Sent callback = nullptr);
    void sendLifePush();

    std::string lifeIds_;
    std::unique_ptr<vexel::Timer> lifePush_;
    vexel::Subscription lifePushTick_;
};

}  // namespace nestora
