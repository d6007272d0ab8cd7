/*
 * Plays a frame layout onto the display list. The constructor loads the layout and registers the
 * player, show and hide choose where playback starts and stops, and an EnterFrame subscription
 * then calls tick, which derived players fill with the help of the part functions here. curFrame_
 * and stopTick are the state these calls share. Taps on part objects come back through touch,
 * which finds the part's name and passes it to the onTouchHeader hooks. destructor() stops the
 * passes and takes the containers apart, after which the layout is null.
 */
#include "game/gui/dialogs/BaseConstructor.h"

#include <algorithm>
#include <cmath>

#include "game/config/SoundNames.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/mobile/Config.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

bool BaseConstructor::lisTouch = true;

std::map<std::string, BaseConstructor*>& BaseConstructor::registry() {
    static std::map<std::string, BaseConstructor*> players;
    return players;
}

const std::map<std::string, BaseConstructor*>& BaseConstructor::dialogsList() {
    return registry();
}

void BaseConstructor::resetStatics() {
    registry().clear();
    lisTouch = true;
}

BaseConstructor::BaseConstructor(std::string key, std::shared_ptr<const nlohmann::json> layout, bool scale,
                                 std::string positionH, std::string positionW)
    : dialogKey(std::move(key)),
      dialogPositionH(std::move(positionH)),
      dialogPositionW(std::move(positionW)),
      scaleTypeDialog(scale) {
    // The social GUI uses the bare key, otherwise there is one layout per orientation: PANEL
    // becomes PANEL_V in portrait and PANEL_H in landscape.
    if (!layout) {
        std::string name = Config::isSocialGUI ? dialogKey : dialogKey + (Config::isPortrait ? "_V" : "_H");
        layout = ScreenSources::object(name);
        if (!layout) throw LayoutError::missing(name);
        layout_ = FrameLayout::parse(layout, name);
    } else {
        layout_ = FrameLayout::parse(layout, dialogKey);
    }
    totalFrame = layout_->totalFrames();
    dialog_ = std::make_shared<vexel::DisplayGroup>();
    setPositionForDialog();
    calculateScale();
    addChild(dialog_);
    // A bad layout has thrown by now, so no pointer to a failed player is left in the registry. A
    // second player with the same key takes over the entry.
    registry()[dialogKey] = this;
    addEventListener(
        vexel::EventType::RemovedFromStage, [this](vexel::Event&) { onRemovedFromStage(); }, this);
}

BaseConstructor::~BaseConstructor() {
    auto it = registry().find(dialogKey);
    // The entry may belong to a newer player of the same key by now, so it goes only if it points
    // here.
    if (it != registry().end() && it->second == this) registry().erase(it);
}

const nlohmann::json& BaseConstructor::info() const {
    static const nlohmann::json none;
    return layout_ ? layout_->info() : none;
}

const nlohmann::json& BaseConstructor::data() const {
    static const nlohmann::json none;
    return layout_ ? layout_->data() : none;
}

void BaseConstructor::onRemovedFromStage() {
    if (isMustRemove) destructor();
}

const std::vector<std::string>& BaseConstructor::btnEffectExceptionList() const {
    static const std::vector<std::string> none;
    return none;
}

void BaseConstructor::setDialogPosition(bool) {
    setPositionForDialog();
}

void BaseConstructor::ResetFrameData(std::shared_ptr<const nlohmann::json> layout) {
    if (!layout) throw LayoutError::missing(dialogKey);
    // If parsing throws, the old layout stays in place. The current frame and stopTick are kept,
    // so they must suit the new layout or be set again by show or a seek.
    layout_ = FrameLayout::parse(layout, dialogKey);
    totalFrame = layout_->totalFrames();
}

void BaseConstructor::resumeFramePasses() {
    // An active subscription is left alone, so repeated show calls do not make tick run twice a
    // frame, and a destroyed player cannot be restarted.
    if (framePasses_.active() || destroyed_) return;
    framePasses_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { tick(); });
}

void BaseConstructor::stopFramePasses() {
    framePasses_.reset();
}

void BaseConstructor::makeGameElementContainer() {
    if (!gameElement_) gameElement_ = std::make_shared<vexel::DisplayGroup>();
}

