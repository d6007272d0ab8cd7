#pragma once
// The notice that blocks scrolled over the field's top edge are lost.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The lost-blocks notice ("MENU_BLOCK_LOST") of percent levels: it waits in the dialog queue,
/// only informs, and announces "blockLostContinue" once, as soon as the player dismisses it
/// (its pink or close button, the dim layer or the Back key), which lets the field go on.
class MenuBlockLost : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_BLOCK_LOST";

    MenuBlockLost();

    /// Queues the notice; it opens to "pause" when it heads the queue.
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    bool closing_ = false;
};

}  // namespace nestora
