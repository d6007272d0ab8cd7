/*
 * Answers lookups of one player from a record already in memory and throws NeedsStore for
 * everything else. The throw is what tells the caller that a snapshot is not enough, so a handler
 * that swallowed it would go on without its data or lose a write. The record is held by reference
 * and must outlive this object, while lookups return copies of it.
 */
#include "server/game/OwnPlayerTransaction.h"

namespace nestora::server {

// Both parts must match, since the same user id may exist in two networks.
bool OwnPlayerTransaction::isOwn(std::string_view network, std::string_view networkUserId) const {
    return player_.network == network && player_.networkUserId == networkUserId;
}

// Never creates anything: the player already exists, so the time argument goes unused.
PlayerRecord OwnPlayerTransaction::findOrCreatePlayerByNetwork(std::string_view network,
                                                               std::string_view networkUserId, std::int64_t) {
    if (!isOwn(network, networkUserId)) throw NeedsStore();
    return player_;
}

PlayerRecord OwnPlayerTransaction::findOrCreatePlayerByDevice(std::string_view, std::int64_t) {
    throw NeedsStore();
}

// Another player's id throws instead of giving an empty result, which would claim that no such
// player exists.
std::optional<PlayerRecord> OwnPlayerTransaction::findPlayerByNetwork(std::string_view network,
                                                                      std::string_view networkUserId) {
    if (!isOwn(network, networkUserId)) throw NeedsStore();
    return player_;
}

std::optional<PlayerRecord> OwnPlayerTransaction::findPlayer(std::int64_t playerId) {
    if (playerId != player_.id) throw NeedsStore();
    return player_;
}

// Writes throw even for the command's own player, because a change made to the snapshot here would
// not reach the store.
void OwnPlayerTransaction::setPlayerDevice(std::int64_t, std::optional<std::string_view>,
                                           std::optional<std::string_view>) {
    throw NeedsStore();
}
void OwnPlayerTransaction::setLoginSecret(std::int64_t, std::string_view) {
    throw NeedsStore();
}
DeviceKeyBinding OwnPlayerTransaction::deviceKeyBinding(std::int64_t, std::string_view) {
    throw NeedsStore();
}
void OwnPlayerTransaction::bindDeviceKey(std::int64_t, std::string_view, std::int64_t, bool) {
    throw NeedsStore();
}
int OwnPlayerTransaction::unbindUnprovedDeviceKeys(std::int64_t) {
    throw NeedsStore();
}
bool OwnPlayerTransaction::onlyProvedDeviceKeys(std::int64_t) {
    throw NeedsStore();
}

// Throws for the own player too, as the command already holds that state and a second copy could
// differ from it.
PlayerState OwnPlayerTransaction::loadState(std::int64_t) {
    throw NeedsStore();
}
void OwnPlayerTransaction::saveState(std::int64_t, PlayerState, std::int64_t) {
    throw NeedsStore();
}
bool OwnPlayerTransaction::savePreparedState(std::int64_t, std::uint64_t, PreparedState&, std::int64_t) {
    throw NeedsStore();
}
// An empty answer would mean the command was not applied before, which a snapshot cannot know.
std::optional<AppliedCommand> OwnPlayerTransaction::findAppliedCommand(std::int64_t, const RequestKey&) {
    throw NeedsStore();
}
void OwnPlayerTransaction::recordAppliedCommand(std::int64_t, const RequestKey&, const AppliedCommand&) {
    throw NeedsStore();
}
void OwnPlayerTransaction::forgetAppliedCommandsBefore(std::int64_t) {
    throw NeedsStore();
}
std::optional<MobProgress> OwnPlayerTransaction::findMobProgressByDevice(std::string_view) {
    throw NeedsStore();
}
std::optional<MobProgress> OwnPlayerTransaction::findMobProgressByAchievements(std::string_view) {
    throw NeedsStore();
}
void OwnPlayerTransaction::saveMobProgress(const MobProgress&) {
    throw NeedsStore();
}
void OwnPlayerTransaction::savePushToken(const PushToken&) {
    throw NeedsStore();
}
std::vector<PushToken> OwnPlayerTransaction::pushTokensOf(std::string_view, std::string_view) {
    throw NeedsStore();
}
bool OwnPlayerTransaction::addBugReport(const BugReportFile&) {
    throw NeedsStore();
}
std::optional<BugReportFile> OwnPlayerTransaction::findBugReport(std::string_view) {
    throw NeedsStore();
}

// Zero would read as no reports stored, so even a plain count has to come from the store.
std::int64_t OwnPlayerTransaction::bugReportBytes() {
    throw NeedsStore();
}
std::optional<BugReportFile> OwnPlayerTransaction::takeOldestBugReport() {
    throw NeedsStore();
}

}  // namespace nestora::server