double BaseConstructor::halfStageWidth() const {
    return std::floor(Config::stageWidth / 2);
}
double BaseConstructor::halfStageHeight() const {
    return std::floor(Config::stageHeight / 2);
}

void BaseConstructor::setPositionForDialog() {
    if (!dialog_) return;
    // A placement that matches none of these values leaves its coordinate as it is; the vertical
    // and horizontal choices are independent.
    if (dialogPositionH == GuiPosition::CENTER) {
        dialog_->setY(halfStageHeight());
    } else if (dialogPositionH == GuiPosition::BOOTOM) {
        dialog_->setY(Config::stageHeight);
    }
    if (dialogPositionW == GuiPosition::RIGHT) {
        dialog_->setX(Config::stageWidth);
    } else if (dialogPositionW == GuiPosition::CENTER) {
        dialog_->setX(halfStageWidth());
    }
}

void BaseConstructor::calculateScale() {
    if (!dialog_) return;
    // The stage factor is added, not multiplied: a dialog scale of 0.9 with a scaleFactor of 1.2
    // gives 1.1.
    double scale = scaleTypeDialog ? Config::my_dialog_scale + (Config::scaleFactor - 1) : 1.0;
    dialog_->setScale(scale);
}

void BaseConstructor::bgPosition() {
    setPosition(-halfStageWidth(), -halfStageHeight());
}

void BaseConstructor::deleteChild(const std::string& partName) {
    if (!dialog_) return;
    auto found = findPart(*dialog_, partName);
    if (!found) return;
    dialog_->removeChild(found.get());
    found->dispose();
}

BaseConstructor::NodePtr BaseConstructor::createText(const std::string& partName, int index) {
    const auto& entries = layout_->frame(curFrame_);
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    const FramePart& entry = entries[static_cast<size_t>(index)];
    // The box the frame shows, taken back through the part's scale.
    auto side = [](const std::optional<double>& size, double scalePercent) {
        if (!size) return DEFAULT_TEXT_BOX;
        if (scalePercent == 0) return DEFAULT_TEXT_BOX;
        // A mirrored part has a negative scale; its box is as wide as ever.
        double v = std::fabs(*size / scalePercent * 100);
        // A tiny scale would blow the size up, and a non-finite or huge value has no usable int
        // form, so the default box is used. Normally a size of 120 at 80 percent gives 150.
        if (!std::isfinite(v) || v > 100000) return DEFAULT_TEXT_BOX;
        return static_cast<int>(v);
    };
    int width = side(entry.WIDTH, entry.XS);
    int height = side(entry.HEIGHT, entry.YS);
    std::string text = ScreenSources::text(partName);
    NodePtr label;
    if (ScreenSources::language() == FontManager::JP)
        label = FontManager::getJpText(text, partName, dialogKey, width, height);
    else
        label = FontManager::createLabelForDialogs(text, partName, dialogKey, width, height);
    if (label) {
        // The pivot in the middle of the box makes the layout's position the caption's centre.
        label->setPivotX(std::floor(width / 2.0));
        label->setPivotY(std::floor(height / 2.0));
    }
    return label;
}

void BaseConstructor::show(const std::string& stopLabel, Callback, const std::string& startLabel) {
    typeShow = SHOW;
    if (!layout_) return;
    int stopFrame = layout_->labelFrame(stopLabel);
    // Without a usable stop label the clip plays to its last frame, and `states` keeps its former
    // value.
    if (layout_->hasStates() && stopFrame > 0) {
        stopTick = stopFrame;
        states = stopLabel;
    } else {
        stopTick = totalFrame;
    }
    if (startLabel != "default") curFrame_ = layout_->hasStates() ? layout_->labelFrame(startLabel) : 1;
    // With stopTick 10 a clip standing on frame 15 steps back to 9, so that one frame is left to
    // play. With stopTick 1 this gives 0, which the next line turns into 1; a start label for
    // which labelFrame gives 0 goes straight to the stop frame too.
    if (curFrame_ > stopTick) curFrame_ = stopTick - 1;
    if (curFrame_ == 0) curFrame_ = stopTick;
    resumeFramePasses();
}

