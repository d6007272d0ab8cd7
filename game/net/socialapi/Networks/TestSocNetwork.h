#pragma once
// The social back end of test runs: a fixed identity, no network behind it.

#include <string>
#include <utility>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"

namespace nestora {

/// A back end that reports the network user id it was made with and answers everything else
/// with the values of a mobile back end (no inviter, Russian, no A/B group). Only a test run
/// selects it (the client's --test-social option, refused by release builds); it lets the
/// game-server login and the commands that need a network run against a local server.
class TestSocNetwork final : public ISocApiNetwork {
public:
    explicit TestSocNetwork(std::string userId) : userId_(std::move(userId)) {}

    const std::string& userId() const { return userId_; }
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "ru"; }
    std::string userABGroup() const override { return abGroup_; }
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }

private:
    std::string userId_;
    std::string abGroup_;
};

}  // namespace nestora
