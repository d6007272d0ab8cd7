#pragma once
// What the bonus tasks ask of the web page around the browser edition.

#include <functional>
#include <memory>
#include <string>

namespace nestora {

/// The browser page's side of the bonus tasks: leaving full screen, and the network checks the
/// page's own network script answers (VK's "told friends", Odnoklassniki's status). Only the
/// browser edition installs one; the desktop program never constructs it, so `current()` is
/// null there and every check answers "not done".
class IBonusPageBridge {
public:
    using Flag = std::function<void(bool)>;
    virtual ~IBonusPageBridge() = default;

    virtual void exitFullscreen() = 0;
    /// VK: the player has told friends about the game.
    virtual void hasTellFriends(Flag answer) = 0;
    /// Odnoklassniki: the player's status names the game's page.
    virtual void hasSetStatus(const std::string& pageAddress, Flag answer) = 0;
    /// Odnoklassniki: sets the status (the network asks the player for the permission).
    virtual void setStatus(const std::string& text, Flag answer) = 0;

    static std::shared_ptr<IBonusPageBridge>& current();
};

}  // namespace nestora
