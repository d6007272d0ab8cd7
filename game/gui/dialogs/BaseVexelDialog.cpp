/*
 * Plays a layout frame by frame: each tick creates or moves the parts listed for the current
 * frame, then stopHandling advances the frame or ends the run. The end of a run calls callback_,
 * and when the dialog is hiding it also announces the close and destroys the dialog. callback_ is
 * a single slot shared by show, hide and hideInFrame, so a later call replaces the callback of an
 * earlier one. Callbacks, listeners and hooks may destroy the dialog while its own code is
 * running, which is why methods hold a shared pointer to it and test destroyed_ after calling out.
 */
#include "game/gui/dialogs/BaseVexelDialog.h"

#include <algorithm>

#include "game/animals/BaseAnimal.h"
#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/LandscapeFit.h"
#include "game/gui/dialogs/TouchQuad.h"
#include "game/gui/fabrics/AnimalsCreator.h"
#include "game/mobile/Config.h"
#include "game/utils/JSONDialogItemsDebugPanel.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"

namespace nestora {

namespace {

// BTN counts anywhere in the name, but the listed names must match in full: BTN_CLOSE and
// GREEN_CANDY pass, GREEN_CANDY__2 does not.
bool tappableInDialog(const std::string& name) {
    static const char* names[] = {"GREEN_CANDY",          "PINK_CANDY",     "BLUE_CANDY",
                                  "YELLOW_CANDY",         "SUBSTRATE_USER", "SUBSTRATE_ADD_FRIEND",
                                  "SUBSTRATE_ASK_FRIEND", "ICON_SEND_LIVE"};
    if (name.find("BTN") != std::string::npos) return true;
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

}  // namespace

BaseVexelDialog::BaseVexelDialog(std::string key, std::shared_ptr<const nlohmann::json> layout, bool modal,
                                 bool scale, std::string positionH, std::string positionW, bool loop)
    : BaseConstructor(std::move(key), std::move(layout), scale, std::move(positionH), std::move(positionW)),
      modal_(modal),
      loop_(loop),
      portraitLayout_(Config::isPortrait) {
    // Without modal there is neither a dim layer nor a login or logout subscription, so later code
    // has to test dim_ and dimContainer_ for null.
    if (!modal_) return;
    dimContainer_ = std::make_shared<vexel::DisplayGroup>();
    addChildAt(dimContainer_, 0);
    dim_ = std::make_shared<vexel::ColorQuad>(Config::stageWidth, Config::stageHeight, 0x000000);
    dim_->setAlpha(0.6);
    dim_->setName("bg");
    dim_->setTouchable(true);
    auto& sources = ScreenSources::get();
    if (sources.onLoginOk) loginSub_ = sources.onLoginOk([this] { login(); });
    if (sources.onLogOut) logoutSub_ = sources.onLogOut([this] { log_out(); });
}

void BaseVexelDialog::log_out() {
    refreshOnlineMarkers();
}
void BaseVexelDialog::login() {
    refreshOnlineMarkers();
}

// Parts are looked up in dialog_ by name, so a marker has to be in the container before this can
// affect it. The two markers are opposites: online shows the ribbon, offline shows the connection
// marker.
void BaseVexelDialog::refreshOnlineMarkers() {
    if (!dialog_) return;
    if (auto ribbon = findPart(*dialog_, "PANEL_TOP_V")) {
        if (auto object = ribbon->object())
            if (auto& fn = ScreenSources::get().validShow) fn(*object);
        ribbon->setVisible(Config::isOnline());
    }
    if (auto marker = findPart(*dialog_, "NETWORK_CONNECTION_V")) marker->setVisible(!Config::isOnline());
}

// The base gets a null callback because stopHandling calls the one kept in callback_. The parent
// test keeps a repeated show from adding the dim layer twice.
void BaseVexelDialog::show(const std::string& stopLabel, Callback callback, const std::string& startLabel) {
    if (modal_ && dim_ && dimContainer_ && !dim_->parent()) {
        dimContainer_->addChild(dim_);
        dimContainer_->flatten();
    }
    BaseConstructor::show(stopLabel, nullptr, startLabel);
    if (!destroyed_) listenForResize();
    callback_ = std::move(callback);
}

// Both show and showActiveState come here, and the active test keeps them from registering twice.
// The handler captures a bare this, so the subscription must be dropped before the dialog dies;
// hide, hideInFrame and destructor do that.
void BaseVexelDialog::listenForResize() {
    if (resize_.active()) return;
    resize_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { onStageResized(); });
}

void BaseVexelDialog::onStageResized() {
    // A phone's screen never changes size, but a desktop window does: a dialog open during a
    // resize is placed and scaled again as if it had opened at the new size.
    if (!Config::isSocialGUI) {
        stretchDimLayer();
        fitToStage();
    }
    // Browser layouts skip the block above because resizeDialog positions them and stretches their
    // dim layer itself. Both kinds end in the RotateDlg hook.
    resizeDialog();
}

// The order matters: the landscape limits correct the scale that calculateScale has just set, so
// running them earlier would lose them.
void BaseVexelDialog::fitToStage() {
    setPositionForDialog();
    calculateScale();
    applyLandscapeLimits();
    placeRealParts();
}

void BaseVexelDialog::keepInsideLandscapeWindow(double layoutWidth, double layoutHeight) {
    landscapeWidth_ = layoutWidth;
    landscapeHeight_ = layoutHeight;
    applyLandscapeLimits();
}

void BaseVexelDialog::applyLandscapeLimits() {
    if (!dialog_) return;
    fitLandscapeWidth(*dialog_, landscapeWidth_);
    fitLandscapeHeight(*dialog_, landscapeHeight_);
}

bool BaseVexelDialog::holdsRealDialog(const PartContainer& holder) {
    auto nested = std::dynamic_pointer_cast<BaseConstructor>(holder.object());
    return nested &&
           (nested->dialogPositionH == GuiPosition::REAL || nested->dialogPositionW == GuiPosition::REAL);
}

void BaseVexelDialog::placeRealPart(vexel::DisplayNode& holder, const FramePart& entry) const {
    // A "real" part keeps its place in the stage: its layout point is stretched by the stage's
    // size over the design size. A dialog scaled to the stage is carried from its design stage
    // by that scale already, so its "real" parts take the stretch of the design stage (768 x 1024
    // upright, 1024 x 768 on its side): stretched by the stage as well, they would run off the
    // dialog, and off a large window.
    const double designWidth = Config::DEFAULT_W_SIZE, designHeight = Config::DEFAULT_H_SIZE;
    // The design sizes are held as doubles so that these divisions keep their fraction. On a stage
    // twice the design size both factors are 2, and a point at 100, 50 goes to 200, 100.
    double stretchX = Config::stageWidth / designWidth;
    double stretchY = Config::stageHeight / designHeight;
    if (scaleTypeDialog && !Config::isSocialGUI) {
        // With a 768 x 1024 design, a layout on its side gets 1024 / 768 = 1.333 across and 768 /
        // 1024 = 0.75 down, so the centre 384, 512 moves to 512, 384, the centre of the turned
        // stage.
        stretchX = portraitLayout_ ? 1 : designHeight / designWidth;
        stretchY = portraitLayout_ ? 1 : designWidth / designHeight;
    }
    holder.setX(entry.X * stretchX);
    holder.setY(entry.Y * stretchY);
}

// Works from the layout entries, not from the holders' current positions, so repeated resizes do
// not add up. A stopped dialog keeps curFrame_ at its stop frame, which is therefore the frame
// placed here.
void BaseVexelDialog::placeRealParts() {
    if (!layout_ || !dialog_) return;
    for (const FramePart& entry : layout_->frame(curFrame_)) {
        auto holder = findPart(*dialog_, entry.name);
        if (holder && holdsRealDialog(*holder)) placeRealPart(*holder, entry);
    }
}

void BaseVexelDialog::showActiveState() {
    BaseConstructor::showActiveState();
    if (!destroyed_) listenForResize();
}

void BaseVexelDialog::stretchDimLayer() {
    if (dim_) dim_->setSize(Config::stageWidth, Config::stageHeight);
}

void BaseVexelDialog::resizeDialog() {
    if (Config::isSocialGUI) {
        setPositionForDialog();
        stretchDimLayer();
    }
    RotateDlg();
}

// Resizes are ignored from here on. The pin keeps the dialog alive if a listener of the hide event
// lets go of the last reference, and the callback is stored after that event, so it replaces one
// set by a listener.
void BaseVexelDialog::hide(Callback callback) {
    resize_.reset();
    auto pin = shared_from_this();
    dispatchEventWith(EngineEvents::DIALOG_HIDE_STARTED);
    callback_ = std::move(callback);
    BaseConstructor::hide();
}

// Closes from a chosen label. A label the layout lacks gives frame 0, and the closing run then
// starts at the current frame; a layout without states starts at 1. Setting typeShow to HIDE and
// stopTick to the last frame is what makes stopHandling remove the dialog at the end.
void BaseVexelDialog::hideInFrame(const std::string& label, Callback callback) {
    resize_.reset();
    auto pin = shared_from_this();
    dispatchEventWith(EngineEvents::DIALOG_HIDE_STARTED);
    callback_ = std::move(callback);
    typeShow = HIDE;
    if (!dialog_ || !layout_) return;
    dialog_->setTouchable(false);
    if (layout_->hasStates()) {
        int frame = layout_->labelFrame(label);
        if (frame != 0) curFrame_ = frame;
    } else {
        curFrame_ = 1;
    }
    stopTick = totalFrame;
    resumeFramePasses();
}

void BaseVexelDialog::not_visible(Callback callback) {
    hide([callback = std::move(callback)] {
        if (callback) callback();
    });
    // stopHandling removes a dialog only while typeShow is HIDE, so a run that ends after this
    // assignment calls the callback and leaves the dialog in place.
    typeShow = ENED;
}

// Draws one frame. Existing holders are reused, so a part keeps its object and listeners from
// frame to frame, and sources are asked only for parts not yet in dialog_. Each source is tried
// only if those before it gave nothing, so their order decides which one wins.
void BaseVexelDialog::tick() {
    if (!layout_ || !dialog_) return;
    auto pin = shared_from_this();
    const auto& entries = layout_->frame(curFrame_);
    for (size_t i = 0; i < entries.size(); ++i) {
        const FramePart& entry = entries[i];
        const std::string& name = entry.name;
        if (!elementIsEnabledToAdd(name)) continue;
        auto holder = findPart(*dialog_, name);
        bool isNew = false;
        if (!holder) {
            // Cuts the copy suffix so that numbered copies share one picture: TEXTURE1__3 asks for
            // TEXTURE1. A name without the double underscore stays whole, since substr then runs
            // to the end.
            std::string head = name.substr(0, name.find("__"));
            auto& src = ScreenSources::get();
            NodePtr object;
            bool fromCreator = false, isLabel = false;
            if (src.elementsCreatorGet) object = src.elementsCreatorGet(name, states);
            if (object) fromCreator = true;
            if (!object) object = AnimalsCreator::get(name);
            if (!object) {
                object = ScreenSources::ask(src.getDialogElement, head);
                stopClip(object);
            }
            if (!object) object = ScreenSources::ask(src.getMapCross, name);
            if (!object) object = ScreenSources::ask(src.getBgBackground, head);
            if (!object) {
                object = ScreenSources::ask(src.getMovieInAllAtlas, head);
                stopClip(object);
            }
            if (!object && name.find("TEXT_") != std::string::npos) {
                object = createText(name, static_cast<int>(i));
                isLabel = static_cast<bool>(object);
            }
            if (!object) {
                showErrorElement("dialog", name);
                continue;
            }
            // Objects from the elements creator and text labels keep the pivot they came with.
            if (!fromCreator && !isLabel) centreObject(*object);
            holder = std::make_shared<PartContainer>(name);
            holder->addChild(object);
            if (isMultiFrameClip(object))
                vexel::Animator::shared().add(std::dynamic_pointer_cast<vexel::Animatable>(object));
            if (fromCreator || tappableInDialog(name)) {
                holder->setTouchable(true);
                listenForTaps(*object);
            } else {
                holder->setTouchable(false);
            }
            // Each entry in turn goes to the bottom, whether new or reused, so the first entry of
            // the frame ends up on top and the last one lowest. Entries A, B, C give the child
            // order C, B, A.
            dialog_->addChildAt(holder, 0);
            isNew = true;
        } else {
            dialog_->setChildIndex(holder.get(), 0);
        }
        applyPlacement(*holder, entry, 0, 0);
        if (holdsRealDialog(*holder)) placeRealPart(*holder, entry);
        if (name == "PANEL_TOP_V" || name == "NETWORK_CONNECTION_V") refreshOnlineMarkers();
        if (name == "RING") {
            // keeps the rotation it has
        } else if (name == "SHADOW_GREEN" || name == "SHADOW_PINK" || name == "SHADOW_RED") {
            holder->setRotation(XPMath::toRad(90));
        } else {
            applyRotation(*holder, entry);
        }
        // The hook runs after placement and rotation because an override may move the holder
        // elsewhere: AllBg takes it into its static layer and relies on the place it already has.
        if (isNew) onNewElementAdded(name);
        if (destroyed_) return;
    }
    resizeDialog();
    if (destroyed_) return;
    stopHandling();
}

// With stopTick 12, the pass that draws frame 11 advances to 12, and the pass that draws 12 ends
// the run; a looping dialog goes back to 1 instead. setupDone_ limits the button effects and the
// closing listener to the first stop, so later runs do not attach them again.
bool BaseVexelDialog::stopHandling() {
    if (curFrame_ >= stopTick && !loop_) {
        if (typeShow != HIDE && !setupDone_) {
            setupDone_ = true;
            addEfectBtn();
            if (modal_ && dim_) {
                dim_->addEventListener(
                    vexel::EventType::Touch,
                    [this](vexel::Event& e) {
                        if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) validCloseDialog(*te);
                    },
                    this);
                setTouchAllElemetns();
            }
        }
        stopFramePasses();
        if (typeShow == HIDE && stopTick >= totalFrame) {
            closeAndRemove();
            return false;
        }
        // Calls a copy, because the callback may destroy the dialog or set another callback, which
        // would otherwise destroy the function while it is still running.
        if (auto callback = callback_) callback();
        return !destroyed_;
    }
    if (loop_ && curFrame_ >= stopTick)
        curFrame_ = 1;
    else
        ++curFrame_;
    return true;
}

