#pragma once
// The analytics service's client, as far as the server commands report to it.

#include <memory>
#include <string>

namespace nestora {

/// The analytics client. No analytics key is set in this build, so every report is dropped;
/// the analytics subsystem owns the class.
class KontagentApiWrapper {
public:
    static KontagentApiWrapper& instance() {
        static KontagentApiWrapper wrapper;
        return wrapper;
    }

    /// A request sent to a friend (receiver, request name).
    void trackRequest(const std::string&, const std::string&) {}
    /// A custom event of the funnel ("INIT_API_COMPLETE", ...).
    void trackEvent(const std::string&) {}
    /// A wall post (tracking tag, post type).
    void trackPost(const std::string&, const std::string&) {}

private:
    KontagentApiWrapper() = default;
};

}  // namespace nestora
