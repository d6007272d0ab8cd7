// The real nestora-server, configured as an operator would (a VK application, a moderator),
// against the requests of a hostile client: ids taken before their owners, a moderator's
// rights, device records named by strangers, push tokens of other players, progress merged
// from made-up devices, and a login padded with millions of friends. Each is refused.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/VkTestApplication.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::WireCodec;
using nestora::test::LocalServer;
using nestora::test::TempDir;
using nlohmann::json;

using nestora::e2e::kVkApp;
using nestora::e2e::kVkSecret;
constexpr const char* kModerator = "9001";

class HostileRequests : public ::testing::Test {
protected:
    // A command of VK player `userId`, signed with `key`; the decoded reply (null for none) and
    // the status.
    struct Answer {
        int status = 0;
        json reply;
    };
    Answer post(const std::string& path, const std::string& data) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        auto res = client.Post(path, httplib::Params{{"data", data}});
        if (!res) return {};
        return {res->status, json::parse(WireCodec::decodeReply(res->body), nullptr, false)};
    }
    Answer command(const std::string& userId, const std::string& act, json fields, const std::string& key) {
        fields["rid"] = ++rid;
        const auto time = static_cast<std::uint32_t>(std::time(nullptr));
        return post("/nestora_mobile/index.php",
                    WireCodec::sealCommand(act, fields, {std::string("vkm"), userId, time}, key).data);
    }
    // A login from the machine whose device key is `machine`, with `proof` as the network's.
    Answer login(const std::string& userId, const std::string& machine, const std::string& proof = {},
                 json fields = json::object()) {
        fields["device_key"] = machine;
        fields["udid"] = fields.value("udid", "udid-" + machine);
        if (!proof.empty()) fields["soc_auth_key"] = proof;
        return command(userId, "auth", std::move(fields), machine);
    }
    Answer mob(const std::string& act, json fields, const std::string& machine) {
        fields["act"] = act;
        fields["pl"] = "ios";
        fields["isint"] = 0;
        fields["device_key"] = machine;
        fields["sig"] = WireCodec::calcRequestSig(fields, machine);
        return post("/nestora_mob_server/index.php", WireCodec::encodeRecord(fields));
    }
    int tokenSave(const std::string& uid, const std::string& key) {
        json fields = {{"isint", "0"}, {"token", "hostile-token"},
                       {"tz", "0"},    {"soc", "vkm"},
                       {"uid", uid},   {"name", "X"},
                       {"sex", "1"},   {"bd", ""},
                       {"l", "1"},     {"pl", "ios"}};
        httplib::Params params;
        for (const auto& [name, value] : fields.items()) params.emplace(name, value.get<std::string>());
        if (!key.empty()) params.emplace("sig", WireCodec::calcRequestSig(fields, key));
        auto res =
            httplib::Client("127.0.0.1", server.port())
                .Get("/nestora_mob_server/tokenSave.php?" + httplib::detail::params_to_query_str(params));
        return res ? res->status : 0;
    }
    static std::string proofOf(const std::string& userId) {
        return nestora::networkLoginProof(kVkApp, userId, kVkSecret);
    }

    TempDir dir;
    LocalServer server{dir, std::string(R"({"vk_app_id": ")") + kVkApp + R"(", "vk_app_secret": ")" +
                                kVkSecret + R"(", "moderators": ["vk:)" + kModerator +
                                R"("], "min_level_seconds": 0})"};
    std::int64_t rid = 0;
};

json wonLevels(int count) {
    json levels = json::array();
    for (int n = 1; n <= count; ++n)
        levels.push_back(
            {{"loc", (n - 1) / 15 + 1}, {"level", (n - 1) % 15 + 1}, {"score", 200000}, {"star", 3}});
    return levels;
}

