#pragma once
// The JSON groups of a player's state as the store keeps them: one column each.

#include "server/storage/StorageRecords.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nestora::server {

/// One group of `PlayerState` and the column of "player_state" that holds it.
struct StateGroup {
    nlohmann::json PlayerState::*member;
    std::string_view column;
};

/// Every group, in the order of the table's columns.
const std::array<StateGroup, 7>& stateGroups();

/// A group's stored text: compact JSON, invalid UTF-8 replaced.
std::string storedJsonText(const nlohmann::json& value);

/// A state ready to be saved over the state it was built from: the new state and, for each group
/// that differs from the base, the column and its stored text. Building it (comparing and
/// writing the JSON) is the costly part of a save, and needs no storage.
struct PreparedState {
    PlayerState state;
    std::vector<std::pair<std::string_view, std::string>> changed;  ///< column, stored text
};

/// Compares `state` with `base` group by group and keeps the text of the groups that changed.
PreparedState prepareState(const PlayerState& base, PlayerState state);

}  // namespace nestora::server
