/*
 * Counts game events in a JSON tree keyed by type, target, action and optional name, and reports
 * quests whose count reaches their target. init chooses a game service and logs in, setQuest then
 * loads the quest table, and synchronize narrows it to the achievements still open. From then on
 * refresh compares the counters with what is left. Counting and saving need no service, while
 * reports and scores are sent only when one is logged in.
 */
#include "game/managers/QuestManager.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/figures/LocalPlayer.h"
#include "game/figures/Userlevels.h"
#include "game/mobile/GameScreen.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/achievements/GameCenterWrapper.h"
#include "game/utils/achievements/GoogleGamesWrapper.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

// Holds the instance outside instance() so that resetForTests can destroy it and the next call
// builds a fresh one.
std::unique_ptr<QuestManager>& slot() {
    static std::unique_ptr<QuestManager> q;
    return q;
}

constexpr const char* kCounters = "counters";

// Anything without a numeric "count" reads as 0, so damaged or half-built nodes never throw here.
double countOf(const nlohmann::json& node) {
    if (!node.is_object()) return 0;
    auto it = node.find("count");
    return it != node.end() && it->is_number() ? it->get<double>() : 0;
}

// Any counting other than "max" adds. With a count of 5 and a value of 3, "max" keeps 5 and "sum"
// gives 8. The node must be an object, which child ensures.
void bump(nlohmann::json& node, double value, const std::string& counting) {
    const double now = countOf(node);
    node["count"] = counting == QuestManager::COUNTING_MAX ? std::max(now, value) : now + value;
}

// Steps one level down and creates the level when missing. A value of another kind in the way is
// replaced by an empty object, since indexing it by key would throw.
nlohmann::json& child(nlohmann::json& node, const std::string& key) {
    if (!node.is_object()) node = nlohmann::json::object();
    auto& next = node[key];
    if (!next.is_object()) next = nlohmann::json::object();
    return next;
}

}  // namespace

QuestManager& QuestManager::instance() {
    auto& q = slot();
    if (!q) q.reset(new QuestManager());
    return *q;
}

void QuestManager::resetForTests() {
    slot().reset();
}

QuestManager::~QuestManager() = default;

void QuestManager::init(const std::function<void()>& callback) {
    if (_isInited) {
        if (callback) callback();
        return;
    }
    if (GameCenterWrapper::iOS() && GameCenterWrapper::instance().isSupported()) {
        backEnd_ = &GameCenterWrapper::instance();
    } else if (GoogleGamesWrapper::isAndroid() && GoogleGamesWrapper::instance().isSupported()) {
        backEnd_ = &GoogleGamesWrapper::instance();
    }
    if (!backEnd_) {
        _isInited = true;
        if (callback) callback();
        return;
    }
    // The callback and timer are in place before the login starts, because the login may answer at
    // once and onLoginAnswer needs both.
    startCallback_ = callback;
    // A silent service must not hold the start-up: after the bound it goes on as after a
    // failed first login.
    firstLoginWait_ = std::make_unique<vexel::Timer>(FIRST_LOGIN_WAIT_MS, 1);
    firstLoginTimeout_ = firstLoginWait_->onTick([this] {
        // _isFirstLogin decides between timer and answer: whoever comes first clears it and runs
        // the callback. An answer after the timeout is then treated as a later login, so a player
        // "A" arriving at 12 seconds switches the store and signs in again.
        if (!_isFirstLogin) return;
        Log::add("[QuestManager] no answer of the game service's first login; going on");
        _isFirstLogin = false;
        if (auto done = std::move(startCallback_)) done();
    });
    firstLoginWait_->start();
    backEnd_->init();
    backEnd_->login([this] { onLoginAnswer(true); }, [this] { onLoginAnswer(false); });
    _isInited = true;
}

void QuestManager::followBackEnd() {
    gcID = backEnd_ ? backEnd_->gcID() : std::string();
}

