/*
 * Animates the buttons of registered dialogs by rescaling them around the scales they had at
 * registration. addDialog stores those scales, listens for touches and starts the frame function
 * with the first registration; removeDialog undoes this and stops the frames with the last one.
 * Each frame applies a registration's effect and then advances its value, while touch events
 * enlarge a hovered button. Nodes are held weakly, so a destroyed button is simply skipped.
 */
#include "game/gui/vexel/VexelGuiEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gui/vexel/VexelMouseCursor.h"
#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Kept apart from instance() so that resetForTests can see that no object exists without creating
// one.
std::unique_ptr<VexelGuiEffects>& holder() {
    static std::unique_ptr<VexelGuiEffects> effects;
    return effects;
}

}  // namespace

VexelGuiEffects& VexelGuiEffects::instance() {
    auto& effects = holder();
    if (!effects) effects.reset(new VexelGuiEffects());
    return *effects;
}

void VexelGuiEffects::resetForTests() {
    auto& effects = holder();
    if (!effects) return;
    // The listeners and the frame function all capture this object, so they have to be detached
    // before it is destroyed.
    for (const auto& r : effects->registrations_) effects->stopListening(*r);
    EnterFramePlayer::removeFunction(effects->frameFunction_);
    effects.reset();
}

// The handle is kept because the same one must be passed to EnterFramePlayer for adding and for
// removing.
VexelGuiEffects::VexelGuiEffects() : frameFunction_(FunctionHandle::of([this] { onFrame(); })) {}

void VexelGuiEffects::addDialog(const void* owner, const std::vector<Item>& items, const std::string& effect,
                                std::optional<Parameters> parameters) {
    // On a low device nothing is registered, so later removals for this owner find nothing to do.
    if (DeviceInfo::instance().isLowDevice()) return;
    auto r = std::make_unique<Registration>();
    r->owner = owner;
    r->effect = effect;
    if (parameters) r->parameters = *parameters;
    for (const auto& item : items) {
        Button b;
        if (item.button) {
            b.node = item.button;
            // The current scale becomes the rest scale that every effect is computed from, so a
            // button should be registered while it is at rest.
            b.scaleX = item.button->scaleX();
            b.scaleY = item.button->scaleY();
        }
        for (const auto& text : item.texts)
            if (text) b.texts.push_back({text, text->scaleX(), text->scaleY()});
        r->buttons.push_back(std::move(b));
    }
    // The registration's address marks its listeners, so one button can stand in several
    // registrations and lose only the listeners of one. The address stays the same when the vector
    // moves its unique pointers.
    const Registration* token = r.get();
    for (const auto& item : items) {
        if (!item.button) continue;
        vexel::DisplayNode* button = item.button.get();
        button->addEventListener(
            vexel::EventType::Touch,
            [this, button](vexel::Event& e) {
                if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onButtonTouch(*button, *te);
            },
            token);
    }
    registrations_.push_back(std::move(r));
    if (registrations_.size() == 1) startFrames();
}

void VexelGuiEffects::removeDialog(const void* owner) {
    // A partition keeps the removed registrations intact at the end, where stopListening still
    // reads them; remove_if could leave emptied pointers there. Being stable, it also keeps the
    // age order that onButtonTouch relies on.
    auto first = std::stable_partition(registrations_.begin(), registrations_.end(),
                                       [owner](const auto& r) { return r->owner != owner; });
    if (first == registrations_.end()) return;
    for (auto it = first; it != registrations_.end(); ++it) stopListening(**it);
    registrations_.erase(first, registrations_.end());
    stopFramesWhenIdle();
}

