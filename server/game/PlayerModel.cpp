/*
 * Keeps a player's JSON state within the game's rules: reads fall back to defaults and most writes
 * are clamped, so callers need not check ranges themselves. Progress from a device enters by
 * adoptLocalProgress, mergeWonLevels or mergeLocalProgress, and all three check stars with
 * plausibleStars and book wins through recordWin. Lives are stored as a count plus the `life_time`
 * stamp at which the running period began, and time turns into lives only when regenerateLives is
 * called. It therefore has to run before a view or a timer is read. The view methods at the end
 * build the reply records and change nothing in the player's record.
 */
#include "server/game/PlayerModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "protocol/JsonText.h"
#include "server/game/AdoptionBudget.h"
#include "server/game/JsonValues.h"
#include "server/game/LocalProgress.h"

namespace nestora::server {

namespace {
// The won levels as the client reads them: a list in level order, written as reply text.
// Each record's text and place in that order are read already (`WonLevels::Entry`).
std::string writeLevelList(const WonLevels& levels) {
    // Only the rank and a pointer to each text are sorted, so no record text is copied until the
    // result is built. The pointers lead into `levels`, which must not change before then.
    std::vector<std::pair<std::int64_t, const std::string*>> order;
    order.reserve(levels.size());
    // Two bytes for the brackets, then each text plus one for its comma; this is at least the
    // final length, so appending never reallocates.
    std::size_t size = 2;
    for (const auto& [key, entry] : levels.records()) {
        order.emplace_back(entry->order, &entry->text);
        size += entry->text.size() + 1;
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    text.reserve(size);
    text += '[';
    for (const auto& [rank, recordText] : order) {
        // A length of 1 means only the opening bracket is there, so the first record gets no
        // comma.
        if (text.size() > 1) text += ',';
        text += *recordText;
    }
    text += ']';
    return text;
}

std::string levelKey(int loc, int level) {
    return std::to_string(loc) + "-" + std::to_string(level);
}

constexpr std::int64_t kMaxScore = 100000000;
constexpr std::int64_t kMaxBoosterCount = 9999;
}  // namespace

// State and tables are held by reference and must outlive the model. `now` is fixed for the
// model's lifetime, so every time calculation in it agrees.
PlayerModel::PlayerModel(PlayerState& state, const GameTables& tables, std::int64_t now)
    : state_(state), tables_(tables), now_(now) {}

// Can be run again on an existing player: only `user_id` is overwritten, every other field is set
// just when it is missing.
void PlayerModel::ensureDefaults(const std::string& networkUserId) {
    auto& u = user();
    u["user_id"] = networkUserId;
    if (!u.contains("money")) u["money"] = tables_.priceValue("start_game", 300);
    if (!u.contains("life")) u["life"] = kMaxLife;
    if (!u.contains("max_life")) u["max_life"] = kMaxLife;
    if (!u.contains("life_time")) u["life_time"] = now_;
    if (!u.contains("loc")) u["loc"] = 1;
    if (!u.contains("level")) u["level"] = 1;
    if (!u.contains("time_regeneration")) u["time_regeneration"] = kRegeneration;
    if (!u.contains("stat_cur_repeat")) u["stat_cur_repeat"] = 0;
    if (!u.contains("score")) u["score"] = 0;
}

// A state without the flag counts as not contacted, so a fresh record needs no setup for this.
bool PlayerModel::firstContact() const {
    return !state_.extra.value("contacted", false);
}
void PlayerModel::markContacted() {
    state_.extra["contacted"] = true;
}

std::int64_t PlayerModel::money() const {
    return intField(user(), "money", 0);
}
void PlayerModel::setMoney(std::int64_t value) {
    user()["money"] = std::max<std::int64_t>(0, value);
}

// A negative price is refused because subtracting it would add coins.
bool PlayerModel::pay(std::int64_t price) {
    if (price < 0 || money() < price) return false;
    setMoney(money() - price);
    return true;
}

// The floor of 60 seconds also keeps the period above zero, which regenerateLives needs as it
// divides by it.
int PlayerModel::timeRegeneration() const {
    return static_cast<int>(std::max<std::int64_t>(60, intField(user(), "time_regeneration", kRegeneration)));
}

int PlayerModel::life() const {
    return static_cast<int>(intField(user(), "life", kMaxLife));
}
int PlayerModel::maxLife() const {
    return static_cast<int>(intField(user(), "max_life", kMaxLife));
}

// The upper limit is read from the record at the time of the call, so a raised `max_life` must be
// stored before the lives are set.
void PlayerModel::setLife(int value) {
    user()["life"] = std::clamp(value, 0, maxLife());
}

void PlayerModel::fillLives() {
    setLife(maxLife());
    user()["life_time"] = now_;
}

// Turns whole elapsed periods into lives and keeps the remainder. With 5 of 8 lives, a period of
// 1800 and 4000 seconds gone, 2 lives are gained, the stamp moves on by 3600 and 400 seconds still
// count towards the next life.
void PlayerModel::regenerateLives() {
    const int period = timeRegeneration();
    // A stamp later than now is treated as now, otherwise the elapsed time would be negative and
    // lives would be taken away.
    std::int64_t since = std::min(intField(user(), "life_time", now_), now_);
    int lives = life();
    // Time spent with full lives earns nothing, so the stamp is moved along instead of letting
    // periods pile up.
    if (lives >= maxLife()) {
        user()["life_time"] = now_;
        return;
    }
    std::int64_t periods = (now_ - since) / period;
    std::int64_t gained = std::min<std::int64_t>(periods, maxLife() - lives);
    lives += static_cast<int>(gained);
    since += gained * period;
    setLife(lives);
    // Once full, the leftover seconds are dropped; below full they stay in the stamp.
    user()["life_time"] = lives >= maxLife() ? now_ : since;
}

void PlayerModel::loseLife() {
    // Must be tested before the life is taken. When lives were already missing a period is
    // running, and restarting it would cost the player the time waited so far.
    if (life() >= maxLife()) user()["life_time"] = now_;
    setLife(life() - 1);
}

// Looks at the current period only and credits nothing: 400 seconds into 1800 gives 1400, and a
// period long over gives 0 until regenerateLives has run.
std::int64_t PlayerModel::secondsToNextLife() const {
    if (life() >= maxLife()) return 0;
    std::int64_t since = intField(user(), "life_time", now_);
    return std::clamp<std::int64_t>(timeRegeneration() - (now_ - since), 0, timeRegeneration());
}

int PlayerModel::loc() const {
    return static_cast<int>(intField(user(), "loc", 1));
}
int PlayerModel::level() const {
    return static_cast<int>(intField(user(), "level", 1));
}

void PlayerModel::setPosition(int loc, int level) {
    user()["loc"] = std::clamp(loc, 1, maxLocation());
    user()["level"] = std::clamp(level, 1, kLevelsInLocation);
}

const nlohmann::json* PlayerModel::levelRecord(int loc, int level) const {
    return state_.levels.find(levelKey(loc, level));
}

// The lower of claim and earned stars wins: a claim of 3 on a score worth 2 gives 2, a claim of 1
// on a score worth 3 stays 1.
int PlayerModel::plausibleStars(int loc, int level, std::int64_t score, std::int64_t claimed) const {
    if (claimed < 1 || claimed > 3) return 0;
    const auto earned =
        tables_.levelStars().starsFor(loc, level, std::clamp<std::int64_t>(score, 0, kMaxScore));
    return earned ? std::min(static_cast<int>(claimed), *earned) : static_cast<int>(claimed);
}

nlohmann::json PlayerModel::withPlausibleStars(const nlohmann::json& progress,
                                               std::vector<std::string>* cuts) const {
    // The changes go into a copy, so the caller's record keeps the stars the device claimed.
    nlohmann::json checked = progress;
    auto list = checked.find("l");
    if (list == checked.end() || !list->is_array()) return checked;
    for (auto& record : *list) {
        if (!record.is_object()) continue;
        const int l = static_cast<int>(intField(record, "loc", 0));
        const int n = static_cast<int>(intField(record, "level", 0));
        const std::int64_t claimed = intField(record, "star", 0);
        const int stars = plausibleStars(l, n, intField(record, "score", 0), claimed);
        // A claim outside 1 to 3 is left in the record as it came and is not reported as a cut.
        if (stars == claimed || claimed < 1 || claimed > 3) continue;
        if (cuts) {
            const std::string name = "level " + std::to_string(l) + "-" + std::to_string(n);
            cuts->push_back(stars == 0 ? name + " (its score earns no star)"
                                       : name + " stars from " + std::to_string(claimed) + " to " +
                                             std::to_string(stars) + " (what its score earns)");
        }
        record["star"] = stars;
    }
    return checked;
}

// Savepets, smart, repeat and booster are stored with the first win only; a better replay changes
// just score and stars.
void PlayerModel::recordWin(int loc, int level, std::int64_t score, int star, std::int64_t savepets,
                            std::int64_t booster) {
    score = std::clamp<std::int64_t>(score, 0, kMaxScore);
    star = std::clamp(star, 1, 3);
    const std::string key = levelKey(loc, level);
    const nlohmann::json* known = levelRecord(loc, level);
    // A stored value that is not an object is replaced as if the level had not been won.
    if (known == nullptr || !known->is_object()) {
        state_.levels.set(key, {{"loc", loc},
                                {"level", level},
                                {"score", score},
                                {"star", star},
                                {"savepets", std::max<std::int64_t>(0, savepets)},
                                {"smart", intField(user(), "currentSmart", 0)},
                                {"repeat", intField(user(), "stat_cur_repeat", 0)},
                                {"booster", std::max<std::int64_t>(0, booster)}});
        return;
    }
    // A replay that beats nothing leaves the won levels shared with the cached state.
    if (intField(*known, "score", 0) >= score && intField(*known, "star", 0) >= star) return;
    // Score and stars are raised independently: 500 points with 3 stars followed by 800 points
    // with 2 stars leaves 800 and 3.
    nlohmann::json record = *known;
    record["score"] = std::max(intField(record, "score", 0), score);
    record["star"] = std::max<std::int64_t>(intField(record, "star", 0), star);
    state_.levels.set(key, std::move(record));
}

std::int64_t PlayerModel::totalStars() const {
    std::int64_t total = 0;
    for (const auto& [key, entry] : state_.levels.records()) total += intField(entry->record, "star", 0);
    return total;
}

std::size_t PlayerModel::wonLevels() const {
    return state_.levels.size();
}

// Positions are compared as one running number, (loc - 1) * 15 + level, so 2-15 is 30 and the next
// one, 31, is 3-1.
void PlayerModel::positionFromLevels() {
    int highest = 0;
    for (const auto& [key, entry] : state_.levels.records()) {
        int full = static_cast<int>((intField(entry->record, "loc", 1) - 1) * kLevelsInLocation +
                                    intField(entry->record, "level", 0));
        highest = std::max(highest, full);
    }
    // After the last level of the last location there is no next one, so the position stays on it.
    int next = std::min(highest + 1, maxLocation() * kLevelsInLocation);
    // Never back: friends' keys may have opened a location past the last level won.
    next = std::max(next, (loc() - 1) * kLevelsInLocation + level());
    // Turns the running number back into a pair; the 1 is taken off first because locations and
    // levels count from 1. For 30 this gives 29 / 15 + 1 = 2 and 29 % 15 + 1 = 15.
    setPosition((next - 1) / kLevelsInLocation + 1, (next - 1) % kLevelsInLocation + 1);
}

std::int64_t PlayerModel::boosterCount(const std::string& id) const {
    return intField(state_.boosters, id.c_str(), 0);
}

// A negative count takes boosters away, and the clamp in setBoosters stops the result at 0.
void PlayerModel::addBoosters(const std::string& id, std::int64_t count) {
    setBoosters(id, boosterCount(id) + count);
}

void PlayerModel::setBoosters(const std::string& id, std::int64_t count) {
    state_.boosters[id] = std::clamp<std::int64_t>(count, 0, kMaxBoosterCount);
}

bool PlayerModel::ownsAmulet(const std::string& id) const {
    return state_.amulets.contains(id);
}

void PlayerModel::addAmulet(const std::string& id, std::int64_t petId) {
    state_.amulets[id] = std::max<std::int64_t>(0, petId);
    // The effect is chosen by the catalogue entry's name, not by the id. An id the catalogue lacks
    // is still stored as owned, but without an effect.
    const auto* entry = tables_.amulet(id);
    const std::string name = entry ? entry->value("name", std::string()) : std::string();
    if (name == "life") {
        // The new maximum has to be stored before fillLives, which fills up to whatever maximum it
        // finds.
        user()["max_life"] = kMaxLifeAmulet;
        fillLives();
    } else if (name == "regeneration") {
        user()["time_regeneration"] = kRegenerationAmulet;
    }
}

std::vector<std::string> PlayerModel::adoptLocalProgress(const nlohmann::json& progress,
                                                         std::int64_t maxCoins) {
    std::vector<std::string> cuts;
    if (!progress.is_object()) return cuts;
    // Levels come first because the budget below is worked out from the number of won levels.
    if (auto it = progress.find("l"); it != progress.end() && it->is_array()) mergeWonLevels(progress, &cuts);
    // One budget is shared by all that follows: amulets, then boosters, then coins each get what
    // the earlier ones left.
    std::int64_t left = AdoptionBudget(tables_, static_cast<int>(wonLevels())).total();
    if (auto it = progress.find("a"); it != progress.end() && it->is_object()) {
        for (const auto& [id, owned] : it->items()) {
            const auto* entry = tables_.amulet(id);
            if (!entry || ownsAmulet(id)) continue;
            const std::int64_t value = AdoptionBudget::amuletValue(*entry);
            // An amulet is taken whole or not at all. One that is too dear uses up nothing, so a
            // cheaper one later in the list can still fit.
            if (value > left) {
                cuts.push_back("amulet " + id);
                continue;
            }
            left -= value;
            addAmulet(id, 0);
        }
    }
    if (auto it = progress.find("b"); it != progress.end() && it->is_object()) {
        for (const auto& [id, count] : it->items()) {
            const auto* entry = tables_.booster(id);
            if (!entry) continue;
            const std::int64_t claimed = std::max<std::int64_t>(intValue(count, 0), 0);
            const std::int64_t value = AdoptionBudget::boosterValue(*entry);
            // Boosters can be taken in part: with 1000 left, a value of 300 and 5 claimed, 3 are
            // taken and 100 remains for what follows.
            const std::int64_t taken = std::min(claimed, left / value);
            if (taken < claimed)
                cuts.push_back("booster " + id + " from " + std::to_string(claimed) + " to " +
                               std::to_string(taken));
            left -= taken * value;
            // The count replaces what the server had, it is not added to it.
            setBoosters(id, static_cast<int>(taken));
        }
    }
    if (progress.contains("c")) {
        const std::int64_t claimed = std::max<std::int64_t>(intField(progress, "c", money()), 0);
        // The smallest of the three decides: a claim of 1000 with 400 left and a limit of 5000
        // gives 400.
        const std::int64_t taken = std::min({claimed, left, maxCoins});
        if (taken < claimed)
            cuts.push_back("coins from " + std::to_string(claimed) + " to " + std::to_string(taken));
        setMoney(taken);
    }
    // Has to follow the amulets: a "life" amulet raises the limit from 8 to 12 and fills the
    // lives, and the device's own count then replaces that fill.
    if (progress.contains("lf")) setLife(static_cast<int>(intField(progress, "lf", life())));
    // An earlier stamp is kept, so the next regenerateLives credits the time since then; a stamp
    // in the future is cut to now.
    if (progress.contains("lf_tm"))
        user()["life_time"] = std::clamp(intField(progress, "lf_tm", now_), std::int64_t{0}, now_);
    if (auto it = progress.find("free_boost"); it != progress.end() && it->is_array()) {
        for (const auto& taken : *it) {
            std::string id = textField(taken, "booster_id");
            if (tables_.booster(id)) state_.extra["free_given"][id] = true;
        }
    }
    return cuts;
}

int PlayerModel::mergeWonLevels(const nlohmann::json& progress, std::vector<std::string>* cuts,
                                int maxNewLevels) {
    // New levels are counted as growth of the stored set, so improving a known level does not use
    // up the allowance.
    const std::size_t before = wonLevels();
    // Only what play can have reached: from level 1 on, without a gap, each level's stars what
    // its score earns (a level whose score earns none is a gap).
    for (const auto& record :
         contiguousWonLevels(withPlausibleStars(progress, cuts), kLevelsInLocation, maxLocation())) {
        const int loc = static_cast<int>(intField(record, "loc", 0));
        const int level = static_cast<int>(intField(record, "level", 0));
        // Stops at the first new level past the allowance rather than skipping it, so no gap
        // arises. With an allowance of 0, known levels before that point can still improve.
        if (!levelRecord(loc, level) && static_cast<int>(wonLevels() - before) >= maxNewLevels) break;
        recordWin(loc, level, intField(record, "score", 0), static_cast<int>(intField(record, "star", 1)),
                  intField(record, "savepets", 0), 0);
    }
    // Runs once after all wins are stored, since it derives the position from the whole set.
    positionFromLevels();
    return static_cast<int>(wonLevels() - before);
}

int PlayerModel::mergeLocalProgress(const nlohmann::json& progress, int maxNewLevels) {
    if (!progress.is_object()) return 0;
    const auto list = progress.value("l", nlohmann::json::array());
    if (!list.is_array()) return 0;
    // Must be settled before the loop, which adds wins and would raise wonLevels() above the count
    // the device is compared with.
    const bool sameLine = list.size() >= wonLevels();
    // The pointers refer to elements of `list`, which stays unchanged for as long as they are
    // used.
    std::vector<const nlohmann::json*> records;
    for (const auto& record : list) records.push_back(&record);
    auto full = [](const nlohmann::json& r) {
        return (intField(r, "loc", 0) - 1) * kLevelsInLocation + intField(r, "level", 0);
    };
    // The loop accepts a level only at the player's position, so the records must come in playing
    // order, whatever order the device sent.
    std::sort(records.begin(), records.end(), [&](auto* a, auto* b) { return full(*a) < full(*b); });
    int taken = 0;
    for (const auto* record : records) {
        const int l = static_cast<int>(intField(*record, "loc", 0));
        const int n = static_cast<int>(intField(*record, "level", 0));
        const int stars = plausibleStars(l, n, intField(*record, "score", 0), intField(*record, "star", 0));
        if (l < 1 || l > maxLocation() || n < 1 || n > kLevelsInLocation || stars < 1) continue;
        // A known level is passed over without touching its score or stars, unlike in
        // mergeWonLevels.
        if (levelRecord(l, n)) continue;
        // Only the level the player stands on can have been won next.
        if (l != loc() || n != level() || taken >= maxNewLevels) break;
        recordWin(l, n, intField(*record, "score", 0), stars, intField(*record, "savepets", 0), 0);
        // Moving the position here lets the next record match. From 2-14 with an allowance of 2,
        // the records 2-14 and 2-15 are taken, the position becomes 3-1, and a record for 3-1 ends
        // the loop.
        if (n < kLevelsInLocation) {
            setPosition(l, n + 1);
        } else if (l < maxLocation()) {
            setPosition(l + 1, 1);
        }
        ++taken;
    }
    if (sameLine) {
        const auto counts = progress.value("b", nlohmann::json::object());
        if (counts.is_object()) {
            // Walks the server's boosters, so ids only the device knows are not added, and
            // setBoosters only writes to existing keys during the walk.
            for (const auto& [id, count] : state_.boosters.items()) {
                const std::int64_t onDevice = counts.contains(id) ? intValue(counts[id], 0) : 0;
                // Counts only go down: 5 here and 3 on the device gives 3, while 9 on the device
                // leaves 5. An id missing from the device's counts is read as 0.
                if (onDevice >= 0 && onDevice < intValue(count, 0)) setBoosters(id, onDevice);
            }
        }
        if (auto lf = optionalInt(progress.value("lf", nlohmann::json())); lf && *lf >= 0 && *lf < life())
            setLife(static_cast<int>(*lf));
    }
    return taken;
}

void PlayerModel::reset(const std::string& networkUserId) {
    // Copied first, because the assignment below replaces the whole state, the friends list
    // included.
    nlohmann::json social = state_.social;
    state_ = PlayerState{};
    if (social.contains("friends")) state_.social["friends"] = social["friends"];
    ensureDefaults(networkUserId);
    // Without the flag the next login would count as a first contact and adopt the device's old
    // progress again.
    markContacted();
}

nlohmann::json PlayerModel::userView() const {
    nlohmann::json view = nlohmann::json::object();
    // Only the listed fields reach the client, and one the player does not have is left out
    // instead of sent as null. A new field in the record must be named here to be seen.
    for (const char* key : {"user_id", "money", "life", "max_life", "life_time", "loc", "level", "score",
                            "stat_cur_repeat", "currentSmart", "ab_group", "time_regeneration",
                            "isLockedOnLocation", "hasLiked", "friendsQuest", "bonusquests"}) {
        if (auto it = user().find(key); it != user().end()) view[key] = *it;
    }
    view["my_time"] = secondsToNextLife();
    return view;
}

nlohmann::json PlayerModel::levelsView() const {
    // Written as text once per change of the levels and put into the reply as it stands: most
    // replies carry every won level, and copying the records into each reply, walking them
    // and freeing them again was the largest part of a command's work.
    return protocol::writtenJson(state_.levels.derivedText(&writeLevelList));
}

// A booster whose count has fallen to 0 is listed too.
nlohmann::json PlayerModel::boostersView() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, count] : state_.boosters.items())
        list.push_back({{"booster_id", id}, {"count", count}});
    return list;
}

nlohmann::json PlayerModel::amuletsView() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, pet] : state_.amulets.items()) {
        // The state keeps amulet ids as text keys; the reply carries them as numbers, with 0 as
        // the fallback.
        list.push_back({{"amulete_id", intValue(nlohmann::json(id), 0)},
                        {"user_id", user().value("user_id", std::string())},
                        {"pet_id", pet}});
    }
    return list;
}

}  // namespace nestora::server
