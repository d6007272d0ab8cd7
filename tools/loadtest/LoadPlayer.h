#pragma once
// One simulated player of the load tool: signs and sends commands as the game does.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nestora::loadtest {

/// What one player saw during the run.
struct PlayerResult {
    std::int64_t answered = 0;
    std::int64_t lost = 0;        ///< commands never answered, or answered but not kept
    std::int64_t duplicated = 0;  ///< commands applied more than once
    std::int64_t failed = 0;      ///< sends that got no answer (or an error) and were sent again
    std::vector<double> latenciesMs;
};

/// Plays levels and shops in a loop until `stop`, sending level ends and purchases twice with
/// the same body as a timed-out client would, then checks that the server kept every answered
/// command exactly once (won levels, booster count).
class LoadPlayer {
public:
    /// A player of the id, logging in with its own device key.
    LoadPlayer(const std::string& server, std::string userId);
    /// A player of several instances on one database: it plays on `servers[first]`, and on the
    /// next one from the moment `move` turns true (when there is a `move`).
    LoadPlayer(std::vector<std::string> servers, std::size_t first, std::string userId,
               const std::atomic<bool>* move);
    PlayerResult run(const std::atomic<bool>& stop);

private:
    /// How much of a reply the player reads.
    enum class Read {
        Whole,      ///< parsed: the player checks what it holds
        ShapeOnly,  ///< decoded and seen to be one JSON object, not parsed (the answer is an empty
                    ///< object): the tool runs on the server's processors, and parsing replies of
                    ///< 20 KB it never looks into took a third of a run's processor time
    };
    /// Posts a sealed command, resending on failure like the game's transport; none when it
    /// was never answered.
    std::optional<nlohmann::json> post(const std::string& data, PlayerResult& result,
                                       Read read = Read::Whole);
    std::string seal(const std::string& act, nlohmann::json fields);
    /// Logs in with the device key (the first login creates the player's key); the reply,
    /// none when it never came or held no key.
    std::optional<nlohmann::json> login(PlayerResult& result);

    /// The client of the instance the player plays on now: another one once it moved.
    httplib::Client& client();
    static std::unique_ptr<httplib::Client> clientOf(const std::string& server);

    std::vector<std::string> servers_;
    std::size_t at_ = 0;
    const std::atomic<bool>* move_ = nullptr;
    bool moved_ = false;
    std::unique_ptr<httplib::Client> client_;
    std::string userId_;
    std::string deviceKey_;
    std::string key_;  ///< the signing key the login handed out
    std::int64_t rid_ = 0;
};

}  // namespace nestora::loadtest
