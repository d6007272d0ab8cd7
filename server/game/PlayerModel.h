#pragma once
// The game server's view of one player's state: defaults, lives, levels, boosters, amulets,
// and the reply records the client reads.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "server/game/GameTables.h"
#include "server/storage/StorageRecords.h"

namespace nestora::server {

/// Rules of the player record kept by the server. State lives in `PlayerState` (JSON groups):
/// `user` holds the player record, `levels` the won levels keyed "loc-level", `boosters`
/// id -> count, `amulets` id -> pet id, `social` the friends, mail and locks, `extra` flags.
class PlayerModel {
public:
    static constexpr int kLevelsInLocation = 15;
    static constexpr int kMaxLife = 8;
    static constexpr int kMaxLifeAmulet = 12;
    static constexpr int kRegeneration = 1800;
    static constexpr int kRegenerationAmulet = 1200;
    static constexpr int kFreeBoosterCount = 3;

    PlayerModel(PlayerState& state, const GameTables& tables, std::int64_t now);

    /// Fills what a new player starts with (coins, lives, position) where nothing is set yet.
    void ensureDefaults(const std::string& networkUserId);
    /// True until the player's first command has been applied.
    bool firstContact() const;
    void markContacted();

    std::int64_t money() const;
    void setMoney(std::int64_t value);
    /// Takes the price when the coins suffice; false (nothing changed) otherwise.
    bool pay(std::int64_t price);

    /// Lives earned by the time that passed since the regeneration period began.
    void regenerateLives();
    int life() const;
    int maxLife() const;
    void setLife(int value);
    void fillLives();
    /// One life taken (a lost level); the regeneration period starts when the lives were full.
    void loseLife();
    /// Seconds until the next life, 0 when full.
    std::int64_t secondsToNextLife() const;

    int loc() const;
    int level() const;
    void setPosition(int loc, int level);
    int maxLocation() const { return tables_.maxLocation(); }

    /// The won-level record of (loc, level), or null.
    const nlohmann::json* levelRecord(int loc, int level) const;
    /// The stars a win of the level is booked with: the claim within what the score earns by
    /// the level's star points (a claim above is cut to it); 0 when the claim is not 1 to 3 or
    /// the score earns no star. A level without star points keeps a claim of 1 to 3.
    int plausibleStars(int loc, int level, std::int64_t score, std::int64_t claimed) const;
    /// Records a win, keeping the best score and stars of the level.
    void recordWin(int loc, int level, std::int64_t score, int star, std::int64_t savepets,
                   std::int64_t booster);
    std::int64_t totalStars() const;
    std::size_t wonLevels() const;
    /// The position after the highest won level (level 1 of location 1 with none).
    void positionFromLevels();

    std::int64_t boosterCount(const std::string& id) const;
    void addBoosters(const std::string& id, std::int64_t count);
    void setBoosters(const std::string& id, std::int64_t count);

    bool ownsAmulet(const std::string& id) const;
    /// Adds an amulet with its effect on lives ("life", "regeneration").
    void addAmulet(const std::string& id, std::int64_t petId);

    /// Takes a first contact's local-progress record, each value checked against the
    /// catalogues and the plausible ranges: unknown ids and impossible levels are dropped, and
    /// amulets, boosters and coins (in that order) are taken only within what offline play can
    /// have earned (`AdoptionBudget`) and `maxCoins`. Returns one line for each item cut.
    std::vector<std::string> adoptLocalProgress(const nlohmann::json& progress, std::int64_t maxCoins);
    /// Merges the won levels of a record that play can have reached (from level 1 without a
    /// gap), level by level keeping the best score and stars, until `maxNewLevels` levels new
    /// to the server are taken, and moves the position past the highest; the count of levels
    /// new to the server is returned.
    int mergeWonLevels(const nlohmann::json& progress, std::vector<std::string>* cuts = nullptr,
                       int maxNewLevels = std::numeric_limits<int>::max());
    /// Merges the local progress of a later login (levels won while offline): won levels are
    /// taken only in order from the player's position, at most `maxNewLevels` of them; the
    /// scores and stars the server knows, the coins and the amulets stay the server's. When the
    /// device is at least as far as the server (the same line of play), boosters and lives
    /// used up on it are taken (never raised). The count of levels taken is returned.
    int mergeLocalProgress(const nlohmann::json& progress, int maxNewLevels);
    /// Back to a new player's state (debug reset); the friends list is kept.
    void reset(const std::string& networkUserId);

    nlohmann::json userView() const;
    /// The won levels in level order, as text already written for a reply
    /// (`protocol::writtenJson`): only the reply's writer reads it.
    nlohmann::json levelsView() const;
    nlohmann::json boostersView() const;
    nlohmann::json amuletsView() const;

    PlayerState& state() { return state_; }

private:
    nlohmann::json& user() { return state_.user; }
    const nlohmann::json& user() const { return state_.user; }
    int timeRegeneration() const;
    /// The record with each won level's stars made plausible (0 for a level whose score earns
    /// none, which a merge then leaves out); what changed goes to `cuts` when given.
    nlohmann::json withPlausibleStars(const nlohmann::json& progress, std::vector<std::string>* cuts) const;

    PlayerState& state_;
    const GameTables& tables_;
    std::int64_t now_;
};

}  // namespace nestora::server