TEST_F(HostileRequests, EveryAttackIsRefused) {
    ASSERT_GT(server.port(), 0) << server.log();
    const json refused = {{"error", "login_refused"}};

    // An unused id taken without its network's proof, or with a forged one.
    EXPECT_EQ(login("555", "squatter").reply, refused) << server.log();
    EXPECT_EQ(login("555", "squatter", nestora::networkLoginProof(kVkApp, "555", "guessed")).reply, refused);
    EXPECT_TRUE(server.logged("game: first login of vk:555 refused"));
    // The moderator id, never logged in: refused, and its debug commands do nothing.
    EXPECT_EQ(login(kModerator, "squatter").reply, refused);
    EXPECT_TRUE(server.logged(std::string("game: first login of vk:") + kModerator +
                              " refused: a moderator id is taken only with the network's proof"));
    for (const char* act : {"debug_money", "cheatBoosters", "debug_open_level"})
        EXPECT_FALSE(command(kModerator, act, {{"id", 1}, {"setVal", 9999}}, "squatter").reply.is_object())
            << act;

    // The owner proves the id; a stranger's machine is refused, the owner's coins stay.
    const Answer owner = login("555", "owner-phone", proofOf("555"));
    ASSERT_TRUE(owner.reply.contains("auth_key")) << server.log();
    const std::string ownerKey = owner.reply["auth_key"];
    const json coins = owner.reply["user"]["money"];
    EXPECT_EQ(login("555", "squatter").reply, refused);
    EXPECT_FALSE(
        command("555", "buy_booster", {{"booster_id", 1}, {"key", "pack_1"}}, "squatter").reply.is_object());
    EXPECT_EQ(command("555", "refresh_money", json::object(), ownerKey).reply["user"]["money"], coins);
    // The real moderator gets in with the proof.
    EXPECT_TRUE(login(kModerator, "moderator-phone", proofOf(kModerator)).reply.contains("auth_key"));

    // Made-up devices, each offering 195 won levels as a migration right after the login.
    for (const char* udid : {"fake-1", "fake-2", "fake-3"}) {
        const Answer merged =
            login("555", "owner-phone", {},
                  {{"udid", udid}, {"is_migration", 1}, {"loc_prog", json({{"l", wonLevels(195)}}).dump()}});
        EXPECT_EQ(merged.reply["levels"].size(), 0u) << udid << ": no minute has passed since the last login";
    }

    // A device id the server has no record of, cleared by a stranger: its owner is not locked out.
    EXPECT_EQ(mob("clear_gc_data", {{"udid", "victim-device"}, {"gcid", nullptr}}, "squatter").status, 200);
    const json progress = {{"l", wonLevels(2)}, {"c", 100}};
    mob("update_data_user", {{"udid", "victim-device"}, {"gcid", nullptr}, {"loc_data", progress.dump()}},
        "victim-key");
    const Answer restored =
        mob("auth_mob", {{"udid", "victim-device"}, {"gcid", nullptr}, {"loc_data", "{}"}}, "victim-key");
    EXPECT_EQ(restored.status, 200) << server.log();
    EXPECT_EQ(restored.reply["gc_sync"]["server_prog"]["l"].size(), 2u);

    // Push tokens: unsigned, and signed by the sender for another player's uid.
    EXPECT_EQ(tokenSave("555", ""), 403);
    EXPECT_EQ(tokenSave(kModerator, ownerKey), 403);
    EXPECT_EQ(tokenSave("555", ownerKey), 200);
    EXPECT_TRUE(server.logged(
        "mob: push token refused from 127.0.0.1: not signed with the key of the player it names"));

    // A login padded with two million friends as a list: refused before it is parsed.
    json list = json::array();
    for (int i = 0; i < 2'000'000; ++i) list.push_back(1'000'000 + i);
    const json padded = {{"act", "auth"},        {"user_id", "555"},
                         {"social", "vk"},       {"time", std::time(nullptr)},
                         {"friends_list", list}, {"sig", "0"}};
    const int status = post("/nestora_mobile/index.php", WireCodec::encodeRecord(padded)).status;
    EXPECT_TRUE(status == 400 || status == 413) << status;

    for (const std::string& secret : {std::string(kVkSecret), ownerKey, proofOf("555")})
        EXPECT_EQ(server.log().find(secret), std::string::npos) << "no secret in the log";
}

}  // namespace
