#pragma once
// The avatar loader, as far as the map's photos use it.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Placeholder of the social layer's avatar loader: no picture is downloaded or cached in this
/// build, so a photo part keeps its placeholder face. It finds the part as the loader would and
/// keeps the requests it was given (the last few), so callers can be checked; the social layer
/// replaces this file.
class VexelAvatarLoader final {
public:
    VexelAvatarLoader() = delete;

    /// One request of `setUserAvatar`.
    struct Request {
        std::string photo;
        std::string firstName;
        std::string userId;
        std::string partName;
        int mask = -1;
    };

    /// Shows the picture of `photo` in the part `partName` of `container`: nothing happens
    /// when the part is missing or the address is empty.
    static void setUserAvatar(const std::string& photo, const std::string& firstName,
                              const std::string& userId, const std::string& partName,
                              vexel::DisplayGroup* container, int mask = -1);

    static const std::vector<Request>& requests() { return requests_; }
    static void resetForTests() { requests_.clear(); }

private:
    static inline std::vector<Request> requests_;
};

}  // namespace nestora
