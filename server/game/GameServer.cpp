#include "server/game/GameServer.h"

#include <chrono>
#include <cstdlib>
#include <future>

#include "protocol/WireCodec.h"
#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"
#include "server/game/OwnPlayerTransaction.h"
#include "server/storage/ReplyPacking.h"
#include "server/storage/StorageError.h"

namespace nestora::server {

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
constexpr std::int64_t kPruneEvery = 100;
// The body of a failed answer on which the client sends the same command again a second later
// (an empty error body would be filled in by the front).
const std::string kResendMarker = "errror";
constexpr std::int64_t kKeepRepliesSeconds = 24 * 3600;

// The answer to a login the proof did not take (a device the player never logged in from, a
// first login without the network's proof).
const std::string kLoginRefused = "login_refused";

// The login reply with the player's signing key. Added to the body as it is sent, never to the
// stored reply: a resend of the login proves itself again before it gets the key.
std::string withLoginKey(const std::string& body, const std::string& secret) {
    nlohmann::json reply = nlohmann::json::parse(WireCodec::decodeReply(body), nullptr, false);
    if (!reply.is_object()) return body;
    reply["auth_key"] = secret;
    return WireCodec::encodeReply(reply);
}

std::string whoSent(const CommandIdentity& who) {
    return "\"" + who.act + "\" rid " + std::to_string(*who.rid) + " of " + who.network + ":" + who.userId;
}
std::string deliveredAgain(const CommandIdentity& who) {
    return "game: " + whoSent(who) + " delivered again; stored reply sent";
}
std::string reusedId(const CommandIdentity& who) {
    return "game: " + whoSent(who) + " reuses the id of an older command; its reply sent, nothing applied";
}
// The log line of a command answered from the record of its request key.
std::string answeredAgain(const CommandIdentity& who, const std::string& appliedSig) {
    return appliedSig == who.sig ? deliveredAgain(who) : reusedId(who);
}

// The device a command names (its `udid`), empty when it names none or an ill-formed one.
std::string whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string deviceOf(const nlohmann::json& command) {
    std::string udid = textField(command, "udid");
    return isWellFormedId(udid) ? udid : std::string();
}
}  // namespace

GameServer::GameServer(Storage& storage, GameTables tables, GameSettings settings, LogFn log, NowFn now)
    : storage_(storage),
      tables_(std::move(tables)),
      settings_(std::move(settings)),
      log_(std::move(log)),
      now_(std::move(now)),
      loginProof_(storage, settings_, log_) {
    // Several instances on one database count each player's and address's requests together.
    perMinute_.shareThrough(storage.sharedWindows(), "game-minute");
    perHour_.shareThrough(storage.sharedWindows(), "game-hour");
}

GameAnswer GameServer::malformed(const std::string& why, const std::string& remoteAddress) {
    log_("game: refused a command from " + remoteAddress + ": " + why);
    return {400, WireCodec::encodeReply({{"error", why}})};
}

bool GameServer::withinLimit(const std::string& key, int limit, std::int64_t now,
                             const std::string& remoteAddress) {
    if (limit <= 0) return true;  // the operator turned this limit off
    const auto decision = perMinute_.decide(key, limit, now);
    if (decision == RateLimiter::Decision::FirstRefusal)
        log_("game: too many commands of " + key + " (from " + remoteAddress +
             "); refused for the rest of the minute");
    return decision == RateLimiter::Decision::Allowed;
}

GameAnswer GameServer::handle(const std::string& data, const std::string& remoteAddress) {
    std::promise<GameAnswer> promise;
    std::future<GameAnswer> answered = promise.get_future();
    handle(data, remoteAddress, [&promise](GameAnswer answer) { promise.set_value(std::move(answer)); });
    return answered.get();
}

