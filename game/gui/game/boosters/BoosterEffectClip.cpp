#include "game/gui/game/boosters/BoosterEffectClip.h"

#include "game/AssetLib.h"
#include "vexel/display/ImageNode.h"
#include "vexel/events/EventType.h"

namespace nestora {

BoosterEffectClip::BoosterEffectClip(std::string className, const std::string& boosterType)
    : className_(std::move(className)) {
    setName(className_);
    if (boosterType.empty()) return;
    if (auto picture = AssetLib::getBooster(boosterType)) {
        picture->setPosition(-picture->width() / 2, -picture->height() / 2);
        addChild(picture);
    }
}

BoosterEffectClip::~BoosterEffectClip() = default;

void BoosterEffectClip::action(Callback finish, MiddleCallback middle, Callback preFinish) {
    if (acting_) return;
    acting_ = true;
    finish_ = std::move(finish);
    middle_ = std::move(middle);
    preFinish_ = std::move(preFinish);
    frame_ = 0;
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { onFrame(); });
}

void BoosterEffectClip::onFrame() {
    // Callbacks may release this clip: keep it alive through the tick.
    auto keep = shared_from_this();
    ++frame_;
    if (middle_) {
        if (reportsEveryTick()) {
            auto call = middle_;
            call(9.0 * frame_ / ACTION_FRAMES);
        } else {
            for (const auto& cue : cues())
                if (cue.frame == frame_ && middle_) {
                    auto call = middle_;
                    call(cue.argument);
                }
        }
    }
    if (preFinishFrame() > 0 && frame_ == preFinishFrame() && preFinish_) {
        auto call = std::move(preFinish_);
        preFinish_ = nullptr;
        call();
    }
    if (frame_ < ACTION_FRAMES) return;
    frames_.reset();
    beforeFinish();
    middle_ = nullptr;
    auto call = std::move(finish_);
    finish_ = nullptr;
    if (call) call();
}

void BoosterEffectClip::disappear(Callback then) {
    auto keep = shared_from_this();
    destructor();
    removeFromParent(true);
    if (then) then();
}

void BoosterEffectClip::destructor() {
    frames_.reset();
    finish_ = nullptr;
    middle_ = nullptr;
    preFinish_ = nullptr;
}

void BoosterEffectClip::dispose() {
    destructor();
    vexel::DisplayGroup::dispose();
}

}  // namespace nestora
