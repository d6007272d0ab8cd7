#pragma once
// The social back end of test runs: a fixed identity, no network behind it.

#include <optional>
#include <string>
#include <utility>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "protocol/NetworkLoginProof.h"

namespace nestora {

/// A back end that reports the network user id it was made with and answers everything else
/// with the values of a mobile back end (no inviter, Russian, no A/B group). Only a test run
/// selects it (the client's --test-social option, refused by release builds); it lets the
/// game-server login and the commands that need a network run against a local server. Given
/// the network application's id and secret (the test run's --test-social-app), it proves the
/// id the way the network would.
class TestSocNetwork final : public ISocApiNetwork {
public:
    /// The application a network proves its users' ids for.
    struct App {
        std::string id;
        std::string secret;
    };

    explicit TestSocNetwork(std::string userId, std::optional<App> app = std::nullopt)
        : userId_(std::move(userId)), app_(std::move(app)) {}

    const std::string& userId() const { return userId_; }
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "ru"; }
    std::string userABGroup() const override { return abGroup_; }
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }
    std::string loginProof() const override {
        return app_ ? networkLoginProof(app_->id, userId_, app_->secret) : std::string();
    }

private:
    std::string userId_;
    std::optional<App> app_;
    std::string abGroup_;
};

}  // namespace nestora
