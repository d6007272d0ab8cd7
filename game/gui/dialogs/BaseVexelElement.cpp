/*
 * Draws a single frame of a layout on request, picked by a state key. show runs setKey, then tick,
 * then the callback, all within the call, so the parts exist when the callback runs. tick reuses
 * the parts already made and creates the rest from the sources, without touching curFrame_.
 */
#include "game/gui/dialogs/BaseVexelElement.h"

#include <algorithm>
#include <cctype>

#include "game/gui/ScreenSources.h"
#include "game/gui/fabrics/AnimalsCreator.h"

namespace nestora {

BaseVexelElement::BaseVexelElement(std::string key, std::shared_ptr<const nlohmann::json> layout)
    : BaseConstructor(std::move(key), std::move(layout), false, GuiPosition::CENTER, GuiPosition::CENTER) {
    typeShow = SHOW;
}

// A key Day is looked up as DAY, then as day, so a label in mixed case is not found and frame 1 is
// used. totalFrame is set to the chosen frame too, making it the last one.
void BaseVexelElement::setKey(const std::string& key) {
    key_ = key;
    if (!layout_) return;
    int frame;
    if (layout_->hasStates()) {
        std::string upper = key, lower = key;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        frame = layout_->labelFrame(upper);
        if (frame == 0) frame = layout_->labelFrame(lower);
    } else {
        frame = layout_->totalFrames();
    }
    if (frame == 0) frame = 1;
    curFrame_ = frame;
    totalFrame = frame;
}

void BaseVexelElement::show(const std::string& key, Callback callback) {
    setKey(key);
    tick();
    if (callback) callback();
}

// The pin is empty while a constructor is drawing; shared_from_this would throw there, whereas
// locking the weak pointer just gives null.
void BaseVexelElement::tick() {
    if (!layout_ || !dialog_) return;
    // Elements may draw in their constructor, before anything owns them.
    auto pin = weak_from_this().lock();
    auto& src = ScreenSources::get();
    const auto& entries = layout_->frame(curFrame_);
    for (size_t i = 0; i < entries.size(); ++i) {
        const FramePart& entry = entries[i];
        const std::string& name = entry.name;
        if (!elementIsEnabledToAdd(name)) continue;
        auto holder = findPart(*dialog_, name);
        if (!holder) {
            std::string head = name.substr(0, name.find("__"));
            NodePtr object;
            bool fromCreator = false, isLabel = false;
            if (src.elementsCreatorGet) object = src.elementsCreatorGet(name, "default");
            fromCreator = static_cast<bool>(object);
            if (!object) object = AnimalsCreator::get(name);
            if (!object) object = ScreenSources::ask(src.getGameElement, head);
            if (!object) object = ScreenSources::ask(src.getDialogElement, head);
            if (!object && name.find("TEXT_") != std::string::npos) {
                object = createText(name, static_cast<int>(i));
                isLabel = static_cast<bool>(object);
            }
            if (!object) {
                showErrorElement("element", name);
                continue;
            }
            // Only labels keep their own pivot here; unlike in a dialog, objects from the elements
            // creator are centred as well.
            if (!isLabel) centreObject(*object);
            holder = std::make_shared<PartContainer>(name);
            holder->addChild(object);
            bool tappable = fromCreator || name.find("BTN") != std::string::npos ||
                            name.find("BIRD_SMALL") != std::string::npos;
            holder->setTouchable(tappable);
            object->setTouchable(tappable);
            if (tappable) listenForTaps(*object);
            dialog_->addChildAt(holder, 0);
            // Runs before the placement below, so an override sees a part that has no position
            // from the layout yet.
            onNewElementAdded(name);
            if (destroyed_) return;
        } else {
            dialog_->setChildIndex(holder.get(), 0);
        }
        // Shifts by half the stage, because the layout counts from the stage's corner and the
        // element from its own origin; dialogs pass 0, 0.
        applyPlacement(*holder, entry, -halfStageWidth(), -halfStageHeight());
        applyRotation(*holder, entry);
    }
}

}  // namespace nestora
