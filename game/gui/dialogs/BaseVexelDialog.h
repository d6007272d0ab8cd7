#pragma once
// The layout player of dialogs, panels and most interface widgets.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseConstructor.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A dialog: plays its layout to a stop label and calls back there, closes by playing from
/// "finish" to the last frame, then announces "dialogClose" on the game bus and removes
/// itself. A modal dialog lies on a dim layer that swallows every tap behind it and, once the
/// dialog has stopped the first time, asks the dialog to close on one tap.
class BaseVexelDialog : public BaseConstructor {
public:
    BaseVexelDialog(std::string key, std::shared_ptr<const nlohmann::json> layout, bool modal = true,
                    bool scaleTypeDialog = false, std::string dialogPositionH = GuiPosition::CENTER,
                    std::string dialogPositionW = GuiPosition::CENTER, bool loop = false);

    bool modal() const { return modal_; }
    bool loop() const { return loop_; }
    /// The dim layer of a modal dialog (null otherwise or after destruction).
    const std::shared_ptr<vexel::ColorQuad>& dimLayer() const { return dim_; }
    bool setupDone() const { return setupDone_; }

    void setOnComplete(Callback callback) { callback_ = std::move(callback); }
    virtual void log_out();
    virtual void login();
    virtual NodePtr addQuadTouch(bool withEffect = true);
    virtual void setLoop(bool flag) { loop_ = flag; }
    virtual void reply() { setVisible(true); }
    void destructor() override;
    void show(const std::string& stopLabel = KEY_FINISH, Callback callback = nullptr,
              const std::string& startLabel = "default") override;
    virtual void resizeDialog();
    void hide(Callback callback = nullptr) override;
    virtual void hideInFrame(const std::string& label = "", Callback callback = nullptr);
    void tick() override;
    virtual void removeByNameEffects(const std::string& partName);
    virtual void stopTicking();
    virtual void startTicking();
    virtual void not_visible(Callback callback);
    void RotateDlg() override {}
    void Rotate(std::shared_ptr<const nlohmann::json> layout) override;
    virtual void typeBtnFullScreen();
    void showActiveState() override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void addEfectBtn() override;

protected:
    /// Refreshes the parts that tell online from offline play.
    void refreshOnlineMarkers();
    /// On a resize of the window (outside the browser layouts), after the dim layer was
    /// stretched: placed, scaled and its "real" parts placed again as at an opening at the new
    /// size.
    virtual void fitToStage();
    /// Keeps `layoutWidth` by `layoutHeight` layout units of the dialog (0: no limit on that side)
    /// inside a landscape window, now and after every resize: the dialog scale sizes a landscape
    /// layout for the window's width, which leaves a column taller (or a row wider) than the window.
    void keepInsideLandscapeWindow(double layoutWidth, double layoutHeight);

private:
    void applyLandscapeLimits();
    void onStageResized();
    static bool holdsRealDialog(const PartContainer& holder);
    /// Places the part of a nested dialog placed "real" at its layout point, stretched.
    void placeRealPart(vexel::DisplayNode& holder, const FramePart& entry) const;
    /// `placeRealPart` for every such part of the frame drawn last.
    void placeRealParts();
    void listenForResize();
    void stretchDimLayer();
    /// The end of a frame pass at the stop frame; false when the dialog is gone.
    bool stopHandling();
    void closeAndRemove();

    bool modal_;
    bool loop_;
    /// The layout was drawn upright (its "_V" variant): taken when the dialog was made.
    bool portraitLayout_;
    double landscapeWidth_ = 0;
    double landscapeHeight_ = 0;
    bool setupDone_ = false;
    Callback callback_;
    std::shared_ptr<vexel::ColorQuad> dim_;
    std::shared_ptr<vexel::DisplayGroup> dimContainer_;
    vexel::Subscription resize_;
    vexel::Subscription loginSub_;
    vexel::Subscription logoutSub_;
};

}  // namespace nestora