// The callback and the close event come before the removal, so their receivers still find the
// dialog intact. If one of them destroys it, the last test prevents a second destruction.
void BaseVexelDialog::closeAndRemove() {
    auto pin = shared_from_this();
    if (auto callback = callback_) callback();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DIALOG_CLOSE);
    if (parent()) removeFromParent(false);
    // Off the stage the removal tells nobody: destroy here.
    if (!destroyed_) destructor();
}

void BaseVexelDialog::validCloseDialog(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1) return;
    const auto& touch = touches.front();
    // Only the release of a single tap closes: the second release of a double tap carries tapCount
    // 2 and is ignored, as is a tap during hiding.
    if (touch.tapCount != 1 || touch.phase != vexel::TouchPhase::Ended || typeShow == HIDE) return;
    // While a developer inspects the parts, taps on the dialog do not close it.
    if (JSONDialogItemsDebugPanel::active()) return;
    // The dim layer stays touchable, so it keeps swallowing taps meant for what lies behind.
    if (dim_) dim_->removeListenersOwnedBy(this);
    ScreenSources::sound(SoundNames::BUTTON2);
    closeDialog();
}

// Walks up from the lowest child and ends at the first one that is not a filled part holder. A
// button's separate text fields are passed along with it so that they share its effect, while
// nested dialogs are skipped.
void BaseVexelDialog::addEfectBtn() {
    if (!dialog_) return;
    auto& add = ScreenSources::get().addEffect;
    const auto& exceptions = btnEffectExceptionList();
    for (int i = 0; i < dialog_->numChildren(); ++i) {
        auto holder = std::dynamic_pointer_cast<PartContainer>(dialog_->getChildAt(i));
        if (!holder || !holder->object()) break;
        const std::string& name = holder->name();
        // An excepted part only goes without the effect: the buttons above it still get theirs.
        if (std::find(exceptions.begin(), exceptions.end(), name) != exceptions.end()) continue;
        if (name.find("BTN_") == std::string::npos) continue;
        if (std::dynamic_pointer_cast<BaseConstructor>(holder->object())) continue;
        std::vector<NodePtr> objects{holder};
        for (auto& text : getTextFieldForAJellyButton(name))
            if (text) objects.push_back(text);
        if (add) add(*this, objects, "jelly");
    }
}

