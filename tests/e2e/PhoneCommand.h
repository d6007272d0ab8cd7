#pragma once
// A command as a phone sends it to nestora-server's game route, for the end-to-end runs that
// play a second device or a player without a client.

#include <httplib.h>

#include <cstdint>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol/WireCodec.h"

namespace nestora::test {

/// Seals `act` with `fields` for the player `network`:`userId`, signs it with `key` and posts it
/// to the server on loopback `port`; the decoded reply, null when none came or it did not parse.
inline nlohmann::json postPhoneCommand(int port, const std::string& act, nlohmann::json fields,
                                       const std::string& network, const std::string& userId,
                                       const std::string& key) {
    const auto time = static_cast<std::uint32_t>(std::time(nullptr));
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    auto res = client.Post(
        "/nestora_mobile/index.php",
        httplib::Params{{"data", WireCodec::sealCommand(act, fields, {network, userId, time}, key).data}});
    return res ? nlohmann::json::parse(WireCodec::decodeReply(res->body), nullptr, false) : nlohmann::json();
}

}  // namespace nestora::test
