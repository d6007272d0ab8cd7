/*
 * Builds, opens and closes the web view of a connector, which owns the view and its location
 * subscription and passes both in by reference. Opening attaches the listener and shows the close
 * bar before loading the address, so the first location change is already heard.
 */
#include "game/net/socialapi/Networks/NetworkWebView.h"

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/mobile/Config.h"
#include "vexel/display/Stage.h"
#include "vexel/net/HttpWebView.h"

namespace nestora {

std::shared_ptr<vexel::IWebView> makeNetworkWebView() {
    auto view = std::make_shared<vexel::HttpWebView>();
    view->setViewPort(CloseWebViewPanel::webViewArea());
    view->setStage(Config::vexelStage);
    return view;
}

void openLoginWebView(std::shared_ptr<vexel::IWebView>& view, vexel::Subscription& locations,
                      std::function<void(const std::string&)> onLocation, const std::string& url) {
    if (view) closeNetworkWebView(view, locations, "");
    view = makeNetworkWebView();
    locations = view->onLocationChange(std::move(onLocation));
    CloseWebViewPanel::instance()->show(view, nullptr, CloseWebViewPanel::AUTH_CONNECT);
    view->loadURL(url);
}

void closeNetworkWebView(std::shared_ptr<vexel::IWebView>& view, vexel::Subscription& locations,
                         const std::string& reason) {
    // The caller's view and listener are let go before hide and dispose run, so anything these
    // trigger finds no view open; the local pointer keeps the view alive until dispose.
    auto closing = std::move(view);
    view.reset();
    locations.reset();
    if (!closing) return;
    const auto& panel = CloseWebViewPanel::instance();
    if (panel->_webView == closing) panel->hide(reason);
    closing->dispose();
}

}  // namespace nestora