void BaseVexelDialog::removeByNameEffects(const std::string& partName) {
    if (auto& fn = ScreenSources::get().removeEffectButton) fn(*this, partName);
}

// Frame passes are halted only for a looping dialog, since others halt at their stop frame.
// startTicking mirrors this: resuming a dialog already at its stop would run stopHandling again
// and repeat the callback.
void BaseVexelDialog::stopTicking() {
    if (dialog_) {
        for (const auto& child : dialog_->children()) {
            auto holder = std::dynamic_pointer_cast<PartContainer>(child);
            if (!holder) continue;
            if (auto animal = std::dynamic_pointer_cast<BaseAnimal>(holder->object()))
                animal->stopAnimation();
        }
    }
    if (loop_) stopFramePasses();
}

void BaseVexelDialog::startTicking() {
    if (dialog_) {
        for (const auto& child : dialog_->children()) {
            auto holder = std::dynamic_pointer_cast<PartContainer>(child);
            if (!holder) continue;
            if (auto animal = std::dynamic_pointer_cast<BaseAnimal>(holder->object()))
                animal->startAnimation();
        }
    }
    if (loop_) resumeFramePasses();
}

void BaseVexelDialog::Rotate(std::shared_ptr<const nlohmann::json> layout) {
    ResetFrameData(std::move(layout));
    setDialogPosition();
    stretchDimLayer();
    // Steps back one frame so that the new layout is drawn up to the stop: with stopTick 10 it
    // draws 9, then 10. A stop at frame 1 would give 0, so both values are held at 1.
    curFrame_ = stopTick - 1;
    if (curFrame_ <= 0) curFrame_ = stopTick = 1;
    showActiveState();
}

