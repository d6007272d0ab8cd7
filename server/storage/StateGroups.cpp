#include "server/storage/StateGroups.h"

#include "server/storage/StorageError.h"

namespace nestora::server {

namespace {
// Both lists of won levels are ordered by key: one walk through the two finds what changed. A
// record the two still share is unchanged without a look inside.
void compareLevels(const WonLevels& base, const WonLevels& now, PreparedState& prepared) {
    auto old = base.records().begin();
    const auto oldEnd = base.records().end();
    for (const auto& [key, entry] : now.records()) {
        while (old != oldEnd && old->first < key) {
            prepared.droppedLevels.push_back(old->first);
            ++old;
        }
        const bool found = old != oldEnd && old->first == key;
        const bool same = found && (old->second == entry || old->second->record == entry->record);
        if (!same) prepared.changedLevels.emplace_back(key, storedJsonText(entry->record));
        if (found) ++old;
    }
    for (; old != oldEnd; ++old) prepared.droppedLevels.push_back(old->first);
}
}  // namespace

const std::array<StateGroup, 6>& stateGroups() {
    static const std::array<StateGroup, 6> groups = {{{&PlayerState::user, "user"},
                                                      {&PlayerState::boosters, "boosters"},
                                                      {&PlayerState::amulets, "amulets"},
                                                      {&PlayerState::pet, "pet"},
                                                      {&PlayerState::social, "social"},
                                                      {&PlayerState::extra, "extra"}}};
    return groups;
}

std::string storedJsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PreparedState prepareState(const PlayerState& base, PlayerState state) {
    PreparedState prepared{std::move(state), {}, {}, {}};
    for (const StateGroup& group : stateGroups()) {
        const nlohmann::json& now = prepared.state.*group.member;
        if (base.*group.member != now) prepared.changed.emplace_back(group.column, storedJsonText(now));
    }
    // Levels still shared with the base are unchanged: no need to look inside.
    if (!base.levels.sharesWith(prepared.state.levels))
        compareLevels(base.levels, prepared.state.levels, prepared);
    return prepared;
}

}  // namespace nestora::server
