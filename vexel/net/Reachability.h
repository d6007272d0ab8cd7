#pragma once
// "Is the network reachable?" The desktop answer: a route exists from this machine to the host.

#include <memory>
#include <string>
#include <vector>

namespace vexel {

/// Answers whether a host can be reached from here. Checks are instant and send no traffic.
class Reachability {
public:
    virtual ~Reachability() = default;
    /// True when the host (a name or a numeric address, any port ignored) has a route. An empty
    /// host asks about the network at large (a default route exists).
    virtual bool isReachable(const std::string& host = {}) = 0;
};

/// The real check: the kernel is asked for a route by connecting an unbound UDP socket, which
/// sends nothing. Loopback hosts ("localhost", 127.x, ::1) are always reachable, so a game
/// talking to a server on this machine works offline. Host names other than "localhost" are not
/// resolved (that could block); for them the answer is whether a default route exists.
class RouteReachability final : public Reachability {
public:
    bool isReachable(const std::string& host = {}) override;
};

/// A reachability for tests: answers what it was told and records the hosts asked about.
class FakeReachability final : public Reachability {
public:
    explicit FakeReachability(bool reachable = true) : reachable_(reachable) {}
    void setReachable(bool reachable) { reachable_ = reachable; }
    bool isReachable(const std::string& host = {}) override {
        asked_.push_back(host);
        return reachable_;
    }
    const std::vector<std::string>& asked() const { return asked_; }

private:
    bool reachable_;
    std::vector<std::string> asked_;
};

/// The reachability in use (a RouteReachability until one is installed).
Reachability& reachability();
/// Installs the reachability; nullptr restores the real check.
void setReachability(std::shared_ptr<Reachability> reachability);

}  // namespace vexel