// Removes every button of that name from all of the owner's registrations. A registration left
// without buttons stays until removeDialog, and so does the frame function.
void VexelGuiEffects::remvoeBtn(const void* owner, const std::string& name) {
    for (const auto& r : registrations_) {
        if (r->owner != owner) continue;
        auto& buttons = r->buttons;
        for (auto it = buttons.begin(); it != buttons.end();) {
            auto node = it->node.lock();
            if (node && node->name() == name) {
                node->removeListenersOwnedBy(r.get());
                if (r->hovered == node.get()) r->hovered = nullptr;
                it = buttons.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void VexelGuiEffects::stopListening(const Registration& r) {
    for (const auto& b : r.buttons)
        if (auto node = b.node.lock()) node->removeListenersOwnedBy(&r);
}

void VexelGuiEffects::startFrames() {
    EnterFramePlayer::addFunction(frameFunction_);
    running_ = true;
}

void VexelGuiEffects::stopFramesWhenIdle() {
    if (!registrations_.empty()) return;
    EnterFramePlayer::removeFunction(frameFunction_);
    running_ = false;
}

void VexelGuiEffects::onFrame() {
    // A registration made or removed by the work of a button is seen from the next frame.
    for (std::size_t i = 0; i < registrations_.size(); ++i) {
        Registration& r = *registrations_[i];
        if (!r.phasesDrawn) {
            r.phasesDrawn = true;
            // A random phase for each button keeps the buttons of one dialog from swinging in
            // step.
            for (auto& b : r.buttons) b.phase = GameRandom::cosmetic().unit() * 2 * std::numbers::pi;
        }
        if (r.effect == JELLY_EFFECT)
            applyJelly(r);
        else if (r.effect == STEADY_EFFECT)
            applySteady(r);
        // A step of 0 means the default, as a scaleFactor of 0 does in the effects.
        double step = r.parameters.step != 0 ? r.parameters.step : STEP;
        r.value += step * r.direction;
        // The value swings between 0 and 1: at 0.875 with step 0.25 it reaches 1.125, is clamped
        // to 1 and turns, so the next frame gives 0.75. Clamping returns the exact bound, which
        // makes the equality test reliable.
        if (r.parameters.circle1to0) {
            r.value = std::clamp(r.value, 0.0, 1.0);
            if (r.value == 0 || r.value == 1) r.direction = -r.direction;
        }
    }
}

void VexelGuiEffects::applyJelly(Registration& r) {
    const double k = r.parameters.scaleFactor != 0 ? r.parameters.scaleFactor : SCALE_FACTOR;
    for (auto& b : r.buttons) {
        auto node = b.node.lock();
        // The hovered button is skipped so that the scale set by onButtonTouch stays.
        if (!node || node.get() == r.hovered || node->name() == "BTN_SEND_LIVE") continue;
        const double s = std::sin(r.value + b.phase);
        // Width and height move in opposite directions: with rest scale 1, k 0.05 and s 1, the
        // button becomes 0.95 wide and 1.05 high. Starting from the rest scale each time prevents
        // drift.
        node->setScaleX(b.scaleX - k * s);
        node->setScaleY(b.scaleY + k * s);
        for (auto& t : b.texts) {
            if (auto text = t.node.lock()) {
                text->setScaleX(t.scaleX - k * s);
                text->setScaleY(t.scaleY + k * s);
            }
        }
    }
}

// Width and height grow and shrink together here, and the texts and the hovered button get no
// special treatment.
void VexelGuiEffects::applySteady(Registration& r) {
    const double k = r.parameters.scaleFactor != 0 ? r.parameters.scaleFactor : SCALE_FACTOR;
    for (auto& b : r.buttons) {
        auto node = b.node.lock();
        if (!node) continue;
        const double s = std::sin(r.value + b.phase);
        node->setScaleX(b.scaleX + k * s);
        node->setScaleY(b.scaleY + k * s);
    }
}

void VexelGuiEffects::onButtonTouch(vexel::DisplayNode& button, const vexel::TouchEvent& event) {
    Registration* latest = nullptr;
    const Button* entry = nullptr;
    // Searches from the newest registration, so a button registered more than once takes its rest
    // scale and hover state from the latest one.
    for (auto it = registrations_.rbegin(); it != registrations_.rend() && !latest; ++it) {
        for (const auto& b : (*it)->buttons) {
            if (b.node.lock().get() == &button) {
                latest = it->get();
                entry = &b;
                break;
            }
        }
    }
    if (!latest) return;
    double factor = 1;
    if (event.getTouch(&button, vexel::TouchPhase::Hover)) {
        latest->hovered = &button;
        factor = Config::SCALE_ON_JELLY_HOVER;
        VexelMouseCursor::mouseHover();
    } else if (latest->hovered == &button) {
        latest->hovered = nullptr;
        VexelMouseCursor::mouseOver();
    }
    // Multiplying the rest scale keeps repeated hover events from adding up: with rest scale 0.8
    // and a factor of 1.1, each gives 0.88.
    button.setScaleX(entry->scaleX * factor);
    button.setScaleY(entry->scaleY * factor);
    for (const auto& t : entry->texts) {
        if (auto text = t.node.lock()) {
            text->setScaleX(t.scaleX * factor);
            text->setScaleY(t.scaleY * factor);
        }
    }
}

namespace {
const vexel::TestReset resetsVexelGuiEffects{vexel::ResetStage::Services, &VexelGuiEffects::resetForTests};
}  // namespace

}  // namespace nestora
