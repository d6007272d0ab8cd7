#pragma once
// One entry of the tooltip registry: the object, its title and text, and its tooltip.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

class Tooltip;

/// What `Tooltip::addToolTipOnDisplayObject` registered for one display object.
struct ToolTipInfo {
    /// The object, compared by address (it may be gone by the time the entry is looked at).
    const vexel::DisplayNode* displayObject = nullptr;
    std::string tipTitle;
    std::string tipText;
    std::shared_ptr<Tooltip> toolTip;

    /// Destroys the tooltip.
    void destroy();
};

}  // namespace nestora
