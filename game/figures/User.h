#pragma once
// The current player.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/figures/BaseData.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/LevelUser.h"

namespace nestora {

class TamagotchiModel;

/// The player: map position, eggs, lives and their regeneration, the adaptive-difficulty
/// counters, friends' positions and scores, and the flags the map and the level dialogs read.
/// The live one is Config::iam. Its local record "dataUser" keeps 16 members in a fixed order.
class User : public BaseData {
public:
    /// The names of "dataUser", in their order.
    static const std::vector<std::string>& DATA_USER_NAMES();

    User();
    ~User() override;

    // Public fields (settable by name from a server object).
    std::string user_id = "1";
    int32_t score = 0;
    bool lastLevelwasWon = false;
    int32_t lastLevelscore = 0;
    std::string lastLevelPassedFriend;
    bool isNewLoc = false;
    bool isReset = false;
    int32_t life_time = 0;
    int32_t my_time = 0;
    int32_t oldLevel = 0;
    int32_t ab_group = 0;
    int32_t bonusquests = 0;
    std::string friendsQuest;
    int32_t hasLiked = 0;
    bool isAnotherLvl = false;
    int32_t anotherLoc = 0;
    int32_t anotherLvl = 0;
    bool needUpdateMap = false;
    bool isLockedOnLocation = false;
    bool buyOpenLocation = false;
    int32_t numAfkDays = 0;
    int32_t stat_cur_repeat = 0;
    int32_t currentSmart = 0;
    int32_t max_life = Config::MAX_LIFE;
    nlohmann::json mail_complete = nlohmann::json::array();
    nlohmann::json friend_score = nlohmann::json::array();
    nlohmann::json new_friend = nlohmann::json::array();

    // Position.
    int32_t loc() const;
    void setLoc(int32_t value) { loc_ = value; }
    int32_t level() const;
    void setLevel(int32_t value) { level_ = value; }
    int32_t currentLvl() const { return (loc() - 1) * Config::LEVELS_IN_ONE_LOCATION + level(); }
    int32_t lastLvl() const { return (lastLocation_ - 1) * Config::LEVELS_IN_ONE_LOCATION + lastLevel_; }
    int32_t lastLevl();
    void setLastLevl(int32_t value) { lastLevel_ = value; }
    int32_t lastLocaton();
    void setLastLocaton(int32_t value) { lastLocation_ = value; }
    int32_t rawLastLevel() const { return lastLevel_; }
    int32_t rawLastLocation() const { return lastLocation_; }
    int32_t totalLevels() const;

    // Eggs.
    int32_t money() const { return money_; }
    /// Stores, announces "changeMoney" and writes "dataUser".
    void setMoney(int32_t value);
    bool hasMoney(int32_t amount) const { return money_ >= amount; }
    /// Pays without a check (callers test hasMoney), counts the purchase for the difficulty.
    void payGold(int32_t amount);
    void resetCountBuy() { countBuy_ = 0; }
    int32_t countBuy() const { return countBuy_; }

    // Lives.
    int32_t life() const { return life_; }
    /// Stores, announces "changeLifesCount" and writes "dataUser".
    void setLife(int32_t value);
    bool hasLife() const { return life_ > 0; }
    /// The base seconds per life plus the pet's ability.
    int32_t time_regeneration() const;
    int32_t baseTimeRegeneration() const { return timeRegeneration_; }
    /// Sets the base and announces "changeLifesCount".
    void setTime_regeneration(int32_t value);
    void initTimeRegeneration();
    void lifeTimeCalc();
    void updateMobileTime();
    /// Stores as `life_time` when the running countdown began (now less what of `period` has
    /// run), so the next start counts lives from there and never again those given already.
    void noteCountdownStart(int32_t period);
    void reservLife(int32_t count);
    void checkReservLife();
    void clearReservLife();
    int32_t reservedLives() const { return reservLife_; }

    // Friends.
    const std::vector<LevelUser>& friend_levels() const { return friendLevels_; }
    void setFriend_levels(const nlohmann::json& records);
    bool isLockedOnThisLocation(int32_t location) const;
    bool isUserLockForUnlockLocation(const std::string& friendId) const;
    const LevelUser* getLevelByFriend(const std::string& networkId) const;
    nlohmann::json currentLevelFriend() const;
    nlohmann::json getFriendsByLevel(const nlohmann::json& location, const nlohmann::json& level,
                                     bool withMine = false) const;
    std::string getBestResultForLevel() const;
    std::vector<LevelUser> getFriendsInLevelLoc(int32_t location, int32_t level, int32_t limit = 3) const;
    bool ValidOvertakingInLevelFriends();

    // Pet.
    TamagotchiModel& tamagotchiModel();
    /// The same model, for the pet mode's controllers that share it.
    std::shared_ptr<TamagotchiModel> sharedTamagotchiModel();
    bool hasTamagotchi() const;
    std::optional<std::string> ab_group_letter() const;

    // Level numbers.
    static int32_t getFullLevelByLoc(int32_t location, int32_t level) {
        return level + (location - 1) * Config::LEVELS_IN_ONE_LOCATION;
    }
    static int32_t getLocByFullLevel(int32_t n);
    static int32_t getLevelByFullLevel(int32_t n);

    // Local record and flags.
    void getMobileLocalData();
    void setMobileLocalData();
    /// The "dataUser" map of the 16 names, in order.
    nlohmann::ordered_json dataUserRecord() const;
    std::optional<int64_t> lastActivityDateMs() const { return lastActivityDate_; }
    void setFirstConnect();
    bool getFirstConnect() const;
    void setShowBlock(bool shown = true);
    void setShowPet(bool shown = true);
    bool getInfoBlockShow();
    bool getInfoPetShow();
    /// Creates the egg-pack table once (Config::priceUserBuyEgg); a later call keeps it.
    void initPrice();

    void update(const nlohmann::json& source) { updateFromObject(source); }

protected:
    bool assignMember(const std::string& name, const nlohmann::json& value) override;

private:
    void assignStored(const std::string& name, const nlohmann::json& value);
    void refuseStoredOutOfRange();

    int32_t loc_ = 1;
    int32_t level_ = 1;
    int32_t lastLevel_ = 0;
    int32_t lastLocation_ = 0;
    int32_t money_ = 0;
    int32_t life_ = Config::MAX_LIFE;
    int32_t timeRegeneration_ = Config::LIFE_REGENERATION;
    int32_t reservLife_ = 0;
    std::optional<int64_t> lastActivityDate_;
    int32_t countBuy_ = 0;
    std::shared_ptr<TamagotchiModel> tamagotchiModel_;
    std::vector<LevelUser> friendLevels_;
    bool lifeCatchUpDone_ = false;
};

}  // namespace nestora
