#pragma once
// The web views the mobile connectors log in and share through.

#include <functional>
#include <memory>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"

namespace nestora {

/// A web view over the login area of the screen (the stage below the close bar).
std::shared_ptr<vexel::IWebView> makeNetworkWebView();
/// Opens a connector's login web view on `url` under the close bar (closing the one before):
/// `onLocation` hears every address it goes to.
void openLoginWebView(std::shared_ptr<vexel::IWebView>& view, vexel::Subscription& locations,
                      std::function<void(const std::string&)> onLocation, const std::string& url);
/// Closes a connector's web view, when one is open: forgets it and its location listener,
/// hides the close bar with `reason` while the bar still shows this view (the player may have
/// closed it already, releasing the view itself), and disposes of the view.
void closeNetworkWebView(std::shared_ptr<vexel::IWebView>& view, vexel::Subscription& locations,
                         const std::string& reason);

}  // namespace nestora
