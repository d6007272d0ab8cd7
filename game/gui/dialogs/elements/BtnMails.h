#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include <cstdint>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "BTN_MAILS", "BTN_MAILS_SN": an empty container
/// that keeps what the element factory gives it. The owner's class replaces this file.
class BtnMails : public PendingElement {
public:
    BtnMails() : PendingElement("BtnMails") {}
    /// How many of the player's own messages were announced already (the map's return counts
    /// on it; the element itself comes with the mail subsystem).
    static inline int32_t ALL_COUNT_MESSAGE = 0;
};

}  // namespace nestora
