#pragma once
// The wording of wall posts and friend requests, as far as the server commands use it.

#include <functional>
#include <memory>
#include <string>

namespace nestora {

/// The one place that words the messages to friends. Only the plain request of a given text
/// is here; it goes to the back end's request call, which the social layer installs
/// (`sendRequest`); until then the request is dropped.
class WallPostManager {
public:
    static WallPostManager& instance();

    /// Sends the friend a request with that text.
    void requesAddFriend(const std::string& friendId, const std::string& text) {
        if (sendRequest) sendRequest(friendId, text);
    }

    /// The active back end's request to the given ids with a text.
    std::function<void(const std::string& ids, const std::string& text)> sendRequest;

    static void resetForTests();

private:
    WallPostManager() = default;
    static std::unique_ptr<WallPostManager>& instanceSlot();
};

}  // namespace nestora
