/*
 * Keeps the list of boosters granted for the running level and evens out the player's stock when
 * that level ends. A grant raises the stock, is listed by name and saved; a count event reaching
 * zero drops one entry, and the destroyed level screen takes the rest back and ends the instance.
 * The saved copy follows each change of the list, so the next start can settle what a killed run
 * left behind.
 */
#include "game/gui/FreeBoster.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// The reset drops the instance only: nothing is taken back from the stock and the saved list stays
// as it is.
const vexel::TestReset resetsFreeBoster{vexel::ResetStage::Services, &FreeBoster::resetForTests};

// The saved names, bounded; a damaged record counts as none.
std::vector<std::string> storedGrants() {
    std::vector<std::string> names;
    const auto stored = SharedManager::getSetting(FreeBoster::STORE_KEY);
    if (!stored || stored->is_null()) return names;
    if (!stored->is_array()) {
        Log::add("[FreeBoster] stored list is damaged, ignored");
        return names;
    }
    for (const auto& entry : *stored) {
        // The bound counts kept names, so entries skipped as empty or not text do not use it up.
        if (names.size() >= FreeBoster::MAX_GRANTS) break;
        if (entry.is_string() && !entry.get<std::string>().empty()) names.push_back(entry.get<std::string>());
    }
    return names;
}
}  // namespace

std::unique_ptr<FreeBoster>& FreeBoster::slot() {
    static std::unique_ptr<FreeBoster> instance;
    return instance;
}

FreeBoster& FreeBoster::getInstanse() {
    auto& s = slot();
    // Making the instance also subscribes it, so count changes and level ends before the first use
    // go unheard.
    if (!s) s.reset(new FreeBoster());
    return *s;
}

void FreeBoster::resetForTests() {
    slot().reset();
}

FreeBoster::FreeBoster() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    windowDestroyed_ = bus.addEventListener(EngineEvents::PLAY_WINDOW_DESTROYED,
                                            [this](const GameEvent&) { onPlayWindowDestroyed(); });
    countChanged_ = bus.addEventListener(EngineEvents::CHANGE_BOOSTER_COUNT, [this](const GameEvent& e) {
        const auto& d = e.data.data;
        if (!d->is_object() || !d->contains("type") || !d["type"].is_string()) return;
        const auto count = d->find("count");
        if (count == d->end() || !count->is_number()) return;
        onCountChanged(d["type"].get<std::string>(), count->get<int>());
    });
}

void FreeBoster::addBooster(const std::string& boosterId) {
    std::string name;
    int32_t before = 0;
    try {
        name = UserBoosters::getNameBoosterById(boosterId);
        before = UserBoosters::getCountById(boosterId);
    } catch (const std::exception&) {
        return;  // not a booster of the catalogue (logged by the lookup)
    }
    // Tested before the stock is touched, so a refused grant cannot leave a booster that nobody
    // takes back.
    if (list_.size() >= MAX_GRANTS) {
        Log::add("[FreeBoster] too many grants, refused:", boosterId);
        return;
    }
    UserBoosters::addBooster(boosterId, 1);
    // Only a grant that reached the stock is taken back later (the stock refuses odd ids).
    if (UserBoosters::getCountById(boosterId) <= before) return;
    list_.push_back(name);
    save();
}

bool FreeBoster::isFreeBosoter(const std::string&) const {
    return false;
}

void FreeBoster::onCountChanged(const std::string& type, int count) {
    if (count != 0) return;
    auto it = std::find(list_.begin(), list_.end(), type);
    if (it == list_.end()) return;
    // One entry goes per event: with the same name listed twice, a count of 0 leaves one, and a
    // later 0 removes that too.
    list_.erase(it);
    save();
}

void FreeBoster::onPlayWindowDestroyed() {
    windowDestroyed_.reset();
    countChanged_.reset();
    // The names move to a local because the take-back runs after the list is emptied and saved.
    const std::vector<std::string> names = std::move(list_);
    list_.clear();
    // Forgotten before the take-back: each take-back announces a count this instance must not hear.
    save();
    takeBack(names);
    slot().reset();  // `this` is gone from here on
}

void FreeBoster::takeBack(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        // Caught per name, so one failing booster does not keep the following ones from being
        // taken back.
        try {
            UserBoosters::removeBoosterByName(name);
        } catch (const std::exception&) {
            // A booster the catalogue no longer has: nothing to take back.
        }
    }
}

void FreeBoster::takeBackLeftOver() {
    const std::vector<std::string> names = storedGrants();
    if (names.empty()) return;
    Log::add("[FreeBoster] taking back", static_cast<int>(names.size()), "grants of an unfinished level");
    // Cleared before the take-back, so a run that ends in between cannot take the same grants back
    // twice at the next start.
    SharedManager::setSetting(STORE_KEY, nlohmann::json::array());
    takeBack(names);
}

void FreeBoster::save() const {
    SharedManager::setSetting(STORE_KEY, nlohmann::json(list_));
}

}  // namespace nestora
