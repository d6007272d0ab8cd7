#include "server/storage/StateGroups.h"

#include "server/storage/StorageError.h"

namespace nestora::server {

namespace {
const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Both lists of won levels are ordered by key: one walk through the two finds what changed.
void compareLevels(const nlohmann::json& base, const nlohmann::json& now, PreparedState& prepared) {
    if (!now.is_object()) throw StorageError("the won levels to save are not a JSON object");
    const nlohmann::json& before = base.is_object() ? base : emptyObject();
    const nlohmann::json& after = now;
    auto old = before.items().begin();
    auto oldEnd = before.items().end();
    for (const auto& entry : after.items()) {
        while (old != oldEnd && old.key() < entry.key()) {
            prepared.droppedLevels.push_back(old.key());
            ++old;
        }
        const bool same = old != oldEnd && old.key() == entry.key() && old.value() == entry.value();
        if (!same) prepared.changedLevels.emplace_back(entry.key(), storedJsonText(entry.value()));
        if (old != oldEnd && old.key() == entry.key()) ++old;
    }
    for (; old != oldEnd; ++old) prepared.droppedLevels.push_back(old.key());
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
        compareLevels(base.levels.get(), prepared.state.levels.get(), prepared);
    return prepared;
}

}  // namespace nestora::server
