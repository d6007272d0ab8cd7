#pragma once
// The common form of the small elements that play one layout of their own inside a dialog.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// A dialog-based element built not modal, unscaled and placed from its own origin, that starts
/// its show at construction: once up to `stopLabel` (then `onShown` runs), or, when looping,
/// from frame 1 to `stopLabel` for as long as it lives. The layout is the key's portrait
/// ("_V") or landscape ("_H") form at the moment of construction.
class OneLayoutElement : public BaseVexelDialog {
protected:
    explicit OneLayoutElement(std::string key, bool loop = false, const std::string& stopLabel = KEY_FINISH)
        : BaseVexelDialog(std::move(key), nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT,
                          loop) {
        show(stopLabel, [this] { onShown(); });
    }

    /// The show reached its stop frame (never for a looping element).
    virtual void onShown() {}
};

}  // namespace nestora
