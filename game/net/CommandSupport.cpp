/*
 * Wraps callbacks for the command methods and does the checks, log lines and payment reports that
 * purchases share. The wrappers hold their own state and the remaining helpers read the current
 * player or the active network, so there is no set-up order to keep.
 */
#include "game/net/CommandSupport.h"

#include <memory>

#include "game/config/SoundNames.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/statistics/KroStatistics.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"

namespace nestora {

std::function<void()> CommandSupport::once(std::function<void()> callback) {
    // An empty callback stays empty, so a caller can still test for it; a wrapper around it would
    // throw when called.
    if (!callback) return {};
    // Copies of a std::function copy the closure, so the flag is shared through a pointer: one
    // call uses up all copies.
    return [callback = std::move(callback), done = std::make_shared<bool>(false)] {
        if (*done) return;
        *done = true;
        callback();
    };
}

Connection::ReplyCallback CommandSupport::onceReply(Connection::ReplyCallback callback) {
    if (!callback) return {};
    return [callback = std::move(callback), done = std::make_shared<bool>(false)](const std::string& text) {
        if (*done) return;
        *done = true;
        callback(text);
    };
}

Connection::ReplyCallback CommandSupport::toParseResponse() {
    return [](const std::string& reply) { Connection::parseResponse(reply); };
}

bool CommandSupport::withNetwork() {
    return KroSocApi::hasNetwork();
}

User* CommandSupport::player(const char* command) {
    User* user = Config::iam.get();
    if (!user) Log::add(std::string("[Connection] ") + command + ": no player");
    return user;
}

void CommandSupport::notEnoughMoney(const std::string& line, const User& user, int32_t price) {
    // A price of 50 against 30 eggs appends "20"; the price is widened before subtracting.
    Log::add(line + std::to_string(int64_t{price} - user.money()));
}

void CommandSupport::trackPaymentWithNetwork(const User& user, int32_t price, const std::string& item,
                                             const std::string& source) {
    if (withNetwork()) KroStatistics::trackPayment(price, 1, user.currentLvl(), false, item, source);
}

void CommandSupport::purchased(int32_t price, const std::string& kind, const std::string& name,
                               int32_t count) {
    SoundManager::playSound(SoundNames::BUY);
    MobileStats::trackPayment(price, kind, name, count);
}

}  // namespace nestora
