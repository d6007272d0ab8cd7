#pragma once
// Event types of the network and server layers.

#include <string>

namespace nestora {

/// Names of the events the server-address list and the server clients send. Only the entry
/// the address list needs exists yet; the social layer adds the rest.
class NetworkEvent final {
public:
    NetworkEvent() = delete;
    static inline const std::string URL_MANAGER_FINISHED = "urlManagerFinished";
};

}  // namespace nestora
