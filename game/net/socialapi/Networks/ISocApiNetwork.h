#pragma once
// What every social back end answers, as far as the game-server client asks it.

#include <string>

namespace nestora {

/// A social back end (the offline one, the mobile networks, the browser editions). Only the
/// members the game-server login and the reply reader use are here; the social layer adds the
/// rest.
class ISocApiNetwork {
public:
    virtual ~ISocApiNetwork() = default;

    /// The id of the user who invited the player ("" on every mobile back end).
    virtual std::string getInvater() const = 0;
    /// The back end's interface language code.
    virtual std::string getLanguage() const = 0;
    /// The player's A/B test group.
    virtual std::string userABGroup() const = 0;
    virtual void setUserABGroup(const std::string& group) = 0;
    /// The network's proof of the player's id for the game server's login (its `auth_key`
    /// launch value), "" when the back end has none.
    virtual std::string loginProof() const { return {}; }
};

}  // namespace nestora