void BaseVexelDialog::typeBtnFullScreen() {
    // The phone and tablet edition is never in the stage's full-screen state.
    auto button = part("BTN_FULLSCREEN");
    if (!button) return;
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(button->object())) clip->setCurrentFrame(0);
}

BaseConstructor::NodePtr BaseVexelDialog::addQuadTouch(bool withEffect) {
    if (!dialog_) return nullptr;
    if (parent()) parent()->setTouchable(true);
    setTouchable(true);
    dialog_->setTouchable(true);
    auto bounds = dialog_->getBounds(nullptr);
    // The bounds include the dialog and content scales, which are divided out because the quad
    // becomes a child and is scaled again: 600 wide at scales 1.5 and 2 gives 200. A scale of zero
    // or less counts as 1 to avoid a bad division.
    double dialogScale = Config::my_dialog_scale > 0 ? Config::my_dialog_scale : 1;
    double contentScale = Config::scaleFactor > 0 ? Config::scaleFactor : 1;
    double w = bounds.width / dialogScale / contentScale;
    double h = bounds.height / dialogScale / contentScale;
    auto quad = std::make_shared<TouchQuad>(w, h);
    quad->setPivotX(w / 2);
    quad->setPivotY(h / 2);
    quad->setTouchable(true);
    quad->setName("qmask");
    if (withEffect)
        if (auto& add = ScreenSources::get().addEffect) add(*this, {shared_from_this()}, "steady");
    dialog_->setName(dialogKey);
    dialog_->addChild(quad);
    return quad;
}

// Does nothing while isMustRemove is false or after a first call. Subscriptions and dim listeners
// go first because their handlers hold a bare this; the base is torn down last, so overrides
// should release their own parts before calling this.
void BaseVexelDialog::destructor() {
    if (!isMustRemove || destroyed_) return;
    auto pin = shared_from_this();
    resize_.reset();
    loginSub_.reset();
    logoutSub_.reset();
    if (dim_) {
        dim_->removeListenersOwnedBy(this);
        dim_->dispose();
        dim_.reset();
    }
    if (dimContainer_) {
        removeChild(dimContainer_.get());
        dimContainer_->dispose();
        dimContainer_.reset();
    }
    callback_ = nullptr;
    BaseConstructor::destructor();
}

}  // namespace nestora