void GameServer::handle(const std::string& data, const std::string& remoteAddress, AnswerFn answer) {
    const std::int64_t now = now_();
    if (!withinLimit("address " + remoteAddress, settings_.gameRequestsPerMinuteByAddress, now,
                     remoteAddress))
        return answer({429, kResendMarker});
    if (data.empty()) return answer(malformed("no form field data", remoteAddress));
    auto decoded = WireCodec::decodeRecord(data);
    if (!decoded) return answer(malformed("data is not a command record", remoteAddress));
    auto command = std::make_shared<const nlohmann::json>(std::move(*decoded));
    const std::string act = textField(*command, "act");
    const auto userId = command->find("user_id");
    const auto social = command->find("social");
    if (userId == command->end() || !userId->is_string() || !isWellFormedId(userId->get<std::string>()) ||
        *userId == "null" || social == command->end() || !social->is_string() ||
        social->get<std::string>().size() > 8)
        return answer(malformed("no player identity in \"" + act + "\"", remoteAddress));
    const std::string& network = social->get_ref<const std::string&>();
    const std::string& networkUserId = userId->get_ref<const std::string&>();
    const std::string player = network + ":" + networkUserId;
    // One look into the store's memory serves the signature check and the command.
    std::optional<StateSnapshot> snapshot = storage_.snapshot(network, networkUserId);
    const LoginDecision proof =
        loginProof_.check(*command, act, *social, *userId, now, snapshot ? &snapshot->player : nullptr);
    // A login may have changed the player's key and devices: the command looks again.
    if (act == "auth") snapshot.reset();
    if (proof.outcome == LoginDecision::Outcome::WrongSignature) {
        log_("game: wrong signature on \"" + act + "\" of " + player + " from " + remoteAddress);
        return answer({200, ""});
    }
    if (proof.outcome == LoginDecision::Outcome::Refused)
        return answer(
            {200, act == "auth" ? WireCodec::encodeReply({{"error", kLoginRefused}}) : std::string()});
    // Counted after the signature, so that forged commands cannot use up a player's share.
    if (!withinLimit("player " + player, settings_.gameRequestsPerMinute, now, remoteAddress))
        return answer({429, kResendMarker});
    if (!findCommandHandler(act)) {
        log_("game: unknown command \"" + act + "\" from " + remoteAddress);
        return answer({200, WireCodec::encodeReply(nlohmann::json::object())});
    }
    std::optional<std::int64_t> rid;
    if (auto it = command->find("rid"); it != command->end()) rid = optionalInt(*it);
    // Without a request id nothing tells a delivery from a replay but its time.
    if (!rid && settings_.commandTimeWindowSeconds > 0 &&
        std::abs(intField(*command, "time", 0) - now) > settings_.commandTimeWindowSeconds)
        return answer(
            malformed("\"" + act + "\" of " + player + " has no request id and a time outside the window",
                      remoteAddress));
    BodyDone done = [this, act, secret = proof.issuedSecret, answer = std::move(answer)](
                        const std::exception_ptr& error, std::string body) {
        if (error) {
            // Nothing of the command was kept: a resend may succeed, so the body is the one the
            // client resends on.
            log_("game: \"" + act + "\" failed: " + whatOf(error));
            return answer({500, kResendMarker});
        }
        if (secret) body = withLoginKey(body, *secret);
        answer({200, std::move(body)});
    };
    try {
        apply(std::move(command), act, rid, std::move(snapshot), done);
    } catch (...) {
        // Thrown before the command reached the store (its handler failed): nothing was kept.
        done(std::current_exception(), {});
    }
}

void GameServer::apply(std::shared_ptr<const nlohmann::json> command, const std::string& act,
                       std::optional<std::int64_t> rid, std::optional<StateSnapshot> snapshot,
                       BodyDone done) {
    auto who = std::make_shared<const CommandIdentity>(
        CommandIdentity{(*command)["social"].get<std::string>(), (*command)["user_id"].get<std::string>(),
                        textField(*command, "sig"), act, rid, now_(), deviceOf(*command)});
    if (!snapshot) snapshot = storage_.snapshot(who->network, who->userId);
    if (snapshot) return applyOnSnapshot(std::move(command), std::move(who), *snapshot, std::move(done));
    applyInStore(command, who, std::move(done));
}

