#pragma once
// The JSON groups of a player's state as the store keeps them: the won levels one row each,
// every other group one column.

#include "server/storage/StorageRecords.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nestora::server {

/// One group of `PlayerState` kept whole in a column of "player_state".
struct StateGroup {
    nlohmann::json PlayerState::*member;
    std::string_view column;
};

/// Every group kept in a column, in the order of the table's columns. The won levels
/// (`PlayerState::levels`) are not among them: each is a row of "player_levels", so that a
/// level end writes one small row, not the whole list again.
const std::array<StateGroup, 6>& stateGroups();

/// A group's stored text: compact JSON, invalid UTF-8 replaced.
std::string storedJsonText(const nlohmann::json& value);

/// A state ready to be saved over the state it was built from: the new state, the column and
/// stored text of each group that differs from the base, and the won levels added, changed or
/// gone. Building it (comparing and writing the JSON) is the costly part of a save, and needs
/// no storage.
struct PreparedState {
    PlayerState state;
    std::vector<std::pair<std::string_view, std::string>> changed;   ///< column, stored text
    std::vector<std::pair<std::string, std::string>> changedLevels;  ///< level key, stored record
    std::vector<std::string> droppedLevels;                          ///< level keys

    bool unchanged() const { return changed.empty() && changedLevels.empty() && droppedLevels.empty(); }
};

/// Compares `state` with `base` group by group (the won levels entry by entry) and keeps the
/// text of what changed.
PreparedState prepareState(const PlayerState& base, PlayerState state);

}  // namespace nestora::server
