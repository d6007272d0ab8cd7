#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "BTN_MAILS", "BTN_MAILS_SN": an empty container
/// that keeps what the element factory gives it. The owner's class replaces this file.
class BtnMails : public PendingElement {
public:
    BtnMails() : PendingElement("BtnMails") {}
};

}  // namespace nestora
