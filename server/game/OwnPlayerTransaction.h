#pragma once
// The transaction a command sees while it runs on a snapshot of its own player, outside the store.

#include <stdexcept>

#include "server/storage/Storage.h"

namespace nestora::server {

/// Thrown when a command running on a snapshot reaches for anything but its own player: the
/// command is run again inside a store transaction.
class NeedsStore : public std::runtime_error {
public:
    NeedsStore() : std::runtime_error("the command needs the store") {}
};

/// Knows the command's own player record and nothing else: every other call throws
/// `NeedsStore`. The player's state is handed to the command directly, not through here.
class OwnPlayerTransaction final : public StorageTransaction {
public:
    explicit OwnPlayerTransaction(const PlayerRecord& player) : player_(player) {}

    PlayerRecord findOrCreatePlayerByNetwork(std::string_view network, std::string_view networkUserId,
                                             std::int64_t now) override;
    PlayerRecord findOrCreatePlayerByDevice(std::string_view deviceId, std::int64_t now) override;
    std::optional<PlayerRecord> findPlayerByNetwork(std::string_view network,
                                                    std::string_view networkUserId) override;
    std::optional<PlayerRecord> findPlayer(std::int64_t playerId) override;
    void setPlayerDevice(std::int64_t playerId, std::optional<std::string_view> deviceId,
                         std::optional<std::string_view> achievementsId) override;
    void setLoginSecret(std::int64_t playerId, std::string_view secret) override;
    DeviceKeyBinding deviceKeyBinding(std::int64_t playerId, std::string_view keyHash) override;
    void bindDeviceKey(std::int64_t playerId, std::string_view keyHash, std::int64_t now,
                       bool proved) override;
    int unbindUnprovedDeviceKeys(std::int64_t playerId) override;
    bool onlyProvedDeviceKeys(std::int64_t playerId) override;
    PlayerState loadState(std::int64_t playerId) override;
    void saveState(std::int64_t playerId, PlayerState state, std::int64_t now) override;
    bool savePreparedState(std::int64_t playerId, std::uint64_t baseVersion, PreparedState& state,
                           std::int64_t now) override;
    std::optional<AppliedCommand> findAppliedCommand(std::int64_t playerId, const RequestKey& key) override;
    void recordAppliedCommand(std::int64_t playerId, const RequestKey& key,
                              const AppliedCommand& command) override;
    void forgetAppliedCommandsBefore(std::int64_t time) override;
    std::optional<MobProgress> findMobProgressByDevice(std::string_view deviceId) override;
    std::optional<MobProgress> findMobProgressByAchievements(std::string_view achievementsId) override;
    void saveMobProgress(const MobProgress& progress) override;
    void savePushToken(const PushToken& token) override;
    std::vector<PushToken> pushTokensOf(std::string_view network, std::string_view networkUserId) override;
    bool addBugReport(const BugReportFile& file) override;
    std::optional<BugReportFile> findBugReport(std::string_view name) override;
    std::int64_t bugReportBytes() override;
    std::optional<BugReportFile> takeOldestBugReport() override;

private:
    bool isOwn(std::string_view network, std::string_view networkUserId) const;

    const PlayerRecord& player_;
};

}  // namespace nestora::server