namespace {
// What a command run on a snapshot keeps until the store has answered its save.
struct SnapshotRun {
    explicit SnapshotRun(RateLimiter& perHour) : hourly(perHour) {}
    std::vector<std::string> lines;  // kept until the outcome is known: a rerun logs again
    CommandLimits hourly;            // given back unless this run's outcome is the one stored
    PreparedState prepared;
    std::shared_ptr<const std::string> body;
    std::string packed;
    std::optional<std::string> storedReply;  // of an earlier delivery
    bool saved = false;
};

// What a command run inside a transaction keeps until the store has answered it.
struct StoreRun {
    explicit StoreRun(RateLimiter& perHour) : hourly(perHour) {}
    std::vector<std::string> lines;  // kept until the commit: a transaction run again logs again
    CommandLimits hourly;            // given back unless the transaction commits
    std::string body;
};
}  // namespace

// The handler and the reply's encoding run here, on the caller's thread, on a copy of the
// player's cached state; the store's writer only checks that the state is still the one the
// command started from, and writes. A command that needs other players, a player not in
// memory, or a state that changed meanwhile goes the long way, through applyInStore.
void GameServer::applyOnSnapshot(std::shared_ptr<const nlohmann::json> command,
                                 std::shared_ptr<const CommandIdentity> who, const StateSnapshot& snapshot,
                                 BodyDone done) {
    // A resend of the last command is answered with its reply, from memory once that is on the
    // disk, else from the store: no use running it again.
    if (who->rid && snapshot.lastRequest == who->requestKey()) {
        if (!snapshot.lastReply) return applyInStore(command, who, std::move(done));
        log_(answeredAgain(*who, snapshot.lastSig));
        return done(nullptr, *snapshot.lastReply);
    }
    auto run = std::make_shared<SnapshotRun>(perHour_);
    const LogFn keepLine = [&lines = run->lines](const std::string& line) { lines.push_back(line); };
    PlayerState state = *snapshot.state;
    PlayerModel model(state, tables_, who->now);
    OwnPlayerTransaction own(snapshot.player);
    CommandContext context{*command, own,         snapshot.player, model,        tables_,    settings_,
                           keepLine, run->hourly, who->now,        who->network, who->userId};
    try {
        model.ensureDefaults(who->userId);
        (*findCommandHandler(who->act))(context);
    } catch (const NeedsStore&) {
        run.reset();  // gives back what it counted before the run inside the store counts again
        return applyInStore(command, who, std::move(done));
    }
    model.markContacted();
    run->prepared = prepareState(*snapshot.state, std::move(state));
    // Encoded and packed here, in parallel with other commands: the writer only stores the
    // bytes, and its memory of the last reply shares this body.
    const std::string text = WireCodec::replyText(context.reply);
    run->body = std::make_shared<const std::string>(WireCodec::encodeReplyText(text));
    if (who->rid && run->body->size() >= kPackRepliesFrom) run->packed = packReplyText(text);
    const std::int64_t playerId = snapshot.player.id;
    const std::uint64_t baseVersion = snapshot.version;
    auto work = [run, who, playerId, baseVersion](StorageTransaction& tx) {
        run->saved = false;
        run->storedReply.reset();
        if (auto applied = who->rid ? tx.findAppliedCommand(playerId, who->requestKey()) : std::nullopt) {
            run->lines = {answeredAgain(*who, applied->sig)};
            run->storedReply = std::move(applied->reply);
            return;
        }
        if (!tx.savePreparedState(playerId, baseVersion, run->prepared, who->now)) return;
        recordReply(tx, playerId, *who, run->body, run->packed);  // a copy: the store may run this again
        run->saved = true;
    };
    storage_.queueTransaction(work, [this, run, command = std::move(command), who = std::move(who),
                                     done = std::move(done)](const std::exception_ptr& error) mutable {
        // The run (its limits count in this server) is let go before the answer: once the
        // answer is out, the server may be stopped and destroyed.
        if (error) {
            run.reset();
            return done(error, {});
        }
        if (run->saved) run->hourly.keep();
        if (!run->saved && !run->storedReply) {
            run.reset();
            return applyInStore(command, who, std::move(done));
        }
        for (const std::string& line : run->lines) log_(line);
        std::string body = run->saved ? std::string(*run->body) : std::move(*run->storedReply);
        run.reset();
        done(nullptr, std::move(body));
    });
}

