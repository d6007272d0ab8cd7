#pragma once
// The proof a social network gives of who its user is, in the form the networks sign their
// launch parameters with: MD5 of "APP_ID_USER_ID_APP_SECRET".

#include <string>
#include <string_view>

namespace nestora {

/// The network's proof that `userId` logged in to application `appId`: the lowercase hex MD5 of
/// app id, "_", user id, "_", application secret. Only the network and the game server know the
/// secret, so a client can show the proof but never make one for another id.
std::string networkLoginProof(std::string_view appId, std::string_view userId, std::string_view appSecret);

}  // namespace nestora
