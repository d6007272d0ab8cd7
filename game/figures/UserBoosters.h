#pragma once
// The booster catalogue and the boosters the player owns.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/figures/UserBooster.h"
#include "game/figures/boosters/BoosterInfo.h"

namespace nestora {

class DataBooster;

/// Static store of the catalogue (by id and by name) and of the owned boosters with their
/// counts, saved under "UserBoosters". Every count change is announced as "changeBoosterCount".
/// Lookups of an id or name the catalogue lacks log and throw std::runtime_error.
class UserBoosters {
public:
    UserBoosters() = delete;

    static inline int32_t countTypeBooster = 0;

    static void setDataBoosters(const nlohmann::json& entries);
    static void setList(const nlohmann::json& list);
    static UserBooster& getUserBoosterById(const std::string& id);
    static int32_t getCountById(const std::string& id);
    static int32_t getCountByName(const std::string& name);
    /// The count of a booster by name without making a record for one never owned (what a
    /// display reads: a record decides, among others, which booster a level unlocks).
    static int32_t ownedCountByName(const std::string& name);
    static int32_t getBoosterIdByName(const std::string& name);
    static std::string getBoosterNameById(const std::string& id);
    static void addBooster(const std::string& id, int32_t amount, bool add = true);
    static void addBoosterByName(const std::string& name, int32_t amount = 1);
    static void deleteBooster(const std::string& id, int32_t amount = 1, bool tellServer = true);
    static void deleteBoosterByName(const std::string& name, int32_t amount = 1, bool tellServer = true);
    static void removeBoosterByName(const std::string& name);
    static int32_t getNeedLevelBoosterById(const std::string& id);
    static int32_t getNeedLevelBoosterByName(const std::string& name);
    static int32_t getPriceBoosterById(const std::string& id);
    static std::string getNameBoosterById(const std::string& id);
    static int32_t getCountBoosterInfoById(const std::string& id);
    /// The catalogue's picture name of a booster ("" when the catalogue names none).
    static std::string getImageBoosterByName(const std::string& name);
    static int32_t getShareBoosterById(const std::string& id);
    static int32_t getCountUsesOnLevelBoosterInfoById(const std::string& id);
    static std::string getTitleBoosterById(const std::string& id);
    static std::string getTitleBoostesrByName(const std::string& name);
    static int32_t getCountBoosterByType(const std::string& type);
    static DataBooster getSaleBoosterById(const std::string& id, int32_t pack);
    /// The name of a booster first unlocked at that level and not yet given, marked as given.
    static std::optional<std::string> getUnlockedBooster(int32_t location, int32_t level);
    static int32_t countAllBooster();
    static nlohmann::json localBoosterInfo();
    static void loadLocalProgress();
    static void saveLocalProgress();

    /// Tells the game server of a used booster; the game-server client by default.
    static inline std::function<void(const std::string& id)> decreaseOnServer;

    static void resetForTests();

private:
    static const BoosterInfo& infoById(const std::string& id);
    static const BoosterInfo& infoByName(const std::string& name);
    static std::string normalId(const std::string& id);
    static inline std::map<std::string, std::shared_ptr<BoosterInfo>> byId_;
    static inline std::map<std::string, std::shared_ptr<BoosterInfo>> byName_;
    static inline std::map<std::string, UserBooster> owned_;
};

}  // namespace nestora