void GameServer::applyInStore(const std::shared_ptr<const nlohmann::json>& command,
                              const std::shared_ptr<const CommandIdentity>& who, BodyDone done) {
    auto run = std::make_shared<StoreRun>(perHour_);
    auto work = [this, run, command, who](StorageTransaction& tx) {
        run->lines.clear();
        run->hourly.giveBack();  // what a run before this one counted
        const LogFn keepLine = [&lines = run->lines](const std::string& line) { lines.push_back(line); };
        PlayerRecord player = tx.findOrCreatePlayerByNetwork(who->network, who->userId, who->now);
        // A command is applied once per request key, whatever comes in between; the same key
        // with another body is answered the same too (never applied on top).
        if (who->rid) {
            if (auto applied = tx.findAppliedCommand(player.id, who->requestKey())) {
                keepLine(answeredAgain(*who, applied->sig));
                run->body = std::move(applied->reply);
                return;
            }
        }
        PlayerState state = tx.loadState(player.id);
        PlayerModel model(state, tables_, who->now);
        model.ensureDefaults(who->userId);
        CommandContext context{*command, tx,          player,   model,        tables_,    settings_,
                               keepLine, run->hourly, who->now, who->network, who->userId};
        (*findCommandHandler(who->act))(context);
        model.markContacted();
        tx.saveState(player.id, std::move(state), who->now);  // writes only the groups that changed
        auto reply = std::make_shared<const std::string>(WireCodec::encodeReply(context.reply));
        recordReply(tx, player.id, *who, reply);
        run->body = *reply;
    };
    storage_.queueTransaction(work,
                              [this, run, done = std::move(done)](const std::exception_ptr& error) mutable {
                                  // On a failure too: what the last run found out, beside the failure its
                                  // caller logs.
                                  if (!error) run->hourly.keep();
                                  for (const std::string& line : run->lines) log_(line);
                                  std::string body = error ? std::string() : std::move(run->body);
                                  run.reset();  // before the answer, as above
                                  done(error, std::move(body));
                              });
}

void GameServer::recordReply(StorageTransaction& tx, std::int64_t playerId, const CommandIdentity& who,
                             std::shared_ptr<const std::string> body, std::string packed) {
    if (!who.rid) return;
    AppliedCommand command{who.act, {}, who.now, who.sig, std::move(packed), std::move(body)};
    tx.recordAppliedCommand(playerId, who.requestKey(), command);
    // A client resends for seconds, not days: old replies are dropped now and then.
    if (*who.rid % kPruneEvery == 0) tx.forgetAppliedCommandsBefore(who.now - kKeepRepliesSeconds);
}

std::shared_ptr<GameServer> registerGameServer(HttpFront& front, Storage& storage, GameTables tables,
                                               GameSettings settings, LogFn log, NowFn now) {
    auto server = std::make_shared<GameServer>(storage, std::move(tables), std::move(settings),
                                               std::move(log), std::move(now));
    const auto maxBody = static_cast<size_t>(server->settings().maxCommandBytes);
    // Commands answer once the store has their group on the disk, holding no thread meanwhile;
    // the store's thread that has the answers writes them.
    front.postLater(
        "/nestora_mobile/index.php",
        [server](const HttpRequest& req, const HttpRoutes::Respond& respond) {
            server->handle(req.param("data"), req.remoteAddress, [respond](GameAnswer answer) {
                HttpResponse res;
                res.status = answer.status;
                res.setContent(std::move(answer.body), "text/plain");
                respond(std::move(res));
            });
        },
        maxBody);
    return server;
}

}  // namespace nestora::server
