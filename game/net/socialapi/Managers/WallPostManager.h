#pragma once
// The wording of wall posts and friend requests, as far as the server commands use it.

#include <cstdint>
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

    /// Posts a won level (full level, stars, score) on the player's wall. No back end posts
    /// here: the post is logged and reported done at once.
    void levelComplete(int32_t level, int32_t stars, int32_t score, std::function<void()> done);
    /// Posts a newly opened location; logged and done at once, as above.
    void locationOpen(int32_t location, std::function<void()> done);
    /// Posts the last level of the game; logged and done at once, as above.
    void lastLevel(std::function<void()> done);

    /// Asks a friend for coins on the player's behalf ("wall_give_money"); calls back with
    /// whether the request went out. No back end sends it here: logged, then false.
    void requestHellpMoney(const std::string& networkId, std::function<void(bool)> callback);

    /// Asks friends for lives ("wall_ask_life"). No back end sends it here: logged only.
    void requestLifeAsk(const std::string& ids);
    /// Invites one friend not invited yet for a free booster; the mobile back ends never call
    /// back. No back end sends it here: logged only.
    void requestBooserFrend(std::function<void(bool)> callback);

    /// The active back end's request to the given ids with a text.
    std::function<void(const std::string& ids, const std::string& text)> sendRequest;

    static void resetForTests();

private:
    WallPostManager() = default;
    static std::unique_ptr<WallPostManager>& instanceSlot();
};

}  // namespace nestora
