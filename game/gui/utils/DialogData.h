#pragma once
// The record that goes with every request to open a dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

class LevelInfo;

/// A plain record of optional fields; a new one has the defaults. The dialog manager reads the
/// fields each key names; the level screen keeps one record for a whole level and hands the
/// same record to every end-of-level key, so records travel as shared pointers.
struct DialogData {
    /// What the dialog calls when it is done; its arguments depend on the key (the use-booster
    /// question passes "init", "apply" or "hide"; most pass nothing, which arrives as "").
    using Callback = std::function<void(const std::string&)>;

    int32_t level = 0;     // level within its location (1 to 15)
    int32_t location = 0;  // location number (from 1)
    std::optional<std::string> boosterName;
    std::optional<std::string> amuletName;
    std::optional<std::string> colorType;  // result banner: "green" or "red"
    int32_t score = 0;
    Callback callback;
    int32_t eggsCount = 0;            // nestlings saved in the level
    int32_t stars = 0;                // 0 to 3
    std::optional<std::string> text;  // banner text key: "LEVEL_FAILED", "LEVEL_GESCHAFFT", "LEVEL_CLEARED"
    int32_t savePets = 0;
    int32_t countLineDestroy = 0;
    std::shared_ptr<LevelInfo> levelInfo;
    bool restartGame = false;
    int32_t typeHelp = 0;  // a request type code
    std::optional<std::string> reason;
    nlohmann::json array;  // friends who helped to open a location (null when none)
    std::optional<std::string> typeStore;
    bool isSpecBlock = false;
    int32_t jelly = 0;      // blocks counted in the scored removals of the level
    nlohmann::json object;  // free payload (the server's progress for the progress choice)

    /// Runs the callback when one is set.
    void call(const std::string& argument = "") const {
        if (callback) callback(argument);
    }
};

using DialogDataPtr = std::shared_ptr<DialogData>;

}  // namespace nestora