void BaseConstructor::showFrame(int frame, Callback callback) {
    // A frame the layout lacks is ignored, and the callback is not run either.
    if (!layout_ || !layout_->hasFrame(frame)) return;
    curFrame_ = frame;
    tick();
    if (callback) callback();
}

void BaseConstructor::showActiveState() {
    typeShow = SHOW;
    resumeFramePasses();
}

void BaseConstructor::hide(Callback) {
    typeShow = HIDE;
    if (!dialog_ || !layout_) return;
    // Taps are cut off first, so a closing dialog does not react to another press.
    dialog_->setTouchable(false);
    if (layout_->hasStates()) {
        // The closing part runs from the finish label to the end: with the label at 20 of 30
        // frames, 20 to 30 are played. Without the label it goes on from the current frame.
        int finish = layout_->labelFrame(KEY_FINISH);
        if (finish != 0) curFrame_ = finish;
    } else {
        curFrame_ = 1;
    }
    stopTick = totalFrame;
    resumeFramePasses();
}

void BaseConstructor::animationBtn(vexel::DisplayNode& object) {
    auto node = object.shared_from_this();
    double sx = object.scaleX(), sy = object.scaleY();
    // Held weakly, so the pending callback does not keep a removed button alive and does nothing
    // once it is gone.
    std::weak_ptr<vexel::DisplayNode> weak = node;
    vexel::Animator::shared()
        .tween(node, 50)
        ->animate("scaleX", sx - 0.2)
        .animate("scaleY", sy - 0.2)
        .onComplete([weak, sx, sy] {
            if (auto target = weak.lock())
                vexel::Animator::shared().tween(target, 50)->animate("scaleX", sx).animate("scaleY", sy);
        });
}

void BaseConstructor::soundOn() {
    if (auto& fn = ScreenSources::get().setSoundEnabled) fn(true);
}
void BaseConstructor::soundOff() {
    if (auto& fn = ScreenSources::get().setSoundEnabled) fn(false);
}
void BaseConstructor::musicOn() {
    if (auto& fn = ScreenSources::get().setMusicEnabled) fn(true);
}
void BaseConstructor::musicOff() {
    if (auto& fn = ScreenSources::get().setMusicEnabled) fn(false);
}

vexel::DisplayNode* BaseConstructor::activeTouch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // A tap is one finger with a tap count of one, Began and then Ended within MIN_TIME: from 1000
    // to 1250 ms is 0.25 s and counts, to 1400 ms is 0.4 s and does not.
    if (touches.size() != 1) return nullptr;
    const vexel::Touch& touch = touches.front();
    if (touch.tapCount != 1) return nullptr;
    if (touch.phase == vexel::TouchPhase::Began) {
        tapStart_ = touch.timestamp;
        return nullptr;
    }
    if (touch.phase != vexel::TouchPhase::Ended || !tapStart_) return nullptr;
    double seconds = (touch.timestamp - *tapStart_) / 1000.0;
    tapStart_.reset();
    // The small margin keeps a tap of exactly 0.3 s from being lost to floating-point rounding.
    if (seconds > MIN_TIME + 1e-9) return nullptr;
    if (!touch.target) return nullptr;
    // The listener sits on the object, but the name is on its part container, one level up.
    vexel::DisplayNode* parent = touch.target->parent();
    if (!parent || parent->name().empty()) return nullptr;
    return parent;
}

void BaseConstructor::setTouchElement(const std::string& partName, bool on) {
    auto found = part(partName);
    if (!found) return;
    found->setTouchable(on);
    if (auto object = found->object()) object->setTouchable(on);
}

void BaseConstructor::setTouchAllElemetns() {
    if (!dialog_) return;
    for (int i = 0; i < dialog_->numChildren(); ++i) {
        auto child = dialog_->getChildAt(i);
        if (child->name().find("TEXT_") != std::string::npos) break;
        child->setTouchable(true);
    }
}

