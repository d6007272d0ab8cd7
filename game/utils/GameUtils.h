#pragma once
// Static helpers used by most of the game: colours of new blocks, grid rules, sort orders,
// stone colours, level panels, scales, suffixes, number and time texts, name tables.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexel {
class DisplayGroup;
}

namespace nestora {

class LevelInfo;

/// Static helpers; they keep no state but the default palette.
class GameUtils {
public:
    GameUtils() = delete;

    /// What the helpers read of a block on the field.
    struct FieldBlock {
        std::string type;      // current type: the top overlay state's kind, else its own type
        std::string realType;  // own type, overlay states ignored
        bool hasStates = false;
        std::string color;  // colour of a stone, egg or many-colour stone
        int32_t oldIndex = -1;
    };
    /// What the helpers read of the running field: the play window [begin, end), the cells
    /// and the rule object. Installed by the level field while a level runs.
    struct FieldState {
        int32_t begin = 0;
        int32_t end = 0;
        std::function<std::optional<FieldBlock>(int32_t index)> blockAt;
        std::shared_ptr<LevelInfo> levelInfo;
    };
    static inline std::function<const FieldState*()> currentField;
    /// Whether the device is a first-generation iPad; installed by the start-up from the
    /// device's system description.
    static inline std::function<bool()> isFirstGenerationIPad;
    /// Whether the runtime reports a desktop Windows host (a development run).
    static inline std::function<bool()> isDesktopWindows;

    /// The default palette of new stones.
    static std::vector<std::string> rndColor;

    // Colours and neighbours.
    static std::string getRandomColorForBlock(int32_t index = -1);
    /// Cell indexes of the netted ("grid") blocks next to the given cells, each once.
    static std::vector<int32_t> unblockNearBlockedBlock(const std::vector<int32_t>& indexes);
    static std::string getNestlingName();

    // Predicates.
    static bool isBlockForLeftMoving(const std::string& type);
    static bool isBlockCountable(const std::string& type);
    static bool typeIsStatic(const std::string& type);
    static bool isStatic(const std::optional<FieldBlock>& block);
    static bool typeIsNestling(const std::string& type);
    static bool isNestling(const FieldBlock& block);
    static bool isCombinationBlock(const std::string& type);
    static bool couldInfection(int32_t index);
    static bool validPaintCombinationInIndex(int32_t index);
    static bool isOneRow(int32_t a, int32_t b);

    // Sort orders (-1, 0, 1). The block orders compare the blocks' old cell indexes.
    static int32_t sortByColumn(int32_t a, int32_t b);
    static int32_t sortBlocksByRow(int32_t oldIndexA, int32_t oldIndexB);
    static int32_t sortBlocksByColumn(int32_t oldIndexA, int32_t oldIndexB);
    static int32_t sortDeleteObjectsByColumn(int32_t blocksIndexA, int32_t blocksIndexB);
    /// The cell indexes ("blocksIndex") of delete objects (or pointers to them), in list order.
    template <class D>
    static std::vector<int32_t> revertDeleteObjectsToIndexes(const std::vector<D>& list) {
        std::vector<int32_t> out;
        out.reserve(list.size());
        for (const auto& d : list) {
            if constexpr (requires { d->blocksIndex; })
                out.push_back(d ? static_cast<int32_t>(d->blocksIndex) : -1);
            else
                out.push_back(static_cast<int32_t>(d.blocksIndex));
        }
        return out;
    }

    static uint32_t getColor(const std::string& colour);
    /// The text with its ASCII letters in upper case.
    static std::string upperCase(std::string text);

    // The running level.
    static bool getValidShowBarPets();
    static bool getValidShowBarProcent();
    static bool getValidShowStepBar();
    static int32_t getActiveRealScore();
    static int32_t getTargetForLevel(int32_t loc, int32_t level);

    // Scales and suffixes.
    static bool getIsPortrait(double fullScreenWidth, double fullScreenHeight);
    static int32_t searchScaleFactor(double w);
    static double searchAssetScaleFactor(double w);
    static double searchScale();
    static double searchDialogScale();
    static double getScaleDifferentX();
    static double getScaleDifferentY();
    static std::string getNameState(const std::string& name, bool social = false);
    static std::string getTextScaleFactor(bool social = false);

    // Numbers and times.
    static std::string formatText000(const std::string& text);
    static std::string getEggText();
    static std::string getFormatInt(int64_t n);
    static std::string getTextTime(int64_t seconds);
    static std::string getHourMinSecondFormat(int64_t seconds);
    /// Epoch seconds of "YYYY-MM-DD HH:MM:SS" read as local time and shifted by the local
    /// offset (so at UTC it is the text read as UTC). Throws std::invalid_argument when malformed.
    static int64_t getColSecondInData(const std::string& text);

    // Name tables ("" outside them).
    static std::string getNameForPitonmik(const std::string& id);
    static std::string getTovikNameAmulet(const std::string& id);
    static std::string getTovikIndexBoosterByName(const std::string& id);
    static std::string getNameForTarget(const std::string& type, const std::string& value);

    // Others.
    static double getPositionLeveByNomber(int32_t roadPoint, int32_t layoutNumber, const std::string& key);
    static void setCoinsType(vexel::DisplayGroup& container, int32_t frame = 0,
                             const std::string& childName = "COINS");
    static nlohmann::json getMyMessage();
    static bool validShowActionFinish();
    static bool isInternet();
    static bool valShowIfOnlneInternet();

    static void resetForTests();

private:
    static std::string chooseFrom(const std::vector<std::string>& list);
};

}  // namespace nestora
