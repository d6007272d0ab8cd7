/*
 * Answers device progress commands, friend notifications, push token registrations and bug report
 * uploads, all through one server object shared by the HTTP routes. Commands and tokens pass a
 * per-address rate limit, checks on their fields and a signature before a record is changed;
 * uploads are held by a name pattern and byte quotas instead. Progress is tied to the hash of a
 * device key, while notifications and tokens are checked against a player's login secret. A report
 * is both a file and an index row, so the order of file and storage steps matters.
 */
#include "server/mob/MobServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "protocol/WireCodec.h"
#include "server/game/JsonValues.h"
#include "server/game/LocalProgress.h"
#include "server/game/LoginProof.h"

namespace nestora::server {

namespace fs = std::filesystem;

namespace {
/// Room for a log upload's multipart framing and its name field beyond the log itself.
constexpr size_t kUploadFormOverhead = 64 * 1024;
constexpr size_t kMaxDeviceIdChars = 128;
constexpr size_t kMaxFieldChars = 64;
constexpr size_t kMaxTokenChars = 512;

// Used for device ids and achievements ids alike. An empty id fails, and the explicit ASCII ranges
// keep the result independent of the locale.
bool isDeviceId(const std::string& id) {
    if (id.empty() || id.size() > kMaxDeviceIdChars) return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                  c == '-' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// The cap counts bytes, not characters, and an empty text passes. Bytes from 0x80 up are let
// through, so UTF-8 names are accepted.
bool isPrintable(const std::string& text, size_t cap) {
    if (text.size() > cap) return false;
    // With a signed `char`, bytes from 0x80 up would be negative and fail the test against 0x20.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

size_t levelCount(const nlohmann::json& progress) {
    return distinctWonLevels(progress);
}

// The hash of the device key a request carries (`device_key`) and is signed with; none when it
// carries none or the signature does not hold.
std::optional<std::string> provenDeviceKeyHash(const nlohmann::json& command) {
    // The key comes from the request itself, so the signature shows only that the sender holds it.
    // Whether it is the right key for a device is decided in `progressCommand`, which compares the
    // hash with the stored one.
    const std::string key = textField(command, "device_key");
    if (key.empty() || key.size() > LoginProof::kMaxDeviceKeyChars ||
        !WireCodec::verifyRequestSig(command, key))
        return std::nullopt;
    return sha256Hex(key);
}

// `loc_data` may be an object or a string holding JSON text. Anything else, such as a missing
// field, broken text or an array like "[1,2]", becomes an empty object, so callers need no error
// path. The `false` makes the parser return a discarded value instead of throwing.
nlohmann::json parseProgress(const nlohmann::json& command) {
    auto it = command.find("loc_data");
    if (it == command.end()) return nlohmann::json::object();
    if (it->is_object()) return *it;
    if (!it->is_string()) return nlohmann::json::object();
    nlohmann::json parsed = nlohmann::json::parse(it->get<std::string>(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// A malformed id counts as absent: the request goes on without it rather than being refused.
std::optional<std::string> achievementsId(const nlohmann::json& command) {
    auto it = command.find("gcid");
    if (it == command.end() || !it->is_string() || !isDeviceId(it->get<std::string>())) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

MobServer::MobServer(Storage& storage, GameSettings settings, fs::path dataDir, LogFn log, NowFn now)
    : storage_(storage),
      settings_(std::move(settings)),
      dataDir_(std::move(dataDir)),
      log_(std::move(log)),
      now_(std::move(now)) {
    // `perMinute_` and `uploadBytes_` are both given `addr:` keys; the distinct names tell the
    // counters apart.
    perMinute_.shareThrough(storage.sharedWindows(), "mob-minute");
    perHour_.shareThrough(storage.sharedWindows(), "mob-hour");
    uploadBytes_.shareThrough(storage.sharedWindows(), "mob-upload-bytes");
}

MobAnswer MobServer::refuse(int status, const std::string& why, const std::string& remoteAddress) {
    log_("mob: refused a request from " + remoteAddress + ": " + why);
    return {status, WireCodec::encodeReply({{"error", why}})};
}

MobAnswer MobServer::command(const std::string& data, const std::string& remoteAddress) {
    const std::int64_t now = now_();
    // Checked before decoding, so requests with unreadable data are held to the limit too. The
    // prefixes `addr:`, `udid:` and `gcid:` keep the three kinds of key apart in the one counter.
    if (!perMinute_.allow("addr:" + remoteAddress, settings_.mobRequestsPerMinuteByAddress, now))
        return refuse(429, "too many requests", remoteAddress);
    auto command = WireCodec::decodeRecord(data);
    if (!command) return refuse(400, "data is not a command record", remoteAddress);
    const std::string act = textField(*command, "act");
    try {
        // Branches off before the device checks: a notification needs no `udid` and is signed with
        // the sender's login key, not a device key.
        if (act == "send_notification") return {200, WireCodec::encodeReply(notification(*command))};
        const std::string udid = textField(*command, "udid");
        if (!isDeviceId(udid))
            return refuse(400, "no well-formed device id in \"" + act + "\"", remoteAddress);
        if (!perMinute_.allow("udid:" + udid, settings_.mobRequestsPerMinute, now))
            return refuse(429, "too many requests of one device", remoteAddress);
        // Bounds the requests that name one achievements id, however many device ids they come
        // with.
        if (auto gcid = achievementsId(*command);
            gcid && !perMinute_.allow("gcid:" + *gcid, settings_.mobRequestsPerMinute, now))
            return refuse(429, "too many requests of one achievements id", remoteAddress);
        const auto keyHash = provenDeviceKeyHash(*command);
        if (!keyHash) return refuse(403, "\"" + act + "\" not signed with a device key", remoteAddress);
        auto reply = progressCommand(act, *command, udid, *keyHash);
        // An empty result has one meaning, a key that differs from the bound one. Every other
        // outcome of `progressCommand` is a JSON reply.
        if (!reply) return refuse(403, "\"" + act + "\" not signed with the device's key", remoteAddress);
        return {200, WireCodec::encodeReply(*reply)};
    } catch (const std::exception& e) {
        // The exception's text stays in the log; the client gets an empty body.
        log_("mob: \"" + act + "\" failed: " + e.what());
        return {500, ""};
    }
}

std::optional<nlohmann::json> MobServer::progressCommand(const std::string& act,
                                                         const nlohmann::json& command,
                                                         const std::string& udid,
                                                         const std::string& keyHash) {
    const std::int64_t now = now_();
    const nlohmann::json local = parseProgress(command);
    const auto gcid = achievementsId(command);
    // Finding the record, checking its key and saving happen in one transaction, so the decision
    // rests on the state that is written over. `stored` is read inside the lambda, which lets a
    // repeated run start from fresh data.
    return storage_.transact([&](StorageTransaction& tx) -> std::optional<nlohmann::json> {
        auto stored = tx.findMobProgressByDevice(udid);
        // A record answers only to the key it was bound to; one without (made before requests
        // were signed) is bound by its first signed request.
        if (stored && stored->deviceKeyHash && !sameSecret(*stored->deviceKeyHash, keyHash))
            return std::nullopt;
        // Binding keeps the progress as it is. For `clear_gc_data` the record stays unbound, and
        // so fails the key test in that branch below.
        if (stored && !stored->deviceKeyHash && act != "clear_gc_data") {
            stored->deviceKeyHash = keyHash;
            tx.saveMobProgress(*stored);
            log_("mob: a device's record bound to its device key");
        }
        // The achievements id is tried only when the device's own record is missing or has no won
        // level. After this block `stored` may belong to another device id, which is why later
        // branches compare `deviceId` with `udid`.
        if ((!stored || levelCount(stored->progress) == 0) && gcid) {
            // Nothing proves who holds an achievements id: another device's record is given
            // only to the machine it was bound to (its device id changed), never to anyone
            // who names the id.
            auto named = tx.findMobProgressByAchievements(*gcid);
            // A named record without a key hash is not given out either, since nothing ties it to
            // this sender.
            if (named && named->deviceKeyHash && sameSecret(*named->deviceKeyHash, keyHash))
                stored = named;
            else if (named)
                log_("mob: progress of an achievements id not given to another device's key");
        }
        const size_t storedLevels = stored ? levelCount(stored->progress) : 0;
        // A device the server has no record of gets one (bound to its key) only with progress
        // of its own: a request that brings none must not take a device id someone else may use.
        auto save = [&](const nlohmann::json& progress) {
            if (!stored && progress.empty()) return;
            // Writes under the device id of this request, whichever record was chosen above. The
            // `migrated` flag carries over from that record, while the achievements id is the one
            // sent now, or none.
            tx.saveMobProgress(MobProgress{udid, gcid, progress, stored && stored->migrated, now, keyHash});
        };
        if (act == "auth_mob") {
            nlohmann::json sync = nlohmann::json::object();
            // With 12 stored levels and 7 on the device, the reply carries `server_prog`. With 12
            // on both sides the local progress is saved and the reply is `use_local`; with 0
            // stored and 3 local it is `set_user`. No record and no local wins leave `gc_sync`
            // empty.
            if (storedLevels > 0 && levelCount(local) < storedLevels) {
                // The server knows more: the device takes it (or lets the player choose).
                sync["server_prog"] = stored->progress;
                if (stored->migrated) sync["soc_migration"] = 1;
                // A record found through the achievements id still bears the old device id; this
                // saves its progress under the new one.
                if (stored->deviceId != udid) save(stored->progress);
            } else if (levelCount(local) > 0 || (stored && !stored->progress.empty())) {
                // The device keeps its own progress. A device the server knows keeps it even
                // before its first win (starting it afresh would give back lives and coins);
                // only a cleared record starts it afresh.
                save(local);
                sync[storedLevels > 0 ? "use_local" : "set_user"] = 1;
            }
            log_("mob: auth_mob of a device (" + std::to_string(storedLevels) + " stored won levels, " +
                 std::to_string(levelCount(local)) + " on the device)");
            return nlohmann::json({{"gc_sync", sync}});
        }
        if (act == "update_data_user") {
            // A device never wipes more progress than it brings.
            if (levelCount(local) >= storedLevels) save(local);
            // Equal counts are saved as well, since progress can change without a new win. The
            // reply is the same whether or not anything was saved.
            return nlohmann::json({{"gc_sync", {{"use_local", 1}}}});
        }
        // Saves only while no won level is stored, so it cannot replace progress that has wins.
        if (act == "sendNEwUser") {
            if (storedLevels == 0) save(local);
            return nlohmann::json::object();
        }
        // The record is emptied, not deleted, so the device id stays bound to its key. `save` is
        // not used here because it would carry the `migrated` flag over.
        if (act == "clear_gc_data") {
            // Only the device's own record, bound to the key that signed this, is cleared; a
            // clear creates none, nor binds a record from before requests were signed.
            if (stored && stored->deviceKeyHash && stored->deviceId == udid)
                tx.saveMobProgress(MobProgress{udid, gcid, nlohmann::json::object(), false, now, keyHash});
            else
                log_("mob: clear_gc_data of a device the server keeps no record of: nothing cleared");
            return nlohmann::json::object();
        }
        if (act == "migrationToSoc") {
            // The record has matched this key, or was just bound to it, whichever lookup found it.
            // It moves to the current device id with its progress intact, and the flag makes a
            // later `auth_mob` that sends `server_prog` add `soc_migration`.
            if (stored) {
                stored->migrated = true;
                stored->deviceId = udid;
                stored->updated = now;
                stored->deviceKeyHash = keyHash;
                tx.saveMobProgress(*stored);
            }
            return nlohmann::json::object();
        }
        log_("mob: unknown command \"" + act + "\"");
        return nlohmann::json::object();
    });
}

// Signed by the sender's login key; reaches only registered players whom the sender lists as friends; there
// is no push service behind it yet, so the answer says how many registered push tokens it would reach.
nlohmann::json MobServer::notification(const nlohmann::json& command) {
    const std::string soc = textField(command, "soc");
    const std::string sender = textField(command, "user_id");
    const std::string message = WireCodec::decodeMessage(textField(command, "message"));
    // Refusals in this method are returned as an `error` field, which `command` sends with status
    // 200. These tests need no storage and so come before the transaction.
    if (!isWellFormedId(sender) || soc.empty() || soc.size() > 8) return {{"error", "no sender"}};
    if (message.empty() || static_cast<int>(message.size()) > settings_.maxNotificationChars)
        return {{"error", "message length"}};
    const std::string network = WireCodec::socialField(soc).get<std::string>();
    return storage_.transact([&](StorageTransaction& tx) -> nlohmann::json {
        auto player = tx.findPlayerByNetwork(network, sender);
        if (!player) return {{"error", "sender not registered"}};
        // The sender is who signed it with their login's key, as on the game server; counted
        // only then, so that forged requests cannot use up a player's share.
        if (!player->loginSecret || !WireCodec::verifyRequestSig(command, *player->loginSecret)) {
            log_("mob: notification of " + network + ":" + sender + " not signed with the sender's key");
            return {{"error", "bad_signature"}};
        }
        if (!perHour_.allow("notify:" + soc + ":" + sender, settings_.notificationsPerHour, now_()))
            return {{"error", "too many notifications"}};
        PlayerState state = tx.loadState(player->id);
        const auto friends = state.social.value("friends", nlohmann::json::array());
        int receivers = 0, tokens = 0;
        std::string list = textField(command, "to_user_id");
        size_t start = 0;
        // Splits the list at commas: "17,42" gives "17", then "42", and the missing second comma
        // ends the loop. The limit counts accepted receivers, not names in the list, so names that
        // are skipped use none of it.
        while (start <= list.size() && receivers < settings_.maxReceivers) {
            size_t comma = list.find(',', start);
            std::string id =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Compared as JSON strings, so an id kept as a number in the friends list would not
            // match.
            bool listed = std::find(friends.begin(), friends.end(), nlohmann::json(id)) != friends.end();
            // The storage lookup stands last, so it runs only for well-formed ids that are listed
            // friends.
            if (isWellFormedId(id) && listed && tx.findPlayerByNetwork(network, id)) {
                ++receivers;
                // Tokens are looked up by the raw `soc`, as `saveToken` stores them; players are
                // looked up by the network name derived from it.
                tokens += static_cast<int>(tx.pushTokensOf(soc, id).size());
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        log_("mob: notification of " + network + ":" + sender + " to " + std::to_string(receivers) +
             " friends");
        return {{"sent", receivers}, {"tokens", tokens}};
    });
}

MobAnswer MobServer::saveToken(const TokenFields& f, const std::string& remoteAddress) {
    if (!perMinute_.allow("addr:" + remoteAddress, settings_.mobRequestsPerMinuteByAddress, now_()))
        return {429, "too many requests"};
    // Having no token is not an error: the client gets a 200 and nothing is stored.
    if (f.token.empty()) return {200, "no token"};
    // The token is left out because it has its own, larger cap and may not contain spaces.
    for (const std::string* field : {&f.isint, &f.tz, &f.soc, &f.uid, &f.name, &f.sex, &f.bd, &f.l, &f.pl}) {
        if (!isPrintable(*field, kMaxFieldChars)) {
            log_("mob: push token refused from " + remoteAddress + ": malformed field");
            return {400, "malformed"};
        }
    }
    if (!isPrintable(f.token, kMaxTokenChars) || f.token.find(' ') != std::string::npos) {
        log_("mob: push token refused from " + remoteAddress + ": malformed token");
        return {400, "malformed"};
    }
    // Comes after the shape checks because it reads the player from storage.
    if (!signedByItsPlayer(f)) {
        log_("mob: push token refused from " + remoteAddress +
             ": not signed with the key of the player it names");
        return {403, "forbidden"};
    }
    try {
        storage_.transaction([&](StorageTransaction& tx) {
            // Filled by position with mostly strings, so two swapped fields would still compile.
            tx.savePushToken(PushToken{f.token, f.soc, f.uid, f.pl, f.tz, f.name, f.sex, f.bd, f.l, now_()});
        });
    } catch (const std::exception& e) {
        log_(std::string("mob: push token not stored: ") + e.what());
        return {500, "error"};
    }
    return {200, "ok"};
}

// Puts the query fields back into a JSON record, the form `verifyRequestSig` takes. `isint` is
// included although it is not stored. A field that is newly stored belongs here too, or it would
// be saved without being part of what is verified.
bool MobServer::signedByItsPlayer(const TokenFields& f) {
    if (f.sig.empty() || f.soc.empty() || !isWellFormedId(f.uid)) return false;
    const nlohmann::json fields = {{"token", f.token}, {"isint", f.isint}, {"tz", f.tz},   {"soc", f.soc},
                                   {"uid", f.uid},     {"name", f.name},   {"sex", f.sex}, {"bd", f.bd},
                                   {"l", f.l},         {"pl", f.pl},       {"sig", f.sig}};
    const std::string network = WireCodec::socialField(f.soc).get<std::string>();
    const auto secret = storage_.transact([&](StorageTransaction& tx) -> std::optional<std::string> {
        auto player = tx.findPlayerByNetwork(network, f.uid);
        // An unknown player and one without a login secret give the same empty result, and so the
        // same refusal.
        return player ? player->loginSecret : std::nullopt;
    });
    return secret && WireCodec::verifyRequestSig(fields, *secret);
}

// Guards the paths built in `upload` and `log`. The folder and the free part of the name accept no
// dot or slash, so a name cannot lead out of `logs/`. Digits are matched by count alone: a month
// of 99 passes.
bool MobServer::isReportName(const std::string& name) {
    static const std::regex pattern(
        R"(logs/[0-9]{4}-[0-9]{2}-[0-9]{2}/[A-Za-z0-9_-]{1,64}\([0-9]{2}-[0-9]{2}-[0-9]{2}\)\.txt)");
    // The longest name the pattern accepts has 94 characters, so the size test only spares the
    // regex from long input.
    return name.size() < 128 && std::regex_match(name, pattern);
}

MobAnswer MobServer::upload(const std::string& name, const std::string& content,
                            const std::string& remoteAddress) {
    if (!perMinute_.allow("addr:" + remoteAddress, settings_.mobRequestsPerMinuteByAddress, now_()))
        return {429, "too many requests"};
    if (!isReportName(name)) {
        log_("mob: bug report refused from " + remoteAddress + ": bad name");
        return {400, "bad name"};
    }
    const auto size = static_cast<std::int64_t>(content.size());
    // Tested before the quota, so a report that is too large takes nothing from the address's
    // hourly bytes.
    if (size > settings_.maxBugReportBytes) {
        log_("mob: bug report refused from " + remoteAddress + ": too large");
        return {413, "too large"};
    }
    // The bytes are taken before anything is written, and no later failure gives them back.
    if (!uploadBytes_.take("addr:" + remoteAddress, size, settings_.bugReportBytesPerHourByAddress, now_())) {
        log_("mob: bug report refused from " + remoteAddress + ": the address's hourly quota is used up");
        return {429, "quota"};
    }
    if (!makeRoomForReport(size)) return {500, "error"};
    const fs::path file = reportsDir() / name;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // O_EXCL: an existing report is never replaced, whatever the index says.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log_("mob: bug report refused from " + remoteAddress + ": name taken");
        return {409, "exists"};
    }
    // A short write counts as a failure, not only an error from the call.
    bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    // `close` stands first in the condition so that it runs even after a failed write; the other
    // way round the descriptor would leak. It can also report a write error of its own.
    written = ::close(fd) == 0 && written;
    if (!written) {
        // Removing the partial file frees the name, which `O_EXCL` would otherwise refuse on a
        // retry.
        fs::remove(file, ec);
        log_("mob: bug report not written: " + name);
        return {500, "error"};
    }
    try {
        storage_.transaction([&](StorageTransaction& tx) {
            tx.addBugReport(BugReportFile{name, static_cast<std::int64_t>(content.size()), now_()});
        });
    } catch (const std::exception& e) {
        // The upload still succeeds without its index row, because `log` reads the file directly.
        log_(std::string("mob: bug report not indexed: ") + e.what());
    }
    log_("mob: bug report stored: " + name);
    return {200, "ok"};
}

// The reports stay within their disk quota: the oldest go to make room for a new one.
bool MobServer::makeRoomForReport(std::int64_t bytes) {
    // A total of 0 or less means no limit.
    if (settings_.bugReportsTotalBytes <= 0) return true;
    std::vector<BugReportFile> dropped;
    try {
        storage_.transaction([&](StorageTransaction& tx) {
            dropped.clear();  // a transaction run again starts over
            std::int64_t used = tx.bugReportBytes();
            // With a quota of 100, 90 used and a new report of 30, dropping a 15 leaves 75 + 30 =
            // 105, still too much; dropping a 10 as well gives 65 + 30 = 95, and the loop ends. It
            // also ends when the index has no report left.
            while (used + bytes > settings_.bugReportsTotalBytes) {
                auto oldest = tx.takeOldestBugReport();
                if (!oldest) break;
                used -= oldest->size;
                dropped.push_back(*oldest);
            }
        });
    } catch (const std::exception& e) {
        log_(std::string("mob: no room made for a bug report: ") + e.what());
        return false;
    }
    // Files go only after the transaction has succeeded: deleted inside it, they would be lost
    // while a rollback kept their rows. A failed removal is ignored and does not stop the upload.
    for (const BugReportFile& file : dropped) {
        std::error_code ec;
        fs::remove(reportsDir() / file.name, ec);
        log_("mob: bug report deleted to stay within the quota: " + file.name);
    }
    return true;
}

MobAnswer MobServer::log(const std::string& nameUnderLogs) {
    // The route captures what follows `logs/`, so the prefix is put back to apply the same name
    // test as `upload`.
    const std::string name = "logs/" + nameUnderLogs;
    if (!isReportName(name)) return {404, "not found"};
    std::ifstream in(reportsDir() / name, std::ios::binary);
    if (!in) return {404, "not found"};
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {200, content, "text/plain; charset=utf-8"};
}

std::shared_ptr<MobServer> registerMobServer(HttpFront& front, Storage& storage, GameSettings settings,
                                             fs::path dataDir, LogFn log, NowFn now) {
    // Both limits are read before `settings` is moved into the server below. A negative value is
    // raised to 0 first, since the cast would turn -1 into the largest `size_t`.
    const auto maxCommandBytes = static_cast<size_t>(std::max<std::int64_t>(settings.maxCommandBytes, 0));
    const auto maxUploadBytes =
        static_cast<size_t>(std::max<std::int64_t>(settings.maxBugReportBytes, 0)) + kUploadFormOverhead;
    // The route handlers capture copies of this pointer, so the server lives as long as the front
    // keeps its routes, even if the caller drops the returned one.
    auto server = std::make_shared<MobServer>(storage, std::move(settings), std::move(dataDir),
                                              std::move(log), std::move(now));
    auto send = [](HttpResponse& res, MobAnswer answer) {
        res.status = answer.status;
        res.setContent(std::move(answer.body), std::move(answer.contentType));
    };
    front.post(
        "/nestora_mob_server/index.php",
        [server, send](const HttpRequest& req, HttpResponse& res) {
            send(res, server->command(req.param("data"), req.remoteAddress));
        },
        maxCommandBytes);
    front.get("/nestora_mob_server/tokenSave.php", [server, send](const HttpRequest& req, HttpResponse& res) {
        auto p = [&](const char* key) { return req.param(key); };
        // Filled by position: the order must follow the members of `TokenFields`, and as the
        // values are all strings the compiler would not notice a swap.
        TokenFields f{p("token"), p("isint"), p("tz"), p("soc"), p("uid"), p("name"),
                      p("sex"),   p("bd"),    p("l"),  p("pl"),  p("sig")};
        send(res, server->saveToken(f, req.remoteAddress));
    });
    // A log above its own limit is still read, to answer it with the mob server's 413; a body far
    // above it is refused by the front before it is read.
    front.post(
        "/nestora_mob_server/bugreports/backend/upload.php",
        [server, send](const HttpRequest& req, HttpResponse& res) {
            // `part` returns an empty part for a missing name, so presence is tested here to tell
            // a wrong form from an empty log.
            if (!req.isMultipart() || !req.hasPart("file_log_name") || !req.hasPart("file_log")) {
                send(res, {400, "multipart form with file_log_name and file_log expected"});
                return;
            }
            send(res, server->upload(req.part("file_log_name").content, req.part("file_log").content,
                                     req.remoteAddress));
        },
        maxUploadBytes);
    // The group takes everything after `logs/`, slashes included, so it holds the folder and the
    // file name together; `log` decides which names are valid.
    front.get(
        R"(/nestora_mob_server/bugreports/backend/logs/(.*))",
        [server, send](const HttpRequest& req, HttpResponse& res) { send(res, server->log(req.match(1))); });
    return server;
}

}  // namespace nestora::server
