/*
 * Plays a layout frame by frame inside one container. Each tick reads the entries of the current
 * frame, builds a part the first time its name appears, reuses it afterwards and applies its
 * placement and rotation. A one-shot run ends at stopTick and calls the show callback, while a
 * looped run sends a finish event after its last frame and rewinds unless dontRewind is set.
 * Callbacks and hooks may destroy the element in the middle of a tick, so destroyed_ is tested
 * after them.
 */
#include "game/gui/game/BaseVexelGameElement.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/fabrics/AnimalsCreator.h"
#include "game/mobile/Config.h"

namespace nestora {

BaseVexelGameElement::BaseVexelGameElement(std::string key, std::shared_ptr<const nlohmann::json> layout,
                                           bool firstPart, bool loopedFlag, bool centring, bool resize)
    : BaseConstructor(std::move(key), std::move(layout)),
      looped(loopedFlag),
      firstPart_(firstPart),
      centring_(centring),
      resize_(resize) {
    makeGameElementContainer();
    addChild(gameElement_);
    resumeFramePasses();
}

// The base gets a null callback because tick itself calls the stored one when stopTick is reached.
void BaseVexelGameElement::show(const std::string& stopLabel, Callback callback,
                                const std::string& startLabel) {
    BaseConstructor::show(stopLabel, nullptr, startLabel);
    showCallback_ = std::move(callback);
}

// Resetting the listener makes a second hide replace the first, and a null callback leaves none
// waiting.
void BaseVexelGameElement::hide(Callback callback) {
    BaseConstructor::hide();
    hideCallback_ = std::move(callback);
    hideListener_.reset();
    if (hideCallback_)
        hideListener_ = addEventListener(EngineEvents::FINISH_ANIMATION, [this](vexel::Event&) {
            // Calling a copy keeps the function alive even if it leads to destructor, which clears
            // the member.
            if (auto fn = hideCallback_) fn();
        });
}

void BaseVexelGameElement::tick() {
    if (!layout_ || !gameElement_) return;
    // Keeps the element alive to the end of the tick, even if a callback releases its last owner.
    auto pin = shared_from_this();
    auto& src = ScreenSources::get();
    for (const auto& entry : layout_->frame(curFrame_)) {
        const std::string& name = entry.name;
        if (!elementIsEnabledToAdd(name)) continue;
        auto holder = findPart(*gameElement_, name);
        if (!holder) {
            // Cuts the suffix that tells repeated parts apart: "STAR__2" asks for "STAR", and a
            // name without "__" stays whole. The sources are tried in order until one gives an
            // object.
            std::string head = name.substr(0, name.find("__"));
            NodePtr object;
            if (src.gameElementCreaterGet) object = src.gameElementCreaterGet(name);
            if (!object) object = ScreenSources::ask(src.getGameElement, head);
            if (!object) object = AnimalsCreator::get(name);
            if (!object) {
                object = ScreenSources::ask(src.getDialogElement, head);
                stopClip(object);
            }
            if (!object) {
                object = ScreenSources::ask(src.getMovieInAllAtlas, head);
                stopClip(object);
            }
            if (!object) object = ScreenSources::ask(src.getAnimalsElement, head);
            if (!object) {
                showErrorElement("game element", name);
                continue;
            }
            if (centring_) centreObject(*object);
            holder = std::make_shared<PartContainer>(name);
            holder->addChild(object);
            holder->setTouchable(true);
            // New and reused parts alike go to index 0 in turn, so entries A, B, C end up ordered
            // C, B, A.
            gameElement_->addChildAt(holder, 0);
            // Done once, after the first part is built: bounds 80 wide move the container 40 to
            // the right.
            if (!firstPart_) {
                auto bounds = gameElement_->getBounds(gameElement_.get());
                gameElement_->setX(gameElement_->x() + bounds.width / 2);
                gameElement_->setY(gameElement_->y() + bounds.height / 2);
                firstPart_ = true;
            }
            onNewElementAdded(name);
            if (destroyed_) return;
        } else {
            gameElement_->setChildIndex(holder.get(), 0);
        }
        double dx = resize_ ? -halfStageWidth() : 0;
        double dy = resize_ ? -halfStageHeight() : 0;
        applyPlacement(*holder, entry, dx, dy);
        applyRotation(*holder, entry);
    }
    if (!looped && curFrame_ >= stopTick) {
        stopFramePasses();
        if (auto fn = showCallback_) fn();
        if (destroyed_) return;
    }
    // Frames count from 1: with totalFrame 30, frame 30 is still placed, then the counter reaches
    // 31 and the loop ends.
    ++curFrame_;
    if (looped && curFrame_ > totalFrame) {
        dispatchEventWith(EngineEvents::FINISH_ANIMATION);
        if (destroyed_) return;
        if (dontRewind)
            stopFramePasses();
        else
            curFrame_ = 1;
    }
}

void BaseVexelGameElement::stop() {
    stopFramePasses();
}

// Has no effect on a one-shot element.
void BaseVexelGameElement::start() {
    if (looped) resumeFramePasses();
}

// While isMustRemove is false this does nothing, so the element survives being taken down.
void BaseVexelGameElement::destructor() {
    if (!isMustRemove || destroyed_) return;
    stopFramePasses();
    hideListener_.reset();
    showCallback_ = nullptr;
    hideCallback_ = nullptr;
    BaseConstructor::destructor();
}

ElementIngame::ElementIngame(std::string key, std::shared_ptr<const nlohmann::json> layout, bool firstPart,
                             bool loopedFlag)
    : BaseVexelGameElement(std::move(key), std::move(layout), firstPart, loopedFlag, true, true) {
    resize();
}

// Puts the container at the stage centre, which pairs with the minus half-stage offsets that tick
// applies when resize_ is set.
void ElementIngame::resize() {
    if (destroyed_ || !gameElement_) return;
    gameElement_->setPosition(std::floor(Config::stageWidth / 2), std::floor(Config::stageHeight / 2));
}

}  // namespace nestora
