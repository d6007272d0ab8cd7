#pragma once
// Fetches the assets of a newly opened location in the browser editions.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"

namespace nestora {

class LoaderClip;

/// Asks the game server's "get_game_assets.php" for the file list of a location and queues
/// those files, under the launch parameter "assets_base_url" + "location_N/", in the asset
/// loader, which calls back when they are in. A spinner stands on the stage meanwhile. One load
/// at a time: a second call before the reply replaces the first. The reply is outside input: at
/// most `MAX_FILES` names, each a plain file name (no "/", "\" or ".."); anything else is
/// refused with a log line and loads nothing.
class LoadNewOpenLocation final {
public:
    LoadNewOpenLocation() = delete;
    using Callback = std::function<void()>;

    static constexpr size_t MAX_FILES = 512;
    static constexpr size_t MAX_NAME = 200;
    static constexpr size_t MAX_REPLY = 64 * 1024;

    static void load(int32_t location, Callback callback);

    /// The page asked (the game server's assets page; tests point it elsewhere).
    static inline std::function<std::string()> address;
    /// The names of a reply, or nothing (logged) when one of them is refused.
    static bool parseList(const std::string& reply, std::vector<std::string>& names);
    static bool loading() { return request_.active(); }
    static const std::shared_ptr<LoaderClip>& spinner() { return spinner_; }
    static void resetForTests();

private:
    static void onReply(bool ok, const std::string& text);
    static void removeSpinner();

    static inline std::string base_;
    static inline Callback callback_;
    static inline vexel::Subscription request_;
    static inline std::shared_ptr<LoaderClip> spinner_;
};

}  // namespace nestora
