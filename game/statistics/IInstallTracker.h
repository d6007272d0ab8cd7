#pragma once
// The install-tracking service of phones, as the analytics facade reaches it.

#include <functional>
#include <memory>
#include <string>

namespace nestora {

/// The platform's install-tracking extension: three fire-and-forget reports.
class IInstallTracker {
public:
    virtual ~IInstallTracker() = default;
    virtual void reportAppOpen(const std::string& urlScheme, const std::string& clientId,
                               const std::string& appId) = 0;
    virtual void reportAppResume(const std::string& urlScheme, const std::string& clientId,
                                 const std::string& appId) = 0;
    virtual void reportEvent(const std::string& name, const std::string& data, const std::string& currency,
                             const std::string& clientId) = 0;
};

/// Makes the extension on phones (none is installed on the desktop, which has no such service).
using InstallTrackerFactory = std::function<std::unique_ptr<IInstallTracker>()>;

}  // namespace nestora
