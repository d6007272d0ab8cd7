/*
 * Asks the game server to grant a pack or the discount offer, and reports success only when the
 * reply's money matches the local player's.
 */
#include "game/store/DevStoreBilling.h"

#include <memory>

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

namespace {
// Why a reply grants nothing; empty when it credited the pack.
std::string refusalOf(const nlohmann::json& reply) {
    if (!reply.is_object()) return "no answer from the game server";
    if (reply.contains("error")) return JsonValue::toText(reply["error"]);
    const auto user = reply.find("user");
    if (user == reply.end() || !user->is_object() || !user->contains("money"))
        return "the answer holds no player";
    // The reply must already be applied to the player by now: a reply of 120 against a local 100
    // counts as a refusal.
    if (!Config::iam || Config::iam->money() != JsonValue::toInt((*user)["money"]))
        return "the player record was not applied";
    return {};
}
}  // namespace

void DevStoreBilling::purchase(int32_t pack, Done done) {
    grant(COMMAND, {{"pack", pack}}, std::move(done));
}

void DevStoreBilling::purchaseDiscount(Done done) {
    grant(DISCOUNT_COMMAND, nlohmann::json::object(), std::move(done));
}

void DevStoreBilling::grant(const std::string& command, const nlohmann::json& fields, Done done) {
    // Here done runs before the call returns, and nothing is sent.
    if (!Config::isOnline() || !KroSocApi::hasNetwork() || !Config::iam) {
        done(false, "offline");
        return;
    }
    auto once = std::make_shared<Done>(std::move(done));
    Connection::sendCommand(
        command,
        [once](const std::string& text) {
            // The callback is moved out and cleared before it runs, so a second answer finds it
            // empty and cannot report the purchase twice.
            if (!*once) return;
            const Done report = std::move(*once);
            *once = nullptr;
            const std::string why = refusalOf(Connection::parseResponse(text));
            report(why.empty(), why);
        },
        fields);
}

}  // namespace nestora
