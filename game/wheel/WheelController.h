#pragma once
// The wheel of fortune's prizes: the server's configuration and spin record, the eight sectors
// prepared with their winner chosen before the ring turns, the booking and the presents.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/runtime/Random.h"

namespace nestora {

/// The one object behind the wheel of fortune. The prize is decided when the sectors are
/// prepared, not when the ring stops: the player's first spins give the scripted "first"
/// records, later ones a weighted draw. The prepared list is the configuration's own "prizes"
/// array, kept (order, replaced records, marks) until a spin is booked or the server sends a
/// different configuration. Created on first use; only its own token constructs one.
class WheelController final {
    struct Token {
        explicit Token() = default;
    };

public:
    static inline const std::string TYPE_MONEY = "money";
    static inline const std::string TYPE_AMULET = "amulet";
    static inline const std::string TYPE_BOOSTER = "booster";
    static inline const std::string TYPE_JACKPOT = "jackpot";
    /// An amulet sector whose amulet is drawn each time the list is prepared.
    static inline const std::string RANDOM = "random_calculate";
    static constexpr size_t SECTORS = 8;

    explicit WheelController(Token) {}
    static WheelController& getInstance();
    static void resetForTests();

    /// Index of the winning sector in the prepared list, -1 before one is prepared.
    int32_t winTarget = -1;
    /// The prize booked by the last spin (null before one).
    nlohmann::json objecWin;
    /// The day's free spin is used: the next spin is a further one.
    bool money = false;
    /// The next spin is the day's free spin.
    bool free = true;
    /// The list is prepared again at its next reading.
    bool needUpdateData = false;
    /// Spins the player ever made, as the server counts them.
    int32_t cout_user_wheel = 0;
    /// The prize configuration, kept whole (null before the server sent one).
    nlohmann::json configWheel;
    /// Network id of the friend who got the last present.
    std::string userId;

    /// Keeps the prize configuration; one without eight prize records is refused (throws, the
    /// state is kept). The same configuration again keeps the prepared list.
    void setData(const nlohmann::json& config);
    /// Applies the spin records: the spins are added up, and each record of today marks the
    /// free spin used and announces "changeMoveType" {free: false}. A value that is neither a
    /// list nor a record of records is refused (state kept).
    void setConfig(const nlohmann::json& records, const nlohmann::json& today);

    /// A configuration has arrived; without one the wheel is not offered.
    bool hasConfiguration() const { return configWheel.is_object(); }
    /// Logs "[wheel] no configuration" the first time it is asked without one; true when one exists.
    bool checkConfiguration();

    /// The prepared list (prepared first when none exists or a spin was booked), null without
    /// a configuration.
    const nlohmann::json* getWheelData();
    /// The list as it stands, without preparing it (null before it is prepared).
    const nlohmann::json* wheelGame() const { return wheelGame_; }
    /// True on the player's 2nd, 4th, 6th ... spin.
    bool validAfterJackpot() const { return (cout_user_wheel + 1) % 2 == 0; }
    /// Books the winning sector's prize with the server ("winInWeel"); the ring calls it when
    /// the spin starts. Nothing without a prepared winner.
    void setWinTargetUser();
    /// Sends a random present of "randomFriendBooster" to that friend: a wall post and the
    /// command "sendBoosterFiren". A present the booster catalogue lacks sends neither.
    void setWinTargetFriends(const std::string& friendId);

    /// The wheel's own random stream (tests seed it).
    vexel::Random& random() { return random_; }
    void seedRandom(uint64_t seed);

private:
    static std::unique_ptr<WheelController>& slot();

    void initAndShuffle();
    void mySort(nlohmann::json& list);
    int32_t initTarget(nlohmann::json& list);
    int32_t weightedDraw(nlohmann::json& list);
    int32_t scriptedSpin(nlohmann::json& list);
    bool validRandomThisType(const nlohmann::json& sector) const;
    void amuletValid(nlohmann::json& list);
    void corectTargetJecpot(nlohmann::json& jackpot);
    nlohmann::json getRanmodAmulet();
    const nlohmann::json& listOf(const char* key) const;

    nlohmann::json* wheelGame_ = nullptr;
    nlohmann::json received_;
    bool noConfigurationLogged_ = false;
    vexel::Random random_;
};

}  // namespace nestora
