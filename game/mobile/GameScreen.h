#pragma once
// The root of the display list: the saga map and its menu, hiding and showing the map around
// levels, and the queue of dialogs that follows the first removal of the preloader.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Map;
class MapMenu;

/// The one root screen, reached through getInstance() once the start-up has made it.
class GameScreen : public vexel::DisplayGroup {
public:
    /// Registers the new object as the singleton. A second one is an error in debug mode;
    /// otherwise it replaces the first.
    GameScreen();
    ~GameScreen() override;

    /// The root screen, or nullptr before the start-up has made it.
    static GameScreen* getInstance();

    /// Builds the map and its menu once, then waits for the first "preloaderRemoved".
    void init();
    bool hasInited() const { return _initiated; }

    /// Hides the map behind the preloader, then calls back (next frame after "showPreloader").
    void hideMap(std::function<void()> callback, bool isIngame = true);
    /// Brings the map back and asks the preloader to leave.
    void showMap();
    /// Hides the map and shows it again, reloaded.
    void updateMap();
    /// The player's current location and level become the last played ones (also the map's
    /// last location); the new-location mark is cleared.
    void setActualDataMap();
    /// Next frame: the map recomputes which locations are visible.
    void updateMapVisibility();

    /// Opens the next queued start-up dialog; nothing when the queue is empty or unbuilt.
    void showNextDialog();
    /// Drops the first occurrence of key from the queue.
    void removeDialogStack(const std::string& key);
    /// The queue as it stands (nothing before it was built).
    const std::optional<std::deque<std::string>>& dialogStack() const { return popupDlgStack; }

    std::shared_ptr<Map> _map;

private:
    void buildDialogStack();
    /// The rest of showMap, once the locations are in: the map and a new menu on screen.
    void putMapBack();
    /// A new map menu on top (none when the content lacks its layout).
    void addMenu();
    static void nextFrame(std::function<void()> fn);

    std::shared_ptr<MapMenu> menu_;
    bool _initiated = false;
    bool _isUpdateMap = false;
    std::optional<std::deque<std::string>> popupDlgStack;
    std::function<void()> callBackHide;
    vexel::Subscription preloaderRemoved_;
    vexel::Subscription showPreloader_;
    vexel::Subscription resized_;
};

}  // namespace nestora
