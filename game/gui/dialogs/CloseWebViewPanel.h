#pragma once
// The bar across the top of the screen while a network's page is open in a web view.

#include <functional>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"
#include "vexel/runtime/Timer.h"

namespace vexel {
class ColorQuad;
class TextLabel;
}  // namespace vexel

namespace nestora {

class CloseDialogButton;
class LoaderClip;

/// One bar for every web view (a login or a share page): a black strip as high as the view's
/// top edge with a spinner and "connecting ..." until the first page loads, and the close
/// button, the only way out of the view. Without a loaded page in 15 s it tells the player
/// there is no connection and closes as a player close. Every close announces
/// "stopTransmision" with its reason on the social hub and runs the close callback; a player
/// close of a login view also forgets the network. A second show drops the first view's
/// listeners and timer and covers the new view.
class CloseWebViewPanel final : public vexel::DisplayGroup {
public:
    static inline const std::string AUTH_CONNECT = "auth_connect";
    static inline const std::string NOTIFICATION_CONNECT = "notification_connect";
    static inline const std::string CLICK_BTN_CLOSE = "clickBtnClose";
    /// Height of the strip above a web view, times Config::my_dialog_scale.
    static constexpr double STRIP_HEIGHT = 100;
    static constexpr double STRIP_ALPHA = 0.8;
    static constexpr double LOADER_SCALE = 0.4;
    static constexpr double TEXT_SIZE = 20;  // times Config::scaleFactor

    /// The one bar, made on first use.
    static const std::shared_ptr<CloseWebViewPanel>& instance();
    /// The rectangle a network's web view fills: the stage below the strip.
    static vexel::Rect webViewArea();

    /// The web view now covered, or none (the login guard asks whether one is open).
    std::shared_ptr<vexel::IWebView> _webView;

    /// Covers the view; `onClose` runs at every close.
    void show(std::shared_ptr<vexel::IWebView> webView, std::function<void()> onClose,
              const std::string& type = AUTH_CONNECT);
    /// Closes the bar with that reason ("" for a finished login or share).
    void hide(const std::string& reason = "");
    /// The covered view loaded a page.
    void loadComplete();
    /// The close button (and the slow-connection timer's end): a player close.
    void closeByPlayer();
    /// The program ends: a view still covered (a login or a wall post left open) leaves the
    /// stage while the animator exists, without a close; the back end that made it may hold it
    /// until the program's last destructors.
    static void shutdown();

    const std::string& type() const { return type_; }
    bool slowTimerRunning() const { return timer_ && timer_->running(); }
    /// The pieces, for tests (null while not built).
    const std::shared_ptr<vexel::TextLabel>& text() const { return text_; }
    const std::shared_ptr<LoaderClip>& loader() const { return loader_; }
    const std::shared_ptr<vexel::ColorQuad>& strip() const { return strip_; }
    const std::shared_ptr<CloseDialogButton>& closeButton() const { return closeButton_; }

    /// The neighbours the bar tells (connected by default; tests replace them).
    struct Hooks {
        std::function<std::shared_ptr<vexel::DisplayGroup>()> root;  // the display root
        std::function<void()> openNoConnectionDialog;                // "show_not_connect"
    };
    static Hooks& hooks();

    static void resetForTests();

private:
    void build(double height);
    void onSlowConnection();
    void removePieces();
    void retireTimer();

    std::function<void()> onClose_;
    std::string type_ = AUTH_CONNECT;
    std::unique_ptr<vexel::Timer> timer_;
    vexel::Subscription timerDone_;
    vexel::Subscription pageLoaded_;
    std::shared_ptr<vexel::ColorQuad> strip_;
    std::shared_ptr<LoaderClip> loader_;
    std::shared_ptr<vexel::TextLabel> text_;
    std::shared_ptr<CloseDialogButton> closeButton_;
};

}  // namespace nestora
