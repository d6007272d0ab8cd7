/*
 * Holds the network's friends and splits them by the playing ids in FriendsAppList. The derived
 * lists are built on first read and kept, so the playing ids must be in place before that read; a
 * later change to those ids alone does not rebuild them. setAllFriends() drops all derived lists
 * together.
 */
#include "game/net/socialapi/Data/FriendsAllList.h"

#include <algorithm>
#include <cmath>

#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/utils/GameRandom.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void FriendsAllList::setAllFriends(std::vector<SocApiUser> friends) {
    // References handed out earlier by the list getters must not be used after this call, since
    // the lists behind them are replaced or emptied.
    allFriends = std::move(friends);
    noSetup_.reset();
    appFriends_.reset();
    notInvited_.clear();
}

std::optional<SocApiUser> FriendsAllList::getFriendById(const std::string& id) {
    for (const auto& user : allFriends)
        if (user.network_id == id) return user;
    return std::nullopt;
}

const std::vector<SocApiUser>& FriendsAllList::allFriendsNoSetup() {
    if (!noSetup_) {
        noSetup_.emplace();
        for (const auto& user : allFriends)
            if (notSetupGame(user.network_id)) noSetup_->push_back(user);
    }
    return *noSetup_;
}

SocApiUser FriendsAllList::takeNoSetupFriend(size_t index) {
    // Called for its effect: it makes sure the list exists before it is indexed. An index past the
    // end makes at() throw before anything is removed, and a successful take moves later friends
    // down by one while allFriends stays whole.
    allFriendsNoSetup();
    SocApiUser taken = noSetup_->at(index);
    noSetup_->erase(noSetup_->begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

const std::vector<SocApiUser>& FriendsAllList::allAppFriends() {
    if (!appFriends_) {
        appFriends_.emplace();
        for (const auto& user : allFriends)
            if (isAppFriend(user.network_id)) appFriends_->push_back(user);
    }
    return *appFriends_;
}

const std::vector<std::string>& FriendsAllList::allFreindsNotInvate() {
    const auto& playing = FriendsAppList::appFriends;
    // A list that still has ids is returned as it is. Once invateUser() has removed the last one,
    // the next read fills it again.
    if (allFriends.size() <= playing.size() || !notInvited_.empty()) return notInvited_;
    // Once as many playing friends were met as there are, the rest is taken as it comes.
    std::size_t playingMet = 0;
    for (const auto& user : allFriends) {
        if (user.network_id.empty()) continue;
        // For friends A, B, C, D with only B playing, A is added, B raises the count to 1, and C
        // and D are then added without searching the playing ids.
        if (playingMet >= playing.size() || !isAppFriend(user.network_id))
            notInvited_.push_back(user.network_id);
        else
            ++playingMet;
    }
    return notInvited_;
}

bool FriendsAllList::notSetupGame(const std::string& id) {
    return !isAppFriend(id);
}

bool FriendsAllList::isAppFriend(const std::string& id) {
    const auto& playing = FriendsAppList::appFriends;
    return std::find(playing.begin(), playing.end(), id) != playing.end();
}

void FriendsAllList::invateUser(const std::string& id) {
    // An id that is not in the list is ignored.
    const auto at = std::find(notInvited_.begin(), notInvited_.end(), id);
    if (at != notInvited_.end()) notInvited_.erase(at);
}

std::optional<SocApiUser> FriendsAllList::getRandomNotInstalledFriend() {
    const auto& candidates = allFriendsNoSetup();
    // The empty case must leave first, because size() - 1 would wrap round on an unsigned zero.
    if (candidates.empty()) return std::nullopt;
    const double r = randomUnit ? randomUnit() : GameRandom::cosmetic().unit();
    const auto last = static_cast<double>(candidates.size() - 1);
    // With 5 candidates last is 4, so r = 0.1 gives round(0.4) = 0 and r = 0.9 gives round(3.6) =
    // 4. The clamp keeps the index in range even if a replaced randomUnit returns a value outside
    // [0, 1).
    const auto index = static_cast<std::size_t>(std::clamp(std::round(r * last), 0.0, last));
    return candidates[index];
}

void FriendsAllList::resetForTests() {
    allFriends.clear();
    noSetup_.reset();
    appFriends_.reset();
    notInvited_.clear();
    randomUnit = nullptr;
}

namespace {
const vexel::TestReset resetsFriendsAllList{vexel::ResetStage::Services, &FriendsAllList::resetForTests};
}  // namespace

}  // namespace nestora