// The previous id is saved before followBackEnd replaces it. After the first answer, a success
// changes something only for a different id: "A" to "B" switches store and signs in again, "A" to
// "A" does nothing. A failure signs in again only if someone was logged in before.
void QuestManager::onLoginAnswer(bool success) {
    const bool first = _isFirstLogin;
    const std::string before = _lastLogined;
    followBackEnd();
    _lastLogined = gcID;
    _isFirstLogin = false;
    if (first) {
        if (firstLoginWait_) firstLoginWait_->stop();
        if (success) afterLoginToGC();
        // Start-up continues after a failed first login too; the answer only decides whether the
        // store is switched.
        if (auto done = std::move(startCallback_)) done();
        return;
    }
    if (success && gcID != before) {
        afterLoginToGC();
        reLogin();
    } else if (!success && !before.empty()) {
        reLogin();
    }
}

// Needs gcID to be current, so followBackEnd must have run before.
void QuestManager::afterLoginToGC() {
    SharedManager::changeGameCenterPlayer(gcID);
}

// Players of a social network are left alone, as their account does not follow the game service.
// For others the player is rebuilt from the local stores before auth runs, and the map is redrawn
// whatever auth answers, provided a game screen exists.
void QuestManager::reLogin() {
    if (KroSocApi::hasNetwork()) return;
    rebuildPlayerFromLocalStores();
    ConnectMobServer::auth(
        [](bool) {
            if (auto* screen = GameScreen::getInstance()) {
                screen->setActualDataMap();
                screen->updateMap();
            }
            PreLoaderConnect::destroy();
        },
        true);
}

void QuestManager::setQuest() {
    auto table = AssetLib::getObject("quests");
    // A missing or malformed table becomes an empty array, so the loops over quests_ need no check
    // of their own.
    quests_ = table && table->is_array() ? *table : nlohmann::json::array();
    if (!table || !table->is_array()) Log::add("[QuestManager] no quest table in the content");
    // The table is compared with the counters: their first use in the run.
    countersRecord();
    if (backEnd_ && _isInited) backEnd_->getAchievements();
}

// Reads the store once per instance. When no object is stored, an empty one is written back
// straight away.
const nlohmann::json& QuestManager::countersRecord() {
    if (!countersLoaded_) {
        countersLoaded_ = true;
        auto stored = SharedManager::getSetting(kCounters);
        if (stored && stored->is_object()) {
            counters = *stored;
        } else {
            counters = nlohmann::json::object();
            SharedManager::setSetting(kCounters, counters);
        }
    }
    // counters is public and may have been assigned from outside; this restores the object that
    // the path lookups rely on.
    if (!counters.is_object()) counters = nlohmann::json::object();
    return counters;
}

// A named event counts twice: on the action node and on the name below it. Under "sum", 2 for one
// name and 3 for another leave 5 on the action. The whole record is saved after each event.
void QuestManager::sendEvent(const std::string& type, const std::string& target, const std::string& action,
                             int64_t value, const std::string& name, const std::string& counting) {
    countersRecord();
    auto& actionNode = child(child(child(counters, type), target), action);
    bump(actionNode, static_cast<double>(value), counting);
    if (!name.empty()) bump(child(actionNode, name), static_cast<double>(value), counting);
    saveCounters();
}

void QuestManager::saveCounters() {
    SharedManager::setSetting(kCounters, counters);
}

int64_t QuestManager::counter(const std::string& type, const std::string& target, const std::string& action,
                              const std::string& name) {
    const auto& c = countersRecord();
    const nlohmann::json* node = &c;
    for (const std::string* key : {&type, &target, &action}) {
        if (!node->is_object() || !node->contains(*key)) return 0;
        node = &(*node)[*key];
    }
    if (!name.empty()) {
        if (!node->is_object() || !node->contains(name)) return 0;
        node = &(*node)[name];
    }
    return static_cast<int64_t>(countOf(*node));
}

// The pointer leads into quests_ and must not be kept across setQuest, synchronize or refresh,
// which may replace or shrink the table.
nlohmann::json* QuestManager::getQuest(const std::string& id) {
    for (auto& quest : quests_)
        if (quest.is_object() && quest.value("id", "") == id) return &quest;
    return nullptr;
}

nlohmann::json* QuestManager::getQuestByGoogleId(const std::string& googleId) {
    for (auto& quest : quests_)
        if (quest.is_object() && quest.contains("googleId") && quest.value("googleId", "") == googleId)
            return &quest;
    return nullptr;
}

