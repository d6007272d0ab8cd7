/*
 * Logs one JSON line about the social network state: the user, the friend counts, whether the game
 * is online and which back end is in use.
 */
#include "game/mobile/LogSocialCommand.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

namespace {

// The class name without its namespace ("NoNetworkMobile").
std::string classNameOf(const ISocApiNetwork& backEnd) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If it
    // fails, the raw type name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(backEnd).name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(backEnd).name();
    const auto colons = name.rfind("::");
    // Keeps what follows the last "::", so "nestora::NoNetworkMobile" becomes "NoNetworkMobile"; a
    // name without one stays whole.
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

void LogSocialCommand::registerCommand() {
    vexel::ScriptExtensions::add("log-social", {"log-social", false, logSocial});
}

std::string LogSocialCommand::logSocial(const std::string&) {
    const SocApiUser& me = KroSocApi::iam;
    // A missing network or back end is written as null, so the keys are the same in every report.
    // The friend lists appear as counts only.
    const nlohmann::json report = {
        {"network", KroSocApi::hasNetwork() ? nlohmann::json(KroSocApi::network) : nlohmann::json(nullptr)},
        {"user_id", KroSocApi::network_user_id},
        {"first_name", me.first_name},
        {"last_name", me.last_name},
        {"photo", me.photo},
        {"friends", FriendsAllList::allFriends.size()},
        {"app_friends", FriendsAppList::appFriends.size()},
        {"online", Config::isOnline()},
        {"backend", KroSocApi::api ? nlohmann::json(classNameOf(*KroSocApi::api)) : nlohmann::json(nullptr)}};
    Log::add("[social]", protocol::writeJson(report, protocol::JsonCharset::Raw));
    return {};
}

}  // namespace nestora
