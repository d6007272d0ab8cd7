#pragma once
// An embedded browser view over part of the screen, as the social logins and share pages use it.

#include <functional>
#include <memory>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace vexel {

class DisplayGroup;

/// A web view: placed on a stage over a viewport rectangle, it loads addresses, reports each
/// location it reaches (redirects one by one), can be stopped and sent one page back, and tells
/// when a page has loaded. Everything is reported on the game thread.
class IWebView {
public:
    /// A location about to be reached; a listener may cancel it.
    struct LocationChanging {
        std::string location;
        bool cancelled = false;
    };

    virtual ~IWebView() = default;

    /// Shows the view on that stage (none takes it off).
    virtual void setStage(std::shared_ptr<DisplayGroup> stage) = 0;
    virtual void setViewPort(const Rect& viewPort) = 0;
    virtual Rect viewPort() const = 0;
    /// Starts loading an address (what was loading is dropped).
    virtual void loadURL(const std::string& url) = 0;
    /// Drops what is loading; the location stays where it was reported last.
    virtual void stop() = 0;
    /// Goes one page back in the view's history (nothing without an earlier page).
    virtual void historyBack() = 0;
    /// The location reported last ("" before the first).
    virtual std::string location() const = 0;
    /// Takes the view off its stage and stops it for good; its listeners hear nothing more.
    virtual void dispose() = 0;

    Subscription onLocationChanging(std::function<void(LocationChanging&)> fn);
    Subscription onLocationChange(std::function<void(const std::string&)> fn);
    /// A page has loaded.
    Subscription onComplete(std::function<void()> fn);

protected:
    /// Returns false when a listener cancelled the location.
    bool announceChanging(const std::string& location);
    void announceChange(const std::string& location);
    void announceComplete();
    /// Forgets every listener (a disposed view reports nothing).
    void dropListeners();

private:
    struct Listeners;
    std::shared_ptr<Listeners> listeners_ = makeListeners();
    static std::shared_ptr<Listeners> makeListeners();
};

}  // namespace vexel
