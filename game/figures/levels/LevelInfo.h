#pragma once
// The rules of one game of a level.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/events/Payload.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The rule object of one game, made from a level definition record by create(): the
/// level's fixed data (field, colours, thresholds, boosters, special blocks), the points of
/// the running game, stars and the base win test. It follows the game bus while it lives;
/// destroy() (safe to call twice) removes every listener.
class LevelInfo {
public:
    /// The rule object of the record's type, or null for a missing record or an unknown type.
    static std::shared_ptr<LevelInfo> create(const nlohmann::json& record);
    /// Whether the record names a level type create() makes.
    static bool hasKnownType(const nlohmann::json& record);
    /// Asks the level completion for its end check; installed by the level field.
    static inline std::function<void()> handleGameEnd;
    /// The own type (states ignored) of the block a "lostBlock" event carries; by default
    /// the payload's "block" record's "realType" (or its "type").
    static inline std::function<std::string(const vexel::Payload&)> lostBlockRealType;

    virtual ~LevelInfo();
    LevelInfo(const LevelInfo&) = delete;
    LevelInfo& operator=(const LevelInfo&) = delete;

    virtual const char* className() const = 0;

    // Overridable rules.
    virtual int32_t eggsCount() const { return 0; }
    virtual int32_t eggsSaveCount() const { return 0; }
    virtual void destroy();
    /// Stops counting the blocks put on the field ("addBlock"): the level's counts then hold
    /// only the blocks of the initial field.
    void stopCountingNewBlocks();
    virtual bool isAddingRowsByInterval() const { return false; }
    virtual bool isRocketAvailable() const { return hasRocket; }
    virtual bool isStepAvailable() const { return true; }
    virtual bool isWin();
    virtual int32_t getStarsCount() const;
    virtual bool isDeleteIfOutOfRange() const { return true; }
    virtual double percent() const { return 0; }
    virtual bool isBoosterAvailable(const std::string& boosterId) const;
    virtual bool validCalculateSpecialBlock() const;
    /// The running game's values (points, counters, moves, the cloud's charge) as a record,
    /// and writing such a record back: the one-step undo copies a level record this way.
    virtual nlohmann::json copyState() const;
    virtual void restoreState(const nlohmann::json& state);

    // Read-only answers.
    int32_t mapLvl() const;
    bool isRocketActive() const { return hasRocket && rocketActive_; }
    virtual int32_t blockCount() const { return 0; }
    bool isBigLevel() const;

    // State.
    std::string type;
    int32_t height = 0;
    int32_t realHeight = 0;
    std::optional<nlohmann::json> boosters;
    std::optional<nlohmann::json> fieldData;
    std::optional<nlohmann::json> starPoints;
    std::optional<std::vector<std::string>> colors;
    int32_t colorCount = 0;
    bool hasRocket = false;
    int32_t level = 0;
    int32_t location = 0;
    int32_t realPoints = 0;
    int32_t pointNOTnestling = 0;
    int32_t minusForOutCombination = 0;
    int32_t smart = 0;
    int32_t pracentSpecialBlock = -1;
    std::optional<nlohmann::json> randomBlock;
    bool useSpecialBlock = false;

protected:
    /// Reads the common keys; the kind gives the height after its cut and whether it reads
    /// the rocket and the special-block keys.
    LevelInfo(const nlohmann::json& record, int32_t height, bool readsRocket, bool readsSpecialBlocks);
    /// Registers a listener that destroy() removes.
    void listen(const std::string& type, std::function<void(const vexel::Payload&)> fn);
    static void send(const std::string& type, const nlohmann::json& data);
    static std::string ownTypeOfLost(const vexel::Payload& payload);
    /// The record's "height", or `max` when it is 0 or above `max`.
    static int32_t heightUpTo(const nlohmann::json& record, int32_t max);
    /// On each move: one move fewer, the moves left announced, the end tested at none left.
    void listenMoves(int32_t& movesLeft);
    /// On each nestling put on the field: counted and the count announced.
    void listenNestlingsAdded(int32_t& count);
    /// On each countable block put on the field and each one removed: counted and announced.
    void listenCountableBlocks(int32_t& added, int32_t& deleted);
    bool destroyed() const { return destroyed_; }
    void announceCreated() const;

private:
    struct Listener {
        std::string type;
        vexel::Subscription token;
    };
    std::vector<Listener> listeners_;
    // Cleared by destroy(): a delivery that began before still skips this object.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool rocketActive_ = false;
    bool destroyed_ = false;
};

}  // namespace nestora
