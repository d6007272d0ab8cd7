#pragma once
// The booster catalogue of the tests: every booster of the strip, opened at the first level.

#include <string>

#include <nlohmann/json.hpp>

#include "game/figures/UserBoosters.h"
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"

namespace nestora::test {

/// Gives `UserBoosters` one record a strip booster (ids from 1, in the strip's order), each
/// opened at level 1.
inline void openEveryBoosterFromLevelOne() {
    nlohmann::json boosters = nlohmann::json::object();
    int id = 1;
    for (const auto& type : BaseBoosterPanel::boosterTypes) {
        boosters[std::to_string(id)] = {{"id", std::to_string(id)}, {"name", type}, {"need", 1}};
        ++id;
    }
    UserBoosters::setDataBoosters(boosters);
}

}  // namespace nestora::test
