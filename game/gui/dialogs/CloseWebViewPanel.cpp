/*
 * Keeps one bar over an open web view and brings its closes together in hide. show takes the view
 * and the callback, builds the pieces and starts a timer; a loaded page stops the timer, while the
 * timer's end or the close button disposes of the view and then hides the bar. hide announces the
 * close, empties the panel and only then runs the callback, which may call show again. Use the
 * panel through instance(), since build puts that object on the root.
 */
#include "game/gui/dialogs/CloseWebViewPanel.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/buttons/CloseDialogButton.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/net/ServerLoader.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/LangData.h"
#include "game/utils/LoaderClip.h"
#include "game/utils/Log.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/display/TextLabel.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Kept apart from instance() so that shutdown and resetForTests can look for the panel without
// creating one.
std::shared_ptr<CloseWebViewPanel>& slot() {
    static std::shared_ptr<CloseWebViewPanel> panel;
    return panel;
}

CloseWebViewPanel::Hooks defaultHooks() {
    CloseWebViewPanel::Hooks h;
    // Config::vexelStage is read at each call, so the hook follows a stage set or replaced later.
    h.root = [] { return std::static_pointer_cast<vexel::DisplayGroup>(Config::vexelStage); };
    h.openNoConnectionDialog = [] {
        auto data = std::make_shared<DialogData>();
        data->callback = [](const std::string&) {};
        DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, data);
    };
    return h;
}

}  // namespace

CloseWebViewPanel::Hooks& CloseWebViewPanel::hooks() {
    static Hooks h = defaultHooks();
    return h;
}

const std::shared_ptr<CloseWebViewPanel>& CloseWebViewPanel::instance() {
    auto& panel = slot();
    if (!panel) {
        panel = std::make_shared<CloseWebViewPanel>();
        panel->setName("CloseWebViewPanel");
    }
    return panel;
}

vexel::Rect CloseWebViewPanel::webViewArea() {
    const double top = STRIP_HEIGHT * Config::my_dialog_scale;
    const auto& stage = Config::vexelStage;
    const double width = stage ? stage->stageWidth() : 0;
    const double height = stage ? stage->stageHeight() : 0;
    // With a dialog scale of 0.5 and a 640 by 960 stage this is {0, 50, 640, 910}. Without a stage
    // the height stays 0 instead of becoming negative.
    return {0, top, width, std::max(0.0, height - top)};
}

void CloseWebViewPanel::show(std::shared_ptr<vexel::IWebView> webView, std::function<void()> onClose,
                             const std::string& type) {
    Log::add("[show webView] type = " + type);
    // A bar that is up already covers the new view alone: the old view's listeners and timer go.
    pageLoaded_.reset();
    timerDone_.reset();
    retireTimer();
    _webView = std::move(webView);
    onClose_ = std::move(onClose);
    type_ = type;
    if (_webView) pageLoaded_ = _webView->onComplete([this] { loadComplete(); });
    // The strip ends where the view begins; without a view it takes the height webViewArea would
    // leave free.
    build(_webView ? _webView->viewPort().y : webViewArea().y);
    // One tick a second, so the completion comes after TIME_BED_REQUEST seconds unless
    // loadComplete or hide stops the timer first.
    timer_ = std::make_unique<vexel::Timer>(1000, ServerLoader::TIME_BED_REQUEST);
    timerDone_ = timer_->onComplete([this] { onSlowConnection(); });
    timer_->start();
}

void CloseWebViewPanel::build(double height) {
    // A second show builds over a bar that is still up, so the old pieces go first instead of
    // piling up.
    removePieces();
    const auto root = hooks().root ? hooks().root() : nullptr;
    // The root hook may return a group that is not a Stage, or null; the width then comes from
    // webViewArea.
    const auto* stage = dynamic_cast<const vexel::Stage*>(root.get());
    const double width = stage ? stage->stageWidth() : webViewArea().width;

    strip_ = std::make_shared<vexel::ColorQuad>(width, height, 0x000000);
    strip_->setName("STRIP");
    strip_->setAlpha(STRIP_ALPHA);
    addChild(strip_);

    loader_ = LoaderClip::make(false);
    loader_->setScale(LOADER_SCALE);
    // Read after the scale is set, so it is the width on the bar: at 40 the spinner sits at x 20
    // and the text starts at 40.
    const double loaderWidth = loader_->width();
    loader_->setPosition(loaderWidth / 2, height / 2);
    addChild(loader_);

    text_ =
        std::make_shared<vexel::TextLabel>(width / 2, height, LangData::get("connect_to_network") + " ...",
                                           "sansus2", TEXT_SIZE * Config::scaleFactor);
    text_->setName("TEXT_CONNECT");
    text_->setVAlign(vexel::VAlign::Center);
    text_->setPosition(loaderWidth, 0);
    addChild(text_);

    closeButton_ = std::make_shared<CloseDialogButton>([this] { closeByPlayer(); });
    closeButton_->setName(CloseDialogButton::BODY);
    closeButton_->setScale(Config::my_dialog_scale);
    closeButton_->setPosition(width, height);
    addChild(closeButton_);

    if (root) root->addChild(instance());
}

