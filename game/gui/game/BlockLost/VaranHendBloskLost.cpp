/*
 * Plays the hands' pass, carries the block along in one of the drawn parts and reports the end.
 * start() counts the pair in and hands onEnd() to hide() as its callback; onEnd() counts it out
 * again. The count is static, so all running pairs share it.
 */
#include "game/gui/game/BlockLost/VaranHendBloskLost.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/GuiPosition.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsHands{vexel::ResetStage::Services, &VaranHendBloskLost::resetForTests};
}

VaranHendBloskLost::VaranHendBloskLost(std::shared_ptr<vexel::DisplayNode> block,
                                       std::function<void()> onClose)
    : BaseVexelDialog("VARAN_HANDS", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      block_(block),
      onClose_(std::move(onClose)) {}

void VaranHendBloskLost::start() {
    // A weak reference keeps the stored callback from holding the hands alive.
    std::weak_ptr<BaseConstructor> weak = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    hide([weak] {
        if (auto self = std::static_pointer_cast<VaranHendBloskLost>(weak.lock())) self->onEnd();
    });
    ++count_;
}

void VaranHendBloskLost::onNewElementAdded(const std::string& name) {
    if (name != "EMPTY") return;
    auto block = block_.lock();
    auto holder = part(name);
    if (!block || !holder) return;
    holder->addChild(block);
    // Halves are whole pixels: a width of 71 gives an offset of -35.
    block->setPosition(-(static_cast<int32_t>(block->width()) >> 1),
                       -(static_cast<int32_t>(block->height()) >> 1));
}

void VaranHendBloskLost::onEnd() {
    // With three pairs running, the first two ends leave 2 and 1, and the third reaches 0 and
    // sends the event.
    if (--count_ <= 0) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::FINISH_ANIMATION_ALL_HENDS_VARAN);
        count_ = 0;
    }
    if (auto close = std::move(onClose_)) close();
}

}  // namespace nestora