void BaseConstructor::touch(const vexel::TouchEvent& event) {
    if (!lisTouch) return;
    vexel::DisplayNode* tapped = activeTouch(event);
    if (!tapped) return;
    // The handlers below may remove the button or the whole dialog, so this reference keeps the
    // node alive until they have returned.
    auto pin = tapped->shared_from_this();
    std::string name = tapped->name();
    // Excepted names get neither the sound nor the shrink effect, yet their taps still reach the
    // handlers.
    if (btnAnimationEnabled_ && !exceptionNamElements(name)) {
        ScreenSources::sound(SoundNames::BUTTON1);
        animationBtn(*tapped);
    }
    onTouchHeader(name);
    onTouchHeaderObject(*tapped);
}

bool BaseConstructor::exceptionNamElements(const std::string& partName) {
    static const std::vector<std::string> names = {"BLOCK_CUBE_RED",
                                                   "BLOCK_CUBE_GREEN",
                                                   "BLOCK_CUBE_YELLOW",
                                                   "BLOCK_CUBE_BLUE",
                                                   "BLOCK_CUBE_PINK",
                                                   "SHADOW_CUBES",
                                                   "SHADOW_BROWN",
                                                   "FRIEND_LENTA",
                                                   "PANEL_5_MOVES",
                                                   "INGAME_STAR_TARGET_GREY",
                                                   "INGAME_STAR_TARGET_GOLD",
                                                   "STAR_SHADOW2",
                                                   "PHOTO_ICON",
                                                   "SUBSTRATE_SCORE_BAR",
                                                   "SUBSTRATE_SCORE",
                                                   "PITOMNIK_GLAD_INDIKATOR",
                                                   "PITOMNIK_EAT_INDIKATOR",
                                                   "OWL_GUI1",
                                                   "PAVLIN_GUI1"};
    return std::find(names.begin(), names.end(), partName) != names.end();
}

void BaseConstructor::seekAndStop(int frame) {
    curFrame_ = frame;
    stopTick = frame;
    // One direct tick draws the frame; passes already scheduled are not stopped here.
    tick();
}

void BaseConstructor::seekAndPlay(int frame) {
    curFrame_ = frame;
    stopTick = totalFrame;
    resumeFramePasses();
}

int BaseConstructor::getFrameByLabel(const std::string& label) {
    return layout_ ? layout_->labelFrame(label) : 0;
}

void BaseConstructor::clear() {
    for (auto* container : {dialog_.get(), gameElement_.get()}) {
        if (!container) continue;
        int i = 0;
        // The index moves on only past a child that stays, because a removal shifts the next child
        // down to the same index.
        while (i < container->numChildren()) {
            auto child = container->getChildAt(i);
            const std::string name = child->name();
            if (hasElemAtNextFrame(name) || notDeliteInSmatrClear(name)) {
                ++i;
                continue;
            }
            container->removeChildAt(i);
            child->dispose();
            onItemRemovedOnSmartClean(name);
        }
    }
}

bool BaseConstructor::hasElemAtNextFrame(const std::string& partName) {
    if (!layout_) return false;
    int next = curFrame_ + 1;
    // Standing on frame 9 with stopTick 10, a part is kept if frame 10 lists it. On the layout's
    // last frame there is no next one, and parts stay as long as stopTick has not been passed, so
    // the final picture is not wiped.
    if (layout_->hasFrame(next))
        return (next <= stopTick || stopTick == -1) && layout_->frameLists(next, partName);
    return curFrame_ <= stopTick && stopTick != -1;
}

void BaseConstructor::setMaxIndex(const std::string& partName) {
    if (!dialog_) return;
    auto found = findPart(*dialog_, partName);
    if (found) dialog_->setChildIndex(found.get(), dialog_->numChildren() - 1);
}

void BaseConstructor::setBtnAnimationEnabled(bool on) {
    btnAnimationEnabled_ = on;
    auto spread = [on](const vexel::DisplayGroup& group) {
        for (const auto& child : group.children())
            if (auto* player = dynamic_cast<BaseConstructor*>(child.get()))
                player->setBtnAnimationEnabled(on);
    };
    spread(*this);
    if (dialog_) spread(*dialog_);
}

std::shared_ptr<PartContainer> BaseConstructor::part(const std::string& partName) const {
    // The inner container is searched first, so its part hides one of the same name in the in-game
    // container.
    if (dialog_)
        if (auto found = findPart(*dialog_, partName)) return found;
    if (gameElement_) return findPart(*gameElement_, partName);
    return nullptr;
}