void CloseWebViewPanel::retireTimer() {
    if (!timer_) return;
    timer_->stop();
    // A show from a close the timer brought about runs inside the timer's own completion:
    // the old timer goes on the next frame.
    std::shared_ptr<vexel::Timer> old(std::move(timer_));
    // The empty task holds the last reference, so the timer is destroyed when the loop lets the
    // task go.
    vexel::FrameLoop::instance().post([old] {});
}

// The strip and the close button stay. The subscription stays as well, so later page loads come
// here again and find the spinner and text already null.
void CloseWebViewPanel::loadComplete() {
    if (timer_) timer_->stop();
    if (loader_) loader_->removeFromParent(true);
    loader_.reset();
    if (text_) text_->removeFromParent(true);
    text_.reset();
}

void CloseWebViewPanel::onSlowConnection() {
    Log::add("[So sloooooow connect]");
    if (hooks().openNoConnectionDialog) hooks().openNoConnectionDialog();
    closeByPlayer();
}

void CloseWebViewPanel::shutdown() {
    // Reads the slot directly, so that ending the program does not create a panel.
    const auto& panel = slot();
    if (panel && panel->_webView) panel->_webView->dispose();
}

void CloseWebViewPanel::closeByPlayer() {
    // Disposed of before hide, because hide only drops the panel's reference to the view.
    if (_webView) _webView->dispose();
    hide(CLICK_BTN_CLOSE);
}

void CloseWebViewPanel::hide(const std::string& reason) {
    Log::add("[close webView] type  = " + reason);
    // Stopped but not destroyed: onSlowConnection gets here from inside the timer's own
    // completion.
    if (timer_) timer_->stop();
    // The bar may be shown again from a listener below: what belongs to this close is taken first.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    const std::string type = type_;
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STOP_TRANSMISSION, false,
                                                     vexel::Payload(nlohmann::json(reason)));
    pageLoaded_.reset();
    _webView.reset();
    removeFromParent();
    removePieces();
    // Runs once the bar is off the stage and its pieces are gone, so a show made by the callback
    // is not torn down by the steps above.
    if (onClose) onClose();
    if (reason == CLICK_BTN_CLOSE && !MobileApiManager::lastConnect)
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
    MobileApiManager::removeTimer();
    // A login ends in one of two ways: a player close forgets the network, an empty reason goes on
    // to wait for the load. Other types, such as NOTIFICATION_CONNECT, do neither.
    if (type == AUTH_CONNECT && reason == CLICK_BTN_CLOSE) KroSocApi::network.clear();
    if (type == AUTH_CONNECT && reason.empty()) MobileApiManager::awaitLoadAfterWebView();
}

void CloseWebViewPanel::removePieces() {
    removeChildren(0, -1, true);
    // The members are cleared with the children, since loadComplete takes null to mean that a
    // piece is not there.
    strip_.reset();
    loader_.reset();
    text_.reset();
    closeButton_.reset();
}

void CloseWebViewPanel::resetForTests() {
    if (auto& panel = slot()) {
        panel->timerDone_.reset();
        panel->timer_.reset();
        panel->pageLoaded_.reset();
        panel->removeFromParent();
        panel->removePieces();
    }
    slot().reset();
    hooks() = defaultHooks();
}

namespace {
// Constructing this static object registers the reset, so nothing has to call it by name.
const vexel::TestReset resetsCloseWebViewPanel{vexel::ResetStage::Services,
                                               &CloseWebViewPanel::resetForTests};
}  // namespace

}  // namespace nestora
