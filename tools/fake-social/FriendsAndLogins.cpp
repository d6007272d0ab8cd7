// Who logs in on a network's login page, and whose friends a user has: every seeded user can
// log in ("POST /_fake/login-as"), and friendship goes both ways, so two local players who are
// friends in the seed see each other.
#include <httplib.h>

#include <algorithm>

#include "tools/fake-social/FakeSocialProvider.h"
#include "tools/fake-social/WireText.h"

namespace nestora::fakesocial {

namespace {

// Answers two questions from the seed, who logs in on a network and who a user's friends are, and
// lets a control request change the first answer. A user named through "/_fake/login-as" goes into
// `loginAs_`, which overrides the seed's player for that network. The seed is only read here, so
// just `loginAs_` is taken under the mutex. Ids are compared by their `idText`, and an id whose
// text is empty never becomes a friend.
void addOnce(nlohmann::json& list, const nlohmann::json& id) {
    const std::string text = idText(id);
    if (text.empty()) return;
    if (std::none_of(list.begin(), list.end(), [&](const nlohmann::json& e) { return idText(e) == text; }))
        list.push_back(id);
}

// The friends a user's seed entry names (beside the network's list of its player's friends).
const nlohmann::json* declaredFriends(const nlohmann::json& who) {
    // The result points into `who`, so it lives only as long as that entry. An entry that is not
    // an object finds nothing and gives null.
    const auto it = who.find("friends");
    return it != who.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::string FakeSocialProvider::loginUser(const std::string& network) const {
    // The mutex is not recursive, so a caller must not hold it here.
    std::lock_guard lock(mutex_);
    const auto it = loginAs_.find(network);
    if (it != loginAs_.end()) return it->second;
    return idText(seed_.at(network).value("player", nlohmann::json()));
}

// Gathers friends from the network's own list first, then from the users' entries. With player 1,
// network friends [2, 3] and user 4 naming [1], player 1 gets [2, 3, 4], while 2 and 4 each get
// [1].
nlohmann::json FakeSocialProvider::friendsOf(const std::string& network, const std::string& who) const {
    const auto& net = seed_.at(network);
    const std::string player = idText(net.value("player", nlohmann::json()));
    const auto playerFriends = net.value("friends", nlohmann::json::array());
    nlohmann::json friends = nlohmann::json::array();
    if (who == player)
        for (const auto& id : playerFriends) addOnce(friends, id);
    else if (std::any_of(playerFriends.begin(), playerFriends.end(),
                         [&](const nlohmann::json& id) { return idText(id) == who; }))
        addOnce(friends, net.value("player", nlohmann::json()));
    for (const auto& entry : net.value("users", nlohmann::json::array())) {
        const auto* named = declaredFriends(entry);
        if (!named) continue;
        // Read only after the null check above, which has skipped entries that are not objects;
        // `value` would throw on those.
        const nlohmann::json uid = entry.value("uid", nlohmann::json());
        if (idText(uid) == who)
            for (const auto& id : *named) addOnce(friends, id);
        else if (std::any_of(named->begin(), named->end(),
                             [&](const nlohmann::json& id) { return idText(id) == who; }))
            addOnce(friends, uid);
    }
    return friends;
}

bool FakeSocialProvider::isSeededUser(const std::string& network, const std::string& who) const {
    const auto users = seed_.at(network).value("users", nlohmann::json::array());
    // An empty id is refused first, as it would match an entry whose uid has no text.
    return !who.empty() && std::any_of(users.begin(), users.end(), [&](const nlohmann::json& entry) {
        return entry.is_object() && idText(entry.value("uid", nlohmann::json())) == who;
    });
}

void FakeSocialProvider::addLoginRoutes(httplib::Server& server, const std::string& network) {
    server.Post("/_fake/login-as", [this, network](const httplib::Request& req, httplib::Response& res) {
        const std::string who = req.get_param_value("user");
        if (!isSeededUser(network, who)) {
            res.status = 400;
            res.set_content("user=ID of a seeded user\n", "text/plain");
        } else {
            {
                // The inner scope releases the mutex before the reply is built and logged.
                std::lock_guard lock(mutex_);
                loginAs_[network] = who;
            }
            res.set_content("ok\n", "text/plain");
        }
        log(network, "/_fake/login-as", "none", res.status);
    });
}

}  // namespace nestora::fakesocial
