#include "tools/loadtest/LoadPlayer.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "protocol/Base64.h"
#include "protocol/URLEncoding.h"
#include "protocol/WireCodec.h"

namespace nestora::loadtest {

namespace {
constexpr auto kGiveUp = std::chrono::seconds(15);
constexpr int kLevelsInLocation = 15;
constexpr std::int64_t kAllLevels = 13 * kLevelsInLocation;
// Above the three-star points of every level the content has (the highest is below 10,000).
constexpr std::int64_t kThreeStarScore = 1000000;
constexpr const char* kBooster = "1";

// The count of booster 1 in a reply's `user_boosters`, when the reply has the list.
std::optional<std::int64_t> boosterCount(const nlohmann::json& reply) {
    auto list = reply.find("user_boosters");
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        const auto& id = entry.value("booster_id", nlohmann::json());
        const bool same = (id.is_string() && id.get<std::string>() == kBooster) ||
                          (id.is_number_integer() && std::to_string(id.get<std::int64_t>()) == kBooster);
        if (!same) continue;
        const auto count = entry.value("count", nlohmann::json());
        return count.is_number() ? count.get<std::int64_t>() : 0;
    }
    return 0;
}

// The server writes its replies compact: an object starts with "{" and ends with "}". Read on
// the body's raw bytes: a reply's bytes above 0x7F only turn into longer characters, never into
// braces, so the text's first and last characters are braces exactly when its bytes' are.
bool looksLikeObject(const std::string& text) {
    return text.size() >= 2 && text.front() == '{' && text.back() == '}';
}

// The form the game posts: its one field `data`, percent-encoded as the HTTP library would.
std::string formOf(const std::string& data) {
    return "data=" + URLEncoding::urlEncode(data);
}

bool refused(const nlohmann::json& reply) {
    return reply.contains("error");
}

// Adds what a final count off by `difference` from the expected one means.
void account(std::int64_t difference, PlayerResult& result) {
    if (difference > 0) result.duplicated += difference;
    if (difference < 0) result.lost -= difference;
}
}  // namespace

LoadPlayer::LoadPlayer(const std::string& server, std::string userId)
    : LoadPlayer(std::vector<std::string>{server}, 0, std::move(userId), nullptr) {}

LoadPlayer::LoadPlayer(std::vector<std::string> servers, std::size_t first, std::string userId,
                       const std::atomic<bool>* move)
    : servers_(std::move(servers)),
      at_(first % servers_.size()),
      move_(move),
      client_(clientOf(servers_[at_])),
      userId_(std::move(userId)),
      deviceKey_("load-device-of-" + userId_) {}

std::unique_ptr<httplib::Client> LoadPlayer::clientOf(const std::string& server) {
    auto client = std::make_unique<httplib::Client>(server);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(15, 0);
    return client;
}

httplib::Client& LoadPlayer::client() {
    if (move_ != nullptr && !moved_ && move_->load(std::memory_order_relaxed)) {
        moved_ = true;
        at_ = (at_ + 1) % servers_.size();
        client_ = clientOf(servers_[at_]);
    }
    return *client_;
}

std::string LoadPlayer::seal(const std::string& act, nlohmann::json fields) {
    fields["rid"] = ++rid_;
    EnvelopeIdentity identity{std::string("vkm"), userId_, static_cast<std::uint32_t>(std::time(nullptr))};
    return WireCodec::sealCommand(act, fields, identity, key_).data;
}

std::optional<nlohmann::json> LoadPlayer::login(PlayerResult& result) {
    nlohmann::json fields = {
        {"friends_list", ""}, {"udid", userId_}, {"type_connect", "mobile"}, {"device_key", deviceKey_}};
    fields["rid"] = ++rid_;
    EnvelopeIdentity identity{std::string("vkm"), userId_, static_cast<std::uint32_t>(std::time(nullptr))};
    auto reply = post(WireCodec::sealCommand("auth", fields, identity, deviceKey_).data, result);
    if (!reply || !reply->contains("auth_key") || !(*reply)["auth_key"].is_string()) return std::nullopt;
    key_ = (*reply)["auth_key"].get<std::string>();
    return reply;
}

