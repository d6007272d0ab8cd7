#include "server/storage/StateGroups.h"

namespace nestora::server {

const std::array<StateGroup, 7>& stateGroups() {
    static const std::array<StateGroup, 7> groups = {{{&PlayerState::user, "user"},
                                                      {&PlayerState::levels, "levels"},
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
    PreparedState prepared{std::move(state), {}};
    for (const StateGroup& group : stateGroups()) {
        const nlohmann::json& now = prepared.state.*group.member;
        if (base.*group.member != now) prepared.changed.emplace_back(group.column, storedJsonText(now));
    }
    return prepared;
}

}  // namespace nestora::server
