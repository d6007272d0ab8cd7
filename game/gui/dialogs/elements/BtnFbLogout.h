#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "BTN_FB_LOGOUT": an empty container that keeps
/// what the element factory gives it. The owner's class replaces this file.
class BtnFbLogout : public PendingElement {
public:
    BtnFbLogout() : PendingElement("BtnFbLogout") {}
};

}  // namespace nestora