// Follows the path written in the quest itself; the name level is used only if the quest has one,
// otherwise the action's total counts.
double QuestManager::progressOf(const std::string& id) {
    const auto* quest = getQuest(id);
    if (!quest) return 0;
    const auto& c = countersRecord();
    const nlohmann::json* node = &c;
    std::vector<std::string> path = {quest->value("type", ""), quest->value("target", ""),
                                     quest->value("action", "")};
    if (quest->contains("name")) path.push_back(quest->value("name", ""));
    for (const auto& key : path) {
        if (!node->is_object() || !node->contains(key)) return 0;
        node = &(*node)[key];
    }
    return countOf(*node);
}

// An unknown id gives 1, which the 0 that progressOf returns for it cannot reach. The count may be
// a number or text: "12.9" gives 12, and text that stod cannot read gives 0.
int64_t QuestManager::targetOf(const std::string& id) {
    const auto* quest = getQuest(id);
    if (!quest) return 1;
    auto it = quest->find("count");
    if (it == quest->end()) return 0;
    if (it->is_number()) return static_cast<int64_t>(it->get<double>());
    if (it->is_string()) {
        try {
            return static_cast<int64_t>(std::stod(it->get<std::string>()));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

void QuestManager::synchronize(const std::optional<std::vector<std::string>>& openIds) {
    userAchievement_ = openIds.value_or(std::vector<std::string>{});
    Log::add("[REPORT Achievement]", static_cast<int64_t>(userAchievement_.size()));
    checkQuests();
}

void QuestManager::refresh() {
    ++refreshes;
    // With no open ids checkQuests would drop the whole table, so a refresh before synchronize has
    // to leave it alone.
    if (userAchievement_.empty() || quests_.empty()) return;
    checkQuests();
}

// First narrows quests_ to the open ids, even without a service: from a, b, c with a and c open, b
// is gone until setQuest loads the table again. Then it reports those whose progress has reached
// the target.
void QuestManager::checkQuests() {
    std::vector<std::string> reached;
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& quest : quests_) {
        const std::string id = quest.is_object() ? quest.value("id", "") : "";
        if (std::find(userAchievement_.begin(), userAchievement_.end(), id) == userAchievement_.end())
            continue;
        kept.push_back(quest);
    }
    quests_ = std::move(kept);
    if (!backEnd_) return;
    for (const auto& quest : quests_) {
        const std::string id = quest.value("id", "");
        if (progressOf(id) >= static_cast<double>(targetOf(id))) reached.push_back(id);
    }
    // Runs over a separate list of ids because the callback erases from quests_, which would break
    // a loop over the table if the service answered at once. The login is tested before each
    // report, as it may end in between.
    for (const auto& id : reached) {
        if (!backEnd_->isLogined()) return;
        backEnd_->reportAchievement(id, 100, [this, id] {
            for (auto it = quests_.begin(); it != quests_.end(); ++it) {
                // Searched again by id, since the table may have changed by the time the callback
                // runs. The loop stops after the erase, which invalidates its iterator.
                if (it->value("id", "") != id) continue;
                quests_.erase(it);
                break;
            }
        });
    }
}

void QuestManager::refreshUserScore() {
    ++scoreRefreshes;
    if (backEnd_ && backEnd_->isLogined()) backEnd_->addScore(Userlevels::totalLevelScore());
}

void QuestManager::showLeaderBoard() {
    if (!backEnd_) return;
    if (backEnd_->isLogined()) {
        backEnd_->showScores();
        return;
    }
    // This login is answered here and not by onLoginAnswer, so gcID has to be taken over before
    // the scores are shown.
    backEnd_->login([this] {
        followBackEnd();
        backEnd_->showScores(IAchievementsWrapper::TOPSOCRE_LEADERBORD,
                             [this] { backEnd_->getAchievements(); });
    });
}

void QuestManager::resetAchievement() {
    if (backEnd_ && backEnd_->isLogined()) backEnd_->resetAchievement();
}

namespace {
const vexel::TestReset resetsQuestManager{vexel::ResetStage::Services, &QuestManager::resetForTests};
}  // namespace

}  // namespace nestora
