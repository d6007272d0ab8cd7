/*
 * Builds a still picture from a layout's first frame during construction, then drops the layout.
 * show() turns each frame entry into a named holder inside dialog_, and the holder carries the
 * entry's place, scale, rotation and alpha. Leaving the stage calls destructor(), which empties
 * dialog_ before disposing of the element itself.
 */
#include "game/gui/game/BaseVexelStaticElement.h"

#include <cmath>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/utils/Log.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"

namespace nestora {

BaseVexelStaticElement::BaseVexelStaticElement(std::string key, std::shared_ptr<const nlohmann::json> layout,
                                               std::function<void()> callback)
    : dialogKey(std::move(key)), callback_(std::move(callback)) {
    if (!layout) throw LayoutError::missing(dialogKey);
    layout_ = FrameLayout::parse(layout, dialogKey);
    dialog_ = std::make_shared<vexel::DisplayGroup>();
    addChild(dialog_);
    // The callback runs inside this call, so it fires before the caller has a pointer to the new
    // element.
    show();
    addEventListener(
        vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destructor(); }, this);
}

void BaseVexelStaticElement::show() {
    // After the first drawing layout_ is null, so a repeated call returns here and does not run
    // the callback again.
    if (!layout_ || !dialog_) return;
    auto& src = ScreenSources::get();
    for (const auto& entry : layout_->frame(1)) {
        const std::string& name = entry.name;
        std::shared_ptr<vexel::DisplayNode> holder = dialog_->getChildByName(name);
        // A name listed twice in the frame reuses its holder, and the later entry's placement
        // wins.
        if (holder) {
            dialog_->setChildIndex(holder.get(), 0);
        } else {
            std::shared_ptr<vexel::DisplayNode> object;
            if (src.elementsCreatorGet) object = src.elementsCreatorGet(name, "default");
            if (!object) {
                // Copies share one picture: "ROAD__2" asks for "ROAD", and a name without "__" is
                // used whole.
                object = ScreenSources::ask(src.getMovieInAllAtlas, name.substr(0, name.find("__")));
                if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object)) clip->stop();
            }
            if (!object) {
                Log::add("Constructor (Base Vexel Dialog) -- error key: " + name + " in " + dialogKey);
                continue;
            }
            // Centres the picture on the holder's origin so that scale and rotation turn about its
            // middle; a width of 101 shifts it left by 50.
            object->setX(object->x() - std::floor(object->width() / 2));
            object->setY(object->y() - std::floor(object->height() / 2));
            auto made = std::make_shared<PartContainer>(name);
            made->addChild(object);
            if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object);
                clip && clip->numFrames() > 1)
                vexel::Animator::shared().add(clip);
            made->setTouchable(false);
            object->setTouchable(false);
            // Inserting at the bottom reverses the list: entries A, B, C end as C, B, A, with the
            // first entry on top.
            dialog_->addChildAt(made, 0);
            holder = made;
        }
        holder->setPosition(entry.X, entry.Y);
        // Scales and alpha are percentages, so 50 becomes 0.5. An entry without alpha leaves the
        // holder's own value.
        holder->setScaleX(entry.XS / 100);
        holder->setScaleY(entry.YS / 100);
        holder->setRotation(XPMath::toRad(entry.R));
        if (entry.A) holder->setAlpha(*entry.A / 100);
    }
    // Drawn once: the rest of the layout is no longer needed.
    layout_.reset();
    if (auto fn = callback_) fn();
}

void BaseVexelStaticElement::destructor() {
    // Removal from the parent may have released the last other reference, so this one keeps the
    // element alive until dispose() returns.
    auto pin = shared_from_this();
    removeListenersOwnedBy(this);
    if (dialog_) {
        while (dialog_->numChildren() > 0) {
            auto child = dialog_->getChildAt(dialog_->numChildren() - 1);
            dialog_->removeChild(child.get());
            child->dispose();
        }
        removeChild(dialog_.get());
        dialog_->dispose();
        dialog_.reset();
    }
    layout_.reset();
    callback_ = nullptr;
    dispose();
}

}  // namespace nestora