std::shared_ptr<PartContainer> BaseConstructor::findPart(const vexel::DisplayGroup& container,
                                                         const std::string& name) {
    for (const auto& child : container.children())
        if (child->name() == name)
            if (auto found = std::dynamic_pointer_cast<PartContainer>(child)) return found;
    return nullptr;
}

std::shared_ptr<PartContainer> BaseConstructor::insertPart(vexel::DisplayGroup& container,
                                                           const std::string& name, const NodePtr& object) {
    auto holder = std::make_shared<PartContainer>(name);
    holder->addChild(object);
    // Index 0 is the back, so of two parts inserted one after the other the later lies beneath the
    // earlier.
    container.addChildAt(holder, 0);
    return holder;
}

void BaseConstructor::centreObject(vexel::DisplayNode& object) {
    // Works from the current position, so a second call would shift the object again; a width of
    // 51 moves it by 25.
    object.setX(object.x() - std::floor(object.width() / 2));
    object.setY(object.y() - std::floor(object.height() / 2));
}

void BaseConstructor::applyPlacement(vexel::DisplayNode& part, const FramePart& entry, double dx, double dy) {
    part.setX(entry.X + dx);
    part.setY(entry.Y + dy);
    // Scales and opacity are percentages: XS 80 gives 0.8. An entry without opacity leaves the
    // alpha from an earlier frame in place.
    part.setScaleX(entry.XS / 100);
    part.setScaleY(entry.YS / 100);
    if (entry.A) part.setAlpha(*entry.A / 100);
}

void BaseConstructor::applyRotation(vexel::DisplayNode& part, const FramePart& entry) {
    part.setRotation(XPMath::toRad(entry.R));
}

void BaseConstructor::listenForTaps(vexel::DisplayNode& object) {
    // Registered with this player as owner, so that destroyContainer can take the listener, which
    // holds a raw `this`, off the object again.
    object.addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) touch(*te);
        },
        this);
}

void BaseConstructor::stopClip(const NodePtr& object) {
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object)) clip->stop();
}

bool BaseConstructor::isMultiFrameClip(const NodePtr& object) {
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object);
    return clip && clip->numFrames() > 1;
}

void BaseConstructor::destroyContainer(std::shared_ptr<vexel::DisplayGroup>& container, bool withListeners) {
    if (!container) return;
    while (container->numChildren() > 0) {
        auto holder = container->getChildAt(container->numChildren() - 1);
        if (auto* group = dynamic_cast<vexel::DisplayGroup*>(holder.get())) {
            while (group->numChildren() > 0) {
                auto object = group->getChildAt(group->numChildren() - 1);
                if (withListeners) object->removeListenersOwnedBy(this);
                // A tween still running on the object would go on changing a disposed node.
                vexel::Animator::shared().removeByTarget(object.get());
                group->removeChild(object.get());
                object->dispose();
            }
        }
        container->removeChild(holder.get());
        holder->dispose();
    }
    removeChild(container.get());
    container->dispose();
    container.reset();
}

void BaseConstructor::destructor() {
    if (!isMustRemove || destroyed_) return;
    // Set before anything is taken apart, so a nested call from a removal event returns at once.
    destroyed_ = true;
    // Detaching may drop the last outside reference; the pin keeps the player alive to the end of
    // the method. It needs a player owned by a shared_ptr.
    auto pin = shared_from_this();
    removeListenersOwnedBy(this);
    stopFramePasses();
    if (auto& fn = ScreenSources::get().removeDialogEffects) fn(*this);
    destroyContainer(dialog_, true);
    destroyContainer(gameElement_, false);
    while (numChildren() > 0) {
        auto child = getChildAt(numChildren() - 1);
        removeChild(child.get());
        child->dispose();
    }
    layout_.reset();
    auto it = registry().find(dialogKey);
    if (it != registry().end()) registry().erase(it);
    dispose();
}

namespace {
const vexel::TestReset resetsBaseConstructor{vexel::ResetStage::Services, &BaseConstructor::resetStatics};
}  // namespace

}  // namespace nestora
