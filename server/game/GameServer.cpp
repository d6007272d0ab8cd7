#include "server/game/GameServer.h"

#include <chrono>

#include "protocol/WireCodec.h"
#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"
#include "server/storage/StorageError.h"

namespace nestora::server {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
constexpr std::int64_t kPruneEvery = 100;
// The body of a failed answer on which the client sends the same command again a second later
// (an empty error body would be filled in by the front).
const std::string kResendMarker = "errror";
constexpr std::int64_t kKeepRepliesSeconds = 24 * 3600;

bool sameState(const PlayerState& a, const PlayerState& b) {
    return a.user == b.user && a.levels == b.levels && a.boosters == b.boosters && a.amulets == b.amulets &&
           a.pet == b.pet && a.social == b.social && a.extra == b.extra;
}
}  // namespace

GameServer::GameServer(Storage& storage, GameTables tables, GameSettings settings, LogFn log, NowFn now)
    : storage_(storage),
      tables_(std::move(tables)),
      settings_(std::move(settings)),
      log_(std::move(log)),
      now_(std::move(now)) {}

GameAnswer GameServer::malformed(const std::string& why, const std::string& remoteAddress) {
    log_("game: refused a command from " + remoteAddress + ": " + why);
    return {400, WireCodec::encodeReply({{"error", why}})};
}

bool GameServer::withinLimit(const std::string& key, int limit, std::int64_t now, const std::string& remoteAddress) {
    if (limit <= 0) return true;  // the operator turned this limit off
    const auto decision = perMinute_.decide(key, limit, now);
    if (decision == RateLimiter::Decision::FirstRefusal)
        log_("game: too many commands of " + key + " (from " + remoteAddress + "); refused for the rest of the minute");
    return decision == RateLimiter::Decision::Allowed;
}

GameAnswer GameServer::handle(const std::string& data, const std::string& remoteAddress) {
    const std::int64_t now = now_();
    if (!withinLimit("address " + remoteAddress, settings_.gameRequestsPerMinuteByAddress, now, remoteAddress))
        return {429, kResendMarker};
    if (data.empty()) return malformed("no form field data", remoteAddress);
    auto command = WireCodec::decodeRecord(data);
    if (!command) return malformed("data is not a command record", remoteAddress);
    const std::string act = textField(*command, "act");
    if (!WireCodec::verifyRequestSig(*command, settings_.authKey)) {
        log_("game: wrong signature on \"" + act + "\" from " + remoteAddress);
        return {200, ""};
    }
    const auto userId = command->find("user_id");
    const auto social = command->find("social");
    if (userId == command->end() || !userId->is_string() || !isWellFormedId(userId->get<std::string>()) ||
        *userId == "null" || social == command->end() || !social->is_string() || social->get<std::string>().size() > 8)
        return malformed("no player identity in \"" + act + "\"", remoteAddress);
    // Counted after the signature, so that forged commands cannot use up a player's share.
    const std::string player = social->get<std::string>() + ":" + userId->get<std::string>();
    if (!withinLimit("player " + player, settings_.gameRequestsPerMinute, now, remoteAddress))
        return {429, kResendMarker};
    if (!findCommandHandler(act)) {
        log_("game: unknown command \"" + act + "\" from " + remoteAddress);
        return {200, WireCodec::encodeReply(nlohmann::json::object())};
    }
    std::optional<std::int64_t> rid;
    if (auto it = command->find("rid"); it != command->end()) rid = optionalInt(*it);
    try {
        return {200, apply(*command, act, rid)};
    } catch (const std::exception& e) {
        // Nothing of the command was kept: a resend may succeed, so the body is the one the
        // client resends on.
        log_("game: \"" + act + "\" failed: " + e.what());
        return {500, kResendMarker};
    }
}

std::string GameServer::apply(const nlohmann::json& command, const std::string& act, std::optional<std::int64_t> rid) {
    const std::string network = command["social"].get<std::string>();
    const std::string userId = command["user_id"].get<std::string>();
    const std::int64_t now = now_();
    return storage_.transact([&](StorageTransaction& tx) -> std::string {
        PlayerRecord player = tx.findOrCreatePlayerByNetwork(network, userId, now);
        const std::string sig = textField(command, "sig");
        if (rid) {
            if (auto applied = tx.findAppliedCommand(player.id, *rid)) {
                const std::string who = " rid " + std::to_string(*rid) + " of " + network + ":" + userId;
                if (applied->sig == sig) {
                    log_("game: \"" + act + "\"" + who + " delivered again; stored reply sent");
                    return applied->reply;
                }
                // Same id, another command: the device counts its ids afresh (a new install).
                log_("game: \"" + act + "\"" + who + " reuses the id of an older command");
                tx.forgetAppliedCommand(player.id, *rid);
            }
        }
        PlayerState state = tx.loadState(player.id);
        const PlayerState before = state;
        PlayerModel model(state, tables_, now);
        model.ensureDefaults(userId);
        CommandContext context{command, tx, player, model, tables_, settings_, log_, perHour_, now, network, userId};
        (*findCommandHandler(act))(context);
        model.markContacted();
        if (!sameState(before, state)) tx.saveState(player.id, state, now);
        std::string body = WireCodec::encodeReply(context.reply);
        if (rid) {
            tx.recordAppliedCommand(player.id, *rid, AppliedCommand{act, body, now, sig});
            // A client resends for seconds, not days: old replies are dropped now and then.
            if (*rid % kPruneEvery == 0) tx.forgetAppliedCommandsBefore(player.id, now - kKeepRepliesSeconds);
        }
        return body;
    });
}

std::shared_ptr<GameServer> registerGameServer(HttpFront& front, Storage& storage, GameTables tables,
                                               GameSettings settings, LogFn log, NowFn now) {
    auto server = std::make_shared<GameServer>(storage, std::move(tables), std::move(settings), std::move(log),
                                               std::move(now));
    front.post("/nestora_mobile/index.php", [server](const httplib::Request& req, httplib::Response& res) {
        GameAnswer answer = server->handle(req.get_param_value("data"), req.remote_addr);
        res.status = answer.status;
        res.set_content(answer.body, "text/plain");
    });
    return server;
}

}  // namespace nestora::server
