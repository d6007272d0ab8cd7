#pragma once
// The amulet catalogue and the amulets the player owns.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static store of the amulet catalogue (a map of entries {id, name, price, title, need,
/// is_pet}) and of the owned records {amulete_id, user_id, pet_id}, saved under
/// "UserAmuletes". The raising lookups throw std::runtime_error for an unknown name or id.
class UserAmuletes {
public:
    UserAmuletes() = delete;

    static void setDataAmulet(const nlohmann::json& catalogue);
    static const nlohmann::json& getAmuletsList() { return catalogue_; }
    static int32_t getAmountAmulets() { return amount_; }
    static void setList(const nlohmann::json& owned);
    static const nlohmann::json& getUserAmuletsArray() { return owned_; }
    static bool isHasAmulet(const std::string& name);
    /// Like isHasAmulet, but false for a name the catalogue lacks (the level field asks before
    /// or without a catalogue).
    static bool ownsAmulet(const std::string& name);
    static bool thereIsAmulByName(const std::string& name);
    static int32_t thereIsAmuletByUser(int32_t id);
    static int32_t getAmuletByIdUser(const std::string& userId);
    /// Appends an owned record unless one has that id and (pet -1 or that pet); nothing is saved.
    static void addAmulete(int32_t id, int32_t petId = -1);
    static void removeAmulete(int32_t id);
    /// The first catalogue entry of that name, or null.
    static const nlohmann::json* getAmuletByName(const std::string& name);
    static int32_t getAmuletIdByName(const std::string& name);
    static std::string getAmuletNameById(int32_t id);
    static double getPriceAmulByName(const std::string& name);
    static double getPriceAmulById(int32_t id);
    static std::string getTitleAmuletById(int32_t id);
    static int32_t getNeedLevelAmulById(int32_t id);
    static int32_t getStarsNeedById(int32_t id);
    static std::string getAmulNameByLvl(int32_t level);
    static bool isUnlocked(int32_t level);
    static bool isPetAmulet(int32_t id);
    static void loadLocalProgress();
    static void saveLocalProgress();

    static void resetForTests();

private:
    static const nlohmann::json* entryById(int32_t id);
    static inline nlohmann::json catalogue_ = nlohmann::json::object();
    static inline int32_t amount_ = 0;
    static inline nlohmann::json owned_ = nlohmann::json::array();
};

}  // namespace nestora