std::optional<nlohmann::json> LoadPlayer::post(const std::string& data, PlayerResult& result, Read read) {
    // Resent with the same body until an answer comes or the give-up time has passed, long
    // enough to ride out a server restart.
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    const std::string form = formOf(data);
    while (std::chrono::steady_clock::now() < giveUp) {
        auto started = std::chrono::steady_clock::now();
        auto res = client().Post("/nestora_mobile/index.php", form, "application/x-www-form-urlencoded");
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (res && res->status == 200 && !res->body.empty()) {
            nlohmann::json reply =
                read == Read::Whole ? nlohmann::json::parse(WireCodec::decodeReply(res->body), nullptr, false)
                : looksLikeObject(Base64::DecodeBytes(res->body)) ? nlohmann::json::object()
                                                                  : nlohmann::json();
            if (reply.is_object()) {
                result.latenciesMs.push_back(ms);
                ++result.answered;
                return reply;
            }
        }
        ++result.failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ++result.lost;
    return std::nullopt;
}

// Two tallies tell whether every answered command was kept exactly once: the won levels (one
// per answered win) and the count of booster 1 (a pack adds the same number every time, a
// spent booster takes one). Purchases and level ends are sent twice with the same body, as
// after a lost answer; the second delivery must change nothing.
PlayerResult LoadPlayer::run(const std::atomic<bool>& stop) {
    PlayerResult result;
    auto first = login(result);
    if (!first) {
        ++result.lost;
        return result;
    }
    std::int64_t boosters = boosterCount(*first).value_or(0);
    std::optional<std::int64_t> perPack;
    int loc = 1, level = 1;
    std::int64_t wins = 0;
    for (std::int64_t step = 0; !stop.load(std::memory_order_relaxed); ++step) {
        switch (step % 5) {
            case 0: {
                // A level as the game plays it: started, then ended (the server is run with
                // "min_level_seconds" 0, so the play may be short), with a score that earns the
                // three stars claimed on any level of the content.
                if (!post(seal("new_game", {}), result, Read::ShapeOnly)) break;
                std::string data = seal("end_game", {{"loc", loc},
                                                     {"level", level},
                                                     {"score", kThreeStarScore + step},
                                                     {"star", 3},
                                                     {"success", 1},
                                                     {"savepets", 0},
                                                     {"friends_list", ""}});
                if (!post(data, result, Read::ShapeOnly)) break;
                if (wins < kAllLevels) ++wins;
                if (level < kLevelsInLocation) {
                    ++level;
                } else if (loc < 13) {
                    ++loc;
                    level = 1;
                }
                post(data, result, Read::ShapeOnly);
                break;
            }
            case 1: {
                std::string data =
                    seal("buy_booster", {{"booster_id", 1}, {"key", "pack_1"}, {"tutorialItem", 0}});
                auto reply = post(data, result);
                if (!reply || refused(*reply)) break;
                const std::int64_t after = boosterCount(*reply).value_or(boosters);
                if (!perPack) perPack = after - boosters;
                boosters += *perPack;
                post(data, result);
                break;
            }
            case 2: {
                auto reply = post(seal("decrease_count_booster", {{"booster_id", 1}}), result);
                if (reply && !refused(*reply)) --boosters;
                break;
            }
            case 3:
                post(seal("updateInfoUser", {}), result, Read::ShapeOnly);
                break;
            default:
                post(seal("refresh_money", {}), result, Read::ShapeOnly);
                break;
        }
    }
    if (auto state = post(seal("auth", {{"friends_list", ""}, {"udid", userId_}}), result)) {
        account(static_cast<std::int64_t>((*state)["levels"].size()) - wins, result);
        account(boosterCount(*state).value_or(0) - boosters, result);
    }
    return result;
}

}  // namespace nestora::loadtest
