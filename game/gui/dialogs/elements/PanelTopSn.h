#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "PANEL_TOP", "PANEL_TOP_V", "PANEL_TOP_H": an
/// empty container that keeps what the element factory gives it. The owner's class replaces this file.
class PanelTopSn : public PendingElement {
public:
    PanelTopSn() : PendingElement("PanelTopSn") {}
};

}  // namespace nestora
